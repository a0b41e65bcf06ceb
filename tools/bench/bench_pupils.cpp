// The pupil file and the quick search on the demo school: opening the file on a class, moving
// through every pupil with the window following, and narrowing the search letter by letter.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "platform/ui/Application.h"
#include "pupils/Rech1.h"
#include "pupils/eleve1.h"
#include "shell/Main1.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Lets the window repaint what the move changed.
void settle()
{
    QApplication::processEvents();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

BENCH(pupils)
{
    const bench::DemoSchool demo(QStringLiteral("pupils"));
    ui::setUpApplication(*qApp);

    {
        TMain1 main;
        bench::openData(demo.folder());
        eleve1 = new Televe1(&main);
        // A window of its own (the main window stays hidden): each move repaints what a user
        // would see.
        eleve1->setMdiChild(false);

        // Opening the file on the first class, as the menu command leaves it.
        QElapsedTimer timer;
        timer.start();
        Data1->eleves.setIndexFieldNames(QStringLiteral("Niv;NumClass;Nom;PreNom"));
        eleve1->prepareForShow();
        Data1->Divs.first();
        Data1->classes.first();
        Data1->eleves.first();
        eleve1->showForm();
        settle();
        bench::report(QStringLiteral("pupil file: open on a class"), elapsedMs(timer),
                      QStringLiteral("ms"));

        // Every pupil of every class, one move at a time, the window following each move.
        std::vector<double> moves;
        double worst = 0;
        for (Data1->Divs.first(); !Data1->Divs.eof(); Data1->Divs.next()) {
            for (Data1->classes.first(); !Data1->classes.eof(); Data1->classes.next()) {
                settle();
                for (Data1->eleves.first(); !Data1->eleves.eof();) {
                    timer.restart();
                    Data1->eleves.next();
                    settle();
                    const double ms = elapsedMs(timer);
                    moves.push_back(ms);
                    worst = std::max(worst, ms);
                }
            }
        }
        double total = 0;
        for (double ms : moves)
            total += ms;
        bench::report(QStringLiteral("pupil file: move to the next pupil"), median(moves),
                      QStringLiteral("ms"),
                      QStringLiteral("median of %1 moves over %2 pupils; mean %3 ms, worst %4 ms")
                          .arg(moves.size())
                          .arg(demo.summary().pupils)
                          .arg(moves.empty() ? 0 : total / double(moves.size()), 0, 'f', 2)
                          .arg(worst, 0, 'f', 2));

        // The quick search: a family name typed letter by letter in the name box.
        std::vector<double> letters;
        double worstLetter = 0;
        Data1->ElevesTous.setIndexFieldNames(QStringLiteral("Nom"));
        QStringList names;
        for (Data1->ElevesTous.first(); !Data1->ElevesTous.eof() && names.size() < 40;
             Data1->ElevesTous.moveBy(30))
            names << Data1->ElevesTous.field(QStringLiteral("Nom")).asString();
        TRech1 search(&main);
        search.show();
        settle();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(search.Index5, &in);
        for (const QString &name : std::as_const(names)) {
            search.Index5->clear();
            for (const QChar c : name) {
                timer.restart();
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(search.Index5, &key);
                settle();
                const double ms = elapsedMs(timer);
                letters.push_back(ms);
                worstLetter = std::max(worstLetter, ms);
            }
        }
        bench::report(QStringLiteral("quick search: one letter of a name"), median(letters),
                      QStringLiteral("ms"),
                      QStringLiteral("median of %1 letters over %2 names among %3 pupils; "
                                     "worst %4 ms")
                          .arg(letters.size())
                          .arg(names.size())
                          .arg(Data1->ElevesTous.recordCount())
                          .arg(worstLetter, 0, 'f', 2));
        search.hide();
        delete eleve1;
        destroyData1();
    }
}
