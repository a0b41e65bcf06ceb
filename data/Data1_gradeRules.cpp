// Grade lines in the data module: their derived values on every cursor that carries them, the
// rules that run while a line is edited, and the rewrite of the pupil's results sheet when a
// line is stored.
#include "data/Data1.h"
#include "data/ExamMarks.h"
#include "data/GradeLineFields.h"

#include "platform/db/Error.h"

using data::Detached;
using data::lineInput;
using data::lineNames;
using data::put;
using data::putText;
using data::value;
using data::writeLine;

namespace {

// A calendar year of the school year from the school record: 0 when there is none.
int societeYear(db::Table &societe, const QString &name)
{
    if (!societe.isActive() || societe.isEmpty())
        return 0;
    return int(societe.field(name).asInteger());
}

data::MarkKind markKind(char kind)
{
    switch (kind) {
    case 'A':
        return data::MarkKind::Continuous;
    case 'B':
        return data::MarkKind::FirstTest;
    case 'D':
        return data::MarkKind::SecondTest;
    default:
        return data::MarkKind::Exam;
    }
}

QString termField(char kind, int term)
{
    return QLatin1Char(kind) + QString::number(term);
}

QString markerField(char kind, int term)
{
    return QStringLiteral("Abs") + QString::number(term) + QLatin1Char(kind);
}

} // namespace

int TData1::schoolYear()
{
    return societeYear(Societe, QStringLiteral("Ann1"));
}

std::vector<data::Distinction> TData1::distinctions(bool unfiltered)
{
    // The results sheet reads every row, whatever filter a window left on the table; the
    // automatic remark reads the rows as the table shows them.
    // (an empty filter set again would re-read the table for nothing)
    if (unfiltered && !Titres.filter().isEmpty())
        Titres.setFilter(QString());
    if (!Titres.isActive())
        Titres.open();
    std::vector<data::Distinction> rows;
    rows.reserve(size_t(Titres.recordCount()));
    db::Field &level = Titres.field(QStringLiteral("Niv"));
    db::Field &number = Titres.field(QStringLiteral("Num"));
    db::Field &from = Titres.field(QStringLiteral("Du"));
    db::Field &to = Titres.field(QStringLiteral("Au"));
    db::Field &remark = Titres.field(QStringLiteral("NumObs"));
    for (Titres.first(); !Titres.eof(); Titres.next()) {
        rows.push_back({int(level.asInteger()), int(number.asInteger()), from.asFloat(),
                        to.asFloat(), int(remark.asInteger())});
    }
    return rows;
}

