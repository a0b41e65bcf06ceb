#include "ShellTest.h"

#include "platform/office/Error.h"
#include "platform/office/ExportTable.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/Paths.h"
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

// One row of a list, columns A to M: the national number (a text or a number cell), names,
// level word and class; the rest as a known pupil's.
QVariantList entry(const QVariant &nSecur, const char *nom, const char *niv = "أولى",
                   int numClass = 1)
{
    QVariantList cells(13);
    cells[0] = nSecur;
    cells[1] = u(nom);
    cells[2] = u("علي");
    cells[3] = u("ذكر");
    cells[4] = QDate(2012, 4, 2);
    cells[9] = u("سطيف");
    cells[10] = u(niv);
    cells[11] = numClass;
    cells[12] = u("خارجي");
    return cells;
}

// The 1-October state file: five title lines, a header in row 6, one row per pupil from row 7
// (columns A to K: B level, C class, D regime, E sex, F-G names, H birth date, I place, K
// address).
QVariantList stateRow(const char *nom, const QVariant &born, const QVariant &numClass = 1)
{
    QVariantList cells(11);
    cells[1] = u("أولى");
    cells[2] = numClass;
    cells[3] = u("خارجي");
    cells[4] = u("أنثى");
    cells[5] = u(nom);
    cells[6] = u("سارة");
    cells[7] = born;
    cells[8] = u("العلمة");
    cells[10] = u("حي 500 مسكن، العلمة");
    return cells;
}

QString writeState(testsupport::WorkDir &dir, const QList<QVariantList> &rows,
                   const char *name = "etat_au_premier.xlsx")
{
    office::ExportTable table;
    table.titleLines = {u("الجمهورية الجزائرية"), u("وزارة التربية"), u("الحالة في أول أكتوبر"),
                        QString(), QString()};
    table.header = u("A B C D E F G H I J K").split(QLatin1Char(' '));
    table.rows = rows;
    const QString file = dir.filePath(u(name));
    office::writeXlsx(file, table);
    return file;
}

// A list as the ministry's platform gives it, as .xlsx: a header row, then the rows.
QString writeList(testsupport::WorkDir &dir, const QList<QVariantList> &rows,
                  const char *name = "list.xlsx")
{
    office::ExportTable table;
    table.header = u("A B C D E F G H I J K L M").split(QLatin1Char(' '));
    table.rows = rows;
    const QString file = dir.filePath(u(name));
    office::writeXlsx(file, table);
    return file;
}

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

TEST(PupilListReading, NationalNumbersGroupedByThousandsAreRead)
{
    testsupport::WorkDir dir;
    const imp::PupilList list = imp::readPupilList(writeList(
        dir, {entry(u("1,234,567,890,125"), "أ"), entry(u(" 12,345 "), "ب"),
              entry(u("1,23,4567"), "ج"), entry(u("1234,567"), "د"),
              entry(u("12,345,678,901,234,567"), "ه")}));
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows.at(0).nSecur, u("0001234567890125"));
    EXPECT_EQ(list.rows.at(1).nSecur, u("0000000000012345"));
    // Misplaced separators, or more than 16 digits once they are gone: refused.
    EXPECT_EQ(list.errors,
              (QStringList{u("السطر 4 : رقم التعريف الوطني غير صحيح «1,23,4567»"),
                           u("السطر 5 : رقم التعريف الوطني غير صحيح «1234,567»"),
                           u("السطر 6 : رقم التعريف الوطني غير صحيح «12,345,678,901,234,567»")}));
    EXPECT_EQ(list.unreadable, 3);
}

TEST(PupilListReading, ANationalNumberTwiceRefusesEachOfItsRows)
{
    testsupport::WorkDir dir;
    // The same number as a number cell, as a text and grouped; a refused row shares another.
    const imp::PupilList list = imp::readPupilList(writeList(
        dir, {entry(1120300420000011.0, "أ"), entry(u("1120300420000022"), "ب"),
              entry(u("1120300420000011"), "ج"), entry(u("1,120,300,420,000,011"), "د"),
              entry(u("1120300420000022"), "ه", "أولى", -1)}));
    EXPECT_TRUE(list.rows.isEmpty());
    EXPECT_EQ(list.errors,
              (QStringList{
                  u("السطر 2 : رقم التعريف الوطني 1120300420000011 مكرر في الأسطر 2، 4، 5"),
                  u("السطر 3 : رقم التعريف الوطني 1120300420000022 مكرر في الأسطر 3، 6"),
                  u("السطر 4 : رقم التعريف الوطني 1120300420000011 مكرر في الأسطر 2، 4، 5"),
                  u("السطر 5 : رقم التعريف الوطني 1120300420000011 مكرر في الأسطر 2، 4، 5"),
                  u("السطر 6 : رقم التعريف الوطني 1120300420000022 مكرر في الأسطر 3، 6")}));
    EXPECT_EQ(list.refusedNumbers,
              QSet<QString>({u("1120300420000011"), u("1120300420000022")}));
    EXPECT_EQ(list.unreadable, 0);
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

    imp::Outcome run(const char *file, bool remove = true)
    {
        return runFile(fixture(file), remove);
    }

    // The import, the user agreeing (or not) to remove the pupils the list does not hold.
    imp::Outcome runFile(const QString &file, bool remove = true)
    {
        db::Table levels(&school->database(), u("Divs"));
        const imp::PupilList list = imp::readPupilList(file);
        return imp::importPupils(school->database(), list, 2025, levels,
                                 remove ? imp::unlistedPupils(school->database(), list)
                                        : QList<imp::Unlisted>());
    }

    // The answers to the command's two file dialogs: the list, then the state file.
    void answerFiles(ui::ScriptedInteraction &script, const QString &list)
    {
        script.answerOpenFile(list);
        script.answerOpenFile(writeState(school->workDir(), {stateRow("بوزيد", QDate(2013, 2, 3))}));
    }

    // The school's four listed pupils, and a new one: 24/0004 (no number) and 24/0005 are not
    // on it.
    QString wholeList()
    {
        return writeList(school->workDir(),
                         {entry(1120300420000.0, "بن علي", "ثانية", 2),
                          entry(u("1120300420000033"), "حمادي", "ثالثة", 4),
                          entry(u("1120300420000044"), "عياشي", "رابعة", 1),
                          entry(u("1120300420000077"), "جديد", "أولى", 3)});
    }
};

