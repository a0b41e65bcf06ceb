// The generated demo school: what it promises, its consistency, and the data module over it.
#include "tools/demo-school/DemoSchool.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "tests/support/WorkDir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One school for the whole suite: making it takes seconds.
class DemoSchool : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        work = std::make_unique<testsupport::WorkDir>();
        folder = work->filePath(QStringLiteral("DATA"));
        summary = demoschool::generate(folder);
        database = std::make_unique<db::Database>(QStringLiteral("demo"), folder);
        database->open();
    }
    // The data module goes after the test's own objects (a transaction on it included),
    // and also when an assertion ended the test early.
    void TearDown() override { destroyData1(); }
    static void TearDownTestSuite()
    {
        database.reset();
        work.reset();
    }

    static int count(const QString &sql, const QVariantMap &params = {})
    {
        return database->scalar(sql, params).toInt();
    }

    static std::unique_ptr<testsupport::WorkDir> work;
    static std::unique_ptr<db::Database> database;
    static QString folder;
    static demoschool::Summary summary;
};

std::unique_ptr<testsupport::WorkDir> DemoSchool::work;
std::unique_ptr<db::Database> DemoSchool::database;
QString DemoSchool::folder;
demoschool::Summary DemoSchool::summary;

TEST_F(DemoSchool, HoldsThePromisedSchool)
{
    EXPECT_EQ(summary.levels, 4);
    EXPECT_EQ(summary.classes, 40);
    EXPECT_EQ(summary.pupils, 1200);
    EXPECT_EQ(summary.staff, 80);
    EXPECT_EQ(summary.missedSlots, 0);

    EXPECT_EQ(count("select count(*) from Divs where Niv between 1 and 4 and Div = 10"), 4);
    EXPECT_EQ(count("select count(*) from Classes"), 40);
    EXPECT_EQ(count("select count(*) from Eleves"), 1200);
    EXPECT_EQ(count("select count(*) from personns"), 80);
    EXPECT_EQ(count("select count(*) from personns where Nature = 1 and Mat > 100"), 60);
    EXPECT_EQ(count("select count(*) from Notes"), 1200);
    EXPECT_EQ(count("select count(*) from Note_Lig"), summary.gradeLines);
    EXPECT_EQ(count("select count(*) from Abs"), summary.absences);
    EXPECT_EQ(count("select count(*) from XTmp"), summary.lessonSlots);
    EXPECT_EQ(count("select count(*) from Affect"), summary.assignments);
    // Thirteen subjects a pupil, fourteen in the classes that learn Tamazight.
    EXPECT_EQ(count("select count(*) from (select Mat from Note_Lig group by Mat "
                    "having count(*) not in (13, 14))"),
              0);
    // The certificate exam is level 4's only.
    EXPECT_GT(summary.examMarks, 0);
    EXPECT_EQ(count("select count(*) from BEF where Niv <> 4"), 0);
    EXPECT_EQ(count("select count(*) from Notes where Niv = 4 and M_BEF is null"), 0);
    // Boys and girls, both in each level.
    EXPECT_EQ(count("select count(distinct Niv) from Eleves where Sex = 'أنثى'"), 4);
    EXPECT_EQ(count("select count(distinct Niv) from Eleves where Sex = 'ذكر'"), 4);
    EXPECT_EQ(count("select Ann1 from Societe"), demoschool::Options().year);
    // National numbers of 16 digits, each its own, as the ministry's pupil list gives them.
    EXPECT_EQ(count("select count(*) from Eleves where length(n_secur) <> 16"
                    " or n_secur glob '*[^0-9]*'"), 0);
    EXPECT_EQ(count("select count(distinct n_secur) from Eleves"), 1200);
}

