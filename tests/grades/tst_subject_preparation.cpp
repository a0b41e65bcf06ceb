// The subject preparation: results sheets and grade lines made to match the subject table,
// the coefficients and the class's teachers.
#include "grades/SubjectPreparation.h"
#include "tests/grades/PreparationTest.h"

#include <stdexcept>

namespace {

using grades::SubjectScope;

// Each helper hands back the result of prepareSubjects, which the tests read as the number of
// pupils prepared: 1 for a known code, 3 for a class of three, 0 for a code that matches nobody.
class SubjectPreparationTest : public PreparationTest
{
protected:
    // The kind is left at its default, so these tests rely on the default scope meaning one pupil
    // chosen by code.
    int preparePupil(const QString &mat)
    {
        SubjectScope scope;
        scope.mat = mat;
        return grades::prepareSubjects(school->database(), scope, school->yearLabel());
    }
    int prepareClass(int level, int classNumber,
                     const grades::PreparationProgress &progress = {})
    {
        SubjectScope scope;
        scope.kind = SubjectScope::Kind::Class;
        scope.level = level;
        scope.classNumber = classNumber;
        return grades::prepareSubjects(school->database(), scope, school->yearLabel(),
                                       progress);
    }
};

} // namespace

// One run meets the three states a subject can be in: 40 is taught but has no line yet, 10 is
// taught and already marked, and 20 has coefficient 0 and must lose its line.
TEST_F(SubjectPreparationTest, LinesFollowTheSubjectsOfTheLevel)
{
    school->addLevel(2, 1);
    school->addSubject(10, 4, {{"NO", 3}, {"Coof2", 4}});
    school->addSubject(40, 5, {{"NO", 1}});
    school->addSubject(20, 0); // no longer taught
    const int teacher = school->addStaff();
    // Class 1 of level 2 has a teacher for subject 40 only. That gives the new line a teacher to
    // pick up and leaves subject 10 without one.
    school->insert(u("Affect"), {{"NumProf", teacher}, {"Niv", 2}, {"NumClass", 1},
                                 {"NumMat", 40}, {"Order", 1}, {"Groupe", 0}});
    // No NumClass is given, yet the sheet is later expected in class 1, so the pupil's default
    // class has to agree with the assignment above.
    const QString mat = school->addPupil({{"Niv", 2}, {"Nom", u("بن علي")},
                                          {"Prenom", u("سليم")}});
    // Marks already entered, the second test included, and a line of a removed subject.
    school->addGradeLine(mat, 10, {{"A1", 12.0}, {"B1", 11.0}, {"D1", 14.5}, {"D2", 9.0},
                                   {"C1", 13.0}, {"Coof1", 1}, {"Profs", 999}});
    school->addGradeLine(mat, 20, {{"B1", 8.0}});

    EXPECT_EQ(preparePupil(mat), 1);

    // Subjects 10 and 40 remain. The line of 20 goes although it holds a mark, B1 = 8.
    EXPECT_EQ(lines(mat), 2);
    EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", mat}, {"Matiere", 20}}), 0);
    // The new subject: every term gets the level's coefficient, its order and its teacher.
    EXPECT_EQ(line(mat, 40, u("Coof1")).toInt(), 5);
    EXPECT_EQ(line(mat, 40, u("Coof2")).toInt(), 5);
    EXPECT_EQ(line(mat, 40, u("Coof3")).toInt(), 5);
    EXPECT_EQ(line(mat, 40, u("CoofR")).toInt(), 5);
    EXPECT_EQ(line(mat, 40, u("Order")).toInt(), 1);
    EXPECT_EQ(line(mat, 40, u("Profs")).toInt(), teacher);
    EXPECT_EQ(line(mat, 40, u("Enom")).toString(), u("بن علي"));
    EXPECT_EQ(line(mat, 40, u("Eprenom")).toString(), u("سليم"));
    EXPECT_EQ(line(mat, 40, u("Annee")).toString(), school->yearLabel());
    // The kept subject: marks stay, second tests too; coefficients and order follow the
    // table; a class with no assignment of the subject gives teacher 0.
    EXPECT_EQ(line(mat, 10, u("A1")).toDouble(), 12.0);
    EXPECT_EQ(line(mat, 10, u("D1")).toDouble(), 14.5);
    EXPECT_EQ(line(mat, 10, u("D2")).toDouble(), 9.0);
    EXPECT_EQ(line(mat, 10, u("C1")).toDouble(), 13.0);
    // The line was stored with Coof1 = 1 and Profs = 999, so the 4, and the 0 further down, can
    // only have been written by the run.
    EXPECT_EQ(line(mat, 10, u("Coof1")).toInt(), 4);
    EXPECT_EQ(line(mat, 10, u("Order")).toInt(), 3);
    EXPECT_EQ(line(mat, 10, u("Profs")).toInt(), 0);

    // The results sheet is made with the pupil's level, class and name.
    EXPECT_EQ(sheet(mat, u("Niv")).toInt(), 2);
    EXPECT_EQ(sheet(mat, u("NumClass")).toInt(), 1);
    EXPECT_EQ(sheet(mat, u("Nom")).toString(), u("بن علي سليم"));
    EXPECT_EQ(sheet(mat, u("Annee")).toString(), school->yearLabel());

    // A second run changes nothing more.
    EXPECT_EQ(preparePupil(mat), 1);
    // Still two lines, and one sheet below: the second run has to find the rows of the first
    // instead of inserting them again.
    EXPECT_EQ(lines(mat), 2);
    EXPECT_EQ(line(mat, 10, u("D1")).toDouble(), 14.5);
    EXPECT_EQ(school->count(u("Notes"), {{"Mat", mat}}), 1);
}

