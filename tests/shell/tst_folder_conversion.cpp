#include "ShellTest.h"

#include "platform/db/DataFolder.h"
#include "shell/FolderConversion.h"

#include <QDir>
#include <QFile>

namespace {

namespace conversion = shell::conversion;

// A school whose older version left year folders named "SCHOOL" + years, with results and
// remuneration tables of older layouts.
class ConversionTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        pupil = school->addPupil({{"Nom", QStringLiteral("سليمان")}, {"Groupe", 2}});
        school->addResultsSheet(pupil, {{"MA", 13.5}, {"ML", 12}, {"Ct", 4}});
        teacher = school->addStaff();
        school->insert("Remuns", {{"Mat", teacher}, {"Nature", 1},
                                  {"Cadre", QStringLiteral("أستاذ")}, {"E11", "2019-09-01"}});
        makeOld(school->database());
    }

    QString base() const { return school->workDir().path(); }
    QString folder(const QString &name) const { return QDir(base()).filePath(name); }

    // The layouts of an older version: no Ct and no Groupe in Notes, no E11 in Remuns.
    static void makeOld(db::Database &database)
    {
        database.execSql("alter table Notes drop column Ct");
        database.execSql("alter table Notes drop column Groupe");
        database.execSql("alter table Remuns drop column E11");
    }
    // A year folder of the older version: a copy of the data, its own name kept in the rows.
    void yearFolder(const QString &name)
    {
        db::copyDataFolder(school->dataFolder(), folder(name));
        db::Database year("year", folder(name));
        year.execSql("update Notes set Annee = :n", {{"n", name}});
    }

    static bool isCurrent(db::Database &database)
    {
        const db::TableDef notes = database.tableDef("Notes");
        const db::TableDef remuns = database.tableDef("Remuns");
        return notes.field("Ct") && notes.field("Groupe") && remuns.field("E11")
               && notes.index("DX02") && remuns.index("m");
    }

    QString pupil;
    int teacher = 0;
};

TEST_F(ConversionTest, RenamesTheOldYearFoldersAndConvertsTheChain)
{
    for (const char *name : {"SCHOOL2012-2013", "SCHOOL2013-2014", "2014-2015", "2015-2016"})
        yearFolder(name);
    const conversion::Outcome outcome = conversion::run(base());
    EXPECT_EQ(outcome.renamed, QStringList({"2013-2014", "2012-2013"}));
    EXPECT_FALSE(QDir(folder("SCHOOL2012-2013")).exists());
    EXPECT_FALSE(QDir(folder("SCHOOL2013-2014")).exists());
    EXPECT_EQ(outcome.converted.size(), 5);
    for (const char *name : {"DATA", "2015-2016", "2014-2015", "2013-2014", "2012-2013"}) {
        SCOPED_TRACE(name);
        db::Database converted("converted", folder(name));
        EXPECT_TRUE(isCurrent(converted));
        // The rows stay; what the older layout lacked is empty; what it held is kept.
        EXPECT_EQ(converted.scalar("select count(*) from Notes").toInt(), 1);
        EXPECT_DOUBLE_EQ(converted.scalar("select MA from Notes").toDouble(), 13.5);
        EXPECT_DOUBLE_EQ(converted.scalar("select ML from Notes").toDouble(), 12);
        EXPECT_TRUE(converted.scalar("select Ct from Notes").isNull());
        EXPECT_EQ(converted.scalar("select count(*) from Remuns where Cadre = :c",
                                   {{"c", QStringLiteral("أستاذ")}})
                      .toInt(),
                  1);
        EXPECT_TRUE(converted.scalar("select E11 from Remuns").isNull());
        if (QString(name) != "DATA")
            EXPECT_TRUE(converted.scalar("select Annee from Notes").toString().endsWith(name));
        EXPECT_EQ(db::integrityCheck(QDir(folder(name)).filePath("school.db")), "ok");
    }
    EXPECT_TRUE(QDir(folder("SAVE2")).exists());
}

TEST_F(ConversionTest, AGapInTheYearsEndsTheChain)
{
    // No 2015-2016: only the data folder; 2016-2017, renamed, is converted on its own.
    yearFolder("SCHOOL2016-2017");
    yearFolder("SCHOOL2013-2014");
    const conversion::Outcome outcome = conversion::run(base());
    EXPECT_EQ(outcome.renamed, QStringList({"2016-2017", "2013-2014"}));
    db::Database data("data", school->dataFolder());
    db::Database last("last", folder("2016-2017"));
    db::Database left("left", folder("2013-2014"));
    EXPECT_TRUE(isCurrent(data));
    EXPECT_TRUE(isCurrent(last));
    EXPECT_FALSE(isCurrent(left));
}

