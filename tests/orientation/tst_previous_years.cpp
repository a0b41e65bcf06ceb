// The third-year averages of the fourth-year pupils, taken from the two previous years' folders.
#include "data/schema/Schema.h"
#include "orientation/PreviousYears.h"
#include "platform/db/Database.h"
#include "tests/support/school/School.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace p = orientation::previous;
using testsupport::Row;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class PreviousYearsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        school = std::make_unique<testsupport::School>(); // 2024-2025
        school->addLevel(3, 1);
        school->addLevel(4, 2);
        base = school->workDir().path();
        promoted = fourth(1);
        repeater = fourth(2);
        both = fourth(1);
        unknown = fourth(2);
        // A third-year pupil of this year is not touched.
        third = school->addPupil({{"Niv", 3}});
        school->addResultsSheet(third, {{"M3am", 7.0}});
        school->addGradeLine(third, 10, {{"M3am", 7.0}});
        for (const QString &mat : {promoted, repeater, both, unknown}) {
            school->addGradeLine(mat, 10, {{"M3am", 1.0}});
            school->addGradeLine(mat, 40, {{"M3am", 1.0}});
        }
        school->addGradeLine(promoted, 999, {{"M3am", 1.0}}); // no orientation coefficients
        school->database().execSql(u("UPDATE CoofOrio SET Coof_L = 2, Coof_S = 4 WHERE NumMat = 10;"
                                     "UPDATE CoofOrio SET Coof_L = 5, Coof_S = 1 WHERE NumMat = 40;"
                                     "DELETE FROM CoofOrio WHERE NumMat = 999"));
    }

    QString fourth(int numClass)
    {
        const QString mat = school->addPupil({{"Niv", 4}, {"NumClass", numClass}});
        school->addResultsSheet(mat, {{"M3am", 1.0}});
        return mat;
    }

    // A year folder beside DATA with the pupils' results there: {Mat, level, {subject, MA}...,
    // annual MA}.
    struct Archived
    {
        QString mat;
        int level;
        double annual;
        QList<std::pair<int, double>> subjects;
    };
    void archive(const QString &name, const QList<Archived> &pupils)
    {
        const QString folder = base + u("/") + name;
        schema::createEmptySchool(folder);
        db::Database year(name, folder);
        year.open();
        for (const Archived &a : pupils) {
            year.execSql(u("INSERT INTO Notes (Mat, Niv, NumClass, MA) VALUES (:m, :n, 1, :a)"),
                         {{u("m"), a.mat}, {u("n"), a.level}, {u("a"), a.annual}});
            int order = 0;
            for (const auto &[subject, average] : a.subjects) {
                year.execSql(u("INSERT INTO Note_Lig (Mat, Niv, NumClass, \"Order\", Matiere, MA)"
                               " VALUES (:m, :n, 1, :o, :s, :a)"),
                             {{u("m"), a.mat}, {u("n"), a.level}, {u("o"), ++order},
                              {u("s"), subject}, {u("a"), average}});
            }
        }
        year.close();
    }

    QVariant line(const QString &mat, int subject, const char *field = "M3am")
    {
        return school->value(u("Note_Lig"), QString::fromLatin1(field),
                             {{"Mat", mat}, {"Matiere", subject}});
    }
    QVariant sheet(const QString &mat)
    {
        return school->value(u("Notes"), u("M3am"), {{"Mat", mat}});
    }

    p::Fetch fetch()
    {
        return p::fetchThirdYearAverages(school->database(), base, 2024, 2025);
    }

    std::unique_ptr<testsupport::School> school;
    QString base;
    QString promoted, repeater, both, unknown, third;
};

TEST_F(PreviousYearsTest, TheMostRecentYearAtLevelThreeWins)
{
    // Two years back: the repeater and the level-3 repeater were in level 3.
    archive(u("2022-2023"), {{repeater, 3, 11.5, {{10, 12.25}, {40, 13.5}}},
                             {both, 3, 8.0, {{10, 7.0}, {40, 9.0}}}});
    // Last year: the promoted pupil and the level-3 repeater at level 3, the repeater at 4.
    archive(u("2023-2024"), {{promoted, 3, 14.75, {{10, 15.5}}},
                             {both, 3, 10.5, {{10, 11.0}, {40, 10.0}}},
                             {repeater, 4, 9.0, {{10, 8.5}, {40, 9.5}}}});
    const p::Fetch f = fetch();
    EXPECT_TRUE(f.missing.isEmpty());
    EXPECT_TRUE(p::missingMessage(f).isEmpty());

    struct Case
    {
        QString mat;
        QVariant maths, arabic, annual;
    };
    const Case cases[] = {
        {promoted, 15.5, 1.0, 14.75}, // last year; no Arabic line there: kept
        {repeater, 12.25, 13.5, 11.5}, // two years back: last year he was at level 4
        {both, 11.0, 10.0, 10.5},      // the more recent year
        {unknown, 1.0, 1.0, 1.0},      // in neither: his typed values stay
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mat.toStdString());
        EXPECT_EQ(line(c.mat, 10).toDouble(), c.maths.toDouble());
        EXPECT_EQ(line(c.mat, 40).toDouble(), c.arabic.toDouble());
        EXPECT_EQ(sheet(c.mat).toDouble(), c.annual.toDouble());
        // Every line gets its orientation coefficients.
        EXPECT_EQ(line(c.mat, 10, "Coof_L").toInt(), 2);
        EXPECT_EQ(line(c.mat, 10, "Coof_S").toInt(), 4);
        EXPECT_EQ(line(c.mat, 40, "Coof_L").toInt(), 5);
        EXPECT_EQ(line(c.mat, 40, "Coof_S").toInt(), 1);
    }
    EXPECT_EQ(line(promoted, 999, "Coof_L").toInt(), 0);
    EXPECT_EQ(line(promoted, 999, "Coof_S").toInt(), 0);
    EXPECT_EQ(line(third, 10).toDouble(), 7.0);
    EXPECT_EQ(sheet(third).toDouble(), 7.0);
    EXPECT_EQ(f.lines, 9);
    EXPECT_EQ(f.linesFound, 5);
    EXPECT_EQ(f.sheets, 4);
    EXPECT_EQ(f.sheetsFound, 3);
}

