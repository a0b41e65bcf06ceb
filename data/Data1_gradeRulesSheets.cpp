// Results sheets in the data module: the rewrite after a grade line is stored, the certificate
// average, the derived values of the three sheet cursors and their rules.
#include "data/Data1.h"
#include "data/ExamMarks.h"
#include "data/GradeLineFields.h"
#include "data/PerLayout.h"

#include "platform/db/Error.h"

#include <array>

using data::Detached;
using data::put;
using data::putText;
using data::value;

namespace {

// Written in place: the sheet is recomputed once, when the decision is set last.
void writeNumber(db::Dataset &sheet, const QString &name, const QVariant &number)
{
    data::storeInPlace(sheet, name, number);
}

// The stored total of term t of a sheet field family: "SCoof", 1 gives SCoof1.
QString termName(const char *family, int term)
{
    return QLatin1String(family) + QString::number(term);
}

// The calculated fields a sheet cursor's derived values go to, found once per layout and
// view (nullptr: the cursor has no field of that name).
struct SheetTargets
{
    // The pointers belong to the sheet cursor, not to this struct. A cursor declares just part of
    // these names: NootesOr, for example, has no calculated SCoofR2, so an entry may stay nullptr.
    db::Field *classLabel;
    std::array<db::Field *, 3> termAverages;
    db::Field *yearAverage, *yearBeforeMakeUp, *effectiveCoefficients, *admission;
    db::Field *decisionText;
};

// The stream view takes other names for the averages, because NootesOr declares M1 to M3 and MA as
// its calculated fields, while on Notes M1 to M3 and MA are stored and the derived values sit
// beside them in Mm1 to Mm3 and MmA. For i = 1 the name is M2 in the stream view and Mm2 in the
// two others.
SheetTargets sheetTargets(db::Dataset &sheet, bool stream)
{
    SheetTargets t;
    t.classLabel = sheet.findField(QStringLiteral("Class"));
    for (int i = 0; i < 3; ++i)
        t.termAverages[i] = sheet.findField(termName(stream ? "M" : "Mm", i + 1));
    t.yearAverage = sheet.findField(stream ? QStringLiteral("MA") : QStringLiteral("MmA"));
    t.yearBeforeMakeUp = sheet.findField(QStringLiteral("MmA0"));
    t.effectiveCoefficients = sheet.findField(QStringLiteral("SCoofR2"));
    t.admission = sheet.findField(QStringLiteral("M_Pass"));
    t.decisionText = sheet.findField(QStringLiteral("DesConsProf"));
    return t;
}

} // namespace

