/*
 * Checks how subjects 52 and 53 are merged into subject 50 across the subject list (Matieres), the
 * grade lines (Note_Lig) and the teachers' assignments (Affect). SetUp() builds one school holding
 * the cases that the tests share. Most tests call migrate() straight on the school's database and
 * read the tables back, one of them after provoking a failure. The last goes through the start
 * dialog and the TMiseAJour1 window instead, once declining and once running the migration.
 */
#include "ShellTest.h"

#include "platform/ui/Controls.h"
#include "shell/MiseAJour1.h"
#include "shell/StartWindows.h"
#include "shell/SubjectMigration.h"

namespace {

namespace subjects = shell::subjects;

// A school of the earlier curriculum: history (52) and geography (53) apart.
class SubjectMigrationTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base runs first, as the lines below need its school.
        ShellTest::SetUp();
        school->addLevel(1, 1);
        school->addLevel(3, 1);
        school->addLevel(4, 1);
        school->addClass(1, 1);
        school->addClass(3, 1);
        school->addClass(4, 1);
        school->addSubject(52, 1, {{"NO", 11}, {"NomAr", QStringLiteral("التاريخ")}});
        school->addSubject(53, 1, {{"NO", 12}, {"NomAr", QStringLiteral("الجغرافيا")}});
        // Not one of the 14 listed subjects: its NO of 15 lets the list test see it moved to 115.
        school->addSubject(130, 1, {{"NO", 15}});
        // Removes any row of 50, so the one found after migrate() was written by it.
        school->database().execSql("delete from Matieres where NumMat = 50");
        civic = school->addStaff();
        history = school->addStaff();

        both = school->addPupil({{"Nom", QStringLiteral("كريم")}, {"Prenom", QStringLiteral("نبيل")}});
        school->addGradeLine(both, 51, {{"Profs", civic}, {"Ordre", 7}, {"sex", "ذكر"}});
        // Term 1: both averages; term 2: neither; term 3: only geography.
        school->addGradeLine(both, 52, {{"A1", 10}, {"B1", 12}, {"C1", 14}, {"M1", 12},
                                        {"M2", 0}, {"A3", 0}, {"M3", 0}, {"N_Obs1", 3},
                                        {"Abs1B", "2"}, {"P", 1.5}});
        school->addGradeLine(both, 53, {{"A1", 14}, {"B1", 16}, {"C1", 10}, {"M1", 14},
                                        {"M2", 0}, {"A3", 8}, {"M3", 9}, {"N_Obs1", 5}});
        lone = school->addPupil({{"Niv", 3}});
        school->addGradeLine(lone, 52, {{"M1", 11}, {"A1", 11}});
        senior = school->addPupil({{"Niv", 4}});
        school->addGradeLine(senior, 52, {{"M1", 9}});
        school->addGradeLine(senior, 53, {{"M1", 13}});

        // The only assignment with Class, Nombre and Heures filled in, so the test can tell that
        // the new row of 50 draws on this one and not on those of 52 and 53.
        school->insert("Affect", {{"NumProf", civic}, {"Niv", 1}, {"NumClass", 1},
                                  {"NumMat", 51}, {"Order", 2}, {"Groupe", 0},
                                  {"Class", QStringLiteral("1.م.1")}, {"Nombre", 30},
                                  {"Heures", 1}});
        school->insert("Affect", {{"NumProf", history}, {"Niv", 1}, {"NumClass", 1},
                                  {"NumMat", 52}, {"Order", 1}, {"Groupe", 0}});
        school->insert("Affect", {{"NumProf", history}, {"Niv", 1}, {"NumClass", 1},
                                  {"NumMat", 53}, {"Order", 1}, {"Groupe", 0}});
        school->insert("Affect", {{"NumProf", history}, {"Niv", 4}, {"NumClass", 1},
                                  {"NumMat", 52}, {"Order", 1}, {"Groupe", 0}});
    }

    QVariant line(const QString &mat, int subject, const char *field)
    {
        return school->value("Note_Lig", field, {{"Mat", mat}, {"Matiere", subject}});
    }

    // Staff numbers: civic teaches 51 and history teaches 52 and 53, until the migration gives
    // class 1 of level 1 to civic.
    int civic = 0;
    int history = 0;
    // Pupil keys, one for each merge case: both has lines of 52 and 53, lone (level 3) has 52
    // alone, and senior (level 4) must not be merged.
    QString both;
    QString lone;
    QString senior;
};

