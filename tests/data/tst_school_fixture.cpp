// The fixture school builder that the other tests stand on.
#include "tests/support/school/School.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using testsupport::Row;
using testsupport::School;

// Constructing a School also makes its work folder the process's current folder, so relative paths
// used by a test land in that copy. Societe starts with one settings row while Eleves starts
// empty.
TEST(SchoolFixture, MakesAnEmptySchoolInTheWorkingFolder)
{
    School school;
    EXPECT_EQ(QDir::current().absolutePath(), QDir(school.workDir().path()).absolutePath());
    EXPECT_EQ(school.dataFolder(), school.workDir().filePath("DATA"));
    EXPECT_TRUE(QFile::exists(school.workDir().filePath("DATA/school.db")));
    EXPECT_EQ(school.count("Eleves"), 0);
    EXPECT_EQ(school.count("Societe"), 1);
    EXPECT_EQ(school.value("Societe", "Ann1").toInt(), 2024);
    EXPECT_EQ(school.value("Societe", "Ann2").toInt(), 2025);
    // The later year comes first in the label: Ann1 2024 and Ann2 2025 give "2025-2024".
    EXPECT_EQ(school.yearLabel(), "2025-2024");

    // setYear takes the first calendar year and moves Ann2 along with it, so 2023 gives Ann2 2024
    // and the label "2024-2023".
    school.setYear(2023);
    EXPECT_EQ(school.value("Societe", "Ann2").toInt(), 2024);
    EXPECT_EQ(school.yearLabel(), "2024-2023");
}

// The copied empty school is the one the program would make, table for table and row for row.
TEST(SchoolFixture, TheCopiedSchoolIsTheBuiltOne)
{
    // Kept outside the block so that the built school is destroyed before the copy is made; from
    // then on only the dumped bytes are compared.
    QByteArray built;
    {
        School school(School::Making::Built);
        built = school.dump();
    }
    School copied;
    const QByteArray dump = copied.dump();
    // Two empty dumps would also compare equal, so these two checks first prove that the copy has
    // real content: more than 40 table headings and a filled subject list. The pattern starts with
    // a newline, so a heading on the very first line is not counted.
    EXPECT_GT(dump.count("\ntable "), 40);
    EXPECT_GT(copied.count("Matieres"), 0);
    // The first differing line says where, without printing both whole dumps.
    const QList<QByteArray> a = built.split('\n');
    const QList<QByteArray> b = dump.split('\n');
    // Stopping at the shorter dump keeps both indexes valid. Surplus lines in the longer one are
    // caught by the size check after the loop.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        // On a mismatch gtest prints both operands, so they are cut to 300 bytes. ASSERT ends the
        // test at the first difference, since one missing row would shift the lines after it and
        // report them too.
        ASSERT_EQ(a[i].left(300).toStdString(), b[i].left(300).toStdString()) << "line " << i + 1;
        // Catches lines that agree in their first 300 bytes and differ later; only the line number
        // is printed then.
        ASSERT_TRUE(a[i] == b[i]) << "line " << i + 1;
    }
    EXPECT_EQ(a.size(), b.size());
}

// Each fixture writes in its own copy, and a second school in the same folder is refused.
TEST(SchoolFixture, EachCopyIsPrivateAndNeverOverwritten)
{
    // The first school stays alive while the second is created, filled and destroyed in the inner
    // block. Its count of 1 afterwards shows that neither the two pupils added there nor the
    // clean-up of the second school touched it.
    School first;
    first.addPupil();
    {
        School second;
        EXPECT_NE(second.dataFolder(), first.dataFolder());
        EXPECT_EQ(second.count("Eleves"), 0);
        second.addPupil();
        second.addPupil();
        EXPECT_EQ(second.count("Eleves"), 2);
    }
    EXPECT_EQ(first.count("Eleves"), 1);
    // The folder already holds a school, so the call must throw instead of replacing it. The pupil
    // still counted on the next line shows that the refusal came before anything was lost.
    EXPECT_THROW(School::makeEmptySchool(first.dataFolder()), db::Error);
    EXPECT_EQ(first.count("Eleves"), 1);

    // The test creates neither OTHER nor the DATA folder below it, so makeEmptySchool has to make
    // the whole path itself.
    const QString other = first.workDir().filePath("OTHER/DATA");
    School::makeEmptySchool(other);
    db::Database database(QStringLiteral("Other"), other);
    database.open();
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM Eleves")).toInt(), 0);
    // Emptying Societe in the other school while the first keeps its row proves that the two
    // databases share no file, even though one folder lies inside the other's work folder.
    database.execSql(QStringLiteral("DELETE FROM Societe"));
    EXPECT_EQ(first.count("Societe"), 1);
}

