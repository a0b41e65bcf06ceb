/*
 * Checks what a menu command does to the shared data module around the window it opens: the
 * filters, orders, master links and dates set beforehand, and what is put back afterwards. A test
 * logs in, registers a Recorder under the window name the command looks up, often spoils the data
 * module first, then runs the command by handler name or through its menu item. Expectations
 * inside the Recorder's callback see the state at the moment of showing; those after the run see
 * what the command leaves behind. Registration has to come before the run, since the command finds
 * its window by name.
 */
#include "ShellTest.h"

#include "platform/ui/Menus.h"
#include "shell/Main1_commands.h"

#include <QAction>
#include <QPointer>

namespace {

// A window given to the commands: records what the data module looks like when it shows.
class Recorder : public ui::Form
{
public:
    using ui::Form::Form;
    // May stay empty: tests that need just the window, or just its preparation, pass {} and
    // formShow() then counts without calling anything.
    std::function<void()> atShow;
    int shows = 0;

protected:
    void formShow() override
    {
        ++shows;
        if (atShow)
            atShow();
    }
};

// Registrations go through free functions of shell, outside this fixture, so whatever give() adds
// is remembered in given and taken out again by TearDown().
class CommandsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use school.
        ShellTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
        // The first pupil sits in class 1 and the one under test in class 2, where another pupil
        // precedes him by name. A command that simply stays on the first row therefore ends on the
        // wrong class or the wrong pupil, and the tests notice.
        first = school->addPupil({{"Niv", 1}, {"NumClass", 1}});
        pupil = school->addPupil(
            {{"Niv", 1}, {"NumClass", 2}, {"Nom", QStringLiteral("يوسفي")}});
        // Before him in his class by name.
        school->addPupil({{"Niv", 1}, {"NumClass", 2}, {"Nom", QStringLiteral("أحمدي")}});
        school->addResultsSheet(first);
        school->addResultsSheet(pupil);
    }

    void TearDown() override
    {
        // The registered callbacks hold references to locals of a finished test and pointers to
        // its forms, so they go before the base class tears the rest down.
        for (const QString &name : std::as_const(given))
            shell::unregisterCommandWindow(name);
        shell::setToday({});
        ShellTest::TearDown();
    }

    // Gives the commands a window: the long-lived one, or one made anew each time.
    QPointer<Recorder> give(const QString &name, bool onDemand, std::function<void()> atShow,
                            std::function<void(ui::Form &, const QString &)> prepare = {})
    {
        // Name and callback are captured by value, because for an on-demand window this runs long
        // after give() has returned.
        const auto make = [this, name, atShow] {
            auto *form = new Recorder(main.get());
            form->setObjectName(name);
            form->atShow = atShow;
            // A QPointer turns null when its form is deleted, which is how the tests tell a
            // released window from a kept one.
            last = form;
            return form;
        };
        // A long-lived window is built here and handed out again on each request. With onDemand
        // the pointer stays null, the factory builds a new form per request, and give() returns
        // null: such a form can be reached through last alone.
        Recorder *longLived = onDemand ? nullptr : make();
        shell::registerCommandWindow(
            name, {[make, longLived]() -> ui::Form * { return longLived ? longLived : make(); },
                   std::move(prepare)});
        given.append(name);
        return longLived;
    }

    void run(const char *handler) { shell::mainCommands()->run(QString::fromUtf8(handler)); }

    // What a window left behind in the data module.
    void disturb()
    {
        // One filter and one stored date are enough as markers: neutralised() looks at exactly
        // these two, and both must be reset for it to hold.
        Data1->Notes.setFilter(QStringLiteral("Niv=3"));
        Data1->IMP.edit();
        Data1->IMP.field(QStringLiteral("DateImp")).setValue(QDate(2020, 1, 1));
        Data1->IMP.post();
    }
    bool neutralised()
    {
        // The date is compared with the system date, not with shell::today(), so a date set by a
        // test plays no part here.
        return Data1->Notes.filter().isEmpty()
               && Data1->IMP.field(QStringLiteral("DateImp")).asDate() == QDate::currentDate();
    }

    QString first;
    QString pupil;
    QStringList given;
    QPointer<Recorder> last;
};

