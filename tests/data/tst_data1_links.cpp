// The master/detail chains of the data module as designed, on a small school.
#include "tests/data/tst_data1_fixture.h"

namespace {

// Decodes as UTF-8, which the Arabic labels expected below need.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Levels 1 and 2; classes 1.1, 1.2, 2.1; pupils A, B and a hidden H in 1.1, D in 1.2, E in
// 2.1; results sheets for A, B, D; grade lines A: 10 and 40, B: 10, D: 60.
class Data1LinksTest : public Data1Test
{
protected:
    // These rows are written before start(), so the startup datasets find them when they open.
    // Group 100 is what sets H apart from the other pupils, who are in group 0: eleves leaves H
    // out, but the head count of class 1.1 still includes it.
    void SetUp() override
    {
        Data1Test::SetUp();
        addClass(1, 1);
        addClass(1, 2);
        addClass(2, 1);
        addPupil(s("23/000A"), 1, 1);
        addPupil(s("23/000B"), 1, 1);
        addPupil(s("23/000H"), 1, 1, 100);
        addPupil(s("23/000D"), 1, 2);
        addPupil(s("23/000E"), 2, 1);
        addSheet(s("23/000A"), 1, 1);
        addSheet(s("23/000B"), 1, 1);
        addSheet(s("23/000D"), 1, 2);
        addLine(s("23/000A"), 1, 1, 10);
        addLine(s("23/000A"), 1, 1, 40);
        addLine(s("23/000B"), 1, 1, 10);
        addLine(s("23/000D"), 1, 2, 60);
    }