// Generated pupil numbers are the two last digits of the school's first year and a four-digit
// counter: 2024 gives "24/0001", then "24/0002". A Mat passed by the test is stored as given.
TEST(SchoolFixture, PupilsTakeDefaultsAndOverrides)
{
    School school;
    const QString first = school.addPupil({{"Nom", "بن علي"}, {"Niv", 3}, {"NumClass", 2}});
    const QString second = school.addPupil({{"Sex", "أنثى"}});
    const QString chosen = school.addPupil({{"Mat", "19/0456"}});
    EXPECT_EQ(first, "24/0001");
    EXPECT_EQ(second, "24/0002");
    EXPECT_EQ(chosen, "19/0456");

    EXPECT_EQ(school.value("Eleves", "Nom", {{"Mat", first}}).toString(), "بن علي");
    EXPECT_EQ(school.value("Eleves", "Niv", {{"Mat", first}}).toInt(), 3);
    EXPECT_EQ(school.value("Eleves", "NumClass", {{"Mat", first}}).toInt(), 2);
    // Defaults a test can count on: level 1 class 1, not hidden, a boy born 11 years before
    // a first-year's school year, not repeating, day pupil.
    EXPECT_EQ(school.value("Eleves", "Niv", {{"Mat", second}}).toInt(), 1);
    EXPECT_EQ(school.value("Eleves", "Groupe", {{"Mat", second}}).toInt(), 0);
    EXPECT_EQ(school.value("Eleves", "Sex", {{"Mat", first}}).toString(), "ذكر");
    EXPECT_EQ(school.value("Eleves", "Sex", {{"Mat", second}}).toString(), "أنثى");
    EXPECT_EQ(school.value("Eleves", "Redoublant", {{"Mat", second}}).toString(), "لا");
    EXPECT_EQ(school.value("Eleves", "Sys", {{"Mat", second}}).toInt(), 1);
    // The birth year depends on the level: 2024 - 11 = 2013 at level 1, and two years earlier,
    // 2011, for the pupil at level 3.
    EXPECT_EQ(school.value("Eleves", "AnnNess", {{"Mat", second}}).toInt(), 2013);
    EXPECT_EQ(school.value("Eleves", "AnnNess", {{"Mat", first}}).toInt(), 2011);
    EXPECT_FALSE(school.value("Eleves", "Prenom", {{"Mat", second}}).toString().isEmpty());
    // Three pupils were added and one was given the other sex, so the default applies to the first
    // and to the one with a chosen number.
    EXPECT_EQ(school.count("Eleves", {{"Sex", "ذكر"}}), 2);
}

// An invalid QVariant means "no value" in both directions: when adding a row it overrides the
// default with an empty field, and in a search it matches rows where the field is empty. A plain
// SQL comparison with NULL would match nothing, so the helper has to treat this case apart.
TEST(SchoolFixture, AnInvalidValueLeavesAFieldEmpty)
{
    // The connection clean-up tests need pupils and classes without a level or a class.
    School school;
    school.addPupil({{"Niv", QVariant()}});
    school.addPupil({{"NumClass", QVariant()}});
    school.addPupil();
    EXPECT_EQ(school.count("Eleves", {{"Niv", QVariant()}}), 1);
    EXPECT_EQ(school.count("Eleves", {{"NumClass", QVariant()}}), 1);
    // The first two pupils each lack one of the two fields, so just the third, built from
    // defaults, has both level 1 and class 1.
    EXPECT_EQ(school.count("Eleves", {{"Niv", 1}, {"NumClass", 1}}), 1);
}

