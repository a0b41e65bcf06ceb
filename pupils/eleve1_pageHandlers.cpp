// The pupil file: the handlers of the career, health, conduct and absences pages.
#include "pupils/eleve1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/OwnSave.h"
#include "pupils/AbsEleve1.h"
#include "pupils/AvisDiag1.h"
#include "pupils/CareerYears.h"
#include "pupils/Notices.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Etat021.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

#include <QTabWidget>

#include <memory>

namespace {

// Carries out the button clicks and page changes of the pupil form's four pages, on datasets held
// by Data1 and four career queries of the form itself. To enter or change an absence or a notice,
// a handler first puts the row into insert or edit state, lets a modal dialog fill it, then posts
// it on Ok or cancels it. Absences pass through one extra step, where the overlap check and the
// post share a transaction. The career queries follow their own path: rebuilt at each page change,
// then opened with the label queries ahead of the results.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The active test comes first, so a closed dataset counts as not editing and its state is not
// asked.
bool isEditing(const db::Dataset &d)
{
    return d.isActive() && d.isEditing();
}

} // namespace

// Leaves the four queries closed with new SQL; the caller must open those it needs. The year list
// is read again at each call, so the unions follow the years present now.
void Televe1::buildCareerQueries()
{
    using namespace pupils::career;
    const QList<Year> years = pupils::career::years(Data1->Data);
    for (db::Query *q : {&ANotes, &TITRES, &OBSERV, &ORIONTS})
        q->close();
    // The results alone are limited to one pupil, through :Mat, whose value comes from the
    // parameter source set in setUpCareer(). The label queries carry no pupil condition.
    ANotes.setSql(unionOf(years, resultColumns(), s("Notes"), s(" WHERE Mat=:Mat"),
                          s("Niv, NumClass, Mat")));
    TITRES.setSql(unionOf(years, s("SELECT DISTINCT Num, Label, Niv, Du, Au, NumObs"),
                          s("Titres"), QString(), s("Num")));
    // Num and Label must stay in these selects: the lookup fields of ANotes match on Num with
    // annee and show Label.
    OBSERV.setSql(unionOf(years, s("SELECT DISTINCT Num, Label"), s("Observat"), QString(),
                          s("Num")));
    ORIONTS.setSql(unionOf(years, s("SELECT DISTINCT Num, Label"), s("Oriont"), QString(),
                           s("Num")));
}

// Turns the decision code of the current result row into the text of the calculated field
// DesConsProf. For example, code 1 with Niv 3 gives "moves to the next level", while code 1 with
// Niv 4 gives "moves to the first secondary year".
void Televe1::ANotesCalcFields(db::Dataset &rows)
{
    // Stays empty for a code outside 1 to 5, so such a row shows no decision.
    QString decision;
    switch (rows.field(s("N_DesConsProf")).asInteger()) {
    case 1:
        decision = rows.field(s("Niv")).asInteger() == 4 ? s("ينتقل إلى السنة أولى ثانوي")
                                                         : s("ينتقل إلى المستوى الأعلى");
        break;
    case 2:
        decision = s("يعيد السنة");
        break;
    case 3:
        decision = s("نهاية الدراسة");
        break;
    case 4:
        decision = s("يوجه إلى التعليم المهني");
        break;
    case 5:
        decision = s("يوجه إلى التكوين المهني");
        break;
    default:
        break;
    }
    rows.field(s("DesConsProf")).setAsString(decision);
}

void Televe1::PageControl1Change()
{
    TData1 &d = *Data1;
    // Runs for every page, so moving away from page 0 leaves the career queries closed until it is
    // chosen again.
    buildCareerQueries();
    if (PageControl1->currentIndex() == 0) {
        // The labels open before ANotes because its lookup fields read from them.
        for (db::Query *labels : {&TITRES, &OBSERV, &ORIONTS})
            labels->open();
        ANotes.open();
    }
    // Every page shows fresh data.
    for (db::Table *detail : {&d.AbsEleves, &d.Avis, &d.Diciplin, &d.Sante}) {
        detail->close();
        detail->open();
    }
}

// Callers test for a closed or empty table first, so the user is not asked to confirm deleting
// nothing.
bool Televe1::deleteConfirmed()
{
    const QString question = s("هل تريد فعلا الحذف") + s(" \"\"  ");
    return ui::interaction().confirm(question, this);
}

void Televe1::btn7Click()
{
    // A new pupil's health line is stored with him, the pupil first as «تسجيل» stores him.
    if (isEditing(Data1->Sante))
        db::storeRow(Data1->Sante, ui::ownSaves(*this));
}

