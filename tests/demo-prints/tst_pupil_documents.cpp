// The pupils' documents printed from the demo school: each has pages, figures on every page,
// its headings on the first, and a figure or two that agree with the school's own counts.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/ui/DateEdit.h"
#include "pupils/AbsMois1.h"
#include "pupils/ConsDecip1.h"
#include "pupils/DLG1.h"
#include "pupils/Entrees1.h"
#include "pupils/SC_Diag161.h"
#include "pupils/SC_Diag441.h"
#include "pupils/SC_Diag801.h"
#include "pupils/SC_Diag81.h"
#include "pupils/SC_Diag851.h"
#include "pupils/TauxAbs1.h"
#include "pupils/eleve1.h"
#include "shell/Main1_commands.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

using Script = ui::ScriptedInteraction;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A register or the list of 1 October, its numbers not given again (the school stays as made).
std::function<void(Script &)> registers(const char *handler, int previews = 1)
{
    return DemoPrints::command(
        handler,
        [](QDialog &dialog) {
            auto &d = dynamic_cast<TDLG1 &>(dialog);
            d.Non->setChecked(true);
            d.BitBtn1->click();
        },
        previews);
}

// The head-count dialog: table 1 to 5, or 6 for the September movement.
std::function<void(Script &)> headCounts(int table, int previews = 1)
{
    return DemoPrints::command(
        "Statis05Click",
        [table](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag851 &>(dialog);
            QRadioButton *radios[] = {d.RadioButton1, d.RadioButton2, d.RadioButton3,
                                      d.RadioButton4, d.RadioButton5, d.RadioButton6};
            radios[table - 1]->setChecked(true);
            d.SCButton1->click();
        },
        previews);
}

// The statement of present pupils for November, in one of its three models.
std::function<void(Script &)> monthlyStatement(int model)
{
    return DemoPrints::command("IMPELV05Click", [model](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag161 &>(dialog);
        d.Mois1->setCurrentIndex(10);
        QRadioButton *models[] = {d.RadioButton1, d.RadioButton2, d.RadioButton3};
        models[model - 1]->setChecked(true);
        d.SCButton1->click();
    });
}

// The monthly absences of November: the first class, every level, or the school.
std::function<void(Script &)> monthlyAbsences(QPushButton *TAbsMois1::*button)
{
    return DemoPrints::command("IMPELV07Click", [button](QDialog &dialog) {
        auto &w = dynamic_cast<TAbsMois1 &>(dialog);
        w.chooseMonth(11);
        w.Divs.first();
        w.Classes.first();
        (w.*button)->click();
    });
}

// A letter of the admissions register, the years 2024 and 2025 given.
std::function<void(Script &)> fileRequests(const char *caption)
{
    return [caption](Script &script) {
        script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
            auto &years = dynamic_cast<TSC_Diag801 &>(dialog);
            years.Edit1->setText(u("2024"));
            years.Edit2->setText(u("2025"));
        });
        script.answerPreview();
        shell::mainCommands()->run(u("Scol05Click"));
        ASSERT_NE(Entrees1, nullptr);
        Entrees1->RadioAll->click();
        for (QPushButton *b : Entrees1->printButtons) {
            if (b->text() == u(caption))
                b->click();
        }
        Entrees1->close();
    };
}

void summons(Script &script)
{
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        auto &s = dynamic_cast<TSC_Diag441 &>(dialog);
        s.DateTimePicker1->setDate(QDate(2026, 5, 24));
        s.Edit2->setText(u("10:00"));
        s.Edit3->setText(u("كثرة الغيابات"));
        s.Edit1->setText(u("45"));
    });
    script.answerPreview();
    shell::mainCommands()->run(u("Fichier06Click"));
    ASSERT_NE(eleve1, nullptr);
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 3));
    ASSERT_TRUE(Data1->classes.locate(u("NumClass"), 4));
    Data1->eleves.last();
    eleve1->b7->click();
    eleve1->close();
}

// Texts of every page of a preview.
QStringList texts(const QList<QStringList> &pages)
{
    QStringList all;
    for (const QStringList &page : pages)
        all << page;
    return all;
}