    // The connection has to be open before the startup datasets are. A test adds its own rows
    // before calling this, and opens for itself the datasets it needs beyond the startup ones.
    void start()
    {
        connect();
        Data1->openStartupDatasets();
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the calling test. Moving Divs also moves its classes and, through them, the pupils.
    void atLevel(db::Dataset &levels, int niv)
    {
        ASSERT_TRUE(levels.locate(s("Niv"), niv));
    }
    // Finds a pupil only among those of the current class, so the level and class must be set
    // first. Tests that skip classes.first() rely on the level change landing on the first class,
    // 1.1 for level 1.
    void atPupil(const char *mat) { ASSERT_TRUE(Data1->eleves.locate(s("Mat"), s(mat))); }
};

} // namespace

TEST_F(Data1LinksTest, AClassShowsItsPupils)
{
    start();
    atLevel(Data1->Divs, 1);
    EXPECT_EQ(column(Data1->classes, s("Numclass")), QStringList({s("1"), s("2")}));
    // Reading the class column ran classes to its end, so it has to go back to 1.1 before the
    // pupils are compared.
    Data1->classes.first();
    EXPECT_EQ(column(Data1->eleves, s("Mat")), QStringList({s("23/000A"), s("23/000B")}));
    Data1->classes.next();
    EXPECT_EQ(column(Data1->eleves, s("Mat")), QStringList({s("23/000D")}));
    atLevel(Data1->Divs, 2);
    EXPECT_EQ(column(Data1->classes, s("Numclass")), QStringList({s("1")}));
    // No first() is needed on classes here: 2.1 is the only class of the level and stays current
    // after the column has been read to its end.
    EXPECT_EQ(column(Data1->eleves, s("Mat")), QStringList({s("23/000E")}));
}

TEST_F(Data1LinksTest, APupilShowsHisResultsSheetAndGradeLines)
{
    start();
    atLevel(Data1->Divs, 1);
    Data1->classes.first();
    atPupil("23/000A");
    EXPECT_EQ(column(Data1->Notes, s("Mat")), QStringList({s("23/000A")}));
    EXPECT_EQ(column(Data1->Note_Lig, s("Matiere")), QStringList({s("10"), s("40")}));
    // Opened once and left open, so the second check on it, for pupil B, shows that the sums are
    // read again when the pupil changes.
    Data1->Sum_Notes.open();
    EXPECT_EQ(column(Data1->Sum_Notes, s("Matiere")), QStringList({s("10"), s("40")}));

    atPupil("23/000B");
    EXPECT_EQ(column(Data1->Notes, s("Mat")), QStringList({s("23/000B")}));
    EXPECT_EQ(column(Data1->Note_Lig, s("Matiere")), QStringList({s("10")}));
    EXPECT_EQ(column(Data1->Sum_Notes, s("Matiere")), QStringList({s("10")}));

    // A pupil without a results sheet has no grade lines to show either.
    atLevel(Data1->Divs, 2);
    EXPECT_EQ(Data1->eleves.field(s("Mat")).asString(), s("23/000E"));
    EXPECT_TRUE(Data1->Notes.isEmpty());
    EXPECT_TRUE(Data1->Note_Lig.isEmpty());
}

TEST_F(Data1LinksTest, GradeLinesShowTheirSubjectName)
{
    start();
    atLevel(Data1->Divs, 1);
    atPupil("23/000A");
    Data1->Note_Lig.first();
    // Subject 10 is not inserted here; its name comes with the school the fixture creates.
    EXPECT_EQ(Data1->Note_Lig.field(s("NomMatiere")).asString(), s("الرياضيات"));
    // addLine stores no Nom, so this is the pupil's name, which addPupil made equal to Mat.
    EXPECT_EQ(Data1->Note_Lig.field(s("Nom")).asString(), s("23/000A"));
}

TEST_F(Data1LinksTest, PupilRecordsFollowThePupil)
{
    const int absA = 7;
    sql(s("insert into Abs (Mat, Niv, NumAbs, DateAbs) values ('23/000A', 1, :n, '2024-01-10')"),
        {{"n", absA}});
    sql(s("insert into Abs (Mat, Niv, NumAbs, DateAbs) values ('23/000B', 1, 8, '2024-01-11')"));
    sql(s("insert into Avis (Mat, Numabs, Num) values ('23/000A', :n, 1)"), {{"n", absA}});
    sql(s("insert into Avis (Mat, Numabs, Num) values ('23/000A', :n, 2)"), {{"n", absA}});
    // Same pupil, but absence 99 is not the one shown. It must stay out of Avis, which proves that
    // the link goes by absence number and not by pupil alone.
    sql(s("insert into Avis (Mat, Numabs, Num) values ('23/000A', 99, 1)"));
    start();
    atLevel(Data1->Divs, 1);
    Data1->AbsEleves.open();
    Data1->Avis.open();
    atPupil("23/000A");
    // Stored as 2024-01-10, the date reads day first through the dataset.
    EXPECT_EQ(column(Data1->AbsEleves, s("DateAbs")), QStringList({s("10/01/2024")}));
    // Avis follows the current absence, so AbsEleves goes back to its first row after being read
    // to the end.
    Data1->AbsEleves.first();
    EXPECT_EQ(column(Data1->Avis, s("Num")), QStringList({s("1"), s("2")}));
    atPupil("23/000B");
    EXPECT_EQ(column(Data1->AbsEleves, s("DateAbs")), QStringList({s("11/01/2024")}));
    // B's absence 8 has no notice, so the notices of A must disappear with the move.
    EXPECT_TRUE(Data1->Avis.isEmpty());
}

// Two chains run side by side: Divs, classes and eleves on the pupil side, Divs2, Classes2 and
// Table1 on the class side. The pupil side is parked on level 1 and pupil B, the class side then
// goes through A and on to level 2, and the last checks would show any cursor the two had in
// common.
TEST_F(Data1LinksTest, ClassSideMovesWithoutThePupilSide)
{
    sql(s("insert into BEF (Mat, Matiere, \"Order\", Note, CoofBef) "
          "values ('23/000A', 10, 1, 12.5, 4)"));
    // Gives all pupils the same code, so that sysnom has a label to find whichever row is current.
    sql(s("update Eleves set Sys = 1"));
    start();
    Data1->Status.open(); // on demand: the regime labels
    atLevel(Data1->Divs, 1);
    atPupil("23/000B");

    Data1->Table2.open();
    atLevel(Data1->Divs2, 1);
    EXPECT_EQ(column(Data1->Classes2, s("Numclass")), QStringList({s("1"), s("2")}));
    Data1->Classes2.first();
    EXPECT_EQ(column(Data1->Table1, s("Mat")), QStringList({s("23/000A"), s("23/000B")}));
    EXPECT_EQ(Data1->Table2.recordCount(), 3);
    Data1->Table1.first();
    // The pupil's own fields, and a label looked up by one of them.
    EXPECT_EQ(Data1->Table1.field(s("Nom")).asString(), s("23/000A"));
    EXPECT_EQ(Data1->Table1.field(s("sysnom")).asString(), s("خارجي"));
    EXPECT_EQ(column(Data1->BEF, s("Note")), QStringList({s("12.5")}));
    Data1->Table1.next();
    // Only A was given a BEF row, so stepping on to B must empty it.
    EXPECT_TRUE(Data1->BEF.isEmpty());

    atLevel(Data1->Divs2, 2);
    // E is the only pupil of level 2 and has no results sheet; no row is expected here.
    EXPECT_TRUE(Data1->Table1.isEmpty());
    // The pupil side stays where it was.
    EXPECT_EQ(Data1->Divs.field(s("Niv")).asInteger(), 1);
    EXPECT_EQ(Data1->eleves.field(s("Mat")).asString(), s("23/000B"));
    EXPECT_EQ(column(Data1->Note_Lig, s("Matiere")), QStringList({s("10")}));
}

// The two sheets lie in different classes, so a link to a current class could show one of them at
// most. The three level 1 sheets from SetUp must be kept out by the filter, which leaves 2 of 5.
// Neither Mat has a row in Eleves, so the count does not depend on pupils either.
TEST_F(Data1LinksTest, FourthYearSheetsAreNotLinked)
{
    addClass(4, 1);
    addClass(4, 2);
    addSheet(s("20/0001"), 4, 1);
    addSheet(s("20/0002"), 4, 2);
    start();
    Data1->NootesOr.open();
    EXPECT_EQ(Data1->NootesOr.recordCount(), 2);
    EXPECT_EQ(Data1->NootesOr.filter(), s("Niv=4"));
}

TEST_F(Data1LinksTest, PupilDeletionsTakeThePupilCurrentInEleves)
{
    start();
    atLevel(Data1->Divs, 1);
    atPupil("23/000A");
    // Whatever row of the grade lines is current, the pupil of eleves is the one deleted.
    atPupil("23/000B");
    // Both deletions take their pupil from the current row of eleves, now B. Of the lines A 10, A
    // 40, B 10 and D 60 only B's goes, and of the three sheets two remain.
    Data1->DelNote_Lig.execSql();
    Data1->DelNotes.execSql();
    EXPECT_EQ(Data1->Data.scalar(s("select group_concat(distinct Mat) from Note_Lig")).toString(),
              s("23/000A,23/000D"));
    EXPECT_EQ(Data1->Data.scalar(s("select count(*) from Notes where Mat='23/000B'")).toInt(), 0);
    EXPECT_EQ(Data1->Data.scalar(s("select count(*) from Notes")).toInt(), 2);
}

TEST_F(Data1LinksTest, StaffRecordsFollowTheStaffMember)
{
    sql(s("insert into personns (Mat, Nature, Nom, Profess, Nummat) values "
          "(101, 1, 'T101', 52, 10), (102, 1, 'T102', 52, 40)"));
    sql(s("insert into Absences (Mat, Nature, Debut) values (101, 1, '2024-02-01'), "
          "(101, 1, '2024-03-01'), (102, 1, '2024-04-01')"));
    sql(s("insert into carriere (Mat, Nature, Annees, Mois, Jours) values "
          "(101, 1, 2, 3, 10), (101, 1, 1, 11, 25), (102, 1, 5, 0, 0)"));
    start();
    Data1->TCarr.open();
    ASSERT_TRUE(Data1->Personnels.locate(s("Mat"), 101));
    EXPECT_EQ(Data1->Absences.recordCount(), 2);
    // TCarr adds up the career rows of the current staff member, field by field and without
    // carrying over: 2 + 1 years, 3 + 11 = 14 months and 10 + 25 = 35 days. The 14 months do not
    // become a year and two months.
    EXPECT_EQ(Data1->TCarr.field(s("annees")).asInteger(), 3);
    EXPECT_EQ(Data1->TCarr.field(s("mois")).asInteger(), 14);
    EXPECT_EQ(Data1->TCarr.field(s("jours")).asInteger(), 35);
    ASSERT_TRUE(Data1->Personnels.locate(s("Mat"), 102));
    EXPECT_EQ(Data1->Absences.recordCount(), 1);
    EXPECT_EQ(Data1->TCarr.field(s("annees")).asInteger(), 5);
}

TEST_F(Data1LinksTest, SubjectShowsItsTeachersAndTheirAssignments)
{
    // 103 teaches mathematics as main and second subject: listed once.
    sql(s("insert into personns (Mat, Nature, Nom, Nummat, Nummat2) values "
          "(101, 1, 'T101', 10, 0), (102, 1, 'T102', 40, 10), (103, 1, 'T103', 10, 10), "
          "(104, 1, 'T104', 40, 0)"));
    sql(s("insert into Affect (NumProf, Niv, NumClass, NumMat, \"Order\", Groupe) values "
          "(101, 1, 1, 10, 1, 0), (101, 1, 2, 10, 1, 0), (102, 2, 1, 10, 1, 0), "
          "(101, 1000, 0, 10, 1, 0)"));
    start();
    ASSERT_TRUE(Data1->matieres.locate(s("NumMat"), 10));
    // A teacher is listed when either Nummat or Nummat2 is the subject: 101 by the first, 102 by
    // the second, 103 by both. 104 has only subject 40.
    EXPECT_EQ(column(Data1->Query200, s("mat")), QStringList({s("101"), s("102"), s("103")}));
    ASSERT_TRUE(Data1->Query200.locate(s("mat"), 101));
    // The row with Niv 1000 counts here, along with classes 1.1 and 1.2; affectsCEM is the dataset
    // that leaves such rows out.
    EXPECT_EQ(Data1->affects.recordCount(), 3);
    // The class's head count comes from ClassCount: 1.1 holds three pupils, hidden or not.
    ASSERT_TRUE(Data1->affects.locate(s("Niv;NumClass"), {1, 1}));
    EXPECT_EQ(Data1->affects.field(s("Nomb")).asInteger(), 3);
    ASSERT_TRUE(Data1->Query200.locate(s("mat"), 102));
    EXPECT_EQ(column(Data1->affects, s("Niv")), QStringList({s("2")}));

    ASSERT_TRUE(Data1->matieres.locate(s("NumMat"), 40));
    EXPECT_EQ(column(Data1->Query200, s("mat")), QStringList({s("102"), s("104")}));
}

TEST_F(Data1LinksTest, ClassTeachersNeverShowDutyRows)
{
    sql(s("insert into Affect (NumProf, Niv, NumClass, NumMat, \"Order\", Groupe) values "
          "(101, 1, 1, 10, 1, 0), (102, 1, 1, 40, 1, 0), (101, 1000, 1, 10, 1, 0)"));
    start();
    atLevel(Data1->Divs, 1);
    Data1->classes.first();
    EXPECT_EQ(column(Data1->affectsCEM, s("NumProf")), QStringList({s("101"), s("102")}));
    // While linked to class 1.1, the link alone would already hide the row with Niv 1000. With the
    // link removed, 2 of the 3 rows must still be all there is, so the exclusion belongs to the
    // dataset itself.
    Data1->affectsCEM.setMasterSource(nullptr);
    EXPECT_EQ(Data1->affectsCEM.recordCount(), 2);
}

TEST_F(Data1LinksTest, OrientationCodesKeepDuplicatesAndTheFirstWins)
{
    sql(s("insert into Oriont (Num, Label) values (5, 'stream five')"));
    sql(s("update Notes set N_ChoixFinal = 5 where Mat = '23/000A'"));
    start();
    const int both = Data1->Data.scalar(s("select count(*) from Oriont")).toInt()
                     + Data1->Data.scalar(s("select count(*) from Decision")).toInt();
    // The plain sum of both tables: no row may be merged or dropped because its code occurs twice.
    EXPECT_EQ(Data1->Orio_Des.recordCount(), both);
    atLevel(Data1->Divs, 1);
    atPupil("23/000A");
    // The label for code 5 has to be the one from the Oriont row inserted above.
    EXPECT_EQ(Data1->Notes.field(s("ChoixFinal")).asString(), s("stream five"));
}

// One table seen three ways: XTmp1 follows the class in classes3, XTmp2 the teacher in Personnels
// and XTmp3 the room in salles.
TEST_F(Data1LinksTest, TimetableViewsFollowClassTeacherAndRoom)
{
    sql(s("insert into personns (Mat, Nature, Nom, Nummat) values (101, 1, 'T101', 10), "
          "(102, 1, 'T102', 40)"));
    sql(s("insert into Salles (Numsall) values ('S1'), ('S2')"));
    sql(s("insert into XTmp (Niv, Numclass, GROUPE, Num, ProfMat, NumMat, NumSall) values "
          "(1, 1, 0, 11, 101, 10, 'S1'), (1, 1, 0, 12, 102, 40, 'S2'), "
          "(1, 2, 0, 11, 102, 40, 'S2')"));
    start();
    for (db::Dataset *view : {&Data1->XTmp1, &Data1->XTmp2, &Data1->XTmp3})
        view->open();
    ASSERT_TRUE(Data1->classes3.locate(s("Niv;Numclass"), {1, 1}));
    EXPECT_EQ(column(Data1->XTmp1, s("Num")), QStringList({s("11"), s("12")}));
    Data1->XTmp1.first();
    // XTmp holds only the numbers 10 and 101; the subject and teacher names are looked up from
    // them.
    EXPECT_EQ(Data1->XTmp1.field(s("Matiere2")).asString(), s("الرياضيات"));
    EXPECT_EQ(Data1->XTmp1.field(s("NomProf")).asString(), s("T101"));
    ASSERT_TRUE(Data1->Personnels.locate(s("Mat"), 102));
    // The teacher's week in slot order.
    EXPECT_EQ(column(Data1->XTmp2, s("Numclass")), QStringList({s("2"), s("1")}));
    EXPECT_EQ(column(Data1->XTmp2, s("Num")), QStringList({s("11"), s("12")}));
    ASSERT_TRUE(Data1->salles.locate(s("Numsall"), s("S1")));
    EXPECT_EQ(column(Data1->XTmp3, s("ProfMat")), QStringList({s("101")}));
}

TEST_F(Data1LinksTest, EveryPupilDeletionRuns)
{
    sql(s("insert into Abs (Mat, Niv, NumAbs) values ('23/000A', 1, 7), ('23/000B', 1, 8)"));
    sql(s("insert into Avis (Mat, Numabs, Num) values ('23/000A', 7, 1), ('23/000A', 9, 1), "
          "('23/000B', 8, 1)"));
    sql(s("insert into Sante (Mat, Niv, Annee) values ('23/000A', 1, 'x'), ('23/000B', 1, 'x')"));
    sql(s("insert into Cycle (Mat) values ('23/000A'), ('23/000B')"));
    start();
    atLevel(Data1->Divs, 1);
    atPupil("23/000A");

    // The notices of the absence being deleted, and of no other.
    Data1->AbsEleves.open();
    // Works on the absence current in AbsEleves, which is why that dataset is opened first. A has
    // only absence 7, so the notice for 7 goes, while A's notice for 9 and B's for 8 stay.
    Data1->dellavis_AbsEleves.execSql();
    EXPECT_EQ(Data1->Data.scalar(s("select group_concat(Mat || ':' || Numabs) from "
                                   "(select Mat, Numabs from Avis order by Mat, Numabs)"))
                  .toString(),
              s("23/000A:9,23/000B:8"));

    // All of these run for pupil A, current in eleves. DelAvis still has work to do, since A's
    // notice for absence 9 is left over from the step above.
    for (db::Query *deletion :
         {&Data1->DelNotes, &Data1->DelNote_Lig, &Data1->DelBEF, &Data1->DelCycle,
          &Data1->DelAbs, &Data1->DelDicip, &Data1->DelAvis, &Data1->DelSante,
          &Data1->DelANotes}) {
        EXPECT_NO_THROW(deletion->execSql()) << deletion->name().toStdString();
    }
    // B has at least one row in each of these tables, so a deletion that ignored the pupil would
    // fail the second check. The other deletions in the list are only checked to run without
    // throwing.
    for (const char *table : {"Notes", "Note_Lig", "Cycle", "Abs", "Avis", "Sante"}) {
        const QString count = s("select count(*) from %1 where Mat = :m").arg(s(table));
        EXPECT_EQ(Data1->Data.scalar(count, {{"m", s("23/000A")}}).toInt(), 0) << table;
        EXPECT_GT(Data1->Data.scalar(count, {{"m", s("23/000B")}}).toInt(), 0) << table;
    }
}

TEST_F(Data1Test, PickersNeverWriteBack)
{
    connect();
    // Gives Affects00CEM a row to edit, and NumProf 7 is the key by which the stored row is found
    // again at the end.
    sql(QStringLiteral("insert into Affect (NumProf, Niv, NumClass, NumMat) values (7, 1, 1, 10)"));
    db::Table *pickers[] = {&Data1->Matieres00, &Data1->Affects00CEM};
    for (db::Table *picker : pickers) {
        picker->open();
        ASSERT_GT(picker->recordCount(), 0) << picker->name().toStdString();
        picker->edit();
        picker->field(QStringLiteral("NumMat")).setAsInteger(999);
        picker->post();
        // The edit must succeed within the picker, or the checks below would pass without proving
        // anything.
        EXPECT_EQ(picker->field(QStringLiteral("NumMat")).asInteger(), 999);
    }
    // Reads the database over a separate connection, opened after both posts, so it sees what is
    // stored and not what the pickers hold: no subject 999, and still 10 in the Affect row.
    db::Database other(QStringLiteral("other"), dataFolder);
    other.open();
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from Matieres where NumMat = 999"))
                  .toInt(),
              0);
    EXPECT_EQ(other.scalar(QStringLiteral("select NumMat from Affect where NumProf = 7")).toInt(),
              10);
}