TEST_F(DemoSchool, RecordsHoldTogether)
{
    // Registration codes "yy/nnnn" of the year of entry.
    const QRegularExpression code(QStringLiteral("^\\d\\d/\\d{4}$"));
    for (int i = 0; i < 1200; i += 97) {
        const QString mat = database
                                ->scalar("select Mat from Eleves order by Mat limit 1 offset :i",
                                         {{"i", i}})
                                .toString();
        EXPECT_TRUE(code.match(mat).hasMatch()) << mat.toStdString();
    }
    EXPECT_EQ(count("select count(*) from Eleves e where not exists (select 1 from Classes c "
                    "where c.Niv = e.Niv and c.Numclass = e.NumClass)"),
              0);
    EXPECT_EQ(count("select count(*) from Classes where Class <> Niv || '.م.' || Numclass"), 0);
    // Each class's head counts add up to its pupils.
    EXPECT_EQ(count("select count(*) from Classes c where TOTAL <> (select count(*) from Eleves e "
                    "where e.Niv = c.Niv and e.NumClass = c.Numclass) or TOTAL <> "
                    "coalesce(NgE, 0) + coalesce(NgDI, 0) + coalesce(NfE, 0) + coalesce(NfDI, 0)"),
              0);
    // Every grade line is taught by the teacher assigned to that class and subject.
    EXPECT_EQ(count("select count(*) from Note_Lig n where not exists (select 1 from Affect a "
                    "where a.NumProf = n.Profs and a.Niv = n.Niv and a.NumClass = n.NumClass "
                    "and a.NumMat = n.Matiere)"),
              0);
    // Head teachers are teachers of their class, marked as such.
    EXPECT_EQ(count("select count(*) from Classes c where not exists (select 1 from personns p "
                    "where p.Mat = c.Prof and p.Respclass = 1) or not exists (select 1 from "
                    "Affect a where a.NumProf = c.Prof and a.Niv = c.Niv "
                    "and a.NumClass = c.Numclass)"),
              0);
    // Results sheets agree with the grade lines: the yearly average of a level 1 to 3 pupil
    // decides promotion.
    EXPECT_EQ(count("select count(*) from Notes where Niv < 4 and MA >= 10 "
                    "and N_DesConsProf <> 1"),
              0);
    EXPECT_EQ(count("select count(*) from Notes where Niv < 4 and MA < 10 "
                    "and N_DesConsProf = 1"),
              0);
    EXPECT_GT(count("select count(*) from Notes where N_DesConsProf = 2"), 0);
    EXPECT_EQ(count("select count(*) from Note_Lig where A1 < 0 or A1 > 20 or C3 < 0 "
                    "or C3 > 20 or MA < 0 or MA > 20"),
              0);
    // Exempt lines are as the pupil file's exemption leaves them: no coefficient, no mark.
    EXPECT_GT(count("select count(*) from Note_Lig where Matiere = 100 and N_Obs3 = 101"), 0);
    QString marked;
    for (const char *t : {"1", "2", "3"}) {
        marked += QStringLiteral("%1(N_Obs%2 = 101 and coalesce(Coof%2, A%2, B%2, C%2, D%2) "
                                 "is not null)")
                      .arg(marked.isEmpty() ? QString() : QStringLiteral(" or "),
                           QLatin1String(t));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from Note_Lig where ") + marked), 0);
}

// Every row of a table with a running number has its own: the lists, lookups and prints keyed
// on it (the certificate's preparer, the registers, the school list) find the row chosen.
TEST_F(DemoSchool, EveryRowHasItsOwnNumber)
{
    int tables = 0;
    for (const schema::Layout &layout : schema::layouts()) {
        if (layout.home != schema::Home::Data || !database->tableExists(layout.def.name))
            continue;
        for (const db::FieldDef &f : layout.def.fields) {
            if (f.type != db::FieldType::AutoInc)
                continue;
            ++tables;
            SCOPED_TRACE((layout.def.name + '.' + f.name).toStdString());
            const QString sql = QStringLiteral("select count(*) from \"%1\" where \"%2\" is null")
                                    .arg(layout.def.name, f.name);
            EXPECT_EQ(count(sql), 0);
            EXPECT_EQ(count(QStringLiteral("select count(\"%2\") - count(distinct \"%2\") "
                                           "from \"%1\"")
                                .arg(layout.def.name, f.name)),
                      0);
        }
    }
    EXPECT_GE(tables, 8);
    EXPECT_GE(count(QStringLiteral("select count(*) from charges")), 3);
}

TEST_F(DemoSchool, TimetableHasNoClash)
{
    // Nobody in two places at once: no teacher, class or shared room twice in one slot.
    EXPECT_EQ(count("select count(*) from (select ProfMat, Num from XTmp group by ProfMat, Num "
                    "having count(*) > 1)"),
              0);
    EXPECT_EQ(count("select count(*) from (select Niv, Numclass, Num from XTmp "
                    "group by Niv, Numclass, Num having count(*) > 1)"),
              0);
    EXPECT_EQ(count("select count(*) from (select NumSall, Num from XTmp "
                    "where NumSall <> 'الملعب' group by NumSall, Num having count(*) > 1)"),
              0);
    // Each class gets its weekly hours, Sunday to Thursday, Tuesday afternoon free.
    EXPECT_EQ(count("select count(*) from Classes c where (select count(*) from XTmp x "
                    "where x.Niv = c.Niv and x.Numclass = c.Numclass) <> (select sum(Heures) "
                    "from Affect a where a.Niv = c.Niv and a.NumClass = c.Numclass)"),
              0);
    EXPECT_EQ(count("select count(*) from XTmp where J not between 2 and 6 or H not between 1 "
                    "and 8 or (J = 4 and H > 4) or Num <> 10 * J + H"),
              0);
}

TEST_F(DemoSchool, AbsencesFallOnSchoolDays)
{
    const int year = demoschool::Options().year;
    EXPECT_GT(summary.absences, 1000);
    // No Friday or Saturday, nothing in the winter holidays, nothing outside the year.
    EXPECT_EQ(count("select count(*) from Abs where strftime('%w', DateAbs) in ('5', '6')"), 0);
    EXPECT_EQ(count("select count(*) from Abs where DateAbs between :a and :b",
                    {{"a", QDate(year, 12, 18)}, {"b", QDate(year + 1, 1, 4)}}),
              0);
    EXPECT_EQ(count("select count(*) from Abs where DateAbs <= :start or DateFin < DateAbs",
                    {{"start", QDate(year, 9, 1)}}),
              0);
    // A pupil is never recorded absent twice on one day.
    EXPECT_EQ(count("select count(*) from (select Mat, DateAbs from Abs group by Mat, DateAbs "
                    "having count(*) > 1)"),
              0);
}

TEST_F(DemoSchool, TheDataModuleOpensIt)
{
    createData1();
    Data1->Data.setFolder(folder);
    Data1->Data.open();
    int opened = 0;
    EXPECT_NO_THROW(Data1->openStartupDatasets([&opened] { ++opened; }));
    EXPECT_GT(opened, 0);
    ASSERT_TRUE(Data1->Divs.locate(QStringLiteral("Niv"), 1));
    ASSERT_TRUE(Data1->classes.locate(QStringLiteral("NumClass"), 3));
    EXPECT_EQ(Data1->eleves.recordCount(), 30);
    EXPECT_EQ(Data1->eleves.field(QStringLiteral("Niv")).asInteger(), 1);
    EXPECT_EQ(Data1->eleves.field(QStringLiteral("NumClass")).asInteger(), 3);
    EXPECT_EQ(Data1->ElevesTous.recordCount(), 1200);
}

// The stored grades are what the program itself computes from the marks: rewriting a
// pupil's results sheet through the data module changes none of it.
TEST_F(DemoSchool, ResultsSheetsAreThoseTheProgramComputes)
{
    const QStringList fields = {
        "SCoof1", "SCoof2", "SCoof3", "Sm1",   "Sm2",      "Sm3",            "Smcf1",
        "Smcf2",  "Smcf3",  "SSMA",   "SMCFA", "SMCFR",    "SMR",            "SCoofR",
        "SMT1",   "SMT2",   "SMT3",   "SMT12", "ML",       "MS",             "ML2",
        "MS2",    "SCL",    "SCS",    "SMA",   "PASS",     "M_BEF",          "M1",
        "M2",     "M3",     "MA",     "MA0",   "N_Ijaza1", "N_ObsConsProf2"};
    // The decision (N_DesConsProf) is the third-term council's, taken on the stored ranking key
    // of the fourth year (M_Pass); a rewrite proposes one again from the admission average.
    createData1();
    Data1->Data.setFolder(folder);
    Data1->Data.open();
    Data1->openStartupDatasets();
    // Whatever the rewrite writes goes back at the end.
    db::Transaction keep(Data1->Data);
    int sheets = 0;
    for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
        for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
            Data1->eleves.first();
            for (int i = 0; i < 4 && !Data1->eleves.eof(); ++i, Data1->eleves.next()) {
                const std::string mat = Data1->eleves.field("Mat").asString().toStdString();
                ASSERT_FALSE(Data1->Notes.isEmpty()) << mat;
                QMap<QString, QString> stored;
                for (const QString &f : fields)
                    stored.insert(f, Data1->Notes.field(f).asString());
                Data1->rewriteResultsSheet();
                Data1->Notes.refresh();
                for (const QString &f : fields) {
                    EXPECT_EQ(Data1->Notes.field(f).asString().toStdString(),
                              stored.value(f).toStdString())
                        << mat << ' ' << f.toStdString();
                }
                // And the grade lines hold what storing them copies in.
                for (Data1->Note_Lig.first(); !Data1->Note_Lig.eof(); Data1->Note_Lig.next()) {
                    for (const char *name : {"1", "2", "3", "A", "A0"}) {
                        const QString copy = QStringLiteral("M") + QLatin1String(name);
                        const QString derived = QStringLiteral("Mm") + QLatin1String(name);
                        EXPECT_EQ(Data1->Note_Lig.field(copy).asString().toStdString(),
                                  Data1->Note_Lig.field(derived).asString().toStdString())
                            << mat << " subject "
                            << Data1->Note_Lig.field("Matiere").asInteger() << ' '
                            << copy.toStdString();
                    }
                }
                ++sheets;
            }
        }
    }
    EXPECT_EQ(sheets, 160);
}