TEST_F(PupilImportTest, TheListUpdatesAndAddsByNationalNumber)
{
    for (const char *name : listFiles) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        const imp::Outcome outcome = run(name);
        EXPECT_EQ(outcome.added, 2);
        EXPECT_EQ(outcome.updated, 2);
        // Row 8 has no national number: it may be any pupil's, so nobody is removed.
        EXPECT_EQ(outcome.removed, 0);
        EXPECT_EQ(outcome.kept, 2);
        EXPECT_EQ(outcome.unreadable, 1);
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
        // Kept: the pupil added by hand without a number, and the one no longer listed.
        EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0004")}}), 1);
        EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0005")}}), 1);
        EXPECT_EQ(school->count(u("Eleves")), 7);
        // Classes per level: the highest class number of the level's word, 0 for none, but
        // never below a class that keeps a pupil: level 3's class 3 (row 4's pupil, whose level
        // word is unknown) and level 4's class 1 (row 7's, refused).
        const int divs[] = {1, 2, 3, 1};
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
    EXPECT_EQ(school->count(u("Eleves")), 7);
}

// Bidirectional controls in a file's names would let a list show one pupil as another: the
// import stores the names without them, for a new pupil, a known one, and in the work tables.
TEST_F(PupilImportTest, NamesAreStoredWithoutBidirectionalControls)
{
    const struct
    {
        const char *what;
        QString control;
    } cases[] = {{"right-to-left override", u("\u202E")}, {"left-to-right isolate", u("\u2066")},
                 {"right-to-left mark", u("\u200F")},     {"Arabic letter mark", u("\u061C")},
                 {"embedding and pop", u("\u202A")},      {"pop isolate", u("\u2069")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_EQ(login(), ui::ModalResult::Ok); // the installation folder's paths
        const QString x = c.control;
        // A known pupil renamed, and a new one; the level word marked too.
        QVariantList known = entry(u("1120300420000033"), "");
        known[1] = x + u("حمادي") + x;
        known[2] = u("يا") + x + u("سين");
        known[9] = x + u("سطيف");
        known[10] = x + u("ثانية");
        QVariantList added = entry(u("1120300420000077"), "");
        added[1] = u("بن ") + x + u("علي");
        added[2] = x;
        added[12] = u("نصف داخلي") + x;
        const QString file = writeList(school->workDir(), {known, added});

        const imp::PupilList list = imp::readPupilList(file);
        ASSERT_EQ(list.rows.size(), 2);
        EXPECT_EQ(list.rows.at(0).nom, u("حمادي"));
        EXPECT_EQ(list.rows.at(1).prenom, QString());
        runFile(file);
        EXPECT_EQ(value("Nom", "1120300420000033").toString(), u("حمادي"));
        EXPECT_EQ(value("Prenom", "1120300420000033").toString(), u("ياسين"));
        EXPECT_EQ(value("Lieuness", "1120300420000033").toString(), u("سطيف"));
        EXPECT_EQ(value("Niv", "1120300420000033").toInt(), 2);
        EXPECT_EQ(value("Nom", "1120300420000077").toString(), u("بن علي"));
        // A name of controls only is no name.
        EXPECT_FALSE(value("Prenom", "1120300420000077").isValid());
        EXPECT_EQ(value("Sys", "1120300420000077").toInt(), 2);

        QDir().mkpath(sys::resolvePath(u("D:\\VESKAN")));
        db::Database &install = db::Database::forFolder(u("D:\\VESKAN"), u("install.db"));
        imp::writeWorkTable(install, list);
        EXPECT_EQ(install.scalar(u("SELECT Nom FROM ELV WHERE n_secur = '1120300420000077'"))
                      .toString(),
                  u("بن علي"));

        QVariantList state = stateRow("", QDate(2013, 2, 3));
        state[5] = x + u("بوزيد");
        state[6] = u("سا") + x + u("رة");
        state[8] = u("العلمة") + x;
        state[10] = x + u("حي 500 مسكن");
        const imp::StateList states = imp::readStateFile(writeState(school->workDir(), {state}));
        ASSERT_EQ(states.rows.size(), 1);
        imp::writeStateTable(install, states);
        db::Query rows(&install, u("SELECT Nom, Prenom, Lieuness, adresse FROM ELV2"));
        rows.open();
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.field(u("Nom")).asString(), u("بوزيد"));
        EXPECT_EQ(rows.field(u("Prenom")).asString(), u("سارة"));
        EXPECT_EQ(rows.field(u("Lieuness")).asString(), u("العلمة"));
        EXPECT_EQ(rows.field(u("adresse")).asString(), u("حي 500 مسكن"));
    }
}