// The helpers check names, lengths, types and references before writing, and report a mistake in
// the test as std::invalid_argument. Errors raised by the database itself arrive as db::Error,
// which keeps the two kinds apart.
TEST(SchoolFixture, RefusesWhatTheProgramCouldNotHold)
{
    School school;
    // The lambdas hold a reference to school and run later, in the loop, so school must be
    // declared before this table.
    const struct
    {
        const char *what;
        std::function<void()> call;
    } cases[] = {
        {"unknown field", [&] { school.addPupil({{"Nmo", "x"}}); }},
        {"text longer than its field", [&] { school.addPupil({{"Nom", QString(31, 'x')}}); }},
        {"text in a number", [&] { school.addPupil({{"Niv", "un"}}); }},
        {"fraction in a whole number", [&] { school.addPupil({{"Niv", 1.5}}); }},
        {"not a date", [&] { school.addPupil({{"Dtness", "31/02/2010"}}); }},
        {"unknown table", [&] { school.insert("Eleve", {{"Mat", "24/0001"}}); }},
        {"grade line of nobody", [&] { school.addGradeLine("24/9999", 10); }},
        {"absence of nobody", [&] { school.addAbsence("24/9999"); }},
        {"unknown field in a search", [&] { school.count("Eleves", {{"Nmo", 1}}); }},
    };
    // EXPECT lets the remaining cases run after a failure, and c.what tells which one it was.
    for (const auto &c : cases) {
        EXPECT_THROW(c.call(), std::invalid_argument) << c.what;
    }
    // A refused call must leave no partial row behind, neither for the pupil nor for the lines
    // that name an unknown pupil.
    EXPECT_EQ(school.count("Eleves"), 0);
    EXPECT_EQ(school.count("Note_Lig"), 0);
    EXPECT_EQ(school.count("Abs"), 0);

    // A duplicate key is the database's refusal.
    school.addPupil({{"Mat", "24/0001"}});
    EXPECT_THROW(school.addPupil({{"Mat", "24/0001"}}), db::Error);
    EXPECT_EQ(school.count("Eleves"), 1);
}

// addLevel overwrites the row already present for that level, so the count of Divs stays as
// seeded. Without a Label it builds one from the level number, as in "1 متوسط".
TEST(SchoolFixture, LevelsReplaceTheSeededRowAndClassesAreLabelled)
{
    School school;
    const int seeded = school.count("Divs");
    school.addLevel(1, 3);
    school.addLevel(2, 2, {{"Label", "2م"}});
    EXPECT_EQ(school.count("Divs"), seeded);
    EXPECT_EQ(school.value("Divs", "Div", {{"Niv", 1}}).toInt(), 3);
    EXPECT_EQ(school.value("Divs", "Label", {{"Niv", 1}}).toString(), "1 متوسط");
    EXPECT_EQ(school.value("Divs", "Label", {{"Niv", 2}}).toString(), "2م");

    // Level, class number and group together identify a class. Class 3 of level 2 can therefore
    // exist in group 0, the default, and again in group 1, but repeating it in group 0 below is
    // refused.
    school.addClass(2, 3);
    school.addClass(2, 3, {{"Groupe", 1}});
    school.addClass(4, 1, {{"Salle", "ق12"}, {"Prof", 101}});
    // Groupe has to be in the search because two rows share level 2 and class 3. The label joins
    // the level, the letter and the class number with dots.
    EXPECT_EQ(school.value("Classes", "Class", {{"Niv", 2}, {"Numclass", 3}, {"Groupe", 0}})
                  .toString(),
              "2.م.3");
    EXPECT_EQ(school.count("Classes", {{"Niv", 2}}), 2);
    EXPECT_EQ(school.value("Classes", "Prof", {{"Niv", 4}}).toInt(), 101);
    EXPECT_THROW(school.addClass(2, 3), db::Error);
}

// addSubject updates the row when the code is already listed and adds one otherwise: 10 leaves the
// number of subjects unchanged, 130 raises it by one. The coefficient argument fills the four
// fields Coof1 to Coof4.
TEST(SchoolFixture, SubjectsUpdateTheListedCodesAndAddOthers)
{
    School school;
    const int listed = school.count("Matieres");
    school.addSubject(10, 4, {{"A1", 5}});
    school.addSubject(130, 2, {{"NomAr", "مادة تجريبية"}});
    EXPECT_EQ(school.count("Matieres"), listed + 1);
    EXPECT_EQ(school.count("Matieres", {{"NumMat", 10}}), 1);
    for (const char *f : {"Coof1", "Coof2", "Coof3", "Coof4"}) {
        EXPECT_EQ(school.value("Matieres", f, {{"NumMat", 10}}).toInt(), 4) << f;
        EXPECT_EQ(school.value("Matieres", f, {{"NumMat", 130}}).toInt(), 2) << f;
    }
    EXPECT_EQ(school.value("Matieres", "A1", {{"NumMat", 10}}).toDouble(), 5.0);
    EXPECT_EQ(school.value("Matieres", "NomAr", {{"NumMat", 10}}).toString(), "الرياضيات");
    // A new subject is placed one position after subject 100, and its P6 defaults to its own code,
    // here 130.
    EXPECT_EQ(school.value("Matieres", "NO", {{"NumMat", 130}}).toInt(),
              school.value("Matieres", "NO", {{"NumMat", 100}}).toInt() + 1);
    EXPECT_EQ(school.value("Matieres", "P6", {{"NumMat", 130}}).toInt(), 130);
    // Fields not given stay as the list has them (Islamic education's P6 is 0 there).
    const QVariant p6 = school.value("Matieres", "P6", {{"NumMat", 41}});
    school.addSubject(41, 2);
    EXPECT_EQ(school.value("Matieres", "P6", {{"NumMat", 41}}), p6);
    // The 2 here is the listed order, not the coefficient passed above; the grade line test finds
    // the same value without calling addSubject for 41.
    EXPECT_EQ(school.value("Matieres", "Order", {{"NumMat", 41}}).toInt(), 2);
}