TEST_F(CommandsTest, ClassesCommandFiltersTheTeachers)
{
    // Two members with the default Nature and one with Nature 2: the filter Nature=1 has to leave
    // 2 records of 3.
    school->addStaff();
    school->addStaff();
    school->addStaff({{"Nature", 2}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TData1 &d = *Data1;
    disturb();
    // Starts from the opposite filter, so that Nature=1 seen at show time can come from the
    // command alone.
    d.Personnels.setFilter(QStringLiteral("Nature=2"));
    bool checked = false;
    give(QStringLiteral("Tclasse1"), false, [&] {
        checked = true;
        EXPECT_TRUE(neutralised());
        EXPECT_EQ(d.Personnels.filter(), QStringLiteral("Nature=1"));
        EXPECT_EQ(d.Pers.filter(), QStringLiteral("Nature=1"));
        EXPECT_EQ(d.Personnels.recordCount(), 2);
    });
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok);
    run("Fichier10Click");
    // Without this flag the test would pass even if the window never showed, as the expectations
    // in the callback would simply not run.
    EXPECT_TRUE(checked);
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].window, QStringLiteral("Tclasse1"));
}

TEST_F(CommandsTest, StaffFilesByModeAndKind)
{
    const int teacher = school->addStaff();
    school->addStaff();
    // Values on both sides of the range 11 to 13: 5 and 14 fall outside, 11 and 13 are its
    // inclusive ends.
    for (int profess : {5, 11, 13, 14})
        school->addStaff({{"Nature", 2}, {"Profess", profess}});
    struct Case
    {
        int module;
        const char *item;
        const char *window;
        const char *filter;
        const char *order;
        int rows;
    };
    // Of the four members with Nature 2, the module 0 filter keeps Profess 11 and 13, hence 2
    // rows, while module 1 asks for Nature=2 alone and gets all 4. Filters are compared as text,
    // down to the double space before the second "and".
    const Case cases[] = {
        {0, "Fichier04", "TSC_Pers_tab1", "Nature=1", "NumMat;NCL", 2},
        {0, "Fichier05", "TSC_Pers_tab1", "Nature=2 and Profess>=11  and Profess<=13",
         "Profess;Nature;Mat", 2},
        {1, "Fichier04_3", "TPR_Pers_tab1", "Nature=1", "NumMat;NCL", 2},
        {1, "Fichier05_3", "TPR_Pers_tab1", "Nature=2", "Profess;Nature;Mat", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_EQ(login(c.module, c.module == 0 ? QStringLiteral("1111")
                                                : QStringLiteral("2222")),
                  ui::ModalResult::Ok);
        TData1 &d = *Data1;
        ASSERT_TRUE(d.Personnels.locate(QStringLiteral("Mat"), teacher));
        QString shownIn;
        // Both windows are offered in each pass and shownIn records which one opened, so a command
        // choosing the other module's window is caught. They are registered anew per pass because
        // the callbacks refer to that pass's locals.
        for (const char *name : {"TSC_Pers_tab1", "TPR_Pers_tab1"}) {
            give(QString::fromUtf8(name), false, [&, name] {
                shownIn = QString::fromUtf8(name);
                EXPECT_EQ(d.Personnels.filter(), QString::fromUtf8(c.filter));
                EXPECT_EQ(d.Personnels.indexFieldNames(), QString::fromUtf8(c.order));
                EXPECT_EQ(d.Personnels.recordCount(), c.rows);
            });
        }
        // Goes through the menu item rather than run(), so that the link from item to handler is
        // covered too.
        shell::mainCommands()->commands()->action(QString::fromUtf8(c.item))->trigger();
        EXPECT_EQ(shownIn, QString::fromUtf8(c.window));
        // The current member stays current when the filter keeps him.
        if (QString::fromUtf8(c.filter) == QStringLiteral("Nature=1")) {
            EXPECT_EQ(d.Personnels.field(QStringLiteral("Mat")).asInteger(), teacher);
        }
        closeProgram();
    }
}

TEST_F(CommandsTest, StaffFilesLocateTheMemberOnceTheWindowsHandlerIsHooked)
{
    // The member current once the data module is neutral (the first staff row) is kept by
    // the command's filter: teachers first, then, with assistants added, the other staff.
    const int teacher = school->addStaff();
    school->addStaff();
    struct Case
    {
        const char *handler;
        int located;
    };
    for (const Case &c : {Case{"Fichier04Click", teacher}, Case{"Fichier05Click", 1}}) {
        SCOPED_TRACE(c.handler);
        if (c.located == 1) {
            school->addStaff({{"Nature", 2}, {"Profess", 11}});
            school->addStaff({{"Nature", 2}, {"Profess", 12}});
        }
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        TData1 &d = *Data1;
        // The window's own share hooks its after-scroll handler, as the staff windows do.
        QList<qint64> scrolledTo;
        // The hook is set in the preparation step, and the list it fills shows when the command
        // moves the cursor relative to that step: a move made earlier leaves no entry.
        give(QStringLiteral("TSC_Pers_tab1"), false, {}, [&](ui::Form &, const QString &) {
            d.Personnels.afterScroll = [&](db::Dataset &ds) {
                scrolledTo << ds.field(QStringLiteral("Mat")).asInteger();
            };
        });
        run(c.handler);
        // The handler ran once, for the member located.
        EXPECT_EQ(scrolledTo, QList<qint64>{c.located});
        EXPECT_EQ(d.Personnels.field(QStringLiteral("Mat")).asInteger(), c.located);
        // The hook writes to scrolledTo, which ends with this pass, so it is removed before the
        // program closes its tables.
        d.Personnels.afterScroll = nullptr;
        for (const QString &name : std::as_const(given))
            shell::unregisterCommandWindow(name);
        // Emptied so that TearDown() does not unregister the same names a second time.
        given.clear();
        closeProgram();
    }
}

TEST_F(CommandsTest, AdmissionsAndDeparturesOrderAndLinks)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TData1 &d = *Data1;
    const QString absences = d.AbsEleves.masterFields();
    // Guards the comparison further down: with an empty value to begin with, "unchanged" would
    // prove nothing about the link fields surviving the change of master.
    ASSERT_FALSE(absences.isEmpty());
    int shows = 0;
    give(QStringLiteral("TEntrees1"), false, [&] {
        ++shows;
        EXPECT_EQ(d.eleves.indexFieldNames(), QStringLiteral("Niv;NumClass;Mat"));
    });
    give(QStringLiteral("TSorties1"), false, [&] {
        ++shows;
        EXPECT_EQ(d.eleves.indexFieldNames(), QStringLiteral("Niv;NumClass;Mat"));
        for (db::Dataset *dataset : {&d.AbsEleves, &d.Diciplin, &d.Sante})
            EXPECT_EQ(dataset->masterSource(), &d.S_Sorties) << dataset->name().toStdString();
        EXPECT_EQ(d.AbsEleves.masterFields(), absences);
    });
    // Another order is set before both commands, so neither can pass by finding the right one
    // already in place.
    d.eleves.setIndexFieldNames(QStringLiteral("Nom"));
    run("Scol05Click");
    d.eleves.setIndexFieldNames(QStringLiteral("Nom"));
    run("Scol6Click");
    EXPECT_EQ(shows, 2);
    // The next command puts the pupil's records back on the pupils.
    run("ASB12Click");
    EXPECT_EQ(d.AbsEleves.masterSource(), &d.S_Eleves);
}

