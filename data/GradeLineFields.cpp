#include "data/GradeLineFields.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

#include <utility>

namespace data {

namespace {

// Names of the stored fields a grade line is read from.
struct InputNames
{
    std::array<QString, 3> a, b, d, c, absB, absD, absC, obs, coof;
    QString niv = QStringLiteral("Niv");
    QString numClass = QStringLiteral("NumClass");
    QString matiere = QStringLiteral("Matiere");
    QString coofR = QStringLiteral("CoofR");
    QString mr = QStringLiteral("MR");
    QString ma = QStringLiteral("MA");
    QString m3am = QStringLiteral("M3am");
    QString coofL = QStringLiteral("Coof_L");
    QString coofS = QStringLiteral("Coof_S");
    QString disponse = QStringLiteral("Disponse");
    QString nom = QStringLiteral("Nom");
    QString prenom = QStringLiteral("Prenom");

    InputNames()
    {
        for (int t = 0; t < 3; ++t) {
            const QString n = QString::number(t + 1);
            a[t] = QStringLiteral("A") + n;
            b[t] = QStringLiteral("B") + n;
            d[t] = QStringLiteral("D") + n;
            c[t] = QStringLiteral("C") + n;
            absB[t] = QStringLiteral("Abs") + n + QStringLiteral("B");
            absD[t] = QStringLiteral("Abs") + n + QStringLiteral("D");
            absC[t] = QStringLiteral("Abs") + n + QStringLiteral("C");
            obs[t] = QStringLiteral("N_Obs") + n;
            coof[t] = QStringLiteral("Coof") + n;
        }
    }
};

const InputNames &inputNames()
{
    static const InputNames names;
    return names;
}

// A value of the current row (row < 0) or of another row, by field index.
QVariant cell(db::Dataset &dataset, int index, int row)
{
    if (index < 0)
        return {};
    if (row < 0)
        return dataset.field(index).value();
    return dataset.rowValue(row, index);
}

Value number(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

GradeLineInput readLine(db::Dataset &lines, const LineColumns &c, int row, int year)
{
    const auto text = [&](int index) { return cell(lines, index, row).toString(); };
    const auto real = [&](int index) { return number(cell(lines, index, row)); };
    const auto integer = [&](int index) { return cell(lines, index, row).toInt(); };
    GradeLineInput in;
    in.schoolYear = year;
    in.level = integer(c.niv);
    in.classNumber = integer(c.numClass);
    in.subject = integer(c.matiere);
    for (int t = 0; t < 3; ++t) {
        GradeTerm &term = in.terms[t];
        term.a = real(c.a[t]);
        term.b = real(c.b[t]);
        term.d = real(c.d[t]);
        term.c = real(c.c[t]);
        term.absB = text(c.absB[t]);
        term.absD = text(c.absD[t]);
        term.absC = text(c.absC[t]);
        term.remark = integer(c.obs[t]);
        term.coefficient = integer(c.coof[t]);
    }
    in.yearCoefficient = integer(c.coofR);
    in.makeUp = real(c.mr);
    in.storedYear = real(c.ma);
    in.previousYear = real(c.m3am);
    in.lettersCoefficient = integer(c.coofL);
    in.sciencesCoefficient = integer(c.coofS);
    if (row < 0) {
        in.pupilExempt = text(c.disponse) == QStringLiteral("نعم");
        in.nom = text(c.nom);
        in.prenom = text(c.prenom);
    }
    return in;
}

} // namespace

Value value(const db::Field &field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asFloat();
}

void store(db::Field &field, const Value &value)
{
    if (value)
        field.setValue(*value);
    else if (!field.isNull())
        field.clear();
}

void storeInPlace(db::Dataset &dataset, const QString &name, const QVariant &value)
{
    const int index = dataset.fieldIndex(name);
    if (index < 0)
        return;
    // in the field's stored form: an int against a stored qint64 would look changed and be
    // written again
    dataset.setCurrentValue(index, dataset.field(index).convert(value));
}

void storeInPlace(db::Dataset &dataset, const QString &name, const Value &value)
{
    storeInPlace(dataset, name, value ? QVariant(*value) : QVariant());
}

void put(db::Dataset &dataset, const QString &name, const Value &value)
{
    db::Field *field = dataset.findField(name);
    if (!field || field->kind() == db::FieldKind::Data)
        return;
    if (value)
        field->setValue(*value);
    else
        field->clear();
}

void putText(db::Dataset &dataset, const QString &name, const QString &text)
{
    db::Field *field = dataset.findField(name);
    if (!field || field->kind() == db::FieldKind::Data)
        return;
    field->setValue(text);
}

LineColumns::LineColumns(db::Dataset &lines)
{
    const InputNames &n = inputNames();
    niv = lines.fieldIndex(n.niv);
    numClass = lines.fieldIndex(n.numClass);
    matiere = lines.fieldIndex(n.matiere);
    for (int t = 0; t < 3; ++t) {
        a[t] = lines.fieldIndex(n.a[t]);
        b[t] = lines.fieldIndex(n.b[t]);
        d[t] = lines.fieldIndex(n.d[t]);
        c[t] = lines.fieldIndex(n.c[t]);
        absB[t] = lines.fieldIndex(n.absB[t]);
        absD[t] = lines.fieldIndex(n.absD[t]);
        absC[t] = lines.fieldIndex(n.absC[t]);
        obs[t] = lines.fieldIndex(n.obs[t]);
        coof[t] = lines.fieldIndex(n.coof[t]);
    }
    coofR = lines.fieldIndex(n.coofR);
    mr = lines.fieldIndex(n.mr);
    ma = lines.fieldIndex(n.ma);
    m3am = lines.fieldIndex(n.m3am);
    coofL = lines.fieldIndex(n.coofL);
    coofS = lines.fieldIndex(n.coofS);
    disponse = lines.fieldIndex(n.disponse);
    nom = lines.fieldIndex(n.nom);
    prenom = lines.fieldIndex(n.prenom);
}

GradeLineInput lineInput(db::Dataset &lines, int year)
{
    return readLine(lines, LineColumns(lines), -1, year);
}

GradeLineInput lineInput(db::Dataset &lines, const LineColumns &columns, int row, int year)
{
    return readLine(lines, columns, row, year);
}

namespace {

Value number(db::Dataset &dataset, const QString &name)
{
    const db::Field *field = dataset.findField(name);
    return field ? value(*field) : Value();
}

int integer(db::Dataset &dataset, const QString &name)
{
    const db::Field *field = dataset.findField(name);
    return field ? int(field->asInteger()) : 0;
}

} // namespace

SheetFields sheetFields(db::Dataset &sheets)
{
    SheetFields s;
    s.level = integer(sheets, QStringLiteral("Niv"));
    s.classNumber = integer(sheets, QStringLiteral("NumClass"));
    for (int t = 0; t < 3; ++t) {
        const QString n = QString::number(t + 1);
        s.weightedSums[t] = number(sheets, QStringLiteral("Smcf") + n);
        s.coefficientSums[t] = number(sheets, QStringLiteral("SCoof") + n);
    }
    s.weightedYear = number(sheets, QStringLiteral("SMCFA"));
    s.weightedYearBeforeMakeUp = number(sheets, QStringLiteral("SMCFR"));
    s.makeUp = number(sheets, QStringLiteral("SMR"));
    s.yearCoefficients = number(sheets, QStringLiteral("SCoofR"));
    s.storedYear = number(sheets, QStringLiteral("MA"));
    s.certificate = number(sheets, QStringLiteral("M_BEF"));
    s.decision = integer(sheets, QStringLiteral("N_DesConsProf"));
    return s;
}

const LineNames &lineNames()
{
    static const LineNames names = [] {
        LineNames n;
        n.classLabel = QStringLiteral("Class");
        for (int t = 0; t < 3; ++t) {
            const QString i = QString::number(t + 1);
            n.cm[t] = QStringLiteral("cm") + i;
            n.mm[t] = QStringLiteral("Mm") + i;
            n.ct3[t] = QStringLiteral("C") + i + QStringLiteral("3");
            n.mcf[t] = QStringLiteral("MCF") + i;
            n.bb[t] = QStringLiteral("BB") + i;
            n.dd[t] = QStringLiteral("DD") + i;
            n.cc[t] = QStringLiteral("CC") + i;
        }
        n.mmA0 = QStringLiteral("MmA0");
        n.mmA = QStringLiteral("MmA");
        n.macfa = QStringLiteral("MACFA");
        n.macfr = QStringLiteral("MACFR");
        n.mc2 = QStringLiteral("Mc2");
        n.mc = QStringLiteral("Mc");
        n.ml2 = QStringLiteral("ML2");
        n.ms2 = QStringLiteral("MS2");
        n.ml = QStringLiteral("ML");
        n.ms = QStringLiteral("MS");
        n.maa = QStringLiteral("MAA");
        n.nomPreNom = QStringLiteral("NomPreNom");
        return n;
    }();
    return names;
}

void writeLine(db::Dataset &lines, const GradeLineResult &r, const QString &weightedYearName)
{
    const LineNames &n = lineNames();
    putText(lines, n.classLabel, r.classLabel);
    for (int t = 0; t < 3; ++t) {
        put(lines, n.cm[t], r.continuousPart[t]);
        put(lines, n.mm[t], r.termAverage[t]);
        put(lines, n.ct3[t], r.weightedExam[t]);
        put(lines, n.mcf[t], r.weightedTerm[t]);
        putText(lines, n.bb[t], r.firstTestText[t]);
        putText(lines, n.dd[t], r.secondTestText[t]);
        putText(lines, n.cc[t], r.examText[t]);
    }
    put(lines, n.mmA0, r.yearBeforeMakeUp);
    put(lines, n.mmA, r.yearAverage);
    put(lines, weightedYearName, r.weightedYear);
    put(lines, n.macfr, r.weightedYearBeforeMakeUp);
    put(lines, n.mc2, r.orientation2);
    put(lines, n.mc, r.orientation);
    put(lines, n.ml2, r.letters2);
    put(lines, n.ms2, r.sciences2);
    put(lines, n.ml, r.letters);
    put(lines, n.ms, r.sciences);
    put(lines, n.maa, r.storedProduct);
    putText(lines, n.nomPreNom, r.fullName);
}

Detached::Detached(Rule &rule)
    : m_rule(rule)
    , m_saved(std::exchange(rule, Rule()))
{
}

Detached::~Detached()
{
    m_rule = std::move(m_saved);
}

} // namespace data