TEST_F(PupilImportTest, PupilsTheListDoesNotHoldGoOnlyWhenAsked)
{
    const QString file = wholeList();
    const imp::PupilList list = imp::readPupilList(file);
    const QList<imp::Unlisted> unlisted = imp::unlistedPupils(school->database(), list);
    ASSERT_EQ(unlisted.size(), 2);
    EXPECT_EQ(unlisted.at(0).mat, u("24/0004"));
    EXPECT_EQ(unlisted.at(1).mat, u("24/0005"));
    const QString question = imp::removalQuestion(unlisted, 5);
    EXPECT_TRUE(question.startsWith(u("2 من تلاميذ المؤسسة غير موجودين في القائمة وسيحذفون :")));
    EXPECT_TRUE(question.contains(u("24/0005  قديم")));

    // Kept when the user says no, the rest imported.
    imp::Outcome outcome = runFile(file, false);
    EXPECT_EQ(outcome.removed, 0);
    EXPECT_EQ(outcome.kept, 2);
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(school->count(u("Eleves")), 6);
    EXPECT_TRUE(imp::doneMessage(outcome).contains(
        u("التلاميذ غير الموجودين في القائمة المحتفظ بهم : 2")));
    // Only those the user agreed to.
    db::Table levels(&school->database(), u("Divs"));
    outcome = imp::importPupils(school->database(), list, 2025, levels, {unlisted.at(1)});
    EXPECT_EQ(outcome.removed, 1);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0005")}}), 0);
    // Removed when he says yes.
    outcome = runFile(file, true);
    EXPECT_EQ(outcome.removed, 1);
    EXPECT_EQ(outcome.kept, 0);
    EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0004")}}), 0);
    EXPECT_EQ(school->count(u("Eleves")), 4);
}

TEST_F(PupilImportTest, ARefusedOrUnreadableRowRemovesNobody)
{
    // Every listed pupil's row refused: a bad date, a number twice, an unreadable number.
    QVariantList badDate = entry(u("1120300420000033"), "حمادي", "ثالثة", 4);
    badDate[4] = u("31/02/2011");
    const QString refused = writeList(
        school->workDir(),
        {entry(1120300420000.0, "بن علي", "ثانية", 2), badDate,
         entry(u("1120300420000044"), "عياشي"), entry(u("1120300420000044"), "عياشي"),
         entry(u("1120300420000055"), "قديم")},
        "refused.xlsx");
    imp::Outcome outcome = runFile(refused);
    EXPECT_EQ(outcome.refused, 3);
    EXPECT_EQ(outcome.removed, 1); // only 24/0004, who has no national number
    EXPECT_EQ(value("Niv", "1120300420000033").toInt(), 3);
    EXPECT_EQ(value("Niv", "1120300420000044").toInt(), 4);
    EXPECT_EQ(value("Nom", "1120300420000044").toString(), u("قديم"));
    EXPECT_EQ(school->count(u("Eleves")), 4);

    // A row whose number cannot be read might be anyone's: nobody goes, and the user is told.
    const QString unreadable = writeList(
        school->workDir(),
        {entry(1120300420000.0, "بن علي", "ثانية", 2), entry(u("11203004200000331"), "حمادي")},
        "unreadable.xlsx");
    outcome = runFile(unreadable);
    EXPECT_EQ(outcome.updated, 1);
    EXPECT_EQ(outcome.removed, 0);
    EXPECT_EQ(outcome.kept, 3);
    EXPECT_EQ(school->count(u("Eleves")), 4);
    EXPECT_TRUE(imp::doneMessage(outcome).contains(
        u("لم يحذف أي تلميذ لأن 1 من الأسطر بدون رقم تعريف وطني مقروء")));
    EXPECT_TRUE(imp::unlistedPupils(school->database(), imp::readPupilList(unreadable)).isEmpty());
}

TEST_F(PupilImportTest, ANumberTwiceChangesNeitherOfItsPupils)
{
    const QString file = writeList(
        school->workDir(),
        {entry(u("1120300420000033"), "أول", "أولى", 1), entry(u("1120300420000088"), "جديد"),
         entry(u("1120300420000033"), "ثان", "ثانية", 2), entry(u("1120300420000088"), "جديد"),
         entry(u("1120300420000044"), "عياشي", "رابعة", 1)});
    const imp::Outcome outcome = runFile(file);
    EXPECT_EQ(outcome.refused, 4);
    EXPECT_EQ(outcome.updated, 1);
    EXPECT_EQ(outcome.added, 0);
    // Neither row written over the pupil, and he stays.
    EXPECT_EQ(value("Nom", "1120300420000033").toString(), u("قديم"));
    EXPECT_EQ(value("Niv", "1120300420000033").toInt(), 3);
    EXPECT_EQ(school->count(u("Eleves"), {{"n_secur", u("1120300420000088")}}), 0);
    const QString told = imp::doneMessage(outcome);
    EXPECT_TRUE(told.contains(u("السطر 4 : رقم التعريف الوطني 1120300420000033 مكرر في الأسطر 2، 4")))
        << told.toStdString();
}

