// The fourth-year candidates written to the guidance centre's table and read back.
#include "orientation/GuidanceExport.h"
#include "platform/office/Error.h"
#include "platform/office/Paradox.h"
#include "tests/support/school/School.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace g = orientation::guidance;
using testsupport::Row;

// Exports the fourth-year candidates of a fixture school to a Paradox table and reads that table
// back to compare it field by field. The fixture seeds three candidates with different gaps in
// their data, run writes them to ELEVE.DB in a folder of the school's work directory, and at picks
// one cell out of the table read back. Other tests repeat the export over an existing table, since
// a refused or interrupted export has to leave the old file byte for byte as it was. The last test
// checks the text and term helpers without a database.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class GuidanceExportTest : public ::testing::Test
{
protected:
    // The three candidates are typed in an order that differs from the exported one: يوسف is
    // created first but is row 1 of the table, أمين is row 0 and سارة row 2. The row numbers used
    // throughout the tests rest on this.
    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->addLevel(3, 1);
        school->addLevel(4, 2);
        // Two pupils of the same surname, the second typed first, and a girl known by her
        // birth year only, a repeater.
        ali = pupil({{"Nom", u("بن علي")}, {"Prenom", u("يوسف")}, {"NumClass", 2},
                     {"NomFr", "BENALI"}, {"PrenomFr", "YOUCEF"}, {"Dtness", QDate(2010, 3, 15)},
                     {"FoncPere", u("فلاح")}, {"FoncMere", u("ماكثة بالبيت")},
                     {"FrereMas", 2}, {"FrereFim", 1}, {"Classement", 3},
                     {"Adresse", u("حي 100 مسكن سطيف")}},
                    {{"M3am", 12.345}, {"N_ChoixEleve1", 12}, {"N_ChoixEleve2", 11},
                     {"N_PreOrio", 12}, {"N_ChoixCons1", 3}});
        amine = pupil({{"Nom", u("بن علي")}, {"Prenom", u("أمين")}},
                      {{"N_ChoixEleve1", 11}, {"N_ChoixCons1", 2}});
        // The birth date is set to null explicitly, which leaves 2010 as the sole information on
        // her birth; the export is expected to write 1 January 2010.
        sara = pupil({{"Nom", u("تومي")}, {"Prenom", u("سارة")}, {"Sex", u("أنثى")},
                      {"Ness", "P"}, {"Dtness", QVariant()}, {"AnnNess", 2010},
                      {"Redoublant", u("نعم")}},
                     {{"N_ChoixCons1", 1}});
        // Not a candidate.
        school->addPupil({{"Niv", 3}});

        // Each value differs so that a swapped column shows: M3am ends in N1, M1 in N2, M2 in N3
        // and M3 in N4.
        school->addGradeLine(ali, 10, {{"M3am", 14.25}, {"M1", 11.5}, {"M2", 12.75},
                                       {"M3", 13.125}});
        school->addGradeLine(ali, 90, {{"M3am", 15}, {"M1", 16}, {"M2", 17}, {"M3", 18}});
        // Subject 120 has a first-term average and, below, an exam mark, but nothing else, so
        // filled and empty fields of one subject can be checked together.
        school->addGradeLine(ali, 120, {{"M1", 9.5}});
        school->insert(u("BEF"), {{"Mat", ali}, {"Matiere", 10}, {"Order", 2}, {"Note", 13.5}});
        school->insert(u("BEF"), {{"Mat", ali}, {"Matiere", 120}, {"Order", 11}, {"Note", 8}});
        folder = school->workDir().filePath(u("BD_COSP"));
        // The export does not create this folder itself, as the missing-folder test shows, so it
        // must exist before run is called.
        QDir().mkpath(folder);
        file = folder + u("/ELEVE.DB");
    }

    // Stores a candidate and his results sheet, and returns the code that ties his grade lines and
    // exam rows to him. The level is set to 4 here, so callers need not give it.
    QString pupil(const Row &fields, const Row &sheet)
    {
        Row all = fields;
        all.insert("Niv", 4);
        // Class 1 is filled in just when the caller gave none; يوسف keeps his class 2.
        if (!all.contains("NumClass"))
            all.insert("NumClass", 1);
        const QString mat = school->addPupil(all);
        school->addResultsSheet(mat, sheet);
        return mat;
    }

    // The defaults are a seven-character school code and no password, so most tests name the term
    // alone. The result is the number of candidates written.
    int run(int term, const QString &code = u("1901234"), const QString &password = {})
    {
        return g::exportCandidates(school->database(), file, code, term, password);
    }

    // One field of a row read back.
    static QVariant at(const office::ParadoxTable &table, int row, const char *field)
    {
        // An unknown field name fails the test but does not stop it, so an invalid QVariant is
        // returned in place of reading column -1. The row is not checked: callers assert the
        // number of rows first.
        const int column = table.fieldIndex(QString::fromLatin1(field));
        EXPECT_GE(column, 0) << field;
        return column < 0 ? QVariant() : table.rows.at(row).at(column);
    }

    std::unique_ptr<testsupport::School> school;
    QString ali, amine, sara;
    QString folder, file;
};

