#include "PupilsTest.h"

#include "data/schema/Schema.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "pupils/AbsEleve1.h"
#include "pupils/AvisDiag1.h"
#include "pupils/eleve1.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include "platform/ui/MainWindow.h"

namespace {

const QDate today(2024, 11, 4);

class PupilPagesTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        shell::setToday(today);
        for (int niv = 1; niv <= 3; ++niv) {
            school->addLevel(niv, 1);
            school->addClass(niv, 1);
        }
        mat = school->addPupil({{"Niv", 3}, {"NumClass", 1}, {"Nom", u("قاسمي")}});
        other = school->addPupil({{"Niv", 3}, {"NumClass", 1}, {"Nom", u("يوسفي")}});
    }
    void TearDown() override
    {
        shell::setToday(QDate());
        PupilsTest::TearDown();
    }

    Televe1 &open()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(u("Fichier06Click"));
        EXPECT_TRUE(Data1->Divs.locate(u("Niv"), 3));
        EXPECT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{3, 1}));
        EXPECT_TRUE(Data1->eleves.locate(u("Mat"), mat));
        return *eleve1;
    }

    // A past school year's folder beside DATA, with the pupil's results sheet and its own
    // distinction labels.
    void archive(const QString &year, int niv, int distinction, int decision,
                 const QString &label)
    {
        const QString folder = school->workDir().filePath(year);
        QDir().mkpath(folder);
        schema::createEmptySchool(folder);
        db::Database archived(u("Archive"), folder);
        archived.execSql(u("insert into Notes (Mat, Niv, NumClass, M1, N_Ijaza1, MA, "
                           "N_DesConsProf) values (:m, :n, 2, 12.5, :i, 11, :d)"),
                         {{"m", mat}, {"n", niv}, {"i", distinction}, {"d", decision}});
        archived.execSql(u("insert into Notes (Mat, Niv, NumClass) values (:m, :n, 1)"),
                         {{"m", other}, {"n", niv}});
        archived.execSql(u("delete from Titres where Num=:i"), {{"i", distinction}});
        archived.execSql(u("insert into Titres (Num, Label, Niv, Du, Au) "
                           "values (:i, :l, 1, 14, 16)"),
                         {{"i", distinction}, {"l", label}});
        archived.close();
    }

    // Answers the absence dialog: start date and period.
    static ui::ScriptedInteraction::Action absenceOn(const QDate &start,
                                                     const QDate &end = {})
    {
        return [start, end](QDialog &dialog) {
            auto &d = dynamic_cast<TAbsEleve1 &>(dialog);
            Data1->AbsEleves.field(u("DateAbs")).setAsDate(start);
            if (end.isValid())
                Data1->AbsEleves.field(u("DateFin")).setAsDate(end);
            d.OK->click();
        };
    }

    QString mat;
    QString other;
};

TEST_F(PupilPagesTest, TheCareerShowsThisYearAndTheArchivedYearsWithTheirLabels)
{
    archive(u("2023-2024"), 2, 5, 1, u("تهنئة العام الماضي"));
    archive(u("2021-2022"), 1, 5, 2, u("تهنئة قديمة"));
    // 2022-2023 is missing: the older year still shows.
    school->addResultsSheet(mat, {{"M1", 13}, {"N_Ijaza1", 5}, {"N_DesConsProf", 1}});
    school->database().execSql(u("delete from Titres where Num=5"));
    school->database().execSql(u("insert into Titres (Num, Label, Niv, Du, Au) "
                                 "values (5, :l, 1, 14, 16)"),
                               {{"l", u("تهنئة هذا العام")}});
    Televe1 &w = open();
    w.sb15->click();
    ASSERT_EQ(w.PageControl1->currentIndex(), 0);
    ASSERT_TRUE(w.ANotes.isActive());
    ASSERT_EQ(w.ANotes.recordCount(), 3);
    const QStringList years = {u("2021-2022"), u("2023-2024"), u("2024-2025")};
    const QStringList labels = {u("تهنئة قديمة"), u("تهنئة العام الماضي"), u("تهنئة هذا العام")};
    const QStringList decisions = {u("يعيد السنة"), u("ينتقل إلى المستوى الأعلى"),
                                   u("ينتقل إلى المستوى الأعلى")};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(w.DBGrid3->cellText(row, 0), years[row]);
        EXPECT_EQ(w.DBGrid3->cellText(row, 1), QString::number(row + 1));
        EXPECT_EQ(w.DBGrid3->cellText(row, 3), labels[row]) << row;
        EXPECT_EQ(w.DBGrid3->cellText(row, 9), decisions[row]) << row;
    }
    // Another pupil: his own rows only.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), other));
    EXPECT_EQ(w.ANotes.recordCount(), 2);
    // Closed on every other page.
    w.sb13->click();
    EXPECT_FALSE(w.ANotes.isActive());
}

