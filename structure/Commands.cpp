/*
 * Registers with the shell the windows and printouts of this folder, each under a name and as
 * functions to call. Two templates cover the windows: one rebuilds its window at a start, the
 * other builds it when it is first asked for and at a start merely deletes it.
 */
#include "structure/Commands.h"

#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/StartWindows.h"
#include "pupils/Liste1.h"
#include "shell/TimetablePrints.h"
#include "structure/GeneralReport.h"
#include "structure/PR_Etat51.h"
#include "structure/SalleVide1.h"
#include "structure/XEtat11.h"
#include "structure/XEtat21.h"
#include "structure/affect1.h"
#include "structure/carte1.h"
#include "structure/classe1.h"
#include "structure/matieres1.h"

namespace structure {

namespace {

// A long-lived window made at start and opened by its command.
template<typename Window>
void longLivedWindow(const char *name, Window *&window,
                     std::function<void(ui::Form &, const QString &)> prepare = {})
{
    const QString windowName = QString::fromLatin1(name);
    if (!shell::isStartWindowRegistered(windowName)) {
        // The function keeps a reference to the pointer and runs after this call has returned, so
        // window has to be a variable that lasts, such as a global.
        shell::registerStartWindow(windowName, [&window] {
            delete window;
            window = new Window(Main1);
        });
    }
    shell::registerCommandWindow(windowName,
                                 {[&window]() -> ui::Form * { return window; }, prepare});
}

// A long-lived window made by its command's first opening: nothing but the command reads it.
// A start only drops the one made on an earlier data module.
template<typename Window>
void windowOnDemand(const char *name, Window *&window,
                    std::function<void(ui::Form &, const QString &)> prepare = {})
{
    const QString windowName = QString::fromLatin1(name);
    // The start deletes without clearing the pointer, and the opening below creates only on null:
    // the window's destructor has to reset the pointer that holds it.
    if (!shell::isStartWindowRegistered(windowName))
        shell::registerStartWindow(windowName, [&window] { delete window; });
    if (!shell::isCommandWindowRegistered(windowName)) {
        shell::registerCommandWindow(windowName, {[&window]() -> ui::Form * {
                                                      if (!window)
                                                          window = new Window(Main1);
                                                      return window;
                                                  },
                                                  std::move(prepare)});
    }
}

// The free rooms of each hour and day, built in the work table, then previewed.
void IMPPers04Click()
{
    // The form is given the address of data's table, so data is declared first and destroyed last.
    TSalleVide1 data;
    data.fill();
    TPR_Etat51 form(&data.Table1);
    form.QuickRep3.preview();
}

} // namespace

void registerCommands()
{
    windowOnDemand("Taffect1", affect1, [](ui::Form &window, const QString &) {
        static_cast<Taffect1 &>(window).prepare();
    });
    longLivedWindow("Tclasse1", classe1);
    // The class window asks for a pupil through this function; a list closed with anything but Ok
    // returns false.
    Tclasse1::pupilPicker = [](QWidget *parent) {
        TListe1 picker(parent);
        return picker.showModal() == ui::ModalResult::Ok;
    };
    windowOnDemand("Tcarte1", carte1);
    longLivedWindow("Tmatieres1", matieres1, [](ui::Form &window, const QString &) {
        static_cast<Tmatieres1 &>(window).hook();
    });
    // The forms live inside the functions, so each print starts from a new one.
    shell::setTimetableSheets(
        [] {
            TXEtat21 form;
            form.QuickRep1.preview();
        },
        [] {
            TXEtat11 form;
            form.QuickRep1.preview();
        });
    shell::registerCommand(QStringLiteral("IMPPers04Click"), IMPPers04Click);
    shell::registerCommand(QStringLiteral("RGF04Click"), genreport::RGF04Click);
}

} // namespace structure