TEST_F(CommandsTest, GradeEntryRelinksTheLinesThenRestoresThem)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TData1 &d = *Data1;
    shell::setToday(QDate(2025, 3, 10));
    int term = 0;
    // The lines are expected closed while the window shows and already linked to the class
    // (niv;numclass) instead of the pupil (Mat). The last callback runs as preparation: with the
    // date set to 10 March 2025 it gets month 3, which is term 2.
    give(QStringLiteral("TNote_Lig1"), false,
         [&] {
             EXPECT_FALSE(d.Note_Lig.isActive());
             EXPECT_EQ(d.Note_Lig.masterSource(), &d.S_Affects00);
             EXPECT_EQ(d.Note_Lig.masterFields(), QStringLiteral("niv;numclass"));
             EXPECT_EQ(d.Note_Lig.indexFieldNames(), QStringLiteral("Niv;NumClass;Enom;Eprenom"));
             EXPECT_TRUE(d.Matieres00.isActive());
             EXPECT_TRUE(d.Personns00.isActive());
             EXPECT_TRUE(d.Affects00.isActive());
             EXPECT_EQ(d.DateDuJour.year, 2025);
             EXPECT_EQ(d.DateDuJour.month, 3);
             EXPECT_EQ(d.DateDuJour.day, 10);
             // What the window may leave behind.
             d.Note_Lig.setFilter(QStringLiteral("Matiere=20"));
         },
         [&](ui::Form &, const QString &) { term = shell::termOfMonth(shell::today().month()); });
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok);
    run("Scol09Click");
    EXPECT_EQ(term, 2);
    // The modal answer has ended the window by now, so these lines read what the command restored:
    // lines open, linked to the pupil again, and free of the filter set inside the window.
    EXPECT_TRUE(d.Note_Lig.isActive());
    EXPECT_EQ(d.Note_Lig.filter(), QString());
    EXPECT_EQ(d.Note_Lig.masterSource(), &d.S_Notes);
    EXPECT_EQ(d.Note_Lig.masterFields(), QStringLiteral("Mat"));
    EXPECT_EQ(d.Note_Lig.indexFieldNames(), QStringLiteral("Mat;Niv;NumClass;Order;Matiere"));
}