// Runs from Note_LigAfterPost, so it shares the transaction of the stored grade line. It reloads
// the totals through Sum_Notes, gathers what the sheet and the pupil record hold, has
// data::rewriteSheet work out the results, and writes them to the current row of Notes. The totals
// must be reloaded before they are read, and the decision must be written last.
void TData1::rewriteResultsSheet()
{
    const int year = schoolYear();
    // The age reference is read from the date words, left at 31 December of the school year.
    const QDate yearEnd(year, 12, 31);
    // Without a school record the year is 0. QDate has no year 0, so the date is invalid and the
    // date words keep what they held.
    if (yearEnd.isValid())
        DateDuJour.decode(yearEnd);

    if (!Notes.isActive())
        Notes.open();
    // With no sheet for the pupil there is nothing to rewrite: gradeTotals and Sum_Notes stay as
    // they were.
    if (Notes.isEmpty())
        return;
    // gradeTotals is filled by Sum_NotesAfterOpen, so the cursor has to be closed and opened again
    // to take in the line just stored. Without this the sheet would be rewritten from the totals
    // of the previous opening.
    Sum_Notes.close();
    Sum_Notes.open();

    data::PupilFacts pupil;
    const data::SheetFields stored = data::sheetFields(Notes);
    // The level on the sheet is the fallback; the pupil record replaces it just below when eleves
    // is open and has a row. Without that record the birth facts also stay at their defaults.
    pupil.level = stored.level;
    if (eleves.isActive() && !eleves.isEmpty()) {
        pupil.level = int(eleves.field(QStringLiteral("Niv")).asInteger());
        pupil.birth.ness = eleves.field(QStringLiteral("Ness")).asString();
        pupil.birth.date = eleves.field(QStringLiteral("Dtness")).asDate();
        pupil.birth.year = value(eleves.field(QStringLiteral("AnnNess")));
    }
    pupil.exempt = Notes.field(QStringLiteral("Disponse")).asString() == QStringLiteral("نعم");

    // Passing true to distinctions clears a filter left on Titres, so the whole scale is used, and
    // that filter is not put back afterwards.
    const data::SheetRewrite r = data::rewriteSheet(gradeTotals, stored, pupil, year,
                                                    distinctions(true));
    Notes.edit();
    // Terms count from 1 in the field names and from 0 in the result arrays: t = 2 writes
    // coefficientSums[1] to SCoof2 and termAverages[1] to SMT2.
    for (int t = 1; t <= 3; ++t) {
        writeNumber(Notes, termName("SCoof", t), r.coefficientSums[t - 1]);
        writeNumber(Notes, termName("Sm", t), r.averageSums[t - 1]);
        writeNumber(Notes, termName("Smcf", t), r.weightedSums[t - 1]);
        writeNumber(Notes, termName("SMT", t), r.termAverages[t - 1]);
    }
    writeNumber(Notes, QStringLiteral("SSMA"), r.yearAverageSum);
    writeNumber(Notes, QStringLiteral("SMCFA"), r.weightedYear);
    writeNumber(Notes, QStringLiteral("SMCFR"), r.weightedYearBeforeMakeUp);
    writeNumber(Notes, QStringLiteral("SMR"), r.makeUp);
    writeNumber(Notes, QStringLiteral("SCoofR"), r.yearCoefficients);
    writeNumber(Notes, QStringLiteral("SMT12"), r.firstTwoTerms);
    writeNumber(Notes, QStringLiteral("ML"), r.letters);
    writeNumber(Notes, QStringLiteral("MS"), r.sciences);
    writeNumber(Notes, QStringLiteral("ML2"), r.letters2);
    writeNumber(Notes, QStringLiteral("MS2"), r.sciences2);
    writeNumber(Notes, QStringLiteral("SCL"), double(r.lettersCoefficients));
    writeNumber(Notes, QStringLiteral("SCS"), double(r.sciencesCoefficients));
    // A missing average leaves the stored SMA untouched, unlike PASS below, which is cleared when
    // there is no admission value.
    if (r.average)
        writeNumber(Notes, QStringLiteral("SMA"), *r.average);
    writeNumber(Notes, QStringLiteral("PASS"), r.admission ? QVariant(*r.admission) : QVariant());
    for (int t = 1; t <= 3; ++t) {
        // Distinctions and remarks without a new value keep what the sheet holds. A new remark
        // goes to both N_ObsConsProf and N_ObsConseillé of the term, so the two start out the
        // same.
        if (r.distinction[t - 1])
            writeNumber(Notes, termName("N_Ijaza", t), *r.distinction[t - 1]);
        if (r.remark[t - 1]) {
            writeNumber(Notes, termName("N_ObsConsProf", t), *r.remark[t - 1]);
            writeNumber(Notes, QStringLiteral("N_ObsConseillé") + QString::number(t),
                        *r.remark[t - 1]);
        }
    }
    // The one value set through the normal path; an in-place write here would leave the sheet's
    // calculated fields behind the figures above.
    Notes.field(QStringLiteral("N_DesConsProf")).setValue(r.decision);
    // Posting runs NotesBeforePost, which derives the averages from the figures just written and
    // stores them in M1 to M3, MA and MA0.
    Notes.post();
}

// After a certificate mark is stored, brings the sums up to date and then writes the pupil's new
// average to M_BEF. BEF is linked to Table1 by Mat, so the current row of Table1 is the pupil
// whose mark was posted.
void TData1::BEFAfterPost(db::Dataset &)
{
    // The sums shown beside the marks.
    SumBef.close();
    // Table1 looks up SCoof and SNote1 in SumBef and SNote2 in SumBef2, so both are reopened
    // before Table1 is edited.
    SumBef.open();
    SumBef2.close();
    SumBef2.open();
    if (!Table1.isActive() || Table1.isEmpty())
        return;
    const data::Value average =
        data::exam::pupilAverage(Data, Table1.field(QStringLiteral("Mat")).asString()).average;
    // When no average can be given, M_BEF keeps its earlier value and Table1 is not edited.
    if (!average)
        return;
    Table1.edit();
    Table1.field(QStringLiteral("M_BEF")).setValue(*average);
    Table1.post();
}