TEST_F(GuidanceExportTest, EveryCandidateIsWrittenAndReadsBackFieldByField)
{
    // Term 3 is used because it is the one that fills the later averages and the exam marks as
    // well.
    ASSERT_EQ(run(3), 3);
    const office::ParadoxTable table = office::readParadoxTable(file);
    EXPECT_EQ(table.fields, office::guidanceTableFields());
    // 1256 is the Windows code page for Arabic, which the names and texts below need in order to
    // survive the round trip.
    EXPECT_EQ(table.codePage, 1256);
    EXPECT_FALSE(table.encrypted);
    ASSERT_EQ(table.rows.size(), 3);

    // Surname, then first name: أمين before يوسف, then تومي; numbered in that order.
    EXPECT_EQ(at(table, 0, "NOM").toString(), u("أمين"));
    EXPECT_EQ(at(table, 1, "NOM").toString(), u("يوسف"));
    EXPECT_EQ(at(table, 2, "NOM").toString(), u("سارة"));
    // The pupil code is the school code followed by the row's number on four digits: 1901234 and
    // 0001 give 19012340001.
    EXPECT_EQ(at(table, 0, "Code_E").toString(), u("19012340001"));
    EXPECT_EQ(at(table, 1, "Code_E").toString(), u("19012340002"));
    EXPECT_EQ(at(table, 2, "Code_E").toString(), u("19012340003"));

    // Identity and family of يوسف: first name into NOM, surname into PRENOM.
    EXPECT_EQ(at(table, 1, "Code_L").toString(), u("190123"));
    EXPECT_EQ(at(table, 1, "Code_etab").toString(), u("1901234"));
    EXPECT_EQ(at(table, 1, "PRENOM").toString(), u("بن علي"));
    EXPECT_EQ(at(table, 1, "Adresse").toString(), u("حي 100 مسكن سطيف"));
    EXPECT_EQ(at(table, 1, "Sexe").toString(), u("1"));
    EXPECT_EQ(at(table, 1, "Date_nais").toDate(), QDate(2010, 3, 15));
    EXPECT_EQ(at(table, 1, "Class").toInt(), 2);
    EXPECT_EQ(at(table, 1, "Lieu_nais").toString(), u("سطيف"));
    EXPECT_EQ(at(table, 1, "Double").toString(), u("غير معي"));
    EXPECT_EQ(at(table, 1, "Nom francais").toString(), u("BENALI YOUCEF"));
    EXPECT_EQ(at(table, 1, "Prof_p").toString(), u("فلاح"));
    EXPECT_EQ(at(table, 1, "Prof_m").toString(), u("ماكثة بالبيت"));
    EXPECT_EQ(at(table, 1, "Nbf_m").toInt(), 2);
    EXPECT_EQ(at(table, 1, "Nbf_f").toInt(), 1);
    EXPECT_EQ(at(table, 1, "Rotba").toInt(), 3);

    // The girl with a birth year only, a repeater.
    EXPECT_EQ(at(table, 2, "Sexe").toString(), u("2"));
    EXPECT_EQ(at(table, 2, "Date_nais").toDate(), QDate(2010, 1, 1));
    EXPECT_EQ(at(table, 2, "Double").toString(), u("السنة 4"));

    // Averages at full precision; a subject without a line or a mark stays empty.
    EXPECT_DOUBLE_EQ(at(table, 1, "N1").toDouble(), 14.25);
    EXPECT_DOUBLE_EQ(at(table, 1, "N2").toDouble(), 11.5);
    EXPECT_DOUBLE_EQ(at(table, 1, "N3").toDouble(), 12.75);
    EXPECT_DOUBLE_EQ(at(table, 1, "N4").toDouble(), 13.125);
    EXPECT_DOUBLE_EQ(at(table, 1, "Ex1").toDouble(), 13.5);
    EXPECT_DOUBLE_EQ(at(table, 1, "Na6").toDouble(), 15);
    EXPECT_DOUBLE_EQ(at(table, 1, "N46").toDouble(), 18);
    EXPECT_TRUE(at(table, 1, "Ex13").isNull()) << "no exam row for subject 90";
    EXPECT_TRUE(at(table, 1, "Nz").isNull()) << "no third-year average for subject 120";
    EXPECT_DOUBLE_EQ(at(table, 1, "Nz1").toDouble(), 9.5);
    EXPECT_TRUE(at(table, 1, "Nz2").isNull());
    EXPECT_DOUBLE_EQ(at(table, 1, "Exz").toDouble(), 8);
    EXPECT_TRUE(at(table, 1, "N5").isNull()) << "no line for subject 30";
    // This average comes from the results sheet and not from a grade line; its third decimal shows
    // that it is not rounded to two.
    EXPECT_DOUBLE_EQ(at(table, 1, "Na7").toDouble(), 12.345);
    EXPECT_TRUE(at(table, 0, "Na7").isNull());
    EXPECT_TRUE(at(table, 1, "V2").isNull());
    EXPECT_TRUE(at(table, 1, "Afect_final").isNull());

    // Orientation texts: each council proposal its own text.
    EXPECT_EQ(at(table, 1, "V1").toString(), u("علوم وتكنولوجيا"));
    // The one 11 the fixture puts on this sheet is N_ChoixEleve2, so the letters text here stands
    // for that field, while V2 is expected to stay empty.
    EXPECT_EQ(at(table, 1, "Afect_prof2").toString(), u("آداب"));
    EXPECT_EQ(at(table, 1, "Afect_cosp").toString(), u("علوم وتكنولوجيا"));
    EXPECT_EQ(at(table, 1, "Afect_prof").toString(), u("نهاية الدراسة"));
    EXPECT_EQ(at(table, 0, "Afect_prof").toString(), u("يكرر السنة"));
    EXPECT_TRUE(at(table, 2, "Afect_prof").isNull()) << "passing writes nothing";
    EXPECT_TRUE(at(table, 2, "V1").isNull());
}

