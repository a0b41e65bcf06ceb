/*
 * Drives the pupils' absence window of the daily report: entering, changing and deleting absences,
 * the notices tied to them, and finding a pupil by order, typing or quick search. The fixture sets
 * up one level with two classes and selects a pupil through level, class and pupil in turn. Modal
 * dialogs are answered by a script that has to be queued before the click that opens them. Results
 * are read both from the school's database and from the program's open datasets, so rows a test
 * writes straight to the database need a refresh before the window sees them.
 */
#include "daily_report/ElvAbs1.h"
#include "platform/ui/DbGrid.h"
#include "pupils/AbsEleve1.h"
#include "pupils/Rech1.h"
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using daily_report::ElvAbs1;

class PupilAbsencesTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        // Clears the levels already there, so that level 2 and its two classes are the only ones
        // to choose from.
        school->database().execSql(QStringLiteral("DELETE FROM Divs"));
        school->addLevel(2, 2);
        school->addClass(2, 1);
        school->addClass(2, 2);
        // The two classmates are made to sort differently: this one comes first by code, the other
        // first by family name and by Ordre (12 before 30). The order tests rely on that.
        pupil = school->addPupil({{"Niv", 2}, {"NumClass", 1}, {"Nom", u("بوزيد")},
                                  {"Ordre", 30}});
        second = school->addPupil({{"Niv", 2}, {"NumClass", 1}, {"Nom", u("العربي")},
                                   {"Ordre", 12}});
        elsewhere = school->addPupil({{"Niv", 2}, {"NumClass", 2}, {"Nom", u("سالمي")}});
        ASSERT_EQ(startQuenil(), QString());
        ASSERT_NE(ElvAbs1, nullptr);
        select(pupil);
    }

    // Goes from level to class to pupil because the pupils' dataset holds only the current class;
    // a pupil of another class would not be found. A failed ASSERT here leaves only this helper,
    // not the calling test.
    void select(const QString &mat)
    {
        daily_report::TData1 &d = data();
        ASSERT_TRUE(d.Divs.locate(QStringLiteral("Niv"), 2));
        // Any code other than that of the pupil in class 2 is taken to be in class 1, so a pupil
        // added to another class needs a case here.
        const int numClass = mat == elsewhere ? 2 : 1;
        ASSERT_TRUE(d.classes.locate(QStringLiteral("Niv;NumClass"), QVariantList{2, numClass}));
        ASSERT_TRUE(d.eleves.locate(QStringLiteral("Mat"), mat));
    }

    // The dialog's answer: the dates typed, then OK.
    static ui::ScriptedInteraction::Action absenceOn(const QDate &start, const QDate &end = {},
                                                     const char *justified = nullptr)
    {
        // The values are captured by copy because the action runs later, when the dialog opens.
        // The cast to a reference throws if another dialog comes up, so a wrong window cannot pass
        // unnoticed.
        return [start, end, justified](QDialog &dialog) {
            auto &d = dynamic_cast<TAbsEleve1 &>(dialog);
            db::Table &rows = daily_report::Data1->AbsEleves;
            rows.field(QStringLiteral("DateAbs")).setAsDate(start);
            // An invalid end leaves the field as the dialog has it; it does not clear it. A new
            // absence thus stays open-ended, and a changed one keeps its stored end.
            if (end.isValid())
                rows.field(QStringLiteral("DateFin")).setAsDate(end);
            if (justified)
                rows.field(QStringLiteral("ABS")).setAsString(QString::fromUtf8(justified));
            d.OK->click();
        };
    }

    // Counts in the database, not in the program's dataset, so an absence merely being edited does
    // not count.
    int absences(const QString &mat) { return school->count(QStringLiteral("Abs"), {{"Mat", mat}}); }

    // Adds a notice for the first pupil, whatever absence number is given. A null numAvis makes an
    // unnumbered notice, the kind that is withdrawn when its absence is justified.
    void notice(int numAbs, int num, const QVariant &numAvis)
    {
        school->insert(QStringLiteral("Avis"),
                       {{"Mat", pupil}, {"Numabs", numAbs}, {"Avis", u("إشعار أول")},
                        {"Num", num}, {"NumAvis", numAvis}, {"DateAvis", QDate(2024, 10, 8)}});
    }

    QString pupil;
    QString second;
    QString elsewhere;
};

