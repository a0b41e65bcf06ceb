// Teacher and staff lists: their order, groups, designations and reception days.
#include "platform/report/Fit.h"
#include "platform/report/Output.h"
#include "data/Data1.h"
#include "shell/Main1_commands.h"
#include "staff/PR_Dialog81.h"
#include "staff/StaffLists.h"
#include "tests/staff/StaffTest.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Teachers of three subjects, with statuses, designations and reception days, and office staff
// of three functions, beside the fixture's teacher (101, subject 10) and clerk (1).
class StaffListsTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        school->addSubject(20, 1, {{"NomAr", u("العلوم الطبيعية")}});
        school->addSubject(40, 1, {{"NomAr", u("اللغة العربية")}});
        school->database().execSql(
            u("update personns set Position1=:p, Drecep=:d, Hrecep='10:00' where Mat=:m"),
            {{"p", u("متعاقد")}, {"d", u("الخميس")}, {"m", teacher}});
        const struct
        {
            const char *nom, *prenom;
            int subject;
            const char *status, *day, *hour;
            bool head;
        } teachers[] = {
            {"يحياوي", "كريم", 40, "مرسم", "الأحــد", "09:00", true},
            {"بوزيد", "سمير", 20, "مرسم", "السبت", "08:00", false},
            {"أمزيان", "نادية", 40, "مستخلف", "الإثنين", "11:00", false},
            {"تواتي", "رشيد", 10, "متربص", "يوم ما", "08:00", true},
            {"بوزيد", "أمين", 20, "موقوف", "الأحد", "08:00", false},
        };
        for (const auto &t : teachers)
            school->addStaff({{"Nom", u(t.nom)}, {"Prenom", u(t.prenom)}, {"Nummat", t.subject},
                              {"Position1", u(t.status)}, {"Drecep", u(t.day)},
                              {"Hrecep", u(t.hour)}, {"Respmat", t.head},
                              {"N_DesMat", t.head ? u("12/2024") : QString()}});
        const struct
        {
            const char *nom;
            int profess;
            const char *status;
        } office[] = {{"زروقي", 9, "مرسم"}, {"بلقاسم", 4, "متعاقد"}, {"عيساوي", 4, "مرسم"}};
        for (const auto &o : office)
            school->addStaff({{"Nature", 2}, {"Nom", u(o.nom)}, {"Prenom", u("س")},
                              {"Profess", o.profess}, {"Position1", u(o.status)}});
        loginAsOffice();
    }

    // The command's preview pages; every text must fit its box. None when nothing printed.
    QList<QStringList> run(const char *handler, ui::ScriptedInteraction::Action dialog = {})
    {
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        if (dialog)
            script.answerModal(ui::ModalResult::Cancel, dialog);
        script.answerPreview();
        shell::mainCommands()->run(u(handler));
        laidOut = recorder.previews().value(0);
        for (const QList<report::Page> &pages : recorder.previews())
            for (const report::Page &page : pages)
                for (const report::Misfit &m : report::misfits(page))
                    ADD_FAILURE() << handler << ": " << m.describe(page).toStdString();
        for (const ui::Request &r : script.requests())
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        return {};
    }

    // Which of the names print, in their order on the pages.
    static QStringList order(const QList<QStringList> &pages, const QStringList &names)
    {
        QStringList all;
        for (const QStringList &page : pages)
            all += page;
        QList<std::pair<qsizetype, QString>> found;
        for (const QString &name : names) {
            for (qsizetype i = 0; i < all.size(); ++i)
                if (all[i] == name || all[i].startsWith(name + u(" ")))
                    found.append({i, name});
        }
        std::sort(found.begin(), found.end());
        QStringList out;
        for (const auto &f : found)
            out << f.second;
        return out;
    }

    // The pages of the last run's first preview, as laid out.
    QList<report::Page> laidOut;
    const QStringList teacherNames{u("بن علي"), u("يحياوي"), u("بوزيد"), u("أمزيان"),
                                   u("تواتي")};
    const QStringList officeNames{u("قاسمي"), u("زروقي"), u("بلقاسم"), u("عيساوي")};
};

} // namespace