TEST_F(PreviousYearsTest, AMissingYearIsReportedAndGivesNothing)
{
    // Only last year: the repeater (level 4 there) finds nothing and keeps his values.
    archive(u("2023-2024"), {{promoted, 3, 14.75, {{10, 15.5}, {40, 16.0}}},
                             {repeater, 4, 9.0, {{10, 8.5}}}});
    // A folder of the right name without a database is as missing as no folder.
    QDir(base).mkdir(u("2022-2023"));
    const p::Fetch f = fetch();
    ASSERT_EQ(f.missing.size(), 1);
    EXPECT_EQ(f.missing[0], base + u("\\2022-2023"));
    EXPECT_TRUE(p::missingMessage(f).contains(u("2022-2023")));
    EXPECT_FALSE(QFileInfo::exists(base + u("/2022-2023/school.db")));
    EXPECT_EQ(line(promoted, 10).toDouble(), 15.5);
    EXPECT_EQ(line(promoted, 40).toDouble(), 16.0);
    EXPECT_EQ(sheet(promoted).toDouble(), 14.75);
    EXPECT_EQ(line(repeater, 10).toDouble(), 1.0);
    EXPECT_EQ(sheet(repeater).toDouble(), 1.0);
    EXPECT_EQ(line(promoted, 10, "Coof_L").toInt(), 2);
}

TEST_F(PreviousYearsTest, WithNoArchiveOnlyTheCoefficientsAreWritten)
{
    const p::Fetch f = fetch();
    EXPECT_EQ(f.missing, (QStringList{base + u("\\2022-2023"), base + u("\\2023-2024")}));
    EXPECT_EQ(f.linesFound, 0);
    EXPECT_EQ(line(both, 10).toDouble(), 1.0);
    EXPECT_EQ(line(both, 40, "Coof_L").toInt(), 5);
    EXPECT_EQ(sheet(both).toDouble(), 1.0);
}

TEST_F(PreviousYearsTest, AFolderPointedAtBeforeIsNotReadOnceItIsGone)
{
    archive(u("2023-2024"), {{promoted, 3, 14.75, {{10, 15.5}}}});
    fetch();
    EXPECT_EQ(line(promoted, 10).toDouble(), 15.5);
    // The office types a value, and the year's folder goes away.
    school->database().execSql(u("UPDATE Note_Lig SET M3am = 3 WHERE Mat = :m AND Matiere = 10"),
                               {{u("m"), promoted}});
    ASSERT_TRUE(QDir(base + u("/2023-2024")).removeRecursively());
    const p::Fetch f = fetch();
    EXPECT_EQ(f.missing.size(), 2);
    EXPECT_EQ(line(promoted, 10).toDouble(), 3.0);
}

TEST(PreviousYears, ArchiveFolderNames)
{
    EXPECT_EQ(p::archiveFolder(u("C:\\VESKAN"), 2024, 2025, 1), u("C:\\VESKAN\\2023-2024"));
    EXPECT_EQ(p::archiveFolder(u("C:\\VESKAN"), 2024, 2025, 2), u("C:\\VESKAN\\2022-2023"));
}

// The fetch changes what the stream scores are made of (the third-year averages and the
// orientation coefficients): the scores follow. Lines without term marks: each line's
// preliminary and final orientation average is its third-year average over 3.
TEST_F(PreviousYearsTest, TheStreamScoresFollowTheFetchedAverages)
{
    archive(u("2023-2024"), {{promoted, 3, 13.0, {{10, 12.0}, {40, 15.0}}}});
    fetch();
    const auto score = [&](const char *field) {
        return school->value(u("Notes"), QString::fromLatin1(field), {{"Mat", promoted}})
            .toDouble();
    };
    // Letters: (4 x 2 + 5 x 5) / 7; science: (4 x 4 + 5 x 1) / 5. Subject 999 has no
    // coefficient.
    EXPECT_NEAR(score("ML2"), 33.0 / 7, 0.005);
    EXPECT_NEAR(score("ML"), 33.0 / 7, 0.005);
    EXPECT_NEAR(score("MS2"), 4.2, 1e-9);
    EXPECT_NEAR(score("MS"), 4.2, 1e-9);
    EXPECT_EQ(score("SCL"), 7);
    EXPECT_EQ(score("SCS"), 5);
    // Without an archive line, the typed 1.0 stays: (1/3 rounded) for the others.
    const double unknownScore =
        school->value(u("Notes"), u("ML2"), {{"Mat", unknown}}).toDouble();
    EXPECT_NEAR(unknownScore, 0.33, 0.005);
}

} // namespace