TEST_F(PupilPagesTest, ALevelFourPromotionAndAYearFolderWithoutItsTables)
{
    school->addResultsSheet(mat, {{"N_DesConsProf", 1}, {"Niv", 4}});
    Televe1 &w = open();
    w.sb15->click();
    ASSERT_EQ(w.ANotes.recordCount(), 1);
    EXPECT_EQ(w.DBGrid3->cellText(0, 9), u("ينتقل إلى السنة أولى ثانوي"));
    // A year folder that holds no database: the page says why and shows nothing stale.
    QDir().mkpath(school->workDir().filePath(u("2023-2024")));
    ui::ScriptedInteraction script;
    script.answerError();
    w.sb15->click();
    EXPECT_EQ(script.requests().size(), 1);
}

TEST_F(PupilPagesTest, AbsencesAreEnteredWithoutOverlapping)
{
    Televe1 &w = open();
    w.SCSpeedButton2->click();
    ASSERT_EQ(w.PageControl1->currentIndex(), 3);
    {
        // An absence from 3 to 5 October, and one still open since 14 October.
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel,
                           absenceOn(QDate(2024, 10, 3), QDate(2024, 10, 5)));
        w.SCButton5->click();
        script.answerModal(ui::ModalResult::Cancel, absenceOn(QDate(2024, 10, 14)));
        w.SCButton5->click();
    }
    EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), 2);
    EXPECT_EQ(school->value(u("Abs"), u("Niv"), {{"Mat", mat}}).toInt(), 3);
    // Unjustified unless said otherwise.
    EXPECT_EQ(school->value(u("Abs"), u("ABS"), {{"Mat", mat}}).toString(), u("غير مبرر"));
    EXPECT_EQ(school->value(u("Abs"), u("Annee"), {{"Mat", mat}}).toString(),
              school->yearLabel());
    // Any day shared with a stored absence refuses the new one, not only its first day.
    struct Case
    {
        QDate start;
        QDate end; // none: still running
        bool refused;
    };
    const Case cases[] = {{QDate(2024, 10, 3), {}, true},
                          {QDate(2024, 10, 4), QDate(2024, 10, 4), true},
                          {QDate(2024, 10, 5), QDate(2024, 10, 6), true},
                          {QDate(2024, 10, 14), QDate(2024, 10, 14), true},
                          {QDate(2024, 10, 30), {}, true},
                          {QDate(2024, 10, 1), QDate(2024, 10, 3), true},
                          {QDate(2024, 10, 8), QDate(2024, 10, 20), true},
                          {QDate(2024, 10, 2), {}, true},
                          {QDate(2024, 10, 6), QDate(2024, 10, 10), false},
                          {QDate(2024, 10, 1), QDate(2024, 10, 2), false}};
    int stored = 2;
    for (const Case &c : cases) {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, absenceOn(c.start, c.end));
        if (c.refused)
            script.answerMessage();
        w.SCButton5->click();
        if (c.refused) {
            ASSERT_EQ(script.requests().size(), 2) << c.start.toString().toStdString();
            EXPECT_EQ(script.requests()[1].text, u("لا يمكنك تسجيل الغياب مرتين"));
        } else {
            ++stored;
        }
        EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), stored)
            << c.start.toString().toStdString();
        EXPECT_EQ(Data1->AbsEleves.state(), db::State::Browse);
    }
    // A change that runs into another absence is refused as well, and the row stays as it was.
    ASSERT_TRUE(Data1->AbsEleves.locate(u("DateAbs"), QDate(2024, 10, 6)));
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel,
                           absenceOn(QDate(2024, 10, 6), QDate(2024, 10, 15)));
        script.answerMessage();
        w.SCButton6->click();
        EXPECT_EQ(script.texts(), QStringList{u("لا يمكنك تسجيل الغياب مرتين")});
    }
    EXPECT_EQ(school->value(u("Abs"), u("DateFin"), {{"Mat", mat}, {"DateAbs", QDate(2024, 10, 6)}})
                  .toDate(),
              QDate(2024, 10, 10));
    {
        // Within its own days it may change.
        ui::ScriptedInteraction script;
        ASSERT_TRUE(Data1->AbsEleves.locate(u("DateAbs"), QDate(2024, 10, 6)));
        script.answerModal(ui::ModalResult::Cancel,
                           absenceOn(QDate(2024, 10, 6), QDate(2024, 10, 9)));
        w.SCButton6->click();
        EXPECT_TRUE(script.texts().isEmpty());
    }
    EXPECT_EQ(school->value(u("Abs"), u("DateFin"), {{"Mat", mat}, {"DateAbs", QDate(2024, 10, 6)}})
                  .toDate(),
              QDate(2024, 10, 9));
    // Cancelled in the dialog: nothing.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel);
    w.SCButton5->click();
    EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), stored);
}