void TData1::setUpGradeRules()
{
    Note_Lig.onCalcFields = [this](db::Dataset &d) { Note_LigCalcFields(d); };
    Sum_Notes.onCalcFields = [this](db::Dataset &d) { Sum_NotesCalcFields(d); };
    Table2.onCalcFields = [this](db::Dataset &d) { Table2CalcFields(d); };
    Note_Lig.beforeOpen = [this](db::Dataset &d) { Note_LigBeforeOpen(d); };
    Sum_Notes.beforeOpen = [this](db::Dataset &d) { Sum_NotesBeforeOpen(d); };
    Table2.beforeOpen = [this](db::Dataset &d) { Table2BeforeOpen(d); };
    Note_Lig.beforePost = [this](db::Dataset &d) { Note_LigBeforePost(d); };
    Note_Lig.afterPost = [this](db::Dataset &d) { Note_LigAfterPost(d); };
    // A stored grade line and the results sheet it rewrites go to the database together.
    Note_Lig.setTransactionalPost(true);
    Note_Lig.onNewRecord = [this](db::Dataset &d) { Note_LigNewRecord(d); };
    Sum_Notes.afterOpen = [this](db::Dataset &d) { Sum_NotesAfterOpen(d); };

    // Marks and averages show at least two integer digits and two decimals: 08.50.
    const QString pattern = QStringLiteral("00.00");
    for (db::Table *lines : {&Note_Lig, &Sum_Notes, &Table2}) {
        // Stored marks are declared here; derived values only where the cursor has them.
        for (int term = 1; term <= 3; ++term) {
            const QString n = QString::number(term);
            for (char kind : {'A', 'B', 'D', 'C'})
                lines->field(termField(kind, term)).displayFormat = pattern;
            for (const char *name : {"Mm", "MCF", "cm"}) {
                if (db::Field *field = lines->findField(QLatin1String(name) + n))
                    field->displayFormat = pattern;
            }
        }
        lines->field(QStringLiteral("MR")).displayFormat = pattern;
        // The stored yearly average, as grade entry shows it in the third term.
        if (lines == &Note_Lig)
            lines->field(QStringLiteral("MA")).displayFormat = pattern;
        lines->field(QStringLiteral("M3am")).displayFormat = pattern;
        for (const char *name : {"MmA", "MmA0"}) {
            if (db::Field *field = lines->findField(QLatin1String(name)))
                field->displayFormat = pattern;
        }
    }

    // The averages of the current pupil's results sheet, as the grade sheets show them.
    for (const char *name :
         {"M1", "M2", "M3", "MA", "MA0", "Mm1", "Mm2", "Mm3", "MmA", "MmA0", "M_Pass"})
        Notes.field(QLatin1String(name)).displayFormat = pattern;

    for (int term = 1; term <= 3; ++term) {
        for (char kind : {'A', 'B', 'D', 'C'}) {
            db::Field &mark = Note_Lig.field(termField(kind, term));
            mark.onValidate = [this, term, kind](db::Field &f) {
                gradeMarkValidate(f, term, kind);
            };
            mark.onChange = [this, term, kind](db::Field &f) { gradeMarkChange(f, term, kind); };
        }
        for (char kind : {'B', 'D', 'C'}) {
            Note_Lig.field(markerField(kind, term)).onChange = [this, term, kind](db::Field &f) {
                gradeMarkerChange(f, term, kind);
            };
        }
        Note_Lig.field(QStringLiteral("N_Obs") + QString::number(term)).onChange =
            [this, term](db::Field &f) { gradeExemptionChange(f, term); };
    }
    // The term-1 rule also sits on the totals cursor; it acts on Note_Lig all the same.
    Sum_Notes.field(QStringLiteral("N_Obs1")).onChange = [this](db::Field &f) {
        gradeExemptionChange(f, 1);
    };
    BEF.afterPost = [this](db::Dataset &d) { BEFAfterPost(d); };
    // An exam mark, typed or given by code, and an exam average typed in the class results
    // are marks from 0 to 20; anything else is refused and nothing is stored.
    const auto typedMark = [](db::Field &field, const QString &text) {
        const data::Value mark = data::exam::parseMark(text);
        field.setValue(mark ? QVariant(*mark) : QVariant());
    };
    BEF.field(QStringLiteral("Note")).onSetText = typedMark;
    BEF.field(QStringLiteral("Note")).onValidate = [](db::Field &field) {
        data::exam::checkMark(value(field));
    };
    Table1.field(QStringLiteral("M_BEF")).onSetText = typedMark;

    Notes.onCalcFields = [this](db::Dataset &d) { NotesCalcFields(d); };
    Table1.onCalcFields = [this](db::Dataset &d) { Table1CalcFields(d); };
    NootesOr.onCalcFields = [this](db::Dataset &d) { NootesOrCalcFields(d); };
    Notes.onNewRecord = [this](db::Dataset &d) { NotesNewRecord(d); };
    Notes.beforePost = [this](db::Dataset &d) { NotesBeforePost(d); };
    Notes.beforeDelete = [this](db::Dataset &d) { NotesBeforeDelete(d); };
    Table1.field(QStringLiteral("N_ChoixFinal")).onChange = [this](db::Field &f) {
        Table1N_ChoixFinalChange(f);
    };
    Table1.field(QStringLiteral("N_DesConsProf")).onChange = [this](db::Field &f) {
        Table1N_DesConsProfChange(f);
    };
    Table1.field(QStringLiteral("N_ChoixEleve1")).onChange = [this](db::Field &f) {
        Table1N_ChoixEleve1Change(f);
    };
    Table1.field(QStringLiteral("N_ChoixCons1")).onChange = [this](db::Field &f) {
        Table1N_ChoixCons1Change(f);
    };
    Observ.beforeEdit = [this](db::Dataset &d) { ObservBeforeEdit(d); };
    Personns00.onCalcFields = [this](db::Dataset &d) { Personns00CalcFields(d); };
    Affects00.onCalcFields = [this](db::Dataset &d) { Affects00CalcFields(d); };
}

