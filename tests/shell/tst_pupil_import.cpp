#include "ShellTest.h"

#include "platform/office/Error.h"
#include "shell/Commands.h"
#include "shell/Main1_commands.h"
#include "shell/PupilImport.h"

#include <QDir>
#include <QFile>

namespace imp = shell::pupilimport;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString fixture(const char *name)
{
    return QStringLiteral(SHELL_FIXTURES "/") + QLatin1String(name);
}

const char *const listFiles[] = {"pupil-list.xls", "pupil-list.xlsx"};

TEST(PupilListCodes, NewCodesTakeTheYearPlusFifteenAndMustFitSevenCharacters)
{
    EXPECT_EQ(imp::newCode(2025, 1), u("40/1"));
    EXPECT_EQ(imp::newCode(2025, 1201), u("40/1201"));
    EXPECT_EQ(imp::newCode(2025, 9999), u("40/9999"));
    EXPECT_EQ(imp::newCode(2025, 10000), QString());
    EXPECT_EQ(imp::newCode(2090, 12), u("105/12"));
    EXPECT_EQ(imp::newCode(2090, 1200), QString());
}

TEST(PupilListReading, BothKindsOfFileGiveTheSameRowsAndRefusals)
{
    for (const char *name : listFiles) {
        SCOPED_TRACE(name);
        const imp::PupilList list = imp::readPupilList(fixture(name));
        ASSERT_EQ(list.rows.size(), 4);
        const imp::ListRow &known = list.rows.at(0);
        EXPECT_EQ(known.line, 2);
        // A 13-digit number cell: three leading zeros.
        EXPECT_EQ(known.nSecur, u("0001120300420000"));
        EXPECT_EQ(known.nom, u("بن علي"));
        EXPECT_EQ(known.dtness, QDate(2011, 3, 15));
        EXPECT_EQ(known.numClass, QVariant(2));
        EXPECT_EQ(known.niv, u("ثانية"));
        EXPECT_EQ(known.sys, u("خارجي"));
        // A date written as text.
        EXPECT_EQ(list.rows.at(1).dtness, QDate(2012, 11, 5));
        EXPECT_EQ(list.rows.at(1).nSecur, u("1120300420000099"));
        EXPECT_EQ(list.rows.at(3).line, 6);
        const QStringList errors = {u("السطر 7 : تاريخ الإزدياد غير صحيح «31/02/2011»"),
                                    u("السطر 8 : رقم التعريف الوطني ناقص")};
        EXPECT_EQ(list.errors, errors);
        EXPECT_EQ(list.refusedNumbers, QSet<QString>({u("1120300420000044")}));
    }
}