// The councils of the three terms were held through the program's own preparation, the year's
// movements happened, and last year's folder stands beside the school.
TEST_F(DemoSchool, IsASchoolAtTheEndOfItsYear)
{
    EXPECT_EQ(summary.councils, 3);
    const int sheets = count("select count(*) from Notes");
    ASSERT_EQ(sheets, 1200);
    // Every pupil ranked in his class and level each term and over the year, within the
    // class's head count.
    const struct
    {
        const char *field;
        int most; // a class's or a level's head count
    } ranks[] = {{"PosT1", 30}, {"PosT2", 30}, {"PosT3", 30}, {"PosT", 30},
                 {"PosA1", 300}, {"PosA3", 300}, {"PosA", 300}};
    for (const auto &rank : ranks) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from Notes where %1 between 1 and %2")
                            .arg(QLatin1String(rank.field))
                            .arg(rank.most)),
                  sheets)
            << rank.field;
    }
    // The best of each class is first, and ties aside the ranks run to the head count.
    EXPECT_EQ(count("select count(*) from Notes where PosT3 = 1"),
              count("select count(*) from Classes"));
    EXPECT_GT(count("select count(*) from Note_Lig where P >= 1"), 0);
    // The council remarks are words of the remark table, term by term.
    for (int t = 1; t <= 3; ++t) {
        const QString unknown = QStringLiteral(
            "select count(*) from Notes n where n.N_ObsConsProf%1 > 0 and not exists "
            "(select 1 from Observat o where o.Num = n.N_ObsConsProf%1 and o.Label <> '')")
                                    .arg(t);
        EXPECT_EQ(count(unknown), 0) << "term " << t;
        EXPECT_GT(count(QStringLiteral("select count(distinct N_ObsConsProf%1) from Notes")
                            .arg(t)),
                  3)
            << "term " << t;
    }
    // Decisions: promoted, repeating or leaving; the promoted fourth-years have a stream and
    // a receiving high school.
    EXPECT_EQ(count("select count(*) from Notes where N_DesConsProf not in (1, 2, 3)"), 0);
    EXPECT_GT(count("select count(*) from Notes where N_DesConsProf = 1"), 600);
    EXPECT_GT(count("select count(*) from Notes where N_DesConsProf = 2"), 0);
    const int promoted4 = count("select count(*) from Notes where Niv = 4 and N_DesConsProf = 1");
    EXPECT_GT(promoted4, 0);
    EXPECT_EQ(count("select count(*) from Notes n join Lycees l on l.Num = n.N_Lyce "
                    "where n.Niv = 4 and n.N_DesConsProf = 1 and l.Label <> ''"),
              promoted4);
    EXPECT_EQ(count("select count(*) from Notes where Niv = 4 and N_DesConsProf = 1 "
                    "and N_ChoixFinal not in (11, 12)"),
              0);

    // A few of each movement, and the schools they name.
    EXPECT_EQ(count("select count(*) from Entrees"), summary.admissions);
    EXPECT_EQ(count("select count(*) from Sorties"), summary.departures);
    EXPECT_EQ(count("select count(*) from Eleves7"), summary.registrations);
    EXPECT_EQ(count("select count(*) from Sortie7"), summary.leavers);
    EXPECT_EQ(count("select count(*) from Diciplin"), summary.disciplinaryCases);
    for (int n : {summary.admissions, summary.departures, summary.registrations, summary.leavers,
                  summary.disciplinaryCases})
        EXPECT_GT(n, 0);
    EXPECT_EQ(count("select count(*) from ConsDecip c join Eleves e on e.Mat = c.Mat"), 1);
    EXPECT_EQ(count("select count(*) from Entrees e left join Cem c on c.Num = e.DernierEts "
                    "where c.Label is null or c.Label = ''"),
              0);
    EXPECT_EQ(count("select count(*) from Sorties s left join Cem c on c.Num = s.NewEts "
                    "where c.Label is null or c.Label = ''"),
              0);
    // Movements are of pupils off the roll.
    EXPECT_EQ(count("select count(*) from Sorties s join Eleves e on e.Mat = s.Mat"), 0);

}