void TData1::Note_LigCalcFields(db::Dataset &dataSet)
{
    writeLine(dataSet, data::computeGradeLine(lineInput(dataSet, schoolYear())),
              lineNames().macfa);
}

void TData1::Sum_NotesCalcFields(db::Dataset &dataSet)
{
    writeLine(dataSet, data::computeGradeLine(lineInput(dataSet, schoolYear())),
              lineNames().macfa);
}

void TData1::Table2CalcFields(db::Dataset &dataSet)
{
    writeLine(dataSet,
              data::computeGradeLine(lineInput(dataSet, schoolYear()),
                                     data::GradeLineOptions::classLines()),
              QStringLiteral("MACF"));
}

void TData1::gradeLineOpen(db::Dataset &lines)
{
    // Up to 2017 the remark texts are the labels of the remark codes; later years store
    // their own texts.
    const bool labels = schoolYear() <= 2017;
    for (int term = 1; term <= 3; ++term) {
        const QString name = QStringLiteral("Obs") + QString::number(term);
        if (labels) {
            lines.addLookupField(name, db::FieldType::Alpha, 80, &Observ,
                                 QStringLiteral("N_Obs") + QString::number(term),
                                 QStringLiteral("Num"), QStringLiteral("Label"));
        } else if (db::Field *field = lines.findField(name)) {
            if (field->kind() != db::FieldKind::Data)
                field->setKind(db::FieldKind::Data);
        }
    }
}

void TData1::Note_LigBeforeOpen(db::Dataset &dataSet)
{
    gradeLineOpen(dataSet);
}

void TData1::Sum_NotesBeforeOpen(db::Dataset &dataSet)
{
    gradeLineOpen(dataSet);
}

void TData1::Table2BeforeOpen(db::Dataset &dataSet)
{
    gradeLineOpen(dataSet);
}

void TData1::gradeMarkValidate(db::Field &mark, int, char kind)
{
    db::Dataset &lines = *mark.dataset();
    const data::MarkCheck check = data::checkMark(
        markKind(kind), value(mark), int(lines.field(QStringLiteral("Matiere")).asInteger()),
        schoolYear(), societeYear(Societe, QStringLiteral("Ann2")));
    // Only the offending mark is refused; the other changes of the line stay pending.
    if (check == data::MarkCheck::OutOfRange || check == data::MarkCheck::NoSecondTest)
        throw db::Error(data::markMessage(markKind(kind), check));
}

void TData1::gradeMarkChange(db::Field &mark, int term, char kind)
{
    db::Dataset &lines = *mark.dataset();
    const int year = schoolYear();
    const data::MarkCheck check = data::checkMark(
        markKind(kind), value(mark), int(lines.field(QStringLiteral("Matiere")).asInteger()),
        year, societeYear(Societe, QStringLiteral("Ann2")));
    if (check != data::MarkCheck::Accepted)
        return; // a zero second test does nothing at all
    if (kind != 'A') {
        db::Field &marker = lines.field(markerField(kind, term));
        if (!marker.isNull())
            marker.clear();
    }
    const QString n = QString::number(term);
    db::Field &remark = lines.field(QStringLiteral("N_Obs") + n);
    if (remark.asInteger() != data::NoAutomaticRemark) {
        const data::GradeLineResult line = data::computeGradeLine(lineInput(lines, year));
        if (const auto code = data::automaticRemark(line.termAverage[term - 1],
                                                     distinctions(false)))
            remark.setValue(*code);
    }
    const qint64 level = lines.field(QStringLiteral("Niv")).asInteger();
    if (level >= 1 && level <= 4) {
        lines.field(QStringLiteral("Coof") + n)
            .setValue(lines.field(QStringLiteral("CF") + QString::number(level)).value());
    }
}

