// The class and teacher timetable sheets, their print windows and the free rooms table, over
// a small timetable written as the outside timetable program writes it.
#include "tests/shell/ShellTest.h"

#include "platform/report/Element.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"
#include "shell/Tmp11.h"
#include "shell/Tmp21.h"
#include "structure/Commands.h"
#include "structure/XEtat11.h"
#include "structure/XEtat21.h"
#include "tests/support/UserInput.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

bool contains(const QStringList &page, const QString &text)
{
    return page.contains(text);
}

// Whether some text of the page holds the part.
bool holds(const QStringList &page, const QString &part)
{
    return page.join(QLatin1Char('\n')).contains(part);
}

class TimetableSheetsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 2);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(2, 1);
        school->addSubject(10, 4, {{"P6", 10}});
        school->addSubject(60, 3, {{"P6", 60}});
        maths = school->addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}, {"NumMat", 10},
                                  {"Maxdut", 18}, {"R_nombre", 2}, {"R_autre", 1},
                                  {"Realise", 17}, {"Hplus", 2}, {"Affect2", u("1.م.1 1.م.2")}});
        french = school->addStaff({{"Nom", u("زيدان")}, {"Prenom", u("مراد")}, {"NumMat", 60},
                                   {"NumMat2", 10}});
        maths2 = school->addStaff({{"Nom", u("قاسمي")}, {"Prenom", u("سليم")}, {"NumMat", 10}});
        school->database().execSql(u("update Prefers set H1='08:00-09:00', H2='09:00-10:00', "
                                     "H3='10:00-11:00', H4=null, H5=null, H6=null, H7=null, "
                                     "H8=null, H09=null, H10='11:00-12:00', H11=null"));
        for (const char *room : {"10", "2", "7"})
            school->insert(u("Salles"), {{"Numsall", u(room)}});
        // 1.م.1: Sunday hour 1 maths in room 10; Monday's extra hour H10 French in room 7;
        // Tuesday hour 2 two rows of one slot (the lower teacher code shows); Saturday hour 1
        // never shows.
        slot(1, 1, 21, maths, 10, "10");
        slot(1, 1, 301, french, 60, "7");
        slot(1, 1, 42, maths2, 10, "2");
        slot(1, 1, 42, maths, 10, "10");
        slot(1, 1, 11, maths, 10, "10");
        // 1.م.2: Sunday hour 1 French, with maths' colleague as the second group's teacher.
        slot(1, 2, 21, french, 60, "2", {{"GProfMat", maths2}, {"GNumMat", 10},
                                         {"GNumSall", u("7")}, {"GROUPE", 1}});
        // Monday hour 3: room 7 busy.
        slot(2, 1, 33, maths2, 10, "7");
        structure::registerCommands();
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void slot(int niv, int numClass, int num, int teacher, int subject, const char *room,
              const testsupport::Row &more = {})
    {
        testsupport::Row row{{"Niv", niv}, {"Numclass", numClass}, {"GROUPE", 0},
                             {"Num", num}, {"J", num >= 100 ? num / 100 : num / 10},
                             {"H", num % 10}, {"ProfMat", teacher}, {"NumMat", subject},
                             {"NumSall", u(room)}, {"Tp", 0}, {"G", 0}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        school->insert(u("XTmp"), row);
    }

    static QString cell(report::Report &report, const char *name)
    {
        return report.element<report::Label>(u(name))->text();
    }

    static void run(const char *handler)
    {
        shell::mainCommands()->run(QString::fromUtf8(handler));
    }

    int maths = 0;
    int french = 0;
    int maths2 = 0;
};