TEST_F(PupilImportTest, EveryRowTakesARunningNumberRefusedOnesToo)
{
    // Former highest 100: rows 1 and 2 refused, row 3 known, rows 4 and 6 new.
    QVariantList badClass = entry(u("1120300420000091"), "أ");
    badClass[11] = u("ب");
    const QString file = writeList(
        school->workDir(),
        {badClass, entry(u("112030042000009x"), "ب"), entry(u("1120300420000033"), "حمادي"),
         entry(u("1120300420000092"), "ج"), QVariantList(13), entry(u("1120300420000093"), "د")});
    const imp::Outcome outcome = runFile(file);
    EXPECT_EQ(outcome.refused, 2);
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(value("Num", "1120300420000092").toInt(), 104);
    EXPECT_EQ(value("Mat", "1120300420000092").toString(), u("40/104"));
    // The empty row is no row of the list.
    EXPECT_EQ(value("Num", "1120300420000093").toInt(), 105);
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
    const QString file = wholeList();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        school->database().execSql(u(c.trigger));
        const QByteArray before = school->dump();
        EXPECT_THROW(runFile(file), db::Error);
        EXPECT_EQ(school->dump(), before);
        school->database().execSql(u("DROP TRIGGER refuse"));
    }
}

// A removed pupil takes with him every row the pupil file's deletion removes, in the import's
// one transaction; the pupils kept keep theirs.
TEST_F(PupilImportTest, ARemovedPupilTakesHisRowsWithHim)
{
    const QStringList tables = {u("Notes"), u("Note_Lig"), u("BEF"),      u("Cycle"),
                                u("Abs"),   u("Avis"),     u("Diciplin"), u("Sante")};
    // 24/0005 is not on the list, 24/0002 is: the same rows for both.
    for (const char *mat : {"24/0005", "24/0002"}) {
        const QString m = u(mat);
        school->addResultsSheet(m);
        school->addGradeLine(m, 10);
        school->addGradeLine(m, 100);
        const int absence = school->addAbsence(m);
        school->insert(u("Avis"), {{"Mat", m}, {"Numabs", absence}, {"Num", 1}});
        school->insert(u("BEF"), {{"Mat", m}, {"Order", 1}, {"Matiere", 10}});
        school->insert(u("Cycle"), {{"Mat", m}});
        school->insert(u("Diciplin"), {{"Mat", m}, {"Niv", 2}, {"Annee", school->yearLabel()}});
        school->insert(u("Sante"), {{"Mat", m}, {"Niv", 2}, {"Annee", school->yearLabel()}});
    }
    const QString file = wholeList();

    // One of his rows cannot go: neither he nor anything else does.
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        school->database().execSql(u("CREATE TRIGGER refuse BEFORE DELETE ON \"%1\""
                                     " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(table));
        const QByteArray before = school->dump();
        EXPECT_THROW(runFile(file), db::Error);
        EXPECT_EQ(school->dump(), before);
        school->database().execSql(u("DROP TRIGGER refuse"));
    }

    const imp::Outcome outcome = runFile(file);
    EXPECT_EQ(outcome.removed, 2);
    EXPECT_EQ(outcome.removedCodes, (QStringList{u("24/0004"), u("24/0005")}));
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(school->count(table, {{"Mat", u("24/0005")}}), 0);
        EXPECT_GT(school->count(table, {{"Mat", u("24/0002")}}), 0);
        EXPECT_EQ(school->database()
                      .scalar(u("SELECT count(*) FROM \"%1\" WHERE Mat NOT IN"
                                " (SELECT Mat FROM Eleves)")
                                  .arg(table))
                      .toInt(),
                  0);
    }
}

// The follow-up tables and the class delegates name a removed pupil no more; the archive of
// pupils who left keeps him.
TEST_F(PupilImportTest, ARemovedPupilIsNamedNowhereElse)
{
    for (const char *mat : {"24/0005", "24/0002"}) {
        school->insert(u("Cycles"), {{"Mat", u(mat)}, {"Niv", 4}, {"Trim", 1}});
        school->insert(u("Cycles3"), {{"Mat", u(mat)}});
        school->insert(u("ANotes"), {{"Mat", u(mat)}});
    }
    school->addClass(2, 2);
    school->addClass(3, 4);
    school->database().execSql(u("UPDATE Classes SET Chef = '24/0005', Adjoin = '24/0002',"
                                 " Adjoin2 = '24/0005' WHERE Niv = 2 AND NumClass = 2"));
    school->database().execSql(u("UPDATE Classes SET Chef = '24/0002', Adjoin = '24/0005'"
                                 " WHERE Niv = 3 AND NumClass = 4"));
    const imp::Outcome outcome = runFile(wholeList());
    ASSERT_EQ(outcome.removedCodes, (QStringList{u("24/0004"), u("24/0005")}));
    for (const char *table : {"Cycles", "Cycles3"}) {
        EXPECT_EQ(school->count(u(table), {{"Mat", u("24/0005")}}), 0) << table;
        EXPECT_EQ(school->count(u(table), {{"Mat", u("24/0002")}}), 1) << table;
    }
    EXPECT_EQ(school->count(u("ANotes"), {{"Mat", u("24/0005")}}), 1);
    const testsupport::Row second{{"Niv", 2}, {"NumClass", 2}};
    const testsupport::Row third{{"Niv", 3}, {"NumClass", 4}};
    EXPECT_TRUE(school->value(u("Classes"), u("Chef"), second).isNull());
    EXPECT_EQ(school->value(u("Classes"), u("Adjoin"), second).toString(), u("24/0002"));
    EXPECT_TRUE(school->value(u("Classes"), u("Adjoin2"), second).isNull());
    EXPECT_EQ(school->value(u("Classes"), u("Chef"), third).toString(), u("24/0002"));
    EXPECT_TRUE(school->value(u("Classes"), u("Adjoin"), third).isNull());
}