TEST_F(PupilAbsencesTest, TheButtonShowsTheWindowOnTheFirstPupilOfTheClass)
{
    ASSERT_TRUE(main().SpeedButton8->isEnabled());
    // Starts from the other pupil, so that finding the first one current shows the window moved
    // the selection itself.
    select(second);
    ui::ScriptedInteraction script;
    QString current;
    bool opened = false;
    // The state is copied while the window is open, since the datasets may change once it closes.
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        current = data().eleves.field(QStringLiteral("Mat")).asString();
        opened = data().AbsEleves.isActive() && data().Avis.isActive();
    });
    main().SpeedButton8->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].window, QStringLiteral("TElvAbs1"));
    EXPECT_EQ(current, pupil); // first by the order of the dataset: code
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ElvAbs1->Key3->isChecked());
}

TEST_F(PupilAbsencesTest, NewAbsenceCarriesThePupilTheLevelAndTheYear)
{
    ui::ScriptedInteraction script;
    QDate preset;
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
        // Read before absenceOn overwrites it, to see the start date the dialog proposes: the day
        // of the report.
        preset = data().AbsEleves.field(QStringLiteral("DateAbs")).asDate();
        absenceOn(QDate(2024, 10, 3), QDate(2024, 10, 5))(dialog);
    });
    ElvAbs1->New->click();
    EXPECT_EQ(preset, reportDay);
    ASSERT_EQ(absences(pupil), 1);
    const testsupport::Row of{{"Mat", pupil}};
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("Niv"), of).toInt(), 2);
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("Annee"), of).toString(),
              school->yearLabel());
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("DateFin"), of).toDate(),
              QDate(2024, 10, 5));
    // The 3rd to the 5th counts both ends, hence 3 days in the grid.
    EXPECT_EQ(ElvAbs1->DBGrid2->cellText(0, 2), QStringLiteral("3"));

    // Cancelled: nothing stored.
    script.answerModal(ui::ModalResult::Cancel);
    ElvAbs1->New->click();
    EXPECT_EQ(absences(pupil), 1);
    // Back in Browse, the dataset has no half-entered row left from the cancelled dialog.
    EXPECT_EQ(data().AbsEleves.state(), db::State::Browse);
}

// A full-day absence entered with OK at once is stored with its hours, and the day's list of
// absent pupils counts it as a day, not as "0 سا".
TEST_F(PupilAbsencesTest, AFullDayAbsenceIsListedAsADay)
{
    ui::ScriptedInteraction script;
    // The dialog is accepted untouched, with J already ticked; the stored H1 must then be true for
    // the list to show one day and not zero hours.
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        auto &d = dynamic_cast<TAbsEleve1 &>(dialog);
        EXPECT_TRUE(d.J->isChecked());
        d.OK->click();
    });
    ElvAbs1->New->click();
    ASSERT_EQ(absences(pupil), 1);
    EXPECT_TRUE(school->value(QStringLiteral("Abs"), QStringLiteral("H1"), {{"Mat", pupil}})
                    .toBool());
    view(reportDay);
    daily_report::TDataModule1 &m = report();
    ASSERT_TRUE(m.Qnl_Ligne.locate(QStringLiteral("Mat"), pupil));
    EXPECT_EQ(m.Qnl_Ligne.field(QStringLiteral("Dure")).asString(), u("1 يوم"));
}

