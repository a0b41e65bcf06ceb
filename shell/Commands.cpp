#include "shell/Commands.h"

#include "shell/AB1.h"
#include "shell/Administratuer1.h"
#include "shell/Archives1.h"
#include "shell/CoofOrio1.h"
#include "shell/Conges1.h"
#include "shell/Decision1.h"
#include "shell/EXEL1.h"
#include "shell/Ecoprofs1.h"
#include "shell/FolderConversion.h"
#include "shell/Formation1.h"
#include "shell/Groupes1.h"
#include "shell/Home1.h"
#include "shell/Info1.h"
#include "shell/Hor1.h"
#include "shell/Lycees1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/MiseAJour1.h"
#include "shell/Observ1.h"
#include "shell/Oriont1.h"
#include "shell/Prefers1.h"
#include "shell/PupilImport.h"
#include "shell/Rebuild1.h"
#include "shell/StartWindows.h"
#include "shell/Titres1.h"
#include "shell/Wilayas1.h"
#include "shell/annee1.h"
#include "shell/salles1.h"
#include "shell/societe1.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace shell {

namespace {

// A settings window made for its command, with nothing of its own to prepare.
template<typename Window>
void settingsWindow(const char *name)
{
    registerCommandWindow(QString::fromLatin1(name),
                          {[]() -> ui::Form * { return new Window(Main1); }, {}});
}

} // namespace

void registerCommands()
{
    settingsWindow<Tsociete1>("Tsociete1");
    settingsWindow<Tannee1>("Tannee1");
    settingsWindow<TPrefers1>("TPrefers1");
    settingsWindow<THor1>("THor1");
    settingsWindow<TTitres1>("TTitres1");
    settingsWindow<TWilayas1>("TWilayas1");
    settingsWindow<TConges1>("TConges1");
    settingsWindow<Tsalles1>("Tsalles1");
    settingsWindow<TEcoprofs1>("TEcoprofs1");
    settingsWindow<TOriont1>("TOriont1");
    settingsWindow<TObserv1>("TObserv1");
    settingsWindow<TDecision1>("TDecision1");
    settingsWindow<TCoofOrio1>("TCoofOrio1");
    // The class formation window of the year end.
    settingsWindow<TFormation1>("TFormation1");
    // The groups within classes, made for the command and released on close.
    settingsWindow<TGroupes1>("TGroupes1");
    // The export of the pupil lists, made for the command.
    settingsWindow<TEXEL1>("TEXEL1");
    registerCommandWindow(QStringLiteral("TLycees1"),
                          {[]() -> ui::Form * { return new TLycees1(Main1); },
                           [](ui::Form &window, const QString &) {
                               static_cast<TLycees1 &>(window).showCloseOnly();
                           }});

    settingsWindow<TArchives1>("TArchives1");
    // The year-end window's level buttons and BT4 run the class formation's steps themselves.
    TInfo1::classFormation = [](TInfo1 &window, int level) {
        shell::runClassFormation(&window, window.ProgressBar1, level);
    };
    TInfo1::finalRegistration = [](TInfo1 &window) {
        shell::runFinalRegistration(&window);
        window.BT4->setEnabled(false);
    };
    registerCommandWindow(QStringLiteral("TInfo1"),
                          {[]() -> ui::Form * { return new TInfo1(Main1); },
                           [](ui::Form &window, const QString &) {
                               static_cast<TInfo1 &>(window).BT0Click();
                           }});
    registerCommand(QStringLiteral("MISEAJOUR1Click"),
                    [] { shell::pupilimport::MISEAJOUR1Click(Main1); });
    registerCommand(QStringLiteral("Outils01Click"), [] {
        if (Main1)
            Main1->Outils01Click();
    });

    // Left alone when set already (a test's own).
    if (!subjectCodeMigration)
        subjectCodeMigration = [] { runSubjectCodeMigration(); };
    // The start dialog's repair keys, once it exists (its constructor registers again).
    if (AB1) {
        AB1->F11Action = [] { runConversion(AB1); };
        AB1->F12Action = [] { showRebuild(AB1); };
    }

    const QString codes = QStringLiteral("TAdministratuer1");
    if (!isStartWindowRegistered(codes)) {
        registerStartWindow(codes, [] {
            delete Administratuer1;
            Administratuer1 = new TAdministratuer1(Main1);
        });
    }
    const QString home = QStringLiteral("THome1");
    if (!isStartWindowRegistered(home)) {
        registerStartWindow(home, [] {
            delete Home1;
            Home1 = new THome1(Main1);
            Home1->showForm();
            if (QMdiSubWindow *frame = Home1->subWindow())
                frame->showMaximized();
        });
    }
}

} // namespace shell