TEST(SchoolFixture, GradeLinesFollowThePupilAndTheSubject)
{
    School school;
    // Coefficient 1 at the other levels and 3 at level 2. The pupil below is in level 2, so a
    // grade line that took the wrong level's coefficient would show 1 instead of 3.
    school.addSubject(10, 1, {{"Coof2", 3}});
    const QString mat = school.addPupil(
        {{"Nom", "زروقي"}, {"Prenom", "سارة"}, {"Niv", 2}, {"NumClass", 4}, {"Sex", "أنثى"}});
    school.addGradeLine(mat, 10, {{"A1", 12.5}, {"C1", 14}});
    school.addGradeLine(mat, 41);
    // Pupil and subject together pick one grade line; the pupil alone would match both lines added
    // above.
    const Row math = {{"Mat", mat}, {"Matiere", 10}};
    EXPECT_EQ(school.value("Note_Lig", "Niv", math).toInt(), 2);
    EXPECT_EQ(school.value("Note_Lig", "NumClass", math).toInt(), 4);
    EXPECT_EQ(school.value("Note_Lig", "Enom", math).toString(), "زروقي");
    EXPECT_EQ(school.value("Note_Lig", "Eprenom", math).toString(), "سارة");
    EXPECT_EQ(school.value("Note_Lig", "sex", math).toString(), "أنثى");
    EXPECT_EQ(school.value("Note_Lig", "Annee", math).toString(), "2025-2024");
    // The coefficient for the pupil's level, 3, goes into each of these four fields of the line.
    for (const char *f : {"Coof1", "Coof2", "Coof3", "CoofR"})
        EXPECT_EQ(school.value("Note_Lig", f, math).toInt(), 3) << f;
    EXPECT_EQ(school.value("Note_Lig", "A1", math).toDouble(), 12.5);
    EXPECT_EQ(school.value("Note_Lig", "C1", math).toDouble(), 14.0);
    // A mark that was not given stays null, which a test can tell apart from a mark of zero.
    EXPECT_TRUE(school.value("Note_Lig", "B1", math).isNull());
    // Islamic education is listed second in its subject order.
    EXPECT_EQ(school.value("Note_Lig", "Order", {{"Mat", mat}, {"Matiere", 41}}).toInt(), 2);

    school.addResultsSheet(mat, {{"MA", 11.25}});
    EXPECT_EQ(school.value("Notes", "Nom", {{"Mat", mat}}).toString(), "زروقي سارة");
    EXPECT_EQ(school.value("Notes", "NumClass", {{"Mat", mat}}).toInt(), 4);
    EXPECT_EQ(school.value("Notes", "MA", {{"Mat", mat}}).toDouble(), 11.25);

    // The two names and the space between them make 13 + 1 + 10 = 24 characters, which the results
    // sheet cuts to 20.
    const QString longName = school.addPupil({{"Nom", "بن عبد الرحمن"}, {"Prenom", "عبد الرؤوف"}});
    school.addResultsSheet(longName);
    EXPECT_EQ(school.value("Notes", "Nom", {{"Mat", longName}}).toString().size(), 20);
}

// addAbsence returns the number it gave the absence, counting from 1, and copies the level and the
// school year from the pupil and the school. Without a date it uses 1 October of the first year,
// 2024 here.
TEST(SchoolFixture, AbsencesAreNumberedAndDated)
{
    School school;
    const QString mat = school.addPupil({{"Niv", 3}});
    EXPECT_EQ(school.addAbsence(mat), 1);
    EXPECT_EQ(school.addAbsence(mat, {{"DateAbs", QDate(2024, 11, 3)},
                                      {"DateFin", QVariant()},
                                      {"ABS", "مبرر"}}),
              2);
    EXPECT_EQ(school.value("Abs", "DateAbs", {{"NumAbs", 1}}).toDate(), QDate(2024, 10, 1));
    EXPECT_EQ(school.value("Abs", "Niv", {{"NumAbs", 1}}).toInt(), 3);
    EXPECT_EQ(school.value("Abs", "Annee", {{"NumAbs", 2}}).toString(), "2025-2024");
    EXPECT_EQ(school.value("Abs", "DateAbs", {{"NumAbs", 2}}).toDate(), QDate(2024, 11, 3));
    EXPECT_TRUE(school.value("Abs", "DateFin", {{"NumAbs", 2}}).isNull());
    // The date was written as a QDate and is found by its ISO text, so searches accept either
    // form.
    EXPECT_EQ(school.count("Abs", {{"DateAbs", "2024-11-03"}}), 1);
}