TEST_F(PupilAbsencesTest, AnAbsenceSharingADayWithAStoredOneIsRefused)
{
    // The pupil starts with two absences: the 3rd to the 5th, and one from the 20th without an
    // end, which counts as still running.
    school->addAbsence(pupil, {{"DateAbs", QDate(2024, 10, 3)}, {"DateFin", QDate(2024, 10, 5)}});
    school->addAbsence(pupil, {{"DateAbs", QDate(2024, 10, 20)}, {"DateFin", QVariant()}});
    // Another pupil's absence never stands in the way.
    school->addAbsence(second, {{"DateAbs", QDate(2024, 10, 7)}, {"DateFin", QDate(2024, 10, 9)}});
    data().AbsEleves.refresh();
    struct Case
    {
        QDate start;
        QDate end;
        bool refused;
    };
    // Two absences clash when they share a single day, an empty end reaching on without limit: the
    // 1st to the 4th meets the 3rd, the 1st to the 2nd does not. Accepted cases stay stored and
    // would block later ones, so they come last and keep clear of each other.
    const Case cases[] = {
        {{2024, 10, 4}, {}, true},                       // starts inside
        {{2024, 10, 5}, {2024, 10, 6}, true},            // starts on the last day
        {{2024, 10, 1}, {2024, 10, 4}, true},            // runs into it
        {{2024, 10, 1}, {2024, 10, 10}, true},           // covers it
        {{2024, 10, 1}, {}, true},                       // still running from before
        {{2024, 10, 25}, {2024, 10, 26}, true},          // inside the running one
        {{2024, 10, 19}, {2024, 10, 20}, true},          // into the running one
        // Accepted ones, apart from each other as well.
        {{2024, 10, 1}, {2024, 10, 2}, false},           // the days before
        {{2024, 10, 6}, {2024, 10, 9}, false},           // the days after, another's days
        {{2024, 10, 10}, {2024, 10, 19}, false},         // up to the running one
    };
    // Begins at the pupil's own two absences and grows with each accepted case, so a refused one
    // must leave the count as it was.
    int stored = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString() + " "
                     + c.end.toString(Qt::ISODate).toStdString());
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, absenceOn(c.start, c.end));
        // A refusal brings a second window, the message, after the dialog; it gets an answer only
        // where it is expected.
        if (c.refused)
            script.answerMessage();
        ElvAbs1->New->click();
        if (c.refused) {
            ASSERT_EQ(script.requests().size(), 2);
            EXPECT_EQ(script.requests()[1].text, u("لا يمكنك تسجيل الغياب مرتين"));
        } else {
            ++stored;
            EXPECT_EQ(script.requests().size(), 1);
        }
        EXPECT_EQ(absences(pupil), stored);
        EXPECT_EQ(data().AbsEleves.state(), db::State::Browse);
    }
}

TEST_F(PupilAbsencesTest, ChangeKeepsItsOwnDaysButNotAnothersAndWithdrawsUnsentNotices)
{
    const int first = school->addAbsence(
        pupil, {{"DateAbs", QDate(2024, 10, 3)}, {"DateFin", QDate(2024, 10, 5)}});
    const int running = school->addAbsence(pupil, {{"DateAbs", QDate(2024, 10, 8)},
                                                   {"DateFin", QVariant()}});
    // One numbered and one unnumbered notice on the same absence, to tell apart what a
    // justification withdraws.
    notice(running, 1, u("12/2024"));
    notice(running, 2, QVariant());
    data().AbsEleves.refresh();
    ASSERT_TRUE(data().AbsEleves.locate(QStringLiteral("NumAbs"), first));

    // Moved onto the running one: refused, nothing changed.
    ui::ScriptedInteraction script;
    // The 3rd to the 9th runs into the absence open since the 8th, so the message must come and
    // the stored end stay on the 5th.
    script.answerModal(ui::ModalResult::Ok, absenceOn(QDate(2024, 10, 3), QDate(2024, 10, 9)));
    script.answerMessage();
    ElvAbs1->Change->click();
    EXPECT_EQ(script.texts().value(0), u("لا يمكنك تسجيل الغياب مرتين"));
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("DateFin"), {{"NumAbs", first}})
                  .toDate(),
              QDate(2024, 10, 5));

    // Within its own days: stored.
    ASSERT_TRUE(data().AbsEleves.locate(QStringLiteral("NumAbs"), first));
    // The 2nd to the 4th overlaps the stored 3rd to the 5th, which is this very absence: the check
    // must leave the changed row out, or no absence could be altered within its own days.
    script.answerModal(ui::ModalResult::Ok, absenceOn(QDate(2024, 10, 2), QDate(2024, 10, 4)));
    ElvAbs1->Change->click();
    EXPECT_EQ(school->value(QStringLiteral("Abs"), QStringLiteral("DateAbs"), {{"NumAbs", first}})
                  .toDate(),
              QDate(2024, 10, 2));

    // The running one justified: its unnumbered notice goes, the numbered one stays.
    ASSERT_TRUE(data().AbsEleves.locate(QStringLiteral("NumAbs"), running));
    EXPECT_EQ(data().Avis.recordCount(), 2);
    // The start is written again unchanged and the end left empty, so the justification is the
    // only real change.
    script.answerModal(ui::ModalResult::Ok, absenceOn(QDate(2024, 10, 8), {}, "مبرر"));
    ElvAbs1->Change->click();
    EXPECT_EQ(school->count(QStringLiteral("Avis"), {{"Numabs", running}}), 1);
    EXPECT_EQ(school->count(QStringLiteral("Avis"), {{"NumAvis", u("12/2024")}}), 1);
    // The open dataset must drop the notice as well, not just the database.
    EXPECT_EQ(data().Avis.recordCount(), 1);
    EXPECT_EQ(absences(pupil), 2);
}

