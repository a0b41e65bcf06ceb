/*
 * Runs two long grade preparations from their dialogs to the written data, working on the shared
 * data module Data1, whose current class and pupil decide what is processed. Each one asks first,
 * then hands the choices to prepareSubjects or CouncilPreparation. Progress goes through an
 * optional callback, which progressOn builds for a bar, and a final call with a total of 0 clears
 * it.
 */
#include "grades/Preparations.h"

#include "data/Data1.h"
#include "grades/SC_Diag991.h"
#include "grades/SC_diag210.h"
#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"

#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>

namespace grades {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

void showBusy(QWidget *parent)
{
    ui::interaction().message(councilBusyMessage(), ui::Icon::Confirmation, {ui::Button::Ok},
                              parent);
}

} // namespace

std::function<void(int, int)> progressOn(QProgressBar *bar)
{
    // The returned function holds a guarded pointer, so it may outlive the bar: once the bar is
    // deleted, target turns null and calls do nothing.
    const QPointer<QProgressBar> target(bar);
    return [target](int done, int total) {
        if (!target)
            return;
        if (total <= 0) {
            target->reset();
            return;
        }
        // The maximum goes first because QProgressBar ignores a value outside its range: 30 of 40
        // would be lost on a bar still ending at 20.
        if (target->maximum() != total)
            target->setMaximum(total);
        target->setValue(done);
        target->repaint();
    };
}

QString councilBusyMessage()
{
    return s("يجب غلق البرنامج في جميع الأجهزة ثم إعادة المحاولة");
}

void runSubjectPreparation(QWidget *parent, const PreparationProgress &progress)
{
    TData1 &d = *Data1;
    // Read before the dialog and kept as text, since the refresh below moves the cursor. Empty
    // means that no pupil was current.
    const QString mat = d.eleves.isActive() && !d.eleves.isEmpty()
                            ? d.eleves.field(s("Mat")).asString()
                            : QString();
    TSC_diag210 dialog(parent);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    SubjectScope scope;
    if (dialog.Classe->isChecked()) {
        if (!d.classes.isActive() || d.classes.isEmpty())
            return;
        scope.kind = SubjectScope::Kind::Class;
        scope.level = int(d.classes.field(s("Niv")).asInteger());
        scope.classNumber = int(d.classes.field(s("Numclass")).asInteger());
    } else {
        if (mat.isEmpty())
            return;
        scope.mat = mat;
    }
    prepareSubjects(d.Data, scope, d.Societe.field(s("annee")).asString(), progress);
    if (progress)
        progress(0, 0);

    // The grade sheets show what was written: the pupils read again, the same pupil current.
    d.Matieres2.setFilter(QString());
    d.eleves.refresh();
    d.eleves.last();
    d.eleves.first();
    if (!mat.isEmpty())
        d.eleves.locate(s("Mat"), mat);
    for (db::Table *table : {&d.Notes, &d.Note_Lig}) {
        if (table->isActive())
            table->refresh();
    }
}

void runCouncilPreparation(int term, QWidget *parent, const CouncilProgress &progress)
{
    CouncilPreparation council(*Data1);
    // Checked before reseedScale, so that a refusal here leaves the scale untouched.
    if (!council.gradeTablesFree()) {
        showBusy(parent);
        return;
    }
    // The scale is reseeded before the options are asked: a cancelled run keeps it.
    try {
        council.reseedScale();
    } catch (const db::Error &e) {
        if (!e.isBusy())
            throw;
        showBusy(parent);
        return;
    }
    TSC_Diag991 dialog(term, parent);
    if (dialog.showModal() != ui::ModalResult::Ok) {
        if (progress)
            progress(0, 0);
        return;
    }
    try {
        council.run(dialog.options(), progress);
    } catch (const db::Error &e) {
        // The bar is cleared before the message opens, so it does not stand half filled behind it.
        if (progress)
            progress(0, 0);
        // Another workstation took the database between the check and the run.
        if (e.isBusy()) {
            showBusy(parent);
            return;
        }
        throw;
    }
}

} // namespace grades
