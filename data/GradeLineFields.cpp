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

QString text(db::Dataset &dataset, const QString &name)
{
    const db::Field *field = dataset.findField(name);
    return field ? field->asString() : QString();
}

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

GradeLineInput lineInput(db::Dataset &lines, int year)
{
    const InputNames &n = inputNames();
    GradeLineInput in;
    in.schoolYear = year;
    in.level = integer(lines, n.niv);
    in.classNumber = integer(lines, n.numClass);
    in.subject = integer(lines, n.matiere);
    for (int t = 0; t < 3; ++t) {
        GradeTerm &term = in.terms[t];
        term.a = number(lines, n.a[t]);
        term.b = number(lines, n.b[t]);
        term.d = number(lines, n.d[t]);
        term.c = number(lines, n.c[t]);
        term.absB = text(lines, n.absB[t]);
        term.absD = text(lines, n.absD[t]);
        term.absC = text(lines, n.absC[t]);
        term.remark = integer(lines, n.obs[t]);
        term.coefficient = integer(lines, n.coof[t]);
    }
    in.yearCoefficient = integer(lines, n.coofR);
    in.makeUp = number(lines, n.mr);
    in.storedYear = number(lines, n.ma);
    in.previousYear = number(lines, n.m3am);
    in.lettersCoefficient = integer(lines, n.coofL);
    in.sciencesCoefficient = integer(lines, n.coofS);
    in.pupilExempt = text(lines, n.disponse) == QStringLiteral("نعم");
    in.nom = text(lines, n.nom);
    in.prenom = text(lines, n.prenom);
    return in;
}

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
