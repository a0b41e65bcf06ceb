// The ranks the statement by subject and the lists by average print, read back from their
// pages on the generated demo school (three terms prepared, the third last) and checked against
// its database. One school for the whole suite: ctest runs it as one test.
#include "data/AccessCode.h"
#include "data/Data1.h"
#include "grades/Commands.h"
#include "grades/SC_Diag201.h"
#include "grades/SC_Diag51.h"
#include "platform/db/Database.h"
#include "platform/report/Output.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/AB1.h"
#include "shell/Commands.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "tests/grades/PrintedRanks.h"
#include "tests/support/WorkDir.h"
#include "tools/demo-school/DemoSchool.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// An average as printed beside its rank.
QString asPrinted(const QVariant &average)
{
    // A null average gives an empty string, not "0.00", so a pupil without an average can be told
    // from one who averaged zero. Otherwise two decimals: 12.504 gives "12.50".
    return average.isNull() ? QString() : QString::number(average.toDouble(), 'f', 2);
}

// The competition rank of each value among values: one more than the values printed higher;
// none for an empty value.
std::map<QString, QString> competition(const std::map<QString, QVariant> &averages)
{
    // For 14.00, 12.50, 12.50 and 9.00 the ranks are 1, 2, 2 and 4: equal values share a rank and
    // the next one skips past them.
    std::map<QString, QString> ranks;
    for (const auto &[key, average] : averages) {
        if (average.isNull()) {
            ranks[key] = QString();
            continue;
        }
        // The comparison goes through the printed text, so averages that differ beyond the second
        // decimal tie: 12.504 and 12.50 both read back as 12.5.
        const double mine = asPrinted(average).toDouble();
        int higher = 0;
        for (const auto &[other, value] : averages) {
            // Empty values outrank nobody. The value's own entry needs no exclusion, since it is
            // not greater than itself.
            if (!value.isNull() && asPrinted(value).toDouble() > mine)
                ++higher;
        }
        ranks[key] = QString::number(higher + 1);
    }
    return ranks;
}

// Holds one logged-in application for all its tests. The suite set-up generates the school, opens
// its database and passes the start dialog; the helpers then run menu commands by handler name,
// with the dialogs answered by a script, and return the previewed pages. The tests compare those
// pages with ranks recomputed by competition() from the same database.
class DemoRanks : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        ui::setUpApplication(*qApp);
        work = std::make_unique<testsupport::WorkDir>();
        const QString folder = work->filePath(u("DATA"));
        demoschool::generate(folder);
        database = std::make_unique<db::Database>(u("demo-ranks"), folder);
        database->open();
        // Stores the hash of a known code, which the start dialog below is given as "1111". This
        // has to come before that dialog is shown.
        database->execSql(u("update Societe set CemPasse=:c"),
                          {{u("c"), accesscode::hash(u("1111"))}});
        shell::registerCommands();
        grades::registerCommands();
        main = std::make_unique<TMain1>();
        ui::ScriptedInteraction script;
        // The answer is queued before showModal(), as the callback has to act on the open dialog.
        // The set-up expects Ok, not the Cancel passed here, so the login must succeed through the
        // click on BitBtn1.
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            // The cast is to a reference, so a dialog of another type throws std::bad_cast instead
            // of being filled in wrongly.
            auto &start = dynamic_cast<TAB1 &>(dialog);
            start.DBRadioGroup1->findChildren<QRadioButton *>().at(0)->click();
            start.edit1->setText(u("1111"));
            start.BitBtn1->click();
        });
        auto *start = new TAB1(Main1);
        // The result is kept and the dialog deleted before the assertion, because a failing ASSERT
        // returns from the function at once.
        const int result = start->showModal();
        delete start;
        ASSERT_EQ(result, ui::ModalResult::Ok);
    }

    static void TearDownTestSuite()
    {
        // Released in the reverse order of the set-up: the window, the shared data, the database,
        // and last the work folder that holds the database's files.
        main.reset();
        destroyData1();
        database.reset();
        work.reset();
    }