// A line the preparation makes has no remark (0) and no mark: nothing prints for a subject
// until it is marked.
TEST_F(SubjectPreparationTest, ANewLineHasNoRemarkAndNoMark)
{
    school->addLevel(3, 1);
    school->addSubject(60, 3);
    const QString mat = school->addPupil({{"Niv", 3}});
    EXPECT_EQ(preparePupil(mat), 1);
    ASSERT_EQ(lines(mat), 1);
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE(t);
        const QString n = QString::number(t);
        EXPECT_EQ(line(mat, 60, u("Coof") + n).toInt(), 3);
        // A null value also converts to 0, so the next check alone would pass on an empty column.
        // This one makes sure that a 0 is really stored.
        EXPECT_FALSE(line(mat, 60, u("N_Obs") + n).isNull());
        EXPECT_EQ(line(mat, 60, u("N_Obs") + n).toInt(), 0);
        for (const char *mark : {"A", "B", "D", "C"})
            EXPECT_TRUE(line(mat, 60, QString::fromLatin1(mark) + n).isNull()) << mark;
    }
}

// Every case starts from the same marked line and differs by level, exemption and subject. An
// exemption clears the coefficients and marks and writes remark 101; otherwise marks stay and only
// the coefficients are brought up to date.
TEST_F(SubjectPreparationTest, CoefficientsByLevelAndExemptions)
{
    school->addSubject(10, 3);
    school->addSubject(100, 2);
    struct Case
    {
        const char *what;
        int level;
        const char *disponse;
        int subject;
        // expected
        QVariant coof1, coof2, coofR;
        // Also picks the branch of checks at the end of the loop: 101 means that the run must have
        // emptied the line.
        int remark1;
    };
    const QVariant empty;
    const Case cases[] = {
        {"level 2, a term exempted before keeps its empty coefficient", 2, "لا", 10, 3, empty,
         3, 0},
        {"level 4 has no make-up coefficient", 4, "لا", 10, 3, empty, empty, 0},
        {"physical education of an exempt pupil", 2, "نعم", 100, empty, empty, empty, 101},
        {"physical education of a pupil who takes it", 2, "لا", 100, 2, empty, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString mat = school->addPupil({{"Niv", c.level}, {"Disponse", u(c.disponse)}});
        // Each term holds one mark (A1, B2, C3), so clearing a single term would be noticed. The
        // empty Coof2 with N_Obs2 = 101 stands for a term exempted earlier: for a pupil who is not
        // exempt, Coof1 becomes 3 while Coof2 has to stay empty.
        school->addGradeLine(mat, c.subject,
                             {{"A1", 11.0}, {"B2", 7.0}, {"C3", 15.0}, {"Obs1", u("حسن")},
                              {"N_Obs2", 101}, {"Coof2", QVariant()}});
        preparePupil(mat);
        EXPECT_EQ(text(line(mat, c.subject, u("Coof1"))), text(c.coof1));
        EXPECT_EQ(text(line(mat, c.subject, u("Coof2"))), text(c.coof2));
        EXPECT_EQ(text(line(mat, c.subject, u("CoofR"))), text(c.coofR));
        EXPECT_EQ(line(mat, c.subject, u("N_Obs1")).toInt(), c.remark1);
        // True in every case, for two reasons: the remark is kept from the stored line, or written
        // again by the exemption.
        EXPECT_EQ(line(mat, c.subject, u("N_Obs2")).toInt(), 101);
        if (c.remark1 == 101) {
            // Every mark of the three terms goes, and the remarks with them.
            for (const char *field : {"A1", "B2", "C3", "Coof3", "Obs1"})
                EXPECT_TRUE(line(mat, c.subject, u(field)).isNull()) << field;
            // N_Obs3 was not in the stored line, so this 101 comes from the run and shows that the
            // third term is covered too.
            EXPECT_EQ(line(mat, c.subject, u("N_Obs3")).toInt(), 101);
        } else {
            EXPECT_EQ(line(mat, c.subject, u("A1")).toDouble(), 11.0);
            EXPECT_EQ(line(mat, c.subject, u("Obs1")).toString(), u("حسن"));
        }
    }
}

// Note1 holds the code of the optional subject the pupil chose: 80 leaves out 90, 90 leaves out
// 80, and no choice keeps both. Subject 10 is not optional and is expected each time.
TEST_F(SubjectPreparationTest, OnlyTheOptionalSubjectChosen)
{
    school->addSubject(10, 2);
    school->addSubject(80, 1);
    school->addSubject(90, 1);
    struct Case
    {
        QVariant note1;
        bool drawing;
        bool music;
    };
    const Case cases[] = {{80.0, true, false}, {90.0, false, true}, {QVariant(), true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.note1.toString().toStdString());
        const QString mat = school->addPupil({{"Niv", 1}, {"Note1", c.note1}});
        // The line of 90 exists before the run, so the first case also shows that the line of the
        // subject not chosen is deleted, even with a mark in it.
        school->addGradeLine(mat, 90, {{"A1", 15.0}});
        preparePupil(mat);
        EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", mat}, {"Matiere", 80}}),
                  c.drawing ? 1 : 0);
        EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", mat}, {"Matiere", 90}}),
                  c.music ? 1 : 0);
        EXPECT_EQ(school->count(u("Note_Lig"), {{"Mat", mat}, {"Matiere", 10}}), 1);
    }
}