TEST_F(CommandsTest, RegistrationHooksAndFiltersGoWithTheWindow)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TData1 &d = *Data1;
    int hooked = 0;
    // On demand, so the form dies after closing. Hooks it placed on the data module, which lives
    // on, would then point at something gone; the test plants three kinds, on a dataset, a field
    // and a data source, and expects all of them cleared.
    give(QStringLiteral("TEleve71"), true,
         [&] {
             EXPECT_TRUE(d.Eleves7.isActive());
             EXPECT_EQ(d.Divs.filter(), QStringLiteral("Niv=1"));
             EXPECT_EQ(d.Classes2.filter(), QStringLiteral("Niv=1"));
         },
         [&](ui::Form &, const QString &) {
             d.Eleves7.afterScroll = [&](db::Dataset &) { ++hooked; };
             d.Eleves7.field(QStringLiteral("Ness")).onChange = [&](db::Field &) { ++hooked; };
             d.S_Eleves7.onStateChange = [&](db::DataSource &) { ++hooked; };
         });
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok);
    run("Scol01Click");
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(last, nullptr); // released
    EXPECT_FALSE(d.Eleves7.afterScroll);
    EXPECT_FALSE(d.Eleves7.field(QStringLiteral("Ness")).onChange);
    EXPECT_FALSE(d.S_Eleves7.onStateChange);
    EXPECT_EQ(d.Divs.filter(), QString());
    EXPECT_EQ(d.Classes2.filter(), QString());
    EXPECT_FALSE(d.Eleves7.isActive());
}

TEST_F(CommandsTest, PupilWindowsFindTheCurrentPupilsClass)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    TData1 &d = *Data1;
    // Levels, classes and pupils are positioned one after the other, from the outer table to the
    // inner, before the command starts.
    ASSERT_TRUE(d.Divs.locate(QStringLiteral("Niv"), 1));
    ASSERT_TRUE(d.classes.locate(QStringLiteral("Niv;NumClass"), {1, 2}));
    ASSERT_TRUE(d.eleves.locate(QStringLiteral("Mat"), pupil));
    d.eleves.setFilter(QStringLiteral("GROUPE<>100"));
    shell::setToday(QDate(2024, 12, 2));
    // Shared by both windows: class 2 and this pupil must be current after the command has changed
    // orders and links, although he is second by name in his class.
    const auto onPupil = [&] {
        EXPECT_EQ(d.classes.field(QStringLiteral("NumClass")).asInteger(), 2);
        EXPECT_EQ(d.eleves.field(QStringLiteral("Mat")).asString(), pupil);
    };
    give(QStringLiteral("TNotes1"), false, [&] {
        // The filter in force before the command is expected in FiltreEleves, word for word.
        EXPECT_EQ(d.FiltreEleves, QStringLiteral("GROUPE<>100"));
        EXPECT_EQ(d.eleves.indexFieldNames(), QStringLiteral("Niv;NumClass;Nom;PreNom"));
        EXPECT_EQ(d.Note_Lig.masterSource(), &d.S_Notes);
        EXPECT_EQ(d.Note_Lig.masterFields(), QStringLiteral("Mat"));
        EXPECT_EQ(d.DateDuJour.month, 12);
        EXPECT_EQ(d.ElevesTous.field(QStringLiteral("Mat")).asString(), pupil);
        onPupil();
    });
    give(QStringLiteral("Televe1"), false, [&] {
        EXPECT_EQ(d.Notes.indexFieldNames(), QStringLiteral("Mat;Niv;NumClass;Annee"));
        EXPECT_EQ(d.Notes.masterSource(), &d.S_Eleves);
        EXPECT_EQ(d.Notes.masterFields(), QStringLiteral("Mat"));
        EXPECT_EQ(d.eleves.indexFieldNames(), QStringLiteral("Niv;NumClass;Nom;Prenom"));
        EXPECT_EQ(d.ElevesTous.field(QStringLiteral("Mat")).asString(), pupil);
        onPupil();
    });
    run("Scol08Click");
    // The file goes through the class from its first pupil and comes back to this one.
    d.eleves.setIndexFieldNames(QStringLiteral("Niv;NumClass;Mat"));
    ASSERT_TRUE(d.eleves.locate(QStringLiteral("Mat"), pupil));
    // Moves the second pupil table away, so that finding the pupil there again is the command's
    // own work and not left over from the previous one.
    d.ElevesTous.first();
    run("Fichier06Click");
    EXPECT_EQ(shell::commandInfo(QStringLiteral("Scol08Click")).window,
              QStringLiteral("TNotes1"));
}

