// The staff's and the rooms' documents printed from the demo school: a member's records by
// period and his work certificate from his file, the records of services of the
// administrative staff, the timetable sheets of a class and of a teacher, the vacant rooms.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "shell/Tmp11.h"
#include "shell/Tmp21.h"
#include "platform/ui/DateEdit.h"
#include "staff/PR_Diag751.h"
#include "staff/StaffDocuments.h"
#include "staff/StaffLists.h"
#include "staff/StaffRecords.h"

#include <QPushButton>
#include <QRegularExpression>

namespace {

using Script = ui::ScriptedInteraction;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Of the member with the most records in the table: what (Mat, Nature or the count of his
// records).
int busiest(const char *table, const char *what)
{
    const QString sql = u("select %1 from %2 group by Mat, Nature order by count(*) desc, Mat"
                          " limit 1")
                            .arg(QString::fromLatin1(what), QString::fromLatin1(table));
    return DemoPrints::count(sql.toUtf8().constData());
}

// His records over the whole school year, from his file.
std::function<void(Script &)> record(const char *table)
{
    return [table](Script &script) {
        const bool absences = QByteArray(table) == "Absences";
        db::Table &staff = Data1->Personnels;
        if (!staff.isActive())
            staff.open();
        staff.setFilter(u("Nature=") + QString::number(busiest(table, "Nature")));
        staff.setFiltered(true);
        ASSERT_TRUE(staff.locate(u("Mat"), busiest(table, "Mat")));
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
            auto &dialog = dynamic_cast<TPR_Diag751 &>(d);
            dialog.DateTimePicker1->setDateOrNull(QDate(2025, 9, 1));
            dialog.DateTimePicker2->setDateOrNull(QDate(2026, 6, 30));
            dialog.BitBtn1->click();
        });
        script.answerPreview();
        const QDate today(2026, 5, 20);
        EXPECT_TRUE(absences ? staff::printAbsenceRecord(nullptr, today)
                             : staff::printLatenessRecord(nullptr, today));
        staff.setFilter(QString());
    };
}

// The first teacher's work certificate, from his file, numbered from the school's counter.
void workCertificate(Script &script)
{
    db::Table &staff = Data1->Personnels;
    if (!staff.isActive())
        staff.open();
    staff.setFilter(u("Nature=1"));
    staff.setFiltered(true);
    staff.first();
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        d.findChild<QPushButton *>(u("BitBtn1"))->click();
    });
    script.answerPreview();
    staff::printWorkCertificate(nullptr, u("Nature=1"));
    staff.setFilter(QString());
}

// The administrative staff's records of services, normal or for exams.
std::function<void(Script &)> recordsOfServices(bool exams)
{
    return [exams](Script &script) {
        script.answerPreview();
        staff::printRecordsOfServices(2, exams);
        Data1->Personnels.setFilter(QString());
    };
}

// A command of the staff print menu.
std::function<void(Script &)> staffCommand(const char *handler, Script::Action dialog = {})
{
    return [handler, dialog](Script &script) {
        staff::registerDocumentCommands();
        staff::registerListCommands();
        DemoPrints::command(handler, dialog)(script);
        Data1->Personnels.setFilter(QString());
    };
}

// The subject most teachers teach.
int mostTaught()
{
    return DemoPrints::count("select Nummat from personns where Nature = 1 group by Nummat "
                             "order by count(*) desc, Nummat limit 1");
}

// The dates of the demo school's year on a page.
int dates(const QStringList &page)
{
    return int(std::count_if(page.begin(), page.end(), [](const QString &t) {
        return t.startsWith(u("2025/")) || t.startsWith(u("2026/"));
    }));
}