// The program minimised (the window manager's key, the taskbar) while the absence dialog is open
// over the pupil file: nothing of the absence being typed is stored, and back, the dialog's
// «إلغاء» still drops it and its «موافق» still stores it.
TEST_F(PupilPagesTest, MinimisedUnderTheAbsenceDialogTheProgramStoresNothing)
{
    Televe1 &w = open();
    ui::MainWindow *program = ui::mainWindow();
    ASSERT_NE(program, nullptr);
    testsupport::showActive(program);
    w.SCSpeedButton2->click();
    ASSERT_EQ(w.PageControl1->currentIndex(), 3);
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "موافق" : "إلغاء");
        ui::ScriptedInteraction script; // nothing may be said
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &d = dynamic_cast<TAbsEleve1 &>(dialog);
            testsupport::showActive(&d);
            testsupport::click(d.DateFin);
            testsupport::type(u("05102024"));
            testsupport::key(Qt::Key_Tab);
            ASSERT_EQ(Data1->AbsEleves.field(u("DateFin")).asDate(), QDate(2024, 10, 5));
            testsupport::minimise(program);
            ASSERT_TRUE(program->isMinimized());
            EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), 0);
            EXPECT_EQ(Data1->AbsEleves.state(), db::State::Insert);
            testsupport::unminimise(program);
            EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), 0);
            testsupport::showActive(&d);
            testsupport::click(stored ? d.OK : d.Cancel);
        });
        testsupport::click(w.SCButton5);
        EXPECT_EQ(script.requests().size(), 1);
        EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), stored ? 1 : 0);
        EXPECT_EQ(Data1->AbsEleves.state(), db::State::Browse);
        EXPECT_FALSE(program->isMinimized());
    }
}