// Shared by the three sheet cursors: derives the values from the row's stored fields and puts them
// in the calculated fields the cursor has. The view decides both how data::deriveSheet works and
// which field names receive the averages.
void TData1::sheetCalcFields(db::Dataset &sheet, data::SheetView view)
{
    const data::SheetDerived d = data::deriveSheet(data::sheetFields(sheet), view);
    const bool stream = view == data::SheetView::Stream;
    // Slot 0 serves the pupil and class views, which use the same names, and slot 1 the stream
    // view. Calculation runs row after row, so the search by name is kept out of it; thread_local
    // gives each thread its own pointers.
    thread_local data::PerLayout<SheetTargets> kept[2];
    // a copy: an assignment may compute the fields of another sheet cursor
    const SheetTargets t = kept[stream].of(sheet, [&] { return sheetTargets(sheet, stream); });
    putText(t.classLabel, d.classLabel);
    for (int i = 0; i < 3; ++i)
        put(t.termAverages[i], d.termAverages[i]);
    put(t.yearAverage, d.yearAverage);
    put(t.yearBeforeMakeUp, d.yearBeforeMakeUp);
    put(t.effectiveCoefficients, d.effectiveCoefficients);
    put(t.admission, d.admission);
    if (d.decisionText) {
        // DesConsProf is calculated on Notes and Table1 but a lookup on NootesOr. The kind test
        // keeps the derived text out of a stored field of that name.
        if (t.decisionText && t.decisionText->kind() != db::FieldKind::Data)
            t.decisionText->setValue(*d.decisionText);
    }
}

void TData1::NotesCalcFields(db::Dataset &dataSet)
{
    sheetCalcFields(dataSet, data::SheetView::Pupil);
}

void TData1::NootesOrCalcFields(db::Dataset &dataSet)
{
    sheetCalcFields(dataSet, data::SheetView::Stream);
}

// Adds the class-list columns to the shared sheet values. The sheet is derived here as well
// because data::classListAverage needs the derived values themselves, which sheetCalcFields does
// not hand back.
void TData1::Table1CalcFields(db::Dataset &dataSet)
{
    const data::SheetFields fields = data::sheetFields(dataSet);
    const data::SheetDerived derived = data::deriveSheet(fields, data::SheetView::Class);
    sheetCalcFields(dataSet, data::SheetView::Class);

    putText(dataSet, QStringLiteral("wilaya"),
            data::provinceName(value(dataSet.field(QStringLiteral("Note5")))));
    put(dataSet, QStringLiteral("Moy"), data::classListAverage(fields, derived));
    put(dataSet, QStringLiteral("SF"), data::largestCoefficientSum(fields));
    // SNote1 and SNote2 are lookups into SumBef and SumBef2, which is why BEFAfterPost reopens
    // those two.
    put(dataSet, QStringLiteral("SNote"),
        data::certificateSum(value(dataSet.field(QStringLiteral("SNote1"))),
                             value(dataSet.field(QStringLiteral("SNote2")))));

    // Ness, Dtness and AnnNess are lookups in the pupil file by Mat, so this follows the row's own
    // pupil and not the one eleves is on.
    data::Birth birth;
    birth.ness = dataSet.field(QStringLiteral("Ness")).asString();
    birth.date = dataSet.field(QStringLiteral("Dtness")).asDate();
    birth.year = value(dataSet.field(QStringLiteral("AnnNess")));
    const data::BirthTexts texts = data::birthTexts(birth);
    putText(dataSet, QStringLiteral("DateNess"), texts.date);
    put(dataSet, QStringLiteral("JJ"), texts.day);
    put(dataSet, QStringLiteral("MM"), texts.month);
    put(dataSet, QStringLiteral("AA"), texts.year);
    putText(dataSet, QStringLiteral("ADtNess"), texts.yearFirst);
    // The birth date is also left in the date words, as the class lists read it there.
    if (birth.ness == QLatin1String("D") && birth.date.isValid())
        DateDuJour.decode(birth.date);
    putText(dataSet, QStringLiteral("ReClass2"),
            data::repeaterText(dataSet.field(QStringLiteral("ReClass")).asString()));
}

// A new sheet takes the school year from the school record; without one, Annee is left unset.
void TData1::NotesNewRecord(db::Dataset &dataSet)
{
    if (Societe.isActive() && !Societe.isEmpty()) {
        dataSet.field(QStringLiteral("Annee"))
            .setValue(Societe.field(QStringLiteral("annee")).value());
    }
}