int count(const char *sql)
{
    return DemoPrints::count(sql);
}

// A list of pupils: one row per pupil the condition selects.
std::function<void(const Previews &)> listOf(const char *condition)
{
    const QString sql = u("select count(*) from Eleves where ") + u(condition);
    return [sql](const Previews &previews) {
        const int expected = DemoPrints::count(sql.toUtf8().constData());
        EXPECT_EQ(DemoPrints::codes(previews[0]), expected) << sql.toStdString();
    };
}

// Repeaters: each row shows the level repeated ("2 متوسط").
void repeaters(const Previews &previews)
{
    static const QRegularExpression repeated(QStringLiteral("^\\d متوسط$"));
    const QStringList all = texts(previews[0]);
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const QString &t) { return repeated.match(t).hasMatch(); }),
              count("select count(*) from Eleves where Redoublant = 'نعم'"));
}

// The school's grand total after the last caption starting "المجم" of the last page.
void expectTotal(const Previews &previews, int pupils)
{
    const QStringList &last = previews[0].last();
    qsizetype at = -1;
    for (qsizetype i = 0; i < last.size(); ++i) {
        if (last[i].startsWith(u("المجم")))
            at = i;
    }
    ASSERT_GE(at, 0) << DemoPrints::joined(last).toStdString();
    EXPECT_TRUE(last.mid(at + 1, 20).contains(QString::number(pupils)))
        << pupils << ": " << DemoPrints::joined(last.mid(at)).toStdString();
}

void schoolTotal(const Previews &previews)
{
    expectTotal(previews, count("select count(*) from Eleves"));
}

// Tables 01 and 02 describe the year that has ended: last year's folder, beside DATA in the
// working folder, whose pupils are not this year's.
void lastYearsTotal(const Previews &previews)
{
    db::Database last(u("lastYear"), QDir::current().filePath(u("2024-2025")));
    last.open();
    const int pupils = last.scalar(u("select count(*) from Eleves")).toInt();
    EXPECT_NE(pupils, count("select count(*) from Eleves"));
    expectTotal(previews, pupils);
}

const QString signature = u("المــــــديــــر");