// The absences' «جديد Ins» and the notices' «جديد» of a pupil not yet stored open nothing and
// say to store him first; a stored pupil being changed, the absences' as well.
TEST_F(PupilPagesTest, AbsencesAndNoticesOfAPupilNotYetStoredSayToStoreHimFirst)
{
    Televe1 &w = open();
    testsupport::showActive(ui::mainWindow());
    const QString first = u("سجل التلميذ أولا");
    testsupport::click(w.Btn6);
    ASSERT_EQ(Data1->eleves.state(), db::State::Insert);
    testsupport::click(w.SCSpeedButton2);
    ASSERT_EQ(w.PageControl1->currentIndex(), 3);
    {
        ui::ScriptedInteraction script;
        script.answerMessage().answerMessage();
        testsupport::click(w.SCButton5);
        testsupport::click(w.SCButton9);
        EXPECT_EQ(script.texts(), (QStringList{first, first}));
    }
    EXPECT_EQ(Data1->eleves.state(), db::State::Insert);
    EXPECT_EQ(Data1->AbsEleves.state(), db::State::Browse);
    EXPECT_EQ(Data1->Avis.state(), db::State::Browse);
    testsupport::click(w.Btn5);
    ASSERT_EQ(Data1->eleves.state(), db::State::Browse);

    // A stored pupil whose name is being changed.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), mat));
    testsupport::click(w.Button1);
    auto *name = w.findChild<QLineEdit *>(u("Nom"));
    ASSERT_NE(name, nullptr);
    testsupport::click(name);
    testsupport::type(u("ي"));
    ASSERT_EQ(Data1->eleves.state(), db::State::Edit);
    testsupport::click(w.SCSpeedButton2);
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        testsupport::click(w.SCButton5);
        EXPECT_EQ(script.texts(), QStringList{first});
    }
    EXPECT_EQ(Data1->eleves.state(), db::State::Edit);
    EXPECT_EQ(school->count(u("Abs")), 0);
    EXPECT_EQ(school->count(u("Avis")), 0);
    testsupport::click(w.Btn5);
    EXPECT_EQ(Data1->eleves.state(), db::State::Browse);
}

TEST_F(PupilPagesTest, AReturnDateWithdrawsTheNoticesNotSentYet)
{
    const int numAbs = school->addAbsence(mat, {{"DateAbs", QDate(2024, 10, 1)},
                                                {"DateFin", QVariant()}});
    const auto notice = [&](const char *kind, int num, const QVariant &numAvis) {
        school->insert(u("Avis"), {{"Mat", mat}, {"Numabs", numAbs}, {"Avis", u(kind)},
                                   {"Num", num}, {"NumAvis", numAvis},
                                   {"DateAvis", QDate(2024, 10, 4)}});
    };
    notice("إشعار أول", 1, u("12/2024"));
    notice("إشعار ثاني", 2, QVariant());
    Televe1 &w = open();
    w.SCSpeedButton2->click();
    ASSERT_EQ(Data1->Avis.recordCount(), 2);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel,
                       absenceOn(QDate(2024, 10, 1), QDate(2024, 10, 15)));
    w.SCButton6->click();
    EXPECT_EQ(school->value(u("Abs"), u("DateFin"), {{"NumAbs", numAbs}}).toDate(),
              QDate(2024, 10, 15));
    EXPECT_EQ(school->count(u("Avis"), {{"Numabs", numAbs}}), 1);
    EXPECT_EQ(school->count(u("Avis"), {{"NumAvis", u("12/2024")}}), 1);
    EXPECT_EQ(Data1->Avis.recordCount(), 1);

    // Deleted after its question: the absence with its notices.
    script.answerMessage(ui::Button::Yes);
    w.SCButton7->click();
    EXPECT_EQ(script.requests().back().text, u("هل تريد فعلا الحذف \"\"  "));
    EXPECT_EQ(school->count(u("Abs"), {{"Mat", mat}}), 0);
    EXPECT_EQ(school->count(u("Avis")), 0);
}

