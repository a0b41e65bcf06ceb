// The texts of the three timetable views, computed on every row read.
#include "data/Data1.h"
#include "data/Timetable.h"

using data::TimetableView;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A column the view lacks and a null value both come back empty, so a subject number that is
// absent stays distinct from a stored 0.
std::optional<int> optionalInt(db::Dataset &view, const char *name)
{
    db::Field *f = view.findField(s(name));
    if (!f || f->isNull())
        return std::nullopt;
    return int(f->asInteger());
}

// A missing column gives a null string instead of an error. This lets slotRow ask the three views
// for the same columns although a view may not carry them all.
QString text(db::Dataset &view, const char *name)
{
    db::Field *f = view.findField(s(name));
    return f ? f->asString() : QString();
}

// Here a missing column reads as 0, unlike in optionalInt, so the caller cannot tell it from a
// stored 0.
int number(db::Dataset &view, const char *name)
{
    db::Field *f = view.findField(s(name));
    return f ? int(f->asInteger()) : 0;
}

// Copies the stored columns into a plain row before a handler writes anything. The columns read
// here are not among the ones the handlers set, so the order of their writes does not affect the
// texts.
data::SlotRow slotRow(db::Dataset &view)
{
    data::SlotRow row;
    row.niv = number(view, "Niv");
    row.numClass = number(view, "Numclass");
    row.groupe = number(view, "GROUPE");
    row.g = number(view, "G");
    row.class123 = text(view, "Class123");
    row.tp = number(view, "Tp");
    // The three subject numbers keep their emptiness, while the other numbers fall back to 0.
    row.numMat = optionalInt(view, "NumMat");
    row.gNumMat = optionalInt(view, "GNumMat");
    row.yNumMat = optionalInt(view, "Ynummat");
    row.numSall = text(view, "NumSall");
    row.gNumSall = text(view, "GNumSall");
    row.yNumSall = text(view, "Ynumsall");
    row.nomProf = text(view, "NomProf");
    row.nomPrenomProf = text(view, "NomPrenomProf");
    row.aNomProf = text(view, "ANomProf");
    row.gNomProf = text(view, "GNomProf");
    row.yNomProf = text(view, "YNomProf");
    row.matiere2 = text(view, "Matiere2");
    return row;
}

// Uses field() where the readers use findField(), because the view is expected to have Mat1, Mat2
// and Mat3. The teacher view's handler does not call it.
void putSubjects(db::Dataset &view, const data::SlotRow &row)
{
    const data::SlotSubjects names = data::slotSubjects(row);
    view.field(s("Mat1")).setAsString(names.mat1);
    view.field(s("Mat2")).setAsString(names.mat2);
    view.field(s("Mat3")).setAsString(names.mat3);
}

} // namespace

// Ties each view to its handler and puts the same constraint on its subject column. The handlers
// capture this, so they must not run after the data module is gone.
void TData1::setUpTimetableRules()
{
    XTmp1.onCalcFields = [this](db::Dataset &view) { XTmp1CalcFields(view); };
    XTmp2.onCalcFields = [this](db::Dataset &view) { XTmp2CalcFields(view); };
    XTmp3.onCalcFields = [this](db::Dataset &view) { XTmp3CalcFields(view); };
    // Subject 999 is the outside program's placeholder, never a real subject.
    for (db::Table *view : {&XTmp1, &XTmp2, &XTmp3}) {
        db::Field &subject = view->field(s("NumMat"));
        subject.customConstraint = s("NumMat<>999");
        subject.constraintErrorMessage = s("Valeure Incorrecte");
    }
}

void TData1::XTmp1CalcFields(db::Dataset &view)
{
    const data::SlotRow row = slotRow(view);
    view.field(s("Class")).setAsString(data::slotClassText(row, TimetableView::Class));
    putSubjects(view, row);
    view.field(s("Matiere")).setAsString(data::slotSubjectText(row, TimetableView::Class));
    view.field(s("Prof")).setAsString(data::slotTeacherText(row, TimetableView::Class));
    view.field(s("Salle")).setAsString(data::slotRoomText(row));
}

// The teacher view gets its class and subject texts here; this handler sets no Prof, Salle or Mat1
// to Mat3.
void TData1::XTmp2CalcFields(db::Dataset &view)
{
    const data::SlotRow row = slotRow(view);
    view.field(s("Class")).setAsString(data::slotClassText(row, TimetableView::Teacher));
    view.field(s("Matiere")).setAsString(data::slotSubjectText(row, TimetableView::Teacher));
}

// Same texts as the class view but worded for a room, and without setting Salle.
void TData1::XTmp3CalcFields(db::Dataset &view)
{
    const data::SlotRow row = slotRow(view);
    view.field(s("Class")).setAsString(data::slotClassText(row, TimetableView::Room));
    putSubjects(view, row);
    view.field(s("Matiere")).setAsString(data::slotSubjectText(row, TimetableView::Room));
    view.field(s("Prof")).setAsString(data::slotTeacherText(row, TimetableView::Room));
}