// The two previous years' folders hold the school as it was: this year's pupils one and two
// levels lower (a repeater at his own level last year, failed), this year's first-years not yet
// there, the fourth-years of those years who have left, and the marks and decisions that
// brought everyone where he is now.
TEST_F(DemoSchool, PastYearsHoldThePupilsOneAndTwoLevelsLower)
{
    const struct
    {
        const char *folder;
        int ann1;
    } years[] = {{"../2024-2025", 2024}, {"../2023-2024", 2023}};
    for (const auto &year : years) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(year.folder));
        ASSERT_TRUE(QFile::exists(QDir(path).filePath(QStringLiteral("school.db"))))
            << path.toStdString();
        db::Database past(QStringLiteral("past"), path);
        past.open();
        EXPECT_EQ(past.scalar("select Ann1 from Societe").toInt(), year.ann1);
        EXPECT_EQ(past.scalar("select Ann2 from Societe").toInt(), year.ann1 + 1);
        EXPECT_EQ(past.scalar("select count(*) from Notes").toInt(),
                  past.scalar("select count(*) from Eleves").toInt());
        EXPECT_EQ(past.scalar("select count(*) from Notes where MA is null").toInt(), 0);
    }
    database->attach(QStringLiteral("last"), QDir(folder).filePath(QStringLiteral("../2024-2025")));
    database->attach(QStringLiteral("before"),
                     QDir(folder).filePath(QStringLiteral("../2023-2024")));
    const auto both = qScopeGuard([] {
        database->detach(QStringLiteral("last"));
        database->detach(QStringLiteral("before"));
    });
    const QString repeater = QStringLiteral("e.Redoublant = 'نعم'");
    const int repeaters = count(QStringLiteral("select count(*) from Eleves e where %1")
                                    .arg(repeater));
    ASSERT_GT(repeaters, 50);
    // Last year: promoted a level lower, or failed at the same level.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eleves e join last.Notes n "
                                   "on n.Mat = e.Mat where not %1 and n.Niv = e.Niv - 1 "
                                   "and n.N_DesConsProf = 1 and n.MA >= 10")
                        .arg(repeater)),
              count(QStringLiteral("select count(*) from Eleves e where not %1 and e.Niv > 1")
                        .arg(repeater)));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eleves e join last.Notes n "
                                   "on n.Mat = e.Mat where %1 and n.Niv = e.Niv "
                                   "and n.N_DesConsProf = 2")
                        .arg(repeater)),
              repeaters);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eleves e join last.Eleves l "
                                   "on l.Mat = e.Mat where e.Niv = 1 and not %1")
                        .arg(repeater)),
              0);
    // Two years back, everyone a level lower again, promoted.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Eleves e join before.Notes n "
                                   "on n.Mat = e.Mat where n.Niv = e.Niv - 2 + (%1) "
                                   "and n.N_DesConsProf = 1")
                        .arg(repeater)),
              count(QStringLiteral("select count(*) from Eleves e where e.Niv - 2 + (%1) >= 1")
                        .arg(repeater)));
    // Last year's fourth-years who have left, a whole level of them, were third-years the year
    // before.
    const int left = count("select count(*) from last.Eleves l where l.Niv = 4 "
                           "and not exists (select 1 from Eleves e where e.Mat = l.Mat)");
    EXPECT_GT(left, 250);
    EXPECT_EQ(count("select count(*) from last.Eleves l join before.Notes n on n.Mat = l.Mat "
                    "where l.Niv = 4 and n.Niv = 3 and not exists "
                    "(select 1 from Eleves e where e.Mat = l.Mat)"),
              left);
    // So every fourth-year's third-year averages are in one of the two years, subject by
    // subject (Tamazight aside: only some classes learn it, and classes were mixed anew; an
    // exempt pupil's physical education has no average).
    EXPECT_EQ(count("select count(*) from Note_Lig g where g.Niv = 4 and g.Matiere <> 120 "
                    "and not exists "
                    "(select 1 from last.Note_Lig a where a.Mat = g.Mat and a.Matiere = g.Matiere "
                    "and a.Niv = 3) and not exists (select 1 from "
                    "before.Note_Lig a where a.Mat = g.Mat and a.Matiere = g.Matiere "
                    "and a.Niv = 3)"),
              0);
}