// While the removal question is open another workstation strikes off a pupil it names and
// admits a new one, who takes his row: the answer no longer stands, and nothing changes.
TEST_F(PupilImportTest, OnlyThePupilsTheQuestionNamedCanBeRemoved)
{
    const QString file = wholeList();
    db::Table levels(&school->database(), u("Divs"));
    const imp::PupilList list = imp::readPupilList(file);
    const QList<imp::Unlisted> named = imp::unlistedPupils(school->database(), list);
    ASSERT_EQ(named.size(), 2);
    ASSERT_EQ(named.at(1).mat, u("24/0005"));

    // The other workstation, on a connection of its own.
    {
        db::Database other(u("other"), school->dataFolder());
        other.open();
        other.execSql(u("DELETE FROM Eleves WHERE Mat = '24/0005'"));
        other.execSql(u("INSERT INTO Eleves (Mat, Num, Nom, Niv, NumClass)"
                        " VALUES ('24/0099', 99, 'new', 2, 2)"));
        other.execSql(u("INSERT INTO Notes (Mat) VALUES ('24/0099')"));
        other.close();
    }
    // The new pupil has the row the question named.
    ASSERT_EQ(school->database()
                  .scalar(u("SELECT rowid FROM Eleves WHERE Mat = '24/0099'"))
                  .toLongLong(),
              named.at(1).key);

    const QByteArray before = school->dump();
    try {
        imp::importPupils(school->database(), list, 2025, levels, named);
        ADD_FAILURE() << "the import went on";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(u("من جهاز آخر"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u("لم يتغير شيء"))) << e.message().toStdString();
    }
    EXPECT_EQ(school->dump(), before);
    EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0099")}}), 1);
    EXPECT_EQ(school->count(u("Notes"), {{"Mat", u("24/0099")}}), 1);

    // Asked again, the question names the school as it is now, and the answer stands.
    const imp::Outcome outcome = imp::importPupils(
        school->database(), list, 2025, levels, imp::unlistedPupils(school->database(), list));
    EXPECT_EQ(outcome.removedCodes, (QStringList{u("24/0004"), u("24/0099")}));
}

TEST_F(PupilImportTest, AListWithoutPupilsOrATakenCodeChangesNothing)
{
    const QByteArray before = school->dump();
    db::Table levels(&school->database(), u("Divs"));
    imp::PupilList empty;
    empty.errors << u("السطر 2 : رقم التعريف الوطني ناقص");
    empty.unreadable = 1;
    EXPECT_THROW(imp::importPupils(school->database(), empty, 2025, levels, {}), db::Error);
    EXPECT_EQ(school->dump(), before);

    // The code the second row would get is someone's already.
    pupil("40/102", "1120300420000077", 1, 1, 3);
    const QByteArray taken = school->dump();
    try {
        run("pupil-list.xls");
        ADD_FAILURE() << "a taken code was given again";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().contains(u("40/102")));
    }
    EXPECT_EQ(school->dump(), taken);
}

TEST_F(PupilImportTest, TheCommandAsksForTheFileLogsTheRefusalsAndTellsTheCounts)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    EXPECT_TRUE(shell::isWired(u("MISEAJOUR1Click")));
    ui::ScriptedInteraction script;
    answerFiles(script, fixture("pupil-list.xls"));
    script.answerMessage();
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    ASSERT_EQ(script.requests().size(), 3);
    const ui::Request &ask = script.requests().at(0);
    EXPECT_EQ(ask.value, u("ELEVE.XLS"));
    EXPECT_TRUE(ask.filter.contains(u("*.xls")));
    EXPECT_TRUE(ask.filter.contains(u("*.xlsx")));
    EXPECT_EQ(script.requests().at(1).value, u("etat_au_premier.xls"));
    const ui::Request &done = script.requests().at(2);
    EXPECT_EQ(done.icon, ui::Icon::Confirmation);
    EXPECT_TRUE(done.text.startsWith(u("العملية تمت بنجاح\n\nالتلاميذ المضافون : 2\n"
                                       "التلاميذ المعدلون : 2\nالتلاميذ المحذوفون : 0\n"
                                       "الأسطر المرفوضة : 2")))
        << done.text.toStdString();
    EXPECT_TRUE(done.text.contains(u("السطر 8 : رقم التعريف الوطني ناقص")));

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