TEST_F(PupilAbsencesTest, ChangeCancelledKeepsTheAbsenceAndItsNoticesOfARunningOne)
{
    const int running = school->addAbsence(pupil, {{"DateAbs", QDate(2024, 10, 8)},
                                                   {"DateFin", QVariant()}});
    notice(running, 1, QVariant());
    data().AbsEleves.refresh();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &) {
        // Setting an end and then cancelling shows that the edit is undone and that the unnumbered
        // notice survives, because nothing was stored.
        daily_report::Data1->AbsEleves.field(QStringLiteral("DateFin"))
            .setAsDate(QDate(2024, 10, 10));
    });
    ElvAbs1->Change->click();
    EXPECT_TRUE(school->value(QStringLiteral("Abs"), QStringLiteral("DateFin")).isNull());
    EXPECT_EQ(school->count(QStringLiteral("Avis")), 1);
    EXPECT_EQ(data().AbsEleves.state(), db::State::Browse);
}

TEST_F(PupilAbsencesTest, DeleteTakesTheNoticesWithTheAbsenceAfterTheQuestion)
{
    const int numAbs = school->addAbsence(pupil, {{"DateAbs", QDate(2024, 10, 8)}});
    // The other pupil gets an absence and a notice too, to show that deleting stays within the
    // chosen absence.
    const int kept = school->addAbsence(second, {{"DateAbs", QDate(2024, 10, 8)}});
    notice(numAbs, 1, u("3/2024"));
    notice(numAbs, 2, QVariant());
    school->insert(QStringLiteral("Avis"), {{"Mat", second}, {"Numabs", kept}, {"Num", 3}});
    data().AbsEleves.refresh();
    ui::ScriptedInteraction script;
    // Answering No comes first: the absence and all three notices must still be there for the
    // second attempt.
    script.answerMessage(ui::Button::No);
    ElvAbs1->Delete->click();
    EXPECT_EQ(script.texts().value(0), u("هل تريد فعلا الحذف \"\"  "));
    EXPECT_EQ(absences(pupil), 1);
    EXPECT_EQ(school->count(QStringLiteral("Avis")), 3);

    script.answerMessage(ui::Button::Yes);
    ElvAbs1->Delete->click();
    EXPECT_EQ(absences(pupil), 0);
    EXPECT_EQ(school->count(QStringLiteral("Avis"), {{"Mat", pupil}}), 0);
    EXPECT_EQ(absences(second), 1);
    EXPECT_EQ(school->count(QStringLiteral("Avis"), {{"Mat", second}}), 1);
}

