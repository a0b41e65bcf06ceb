/*
 * Carries grade lines and results sheets between datasets and plain structs. Column positions and
 * field pointers are looked up by name and kept in thread_local PerLayout objects, so the reads
 * and writes that follow go by index or pointer. One template, readLine(), maps cells to a
 * GradeLineInput, and small row functors let it serve the current row, another row or a forward
 * read. Computed results go back through writeLine(), which fills only fields whose kind is not
 * Data. A name that a dataset lacks travels as -1 or a null pointer instead of raising an error.
 */
#include "data/GradeLineFields.h"
#include "data/PerLayout.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Rows.h"
#include "platform/db/Variants.h"

#include <limits>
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
        // Terms are indexed from 0 but numbered from 1 in the names: t = 0 gives A1, Abs1B, N_Obs1
        // and Coof1.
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
    // Built on the first call, which the language makes thread-safe, and alive until the program
    // ends, so callers may keep the reference.
    static const InputNames names;
    return names;
}

// Typed reads first: the stored forms (double, qint64, QString) need no conversion.
Value number(const QVariant &v)
{
    // Null is tested before the type, because a null variant can still carry a type and would then
    // read as a number. This keeps an empty mark apart from a mark of 0.
    if (db::isNullValue(v))
        return std::nullopt;
    // The cast of constData() is valid only because the type was matched just before; the same
    // holds for the other typed reads here.
    if (db::typeIdOf(v) == QMetaType::Double)
        return *static_cast<const double *>(v.constData());
    if (db::typeIdOf(v) == QMetaType::LongLong)
        return double(*static_cast<const qint64 *>(v.constData()));
    return v.toDouble();
}

// An empty cell (no type at all) converts to nothing: Qt's conversion is not asked.
int integer(const QVariant &v)
{
    const int type = db::typeIdOf(v);
    if (type == QMetaType::LongLong) {
        const qint64 i = *static_cast<const qint64 *>(v.constData());
        // Only a value that fits is narrowed here: 5 returns at once, while 3000000000 falls
        // through to toInt() at the end.
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return int(i);
    }
    if (type == QMetaType::UnknownType)
        return 0;
    return v.toInt();
}