// The print dialog of certificates and cards, for the whole class shown.
std::function<void(Script &)> classOfPupils(const char *handler)
{
    return DemoPrints::command(handler, [](QDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("Classe"))->setChecked(true);
        dialog.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
}

// Every pupil of the class once, by his number.
void eachPupilOnce(const Previews &p)
{
    QStringList numbers = texts(p[0]).filter(QRegularExpression(u("^\\d\\d/\\d{4}$")));
    const int pupils = DemoPrints::count(
        "select count(*) from Eleves where Niv = (select Niv from Eleves where Mat = :m)"
        " and NumClass = (select NumClass from Eleves where Mat = :m)",
        {{u("m"), numbers.value(0)}});
    EXPECT_GT(pupils, 1);
    EXPECT_EQ(numbers.size(), pupils);
    EXPECT_EQ(numbers.removeDuplicates(), 0);
}

const Document documents[] = {
    {"FileRequests", fileRequests("طلب ملف"), {u("طلب ملف مدرسي"), u("متوسطة النور")},
     [](const Previews &p) {
         // One letter per previous school, its pupils only.
         ASSERT_EQ(p[0].size(), count("select count(distinct DernierEts) from Entrees"));
         EXPECT_EQ(DemoPrints::codes(p[0]), 0);
         for (int school = 1; school <= p[0].size(); ++school) {
             const QString name = DemoPrints::text(
                 "select Nom || '  ' || Prenom from Entrees where DernierEts = :s",
                 {{"s", school}});
             EXPECT_TRUE(DemoPrints::joined(p[0][school - 1]).contains(name))
                 << name.toStdString();
         }
     }},
    {"Summons", summons, {u("إستدعاء"), u("كثرة الغيابات")}},
    {"AbsencesOfAClass", monthlyAbsences(&TAbsMois1::BtnClass),
     {u("الغيابات الشهرية للتلاميذ"), u("1.م.1")}},
    {"AbsencesPerLevel", monthlyAbsences(&TAbsMois1::BtnNiv), {u("المستوى :")},
     [](const Previews &p) {
         EXPECT_EQ(p[0].size(), count("select count(*) from Divs where Niv between 1 and 4"));
     }},
    {"AbsencesOfTheSchool", monthlyAbsences(&TAbsMois1::BtnAll), {u("الغيابات الشهرية للتلاميذ")},
     [](const Previews &p) {
         // Every class once, then the school's total.
         const QStringList all = texts(p[0]);
         EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                 [](const QString &t) { return t.contains(u(".م.")); }),
                   count("select count(*) from Classes"));
         EXPECT_TRUE(p[0].last().contains(u("المجموع :")));
     }},
    {"AbsenceRates", DemoPrints::command("IMPELV06Click", [](QDialog &dialog) {
         auto &w = dynamic_cast<TTauxAbs1 &>(dialog);
         w.selectMonth(11);
         w.BtnCalcul->click();
         w.BtnPrint->click();
     }),
     {u("نسب الغيابات للموظفين و التلاميذ"), u("نوفمبر")}},
    // The statement, then the council's members: no figure on that page.
    {"DisciplinaryCouncil", DemoPrints::command("Scol11Click", [](QDialog &dialog) {
         dynamic_cast<TConsDecip1 &>(dialog).SCButton1->click();
     }),
     {u("عرض حال مجلس التأديب"), u("شغب في القسم")},
     [](const Previews &p) {
         ASSERT_EQ(p[0].size(), 2);
         EXPECT_TRUE(p[0][1].contains(u("تكوين مجلس التأديب :")));
     },
     1, false},
    {"HeadCountTable1", headCounts(1), {u("جـــــدول رقــم 01")}, lastYearsTotal},
    {"HeadCountTable2", headCounts(2), {u("جـــــدول رقــم 02")}, lastYearsTotal},
    {"HeadCountTable3", headCounts(3), {u("جـــــدول رقــم 03")}},
    {"HeadCountTable4", headCounts(4), {u("جـــــدول رقــم 04")}},
    {"HeadCountTable5", headCounts(5), {u("جـــــدول رقــم 05")}, schoolTotal},
    // Admissions, then departures of September: the demo school has none.
    {"SeptemberMovement", headCounts(6, 2), {u("قائمة التحويلات - دخول")}, {}, 2, false},
    {"PresentPupilsModel1", monthlyStatement(1), {u("كشف مفصل للتلاميذ الحاضرين"), u("نوفمبر")},
     schoolTotal},
    {"PresentPupilsModel2", monthlyStatement(2), {u("كشف مفصل للتلاميذ الحاضرين")},
     [](const Previews &p) { EXPECT_TRUE(texts(p[0]).contains(u("خاص بالابتدائي"))); }},
    {"PresentPupilsModel3", monthlyStatement(3), {u("الخلاصة")},
     [](const Previews &p) { EXPECT_TRUE(texts(p[0]).contains(u("خاص بالابتدائي"))); }},
    {"InformationSheet", DemoPrints::command("N46Click"),
     {u("التلميــــذ"), u("الأســــرة"), u("رقم التسجيل :")}, {}, 1, false},
    {"AgeCensusSchool", DemoPrints::command("N28Click"),
     {u("جدول الأعمار حسب الجنس ( إجمالي )")},
     [](const Previews &p) {
         const QStringList sums = DemoPrints::after(p[0].last(), u("المجموع"), 30);
         EXPECT_EQ(sums.value(29).toInt(), count("select count(*) from Eleves"));
     }},
    {"AgeCensusLevels", DemoPrints::command("N23Click"), {u("جدول الأعمار حسب الجنس ( المستوى )")},
     [](const Previews &p) {
         // A page per level from the highest, its total that level's pupils.
         ASSERT_EQ(p[0].size(), 4);
         for (int niv = 4; niv >= 1; --niv) {
             const QStringList &page = p[0][4 - niv];
             EXPECT_TRUE(page.contains(u("%1 متوسط").arg(niv)));
             const qsizetype share = page.indexOf(u("% النسبة"));
             ASSERT_GT(share, 0);
             EXPECT_EQ(page[share - 1].toInt(),
                       DemoPrints::count("select count(*) from Eleves where Niv = :n",
                                         {{u("n"), niv}}));
         }
     }},
    // The menu entry previews the level page without its level query: headings alone.
    {"AgeCensusClasses", DemoPrints::command("N36Click"),
     {u("جدول الأعمار حسب الجنس ( المستوى )")}, {}, 1, false},
    {"AgeCensusPerClass", DemoPrints::command("N35Click"),
     {u("إحصائيات التلاميذ حسب الجنس و السن")},
     [](const Previews &p) {
         const QStringList all = texts(p[0]);
         EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                 [](const QString &t) { return t.contains(u(".م.")); }),
                   count("select count(*) from Classes"));
     }},
    // The table, its totals, the signature and both charts on one page.
    {"DisabledTable", DemoPrints::command("N30Click"), {u("جدول تعداد التلاميذ المعوقين")},
     [](const Previews &p) {
         EXPECT_EQ(p[0].size(), 1);
         ASSERT_EQ(count("select count(*) from Eleves where Andicap = 'نعم'"), 0);
         EXPECT_EQ(DemoPrints::after(p[0].last(), u("المجمــــــــــــــــــــــوع"), 15),
                   QStringList(15, u("0")));
     }},
    {"Grants", DemoPrints::command("bourseClick"), {u("قائمة التلاميذ الممنوحين"), signature},
     listOf("Bourse <> 'لا'"), 1, false},
    {"StaffChildren", DemoPrints::command("FilsPersClick"),
     {u("قائمة التلاميذ أبناء الموظفين في التعليم")}, listOf("FilsEnseg = 'نعم'")},
    {"ExemptFromSport", DemoPrints::command("N2Click"),
     {u("قائمة التلاميذ المعفيين من الرياضة")}, listOf("Disponse = 'نعم'")},
    {"NotWithParents", DemoPrints::command("viehorparentsClick"),
     {u("قائمة التلاميذ الذين لا يعيشون مع الأولياء"), signature}, listOf("VieParents = 'لا'"),
     1, false},
    {"Disabled", DemoPrints::command("andicapesClick"), {u("قائمة التلاميذ المعوقين"), signature},
     listOf("Andicap = 'نعم'"), 1, false},
    {"Ill", DemoPrints::command("maladeClick"), {u("قائمة التلاميذ المرضى"), signature},
     listOf("Malade = 'نعم'"), 1, false},
    {"SocialSecurity", DemoPrints::command("N33Click"),
     {u("قائمة التلاميذ المستفيدين من الضمان الإجتماعي")}, listOf("n_secur <> ''")},
    {"NoSocialSecurity", DemoPrints::command("N44Click"),
     {u("قائمة التلاميذ الغير مستفيدين من الضمان الإجتماعي"), signature}, listOf("n_secur = ''"),
     1, false},
    // No decision of end of studies or of vocational guidance in the demo school.
    {"EndOfStudies", DemoPrints::command("RenvoillesClick"),
     {u("قائمة التلاميذ الذين أنهوا دراستهم"), signature}, {}, 1, false},
    {"VocationalEducation", DemoPrints::command("N74Click"),
     {u("قائمة التلاميذ الموجهين إلى التعليم المهني"), signature}, {}, 1, false},
    {"VocationalTraining", DemoPrints::command("N67Click"),
     {u("قائمة التلاميذ الموجهين إلى التكوين المهني"), signature}, {}, 1, false},
    {"RepeatNextYear", DemoPrints::command("Redoub9Click"), {u("قائمة التلاميذ المعيدين للسنة")}},
    {"Repeaters1", DemoPrints::command("RedoublantsClick"), {u("قائمة التلاميذ المعيدين للسنة")},
     repeaters},
    {"Repeaters2", DemoPrints::command("N9Click"), {u("م.السابق")}, repeaters},
    // Cards of names by class.
    {"IndexCardsBoys", DemoPrints::command("N82Click"), {u("القسم :")},
     [](const Previews &p) {
         const QStringList all = texts(p[0]);
         const auto cards = all.count(u("القسم :"));
         EXPECT_EQ(all.size() - 2 * cards, count("select count(*) from Eleves where Sex = 'ذكر'"));
     },
     1, false},
    {"IndexCardsGirls", DemoPrints::command("N95Click"), {u("القسم :")},
     [](const Previews &p) {
         const QStringList all = texts(p[0]);
         const auto cards = all.count(u("القسم :"));
         EXPECT_EQ(all.size() - 2 * cards,
                   count("select count(*) from Eleves where Sex = 'أنثى'"));
     },
     1, false},
    {"Delegates", DemoPrints::command("chefsclasseClick"), {u("قائمة التلاميذ مندوبي الأقسام")}},
    {"ByRegime", DemoPrints::command("listeparsysClick", [](QDialog &dialog) {
         auto &d = dynamic_cast<TSC_Diag81 &>(dialog);
         d.regimes[1]->setChecked(true);
         d.SCButton1->click();
     }),
     {u("نصف داخلي")},
     [](const Previews &p) {
         EXPECT_EQ(DemoPrints::after(p[0].last(), u("المجمــــوع"), 1).value(0).toInt(),
                   count("select count(*) from Eleves where Sys = 2"));
     }},
    {"Orphans", DemoPrints::command("N21Click"), {u("قائمة التلاميذ  اليتامى")},
     [](const Previews &p) {
         EXPECT_EQ(DemoPrints::after(p[0].last(), u("المجموع الكلي :"), 1).value(0).toInt(),
                   count("select count(*) from Eleves where VieParents <> 'لا'"));
     }},
    // The list, then its two pies on a page of their own.
    {"Needy", DemoPrints::command("pauvresClick"), {u("قائمة التلاميذ المعوزيين")},
     [](const Previews &p) {
         const QStringList &closing = p[0][p[0].size() - 2];
         const QString rows = u("أوقفت هذه القائمة عند العدد :");
         EXPECT_EQ(DemoPrints::after(closing, rows, 1).value(0).toInt(),
                   count("select count(*) from Eleves where Pauvre = 'نعم'"));
     },
     1, true, 1},
    // The print menu's certificates and cards of the class shown.
    {"SchoolCertificates", classOfPupils("certificatClick"), {u("شهادة مدرسية"), u("رقم التسجيل :")},
     eachPupilOnce},
    {"PupilCards", classOfPupils("carteClick"), {u("بطاقة التلميذ")}, eachPupilOnce},
    // A pupil's marks of the three terms and the year's decision, for each pupil of a class.
    {"AnnualGradeStatements", classOfPupils("MenuItem5Click"), {u("كشف النقاط السنوي")}},
    {"EntryRegister", registers("IMPELV03Click"), {u("سجل الدخول")}},
    // Its first page, then the list.
    {"PresentOnFirstOctoberA4", registers("A42Click", 2),
     {u("قائمة التلاميذ الحاضرين في واحد أكتوبر")}, {}, 2},
    {"PresentOnFirstOctoberA3", registers("A32Click", 2),
     {u("قائمة التلاميذ الحاضرين في واحد أكتوبر")}, {}, 2},
    {"ExitRegister", DemoPrints::command("IMPELV04Click"), {u("سجل الخروج")}},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Pupils, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });

namespace {

class PrintDate : public DemoPrints
{
};

// The start stamps the print date with the time of day; a page printed before any other
// window reset it shows the day alone.
TEST_F(PrintDate, IsTheDayAlone)
{
    db::Table &imp = Data1->IMP;
    imp.edit();
    imp.field(u("DateImp")).setValue(QDateTime(QDate(2026, 5, 20), QTime(10, 30, 15)));
    imp.post();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TTauxAbs1 &>(dialog);
        w.selectMonth(11);
        w.BtnCalcul->click();
        w.BtnPrint->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("IMPELV06Click"));
    ASSERT_EQ(script.requests().size(), 2);
    const QStringList page = script.requests().at(1).pages.value(0);
    EXPECT_EQ(after(page, u("في :"), 1), QStringList{u("20/05/2026")}) << joined(page).toStdString();
}

} // namespace