TEST_F(StaffListsTest, AlphabeticalListsFollowTheirOrder)
{
    const struct
    {
        const char *command;
        const char *title;
        const char *lastColumn;
        bool teachers;
        QStringList expected;
    } cases[] = {
        // Subject, then name: 10 (بن علي, تواتي), 20 (both بوزيد), 40 (أمزيان, يحياوي).
        {"N186Click", "قائمة الأساتذة", "المـــــــــــــــــادة", true,
         {u("بن علي"), u("تواتي"), u("بوزيد"), u("بوزيد"), u("أمزيان"), u("يحياوي")}},
        // The office staff by name: the alef forms sort as alef.
        {"N168Click", "قائمة الموظفين الإداريين و العمال", "الوظيفــــــة", false,
         {u("بلقاسم"), u("زروقي"), u("عيساوي"), u("قاسمي")}},
        // By function code (1, 4, 4, 9), then number.
        {"N166Click", "قائمة الموظفين الإداريين و العمال", "الوظيفــــــة", false,
         {u("قاسمي"), u("بلقاسم"), u("عيساوي"), u("زروقي")}},
    };
    for (const auto &c : cases) {
        const QList<QStringList> pages = run(c.command);
        ASSERT_FALSE(pages.isEmpty()) << c.command;
        EXPECT_EQ(pages[0].count(u(c.title)), 1) << c.command;
        EXPECT_TRUE(pages[0].contains(u(c.lastColumn))) << c.command;
        EXPECT_EQ(order(pages, c.teachers ? teacherNames : officeNames), c.expected) << c.command;
        EXPECT_TRUE(pages.last().contains(u("المــــــديــــر"))) << c.command;
    }
    // The staff list has its filter back, the order set stays.
    EXPECT_TRUE(Data1->Personnels.filter().isEmpty());
}