// Yes removes the pupils the list does not hold, No keeps them beside it, Cancel ends the
// command with the school as it was.
TEST_F(PupilImportTest, TheCommandAsksBeforeRemovingAndCancelChangesNothing)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    const QString file = wholeList();
    const struct
    {
        ui::Button answer;
        int requests; // the two files, the question, the counts when imported
        int pupils;
        bool kept;
    } cases[] = {{ui::Button::Cancel, 3, 5, true},
                 {ui::Button::No, 4, 6, true},
                 {ui::Button::Yes, 4, 4, false}};
    // The photos of a pupil who goes and of one who stays.
    const QString photos = school->workDir().filePath(u("PHOTOS/ELEVES"));
    QDir().mkpath(photos);
    for (const auto &c : cases) {
        SCOPED_TRACE(ui::buttonText(c.answer).toStdString());
        for (const char *photo : {"240005.Jpg", "240002.Jpg"})
            school->workDir().writeFile(u("PHOTOS/ELEVES/") + u(photo), "JPEG");
        const QByteArray before = school->dump();
        ui::ScriptedInteraction script;
        answerFiles(script, file);
        script.answerMessage(c.answer);
        if (c.requests == 4)
            script.answerMessage();
        shell::mainCommands()->run(u("MISEAJOUR1Click"));
        ASSERT_EQ(script.requests().size(), c.requests);
        const ui::Request &asked = script.requests().at(2);
        // Two of five: Yes stays the default.
        EXPECT_EQ(asked.buttons,
                  (QList<ui::Button>{ui::Button::Yes, ui::Button::No, ui::Button::Cancel}));
        EXPECT_EQ(asked.icon, ui::Icon::Confirmation);
        EXPECT_TRUE(asked.text.startsWith(u("2 من تلاميذ المؤسسة"))) << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(u("إلغاء : لا تستورد القائمة ولا يتغير شيء")));
        EXPECT_FALSE(asked.text.contains(u("تنبيه")));
        if (c.answer == ui::Button::Cancel) {
            EXPECT_EQ(school->dump(), before);
        }
        EXPECT_EQ(school->count(u("Eleves")), c.pupils);
        EXPECT_EQ(school->count(u("Eleves"), {{"Mat", u("24/0005")}}), c.kept ? 1 : 0);
        EXPECT_EQ(QFile::exists(photos + u("/240005.Jpg")), c.kept);
        EXPECT_TRUE(QFile::exists(photos + u("/240002.Jpg")));
    }
    // Nobody left to remove: nothing asked.
    ui::ScriptedInteraction again;
    answerFiles(again, file);
    again.answerMessage();
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    EXPECT_EQ(again.requests().size(), 3);
}

TEST(PupilListRemoval, MoreThanHalfOfTheSchoolIsMost)
{
    const struct
    {
        int unlisted, total;
        bool most;
    } cases[] = {{3, 5, true},  {2, 4, false}, {2, 5, false}, {1, 1, true},
                 {0, 0, false}, {1200, 1200, true}, {601, 1200, true}, {600, 1200, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(imp::removesMostPupils(c.unlisted, c.total), c.most)
            << c.unlisted << "/" << c.total;
    }
}

// A list whose national numbers were all issued again matches nobody: it would remove the
// whole school. The question says so, and Cancel is its default button (and Esc's).
TEST_F(PupilImportTest, AListThatWouldRemoveMostPupilsWarnsAndCancelsByDefault)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    const QString file = writeList(
        school->workDir(),
        {entry(u("9990300420000001"), "بن علي", "ثانية", 2),
         entry(u("9990300420000033"), "حمادي", "ثالثة", 4),
         entry(u("9990300420000044"), "عياشي", "رابعة", 1)});
    const QByteArray before = school->dump();
    ui::ScriptedInteraction script;
    answerFiles(script, file);
    script.answerMessage(ui::Button::Cancel);
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    EXPECT_EQ(script.remaining(), 0);
    ASSERT_EQ(script.requests().size(), 3);
    const ui::Request &asked = script.requests().at(2);
    // The first button is the default one.
    EXPECT_EQ(asked.buttons,
              (QList<ui::Button>{ui::Button::Cancel, ui::Button::Yes, ui::Button::No}));
    EXPECT_EQ(asked.icon, ui::Icon::Warning);
    EXPECT_TRUE(asked.text.startsWith(
        u("تنبيه : 5 من أصل 5 تلميذا في المؤسسة، أي أكثر من نصفهم، غير موجودين في القائمة.\n"
          "قد لا تكون هذه القائمة قائمة هذه المؤسسة.\n\n5 من تلاميذ المؤسسة")))
        << asked.text.toStdString();
    EXPECT_EQ(school->dump(), before);
}

// The demo school's list had 18-digit numbers: not one row readable.
TEST_F(PupilImportTest, AListWithoutAReadableRowLeavesEveryTableAsItWas)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    const QList<QVariantList> cases[] = {
        {entry(u("112030042000000033"), "حمادي"), entry(112030042000000044.0, "عياشي"),
         entry(u("1120300420000055"), "قديم", "أولى", -3)},
        {},
    };
    for (const QList<QVariantList> &rows : cases) {
        SCOPED_TRACE(rows.size());
        const QString file = writeList(school->workDir(), rows);
        const QByteArray before = school->dump();
        ui::ScriptedInteraction script;
        answerFiles(script, file);
        script.answerMessage();
        shell::mainCommands()->run(u("MISEAJOUR1Click"));
        ASSERT_EQ(script.requests().size(), 3);
        const ui::Request &told = script.requests().at(2);
        EXPECT_EQ(told.icon, ui::Icon::Warning);
        EXPECT_TRUE(told.text.startsWith(u("لا يحتوي الملف على أي سطر مقروء: لم يتغير شيء")))
            << told.text.toStdString();
        if (!rows.isEmpty()) {
            EXPECT_TRUE(told.text.contains(
                u("السطر 2 : رقم التعريف الوطني غير صحيح «112030042000000033»")));
        }
        EXPECT_EQ(school->dump(), before);
        EXPECT_EQ(school->count(u("Eleves")), 5);
    }
}