const Document documents[] = {
    // The period's two dates, then each absence's first and last day.
    {"StaffAbsenceRecord", record("Absences"), {u("جدول الغيابات"), u("2025/09/01")},
     [](const Previews &p) {
         const int absences = busiest("Absences", "count(*)");
         ASSERT_GT(absences, 0);
         EXPECT_EQ(dates(p[0].first()), 2 + 2 * absences);
         // Each hour heading whole: on its line, or, too wide for its cell in a type that can
         // be read, broken after its dash with its end on the next line.
         static const QRegularExpression hour(QStringLiteral("^\\d\\d:\\d\\d-\\d\\d:\\d\\d$"));
         static const QRegularExpression start(QStringLiteral("^\\d\\d:\\d\\d-$"));
         static const QRegularExpression end(QStringLiteral("^\\d\\d:\\d\\d$"));
         const QStringList &first = p[0].first();
         const qsizetype broken = first.filter(start).size();
         EXPECT_GE(first.filter(hour).size() + broken, 4)
             << DemoPrints::joined(first).toStdString();
         EXPECT_EQ(first.filter(end).size(), broken) << DemoPrints::joined(first).toStdString();
     }},
    // A date per lateness.
    {"StaffLatenessRecord", record("Retards"), {u("جدول التأخرات"), u("القرار")},
     [](const Previews &p) {
         const int late = busiest("Retards", "count(*)");
         ASSERT_GT(late, 0);
         EXPECT_EQ(dates(p[0].first()), late);
     }},
    {"ClassTimetable", DemoPrints::command("N1620Click", [](QDialog &dialog) {
         auto &w = dynamic_cast<TTmp21 &>(dialog);
         ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 2));
         ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), {2, 1}));
         w.SCButton2->click();
     }),
     {u("2.م.1")}},
    // The first teacher of the subject most teachers teach.
    {"TeacherTimetable", DemoPrints::command("N1610Click", [](QDialog &dialog) {
         auto &w = dynamic_cast<TTmp11 &>(dialog);
         const int subject = DemoPrints::count("select Nummat from personns where Nature = 1"
                                               " group by Nummat order by count(*) desc limit 1");
         ASSERT_TRUE(Data1->matieres.locate(u("NumMat"), subject));
         ASSERT_FALSE(Data1->Personnels.isEmpty());
         w.SCButton2->click();
     }),
     {}},
    // A line per hour of the day that has a label, its free rooms under each day; the rooms'
    // numbers are no figures.
    {"VacantRooms", DemoPrints::command("IMPPers04Click"), {u("جدول الحجرات الشاغرة")}, {}, 1,
     false},
    {"StaffWorkCertificate", workCertificate, {u("شهـــــــــادة عمــــــــل"), u("رقم :")},
     [](const Previews &p) { EXPECT_EQ(p[0].size(), 1); }},
    // A page per member, each under its own number.
    {"StaffRecordsOfServices", recordsOfServices(false), {u("مجمــل الخدمــــات"), u("رقم :")},
     [](const Previews &p) {
         EXPECT_EQ(p[0].size(), DemoPrints::count("select count(*) from personns where Nature = 2"));
         QStringList numbers;
         for (const QStringList &page : p[0])
             numbers << DemoPrints::after(page, u("رقم :"), 1);
         numbers.removeDuplicates();
         EXPECT_EQ(numbers.size(), p[0].size());
     }},
    {"StaffCards", staffCommand("N1640Click"), {u("بطاقة مهنية"), u("اللقب :")},
     [](const Previews &p) {
         int cards = 0;
         for (const QStringList &page : p[0])
             cards += int(page.count(u("بطاقة مهنية")));
         EXPECT_EQ(cards, DemoPrints::count("select count(*) from personns where Nature = 2"));
     }},
    {"StaffAdministrativeMarks", staffCommand("N1350Click"),
     {u("العلامـــة الإداريـــة"), u("الإطـــار : الموظفين الإداريين")}},
    // Running numbers up to the office staff's count.
    {"StaffEntryMinutes", staffCommand("N123Click"),
     {u("محضر الدخول الخاص بالموظفين الإداريين"), u("تاريخ الدخول")},
     [](const Previews &p) {
         const int staff = DemoPrints::count(
             "select count(*) from personns where Nature = 2 and Profess > 1 and Profess <= 13");
         ASSERT_GT(staff, 0);
         EXPECT_TRUE(p[0].last().contains(QString::number(staff)));
         EXPECT_FALSE(p[0].last().contains(QString::number(staff + 1)));
     }},
    // A row per teacher, numbered to the last.
    {"TeacherList", staffCommand("N186Click"), {u("قائمة الأساتذة"), u("المـــــــــــــــــادة")},
     [](const Previews &p) {
         const int teachers = DemoPrints::count("select count(*) from personns where Nature = 1");
         ASSERT_GT(teachers, 0);
         EXPECT_TRUE(p[0].last().contains(QString::number(teachers)));
         EXPECT_FALSE(p[0].last().contains(QString::number(teachers + 1)));
     }},
    // The subject most teachers teach: each of them has his row and his line of the week grid.
    {"TeachersBySubject", staffCommand("N185Click", [](QDialog &dialog) {
         ASSERT_TRUE(Data1->matieres.locate(u("NumMat"), mostTaught()));
         dialog.findChild<QPushButton *>(u("BitBtn1"))->click();
     }),
     {u("العلامة"), u("ملاحظة :")},
     [](const Previews &p) {
         QStringList all;
         for (const QStringList &page : p[0])
             all += page;
         const int subject = mostTaught();
         const int teachers = DemoPrints::count(
             "select count(*) from personns where Nummat = :s or Nummat2 = :s", {{"s", subject}});
         ASSERT_GT(teachers, 1);
         int lines = 0;
         for (int n = 0; n < teachers; ++n) {
             const int mat = DemoPrints::count(
                 "select Mat from personns where Nummat = :s or Nummat2 = :s order by Mat "
                 "limit 1 offset :n",
                 {{"s", subject}, {"n", n}});
             lines += int(all.count(QString::number(mat)));
         }
         EXPECT_EQ(lines, 2 * teachers);
     }},
    {"TeachersByStatus", staffCommand("N180Click"), {u("حسب الوضعية الإدارية"), u("مرسم")}},
    {"TeachersByReceptionDay", staffCommand("N176Click"),
     {u("قائمة الأساتذة حسب ساعات الإستقبال"), u("يوم الإستقبال")}},
    {"StaffRecordsForExams", recordsOfServices(true), {u("( خاص بالإمتحانات )"), u("رقم التسجيل :")},
     [](const Previews &p) {
         EXPECT_EQ(p[0].size(), DemoPrints::count("select count(*) from personns where Nature = 2"));
     }},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Staff, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