TEST_F(StaffListsTest, StatusListsGroupByTheFiveStatusesInTheirOrder)
{
    Data1->Personnels.setFilter(u("Nature=1"));
    const int before = Data1->Personnels.recordCount();
    const QList<QStringList> pages = run("N180Click");
    ASSERT_FALSE(pages.isEmpty());
    const QStringList statuses{u("مرسم"), u("متعاقد"), u("متربص"), u("مكلف"), u("مستخلف")};
    // Each group's heading, then its members; the member whose status is none of the five
    // does not print.
    EXPECT_EQ(order(pages, teacherNames),
              (QStringList{u("بوزيد"), u("يحياوي"), u("بن علي"), u("تواتي"), u("أمزيان")}));
    EXPECT_FALSE(pages[0].join(u("|")).contains(u("أمين")));
    const QStringList &page = pages[0];
    EXPECT_LT(page.indexOf(u("مرسم")), page.indexOf(u("بوزيد")));
    EXPECT_LT(page.indexOf(u("متعاقد")), page.indexOf(u("بن علي")));
    EXPECT_LT(page.indexOf(u("بن علي")), page.indexOf(u("متربص")));
    EXPECT_EQ(school->count(u("Positions")), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(school->value(u("Positions"), u("Label"), {{"Num", n}}).toString(),
                  statuses[n - 1]);
    // The staff list shows the same members as before the print.
    EXPECT_EQ(Data1->Personnels.filter(), u("Nature=1"));
    EXPECT_EQ(Data1->Personnels.masterSource(), nullptr);
    EXPECT_EQ(Data1->Personnels.recordCount(), before);

    const QList<QStringList> office = run("N165Click");
    ASSERT_FALSE(office.isEmpty());
    EXPECT_TRUE(office[0].contains(u("قائمة الموظفين الإداريين و العمال")));
    // مرسم: function 1 (قاسمي), 4 (عيساوي), 9 (زروقي); then متعاقد.
    EXPECT_EQ(order(office, officeNames),
              (QStringList{u("قاسمي"), u("عيساوي"), u("زروقي"), u("بلقاسم")}));
}

TEST_F(StaffListsTest, ReceptionDaysFromTheirWordsAndAnUnknownWordLeavesNone)
{
    const struct
    {
        const char *word;
        int day;
    } words[] = {{"السبت", 1}, {"الأحــد", 2}, {"الأحد", 2}, {"الإثنين", 3}, {"الثلاثاء", 4},
                 {"الأربعاء", 5}, {"الخميس", 6}, {"الجمعة", 0}, {"", 0}, {"يوم ما", 0}};
    for (const auto &w : words)
        EXPECT_EQ(staff::receptionDay(u(w.word)), w.day) << w.word;

    // A day stored before stays only while its word does.
    const int renamed = school->value(u("personns"), u("Mat"), {{"Nom", u("تواتي")}}).toInt();
    school->database().execSql(u("update personns set Jour=4 where Nature=1"));
    staff::storeReceptionDays(*Data1);
    EXPECT_TRUE(school->value(u("personns"), u("Jour"), {{"Mat", renamed}}).isNull());
    EXPECT_EQ(school->value(u("personns"), u("Jour"), {{"Mat", teacher}}).toInt(), 6);
    EXPECT_EQ(school->value(u("personns"), u("Jour"), {{"Nom", u("يحياوي")}}).toInt(), 2);
    // The office staff keep theirs.
    school->database().execSql(u("update personns set Jour=4 where Mat=:m"), {{"m", clerk}});
    staff::storeReceptionDays(*Data1);
    EXPECT_EQ(school->value(u("personns"), u("Jour"), {{"Mat", clerk}}).toInt(), 4);

    const struct
    {
        const char *command;
        QStringList expected;
    } cases[] = {
        // No day first, then Saturday 08:00, Sunday 08:00 (subject 20) before 09:00, Monday,
        // Thursday.
        {"N176Click",
         {u("تواتي"), u("بوزيد"), u("بوزيد"), u("يحياوي"), u("أمزيان"), u("بن علي")}},
        {"N177Click",
         {u("بن علي"), u("تواتي"), u("بوزيد"), u("بوزيد"), u("أمزيان"), u("يحياوي")}},
    };
    for (const auto &c : cases) {
        school->database().execSql(u("update personns set Jour=1 where Nom=:n"),
                                   {{"n", u("تواتي")}});
        const QList<QStringList> pages = run(c.command);
        ASSERT_FALSE(pages.isEmpty()) << c.command;
        EXPECT_TRUE(pages[0].contains(u("قائمة الأساتذة حسب ساعات الإستقبال"))) << c.command;
        EXPECT_EQ(order(pages, teacherNames), c.expected) << c.command;
    }
    // A row: name, first name, the subject's name, day and hour as typed.
    const QStringList page = run("N177Click").value(0);
    const qsizetype at = page.indexOf(u("يحياوي"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(page.mid(at + 1, 4),
              (QStringList{u("كريم"), u("اللغة العربية"), u("الأحــد"), u("09:00")}));
}

TEST_F(StaffListsTest, DesignationListsNameTheHeadsAndTheirDecisions)
{
    school->database().execSql(u("update Matieres set Resp=:m where NumMat=40"),
                               {{"m", school->value(u("personns"), u("Mat"),
                                                    {{"Nom", u("يحياوي")}})}});
    const QList<QStringList> heads = run("N184Click");
    ASSERT_EQ(heads.size(), 1);
    EXPECT_TRUE(heads[0].contains(u("قائمة الأساتذة المسؤولين على المواد")));
    EXPECT_TRUE(heads[0].contains(u("السنة الدراسية : 2024-2025")));
    // In the staff list's current order, which the command leaves as it is.
    QStringList named = order(heads, teacherNames);
    named.sort();
    EXPECT_EQ(named, (QStringList{u("تواتي"), u("يحياوي")}));
    EXPECT_EQ(heads[0].count(u("12/2024")), 2);

    // Nobody is a principal teacher: no page at all, so no preview.
    {
        ui::ScriptedInteraction script;
        shell::mainCommands()->run(u("N182Click"));
        EXPECT_TRUE(script.requests().isEmpty());
    }

    // By subject: the subject and its head's name.
    const QList<QStringList> bySubject = run("N214Click");
    ASSERT_EQ(bySubject.size(), 1);
    const qsizetype at = bySubject[0].indexOf(u("اللغة العربية"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(bySubject[0].value(at + 1), u("يحياوي كريم"));
}

TEST_F(StaffListsTest, PrincipalTeachersOfEveryClassOfEveryLevel)
{
    school->addClass(1, 1);
    school->addClass(1, 2);
    school->addClass(3, 1);
    school->database().execSql(u("update Classes set Prof=:m where Niv=3 and Numclass=1"),
                               {{"m", teacher}});
    school->database().execSql(u("update personns set N_DesClass='7/2024' where Mat=:m"),
                               {{"m", teacher}});
    const QList<QStringList> pages = run("N213Click");
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    for (const char *label : {"1.م.1", "1.م.2", "3.م.1"})
        EXPECT_TRUE(page.contains(u(label))) << label;
    const qsizetype at = page.indexOf(u("3.م.1"));
    EXPECT_EQ(page.mid(at + 1, 2), (QStringList{u("بن علي أحمد"), u("7/2024")}));
}

TEST_F(StaffListsTest, TheBlankListCarriesWhatWasTyped)
{
    const QList<QStringList> pages = run("N170Click", [](QDialog &dialog) {
        auto &d = dynamic_cast<TPR_Dialog81 &>(dialog);
        d.Edit1->setText(u("حضور اجتماع المجلس"));
        d.Edit2->setText(u("المراسلة رقم 45"));
        d.findChild<QPushButton *>(u("BitBtn1"))->click();
    });
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u("الموضوع : حضور اجتماع المجلس")));
    EXPECT_TRUE(pages[0].contains(u("المرجع : المراسلة رقم 45")));
    EXPECT_EQ(order(pages, officeNames), QStringList());
    EXPECT_EQ(order(pages, teacherNames).size(), 6);
    EXPECT_EQ(Data1->Personnels.filter(), u("Nature=1"));

    // Cancel prints nothing.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        dialog.findChild<QPushButton *>(u("BitBtn2"))->click();
    });
    shell::mainCommands()->run(u("N170Click"));
    EXPECT_EQ(script.requests().size(), 1);
}

TEST_F(StaffListsTest, AssignedClassesListEachTimetableSubjectsTeachersByClassCount)
{
    // A subject outside the timetable (Order 2) and its teacher do not print.
    school->addSubject(80, 1, {{"NomAr", u("التربية التشكيلية")}, {"Order", 2}});
    school->addStaff({{"Nom", u("حداد")}, {"Prenom", u("ليلى")}, {"Nummat", 80}});
    const struct
    {
        const char *nom, *prenom;
        int classes;
        const char *assigned;
    } rows[] = {
        {"بن علي", "أحمد", 3, "1.م.1 1.م.2 1.م.3"}, {"تواتي", "رشيد", 1, "2.م.1"},
        {"بوزيد", "سمير", 2, "3.م.1 3.م.2"},        {"بوزيد", "أمين", 1, "4.م.2"},
        {"أمزيان", "نادية", 2, "1.م.4 2.م.4"},      {"يحياوي", "كريم", 1, "4.م.1"},
    };
    for (const auto &r : rows)
        school->database().execSql(
            u("update personns set NCL=:n, affect2=:a where Nom=:nom and Prenom=:p"),
            {{"n", r.classes}, {"a", u(r.assigned)}, {"nom", u(r.nom)}, {"p", u(r.prenom)}});
    // The subjects print in the school's order of them.
    for (const auto &[numMat, no] : {std::pair{20, 1}, {10, 2}, {40, 3}})
        school->database().execSql(u("update Matieres set \"NO\"=:no where NumMat=:m"),
                                   {{"no", no}, {"m", numMat}});
    Data1->matieres.open();
    Data1->matieres.refresh();
    Data1->matieres.setFilter(u("NumMat=40"));
    const QString sql = Data1->Query200.sql();

    const QList<QStringList> pages = run("N179Click");
    ASSERT_FALSE(pages.isEmpty());
    const QStringList &page = pages[0];
    EXPECT_EQ(page.count(u("قائمة الأساتذة حسب الأقسام المسندة")), 1);
    for (const char *heading : {"رمز الأستاذ", "لقب و إسم الأستاذ", "المادة المدرسة",
                                "الأقسام المسندة"})
        EXPECT_TRUE(page.contains(u(heading))) << heading;
    // Subject by subject (20, 10, 40), its teachers by their number of classes.
    QStringList all;
    for (const QStringList &p : pages)
        all += p;
    QStringList printed;
    for (qsizetype i = 0; i < all.size(); ++i)
        for (const auto &r : rows)
            if (all[i] == u(r.nom) + u("  ") + u(r.prenom))
                printed << all[i] + u("|") + all.value(i + 1) + u("|") + all.value(i + 2);
    const QString maths = school->value(u("Matieres"), u("NomAr"), {{"NumMat", 10}}).toString();
    const QString science = u("العلوم الطبيعية"), arabic = u("اللغة العربية");
    EXPECT_EQ(printed, (QStringList{
                           u("بوزيد  أمين|") + science + u("|4.م.2"),
                           u("بوزيد  سمير|") + science + u("|3.م.1 3.م.2"),
                           u("تواتي  رشيد|") + maths + u("|2.م.1"),
                           u("بن علي  أحمد|") + maths + u("|1.م.1 1.م.2 1.م.3"),
                           u("يحياوي  كريم|") + arabic + u("|4.م.1"),
                           u("أمزيان  نادية|") + arabic + u("|1.م.4 2.م.4"),
                       }));
    EXPECT_FALSE(all.join(u("|")).contains(u("حداد")));
    EXPECT_TRUE(pages.last().contains(u("المــــــديــــر")));
    // The subjects' filter and the teachers' query as they were.
    EXPECT_EQ(Data1->matieres.filter(), u("NumMat=40"));
    EXPECT_EQ(Data1->Query200.sql(), sql);
    EXPECT_TRUE(Data1->Query200.isActive());
}

TEST_F(StaffListsTest, ClassSupervisorsNameEachClassTeachersPrincipalAndDelegates)
{
    school->addClass(1, 1);
    school->addClass(1, 2);
    school->addClass(2, 1);
    school->addSubject(110, 1, {{"NomAr", u("الأمازيغية")}});
    const auto mat = [this](const char *nom) {
        return school->value(u("Personns"), u("Mat"), {{"Nom", u(nom)}, {"Nature", 1}}).toInt();
    };
    const struct
    {
        const char *teacher;
        int niv, numClass, subject;
    } assignments[] = {
        {"بن علي", 1, 1, 10}, {"يحياوي", 1, 1, 40}, {"تواتي", 1, 2, 10},
        {"أمزيان", 2, 1, 110},
        // A subject outside the thirteen columns prints nowhere.
        {"يحياوي", 2, 1, 15},
    };
    for (const auto &a : assignments)
        school->database().execSql(
            u("insert into Affect (NumProf, Niv, NumClass, NumMat) values (:p, :n, :c, :m)"),
            {{"p", mat(a.teacher)}, {"n", a.niv}, {"c", a.numClass}, {"m", a.subject}});
    const QString chef = school->addPupil({{"Nom", u("سعدي")}, {"Prenom", u("ياسين")}});
    const QString adjoin = school->addPupil({{"Nom", u("حمدي")}, {"Prenom", u("مريم")}});
    school->database().execSql(
        u("update Classes set Chef=:c, Adjoin=:a, Prof=:p where Niv=1 and Numclass=1"),
        {{"c", chef}, {"a", adjoin}, {"p", mat("تواتي")}});

    const QList<QStringList> pages = run("N171Click");
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    EXPECT_EQ(page.count(u("قائمة الأساتذة مؤطرو الأقسام")), 1);
    // The school's own name of subject 110 heads the last subject column.
    EXPECT_TRUE(page.contains(u("الأمازيغية")));
    EXPECT_FALSE(page.contains(u("ل أمازيغية")));
    for (const char *heading : {"ريضيات", "لغة عربية", "ت.بدنية", "الأستاذ الرئيسي",
                                "المندوب الأول", "المندوب الثاني"})
        EXPECT_TRUE(page.contains(u(heading))) << heading;
    // Class by class, the filled cells in column order (empty ones print nothing).
    const qsizetype first = page.indexOf(u("1.م.1"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(page.mid(first, 10),
              (QStringList{u("1.م.1"), u("بن علي"), u("يحياوي"), u("تواتي رشيد"),
                           u("سعدي ياسين"), u("حمدي مريم"), u("1.م.2"), u("تواتي"),
                           u("2.م.1"), u("أمزيان")}));
    EXPECT_EQ(page.count(u("يحياوي")), 1);
}

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The subject chooser answered with the subject of code numMat (OK), or cancelled.
ui::ScriptedInteraction::Action chooseSubject(int numMat)
{
    return [numMat](QDialog &dialog) {
        if (numMat == 0) {
            dialog.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
            return;
        }
        ASSERT_TRUE(Data1->matieres.locate(QStringLiteral("NumMat"), numMat));
        dialog.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    };
}

const report::PageItem *textItem(const report::Page &page, const QString &text, int nth = 0)
{
    for (const report::PageItem &item : page.items)
        if (item.kind == report::PageItem::Kind::Text && item.text == text && nth-- == 0)
            return &item;
    return nullptr;
}

// The filled cells of the week grid's line of the teacher numbered mat, as "day:hour=text" with
// day 2 (Sunday) to 6 and hour 1 to 8, read from where they stand under the day headings.
QStringList weekLine(const report::Page &page, const QString &mat)
{
    const report::PageItem *line = textItem(page, mat, 1); // the first is his list row
    if (!line)
        return {u("no grid line")};
    const char *const days[] = {"الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس"};
    QStringList cells;
    for (const report::PageItem &item : page.items) {
        if (item.kind != report::PageItem::Kind::Text || &item == line
            || qAbs(item.rect.center().y() - line->rect.center().y()) > 1)
            continue;
        const qreal x = item.rect.center().x();
        for (int day = 0; day < 5; ++day) {
            const report::PageItem *heading = textItem(page, u(days[day]));
            if (!heading)
                return {u("no day heading")};
            const QRectF &r = heading->rect;
            if (x > r.left() && x < r.right()) {
                const int hour = 1 + int((r.right() - x) / (r.width() / 8));
                cells << u("%1:%2=%3").arg(day + 2).arg(hour).arg(item.text);
            }
        }
    }
    cells.sort();
    return cells;
}

} // namespace

TEST_F(StaffListsTest, ListBySubjectShowsItsTeachersAndTheirWeekGrid)
{
    // Subject 10: بن علي (101, 3 classes) and تواتي (1 class, the subject's head), by classes.
    const int touati = school->value(u("personns"), u("Mat"), {{"Nom", u("تواتي")}}).toInt();
    school->database().execSql(
        u("update personns set NCL=3, Ness='D', DtNet='1981-03-07', LieuNet=:l, SF=:sf, "
          "Dpos='2010-09-01', Note_ins=14.5, "
          "Echell=6 where Mat=:m"),
        {{"l", u("باتنة")}, {"sf", u("متزوج")}, {"m", teacher}});
    school->database().execSql(u("update personns set NCL=1 where Mat=:m"), {{"m", touati}});
    school->database().execSql(u("update Prefers set H1='08:00-09:00', H5='13:00-14:00'"));
    Data1->Prefers.open();
    Data1->Prefers.refresh();
    // Beside his Monday hours 1, 2 and 5: Saturday and Friday (never shown), an extra hour, a
    // Sunday hour held by two classes (the first by level shows), a Tuesday hour whose first
    // row has no subject (blank though another row has one), a Thursday hour.
    const struct
    {
        int j, h, niv, numClass;
        bool subject;
    } rows[] = {{1, 1, 1, 1, true}, {7, 2, 1, 1, true}, {2, 9, 2, 1, true},
                 {2, 4, 3, 2, true}, {2, 4, 1, 4, true}, {4, 3, 3, 1, false},
                 {4, 3, 4, 1, true}, {6, 8, 4, 2, true}};
    for (const auto &slot : rows)
        school->insert(u("XTmp"), {{"ProfMat", teacher},
                                   {"NumMat", slot.subject ? QVariant(10) : QVariant()},
                                   {"J", slot.j},
                                   {"H", slot.h},
                                   {"Num", slot.j * 10 + slot.h},
                                   {"Niv", slot.niv},
                                   {"Numclass", slot.numClass}});
    Data1->matieres.open();
    Data1->matieres.setFilter(u("Order<=1"));
    const QString sql = Data1->Query200.sql();

    const QList<QStringList> pages = run("N185Click", chooseSubject(10));
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    const QString maths = school->value(u("Matieres"), u("NomAr"), {{"NumMat", 10}}).toString();
    EXPECT_EQ(page.count(u("قائمة الأساتذة لمادة  : ") + maths), 1);
    for (const char *text :
         {"وزارة التربية الوطنية", "العلامة", "جدول التوقيت  - كل سطر خاص بأستاذ", "صباحا",
          "مساء", "08:00", "09:00", "13:00", "14:00", "المــــــديــــر",
          "الرموز :", "- نص :   تكملة نصاب"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    EXPECT_EQ(page.count(u("08:00")), 5);
    // His row, after the head's (one class): number, name, birth place, status, first post,
    // mark, grade.
    EXPECT_EQ(order(pages, teacherNames), (QStringList{u("تواتي"), u("بن علي")}));
    const qsizetype at = page.indexOf(u("بن علي  أحمد"));
    ASSERT_GE(at, 2);
    EXPECT_EQ(page.mid(at - 2, 2), (QStringList{u("2"), QString::number(teacher)}));
    EXPECT_EQ(page.mid(at + 1, 4),
              (QStringList{u("1981/03/07"), u("باتنة"), u("متزوج"), u("01/09/2010")}));
    EXPECT_TRUE(page.mid(at, 8).contains(u("14.5"))) << page.mid(at, 8).join(u("|")).toStdString();

    ASSERT_EQ(laidOut.size(), 1);
    // The head's line is shaded, the other's is not.
    const auto shade = [this](const QString &name) {
        const report::PageItem *text = textItem(laidOut[0], name);
        QColor fill;
        for (const report::PageItem &item : laidOut[0].items)
            if (item.fill.isValid() && item.rect.contains(text->rect.center()))
                fill = item.fill;
        return fill;
    };
    EXPECT_EQ(shade(u("تواتي  رشيد")), QColor(221, 221, 221));
    EXPECT_NE(shade(u("بن علي  أحمد")), QColor(221, 221, 221));
    // His grid line from his timetable rows; the head's, who has none, is blank.
    EXPECT_EQ(weekLine(laidOut[0], QString::number(teacher)),
              (QStringList{u("2:4=1"), u("3:1=1"), u("3:2=1"), u("3:5=2"), u("6:8=4")}));
    EXPECT_EQ(weekLine(laidOut[0], QString::number(touati)), QStringList());

    // The subjects' filter and the teachers' query as they were.
    EXPECT_EQ(Data1->matieres.filter(), u("Order<=1"));
    EXPECT_EQ(Data1->Query200.sql(), sql);
    EXPECT_TRUE(Data1->Query200.isActive());

    // A subject nobody teaches: its heading, the column and grid headings, nobody.
    school->addSubject(30, 1, {{"NomAr", u("التربية التكنولوجية")}});
    Data1->matieres.refresh();
    const QList<QStringList> empty = run("N185Click", chooseSubject(30));
    ASSERT_EQ(empty.size(), 1);
    EXPECT_TRUE(empty[0].contains(u("قائمة الأساتذة لمادة  : التربية التكنولوجية")));
    EXPECT_TRUE(empty[0].contains(u("لقب و إسم الأستاذ")));
    EXPECT_TRUE(empty[0].contains(u("جدول التوقيت  - كل سطر خاص بأستاذ")));
    EXPECT_EQ(order(empty, teacherNames), QStringList());
    EXPECT_FALSE(empty[0].contains(u("1")));

    // Cancel prints nothing and leaves the subjects and the query alone.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, chooseSubject(0));
    shell::mainCommands()->run(u("N185Click"));
    EXPECT_EQ(script.requests().size(), 1);
    EXPECT_EQ(Data1->matieres.filter(), u("Order<=1"));
    EXPECT_EQ(Data1->Query200.sql(), sql);
}

// A subject with many teachers runs onto more pages: each page repeats the headings of the
// list and of the week grid it carries. The reference row is no subject: it says so.
TEST_F(StaffListsTest, ListBySubjectRepeatsItsHeadingsOnEveryPageAndRefusesNoSubject)
{
    for (int n = 0; n < 30; ++n)
        school->addStaff({{"Nom", u("معلم%1").arg(n, 2, 10, QLatin1Char('0'))},
                          {"Prenom", u("س")}, {"Nummat", 20}});
    Data1->matieres.open();
    const QList<QStringList> pages = run("N185Click", chooseSubject(20));
    ASSERT_GE(pages.size(), 3);
    const QString listHeading = u("لقب و إسم الأستاذ");
    const QString gridHeading = u("جدول التوقيت  - كل سطر خاص بأستاذ");
    int firstGrid = -1;
    int lastNames = -1;
    for (int p = 0; p < pages.size(); ++p) {
        bool names = false;
        for (const QString &text : pages[p])
            names = names || text.startsWith(u("معلم"));
        if (names) {
            lastNames = p;
            EXPECT_EQ(pages[p].count(listHeading), 1) << "page " << p + 1;
        }
        if (firstGrid < 0 && pages[p].contains(gridHeading))
            firstGrid = p;
    }
    ASSERT_GE(lastNames, 1);
    ASSERT_GE(firstGrid, 0);
    // The grid runs from its first page to the last, its heading and hours on each.
    ASSERT_LT(firstGrid, pages.size() - 1);
    for (int p = firstGrid; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].count(gridHeading), 1) << "page " << p + 1;
        EXPECT_EQ(pages[p].count(u("صباحا")), 5) << "page " << p + 1;
    }

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        ASSERT_TRUE(Data1->matieres.locate(QStringLiteral("NumMat"), 0));
        dialog.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    script.answerMessage();
    shell::mainCommands()->run(u("N185Click"));
    EXPECT_EQ(script.texts(), QStringList{u("لم يتم إختيار أية مادة")});
    EXPECT_TRUE(script.texts(ui::Request::Kind::Preview).isEmpty());
}