protected:
    void TearDown() override
    {
        // The same main window serves the next test, so it is deactivated after each one.
        if (Main1)
            Main1->Desactive();
    }

    // VK_DEMO_PRINTS=<folder> keeps the pages as PDF, for looking at.
    static void keep(const QList<report::Page> &pages, const QString &name)
    {
        const QString folder = qEnvironmentVariable("VK_DEMO_PRINTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            report::writePdf(pages, QDir(folder).filePath(name + u(".pdf")));
        }
    }

    // The A4 statement of class niv.cls for a period (0 to 3), as laid out.
    static QList<report::Page> statement(int niv, int cls, int period)
    {
        // The recorder yields laid-out report::Page objects, which reading cells under their
        // headings needs; the script's requests carry the pages as lists of texts. It must exist
        // before the command runs.
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [=](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag201 &>(dialog);
            // The level is located before the class, which is then looked up by its number alone.
            // A failed ASSERT here leaves the lambda only, so BitBtn1 is not clicked and the
            // helper still runs to its end.
            ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
            ASSERT_TRUE(Data1->classes.locate(u("NumClass"), cls));
            d.Periode[period]->setChecked(true);
            d.Alpha->setChecked(true);
            d.BitBtn1->click();
        });
        script.answerPreview();
        shell::mainCommands()->run(u("A41Click"));
        // Nothing may be left in the script: both the dialog and the preview must have come up.
        EXPECT_EQ(script.remaining(), 0);
        return recorder.previews().isEmpty() ? QList<report::Page>()
                                             : recorder.previews().first();
    }

    // What to choose in the list dialog. With level true the list covers the whole level niv; cls
    // must still name an existing class of it, because list() locates the class in both cases.
    struct ListChoice
    {
        const char *handler;
        bool level;
        int niv;
        int cls;
        // From 1 to 3; ignored when the dialog has Trim1 disabled.
        int term;
    };

    // The pages of a list by average, ordered by average or by name.
    static QList<QStringList> list(const ListChoice &c, bool byAverage)
    {
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag51 &>(dialog);
            ASSERT_TRUE(Data1->Divs2.locate(u("Niv"), c.niv));
            ASSERT_TRUE(
                Data1->Classes2.locate(u("Niv;NumClass"), QVariantList{c.niv, c.cls}));
            (c.level ? d.Nivs : d.Classes)->click();
            // Tested after the click on Nivs or Classes, once the dialog has taken that choice. A
            // term other than 1 or 2 selects Trim3.
            if (d.Trim1->isEnabled())
                (c.term == 1 ? d.Trim1 : c.term == 2 ? d.Trim2 : d.Trim3)->setChecked(true);
            d.MINdex->setChecked(byAverage);
            d.BitBtn1->click();
        });
        script.answerPreview();
        shell::mainCommands()->run(u(c.handler));
        // A whole level is written as class 0: the first case below gives
        // "parmtrimClick-4.0-by-average".
        if (!recorder.previews().isEmpty()) {
            keep(recorder.previews().first(), QStringLiteral("%1-%2.%3-%4")
                                                  .arg(u(c.handler))
                                                  .arg(c.niv)
                                                  .arg(c.level ? 0 : c.cls)
                                                  .arg(byAverage ? u("by-average") : u("by-name")));
        }
        // Requests of other kinds are passed over. Without a preview the result is empty, which
        // the callers notice when they compare row counts.
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        }
        return {};
    }

    static std::unique_ptr<testsupport::WorkDir> work;
    static std::unique_ptr<db::Database> database;
    static std::unique_ptr<TMain1> main;
};

std::unique_ptr<testsupport::WorkDir> DemoRanks::work;
std::unique_ptr<db::Database> DemoRanks::database;
std::unique_ptr<TMain1> DemoRanks::main;