TEST_F(TimetableSheetsTest, ClassSheetShowsTheSlotsOfItsClass)
{
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Divs.locate(u("Niv"), 1));
    d.XTmp1.setMasterSource(&d.S_classes, u("Niv;Numclass"));
    d.XTmp1.open();
    d.classes.setFilter(u("Niv=1 and NumClass=1"));
    TXEtat21 sheet;
    ASSERT_EQ(sheet.QuickRep1.pageCount(), 1);
    EXPECT_EQ(cell(sheet.QuickRep1, "m21"), u("رياضيات"));
    EXPECT_EQ(cell(sheet.QuickRep1, "p21"), u("بن علي أحمد"));
    EXPECT_EQ(cell(sheet.QuickRep1, "s21"), u("10"));
    // Two rows in one slot: the lower teacher code.
    EXPECT_EQ(cell(sheet.QuickRep1, "p42"), u("بن علي أحمد"));
    EXPECT_EQ(cell(sheet.QuickRep1, "s42"), u("10"));
    // Monday's further slot 10.
    EXPECT_EQ(cell(sheet.QuickRep1, "M310"), u("لغة فرنسية"));
    EXPECT_EQ(cell(sheet.QuickRep1, "S310"), u("7"));
    EXPECT_EQ(cell(sheet.QuickRep1, "m22"), QString());
    const QStringList page = sheet.QuickRep1.pageTexts().at(0);
    for (const char *text : {"التوزيع الزمني الأسبوعي", "القسم :", "1.م.1", "الأحد", "الخميس",
                             "08:00-09:00", "11:00-12:00", "المدير"}) {
        EXPECT_TRUE(contains(page, u(text))) << text;
    }
    // Saturday is not on the sheet, nor the other class's slot.
    EXPECT_EQ(page.count(u("رياضيات")), 2);
    EXPECT_EQ(page.count(u("لغة فرنسية")), 1);
    // The view shows every slot of its class again.
    EXPECT_TRUE(d.XTmp1.filter().isEmpty());
    EXPECT_EQ(d.XTmp1.recordCount(), 5);
    d.classes.setFilter(QString());
    d.XTmp1.close();
    d.XTmp1.setMasterSource(&d.S_classes3, u("Niv;Numclass"));
}

TEST_F(TimetableSheetsTest, ClassPrintWindowPrintsAClassOrItsLevel)
{
    TData1 &d = *Data1;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TTmp21 &>(dialog);
        EXPECT_EQ(w.windowTitle(), u("التوقيت الأسبوعي - الأقسام"));
        ASSERT_TRUE(d.Divs.locate(u("Niv"), 1));
        ASSERT_TRUE(d.classes.locate(u("Niv;Numclass"), {1, 2}));
        w.SCButton2->click();
        // Back on the printed class, with every class of the level listed.
        EXPECT_EQ(d.classes.recordCount(), 2);
        EXPECT_EQ(d.classes.field(u("Numclass")).asInteger(), 2);
        w.SCButton3->click();
        w.SCButton1->click();
    });
    script.answerPreview().answerPreview();
    run("N1620Click");
    ASSERT_EQ(script.requests().size(), 3);
    const QList<QStringList> one = script.requests()[1].pages;
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(contains(one[0], u("1.م.2")));
    EXPECT_TRUE(holds(one[0], u("فرنس")));
    EXPECT_EQ(one[0].count(u("رياضيات")), 0);
    const QList<QStringList> level = script.requests()[2].pages;
    ASSERT_EQ(level.size(), 2);
    EXPECT_EQ(level[0].count(u("رياضيات")), 2);
    EXPECT_EQ(level[0].count(u("لغة فرنسية")), 1);
    // Nothing of the first class carries over to the second page.
    EXPECT_EQ(level[1].count(u("رياضيات")), 0);
    EXPECT_EQ(level[1].count(u("لغة فرنسية")), 0);
    EXPECT_TRUE(holds(level[1], u("فرنس")));
    // The class view has its design master back.
    EXPECT_EQ(d.XTmp1.masterSource(), &d.S_classes3);
    EXPECT_FALSE(d.XTmp1.isActive());
}

TEST_F(TimetableSheetsTest, TeacherSheetAndItsPrintWindow)
{
    TData1 &d = *Data1;
    const QString order = d.Personnels.indexFieldNames();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TTmp11 &>(dialog);
        EXPECT_EQ(w.windowTitle(), u("التوقيت الأسبوعي - الأساتذة"));
        // On the first real subject, not on the subjects' empty reference row.
        EXPECT_NE(d.matieres.field(u("NumMat")).asInteger(), 0);
        EXPECT_FALSE(d.matieres.field(u("NomAr")).asString().isEmpty());
        ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
        // The teachers of the main subject only, not the one whose second subject it is.
        EXPECT_EQ(d.Personnels.recordCount(), 2);
        ASSERT_TRUE(d.Personnels.locate(u("Mat"), maths));
        w.SCButton2->click();
        EXPECT_EQ(d.Personnels.field(u("Mat")).asInteger(), maths);
        EXPECT_EQ(d.Personnels.filter(), u("Nature=1"));
        w.SCButton3->click();
        w.SCButton1->click();
    });
    script.answerPreview().answerPreview();
    run("N1610Click");
    ASSERT_EQ(script.requests().size(), 3);
    const QList<QStringList> one = script.requests()[1].pages;
    ASSERT_EQ(one.size(), 1);
    // The full name is the surname and the first name two blanks apart.
    for (const char *text : {"الرمز :", "بن علي  أحمد", "الأقسام المسندة :", "1.م.1 1.م.2",
                             "أقصى خدمة صافية :", "15", "18", "17", "الساعات اللاسقة"}) {
        EXPECT_TRUE(contains(one[0], u(text))) << text;
    }
    // Sunday hour 1 and Tuesday hour 2 of 1.م.1; not the second group's slot of 1.م.2.
    EXPECT_EQ(one[0].count(u("1.م.1")), 2);
    // The main subject of the identity block, then the two slots.
    EXPECT_EQ(one[0].count(u("الرياضيات")), 3);
    const QList<QStringList> subject = script.requests()[2].pages;
    ASSERT_EQ(subject.size(), 2);
    // The colleague teaches only Tuesday hour 2 of 1.م.1 and Monday hour 3 of 2.م.1.
    const QString name = u("قاسمي  سليم");
    const QStringList colleague = contains(subject[0], name) ? subject[0] : subject[1];
    EXPECT_TRUE(contains(colleague, name));
    EXPECT_EQ(colleague.count(u("الرياضيات")), 3);
    EXPECT_TRUE(contains(colleague, u("2.م.1")));
    // Closing gives the staff table its order back and unlinks it.
    EXPECT_EQ(d.Personnels.indexFieldNames(), order);
    EXPECT_EQ(d.Personnels.masterSource(), nullptr);
    EXPECT_FALSE(d.XTmp2.isActive());
}