TEST_F(PupilImportTest, TheStateFileIsRecordedInItsWorkTable)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    QVariantList far = stateRow("عمراني", u("05/06/2012"), u("ب"));
    far[10] = QString(250, QChar(0x0628));
    QVariantList empty(11);
    const QString state = writeState(
        school->workDir(),
        {stateRow("بوزيد", QDate(2013, 2, 3), 2), empty, far, stateRow("قاسمي", u("31/02/2012"))});
    ui::ScriptedInteraction script;
    script.answerOpenFile(wholeList()).answerOpenFile(state);
    script.answerMessage(ui::Button::No).answerMessage();
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    EXPECT_EQ(script.remaining(), 0);

    db::Database &install = db::Database::forFolder(u("D:\\VESKAN"), u("install.db"));
    db::Query rows(&install, u("SELECT * FROM ELV2 ORDER BY rowid"));
    rows.open();
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.field(u("Niv")).asString(), u("أولى"));
    EXPECT_EQ(rows.field(u("NumClass")).asInteger(), 2);
    EXPECT_EQ(rows.field(u("Sys")).asString(), u("خارجي"));
    EXPECT_EQ(rows.field(u("Sex")).asString(), u("أنثى"));
    EXPECT_EQ(rows.field(u("Nom")).asString(), u("بوزيد"));
    EXPECT_EQ(rows.field(u("Prenom")).asString(), u("سارة"));
    EXPECT_EQ(rows.field(u("Dtness")).asDate(), QDate(2013, 2, 3));
    EXPECT_EQ(rows.field(u("Lieuness")).asString(), u("العلمة"));
    EXPECT_EQ(rows.field(u("adresse")).asString(), u("حي 500 مسكن، العلمة"));
    rows.next();
    // A date as text is read; a bad class is left empty and logged; the address cut to 200.
    EXPECT_EQ(rows.field(u("Dtness")).asDate(), QDate(2012, 6, 5));
    EXPECT_TRUE(rows.field(u("NumClass")).isNull());
    EXPECT_EQ(rows.field(u("adresse")).asString().size(), 200);
    rows.next();
    EXPECT_TRUE(rows.field(u("Dtness")).isNull());
    rows.close();
    QFile log(QDir::current().filePath(u("error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(u("ملف الحالة في أول أكتوبر، السطر 9 : رقم القسم غير صحيح «ب»")))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains(
        u("ملف الحالة في أول أكتوبر، السطر 10 : تاريخ الإزدياد غير صحيح «31/02/2012»")));
}

TEST_F(PupilImportTest, ACancelledStateDialogReadsThePresetFile)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    const QString list = wholeList();
    db::Database &install = db::Database::forFolder(u("D:\\VESKAN"), u("install.db"));

    // None in the working folder: told, and no pupil touched.
    const QByteArray before = school->dump();
    ui::ScriptedInteraction missing;
    missing.answerOpenFile(list).answerOpenFile(QString()).answerMessage();
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    ASSERT_EQ(missing.requests().size(), 3);
    EXPECT_EQ(missing.requests().at(2).text,
              u("تعذرت قراءة ملف الحالة في أول أكتوبر، لم يتغير شيء:\n"
                "الملف «etat_au_premier.xls» غير موجود"));
    EXPECT_EQ(school->dump(), before);
    EXPECT_EQ(install.scalar(u("SELECT count(*) FROM ELV2")).toInt(), 0);

    writeState(school->workDir(), {stateRow("بوزيد", QDate(2013, 2, 3))}, "etat_au_premier.xls");
    ui::ScriptedInteraction preset;
    preset.answerOpenFile(list).answerOpenFile(QString());
    preset.answerMessage(ui::Button::No).answerMessage();
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    EXPECT_EQ(preset.remaining(), 0);
    EXPECT_EQ(install.scalar(u("SELECT Nom FROM ELV2")).toString(), u("بوزيد"));
    EXPECT_EQ(school->count(u("Eleves"), {{"n_secur", u("1120300420000077")}}), 1);
}