TEST_F(GuidanceExportTest, TheTermDecidesWhichAveragesAndMarksAreWritten)
{
    struct Case
    {
        int term;
        bool second, third, exam;
    };
    // N1 and N2 are written in every term. Term 2 adds N3, and term 3 adds N4 and the exam marks,
    // although the database holds all of them each time.
    const Case cases[] = {{1, false, false, false}, {2, true, false, false}, {3, true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term);
        // Each run replaces the table of the run before, so the next case reads its own term's
        // columns.
        run(c.term);
        const office::ParadoxTable table = office::readParadoxTable(file);
        ASSERT_EQ(table.rows.size(), 3);
        EXPECT_DOUBLE_EQ(at(table, 1, "N1").toDouble(), 14.25);
        EXPECT_DOUBLE_EQ(at(table, 1, "N2").toDouble(), 11.5);
        EXPECT_EQ(!at(table, 1, "N3").isNull(), c.second);
        EXPECT_EQ(!at(table, 1, "N4").isNull(), c.third);
        EXPECT_EQ(!at(table, 1, "Ex1").isNull(), c.exam);
        EXPECT_EQ(!at(table, 1, "Exz").isNull(), c.exam);
    }
}

TEST_F(GuidanceExportTest, SchoolCodesThatDoNotFitAreRefusedAndTheTableIsUntouched)
{
    // Writes the table that the refused codes must leave alone; its eight-character code is also
    // what the last two checks look for.
    run(1, u("12345678"));
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case
    {
        const char *code;
        bool accepted;
    };
    // Seven and eight characters are the accepted lengths, with one code just outside each end and
    // an empty one.
    const Case cases[] = {{"123456", false}, {"1234567", true}, {"12345678", true},
                          {"123456789", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(g::schoolCodeError(u(c.code)).isEmpty(), c.accepted);
        // Accepted codes are not exported here, since that would rewrite the file and break the
        // comparison with the first bytes.
        if (c.accepted)
            continue;
        try {
            run(1, u(c.code));
            ADD_FAILURE() << "accepted";
        } catch (const g::ExportError &e) {
            // The export must report the same text as the check called on its own, so a caller can
            // use either.
            EXPECT_EQ(e.message(), g::schoolCodeError(u(c.code)));
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
    EXPECT_EQ(g::schoolCodeError(u("123456")), u("code établissement incorrect"));
    // Eight characters fill both code fields.
    const office::ParadoxTable table = office::readParadoxTable(file);
    // Eight characters and the four digits of the number make twelve.
    EXPECT_EQ(at(table, 0, "Code_E").toString(), u("123456780001"));
    EXPECT_EQ(at(table, 0, "Code_etab").toString(), u("12345678"));
}

TEST_F(GuidanceExportTest, AFailureHalfWayLeavesTheOldTableWhole)
{
    ASSERT_EQ(run(2), 3);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    // Closed before the next export so that no open handle hinders replacing the file, and so that
    // the later open reads whatever then stands at that path.
    old.close();

    // With a fourth candidate and another term, a finished export would differ from the old table
    // in both its rows and its columns.
    school->addPupil({{"Niv", 4}, {"Nom", u("زروقي")}});
    try {
        // The callback runs during the writing, and its exception stands for a disk error with
        // rows still to come. The export has to turn office::Error into ExportError; any other
        // type would escape the catch below.
        g::exportCandidates(school->database(), file, u("1901234"), 3, {}, [](int row) {
            if (row == 2)
                throw office::Error(QStringLiteral("disk full"), office::Error::Kind::Unwritable);
        });
        ADD_FAILURE() << "the failure was not reported";
    } catch (const g::ExportError &e) {
        EXPECT_TRUE(e.message().contains(u("بقي الجدول ELEVE.DB كما كان"))) << e.what();
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    EXPECT_EQ(office::readParadoxTable(file).rows.size(), 3);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u("ELEVE.DB")});
}

TEST_F(GuidanceExportTest, TheNextExportRemovesWhatKilledExportsLeftBeside)
{
    // Two exports killed while writing: each left its hidden folder with a cut table. A folder
    // of the user's own, and files named alike, are not the export's.
    for (const char *name : {".eleve-a1B2c3", ".eleve-Zz9yX8"}) {
        const QString leftover = folder + u("/") + u(name);
        ASSERT_TRUE(QDir().mkpath(leftover));
        QFile cut(leftover + u("/ELEVE.DB"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(QByteArray(100, '\x02'));
    }
    // Neither of these two may be removed: this one is a folder but its ending has five characters
    // where the leftovers have six, and the next has six but is a file.
    ASSERT_TRUE(QDir().mkpath(folder + u("/.eleve-notes")));
    QFile alike(folder + u("/.eleve-123456"));
    ASSERT_TRUE(alike.open(QIODevice::WriteOnly));
    alike.close();

    ASSERT_EQ(run(2), 3);
    // Hidden entries are listed because the leftovers start with a dot; without that flag they
    // could remain unnoticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name),
              QStringList({u(".eleve-123456"), u(".eleve-notes"), u("ELEVE.DB")}));
    EXPECT_EQ(office::readParadoxTable(file).rows.size(), 3);
}

TEST_F(GuidanceExportTest, AMissingFolderExportsNothing)
{
    QDir(folder).removeRecursively();
    EXPECT_THROW(run(1), g::ExportError);
    // The failed export must not have created the folder on its way.
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(GuidanceExportTest, ThePasswordProtectsTheTable)
{
    run(1, u("1901234"), u("secret"));
    // The reader is given no password, yet it must both report the protection and return readable
    // rows.
    const office::ParadoxTable table = office::readParadoxTable(file);
    EXPECT_TRUE(table.encrypted);
    ASSERT_EQ(table.rows.size(), 3);
    EXPECT_EQ(at(table, 2, "NOM").toString(), u("سارة"));
}

TEST(GuidanceExport, OrientationTextsAndStartingTerm)
{
    struct Case
    {
        int code;
        const char *wish;
        const char *proposal;
    };
    // Codes 11 to 14 read the same as a wish or a proposal. 2 and 3 have a text as a council
    // proposal only, and 1, 4 and 0 give an empty text in both.
    const Case cases[] = {{11, "آداب", "آداب"},
                          {12, "علوم وتكنولوجيا", "علوم وتكنولوجيا"},
                          {13, "تعليم مهني", "تعليم مهني"},
                          {14, "تكوين مهني", "تكوين مهني"},
                          {2, "", "يكرر السنة"},
                          {3, "", "نهاية الدراسة"},
                          {1, "", ""},
                          {4, "", ""},
                          {0, "", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(g::orientationText(c.code, false), u(c.wish));
        EXPECT_EQ(g::orientationText(c.code, true), u(c.proposal));
    }
    // Indexed by month, with an unused 0 in front. April to August give term 2 and the other
    // months term 1, so term 3 is not proposed for any month.
    const int terms[13] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(g::termForMonth(month), terms[month]) << month;
}

} // namespace