TEST(PupilListReading, AFileThatIsNoSpreadsheetIsRefused)
{
    testsupport::WorkDir dir;
    dir.writeFile(u("ELEVE.XLS"), "not a spreadsheet at all");
    EXPECT_THROW(imp::readPupilList(dir.filePath(u("ELEVE.XLS"))), office::Error);
    QFile whole(fixture("pupil-list.xlsx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    dir.writeFile(u("cut.xlsx"), whole.read(whole.size() / 2));
    EXPECT_THROW(imp::readPupilList(dir.filePath(u("cut.xlsx"))), office::Error);
    EXPECT_THROW(imp::readPupilList(dir.filePath(u("missing.xls"))), office::Error);
}

// The school before the import: the pupils of the list's rows 2, 4 and 7, one added by hand
// without a national number, one the list no longer holds; the highest running number 100.
class PupilImportTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (int niv = 1; niv <= 4; ++niv)
            school->addLevel(niv, 5);
        pupil("24/0001", "0001120300420000", 3, 7, 1);
        pupil("24/0002", "1120300420000033", 3, 4, 2);
        pupil("24/0003", "1120300420000044", 4, 1, 1);
        pupil("24/0004", QString(), 1, 1, 1);
        pupil("24/0005", "1120300420000055", 2, 2, 100);
        school->database().execSql(u("UPDATE Eleves SET Sys = 2 WHERE Mat = '24/0002'"));
    }

    void pupil(const char *mat, const QString &nSecur, int niv, int numClass, int num)
    {
        school->addPupil({{"Mat", u(mat)},
                          {"n_secur", nSecur.isEmpty() ? QVariant() : QVariant(nSecur)},
                          {"Niv", niv},
                          {"NumClass", numClass},
                          {"Num", num},
                          {"Nom", u("قديم")}});
    }

    QVariant value(const char *field, const char *nSecur)
    {
        return school->value(u("Eleves"), u(field), {{"n_secur", u(nSecur)}});
    }

    // Every pupil, field by field, to compare before and after.
    QStringList snapshot()
    {
        QStringList out;
        db::Query rows(&school->database(), u("SELECT * FROM Eleves ORDER BY Mat"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList values;
            for (db::Field *f : rows.fields())
                values << f->asString();
            out << values.join(QLatin1Char('|'));
        }
        out << school->database()
                   .scalar(u("SELECT group_concat(Niv || ':' || Div) FROM Divs"))
                   .toString();
        return out;
    }

    imp::Outcome run(const char *file)
    {
        db::Table levels(&school->database(), u("Divs"));
        return imp::importPupils(school->database(), imp::readPupilList(fixture(file)), 2025,
                                 levels);
    }
};

TEST_F(PupilImportTest, TheListUpdatesAddsAndRemovesByNationalNumber)
{
    for (const char *name : listFiles) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        const imp::Outcome outcome = run(name);
        EXPECT_EQ(outcome.added, 2);
        EXPECT_EQ(outcome.updated, 2);
        EXPECT_EQ(outcome.removed, 2);
        EXPECT_EQ(outcome.refused, 2);

        // Row 2 updated: its 13-digit number found with its leading zeros.
        EXPECT_EQ(value("Mat", "0001120300420000").toString(), u("24/0001"));
        EXPECT_EQ(value("Nom", "0001120300420000").toString(), u("بن علي"));
        EXPECT_EQ(value("Niv", "0001120300420000").toInt(), 2);
        EXPECT_EQ(value("NumClass", "0001120300420000").toInt(), 2);
        EXPECT_EQ(value("Sys", "0001120300420000").toInt(), 1);
        EXPECT_EQ(value("Dtness", "0001120300420000").toString(), u("2011-03-15"));
        // Row 3 new, the second row of the list: Num 100 + 2, the year's code.
        EXPECT_EQ(value("Num", "1120300420000099").toInt(), 102);
        EXPECT_EQ(value("Mat", "1120300420000099").toString(), u("40/102"));
        EXPECT_EQ(value("Niv", "1120300420000099").toInt(), 1);
        EXPECT_EQ(value("Sys", "1120300420000099").toInt(), 2);
        // Row 4: a level and a regime word outside the maps keep the pupil's own.
        EXPECT_EQ(value("Niv", "1120300420000033").toInt(), 3);
        EXPECT_EQ(value("Sys", "1120300420000033").toInt(), 2);
        EXPECT_EQ(value("NumClass", "1120300420000033").toInt(), 3);
        // Row 6 new with an unknown level word: no level.
        EXPECT_EQ(value("Num", "1120300420000066").toInt(), 104);
        EXPECT_FALSE(value("Niv", "1120300420000066").isValid());
        // Row 7 refused: its pupil is kept as he was.
        EXPECT_EQ(value("Niv", "1120300420000044").toInt(), 4);
        EXPECT_EQ(value("Nom", "1120300420000044").toString(), u("قديم"));
        // Gone: the pupil added by hand without a number, and the one no longer listed.
        EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0004")}}), 0);
        EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0005")}}), 0);
        EXPECT_EQ(school->count(u("Eleves")), 5);
        // Classes per level: the highest class number of the level's word, 0 for none.
        const int divs[] = {1, 2, 0, 0};
        for (int niv = 1; niv <= 4; ++niv)
            EXPECT_EQ(school->value(u("Divs"), u("Div"), {{"Niv", niv}}).toInt(), divs[niv - 1]);
    }
}