TEST_F(PupilPagesTest, NoticesByHandAreNumberedAfterTheHighest)
{
    Televe1 &w = open();
    w.SCSpeedButton2->click();
    {
        // Without an absence there is nothing to attach a notice to.
        ui::ScriptedInteraction script;
        w.SCButton9->click();
        EXPECT_TRUE(script.requests().isEmpty());
    }
    const int numAbs = school->addAbsence(mat, {{"DateAbs", QDate(2024, 10, 1)},
                                                {"DateFin", QVariant()}});
    school->insert(u("Avis"), {{"Mat", other}, {"Numabs", 99}, {"Avis", u("إشعار أول")},
                               {"Num", 7}});
    w.SCSpeedButton2->click();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        auto &d = dynamic_cast<TAvisDiag1 &>(dialog);
        Data1->Avis.field(u("DateAvis")).setAsDate(QDate(2024, 10, 4));
        Data1->Avis.field(u("NumAvis")).setAsString(u("31/2024"));
        Data1->Avis.field(u("Avis")).setAsString(u("إشعار أول"));
        EXPECT_EQ(d.NumAvis->text(), u("31/2024"));
    });
    w.SCButton9->click();
    EXPECT_EQ(school->value(u("Avis"), u("Num"), {{"Numabs", numAbs}}).toInt(), 8);
    EXPECT_EQ(school->value(u("Avis"), u("NumAvis"), {{"Numabs", numAbs}}).toString(),
              u("31/2024"));

    // Its letter: a first notice lists the first notices of the absence.
    script.answerPreview();
    w.SCButton12->click();
    const QStringList page = script.requests().back().pages.value(0);
    EXPECT_TRUE(page.contains(u("31/2024")));
    EXPECT_EQ(page.count(u("إشعار أول")), 1);
    EXPECT_EQ(Data1->eleves.filter(), Data1->FiltreEleves);
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), mat);
}

TEST_F(PupilPagesTest, CtrlAJustifiesEveryClosedAbsenceAfterAsking)
{
    const int closed = school->addAbsence(other, {{"DateAbs", QDate(2024, 10, 1)},
                                                  {"DateFin", QDate(2024, 10, 2)}});
    const int running = school->addAbsence(mat, {{"DateAbs", QDate(2024, 10, 8)},
                                                 {"DateFin", QVariant()}});
    school->insert(u("Avis"), {{"Mat", other}, {"Numabs", closed}, {"Avis", u("إشعار أول")},
                               {"Num", 1}});
    Televe1 &w = open();
    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::No).answerMessage(ui::Button::Yes);
    w.Action10->trigger();
    EXPECT_EQ(school->count(u("Abs"), {{"ABS", u("مبرر")}}), 0);
    w.Action10->trigger();
    EXPECT_EQ(school->value(u("Abs"), u("ABS"), {{"NumAbs", closed}}).toString(), u("مبرر"));
    EXPECT_EQ(school->value(u("Abs"), u("ABS"), {{"NumAbs", running}}).toString(), u("غير مبرر"));
    EXPECT_EQ(school->count(u("Avis")), 1);
}

TEST_F(PupilPagesTest, HealthAndSanctionsAreKeptPerPupil)
{
    school->insert(u("Diciplin"), {{"Mat", mat}, {"Niv", 3}, {"DateP", QDate(2024, 10, 2)},
                                   {"NomPunis", u("توبيخ")}, {"Cose", u("شغب")}});
    Televe1 &w = open();
    w.sb13->click();
    // The first keystroke starts his health record for the year.
    w.Sante->setFocus();
    press(w.Sante, 0, u("ر"));
    type(w.Sante, u("بو"));
    w.btn7->click();
    EXPECT_EQ(school->value(u("Sante"), u("Sante"), {{"Mat", mat}}).toString(), u("ربو"));
    EXPECT_EQ(school->value(u("Sante"), u("Annee"), {{"Mat", mat}}).toString(),
              school->yearLabel());
    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::Yes);
    w.SpeedButton1->click();
    EXPECT_EQ(school->count(u("Sante")), 0);

    w.SCSpeedButton1->click();
    ASSERT_EQ(Data1->Diciplin.recordCount(), 1);
    EXPECT_EQ(w.DBGrid2->cellText(0, 1), u("توبيخ"));
    script.answerPreview();
    w.SCButton14->click();
    const QStringList card = script.requests().back().pages.value(0);
    EXPECT_TRUE(card.contains(u("البطاقة التهذيبية")));
    EXPECT_TRUE(card.contains(u("شغب")));
    script.answerMessage(ui::Button::Yes);
    w.SCButton15->click();
    EXPECT_EQ(school->count(u("Diciplin")), 0);
}

