// The head-count tables: figures worked out by hand for a small school and last year's folder,
// last year's folder never written, the current levels and classes written as the tables say,
// and the September movement.
#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "grades/Commands.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/HeadCounts.h"
#include "pupils/SC_Diag851.h"
#include "pupils/SC_Etat351.h"
#include "platform/ui/Menus.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString boy = QString::fromUtf8("ذكر");
const QString girl = QString::fromUtf8("أنثى");
const QString yes = QString::fromUtf8("نعم");
const QString no = QString::fromUtf8("لا");
const QString french = QString::fromUtf8("فرنسية");
const QString english = QString::fromUtf8("إنجليزية");

QByteArray digest(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class HeadCountsTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        // This year: levels 1 to 4, classes 1.1 and 2.1.
        for (int niv = 1; niv <= 4; ++niv)
            school->addLevel(niv, niv <= 2 ? 1 : 0, {{"Label", u("س%1").arg(niv)}});
        school->addClass(1, 1);
        school->addClass(2, 1);
        pupil("c1", 1, boy, no, QDate(2024, 9, 30), 1, french);
        pupil("c2", 1, girl, yes, QDate(2024, 10, 1), 2, english);
        pupil("c3", 1, QVariant(), QVariant(), QVariant(), 1, french);
        pupil("c4", 2, boy, yes, QDate(2024, 9, 1), 3, english);
        pupil("c5", 2, girl, no, QVariant(), 1, english);
    }

    void pupil(const char *mat, int niv, const QVariant &sex, const QVariant &redoublant,
               const QVariant &entry, int sys, const QString &langue)
    {
        school->addPupil({{"Mat", u(mat)},
                          {"Niv", niv},
                          {"NumClass", 1},
                          {"Sex", sex},
                          {"Redoublant", redoublant},
                          {"DateEntree", entry},
                          {"Sys", sys},
                          {"Langue1", langue}});
    }

    // Last year's folder 2023-2024: levels 3, 4 and 5, classes 3.1, 4.1, 4.2 and 5.1.
    void makeLastYear()
    {
        previous = school->workDir().filePath(u("2023-2024"));
        schema::createEmptySchool(previous);
        db::Database last(u("LastYear"), previous);
        const auto exec = [&](const char *sql, const QVariantMap &params = {}) {
            last.execSql(u(sql), params);
        };
        exec("DELETE FROM Divs");
        exec("DELETE FROM Classes");
        for (int niv : {3, 4, 5})
            exec("INSERT INTO Divs (Niv, Label) VALUES (:n, :l)",
                 {{u("n"), niv}, {u("l"), u("م%1").arg(niv)}});
        for (auto [niv, num] : {std::pair{3, 1}, {4, 1}, {4, 2}, {5, 1}})
            exec("INSERT INTO Classes (Niv, Numclass, Groupe) VALUES (:n, :c, 0)",
                 {{u("n"), niv}, {u("c"), num}});
        struct Old
        {
            const char *mat;
            int niv;
            int numClass;
            int sys;
            QVariant sex;
            QVariant langue;
            QVariant decision;
        };
        const Old pupils[] = {
            {"a1", 3, 1, 1, girl, french, 1},
            {"a2", 3, 1, 2, boy, english, 2},
            {"a3", 3, 1, 3, QVariant(), french, 3},
            {"a4", 4, 1, 1, girl, french, 1},
            {"a5", 4, 1, 1, boy, french, 3},
            {"a6", 4, 2, 2, girl, QVariant(), QVariant()},
            {"a7", 4, 2, 9, boy, french, QVariant()},
            {"b5", 5, 1, 1, boy, french, 1},
        };
        for (const Old &p : pupils) {
            exec("INSERT INTO Eleves (Mat, Niv, NumClass, Sys, Sex, Langue1) "
                 "VALUES (:m, :n, :c, :s, :x, :l)",
                 {{u("m"), u(p.mat)}, {u("n"), p.niv}, {u("c"), p.numClass}, {u("s"), p.sys},
                  {u("x"), p.sex}, {u("l"), p.langue}});
            if (p.decision.isValid())
                exec("INSERT INTO Notes (Mat, Niv, NumClass, N_DesConsProf) "
                     "VALUES (:m, :n, :c, :d)",
                     {{u("m"), u(p.mat)}, {u("n"), p.niv}, {u("c"), p.numClass},
                      {u("d"), p.decision}});
        }
        // Results records whose pupil is gone: girls in tables 02 and 03.
        exec("INSERT INTO Notes (Mat, Niv, NumClass, N_DesConsProf) VALUES ('x9', 4, 2, 2)");
        exec("INSERT INTO Notes (Mat, Niv, NumClass, N_DesConsProf) VALUES ('n2', 2, 1, 1)");
        // Preliminary registrations: level 1 only.
        for (auto [mat, niv, sex] : {std::tuple{"p1", 1, QVariant(boy)},
                                     {"p2", 1, QVariant(girl)},
                                     {"p3", 1, QVariant()},
                                     {"p4", 2, QVariant(boy)}})
            exec("INSERT INTO Eleves7 (Mat, Niv, NumClass, Sex) VALUES (:m, :n, 1, :x)",
                 {{u("m"), u(mat)}, {u("n"), niv}, {u("x"), sex}});
    }

    // The dialog's print of a table, its previews answered; returns the previews' pages.
    QList<QList<QStringList>> print(TSC_Diag851 &dialog, int table, int previews = 1)
    {
        ui::ScriptedInteraction script;
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
        QRadioButton *radios[] = {dialog.RadioButton1, dialog.RadioButton2,
                                  dialog.RadioButton3, dialog.RadioButton4,
                                  dialog.RadioButton5, dialog.RadioButton6};
        radios[table - 1]->setChecked(true);
        dialog.SCButton1->click();
        QList<QList<QStringList>> pages;
        for (const ui::Request &r : script.requests()) {
            EXPECT_EQ(r.kind, ui::Request::Kind::Preview) << r.text.toStdString();
            pages << r.pages;
        }
        EXPECT_EQ(script.remaining(), 0);
        return pages;
    }

    // The page's texts between the first text and the last, joined by "|".
    static QString joined(const QList<QStringList> &pages)
    {
        QStringList all;
        for (const QStringList &p : pages)
            all << p;
        return all.join(u("|"));
    }

    static QString row(std::initializer_list<const char *> cells)
    {
        QStringList texts;
        for (const char *c : cells)
            texts << QString::fromUtf8(c);
        return texts.join(u("|"));
    }

    int classValue(int niv, const char *field)
    {
        return school->value(u("Classes"), u(field), {{"Niv", niv}, {"Numclass", 1}}).toInt();
    }
    int levelValue(int niv, const char *field)
    {
        return school->value(u("Divs"), u(field), {{"Niv", niv}}).toInt();
    }

    QString previous;
};