// Each nature has its own number series: nature 1, the default, starts at 101 and nature 2 at 1. A
// number chosen by the test moves the series on, so after 150 comes 151 and not 103.
TEST(SchoolFixture, StaffAreNumberedByNature)
{
    School school;
    EXPECT_EQ(school.addStaff(), 101);
    EXPECT_EQ(school.addStaff({{"Nummat", 60}}), 102);
    EXPECT_EQ(school.addStaff({{"Nature", 2}}), 1);
    EXPECT_EQ(school.addStaff({{"Nature", 2}, {"Profess", 11}}), 2);
    EXPECT_EQ(school.addStaff({{"Mat", 150}, {"Nom", "حداد"}}), 150);
    EXPECT_EQ(school.addStaff(), 151);
    EXPECT_EQ(school.value("personns", "Nature", {{"Mat", 101}}).toInt(), 1);
    EXPECT_EQ(school.value("personns", "Nummat", {{"Mat", 102}}).toInt(), 60);
    EXPECT_TRUE(school.value("personns", "Nummat", {{"Mat", 1}}).isNull());

    // Absences share one series whatever the nature of the person, hence 1 and then 2, while the
    // Nature stored with each is copied from the staff row. Lateness is numbered separately and
    // starts at 1 again.
    EXPECT_EQ(school.addStaffAbsence(1), 1);
    EXPECT_EQ(school.addStaffAbsence(101, {{"Fin", QDate(2024, 10, 3)}}), 2);
    EXPECT_EQ(school.value("Absences", "Nature", {{"Num", 1}}).toInt(), 2);
    EXPECT_EQ(school.value("Absences", "Nature", {{"Num", 2}}).toInt(), 1);
    EXPECT_EQ(school.value("Absences", "Fin", {{"Num", 2}}).toDate(), QDate(2024, 10, 3));
    EXPECT_EQ(school.addLateness(102), 1);
    EXPECT_EQ(school.value("Retards", "DRetard", {{"Mat", 102}}).toDate(), QDate(2024, 10, 1));
}

// insert returns the number the row received: 1 when the table assigns it, 7 when the test sets N
// itself. The 0 for XTmp comes back although Num was given as 21, so 0 does not mean that the
// insert failed.
TEST(SchoolFixture, GenericRowsAndTheirAutoIncrement)
{
    School school;
    EXPECT_EQ(school.insert("Affect", {{"NumProf", 101}, {"Niv", 1}, {"NumClass", 1},
                                       {"NumMat", 10}, {"Order", 1}, {"Groupe", 0}}),
              1);
    EXPECT_EQ(school.insert("Affect", {{"NumProf", 101}, {"Niv", 1}, {"NumClass", 2},
                                       {"NumMat", 10}, {"Order", 1}, {"Groupe", 0}, {"N", 7}}),
              7);
    EXPECT_EQ(school.insert("XTmp", {{"Niv", 1}, {"Numclass", 1}, {"GROUPE", 0}, {"Num", 21},
                                     {"ProfMat", 101}, {"NumMat", 10}}),
              0);
    EXPECT_EQ(school.count("Affect"), 2);
}

TEST(SchoolFixture, RowsAreThereForTheDatasetLayer)
{
    School school;
    school.addClass(1, 1);
    const QString mat = school.addPupil({{"Nom", "مرابط"}});
    // A second connection to the same folder, opened while the fixture still has its own, sees
    // just what was really written to the database. It is declared before the table that points to
    // it, so it is destroyed after it.
    db::Database other(QStringLiteral("other"), school.dataFolder());
    db::Table pupils(&other, QStringLiteral("Eleves"));
    pupils.open();
    // The fields below are read from the current row, so exactly one record must be there for them
    // to belong to this pupil.
    ASSERT_EQ(pupils.recordCount(), 1);
    EXPECT_EQ(pupils.field("Mat").asString(), mat);
    EXPECT_EQ(pupils.field("Nom").asString(), "مرابط");
    EXPECT_EQ(pupils.field("Dtness").asDate(), QDate(2013, 2, 2));
}