TEST_F(PupilAbsencesTest, ChangeAndDeleteOnAPupilWithoutAbsenceDoNothing)
{
    // Only the other pupil has an absence, so the window's list is empty although the table is
    // not; acting on the wrong row would show in the final count.
    school->addAbsence(second, {{"DateAbs", QDate(2024, 10, 8)}});
    data().AbsEleves.refresh();
    ASSERT_TRUE(data().AbsEleves.isEmpty());
    ui::ScriptedInteraction script;
    ElvAbs1->Change->click();
    ElvAbs1->Delete->click();
    // The double click on the grid is emitted by hand and, like the two buttons, must open nothing
    // when there is no row.
    emit ElvAbs1->DBGrid2->doubleClicked(QModelIndex());
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(school->count(QStringLiteral("Abs")), 1);
    EXPECT_EQ(data().AbsEleves.state(), db::State::Browse);
}

TEST_F(PupilAbsencesTest, OrderChoicesAndSearchBoxes)
{
    daily_report::TData1 &d = data();
    struct Case
    {
        QRadioButton *key;
        const char *order;
        const char *firstField;
        const char *firstTitle;
        const char *firstPupil; // the family name of the first pupil in that order
    };
    // Each choice sets the sort order and also the first column: Ordre for the first two, the
    // pupil's code for the others. Level and class lead each order, which keeps the list grouped
    // by class.
    const Case cases[] = {
        {ElvAbs1->Key2, "Niv;NumClass;Ordre", "Ordre", "ر. التسجيل", "العربي"},
        {ElvAbs1->Key3, "Niv;NumClass;Nom;PreNom", "Ordre", "ر. التسجيل", "العربي"},
        {ElvAbs1->Key1, "Niv;NumClass;Mat", "Mat", "رمز التلميذ", "بوزيد"},
        {ElvAbs1->Key4, "Niv;NumClass;Sex;Nom", "Mat", "رمز التلميذ", "العربي"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        c.key->click();
        EXPECT_EQ(d.eleves.indexFieldNames(), QString::fromUtf8(c.order));
        EXPECT_EQ(ElvAbs1->DBGrid1->column(0).fieldName, QString::fromUtf8(c.firstField));
        EXPECT_EQ(ElvAbs1->DBGrid1->column(0).title, u(c.firstTitle));
        // Moves to the top first, so that the check reads the sort order and not whichever pupil
        // was current before.
        d.eleves.first();
        EXPECT_EQ(d.eleves.field(QStringLiteral("Nom")).asString(), u(c.firstPupil));
        EXPECT_EQ(d.eleves.recordCount(), 2); // the class's pupils alone
    }

    // The name box: its order chosen on entering, the pupil found as typed.
    ElvAbs1->Edit2Enter();
    EXPECT_TRUE(ElvAbs1->Key3->isChecked());
    // Entering the box sorts by family name alone, without the first name that a click on Key3
    // adds.
    EXPECT_EQ(d.eleves.indexFieldNames(), QStringLiteral("Niv;NumClass;Nom"));
    ElvAbs1->Edit2->setText(u("بو"));
    ElvAbs1->Edit2Change();
    EXPECT_EQ(d.eleves.field(QStringLiteral("Mat")).asString(), pupil);
    // The other class's pupil is not searched.
    ElvAbs1->Edit2->setText(u("سا"));
    // These letters begin the name of the pupil in class 2. With no match in the current class,
    // the selection stays where it was.
    ElvAbs1->Edit2Change();
    EXPECT_EQ(d.eleves.field(QStringLiteral("Mat")).asString(), pupil);
    // Up goes on in the list.
    EXPECT_TRUE(ElvAbs1->EditKeyDown(Qt::Key_Up));
    // By name the other classmate stands just above, so one step up reaches her row. The result of
    // EditKeyDown tells whether the key was used: true for Up, false for a letter, which is left
    // to the box.
    EXPECT_EQ(d.eleves.field(QStringLiteral("Mat")).asString(), second);
    EXPECT_FALSE(ElvAbs1->EditKeyDown(Qt::Key_A));

    // The code box.
    ElvAbs1->Edit1Enter();
    EXPECT_TRUE(ElvAbs1->Key1->isChecked());
    EXPECT_EQ(d.eleves.indexFieldNames(), QStringLiteral("Niv;NumClass;Mat"));
    ElvAbs1->Edit1->setText(pupil);
    // The previous step left the other classmate current, so the typed code has to move the
    // selection for the check to hold.
    ElvAbs1->Edit1Change();
    EXPECT_EQ(d.eleves.field(QStringLiteral("Mat")).asString(), pupil);
}

// Tab and Shift+Tab pass through the read-only lists to the next or previous control and never
// change who is selected; the arrows move the row.
TEST_F(PupilAbsencesTest, TabLeavesTheListsWithoutChangingThePupilOrTheClass)
{
    daily_report::TData1 &d = data();
    // Joins class number and pupil code, so a change of either one shows in a single comparison.
    const auto chosen = [&] {
        return d.classes.field(QStringLiteral("NumClass")).asString() + u(" ")
               + d.eleves.field(QStringLiteral("Mat")).asString();
    };
    // Set at the end of the action. An ASSERT inside it leaves only the action, and this flag also
    // shows that the window opened at all.
    bool driven = false;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        testsupport::showActive(&dialog);
        testsupport::click(ElvAbs1->Edit1);
        ASSERT_EQ(testsupport::focused(), ElvAbs1->Edit1);
        const QString before = chosen();
        QStringList passed;
        // The limit on key presses ends the loop if focus gets stuck; the names passed are kept
        // for the failure message.
        for (int i = 0; i < 20 && testsupport::focused() != ElvAbs1->New; ++i) {
            testsupport::key(Qt::Key_Tab);
            passed << testsupport::focused()->objectName();
        }
        EXPECT_EQ(testsupport::focused(), ElvAbs1->New) << passed.join(u(",")).toStdString();
        EXPECT_TRUE(passed.contains(u("DBGrid1"))) << passed.join(u(",")).toStdString();
        EXPECT_EQ(chosen(), before);

        passed.clear();
        // Going back from New to DB1 must cross all the lists, so more presses are allowed than on
        // the way forward.
        for (int i = 0; i < 30 && testsupport::focused() != ElvAbs1->DB1; ++i) {
            testsupport::key(Qt::Key_Backtab, Qt::ShiftModifier);
            passed << testsupport::focused()->objectName();
        }
        EXPECT_EQ(testsupport::focused(), ElvAbs1->DB1) << passed.join(u(",")).toStdString();
        for (const char *list : {"DBGrid2", "DBGrid1", "DB2"})
            EXPECT_TRUE(passed.contains(u(list))) << list;
        EXPECT_EQ(chosen(), before);

        // The arrows do move the row.
        const int row = d.eleves.recNo() - 1;
        testsupport::clickCell(ElvAbs1->DBGrid1, row, 1);
        // From the first row the only way is down, from the other up, so the arrow has a row to
        // move to in either case.
        testsupport::key(row == 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_NE(chosen(), before);
        driven = true;
    });
    main().SpeedButton8->click();
    EXPECT_TRUE(driven);
}