void TData1::gradeMarkerChange(db::Field &marker, int term, char kind)
{
    if (marker.asString().isEmpty())
        return;
    db::Field &mark = marker.dataset()->field(termField(kind, term));
    Detached detached(mark.onChange);
    mark.setValue(0.0);
}

void TData1::gradeExemptionChange(db::Field &remark, int term)
{
    if (remark.asInteger() != data::ExemptRemark)
        return;
    const QString n = QString::number(term);
    for (char kind : {'A', 'B', 'D', 'C'})
        Note_Lig.field(termField(kind, term)).clear();
    db::Field &exempt = Note_Lig.field(QStringLiteral("N_Obs") + n);
    {
        Detached detached(exempt.onChange);
        exempt.setValue(data::ExemptRemark);
    }
    Note_Lig.field(QStringLiteral("Coof") + n).clear();
}

void TData1::Note_LigBeforePost(db::Dataset &dataSet)
{
    if (!data::isSecondTestSubject(int(dataSet.field(QStringLiteral("Matiere")).asInteger()))) {
        for (int term = 1; term <= 3; ++term) {
            for (const QString &name : {termField('D', term), markerField('D', term)}) {
                db::Field &field = dataSet.field(name);
                if (!field.isNull())
                    field.clear();
            }
        }
    }
    const data::GradeLineResult line = data::computeGradeLine(lineInput(dataSet, schoolYear()));
    // Copies of values already derived: written in place, with no rule to run.
    for (int t = 0; t < 3; ++t) {
        data::storeInPlace(dataSet, QStringLiteral("M") + QString::number(t + 1),
                           line.termAverage[t]);
    }
    data::storeInPlace(dataSet, QStringLiteral("MA"), line.yearAverage);
    data::storeInPlace(dataSet, QStringLiteral("MA0"), line.yearBeforeMakeUp);
    for (const char *name : {"L", "S"}) {
        const QVariant coefficient = dataSet.field(QStringLiteral("C_") + QLatin1String(name))
                                         .value();
        data::storeInPlace(dataSet, QStringLiteral("Coof_") + QLatin1String(name),
                           coefficient.isNull() ? QVariant() : QVariant(coefficient.toInt()));
    }
}

void TData1::Note_LigAfterPost(db::Dataset &)
{
    rewriteResultsSheet();
}

void TData1::Note_LigNewRecord(db::Dataset &dataSet)
{
    if (Societe.isActive() && !Societe.isEmpty()) {
        dataSet.field(QStringLiteral("Annee"))
            .setValue(Societe.field(QStringLiteral("annee")).value());
    }
}

void TData1::Sum_NotesAfterOpen(db::Dataset &dataSet)
{
    gradeTotals = {};
    const int year = schoolYear();
    // Every line of the pupil, read in place; the exemption flag is the pupil's, on any row.
    const data::LineColumns columns(dataSet);
    const bool exempt = !dataSet.isEmpty()
                        && dataSet.field(QStringLiteral("Disponse")).asString()
                               == QStringLiteral("نعم");
    const int rows = dataSet.recordCount();
    // the totals read figures only: no mark text or name is made
    data::GradeLineOptions totals = data::GradeLineOptions::dataModule();
    totals.markTexts = false;
    totals.fullName = false;
    for (int row = 0; row < rows; ++row) {
        data::GradeLineInput line = lineInput(dataSet, columns, row, year);
        line.pupilExempt = exempt;
        gradeTotals.add(line, data::computeGradeLine(line, totals));
    }
    gradeTotals.finish();
}