// Drops the pending health entry; a pupil row still being edited is not cancelled here.
void Televe1::btn8Click()
{
    if (isEditing(Data1->Sante))
        Data1->Sante.cancel();
}

void Televe1::SpeedButton1Click()
{
    db::Table &health = Data1->Sante;
    if (!health.isActive() || health.isEmpty())
        return;
    if (deleteConfirmed())
        health.remove();
}

void Televe1::SCButton15Click()
{
    db::Table &sanctions = Data1->Diciplin;
    if (!sanctions.isActive() || sanctions.isEmpty())
        return;
    if (deleteConfirmed())
        sanctions.remove();
}

void Televe1::SCButton14Click()
{
    pupils::printDisciplinaryCard();
}

namespace {

// The absence dialog over the data module's datasets.
TAbsEleve1::Sources absenceSources()
{
    TData1 &d = *Data1;
    TAbsEleve1::Sources sources;
    // These point to Data1's own datasets, so the dialog works on the same current rows as the
    // pages and must not outlive Data1.
    sources.absence = &d.S_AbsEleves;
    sources.timetable = &d.XTmp1;
    sources.classSource = &d.S_classes;
    sources.designMaster = &d.S_classes3;
    sources.prefers = &d.Prefers;
    // Passed as a function, so the date is taken when the dialog asks for it and not when the
    // sources are built.
    sources.today = [] { return shell::today(); };
    return sources;
}

// Stores the absence being entered or changed unless it shares a day with another of the
// pupil's, checked under the write lock so that no other workstation stores one in between.
bool storeUnlessOverlapping(QWidget *parent, const QVariant &except)
{
    TData1 &d = *Data1;
    db::Table &absences = d.AbsEleves;
    db::Transaction transaction(d.Data);
    // A changed absence passes its own number in except. Without it, extending a stored absence of
    // days 3 to 5 up to day 6 would collide with its own stored row.
    if (pupils::overlapsStoredAbsence(d.Data, absences.field(s("Mat")).asString(),
                                      absences.field(s("DateAbs")).asDate(),
                                      absences.field(s("DateFin")).asDate(), except)) {
        // The refused entry is dropped and the transaction ended before the message appears, so
        // the write lock is not held while the user reads it.
        absences.cancel();
        transaction.commit();
        ui::interaction().information(s("لا يمكنك تسجيل الغياب مرتين"), parent);
        return false;
    }
    absences.post();
    transaction.commit();
    return true;
}

} // namespace

void Televe1::SCButton5Click()
{
    TData1 &d = *Data1;
    // The absence belongs to a stored pupil, so a pupil still being entered or changed must be
    // saved first.
    if (d.eleves.isActive() && d.eleves.isEditing()) {
        ui::interaction().information(s("سجل التلميذ أولا"), this);
        return;
    }
    if (!d.eleves.isActive() || d.eleves.isEmpty())
        return;
    db::Table &absences = d.AbsEleves;
    if (!absences.isActive())
        absences.open();
    absences.insert();
    absences.field(s("DateAbs")).setAsDate(shell::today());
    absences.field(s("TP")).setAsInteger(0);
    // The level it is counted under, as the pupil's other rows.
    absences.field(s("Niv")).setValue(d.eleves.field(s("Niv")).value());
    // The dialog edits the row inserted above, so the insert and its starting values must come
    // before it; leaving without Ok has to cancel that row.
    std::unique_ptr<TAbsEleve1> dialog(new TAbsEleve1(absenceSources(), this));
    if (dialog->showModal() != ui::ModalResult::Ok) {
        absences.cancel();
        return;
    }
    // A new absence has no stored row to leave out, hence the empty value. The result is not
    // needed: a refusal has already been reported and nothing follows.
    storeUnlessOverlapping(this, {});
}

void Televe1::SCButton6Click()
{
    TData1 &d = *Data1;
    db::Table &absences = d.AbsEleves;
    if (!absences.isActive() || absences.isEmpty())
        return;
    absences.edit();
    std::unique_ptr<TAbsEleve1> dialog(new TAbsEleve1(absenceSources(), this));
    if (dialog->showModal() == ui::ModalResult::Ok) {
        // A changed period may not run into another absence either.
        if (!storeUnlessOverlapping(this, absences.field(s("NumAbs")).value()))
            return;
    } else {
        // After the cancel the fields hold the stored values again, and the notice check below
        // still runs on them.
        absences.cancel();
    }
    // Notices not sent yet are withdrawn once the pupil is back or excused.
    if (!absences.field(s("DateFin")).isNull()
        || absences.field(s("ABS")).asString() == s("مبرر")) {
        // A notice that already has a NumAvis is kept. The delete bypasses the Avis table object,
        // which is therefore refreshed afterwards.
        d.Data.execSql(s("delete from Avis where Mat=:mat and Numabs=:numabs "
                         "and (NumAvis is null or NumAvis='')"),
                       {{s("mat"), absences.field(s("Mat")).value()},
                        {s("numabs"), absences.field(s("NumAbs")).value()}});
        d.Avis.refresh();
    }
}