TEST_F(SubjectMigrationTest, WritesTheCurrentSubjectList)
{
    EXPECT_TRUE(subjects::needsMigration(school->database()));
    subjects::migrate(school->database());
    EXPECT_FALSE(subjects::needsMigration(school->database()));
    db::Database &d = school->database();
    EXPECT_EQ(d.scalar("select count(*) from Matieres where NumMat in (52, 53)").toInt(), 0);
    // The place in this array gives the expected NO: 50 stands at index 10, so its NO is 11, the
    // same number the merged grade lines carry as Order.
    const int codes[] = {40, 60, 70, 120, 10, 20, 30, 110, 41, 51, 50, 80, 90, 100};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(school->value("Matieres", "NO", {{"NumMat", codes[i]}}).toInt(), i + 1);
        EXPECT_EQ(school->value("Matieres", "P6", {{"NumMat", codes[i]}}).toInt(),
                  codes[i] == 41 ? 0 : codes[i]);
    }
    EXPECT_EQ(school->value("Matieres", "NomAr", {{"NumMat", 50}}).toString(),
              QStringLiteral("التاريخ والجغرافيا"));
    EXPECT_EQ(school->value("Matieres", "Coof4", {{"NumMat", 50}}).toInt(), 3);
    EXPECT_EQ(school->value("Matieres", "A2", {{"NumMat", 50}}).toInt(), 2);
    EXPECT_EQ(school->value("Matieres", "Bef", {{"NumMat", 110}}).toString(), "لا");
    EXPECT_EQ(school->value("Matieres", "R_nombre", {{"NumMat", 20}}).toInt(), 0);
    // A subject outside the list sorts after it.
    EXPECT_EQ(school->value("Matieres", "NO", {{"NumMat", 130}}).toInt(), 115);
}