TEST_F(PupilAbsencesTest, QuickSearchMovesToThePupilsLevelClassAndRow)
{
    ui::ScriptedInteraction script;
    // Moving ElevesTous to the pupil stands for picking her in the search window, which the script
    // then closes with OK.
    script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
        ASSERT_TRUE(data().ElevesTous.locate(QStringLiteral("Mat"), elsewhere));
    });
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // Sent straight to the window, so the key does not depend on which control has the focus.
    QApplication::sendEvent(ElvAbs1, &f2);
    ASSERT_EQ(script.requests().size(), 1);
    // The pupil is in class 2 while class 1 was current, so the class has to change before her row
    // can be reached.
    EXPECT_EQ(data().classes.field(QStringLiteral("NumClass")).asInteger(), 2);
    EXPECT_EQ(data().eleves.field(QStringLiteral("Mat")).asString(), elsewhere);

    // Cancelled: the pupil stays.
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        // The search list moves to another pupil, but after a cancel that must not carry over to
        // the window's own selection. This time the search is opened by its button instead of F2.
        data().ElevesTous.locate(QStringLiteral("Mat"), pupil);
    });
    ElvAbs1->SpeedButton1->click();
    EXPECT_EQ(data().eleves.field(QStringLiteral("Mat")).asString(), elsewhere);
}

} // namespace