QString text(const QVariant &v)
{
    const int type = db::typeIdOf(v);
    // Copying a QString shares its characters, so this branch needs neither a conversion nor a new
    // text.
    if (type == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    if (type == QMetaType::UnknownType)
        return {};
    return v.toString();
}

// Cells of the current row, by reference.
struct CurrentRow
{
    db::Dataset &dataset;
    // readLine() converts each cell before it asks for the next one, so no reference is held from
    // one call to another.
    const QVariant &operator()(int index) const { return dataset.currentValueRef(index); }
};

// Cells of another row, without moving to it.
struct OtherRow
{
    db::Dataset &dataset;
    int row;
    QVariant operator()(int index) const
    {
        // A column the dataset lacks gives an invalid variant, which integer() turns into 0 and
        // text() into an empty string.
        return index < 0 ? QVariant() : dataset.rowValue(row, index);
    }
};

// The functor is the only thing that varies between the sources, so a change to the mapping here
// reaches all three lineInput() overloads. The positions in c must have been found in the same
// source that cell reads.
template<typename Cell>
GradeLineInput readLine(const Cell &cell, const LineColumns &c, bool currentRow, int year)
{
    GradeLineInput in;
    in.schoolYear = year;
    in.level = integer(cell(c.niv));
    in.classNumber = integer(cell(c.numClass));
    in.subject = integer(cell(c.matiere));
    for (int t = 0; t < 3; ++t) {
        GradeTerm &term = in.terms[t];
        term.a = number(cell(c.a[t]));
        term.b = number(cell(c.b[t]));
        term.d = number(cell(c.d[t]));
        term.c = number(cell(c.c[t]));
        term.absB = text(cell(c.absB[t]));
        term.absD = text(cell(c.absD[t]));
        term.absC = text(cell(c.absC[t]));
        term.remark = integer(cell(c.obs[t]));
        term.coefficient = integer(cell(c.coof[t]));
    }
    in.yearCoefficient = integer(cell(c.coofR));
    in.makeUp = number(cell(c.mr));
    in.storedYear = number(cell(c.ma));
    in.previousYear = number(cell(c.m3am));
    in.lettersCoefficient = integer(cell(c.coofL));
    in.sciencesCoefficient = integer(cell(c.coofS));
    // For the other sources pupilExempt, nom and prenom keep the defaults of GradeLineInput, so an
    // exemption cannot be told from such an input.
    if (currentRow) {
        // The whole text must equal this word; an empty cell or one with extra spaces counts as
        // not exempt.
        in.pupilExempt = text(cell(c.disponse)) == QStringLiteral("نعم");
        in.nom = text(cell(c.nom));
        in.prenom = text(cell(c.prenom));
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
    // Empty over empty calls neither setValue() nor clear(), so a field that is already null is
    // left untouched.
    if (value)
        field.setValue(*value);
    else if (!field.isNull())
        field.clear();
}

void storeInPlace(db::Dataset &dataset, const QString &name, const QVariant &value)
{
    // The name is resolved on each call, and an unknown one is passed over, so the same copy can
    // be asked of datasets with different fields.
    const int index = dataset.fieldIndex(name);
    if (index < 0)
        return;
    // in the field's stored form: an int against a stored qint64 would look changed and be
    // written again
    dataset.setCurrentValue(index, dataset.field(index).convert(value));
}

void storeInPlace(db::Dataset &dataset, const QString &name, const Value &value)
{
    // The conditional yields a QVariant, which selects the overload above; passing the Value
    // itself would call this function again.
    storeInPlace(dataset, name, value ? QVariant(*value) : QVariant());
}

void put(db::Field *field, const Value &value)
{
    // A Data field is refused, so a derived value cannot overwrite a stored one even when the
    // names match.
    if (!field || field->kind() == db::FieldKind::Data)
        return;
    // Unlike store(), this clears the field without first asking whether it is already null.
    if (value)
        field->setValue(*value);
    else
        field->clear();
}

void putText(db::Field *field, const QString &text)
{
    // An empty text is written as a value here; the field is not cleared.
    if (field && field->kind() != db::FieldKind::Data)
        field->setValue(text);
}

void put(db::Dataset &dataset, const QString &name, const Value &value)
{
    // findField() gives null for an unknown name and the pointer overload ignores it. The search
    // runs on each call, so repeated writes are cheaper through a pointer found once.
    put(dataset.findField(name), value);
}

void putText(db::Dataset &dataset, const QString &name, const QString &text)
{
    putText(dataset.findField(name), text);
}

namespace {

// Where the input fields sit, by indexOf(name) (-1: none).
template<typename IndexOf>
void findColumns(LineColumns &c, const IndexOf &indexOf)
{
    // LineColumns has no default values, so each member must be assigned here or it would hold
    // garbage. A new input field needs a name in InputNames, a line here and a read in readLine().
    const InputNames &n = inputNames();
    c.niv = indexOf(n.niv);
    c.numClass = indexOf(n.numClass);
    c.matiere = indexOf(n.matiere);
    for (int t = 0; t < 3; ++t) {
        c.a[t] = indexOf(n.a[t]);
        c.b[t] = indexOf(n.b[t]);
        c.d[t] = indexOf(n.d[t]);
        c.c[t] = indexOf(n.c[t]);
        c.absB[t] = indexOf(n.absB[t]);
        c.absD[t] = indexOf(n.absD[t]);
        c.absC[t] = indexOf(n.absC[t]);
        c.obs[t] = indexOf(n.obs[t]);
        c.coof[t] = indexOf(n.coof[t]);
    }
    c.coofR = indexOf(n.coofR);
    c.mr = indexOf(n.mr);
    c.ma = indexOf(n.ma);
    c.m3am = indexOf(n.m3am);
    c.coofL = indexOf(n.coofL);
    c.coofS = indexOf(n.coofS);
    c.disponse = indexOf(n.disponse);
    c.nom = indexOf(n.nom);
    c.prenom = indexOf(n.prenom);
}

// Cells of the current row of a forward read.
struct StreamRow
{
    const db::Rows &rows;
    QVariant operator()(int index) const { return rows.value(index); }
};

} // namespace

LineColumns::LineColumns(db::Dataset &lines)
{
    // Dataset and Rows name their lookup differently; the lambda hides that from findColumns(),
    // which fills this object's own members.
    findColumns(*this, [&](const QString &name) { return lines.fieldIndex(name); });
}

LineColumns::LineColumns(const db::Rows &lines)
{
    findColumns(*this, [&](const QString &name) { return lines.columnIndex(name); });
}

GradeLineInput lineInput(db::Dataset &lines, int year)
{
    // One store per thread, so the lookup needs no lock.
    thread_local PerLayout<LineColumns> kept;
    // a copy: a read may compute the fields of another dataset, which finds its own columns
    const LineColumns columns = kept.of(lines, [&] { return LineColumns(lines); });
    return readLine(CurrentRow{lines}, columns, true, year);
}

GradeLineInput lineInput(db::Dataset &lines, const LineColumns &columns, int row, int year)
{
    // The columns come from the caller, who can find them once and then read many rows; they must
    // belong to the layout of this dataset.
    return readLine(OtherRow{lines, row}, columns, false, year);
}

GradeLineInput lineInput(const db::Rows &lines, const LineColumns &columns, int year)
{
    // Use columns built from these Rows: positions in a forward read need not match those of a
    // dataset.
    return readLine(StreamRow{lines}, columns, false, year);
}

namespace {

// The stored totals of a results sheet, found once per layout (nullptr: the dataset has no
// field of that name): every move of a sheet cursor computes its derived values from them.
struct SheetInputs
{
    // These pointers are borrowed from the dataset and are not deleted here; they mean nothing for
    // another dataset.
    db::Field *level, *classNumber;
    std::array<db::Field *, 3> weightedSums, coefficientSums;
    db::Field *weightedYear, *weightedYearBeforeMakeUp, *makeUp, *yearCoefficients;
    db::Field *storedYear, *certificate, *decision;
};

SheetInputs sheetInputs(db::Dataset &sheets)
{
    SheetInputs f;
    f.level = sheets.findField(QStringLiteral("Niv"));
    f.classNumber = sheets.findField(QStringLiteral("NumClass"));
    for (int t = 0; t < 3; ++t) {
        const QString n = QString::number(t + 1);
        f.weightedSums[t] = sheets.findField(QStringLiteral("Smcf") + n);
        f.coefficientSums[t] = sheets.findField(QStringLiteral("SCoof") + n);
    }
    f.weightedYear = sheets.findField(QStringLiteral("SMCFA"));
    f.weightedYearBeforeMakeUp = sheets.findField(QStringLiteral("SMCFR"));
    f.makeUp = sheets.findField(QStringLiteral("SMR"));
    f.yearCoefficients = sheets.findField(QStringLiteral("SCoofR"));
    f.storedYear = sheets.findField(QStringLiteral("MA"));
    f.certificate = sheets.findField(QStringLiteral("M_BEF"));
    f.decision = sheets.findField(QStringLiteral("N_DesConsProf"));
    return f;
}

Value number(const db::Field *field)
{
    // A missing field and a null one both come out as empty.
    return field ? value(*field) : Value();
}

int integer(const db::Field *field)
{
    // A missing field gives 0 and so looks like a stored 0, whereas number() above keeps the two
    // apart.
    return field ? int(field->asInteger()) : 0;
}

} // namespace

SheetFields sheetFields(db::Dataset &sheets)
{
    thread_local PerLayout<SheetInputs> kept;
    // a copy: a read may compute the fields of another sheet cursor
    const SheetInputs f = kept.of(sheets, [&] { return sheetInputs(sheets); });
    SheetFields s;
    s.level = integer(f.level);
    s.classNumber = integer(f.classNumber);
    for (int t = 0; t < 3; ++t) {
        s.weightedSums[t] = number(f.weightedSums[t]);
        s.coefficientSums[t] = number(f.coefficientSums[t]);
    }
    s.weightedYear = number(f.weightedYear);
    s.weightedYearBeforeMakeUp = number(f.weightedYearBeforeMakeUp);
    s.makeUp = number(f.makeUp);
    s.yearCoefficients = number(f.yearCoefficients);
    s.storedYear = number(f.storedYear);
    s.certificate = number(f.certificate);
    s.decision = integer(f.decision);
    return s;
}

const LineNames &lineNames()
{
    // The lambda runs once, on the first call, so the names can be built in a loop and still end
    // up in a const object.
    static const LineNames names = [] {
        LineNames n;
        n.classLabel = QStringLiteral("Class");
        for (int t = 0; t < 3; ++t) {
            const QString i = QString::number(t + 1);
            n.cm[t] = QStringLiteral("cm") + i;
            n.mm[t] = QStringLiteral("Mm") + i;
            // The trailing 3 is fixed and the middle digit is the term: C13, C23, C33.
            n.ct3[t] = QStringLiteral("C") + i + QStringLiteral("3");
            n.mcf[t] = QStringLiteral("MCF") + i;
            n.bb[t] = QStringLiteral("BB") + i;
            n.dd[t] = QStringLiteral("DD") + i;
            n.cc[t] = QStringLiteral("CC") + i;
        }
        n.mmA0 = QStringLiteral("MmA0");
        n.mmA = QStringLiteral("MmA");
        // lineTargets() does not use this name; it looks for the weighted year under the name
        // handed to writeLine().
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

namespace {

// A derived field of a grade line that a dataset has (null: it has none of that name, or
// stores it).
using Target = db::Field *;

struct LineTargets
{
    // Kept with the pointers so that writeLine() can tell which name weightedYear was looked up
    // under.
    QString weightedYearName;
    Target classLabel;
    std::array<Target, 3> cm, mm, ct3, mcf, bb, dd, cc;
    Target mmA0, mmA, weightedYear, macfr, mc2, mc, ml2, ms2, ml, ms, maa, nomPreNom;
};

LineTargets lineTargets(db::Dataset &lines, const QString &weightedYearName)
{
    // Stored fields are turned into null here, at lookup, so the writer needs only a null test for
    // each value.
    const auto target = [&](const QString &name) -> Target {
        db::Field *field = lines.findField(name);
        return field && field->kind() != db::FieldKind::Data ? field : nullptr;
    };
    const LineNames &n = lineNames();
    LineTargets t;
    t.weightedYearName = weightedYearName;
    t.classLabel = target(n.classLabel);
    for (int i = 0; i < 3; ++i) {
        t.cm[i] = target(n.cm[i]);
        t.mm[i] = target(n.mm[i]);
        t.ct3[i] = target(n.ct3[i]);
        t.mcf[i] = target(n.mcf[i]);
        t.bb[i] = target(n.bb[i]);
        t.dd[i] = target(n.dd[i]);
        t.cc[i] = target(n.cc[i]);
    }
    t.mmA0 = target(n.mmA0);
    t.mmA = target(n.mmA);
    t.weightedYear = target(weightedYearName);
    t.macfr = target(n.macfr);
    t.mc2 = target(n.mc2);
    t.mc = target(n.mc);
    t.ml2 = target(n.ml2);
    t.ms2 = target(n.ms2);
    t.ml = target(n.ml);
    t.ms = target(n.ms);
    t.maa = target(n.maa);
    t.nomPreNom = target(n.nomPreNom);
    return t;
}

// Through the field: the data layer keeps a finite number or a clean text as it is, and
// converts the rest as any assignment (inside the calculation nobody is told). A row's
// calculated values start empty, so an empty one is written only over what is there.
// The values travel in two variants whose content is replaced for each field: a variant made
// and destroyed per field costs two calls into Qt, and a text's a call through its meta type.
class LineWriter
{
public:
    void put(Target t, const Value &value)
    {
        if (!t)
            return;
        if (value) {
            m_number.data_ptr().set(*value);
            t->setValue(m_number);
        } else if (!t->isNull()) {
            t->clear();
        }
    }

    void putText(Target t, const QString &text)
    {
        // Empty text is skipped only over a null field. Over an earlier text it is written as an
        // empty string, so the old text does not stay in the row.
        if (t && !(text.isEmpty() && t->isNull())) {
            m_text.data_ptr().set(text);
            t->setValue(m_text);
        }
    }

private:
    // The initial values fix the types as double and QString. put() and putText() replace the
    // content in place and rely on that type, so neither variant may ever be given another one.
    QVariant m_number{0.0};
    QVariant m_text{QString()};
};

} // namespace

void writeLine(db::Dataset &lines, const GradeLineResult &r, const QString &weightedYearName)
{
    thread_local PerLayout<LineTargets> kept;
    // nothing below runs another handler, so the kept targets stay put
    const LineTargets *t = &kept.of(lines, [&] { return lineTargets(lines, weightedYearName); });
    LineTargets named;
    // The kept targets go by layout, not by name. If they were found with MACFA and this call says
    // MACF, a separate set is looked up for this call alone and the kept one stays as it is. The
    // local set is declared outside the block because t still points to it below.
    if (t->weightedYearName != weightedYearName) {
        named = lineTargets(lines, weightedYearName);
        t = &named;
    }
    LineWriter w;
    w.putText(t->classLabel, r.classLabel);
    for (int i = 0; i < 3; ++i) {
        w.put(t->cm[i], r.continuousPart[i]);
        w.put(t->mm[i], r.termAverage[i]);
        w.put(t->ct3[i], r.weightedExam[i]);
        w.put(t->mcf[i], r.weightedTerm[i]);
        w.putText(t->bb[i], r.firstTestText[i]);
        w.putText(t->dd[i], r.secondTestText[i]);
        w.putText(t->cc[i], r.examText[i]);
    }
    // Empty results are passed on too, so a value left by an earlier calculation of the row is
    // cleared.
    w.put(t->mmA0, r.yearBeforeMakeUp);
    w.put(t->mmA, r.yearAverage);
    w.put(t->weightedYear, r.weightedYear);
    w.put(t->macfr, r.weightedYearBeforeMakeUp);
    w.put(t->mc2, r.orientation2);
    w.put(t->mc, r.orientation);
    w.put(t->ml2, r.letters2);
    w.put(t->ms2, r.sciences2);
    w.put(t->ml, r.letters);
    w.put(t->ms, r.sciences);
    w.put(t->maa, r.storedProduct);
    w.putText(t->nomPreNom, r.fullName);
}

// The rule is moved out and an empty one left in its place. It is held by reference, so it must
// outlive this object.
Detached::Detached(Rule &rule)
    : m_rule(rule)
    , m_saved(std::exchange(rule, Rule()))
{
}

Detached::~Detached()
{
    // Runs also when the assignment throws, and replaces a rule set in the meantime. When nested
    // on one rule, the inner object puts back the empty rule and the outer one the real rule.
    m_rule = std::move(m_saved);
}

} // namespace data