TEST_F(PupilImportTest, TheSameListAgainUpdatesEveryPupilAndAddsNone)
{
    run("pupil-list.xlsx");
    const imp::Outcome again = run("pupil-list.xls");
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.updated, 4);
    EXPECT_EQ(again.removed, 0);
    EXPECT_EQ(school->count(u("Eleves")), 5);
}

TEST_F(PupilImportTest, AFailureHalfWayChangesNothing)
{
    const struct
    {
        const char *name;
        const char *trigger;
    } cases[] = {
        {"a new pupil refused", "CREATE TRIGGER refuse BEFORE INSERT ON Eleves"
                                " BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"a pupil that cannot be removed", "CREATE TRIGGER refuse BEFORE DELETE ON Eleves"
                                           " BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"a level that cannot be written", "CREATE TRIGGER refuse BEFORE UPDATE ON Divs"
                                           " BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        school->database().execSql(u(c.trigger));
        const QStringList before = snapshot();
        EXPECT_THROW(run("pupil-list.xlsx"), db::Error);
        EXPECT_EQ(snapshot(), before);
        school->database().execSql(u("DROP TRIGGER refuse"));
    }
}

TEST_F(PupilImportTest, AListWithoutPupilsOrATakenCodeChangesNothing)
{
    const QStringList before = snapshot();
    db::Table levels(&school->database(), u("Divs"));
    imp::PupilList empty;
    empty.errors << u("السطر 2 : رقم التعريف الوطني ناقص");
    EXPECT_THROW(imp::importPupils(school->database(), empty, 2025, levels), db::Error);
    EXPECT_EQ(snapshot(), before);

    // The code the second row would get is someone's already.
    pupil("40/102", "1120300420000077", 1, 1, 3);
    const QStringList taken = snapshot();
    try {
        run("pupil-list.xls");
        ADD_FAILURE() << "a taken code was given again";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().contains(u("40/102")));
    }
    EXPECT_EQ(snapshot(), taken);
}

TEST_F(PupilImportTest, TheCommandAsksForTheFileLogsTheRefusalsAndTellsTheCounts)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    EXPECT_TRUE(shell::isWired(u("MISEAJOUR1Click")));
    ui::ScriptedInteraction script;
    script.answerOpenFile(fixture("pupil-list.xls"));
    script.answerMessage();
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    ASSERT_EQ(script.requests().size(), 2);
    const ui::Request &ask = script.requests().at(0);
    EXPECT_EQ(ask.value, u("ELEVE.XLS"));
    EXPECT_TRUE(ask.filter.contains(u("*.xls")));
    EXPECT_TRUE(ask.filter.contains(u("*.xlsx")));
    const ui::Request &done = script.requests().at(1);
    EXPECT_EQ(done.icon, ui::Icon::Confirmation);
    EXPECT_EQ(done.text, imp::doneMessage({2, 2, 2, 2}));
    EXPECT_TRUE(done.text.startsWith(u("العملية تمت بنجاح")));

    QFile log(QDir::current().filePath(u("error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(u("السطر 7 : تاريخ الإزدياد غير صحيح «31/02/2011»")));
    EXPECT_TRUE(logged.contains(u("السطر 8 : رقم التعريف الوطني ناقص")));
    // The data module shows the new list, and its levels the new number of classes.
    EXPECT_TRUE(Data1->ElevesTous.locate(u("Mat"), u("40/102")));
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 2));
    EXPECT_EQ(Data1->Divs.field(u("Div")).asInteger(), 2);
}

TEST_F(PupilImportTest, AnUnreadableFileIsToldAndNothingChanges)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    school->workDir().writeFile(u("ELEVE.XLS"), "PK\x03\x04 broken");
    const QStringList before = snapshot();
    ui::ScriptedInteraction script;
    script.answerOpenFile(school->workDir().filePath(u("ELEVE.XLS")));
    script.answerError();
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests().at(1).kind, ui::Request::Kind::Error);
    EXPECT_EQ(snapshot(), before);

    // Cancelled: nothing is read, nothing said.
    ui::ScriptedInteraction cancel;
    cancel.answerOpenFile(QString());
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    EXPECT_EQ(cancel.requests().size(), 1);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
