/*
 * Builds a small modal dialog of four exclusive sheet choices and one checkbox for the scope, then
 * turns the answer into a print preview. The dialog has no logic of its own: its buttons only set
 * the modal result, and printEntrySheets reads the controls once it has closed. That function
 * narrows a cursor shared through Data1 for the print, so it relies on scope guards to give the
 * cursor's state back.
 */
#include "grades/SC_Diag61.h"

#include "data/Data1.h"
#include "grades/Note_Lig1.h"
#include "grades/SC_Etat151.h"
#include "platform/db/Quiet.h"
#include "platform/db/Table.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QRadioButton *choice(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(u(caption), parent);
    r->setObjectName(u(name));
    return r;
}

} // namespace

TSC_Diag61::TSC_Diag61(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("SC_Diag61"));
    setWindowTitle(u("بطاقة صب النقاط"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *kinds = new QGroupBox(this);
    auto *grid = new QVBoxLayout(kinds);
    TV = choice("TV", "فصليــة   فـارغــة ", kinds);
    TP = choice("TP", "فصليــة   مملـوئــة", kinds);
    AV = choice("AV", "سنويــة   فـارغــة ", kinds);
    AP = choice("AP", "سنويــة   مملـوئــة", kinds);
    // One choice is checked from the start; the buttons share a parent and exclude one another, so
    // there is always an answer to read.
    TV->setChecked(true);
    for (QRadioButton *r : {TV, TP, AV, AP})
        grid->addWidget(r);
    layout->addWidget(kinds);
    Tous = new QCheckBox(u("جميع الأقسام المسندة"), this);
    Tous->setObjectName(u("Tous"));
    layout->addWidget(Tous);
    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(u("موافق (Entr)"), this);
    SCButton1->setObjectName(u("SCButton1"));
    SCButton2 = new QPushButton(u("إلغاء (Esc)"), this);
    SCButton2->setObjectName(u("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    setDefaultButton(SCButton1);
    // The handler is empty because closing with Ok is all the button does; the choices are read
    // from the dialog object, which outlives showModal.
    connectButton(SCButton1, [] {}, ui::ModalResult::Ok);
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
}

namespace grades {

void printEntrySheets(TNote_Lig1 &window)
{
    TData1 &d = *Data1;
    // Declared before the dialog so that it runs last, on cancel and on the early return as well
    // as after a print.
    const auto firstLine = db::quietGuard([&d] {
        if (d.Note_Lig.isActive())
            d.Note_Lig.first();
    });
    TSC_Diag61 dialog(&window);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    // Checked before the bookmark and the field reads below, which need a current row.
    db::Table &assignments = d.Affects00;
    if (!assignments.isActive() || assignments.isEmpty())
        return;
    const QString filter = assignments.filter();
    const db::Bookmark position = assignments.bookmark();
    // Declared before the report form, so the form is destroyed first and the rows it printed from
    // don't change under it.
    const auto giveBack = db::quietGuard([&] {
        assignments.setFilter(filter);
        assignments.gotoBookmark(position);
    });
    // With an existing filter F, subject 3, level 4 and class 2, the result is "F and nummat=3 and
    // Niv=4 and NumClass=2"; without one, the "and" before nummat is left out. Niv and NumClass
    // are read from the current assignment while the string is built, before setFilter can move
    // the cursor. With Tous checked, the filter stays as it was.
    if (!dialog.Tous->isChecked()) {
        // The selected class alone: every number here comes from the stored rows.
        assignments.setFilter(
            (filter.isEmpty() ? QString() : filter + u(" and ")) + u("nummat=")
            + QString::number(d.Matieres00.field(u("NumMat")).asInteger()) + u(" and Niv=")
            + QString::number(assignments.field(u("Niv")).asInteger()) + u(" and NumClass=")
            + QString::number(assignments.field(u("NumClass")).asInteger()));
    }
    using Sheet = TSC_Etat151::Sheet;
    // TV needs no test of its own: it is what remains when the other three are unchecked.
    const Sheet sheet = dialog.TP->isChecked()   ? Sheet::TermFilled
                        : dialog.AV->isChecked() ? Sheet::YearEmpty
                        : dialog.AP->isChecked() ? Sheet::YearFilled
                                                 : Sheet::TermEmpty;
    TSC_Etat151 form;
    form.prepareSheet(sheet, window.term());
    const bool term = sheet == Sheet::TermEmpty || sheet == Sheet::TermFilled;
    (term ? form.QuickRep1 : form.QuickRep2).preview();
}

} // namespace grades