// The A4 statements of the first and second terms, the third prepared last: beside each
// subject average the rank of that average in the class for the term printed, the stored P
// (the third term's) nowhere; Amazigh unranked, physical education without a rank cell.
TEST_F(DemoRanks, StatementOfAnEarlierTermPrintsThatTermsSubjectRanks)
{
    const int niv = 4;
    const int cls = 5;
    // Joins the subject code in Note_Lig with the heading printed on the statement. The heading
    // must match the page's text, as the cells are looked up by it.
    const struct
    {
        int code;
        const char *heading;
    } subjects[] = {{10, "ريضيات"},       {20, "علوم طبيعية"},   {30, "تربية تكنو"},
                    {40, "لغة عربية"},    {41, "ت. إسلامية"},   {50, "تاريخ وجغرافيا"},
                    {51, "ت. مدنية"},     {60, "لغة فرنسية"},    {70, "لغة إنجليزية"},
                    {80, "رسم"},          {90, "موسيقى"},        {110, "إعلام آلي"},
                    {120, "ل.أمازيغية"}};
    QStringList headings;
    for (const auto &s : subjects)
        headings << u(s.heading);

    // The pupils by the name the statement prints.
    std::map<QString, QString> pupilOf;
    {
        db::Query pupils(database.get(), u("select Mat, Nom, Prenom from Eleves "
                                           "where Niv=:n and NumClass=:c"));
        pupils.setParam(u("n"), niv);
        pupils.setParam(u("c"), cls);
        pupils.open();
        for (pupils.first(); !pupils.eof(); pupils.next()) {
            // Two spaces separate the names, because this string has to equal the key of a printed
            // row.
            const QString name = pupils.field(u("Nom")).asString() + u("  ")
                                 + pupils.field(u("Prenom")).asString();
            // The name is the sole link from a printed row to a pupil, so two pupils of the same
            // name would make the comparison ambiguous.
            ASSERT_EQ(pupilOf.count(name), 0u) << name.toStdString();
            pupilOf[name] = pupils.field(u("Mat")).asString();
        }
    }
    ASSERT_GT(pupilOf.size(), 20u);

    for (const int term : {1, 2}) {
        SCOPED_TRACE(term);
        // What the database holds: each subject's averages of the term and the stored P.
        std::map<int, std::map<QString, QVariant>> averages;
        std::map<int, std::map<QString, QVariant>> stored;
        // The term goes into the column name, M1 or M2, which a bound parameter cannot supply; the
        // alias M lets the reading loop stay the same for both terms.
        db::Query lines(database.get(), u("select Mat, Matiere, M%1 as M, P from Note_Lig "
                                          "where Niv=:n and NumClass=:c")
                                            .arg(term));
        lines.setParam(u("n"), niv);
        lines.setParam(u("c"), cls);
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            const int subject = int(lines.field(u("Matiere")).asInteger());
            const QString mat = lines.field(u("Mat")).asString();
            // A second line for the same pupil and subject would silently overwrite the first and
            // distort the ranks.
            ASSERT_EQ(averages[subject].count(mat), 0u) << "one line a subject";
            averages[subject][mat] = lines.field(u("M")).value();
            stored[subject][mat] = lines.field(u("P")).value();
        }

        // Periods count from 0, so term 1 is period 0.
        const QList<report::Page> pages = statement(niv, cls, term - 1);
        ASSERT_FALSE(pages.isEmpty());
        keep(pages, u("statement-A4-term%1").arg(term));
        const printed::Rows rows = printed::statement(pages, headings);
        ASSERT_EQ(rows.size(), int(pupilOf.size()));

        int checked = 0;
        int storedOff = 0;
        for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
            ASSERT_EQ(pupilOf.count(row.key()), 1u) << row.key().toStdString();
            const QString mat = pupilOf[row.key()];
            for (const auto &s : subjects) {
                const auto &subject = averages[s.code];
                const auto line = subject.find(mat);
                const printed::Cell cell = row.value().value(u(s.heading));
                // A pupil without a line in the subject must have both cells blank. Such cells are
                // not counted in checked.
                if (line == subject.end()) {
                    EXPECT_TRUE(cell.average.isEmpty() && cell.rank.isEmpty());
                    continue;
                }
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(mat).arg(s.code).toStdString());
                // The statement pads averages to five characters: 9.5 prints as "09.50" and 12.5
                // as "12.50". A null average prints nothing.
                EXPECT_EQ(cell.average, line->second.isNull()
                                            ? QString()
                                            : QString::number(line->second.toDouble(), 'f', 2)
                                                  .rightJustified(5, QLatin1Char('0')));
                // Ranked among the whole class, since averages holds the lines of all its pupils.
                // Code 120 must print no rank even when it has an average.
                const QString expected = s.code == 120 ? QString() : competition(subject)[mat];
                EXPECT_EQ(cell.rank, expected);
                ++checked;
                // Counts the cells where printing the stored P would have been wrong. Without
                // enough of them the test could pass on a statement that merely copied P.
                if (!expected.isEmpty() && stored[s.code][mat].toString() != expected)
                    ++storedOff;
            }
        }
        // Keeps the loop from passing on nearly empty data: 21 pupils with 13 subjects would give
        // 273 cells.
        EXPECT_GT(checked, 200);
        // The school shows the fault: many stored ranks are another term's.
        EXPECT_GT(storedOff, 50);
    }
}