TEST_F(CommandsTest, ViewsFollowTheMonth)
{
    struct Case
    {
        int month;
        int term;
        bool beforeOctober;
    };
    // The months sit at the edges of the terms: 3 gives 2 and 4 gives 3, 8 still gives 3 and 9
    // gives 1. beforeOctober holds for 8 and 9 but not for 7, so it is not a plain month < 10.
    const Case cases[] = {{1, 2, false}, {3, 2, false}, {4, 3, false}, {7, 3, false},
                          {8, 3, true},  {9, 1, true},  {10, 1, false}, {12, 1, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(shell::termOfMonth(c.month), c.term) << c.month;
        EXPECT_EQ(shell::beforeOctober(c.month), c.beforeOctober) << c.month;
    }
    // The admissions window reads the date a test sets.
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    QList<bool> views;
    const QPointer<Recorder> window =
        give(QStringLiteral("TEntrees1"), false, {}, [&](ui::Form &, const QString &) {
            views.append(shell::beforeOctober(shell::today().month()));
        });
    // Two neighbouring days across the limit: 30 September gives true, 1 October false.
    for (const QDate &date : {QDate(2024, 9, 30), QDate(2024, 10, 1)}) {
        shell::setToday(date);
        run("Scol05Click");
        // closed, it is prepared anew by the next command (open, it would come back as it was)
        ASSERT_TRUE(window);
        window->close();
    }
    EXPECT_EQ(views, (QList<bool>{true, false}));
    // An empty date gives the system date back, which TearDown() relies on as well.
    shell::setToday({});
    EXPECT_EQ(shell::today(), QDate::currentDate());
}

TEST_F(CommandsTest, DialogsWithoutNeutralStateAreReleasedOrKept)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    disturb();
    give(QStringLiteral("TConges1"), true, [&] { EXPECT_FALSE(neutralised()); });
    give(QStringLiteral("Tsalles1"), true, [&] { EXPECT_FALSE(neutralised()); });
    give(QStringLiteral("THSup1"), false, [&] { EXPECT_TRUE(Data1->HSup.isActive()); });
    // Closed on purpose, so that the table being open at show time is the command's doing.
    Data1->HSup.close();
    ui::ScriptedInteraction script;
    // Two answers for three commands: the third window opens without a modal request, which the
    // count of 2 below confirms.
    script.answerModal(ui::ModalResult::Ok).answerModal(ui::ModalResult::Ok);
    run("Fichier09Click");
    // last pointed at the long-lived form until this command made its own, so null means that a
    // window was made and then deleted. After the next command it is not null: that window is
    // kept.
    EXPECT_EQ(last, nullptr);
    run("Fichier08Click");
    EXPECT_NE(last, nullptr);
    run("RGF02Click");
    EXPECT_EQ(script.requests().size(), 2);
    EXPECT_FALSE(neutralised());
}

TEST_F(CommandsTest, FailedPreparationShowsTheErrorAndNoWindow)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    bool shown = false;
    give(QStringLiteral("TGroupes1"), true, [&] { shown = true; },
         [](ui::Form &, const QString &) {
             // Thrown in the preparation step, after the form exists but before it shows. The
             // command has to report the text once, skip the showing and still delete the form.
             throw db::Error(QStringLiteral("table verrouillée"));
         });
    ui::ScriptedInteraction script;
    script.answerError();
    run("Scol04Click");
    EXPECT_FALSE(shown);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(script.texts(ui::Request::Kind::Error), QStringList{"table verrouillée"});
}

} // namespace