void TData1::NotesBeforePost(db::Dataset &dataSet)
{
    // The name is copied from eleves just when Notes follows it through S_Eleves. Under another
    // master, eleves may stand on a different pupil, whose name would then be stored on this
    // sheet.
    if (dataSet.masterSource() == &S_Eleves && eleves.isActive() && !eleves.isEmpty()) {
        dataSet.field(QStringLiteral("Nom"))
            .setValue(eleves.field(QStringLiteral("Nom")).asString() + QLatin1Char(' ')
                      + eleves.field(QStringLiteral("Prenom")).asString());
    }
    const data::SheetDerived d = data::deriveSheet(data::sheetFields(dataSet),
                                                   data::SheetView::Pupil);
    // Copies of values already derived: written in place, so that the sheet's grade lines
    // are not re-read for each.
    for (int t = 1; t <= 3; ++t)
        data::storeInPlace(dataSet, termName("M", t), d.termAverages[t - 1]);
    data::storeInPlace(dataSet, QStringLiteral("MA"), d.yearAverage);
    data::storeInPlace(dataSet, QStringLiteral("MA0"), d.yearBeforeMakeUp);
}

void TData1::NotesBeforeDelete(db::Dataset &dataSet)
{
    // The grade lines of the sheet being deleted, whichever pupil eleves is on.
    DelNote_Lig.setParam(QStringLiteral("mat"), dataSet.field(QStringLiteral("Mat")).value());
    // The parameter is cleared on success and on failure alike, so the pupil's number does not
    // stay in the query. The rethrow passes a failed delete of the lines on to the caller instead
    // of hiding it.
    try {
        DelNote_Lig.execSql();
    } catch (...) {
        DelNote_Lig.clearParams();
        throw;
    }
    DelNote_Lig.clearParams();
}

void TData1::Table1N_ChoixFinalChange(db::Field &field)
{
    const data::ChoiceChange change = data::finalChoiceChanged(int(field.asInteger()));
    db::Field &decision = Table1.field(QStringLiteral("N_DesConsProf"));
    // The decision and the final choice set each other. Its handler is detached until this method
    // returns, otherwise setting the decision would call Table1N_DesConsProfChange, which would
    // write back to the choice being changed.
    Detached detached(decision.onChange);
    if (change.decision)
        decision.setValue(*change.decision);
    if (change.lycee)
        Table1.field(QStringLiteral("N_Lyce")).setValue(*change.lycee);
}

// The mirror of Table1N_ChoixFinalChange, with the final choice's handler detached in turn. A
// decision that implies no final choice or no lycee leaves that field as it is.
void TData1::Table1N_DesConsProfChange(db::Field &field)
{
    const data::ChoiceChange change = data::decisionChanged(int(field.asInteger()));
    db::Field &finalChoice = Table1.field(QStringLiteral("N_ChoixFinal"));
    Detached detached(finalChoice.onChange);
    if (change.finalChoice)
        finalChoice.setValue(*change.finalChoice);
    if (change.lycee)
        Table1.field(QStringLiteral("N_Lyce")).setValue(*change.lycee);
}

// The second wish is filled from the first when data::secondWish gives one; otherwise the value
// already there stays.
void TData1::Table1N_ChoixEleve1Change(db::Field &field)
{
    if (const auto second = data::secondWish(int(field.asInteger())))
        Table1.field(QStringLiteral("N_ChoixEleve2")).setValue(*second);
}

void TData1::Table1N_ChoixCons1Change(db::Field &field)
{
    if (const auto second = data::secondWish(int(field.asInteger())))
        Table1.field(QStringLiteral("N_ChoixCons2")).setValue(*second);
}

// Refusing before the edit begins keeps the row intact; gradeExemptionChange depends on this same
// code to clear a term's marks.
void TData1::ObservBeforeEdit(db::Dataset &dataSet)
{
    // The exemption remark is fixed.
    if (dataSet.field(QStringLiteral("Num")).asInteger() == data::ExemptRemark)
        db::abort();
}

void TData1::Personns00CalcFields(db::Dataset &dataSet)
{
    putText(dataSet, QStringLiteral("NomPreNom"),
            dataSet.field(QStringLiteral("Nom")).asString() + QLatin1Char(' ')
                + dataSet.field(QStringLiteral("Prenom")).asString());
}

void TData1::Affects00CalcFields(db::Dataset &dataSet)
{
    QString label = data::classLabel(int(dataSet.field(QStringLiteral("Niv")).asInteger()),
                                     int(dataSet.field(QStringLiteral("NumClass")).asInteger()));
    // Group 1 adds the suffix .أ and group 2 adds .ب; another value, or no group, leaves the plain
    // class label.
    const qint64 group = dataSet.field(QStringLiteral("Groupe")).asInteger();
    if (group == 1)
        label += QStringLiteral(".أ");
    else if (group == 2)
        label += QStringLiteral(".ب");
    putText(dataSet, QStringLiteral("Class"), label);
}
