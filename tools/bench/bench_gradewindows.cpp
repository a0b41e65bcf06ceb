// The grade windows on the demo school: a mark typed and stored through grade entry by subject
// and through the class grade sheets (its pupil's results sheet rewritten), the repaint that
// follows, and the class grade sheets opened on a class. BENCH_NOSYNC=1 runs without the disk
// sync of each commit, to show the share of the program itself on a slow disk; BENCH_SIZE=n on a
// school n times the demo school.
#include "tools/bench/Bench.h"

#include "data/Data1.h"
#include "grades/Note_Lig1.h"
#include "grades/Notes1.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "shell/Main1.h"
#include "tools/bench/DemoSchoolBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Lets the window repaint what changed.
void settle()
{
    QApplication::processEvents();
}

QString figures(std::vector<double> times, const QString &what)
{
    std::sort(times.begin(), times.end());
    return QStringLiteral("median of %1 %2, best %3 ms, worst %4 ms")
        .arg(times.size())
        .arg(what)
        .arg(times.front(), 0, 'f', 2)
        .arg(times.back(), 0, 'f', 2);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// Grade entry: mathematics, its first teacher, every class of his, a term-1 exam mark typed
// on each line and Enter pressed, as a teacher's marks are typed.
void gradeEntry(TMain1 &main)
{
    TData1 &d = *Data1;
    d.Note_Lig.close();
    d.Note_Lig.setMasterFields(QString());
    d.Note_Lig.setIndexFieldNames(s("Niv;NumClass;Enom;Eprenom"));
    d.Note_Lig.setMasterSource(&d.S_Affects00, s("niv;numclass"));
    d.Matieres00.open();
    d.Personns00.open();
    d.Affects00.open();
    d.DateDuJour.decode(QDate(2025, 11, 20));
    Note_Lig1 = new TNote_Lig1(&main);
    Note_Lig1->prepareForShow();
    d.Note_Lig.close();
    Note_Lig1->show();
    Note_Lig1->activate();
    d.Matieres00.locate(s("NumMat"), 10);
    Note_Lig1->Liste1Click();
    d.Personns00.first();
    Note_Lig1->Liste2Click();
    Note_Lig1->TRIM1->setChecked(true);
    Note_Lig1->TRIM1Click();
    settle();

    std::vector<double> marks;
    std::vector<double> paints;
    std::vector<double> classes;
    QElapsedTimer timer;
    int run = 0;
    for (d.Affects00.first(); !d.Affects00.eof();) {
        // Typed behind the grade code: the class holds marks already.
        Note_Lig1->DBGrid1->setReadOnly(false);
        Note_Lig1->DBGrid1->setOptions(ui::DbGrid::Editing | ui::DbGrid::Titles
                                       | ui::DbGrid::Indicator | ui::DbGrid::Lines);
        for (d.Note_Lig.first(); !d.Note_Lig.eof();) {
            const int before = d.Note_Lig.recNo();
            timer.start();
            Note_Lig1->DBGrid1->setSelectedColumn(7);
            Note_Lig1->DBGrid1->startEditing();
            Note_Lig1->DBGrid1->writeCell(7, ++run % 2 ? s("12.5") : s("13"));
            Note_Lig1->DBGrid1KeyDown(Qt::Key_Return);
            marks.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            settle();
            paints.push_back(timer.nsecsElapsed() / 1e6);
            if (d.Note_Lig.recNo() == before)
                break;
        }
        timer.start();
        d.Affects00.next();
        settle();
        if (!d.Affects00.eof())
            classes.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::report(s("grade entry: type one mark and press Enter (line and results sheet stored)"),
                  median(marks), s("ms"), figures(marks, s("marks")));
    bench::report(s("grade entry: the window repainted after it"), median(paints), s("ms"),
                  figures(paints, s("marks")));
    if (!classes.empty()) {
        bench::report(s("grade entry: another class of the teacher (lines and lock scan)"),
                      median(classes), s("ms"), figures(classes, s("classes")));
    }
    Note_Lig1->close();
    delete Note_Lig1;
    Note_Lig1 = nullptr;
    d.Note_Lig.close();
    d.Note_Lig.setFilter(QString());
    d.Note_Lig.setMasterFields(QString());
    d.Note_Lig.setIndexFieldNames(s("Mat;Niv;NumClass;Order;Matiere"));
    d.Note_Lig.setMasterSource(&d.S_Notes, s("Mat"));
    d.Note_Lig.open();
}

// The reference of the window's opening, in the same run: a bare form of the same size holding
// one grid of the same columns over the same grade lines, made, shown and painted. What the
// grade sheets take beyond it is theirs.
std::vector<double> bareGridForm(TMain1 &main)
{
    TData1 &d = *Data1;
    d.Divs.first();
    d.classes.first();
    d.eleves.first();
    std::vector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < 5; ++run) {
        timer.start();
        auto *form = new ui::Form(&main);
        form->setMdiChild(false);
        form->resize(1260, 720);
        auto *layout = new QVBoxLayout(form);
        auto *grid = new ui::DbGrid(&d.S_Note_Lig, form);
        QList<ui::GridColumn> columns = {{s("NomMatiere"), s("المادة"), 150}};
        for (const char *name : {"A1", "B1", "D1", "C1", "Mm1", "Coof1", "MCF1"})
            columns.append({s(name), s(name), 48});
        columns.append({s("NomProf"), s("الأستاذ"), 120});
        columns.append({s("Obs1"), s("ملاحظة الأستاذ"), 130});
        grid->setColumns(columns);
        layout->addWidget(grid);
        form->showForm();
        form->activate();
        settle();
        times.push_back(timer.nsecsElapsed() / 1e6);
        delete form;
        settle();
    }
    return times;
}

// The class grade sheets: opened on the first class (five times, a new window each time), then
// moved to every class.
void gradeSheets(TMain1 &main)
{
    TData1 &d = *Data1;
    d.DateDuJour.decode(QDate(2025, 11, 20));
    const std::vector<double> bare = bareGridForm(main);
    QElapsedTimer timer;
    std::vector<double> firsts;
    for (int run = 0; run < 5; ++run) {
        delete Notes1;
        timer.start();
        Notes1 = new TNotes1(&main);
        Notes1->setMdiChild(false);
        d.eleves.setIndexFieldNames(s("Niv;NumClass;Nom;PreNom"));
        Notes1->prepareForShow();
        d.Divs.first();
        d.classes.first();
        d.eleves.first();
        Notes1->showForm();
        Notes1->activate();
        settle();
        firsts.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::report(s("grade sheets: open the window on a class"), median(firsts), s("ms"),
                  figures(firsts, s("openings"))
                      + QStringLiteral("; %1 pupils, %2 grade lines for the first; goal 50 ms; "
                                       "%3 the reference's median, %4 its best")
                            .arg(d.eleves.recordCount())
                            .arg(d.Note_Lig.recordCount())
                            .arg(median(firsts) / std::max(median(bare), 1e-3), 0, 'f', 2)
                            .arg(*std::min_element(firsts.begin(), firsts.end())
                                     / std::max(*std::min_element(bare.begin(), bare.end()),
                                                1e-3),
                                 0, 'f', 2));
    bench::report(s("grade sheets: reference, a bare form with one grid over the same lines"),
                  median(bare), s("ms"), figures(bare, s("openings")));

    std::vector<double> opens;
    for (d.Divs.first(); !d.Divs.eof(); d.Divs.next()) {
        for (d.classes.first(); !d.classes.eof();) {
            timer.start();
            d.classes.next();
            settle();
            if (d.classes.eof())
                break;
            opens.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    bench::report(s("grade sheets: open another class (its pupils, the first one's sheet and "
                    "grade lines)"),
                  median(opens), s("ms"), figures(opens, s("classes")));

    // A mark typed there too, on the current pupil's first line.
    Notes1->DBGrid1->setReadOnly(false);
    Notes1->DBGrid1->setOptions(ui::DbGrid::Editing | ui::DbGrid::Titles
                                | ui::DbGrid::Indicator | ui::DbGrid::Lines);
    std::vector<double> marks;
    std::vector<double> paints;
    for (int run = 0; run < 41; ++run) {
        d.Note_Lig.first();
        timer.start();
        Notes1->DBGrid1->setSelectedColumn(4);
        Notes1->DBGrid1->startEditing();
        Notes1->DBGrid1->writeCell(4, run % 2 ? s("12.5") : s("13"));
        Notes1->DBGrid1KeyDown(Qt::Key_Return);
        marks.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        settle();
        paints.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::report(s("grade sheets: type one mark and press Enter (line and results sheet stored)"),
                  median(marks), s("ms"), figures(marks, s("marks")));
    bench::report(s("grade sheets: the window repainted after it"), median(paints), s("ms"),
                  figures(paints, s("marks")));
    delete Notes1;
    Notes1 = nullptr;
}

} // namespace

BENCH(gradewindows)
{
    const bench::DemoSchool demo(s("gradewindows"), bench::DemoSchool::sized());
    ui::setUpApplication(*qApp);
    {
        TMain1 main;
        bench::openData(demo.folder());
        if (qEnvironmentVariableIsSet("BENCH_NOSYNC"))
            Data1->Data.execSql(s("PRAGMA synchronous=OFF"));
        gradeSheets(main);
        gradeEntry(main);
        destroyData1();
    }
}