// Table 01 from last year's folder: by regime and sex, a pupil without a sex a boy, a regime
// other than 1 to 3 in no column; the classes of a level, its sums, the highest level first.
TEST_F(HeadCountsTest, TableOneRecountsLastYearsClasses)
{
    makeLastYear();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TSC_Diag851 dialog;
    EXPECT_TRUE(dialog.form().source.archive);
    EXPECT_TRUE(dialog.form().problem.isEmpty());
    const QString text = joined(print(dialog, 1).value(0));
    // Num, class, external F G sum, half-board F G sum, boarding F G sum, girls, boys, total.
    const QStringList expected = {
        row({"1", "5.م1", "0", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1", "1"}),
        row({"مجموع م5", "0", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1", "1"}),
        row({"1", "4.م1", "1", "1", "2", "0", "0", "0", "0", "0", "0", "1", "1", "2"}),
        row({"2", "4.م2", "0", "0", "0", "1", "0", "1", "0", "0", "0", "1", "0", "1"}),
        row({"مجموع م4", "1", "1", "2", "1", "0", "1", "0", "0", "0", "2", "1", "3"}),
        row({"1", "3.م1", "1", "0", "1", "0", "1", "1", "0", "1", "1", "1", "2", "3"}),
        row({"مجموع م3", "1", "0", "1", "0", "1", "1", "0", "1", "1", "1", "2", "3"}),
        row({"المجمــــــــــــــــــــــوع", "2", "2", "4", "1", "1", "2", "0", "1", "1", "3",
             "4", "7"}),
    };
    qsizetype at = 0;
    for (const QString &r : expected) {
        const qsizetype found = text.indexOf(r, at);
        EXPECT_GE(found, 0) << r.toStdString() << "\n in " << text.toStdString();
        if (found >= 0)
            at = found + r.size();
    }
    EXPECT_TRUE(text.contains(u("جـــــدول رقــم 01")));
    EXPECT_TRUE(text.contains(u("يجب أن يكون تعداد التلاميذ مطابقا لسجل الدخول و الخروج")));
}

// Table 02: decisions by sex (a pupil without a sex, or without a pupil record, a girl);
// promoted pupils of level 4 leave the remaining ones, those of level 3 do not; above level 4
// there is no promotion and decision 1 ends the studies.
TEST_F(HeadCountsTest, TableTwoCountsTheCouncilsDecisions)
{
    makeLastYear();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TSC_Diag851 dialog;
    const QString text = joined(print(dialog, 2).value(0));
    // Num, class, registered, promoted, repeating, end of studies, remaining (F G sum each).
    const QStringList expected = {
        row({"1", "5.م1", "0", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1", "1", "0", "0",
             "0"}),
        row({"1", "4.م1", "1", "1", "2", "1", "0", "1", "0", "0", "0", "0", "1", "1", "0", "0",
             "0"}),
        row({"2", "4.م2", "1", "0", "1", "0", "0", "0", "1", "0", "1", "0", "0", "0", "1", "0",
             "1"}),
        row({"مجموع م4", "2", "1", "3", "1", "0", "1", "1", "0", "1", "0", "1", "1", "1", "0",
             "1"}),
        row({"1", "3.م1", "1", "2", "3", "1", "0", "1", "0", "1", "1", "1", "0", "1", "0", "2",
             "2"}),
        row({"المجمــــــــــــــــــــــوع", "3", "4", "7", "2", "0", "2", "1", "1", "2", "1",
             "2", "3", "1", "2", "3"}),
    };
    qsizetype at = 0;
    for (const QString &r : expected) {
        const qsizetype found = text.indexOf(r, at);
        EXPECT_GE(found, 0) << r.toStdString() << "\n in " << text.toStdString();
        if (found >= 0)
            at = found + r.size();
    }
}

// Tables 01 to 03 read last year's folder and never write it; the current classes keep their
// stored columns (the figures are last year's).
TEST_F(HeadCountsTest, LastYearsFolderIsNeverWritten)
{
    makeLastYear();
    const QString file = previous + u("/school.db");
    const QByteArray before = digest(file);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    {
        TSC_Diag851 dialog;
        for (int table : {1, 2, 3, 1})
            print(dialog, table);
    }
    EXPECT_EQ(digest(file), before);
    EXPECT_EQ(classValue(1, "FrG"), 0);
    EXPECT_EQ(classValue(1, "PassF"), 0);
}

// Table 03: the new pupils of a level are last year's promoted pupils of the level below (level
// 1: the preliminary registrations of level 1 alone), the repeaters its own decision-2 pupils;
// written into the current levels.
TEST_F(HeadCountsTest, TableThreeSummarisesTheNewYearsIntake)
{
    makeLastYear();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TSC_Diag851 dialog;
    const QString text = joined(print(dialog, 3).value(0));
    struct Level
    {
        int niv;
        int ef, eg, df, dg;
    };
    for (const Level &l : {Level{1, 2, 1, 0, 0}, Level{2, 0, 0, 0, 0}, Level{3, 1, 0, 0, 1},
                           Level{4, 1, 0, 1, 0}}) {
        EXPECT_EQ(levelValue(l.niv, "EF"), l.ef) << l.niv;
        EXPECT_EQ(levelValue(l.niv, "EG"), l.eg) << l.niv;
        EXPECT_EQ(levelValue(l.niv, "DF"), l.df) << l.niv;
        EXPECT_EQ(levelValue(l.niv, "DG"), l.dg) << l.niv;
        EXPECT_EQ(levelValue(l.niv, "PF"), 0);
    }
    const QStringList expected = {
        row({"س4", "1", "0", "1", "1", "0", "1", "2", "0", "2"}),
        row({"س3", "1", "0", "1", "0", "1", "1", "1", "1", "2"}),
        row({"س2", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
        row({"س1", "2", "1", "3", "0", "0", "0", "2", "1", "3"}),
        row({"المجموع", "4", "1", "5", "1", "1", "2", "5", "2", "7"}),
    };
    qsizetype at = 0;
    for (const QString &r : expected) {
        const qsizetype found = text.indexOf(r, at);
        EXPECT_GE(found, 0) << r.toStdString() << "\n in " << text.toStdString();
        if (found >= 0)
            at = found + r.size();
    }
}

// Table 04: the current pupils not marked repeating (an empty mark included) and the
// repeaters, by sex, stored into the classes.
TEST_F(HeadCountsTest, TableFourStoresTheExpectedIntake)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TSC_Diag851 dialog;
    const QString text = joined(print(dialog, 4).value(0));
    EXPECT_EQ(classValue(1, "PassF"), 1);
    EXPECT_EQ(classValue(1, "PassG"), 1);
    EXPECT_EQ(classValue(1, "RedoubF"), 1);
    EXPECT_EQ(classValue(1, "RedoubG"), 0);
    EXPECT_EQ(classValue(2, "PassF"), 1);
    EXPECT_EQ(classValue(2, "RedoubG"), 1);
    const QStringList expected = {
        row({"1", "2.م.1", "1", "0", "1", "0", "1", "1", "1", "1", "2"}),
        row({"مجموع س2", "1", "0", "1", "0", "1", "1", "1", "1", "2"}),
        row({"1", "1.م.1", "1", "1", "2", "1", "0", "1", "2", "1", "3"}),
        row({"المجمــــــــــــــــــــــوع", "2", "1", "3", "1", "1", "2", "3", "2", "5"}),
    };
    qsizetype at = 0;
    for (const QString &r : expected) {
        const qsizetype found = text.indexOf(r, at);
        EXPECT_GE(found, 0) << r.toStdString() << "\n in " << text.toStdString();
        if (found >= 0)
            at = found + r.size();
    }
    EXPECT_TRUE(text.contains(u("تعداد التلاميذ المتوقع إستقباله للعام الدراسي")));
}

// Table 05: pupils entered before 1 October (30 September in, 1 October out, an empty date
// in), counted as the class head counts count; afterwards the classes count every pupil.
TEST_F(HeadCountsTest, TableFiveCountsThePupilsOfThirtySeptember)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TSC_Diag851 dialog;
    const QString text = joined(print(dialog, 5).value(0));
    const QStringList expected = {
        row({"1", "2.م.1", "1", "1", "2"}),
        row({"مجموع س2", "1", "1", "2"}),
        row({"1", "1.م.1", "1", "0", "1"}),
        row({"مجموع س1", "1", "0", "1"}),
        row({"المجمــــــــــــــــــــــوع", "2", "1", "3"}),
    };
    qsizetype at = 0;
    for (const QString &r : expected) {
        const qsizetype found = text.indexOf(r, at);
        EXPECT_GE(found, 0) << r.toStdString() << "\n in " << text.toStdString();
        if (found >= 0)
            at = found + r.size();
    }
    // The pupil admitted on 1 October is in the class head counts again.
    EXPECT_EQ(classValue(1, "NfDI"), 1);
    EXPECT_EQ(classValue(1, "NgE"), 1);
}

// Without last year's folder, tables 01 and 02 describe the current data and store their
// counts into the current classes; a second print gives the same figures.
TEST_F(HeadCountsTest, WithoutLastYearTheCurrentClassesAreCounted)
{
    school->addResultsSheet(u("c1"), {{"N_DesConsProf", 1}});
    school->addResultsSheet(u("c2"), {{"N_DesConsProf", 2}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TSC_Diag851 dialog;
    EXPECT_FALSE(dialog.form().source.archive);
    const QString first = joined(print(dialog, 1).value(0));
    // Class 1.1: c1 boy external, c2 girl half-board, c3 (no sex) a boy external.
    EXPECT_TRUE(first.contains(row({"1", "1.م1", "0", "2", "2", "1", "0", "1", "0", "0", "0",
                                    "1", "2", "3"})))
        << first.toStdString();
    EXPECT_EQ(classValue(1, "NgE"), 2);
    EXPECT_EQ(classValue(1, "FrG"), 2);
    EXPECT_EQ(classValue(1, "AnF"), 1);
    EXPECT_EQ(joined(print(dialog, 1).value(0)), first);
    EXPECT_EQ(classValue(1, "NgE"), 2);

    print(dialog, 2);
    EXPECT_EQ(classValue(1, "PassG"), 1);
    EXPECT_EQ(classValue(1, "RedoubF"), 1);
}

// A previous year's folder without a school: told when the dialog opens; the tables that read
// it print nothing, the current ones still print.
TEST_F(HeadCountsTest, AnUnreadableFolderIsTold)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    QDir(school->workDir().path()).mkdir(u("2023-2024"));
    TSC_Diag851 dialog;
    EXPECT_FALSE(dialog.form().problem.isEmpty());
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        dialog.RadioButton1->setChecked(true);
        dialog.SCButton1->click();
        ASSERT_EQ(script.requests().size(), 1);
        EXPECT_EQ(script.requests().at(0).text, dialog.form().problem);
    }
    EXPECT_FALSE(QFile::exists(school->workDir().filePath(u("2023-2024/school.db"))));
    EXPECT_EQ(print(dialog, 4).size(), 1);
}

// The September movement: admissions and departures dated before 1 October; the registers get
// their view back.
TEST_F(HeadCountsTest, SeptemberMovementListsWhatCameBeforeOctober)
{
    school->insert(u("Entrees"), {{"Mat", u("c1")}, {"Nom", u("وافد")}, {"Sys0", 0},
                                  {"DateEntree", QDate(2024, 9, 15)}});
    school->insert(u("Entrees"), {{"Mat", u("c2")}, {"Nom", u("متأخر")}, {"Sys0", 0},
                                  {"DateEntree", QDate(2024, 10, 1)}});
    school->insert(u("Sorties"), {{"Mat", u("s1")}, {"Nom", u("مغادر")}, {"Sys0", 0},
                                  {"DateSortie", QDate(2024, 9, 20)}});
    school->insert(u("Sorties"), {{"Mat", u("s2")}, {"Nom", u("راحل")}, {"Sys0", 0},
                                  {"DateSortie", QDate(2024, 10, 5)}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    Data1->Entrees.setFilter(u("Sys0=0"));
    Data1->Entrees.setFiltered(true);
    TSC_Diag851 dialog;
    const QList<QList<QStringList>> pages = print(dialog, 6, 2);
    ASSERT_EQ(pages.size(), 2);
    const QString arrivals = joined(pages.at(0));
    const QString departures = joined(pages.at(1));
    EXPECT_TRUE(arrivals.contains(u("قائمة التحويلات - دخول")));
    EXPECT_TRUE(arrivals.contains(u("وافد")));
    EXPECT_FALSE(arrivals.contains(u("متأخر")));
    EXPECT_TRUE(departures.contains(u("قائمة التحويلات - خروج")));
    EXPECT_TRUE(departures.contains(u("مغادر")));
    EXPECT_FALSE(departures.contains(u("راحل")));
    EXPECT_EQ(Data1->Entrees.filter(), u("Sys0=0"));
    EXPECT_TRUE(Data1->Entrees.isFiltered());
}

// The Statistics menu's entry opens the dialog.
TEST_F(HeadCountsTest, TheMenuEntryOpensTheDialog)
{
    grades::registerCommands();
    ASSERT_TRUE(shell::isWired(u("Statis05Click")));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    bool shown = false;
    script.answerModal(ui::ModalResult::Cancel, [&shown](QDialog &d) {
        shown = dynamic_cast<TSC_Diag851 *>(&d) != nullptr;
        EXPECT_EQ(d.windowTitle(), u("تعداد التلاميذ"));
    });
    shell::mainCommands()->commands()->action(u("Statis05"))->trigger();
    EXPECT_TRUE(shown);
}

} // namespace