TEST_F(ConversionTest, RunningTwiceKeepsTheRows)
{
    yearFolder("SCHOOL2015-2016");
    conversion::run(base());
    conversion::run(base());
    for (const char *name : {"DATA", "2015-2016"}) {
        db::Database converted("converted", folder(name));
        EXPECT_EQ(converted.scalar("select count(*) from Notes").toInt(), 1);
        EXPECT_EQ(converted.scalar("select count(*) from Remuns").toInt(), 1);
        EXPECT_DOUBLE_EQ(converted.scalar("select MA from Notes").toDouble(), 13.5);
    }
}

TEST_F(ConversionTest, ANameTakenAlreadyIsLeftAlone)
{
    yearFolder("SCHOOL2014-2015");
    school->workDir().writeFile("2014-2015/mine.txt", "a user's file");
    const conversion::Outcome outcome = conversion::run(base());
    EXPECT_TRUE(outcome.renamed.isEmpty());
    EXPECT_TRUE(QDir(folder("SCHOOL2014-2015")).exists());
    EXPECT_TRUE(QFile::exists(folder("2014-2015/mine.txt")));
}

// A year folder that cannot be converted stops the conversion: it stays as it was, and what
// was converted before stays converted; nothing is created in a folder without a database.
TEST_F(ConversionTest, AFailureStopsWithTheFolderAsItWas)
{
    yearFolder("2015-2016");
    yearFolder("2014-2015");
    school->workDir().writeFile("2013-2014/old.txt", "x");
    {
        // Two results sheets of one pupil, which the keyed table cannot hold.
        db::Database broken("broken", folder("2014-2015"));
        broken.execSql("create table N2 as select * from Notes");
        broken.execSql("insert into N2 select * from Notes");
        broken.deleteTable("Notes");
        broken.renameTable("N2", "Notes");
    }
    EXPECT_ANY_THROW(conversion::run(base()));
    db::Database data("data", school->dataFolder());
    db::Database year("year", folder("2015-2016"));
    db::Database broken("broken", folder("2014-2015"));
    EXPECT_TRUE(isCurrent(data));
    EXPECT_TRUE(isCurrent(year));
    EXPECT_FALSE(isCurrent(broken));
    EXPECT_EQ(broken.scalar("select count(*) from Notes").toInt(), 2);
    EXPECT_EQ(broken.scalar("select count(*) from Remuns").toInt(), 1);

    broken.execSql("delete from Notes where rowid = (select max(rowid) from Notes)");
    EXPECT_ANY_THROW(conversion::run(base()));
    EXPECT_FALSE(QFile::exists(folder("2013-2014/school.db")));
}

TEST_F(ConversionTest, F11OfTheStartDialogRunsItAndTellsTheEnd)
{
    yearFolder("SCHOOL2015-2016");
    startProgram();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        // What the start dialog's F11 runs.
        auto &start = dynamic_cast<TAB1 &>(dialog);
        ASSERT_TRUE(start.F11Action);
        start.F11Action();
    });
    script.answerMessage();
    auto *start = new TAB1(Main1);
    start->showModal();
    delete start;
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("العملية تمت بنجاح")}));
    db::Database year("year", folder("2015-2016"));
    EXPECT_TRUE(isCurrent(year));

    // A failure is shown as an error, and no success follows.
    school->workDir().writeFile("2014-2015/old.txt", "x");
    ui::ScriptedInteraction again;
    again.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        // What the start dialog's F11 runs.
        auto &start = dynamic_cast<TAB1 &>(dialog);
        ASSERT_TRUE(start.F11Action);
        start.F11Action();
    });
    again.answerMessage();
    start = new TAB1(Main1);
    start->showModal();
    delete start;
    ASSERT_EQ(again.texts().size(), 1);
    EXPECT_TRUE(again.texts().at(0).startsWith(QStringLiteral("لا توجد قاعدة بيانات في المجلد")));
    EXPECT_EQ(again.requests().last().icon, ui::Icon::Error);
}

} // namespace