void Televe1::SCButton7Click()
{
    TData1 &d = *Data1;
    db::Table &absences = d.AbsEleves;
    if (!absences.isActive() || absences.isEmpty() || !deleteConfirmed())
        return;
    // The absence and its notices go together.
    db::Transaction transaction(d.Data);
    absences.remove();
    transaction.commit();
    if (d.Avis.isActive())
        d.Avis.refresh();
}

// Prints the statement of the current pupil by narrowing the shared eleves table to that one row
// during the preview, then putting the form's usual filter back.
void Televe1::SCButton8Click()
{
    TData1 &d = *Data1;
    if (!d.eleves.isActive() || d.eleves.isEmpty())
        return;
    std::unique_ptr<report::Report> statement =
        pupils::makeReportForm(s("TSC_Etat011.QuickRep2"));
    // Leaves before the filter is touched when no report could be made.
    if (!statement)
        return;
    // Copied before filtering, because the current row may change with the filter and the pupil
    // has to be found again by this value.
    const QString mat = d.eleves.field(s("Mat")).asString();
    d.eleves.setFilter(s("Mat=") + db::filterLiteral(mat));
    // Both ways out restore the filter and the position; otherwise a failed preview would leave
    // the form showing a single pupil.
    try {
        statement->preview();
    } catch (...) {
        d.eleves.setFilter(d.FiltreEleves);
        d.eleves.locate(s("Mat"), mat);
        throw;
    }
    d.eleves.setFilter(d.FiltreEleves);
    d.eleves.locate(s("Mat"), mat);
}

void Televe1::SCButton9Click()
{
    TData1 &d = *Data1;
    // Refuses just a pupil being inserted; one being changed is already stored, so a notice may be
    // added.
    if (d.eleves.isActive() && d.eleves.state() == db::State::Insert) {
        ui::interaction().information(s("سجل التلميذ أولا"), this);
        return;
    }
    if (!d.AbsEleves.isActive() || d.AbsEleves.isEmpty())
        return;
    db::Table &notices = d.Avis;
    if (!notices.isActive())
        notices.open();
    notices.insert();
    // Numbered as the notices recorded at start-up, so that the notices window finds it.
    notices.field(s("Num")).setAsInteger(pupils::notices::nextNumber(d.Data));
    notices.field(s("Annee")).setValue(d.Societe.field(s("annee")).value());
    std::unique_ptr<TAvisDiag1> dialog(new TAvisDiag1(&d.S_Avis, this));
    if (dialog->showModal() == ui::ModalResult::Ok)
        notices.post();
    else
        notices.cancel();
}

// Num and Annee keep the values given when the notice was created, since they are not assigned
// again here.
void Televe1::SCButton10Click()
{
    db::Table &notices = Data1->Avis;
    if (!notices.isActive() || notices.isEmpty())
        return;
    notices.edit();
    std::unique_ptr<TAvisDiag1> dialog(new TAvisDiag1(&Data1->S_Avis, this));
    if (dialog->showModal() == ui::ModalResult::Ok)
        notices.post();
    else
        notices.cancel();
}

void Televe1::SCButton11Click()
{
    db::Table &notices = Data1->Avis;
    if (!notices.isActive() || notices.isEmpty() || !deleteConfirmed())
        return;
    notices.remove();
}

void Televe1::SCButton12Click()
{
    db::Table &notices = Data1->Avis;
    if (!notices.isActive() || notices.isEmpty())
        return;
    pupils::printNoticeLetter(notices.field(s("NumAvis")).asString());
}

void Televe1::Action10Execute()
{
    TData1 &d = *Data1;
    // It changes every pupil's absences: asked first, done in one step.
    if (!ui::interaction().confirm(s("هل تريد فعلا تبرير كل الغيابات التي لها تاريخ رجوع"), this))
        return;
    db::Transaction transaction(d.Data);
    // The stored word must stay identical to the one SCButton6Click() compares ABS with.
    d.Data.execSql(s("update Abs set ABS=:justified where DateFin is not null"),
                   {{s("justified"), s("مبرر")}});
    transaction.commit();
    if (d.AbsEleves.isActive())
        d.AbsEleves.refresh();
}