TEST_F(SubjectMigrationTest, MergesHistoryAndGeographyOfLevelsOneToThree)
{
    // A line of 50 that exists already. Its A2 and M2 must survive, because both old lines have 0
    // for M2, while its D1 must be gone afterwards.
    school->addGradeLine(both, 50, {{"A2", 17}, {"M2", 17}, {"D1", 4}});
    int started = -1;
    int advanced = 0;
    // The two callbacks report progress: the first receives the total, the second is called once
    // for each step.
    subjects::migrate(school->database(),
                      {[&](int n) { started = n; }, [&] { ++advanced; }});
    // Two pupils are merged, both and lone; senior's level 4 is not counted. Starting from -1
    // tells a call that never came from a total of 0.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(advanced, 2);

    // Term 1: the means; term 2: as it was; term 3: geography alone has an average.
    EXPECT_DOUBLE_EQ(line(both, 50, "A1").toDouble(), 12);
    // (12 + 16) / 2 = 14; the other marks of term 1 are averaged the same way, M1 being (12 + 14)
    // / 2 = 13.
    EXPECT_DOUBLE_EQ(line(both, 50, "B1").toDouble(), 14);
    EXPECT_DOUBLE_EQ(line(both, 50, "C1").toDouble(), 12);
    EXPECT_DOUBLE_EQ(line(both, 50, "M1").toDouble(), 13);
    // Not averaged: history's 3 is kept over geography's 5. Abs1B and P were likewise set on the
    // history line.
    EXPECT_EQ(line(both, 50, "N_Obs1").toInt(), 3);
    EXPECT_EQ(line(both, 50, "Abs1B").toString(), "2");
    EXPECT_DOUBLE_EQ(line(both, 50, "P").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(line(both, 50, "A2").toDouble(), 17);
    EXPECT_DOUBLE_EQ(line(both, 50, "M2").toDouble(), 17);
    // (0 + 8) / 2 = 4: once one of the two subjects has an average for the term, the other's
    // stored 0 counts in the mean. M3 follows with (0 + 9) / 2 = 4.5.
    EXPECT_DOUBLE_EQ(line(both, 50, "A3").toDouble(), 4);
    EXPECT_DOUBLE_EQ(line(both, 50, "M3").toDouble(), 4.5);
    // The line of 50 takes the pupil's names and the civic-education line's teacher.
    EXPECT_EQ(line(both, 50, "Order").toInt(), 11);
    EXPECT_EQ(line(both, 50, "CoofR").toInt(), 2);
    EXPECT_EQ(line(both, 50, "Enom").toString(), QStringLiteral("كريم"));
    EXPECT_EQ(line(both, 50, "Eprenom").toString(), QStringLiteral("نبيل"));
    EXPECT_EQ(line(both, 50, "Profs").toInt(), civic);
    // SetUp() gave 7 to the line of 51 alone, so Ordre comes from there together with the teacher.
    EXPECT_EQ(line(both, 50, "Ordre").toInt(), 7);
    EXPECT_FALSE(line(both, 50, "D1").isValid());
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", both}, {"Matiere", 52}}), 0);
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", both}, {"Matiere", 53}}), 0);

    // A lone history line keeps its marks in subject 50.
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", lone}, {"Matiere", 52}}), 0);
    // Not halved to 5.5: a missing geography line does not count as 0, unlike the stored 0 that
    // brought the other pupil's M3 down from 9 to 4.5.
    EXPECT_DOUBLE_EQ(line(lone, 50, "M1").toDouble(), 11);
    // Level 4 is left as it is.
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", senior}, {"Matiere", 52}}), 1);
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", senior}, {"Matiere", 53}}), 1);
    EXPECT_EQ(school->count("Note_Lig", {{"Mat", senior}, {"Matiere", 50}}), 0);
}

TEST_F(SubjectMigrationTest, TheCivicTeacherTakesHistoryAndGeography)
{
    subjects::migrate(school->database());
    EXPECT_EQ(school->count("Affect", {{"NumMat", 52}, {"Niv", 1}}), 0);
    EXPECT_EQ(school->count("Affect", {{"NumMat", 53}}), 0);
    EXPECT_EQ(school->count("Affect", {{"NumMat", 52}, {"Niv", 4}}), 1);
    // Class and Nombre match civic's row of 51, but Order is 1 where that row has 2, and Heures is
    // 2 where it has 1.
    EXPECT_EQ(school->count("Affect", {{"NumMat", 50}, {"NumProf", civic}, {"Niv", 1},
                                       {"NumClass", 1}, {"Order", 1}, {"Heures", 2},
                                       {"Nombre", 30}, {"Class", QStringLiteral("1.م.1")}}),
              1);
    // The rows of 52 and 53 end in a single assignment, and level 4 gets none.
    EXPECT_EQ(school->count("Affect", {{"NumMat", 50}}), 1);
}

TEST_F(SubjectMigrationTest, AFailureChangesNothing)
{
    // A second line of 50 in the key the merged line takes: the merge cannot be stored.
    school->addGradeLine(both, 50, {{"NumClass", 0}, {"Order", 3}});
    // 11 is the Order given to the merged line, so this row already occupies its place.
    school->addGradeLine(both, 50, {{"Order", 11}});
    db::Database &d = school->database();
    // Turns a table into one text per row, in rowid order, so the contents are compared and not
    // just the counts. The table's name goes in with arg() because SQL cannot bind names.
    const auto dump = [&d](const char *table) {
        db::Query q(&d, QStringLiteral("select * from %1 order by rowid").arg(table));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i)
                values << q.field(i).asString();
            rows << values.join('|');
        }
        return rows;
    };
    const QStringList subjectsBefore = dump("Matieres");
    const QStringList linesBefore = dump("Note_Lig");
    const QStringList assignmentsBefore = dump("Affect");
    EXPECT_THROW(subjects::migrate(d), db::Error);
    // The failure arises in the grade lines, yet the subject list and the assignments must be
    // unchanged too: the migration is all or nothing.
    EXPECT_EQ(dump("Matieres"), subjectsBefore);
    EXPECT_EQ(dump("Note_Lig"), linesBefore);
    EXPECT_EQ(dump("Affect"), assignmentsBefore);
}

TEST_F(SubjectMigrationTest, TheStartUpOffersItAndCancelLeavesTheOldCodes)
{
    // Declining has to come first: it leaves the old codes for the second round, whereas a
    // finished migration would leave nothing to offer.
    for (bool run : {false, true}) {
        SCOPED_TRACE(run);
        startProgram();
        ui::ScriptedInteraction script;
        QString caption;
        // Answers are queued in the order the dialogs appear, the start dialog and then the update
        // window. Cancel applies only if the step does not close the dialog itself, which is why
        // showModal() can still return Ok below.
        script.answerModal(ui::ModalResult::Cancel, typeCode(0, QStringLiteral("1111")));
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            // The cast to a reference throws if some other dialog turns up here.
            auto &window = dynamic_cast<TMiseAJour1 &>(dialog);
            caption = window.windowTitle() + '/' + window.BitBtn1->text();
            if (run)
                window.BitBtn1->click();
        });
        auto *start = new TAB1(Main1);
        EXPECT_EQ(start->showModal(), ui::ModalResult::Ok);
        delete start;
        EXPECT_EQ(caption, QStringLiteral("Mise à jour/MISE A JOUR"));
        EXPECT_EQ(subjects::needsMigration(school->database()), !run);
        // The data module shows what the migration wrote.
        EXPECT_EQ(Data1->matieres.locate("NumMat", 52), !run);
        closeProgram();
    }
}

} // namespace