// What a page of the pupil file shows: the current pupil, every grid's rows and the health
// text.
QString pageShown(Televe1 &w)
{
    QStringList out{Data1->eleves.field(QStringLiteral("Mat")).asString()};
    for (ui::DbGrid *grid : {w.DBGrid1, w.DBGrid3, w.DBGrid2, w.DBGrid5, w.DBGrid4}) {
        QStringList rows;
        const QAbstractItemModel *model = grid->model();
        for (int r = 0; model && r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << grid->cellText(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        out << grid->objectName() + QStringLiteral(": ") + rows.join(QLatin1Char('/'));
    }
    out << w.Sante->toPlainText();
    return out.join(QLatin1Char('\n'));
}

// Each page of the pupil file shows the same rows after a window of the main menu that works on
// the same datasets was opened over it and closed (Alt+F4), the pupil file then in front again.
TEST_F(PupilPagesTest, EveryPageShowsItsRowsAgainAfterAnotherWindowClosed)
{
    school->addResultsSheet(mat, {{"M1", 12}});
    const int first = school->addAbsence(mat, {{"DateAbs", QDate(2024, 10, 3)},
                                               {"DateFin", QDate(2024, 10, 5)}});
    school->addAbsence(mat, {{"DateAbs", QDate(2024, 10, 21)}, {"DateFin", QDate(2024, 10, 21)}});
    school->insert(u("Avis"), {{"Mat", mat}, {"Numabs", first}, {"Avis", u("إشعار أول")},
                               {"Num", 1}, {"DateAvis", QDate(2024, 10, 8)},
                               {"Annee", school->yearLabel()}});
    school->insert(u("Diciplin"), {{"Mat", mat}, {"Niv", 3}, {"Annee", school->yearLabel()},
                                   {"DateP", QDate(2024, 10, 10)}, {"NomPunis", u("إنذار")}});
    school->insert(u("Sante"), {{"Mat", mat}, {"Niv", 3}, {"Annee", school->yearLabel()},
                                {"Sante", u("حساسية")}});
    Televe1 &w = open();
    QMdiArea *area = ui::mainWindow()->mdiArea();
    QMdiSubWindow *file = area->activeSubWindow();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->widget(), &w);
    const struct
    {
        const char *command;
        const char *window;
        bool modal;
    } windows[] = {
        {"Scol01Click", "TEleve71", true},
        {"Scol08Click", "TNotes1", false},
        {"Fichier07Click", "Taffect1", false},
    };
    const std::pair<QWidget *, int> pages[] = {{w.Button1, 4},
                                                   {w.sb15, 0},
                                                   {w.sb13, 1},
                                                   {w.SCSpeedButton1, 2},
                                                   {w.SCSpeedButton2, 3}};
    for (const auto &[button, index] : pages) {
        testsupport::click(button);
        ASSERT_EQ(w.PageControl1->currentIndex(), index);
        const QString before = pageShown(w);
        for (const auto &window : windows) {
            SCOPED_TRACE(std::string(window.window) + " over page " + std::to_string(index));
            {
                ui::ScriptedInteraction script;
                if (window.modal)
                    script.answerModal(ui::ModalResult::Cancel); // closed at once
                shell::mainCommands()->run(u(window.command));
            }
            // A window shown in the frame is closed, and the pupil file brought to the front.
            QMdiSubWindow *other = area->activeSubWindow();
            if (other && other != file) {
                other->widget()->close();
                // The user brings the file's frame to the front (offscreen has no title bar
                // to click).
                area->setActiveSubWindow(file);
            }
            EXPECT_EQ(area->activeSubWindow(), file);
            EXPECT_EQ(pageShown(w), before);
            EXPECT_EQ(w.PageControl1->currentIndex(), index);
        }
    }
}

} // namespace