TEST(DemoSchoolGeneration, SameSeedSameSchoolOtherSeedOtherPupils)
{
    testsupport::WorkDir work;
    demoschool::generate(work.filePath("a"));
    demoschool::generate(work.filePath("b"));
    demoschool::Options other;
    other.seed = 7;
    demoschool::generate(work.filePath("c"), other);
    auto bytes = [&work](const char *folder) {
        QFile f(work.filePath(QString::fromLatin1(folder) + "/school.db"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_FALSE(bytes("a").isEmpty());
    EXPECT_EQ(bytes("a"), bytes("b"));
    EXPECT_NE(bytes("a"), bytes("c"));
}

TEST(DemoSchoolGeneration, SizeMultipliesTheSchool)
{
    testsupport::WorkDir work;
    demoschool::Options twice;
    twice.size = 2;
    // This year's school is what grows; its past years would only triple the time.
    twice.pastYears = false;
    const demoschool::Summary summary = demoschool::generate(work.filePath("DATA"), twice);
    EXPECT_EQ(summary.classes, 80);
    EXPECT_EQ(summary.pupils, 2400);
    EXPECT_EQ(summary.teachers, 120);
    EXPECT_EQ(summary.missedSlots, 0);
    db::Database database(QStringLiteral("check"), work.filePath("DATA"));
    const auto count = [&database](const char *sql) { return database.scalar(sql).toInt(); };
    // Twenty classes of thirty a level, each with its results sheets and its timetable.
    EXPECT_EQ(count("select count(*) from (select Niv from Classes group by Niv "
                    "having count(*) = 20)"),
              4);
    EXPECT_EQ(count("select count(*) from (select Niv, NumClass from Eleves "
                    "group by Niv, NumClass having count(*) <> 30)"),
              0);
    EXPECT_EQ(count("select count(*) from Notes"), 2400);
    EXPECT_EQ(count("select count(*) from Classes c where (select count(*) from XTmp x "
                    "where x.Niv = c.Niv and x.Numclass = c.Numclass) <> (select sum(Heures) "
                    "from Affect a where a.Niv = c.Niv and a.NumClass = c.Numclass)"),
              0);
    EXPECT_EQ(count("select count(*) from (select ProfMat, Num from XTmp group by ProfMat, Num "
                    "having count(*) > 1)"),
              0);
    EXPECT_EQ(count("select count(distinct Mat) from Eleves"), 2400);
}

TEST(DemoSchoolGeneration, LeavesAnExistingSchoolAlone)
{
    testsupport::WorkDir work;
    const QString folder = work.filePath("DATA");
    demoschool::Options first;
    first.year = 2023;
    demoschool::generate(folder, first);
    EXPECT_THROW(demoschool::generate(folder), db::Error);
    db::Database database(QStringLiteral("check"), folder);
    EXPECT_EQ(database.scalar("select Ann1 from Societe").toInt(), 2023);
    EXPECT_EQ(database.scalar("select count(*) from Eleves").toInt(), 1200);
}

// The councils' own data module does not take the place of one the caller has open.
TEST(DemoSchoolGeneration, KeepsTheCallersDataModule)
{
    testsupport::WorkDir work;
    TData1 *const open = createData1();
    demoschool::generate(work.filePath("DATA"));
    EXPECT_EQ(Data1, open);
    destroyData1();
    db::Database database(QStringLiteral("check"), work.filePath("DATA"));
    EXPECT_EQ(database.scalar("select count(*) from Notes where PosT3 >= 1").toInt(), 1200);
}

} // namespace