TEST_F(SubjectPreparationTest, TheScopeChoosesThePupils)
{
    school->addSubject(10, 2);
    const QString groupA = school->addPupil({{"Niv", 3}, {"NumClass", 2}, {"Groupe", 1}});
    const QString groupB = school->addPupil({{"Niv", 3}, {"NumClass", 2}, {"Groupe", 2}});
    // The group differs from the two others, yet the class run has to count this pupil: three
    // pupils, not two.
    const QString hidden = school->addPupil({{"Niv", 3}, {"NumClass", 2}, {"Groupe", 100}});
    const QString otherClass = school->addPupil({{"Niv", 3}, {"NumClass", 1}});

    // One pupil: only him.
    EXPECT_EQ(preparePupil(groupB), 1);
    EXPECT_EQ(lines(groupB), 1);
    EXPECT_EQ(lines(groupA), 0);

    // The class: every pupil of it, whatever his group, and no other.
    QList<int> steps;
    // Each call is packed into one number, done * 10 + total, so 13, 23, 33 reads as 1 of 3, 2 of
    // 3, 3 of 3. This checks the order, the total and that there is one call per pupil.
    EXPECT_EQ(prepareClass(3, 2, [&](int done, int total) { steps << done * 10 + total; }),
              3);
    EXPECT_EQ(steps, (QList<int>{13, 23, 33}));
    for (const QString &mat : {groupA, groupB, hidden}) {
        // groupB was already prepared alone, so a single line here also shows that the class run
        // does not double it.
        EXPECT_EQ(lines(mat), 1) << mat.toStdString();
        EXPECT_EQ(school->count(u("Notes"), {{"Mat", mat}}), 1);
    }
    EXPECT_EQ(lines(otherClass), 0);
    EXPECT_EQ(school->count(u("Notes"), {{"Mat", otherClass}}), 0);

    // A code holding a quote selects no pupil.
    EXPECT_EQ(preparePupil(u("24/0001' or Niv>'0")), 0);
}

// The progress callback throws when the second pupil is reported. The exception has to reach the
// caller, and the class has to be left as it was, the finished first pupil included.
TEST_F(SubjectPreparationTest, AFailureHalfWayWritesNothing)
{
    school->addSubject(10, 2);
    school->addSubject(40, 3);
    const QString first = school->addPupil({{"Niv", 1}});
    school->addPupil({{"Niv", 1}});
    // A completed run would change this pupil in three ways: the line of 20 removed, Coof1 of
    // subject 10 taken from 9 to 2, and a line added for 40.
    school->addGradeLine(first, 20, {{"A1", 10.0}});
    school->addGradeLine(first, 10, {{"Coof1", 9}});

    EXPECT_THROW(prepareClass(1, 1,
                              [](int done, int) {
                                  if (done == 2)
                                      throw std::runtime_error("power cut");
                              }),
                 std::runtime_error);

    // The first pupil was done before the failure: none of it stays.
    EXPECT_EQ(school->count(u("Notes")), 0);
    // The count alone does not settle it, since a completed run would also leave two lines, 10 and
    // 40. The old coefficient 9 and the mark of subject 20 below tell the two states apart.
    EXPECT_EQ(lines(first), 2);
    EXPECT_EQ(line(first, 10, u("Coof1")).toInt(), 9);
    EXPECT_EQ(line(first, 20, u("A1")).toDouble(), 10.0);
}