TEST_F(PupilImportTest, AnUnreadableFileIsToldAndNothingChanges)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    const QString protectedList = school->workDir().filePath(u("protected.xlsx"));
    {
        // Excel keeps an .xlsx saved with a password in a compound file.
        QFile source(fixture("pupil-list.xls"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray data = source.readAll();
        const QByteArray workbook("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
        const qsizetype at = data.indexOf(workbook);
        ASSERT_GT(at, 0);
        QByteArray renamed("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0\0\0", 34);
        data.replace(at, 34, renamed);
        data[at + 0x40] = char(34);
        school->workDir().writeFile(u("protected.xlsx"), data);
    }
    QFile whole(fixture("pupil-list.xlsx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    school->workDir().writeFile(u("cut.xlsx"), whole.read(whole.size() / 2));
    school->workDir().writeFile(u("ELEVE.XLS"), "PK\x03\x04 broken");
    school->workDir().writeFile(u("list.csv"), "1120300420000011;بن علي\n");
    const struct
    {
        const char *file;
        const char *says;
    } cases[] = {
        {"ELEVE.XLS", "الملف «ELEVE.XLS» تالف أو ناقص"},
        {"cut.xlsx", "الملف «cut.xlsx» تالف أو ناقص"},
        {"protected.xlsx", "الملف «protected.xlsx» محمي بكلمة سر"},
        {"list.csv", "الملف «list.csv» ليس ملف Excel (xls أو xlsx)"},
    };
    const QByteArray before = school->dump();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ui::ScriptedInteraction script;
        answerFiles(script, school->workDir().filePath(u(c.file)));
        script.answerMessage();
        shell::mainCommands()->run(u("MISEAJOUR1Click"));
        ASSERT_EQ(script.requests().size(), 3);
        const ui::Request &told = script.requests().at(2);
        EXPECT_EQ(told.icon, ui::Icon::Error);
        EXPECT_TRUE(told.text.startsWith(u("تعذرت قراءة قائمة التلاميذ، لم يتغير شيء:\n") + u(c.says)))
            << told.text.toStdString();
        // No English and no path of the machine.
        EXPECT_FALSE(told.text.contains(school->workDir().path()));
        EXPECT_FALSE(told.text.contains(u("damaged")));
        EXPECT_EQ(school->dump(), before);
    }

    // Cancelled: nothing is read, nothing said.
    ui::ScriptedInteraction cancel;
    cancel.answerOpenFile(QString());
    shell::mainCommands()->run(u("MISEAJOUR1Click"));
    EXPECT_EQ(cancel.requests().size(), 1);
    EXPECT_EQ(school->dump(), before);
}

// Four levels of three classes, each class with its principal teacher and a pupil (the
// highest class included); the list's rows are the pupils as stored.
class PupilListClassesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const char *words[] = {"أولى", "ثانية", "ثالثة", "رابعة"};
        for (int niv = 1; niv <= 4; ++niv) {
            school->addLevel(niv, 3);
            for (int c = 1; c <= 3; ++c) {
                school->addClass(niv, c, {{"Prof", 100 + niv * 10 + c}});
                const QString number = u("11203004200%1%2").arg(niv, 3, 10, QLatin1Char('0'))
                                           .arg(c, 2, 10, QLatin1Char('0'));
                const QString nom = u("تلميذ %1%2").arg(niv).arg(c);
                school->addPupil({{"Mat", u("24/%1").arg(niv * 100 + c, 4, 10, QLatin1Char('0'))},
                                  {"Num", niv * 100 + c},
                                  {"n_secur", number},
                                  {"Niv", niv},
                                  {"NumClass", c},
                                  {"Nom", nom},
                                  {"Prenom", u("علي")},
                                  {"Sex", u("ذكر")},
                                  {"Dtness", QDate(2012, 4, 2)},
                                  {"Lieuness", u("سطيف")},
                                  {"Sys", 1}});
                QVariantList row = entry(number, "", words[niv - 1], c);
                row[1] = nom;
                rows[niv] << row;
            }
        }
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        shell::registerCommands();
    }

    // The command on a list, the removal question answered (when asked); the requests made.
    int run(const QList<QVariantList> &list, ui::Button answer = ui::Button::None)
    {
        ui::ScriptedInteraction script;
        script.answerOpenFile(writeList(school->workDir(), list));
        script.answerOpenFile(writeState(school->workDir(), {}));
        if (answer != ui::Button::None)
            script.answerMessage(answer);
        script.answerMessage();
        shell::mainCommands()->run(u("MISEAJOUR1Click"));
        EXPECT_EQ(script.remaining(), 0);
        return int(script.requests().size());
    }

    int classes(int niv) { return school->count(u("Classes"), {{"Niv", niv}}); }
    int div(int niv) { return school->value(u("Divs"), u("Div"), {{"Niv", niv}}).toInt(); }

    QHash<int, QList<QVariantList>> rows;
};

// The levels a list does not hold keep their classes when their pupils are kept, and so does
// a level whose highest class's rows are refused: with every row as stored, nothing changes.
TEST_F(PupilListClassesTest, AClassThatKeepsPupilsKeepsItsRecordAndItsCount)
{
    const QByteArray before = school->dump();
    // Level 1 only, answered No: nine pupils kept in levels 2 to 4.
    EXPECT_EQ(run(rows[1], ui::Button::No), 4);
    EXPECT_EQ(school->dump(), before);

    // The whole list, but level 2's class-3 row refused (a bad date): its pupil is kept.
    QList<QVariantList> all = rows[1] + rows[2] + rows[3] + rows[4];
    all[5][4] = u("31/02/2012");
    EXPECT_EQ(run(all), 3);
    EXPECT_EQ(school->dump(), before);
    EXPECT_EQ(div(2), 3);
    EXPECT_EQ(classes(2), 3);
}

// Yes removes the pupils of the levels the list does not hold; those levels, left without a
// pupil, take the list's count of classes (none), as the list says.
TEST_F(PupilListClassesTest, YesEmptiesTheLevelsTheListDoesNotHold)
{
    QList<QVariantList> list = rows[1];
    list.removeLast(); // level 1's class 3 is not on the list either
    EXPECT_EQ(run(list, ui::Button::Yes), 4);
    EXPECT_EQ(school->count(u("Eleves")), 2);
    EXPECT_EQ(div(1), 2);
    EXPECT_EQ(classes(1), 2);
    for (int niv = 2; niv <= 4; ++niv) {
        EXPECT_EQ(div(niv), 0) << niv;
        EXPECT_EQ(classes(niv), 0) << niv;
    }

    // Answered No instead, the unlisted class-3 pupil of level 1 keeps his class.
    TearDown();
    SetUp();
    EXPECT_EQ(run(list, ui::Button::No), 4);
    EXPECT_EQ(div(1), 3);
    EXPECT_EQ(classes(1), 3);
    EXPECT_EQ(school->value(u("Classes"), u("Prof"), {{"Niv", 1}, {"Numclass", 3}}).toInt(), 113);
}

} // namespace