// The subjects' blank row is no subject: its print is refused in Arabic and nothing previewed;
// a real subject chosen afterwards prints.
TEST_F(TimetableSheetsTest, TheBlankSubjectIsNotPrinted)
{
    TData1 &d = *Data1;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TTmp11 &>(dialog);
        testsupport::showActive(&w);
        const auto chooseSubject = [&](int code) {
            for (int row = 0; row < w.DBGrid2->model()->rowCount(); ++row) {
                testsupport::clickCell(w.DBGrid2, row, 0);
                if (d.matieres.field(u("NumMat")).asInteger() == code)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(chooseSubject(0));
        testsupport::click(w.SCButton3);
        EXPECT_EQ(script.texts(), QStringList{u("اختر مادة من القائمة قبل طباعة توقيت المادة")});
        EXPECT_EQ(script.requests().size(), 2);
        ASSERT_TRUE(chooseSubject(10));
        testsupport::click(w.SCButton3);
    });
    script.answerMessage().answerPreview();
    run("N1610Click");
    ASSERT_EQ(script.requests().size(), 3);
    EXPECT_EQ(script.requests()[2].kind, ui::Request::Kind::Preview);
    EXPECT_EQ(script.requests()[2].pages.size(), 2);
}

TEST_F(TimetableSheetsTest, NetMaximumCountsEmptyFiguresAsZero)
{
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Personnels.locate(u("Mat"), maths));
    EXPECT_EQ(TXEtat11::netMaximum(d.Personnels), 15);
    EXPECT_EQ(TXEtat11::figure(QVariant(15.0)), u("15"));
    EXPECT_EQ(TXEtat11::figure(QVariant(14.5)), u("14.5"));
    EXPECT_EQ(TXEtat11::figure(QVariant()), QString());
}

TEST_F(TimetableSheetsTest, FreeRoomsOfEachHour)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ui::ScriptedInteraction script;
        script.answerPreview();
        TimetableSheetsTest::run("IMPPers04Click");
        ASSERT_EQ(script.requests().size(), 1);
        // Hours 1 to 3 have labels; hour 4 has none and gets no row.
        EXPECT_EQ(school->count(u("XTmp2")), 3);
        const auto day = [&](int hour, int j) {
            return school->value(u("XTmp2"), u("S%1").arg(j), {{"h", hour}}).toString();
        };
        // Sunday hour 1: rooms 10 and 2 hold 1.م.1 and 1.م.2; room 7 is only a second
        // group's room, so free.
        EXPECT_EQ(day(1, 2), u(" , 7"));
        // Monday hour 3: room 7 busy.
        EXPECT_EQ(day(3, 3), u(" , 10 , 2"));
        // Text order of the codes.
        EXPECT_EQ(day(3, 2), u(" , 10 , 2 , 7"));
        EXPECT_EQ(day(1, 1), u(" , 2 , 7"));
        const QStringList page = script.requests()[0].pages.at(0);
        for (const char *text : {"جدول الحجرات الشاغرة", "التوقيت", "الأحد", "الخميس",
                                 "08:00-09:00", "10:00-11:00"}) {
            EXPECT_TRUE(contains(page, u(text))) << text;
        }
        EXPECT_TRUE(holds(page, u("10 , 2 , 7")));
        EXPECT_FALSE(contains(page, u("11:00-12:00")));
    }
}

} // namespace