// Ordered by average, "الرتبة" is the rank of the average printed: equal averages share it
// (the demo school has such pairs) and it is the council's stored rank; ordered by name it
// numbers the lines.
TEST_F(DemoRanks, ListsByAverageRankTheAveragePrinted)
{
    const struct
    {
        ListChoice choice;
        const char *average;
        const char *rank;
        // Must agree with choice.level: the rank column is a position within the level or within
        // the class, and :c is bound for class lists alone.
        const char *scope;
    } cases[] = {
        {{"parmtrimClick", true, 4, 1, 1}, "M1", "PosA1", "Niv=:n"},
        {{"parmtrimClick", false, 2, 3, 2}, "M2", "PosT2", "Niv=:n and NumClass=:c"},
        {{"parMAnneeClick", false, 1, 1, 1}, "MA", "PosT", "Niv=:n and NumClass=:c"},
        {{"parMAnneeClick", true, 3, 1, 1}, "MA", "PosA", "Niv=:n"},
    };
    int shared = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3.%4")
                         .arg(u(c.choice.handler), u(c.average))
                         .arg(c.choice.niv)
                         .arg(c.choice.cls)
                         .toStdString());
        std::map<QString, QVariant> averages;
        std::map<QString, QString> stored;
        db::Query sheets(database.get(), u("select Mat, %1 as M, %2 as R from Notes where %3")
                                             .arg(u(c.average), u(c.rank), u(c.scope)));
        sheets.setParam(u("n"), c.choice.niv);
        if (!c.choice.level)
            sheets.setParam(u("c"), c.choice.cls);
        sheets.open();
        for (sheets.first(); !sheets.eof(); sheets.next()) {
            averages[sheets.field(u("Mat")).asString()] = sheets.field(u("M")).value();
            stored[sheets.field(u("Mat")).asString()] = sheets.field(u("R")).asString();
        }
        const std::map<QString, QString> expected = competition(averages);

        const auto rows = printed::listRanks(list(c.choice, true));
        // Pupils without an average count too, as they keep an entry in averages and are expected
        // on the list with an empty rank.
        ASSERT_EQ(rows.size(), int(averages.size()));
        std::map<QString, int> holders;
        // Starts below the first rank. The rows are read in printed order, so ranks may repeat but
        // not fall, as in 1, 2, 2, 4.
        int previous = 0;
        for (const auto &[mat, rank] : rows) {
            ASSERT_EQ(expected.count(mat), 1u) << mat.toStdString();
            EXPECT_EQ(rank, expected.at(mat)) << mat.toStdString();
            // A pupil without a rank is left out of the comparison with the stored rank, of the
            // order check and of the ties.
            if (!rank.isEmpty()) {
                EXPECT_EQ(rank, stored.at(mat)) << mat.toStdString();
                EXPECT_GE(rank.toInt(), previous) << mat.toStdString();
                previous = rank.toInt();
                ++holders[rank];
            }
        }
        // Adds every holder of a tied rank, not the number of ties: two pairs add 4.
        for (const auto &[rank, count] : holders)
            shared += count > 1 ? count : 0;

        // By name: 1, 2, 3 … whatever the averages.
        const auto byName = printed::listRanks(list(c.choice, false));
        ASSERT_EQ(byName.size(), rows.size());
        for (int i = 0; i < byName.size(); ++i)
            EXPECT_EQ(byName[i].second, QString::number(i + 1)) << byName[i].first.toStdString();
    }
    // Without ties, competition ranks would equal plain line numbers and the test could not tell
    // the two apart.
    EXPECT_GT(shared, 10) << "pupils sharing a rank across the lists";
}

} // namespace
