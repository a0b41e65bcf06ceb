/*
 * Builds the page that shows a departing pupil's archived grades for one term at a time, above a
 * grid of his results in the school years on file. A chain of master links drives the top half:
 * the departures source picks the ANotes records by Mat, and ANotes picks the subject lines of
 * ANote_Lig. The bottom half is Query1, a union over the year folders that takes its Mat from the
 * same departures source. Averages, class labels and decision texts are worked out row by row in
 * the calc-fields handlers. The datasets stay closed until open(), and the card printer opens them
 * itself when it needs them.
 */
#include "pupils/SortiesCareer.h"

#include "data/Data1.h"
#include "data/GradeLineFields.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "pupils/CareerYears.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pupils {

namespace {

// Either callback may be empty, so the code below tests it before calling it.
struct Printers
{
    DepartureCardPrinter card;
    std::function<void()> absences;
};

Printers &printers()
{
    // Built on the first call and shared by all pages, so the callbacks can be given before any
    // page exists.
    static Printers given;
    return given;
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QString n(int t)
{
    return QString::number(t);
}

// A null field counts as 0, so a term whose coefficients were never filled in is left out of the
// averages instead of failing.
double num(db::Dataset &rows, const QString &name)
{
    const db::Field &f = rows.field(name);
    return f.isNull() ? 0.0 : f.asFloat();
}

// Zero shows blank.
void putAverage(db::Dataset &rows, const QString &name, double value)
{
    // A true average of 0 is blanked too: on screen it can't be told from a term without marks.
    data::put(rows, name, value != 0 ? data::Value(value) : data::Value());
}

// Code 1 depends on the level first: at level 4 the text is the move to secondary school, whatever
// belowTen says. At other levels belowTen picks the wording for a pass by rescue. An unlisted code
// gives an empty text.
QString decisionText(int code, int level, bool belowTen)
{
    switch (code) {
    case 1:
        if (level == 4)
            return s("ينتقل إلى السنة أولى ثانوي");
        return belowTen ? s("ينتقل إلى المستوى الأعلى بالإنقاذ") : s("ينتقل إلى المستوى الأعلى");
    case 2:
        return s("يعيد السنة");
    case 3:
        return s("نهاية الدراسة");
    case 4:
        return s("يوجه إلى التعليم المهني");
    case 5:
        return s("يوجه إلى التكوين المهني");
    default:
        return {};
    }
}

// Term averages from the weighted sums, and their mean over the terms that have marks.
struct Averages
{
    // Index 0 is term 1. A term without coefficients keeps its 0 here.
    double mm[3] = {0, 0, 0};
    double mmA = 0;
};

// Leaving Arrondi aside: Smcf1 = 125 over SCoof1 = 10 gives 12.5, a second term with SCoof2 = 0 is
// skipped, and 145 over 10 gives 14.5. The year is then (12.5 + 0 + 14.5) / 2 = 13.5, not a third
// of the sum.
Averages termAverages(db::Dataset &rows)
{
    Averages a;
    int k = 0;
    for (int t = 1; t <= 3; ++t) {
        const double coefficients = num(rows, s("SCoof") + n(t));
        // Guards the division and also decides whether the term counts in k. A term with
        // coefficients but a sum of 0 still counts and pulls the mean down.
        if (coefficients > 0) {
            a.mm[t - 1] = TData1::Arrondi(num(rows, s("Smcf") + n(t)) / coefficients);
            ++k;
        }
    }
    // With no term counted mmA stays 0, which putAverage later writes as blank.
    if (k > 0)
        a.mmA = TData1::Arrondi((a.mm[0] + a.mm[1] + a.mm[2]) / k);
    return a;
}

QLabel *heading(const char *text, QWidget *parent)
{
    auto *l = new QLabel(s(text), parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    return l;
}

} // namespace

// Without a departures source the page follows the data module's own. Data1 must exist by now, and
// the datasets come before the widgets, which are bound to their sources and fields.
SortiesCareer::SortiesCareer(QWidget *parent, db::DataSource *departures)
    : QWidget(parent)
{
    setObjectName(s("TabSheet1"));
    setUpDatasets(departures ? departures : &Data1->S_Sorties);
    buildPage();
}

SortiesCareer::~SortiesCareer()
{
    // An exception leaving a destructor would end the program, so the closing goes through
    // runQuietly.
    db::runQuietly([&] {
        close();
    });
}

// Declares the links, lookups and calculated fields, and opens nothing. Each calculated field
// written by a handler must be added here under exactly the same name, term digit included.
void SortiesCareer::setUpDatasets(db::DataSource *departures)
{
    TData1 &d = *Data1;
    const QString mat = s("Mat");
    const QString num = s("Num");
    const QString label = s("Label");

    ANotes.setName(s("ANotes"));
    ANotes.setDatabase(&d.Data);
    ANotes.setTableName(s("ANotes"));
    ANotes.setIndexFieldNames(s("Mat;Niv;NumClass;Annee"));
    // The link is on Mat alone, so level, class and year do not narrow the pupil's archived
    // records.
    ANotes.setMasterSource(departures, mat);
    S_ANotes.setDataset(&ANotes);
    for (int t = 1; t <= 3; ++t) {
        // The record stores only a code: N_Ijaza1 is matched with Num in Titres and its Label is
        // shown as Ijaza1. The two council remarks below work the same way, both through Observ.
        ANotes.addLookupField(s("Ijaza") + n(t), db::FieldType::Alpha, 80, &d.Titres,
                              s("N_Ijaza") + n(t), num, label);
        ANotes.addLookupField(s("ObsConsProf") + n(t), db::FieldType::Alpha, 80, &d.Observ,
                              s("N_ObsConsProf") + n(t), num, label);
        ANotes.addLookupField(s("ObsConseillé") + n(t), db::FieldType::Alpha, 80, &d.Observ,
                              s("N_ObsConseillé") + n(t), num, label);
    }
    // The label from the decision table. DesConsProf, added further down, is a separate text that
    // decisionText makes from the same code.
    ANotes.addLookupField(s("DesConsProf2"), db::FieldType::Alpha, 80, &d.Decision,
                          s("N_DesConsProf"), num, label);
    ANotes.addLookupField(s("ChoixFinal"), db::FieldType::Alpha, 80, &d.Orio_Des,
                          s("N_ChoixFinal"), num, label);
    ANotes.addLookupField(s("Lyce"), db::FieldType::Alpha, 80, &d.Lycees, s("N_Lyce"), num,
                          label);
    ANotes.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    for (const char *name : {"Mm1", "Mm2", "Mm3", "MmA", "MmA0", "M_Pass"})
        ANotes.addCalculatedField(s(name), db::FieldType::Number);
    ANotes.addCalculatedField(s("DesConsProf"), db::FieldType::Alpha, 60);
    ANotes.onCalcFields = [this](db::Dataset &rows) { ANotesCalcFields(rows); };

    // A cursor of this page's own on the pupils' table, kept in Mat order for the name and
    // Disponse lookups of the subject lines.
    ElevesTous.setName(s("ElevesTous"));
    ElevesTous.setDatabase(&d.Data);
    ElevesTous.setTableName(s("Eleves"));
    ElevesTous.setIndexFieldNames(mat);

    ANote_Lig.setName(s("ANote_Lig"));
    ANote_Lig.setDatabase(&d.Data);
    ANote_Lig.setTableName(s("ANote_Lig"));
    ANote_Lig.setIndexFieldNames(s("Mat;Niv;NumClass"));
    // Second link of the chain: when ANotes moves to another record, the lines follow its Mat.
    ANote_Lig.setMasterSource(&S_ANotes, mat);
    S_ANote_Lig.setDataset(&ANote_Lig);
    ANote_Lig.addLookupField(s("NomMatiere"), db::FieldType::Alpha, 60, &d.Matieres2,
                             s("Matiere"), s("NumMat"), s("NomAr"));
    ANote_Lig.addLookupField(s("NomProf"), db::FieldType::Alpha, 40, &d.Pers, s("Profs"), mat,
                             s("NomPrenom"));
    ANote_Lig.addLookupField(s("Nom"), db::FieldType::Alpha, 30, &ElevesTous, mat, mat,
                             s("Nom"));
    ANote_Lig.addLookupField(s("Prenom"), db::FieldType::Alpha, 30, &ElevesTous, mat, mat,
                             s("Prenom"));
    ANote_Lig.addLookupField(s("Disponse"), db::FieldType::Alpha, 10, &ElevesTous, mat, mat,
                             s("Disponse"));
    ANote_Lig.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    for (int t = 1; t <= 3; ++t) {
        for (const char *name : {"cm", "Mm", "MCF"})
            ANote_Lig.addCalculatedField(s(name) + n(t), db::FieldType::Number);
        // The term digit stands before the 3, so the names are C13, C23 and C33, apart from the
        // table's own C1 to C3.
        ANote_Lig.addCalculatedField(s("C") + n(t) + s("3"), db::FieldType::Number);
        for (const char *name : {"BB", "DD", "CC"})
            ANote_Lig.addCalculatedField(s(name) + n(t), db::FieldType::Alpha, 10);
    }
    for (const char *name : {"MmA", "MAA", "MACF", "ML", "MS", "ML2", "MS2", "Mc", "Mc2"})
        ANote_Lig.addCalculatedField(s(name), db::FieldType::Number);
    ANote_Lig.addCalculatedField(s("NomPreNom"), db::FieldType::Alpha, 70);
    ANote_Lig.onCalcFields = [this](db::Dataset &rows) { ANote_LigCalcFields(rows); };
    const QString pattern = s("00.00");
    for (int t = 1; t <= 3; ++t) {
        // Mm and MCF exist only once the calls above have added them, so the formats are set after
        // those.
        for (const char *name : {"A", "B", "D", "C", "Mm", "MCF"})
            ANote_Lig.field(s(name) + n(t)).displayFormat = pattern;
    }
    ANote_Lig.field(s("MmA")).displayFormat = pattern;

    for (db::Query *q : {&Query1, &OBSERV, &TITRES, &ORIONTS})
        q->setDatabase(&d.Data);
    Query1.setName(s("Query1"));
    OBSERV.setName(s("OBSERV"));
    TITRES.setName(s("TITRES"));
    ORIONTS.setName(s("ORIONTS"));
    // Supplies the :Mat parameter of the SQL set in buildQueries.
    Query1.setParamSource(departures);
    S_Query1.setDataset(&Query1);
    // Each year's codes read with that year's reference tables.
    for (int t = 1; t <= 3; ++t) {
        // The key has two parts, code and year: code 3 of one year finds that year's label even
        // when another year gives 3 a different one.
        Query1.addLookupField(s("Ijaza") + n(t), db::FieldType::Alpha, 80, &TITRES,
                              s("N_Ijaza") + n(t) + s(";annee"), s("Num;annee"), label);
        Query1.addLookupField(s("ObsConsProf") + n(t), db::FieldType::Alpha, 80, &OBSERV,
                              s("N_ObsConsProf") + n(t) + s(";annee"), s("Num;annee"), label);
        Query1.addLookupField(s("ObsConseillé") + n(t), db::FieldType::Alpha, 80, &OBSERV,
                              s("N_ObsConseillé") + n(t) + s(";annee"), s("Num;annee"),
                              label);
    }
    Query1.addLookupField(s("ChoixFinal"), db::FieldType::Alpha, 80, &ORIONTS,
                          s("N_ChoixFinal;annee"), s("Num;annee"), label);
    Query1.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    for (const char *name : {"Mm1", "Mm2", "Mm3", "MmA", "MmA0", "M_Pass"})
        Query1.addCalculatedField(s(name), db::FieldType::Number);
    Query1.addCalculatedField(s("DesConsProf"), db::FieldType::Alpha, 60);
    Query1.onCalcFields = [this](db::Dataset &rows) { Query1CalcFields(rows); };
    buildQueries();
}

// Query1's lookups match on Num and annee and show Label, so the three reference queries must go
// on yielding these fields. Only Query1 is limited to one pupil; the others read their tables for
// all the years.
void SortiesCareer::buildQueries()
{
    using namespace career;
    const QList<Year> years = career::years(Data1->Data);
    // Closed before their SQL changes. Calling this on an open page therefore leaves the four
    // queries closed until open() opens them again.
    for (db::Query *q : {&Query1, &OBSERV, &TITRES, &ORIONTS})
        q->close();
    Query1.setSql(unionOf(years, resultColumns(), s("Notes"), s(" WHERE Mat=:Mat"),
                          s("Niv, NumClass, Mat")));
    OBSERV.setSql(unionOf(years, s("SELECT DISTINCT Num, Label"), s("Observat"), QString(),
                          s("Num")));
    TITRES.setSql(unionOf(years, s("SELECT DISTINCT Num, Label, Niv, Du, Au, NumObs"),
                          s("Titres"), QString(), s("Num")));
    ORIONTS.setSql(unionOf(years, s("SELECT DISTINCT Num, Label"), s("Oriont"), QString(),
                           s("Num")));
}

void SortiesCareer::open()
{
    // The year folders may have changed since the last time (a past year opened, a year end).
    buildQueries();
    // Lookup sources open before the datasets that read them: the labels before Query1, the pupils
    // before the lines. ANotes comes before ANote_Lig, which is its detail.
    for (db::Query *labels : {&OBSERV, &TITRES, &ORIONTS})
        labels->open();
    Query1.open();
    ElevesTous.open();
    ANotes.open();
    ANote_Lig.open();
}

void SortiesCareer::close()
{
    // Details and readers close before the masters and lookup tables they depend on. The list type
    // is spelled out because the elements mix tables and queries, from which no common pointer
    // type would be deduced.
    for (db::Dataset *rows : std::initializer_list<db::Dataset *>{
             &ANote_Lig, &ANotes, &Query1, &OBSERV, &TITRES, &ORIONTS, &ElevesTous})
        rows->close();
}

bool SortiesCareer::isOpen() const
{
    // ANotes stands for the whole set, since open() and close() treat the datasets together.
    return ANotes.isActive();
}

int SortiesCareer::term() const
{
    return m_term;
}

void SortiesCareer::ANotesCalcFields(db::Dataset &rows)
{
    const int level = int(rows.field(s("Niv")).asInteger());
    data::putText(rows, s("Class"), data::classLabel(level, int(rows.field(s("NumClass")).asInteger())));
    const Averages a = termAverages(rows);
    for (int t = 1; t <= 3; ++t)
        putAverage(rows, s("Mm") + n(t), a.mm[t - 1]);
    putAverage(rows, s("MmA"), a.mmA);
    putAverage(rows, s("MmA0"), a.mmA);
    // An M_BEF of 10 or more is the pass average by itself: 11 gives 11. Below that it is averaged
    // with the stored MA, so 8 with an MA of 11 gives 9.5. A null M_BEF counts as 0.
    const double bef = num(rows, s("M_BEF"));
    const double pass = bef >= 10 ? bef : TData1::Arrondi((num(rows, s("MA")) + bef) / 2);
    putAverage(rows, s("M_Pass"), pass);
    // The test on ten uses the year average just calculated, not MA or M_Pass.
    data::putText(rows, s("DesConsProf"),
                  decisionText(int(rows.field(s("N_DesConsProf")).asInteger()), level,
                               a.mmA < 10));
}

void SortiesCareer::Query1CalcFields(db::Dataset &rows)
{
    const int level = int(rows.field(s("Niv")).asInteger());
    const int classNumber = int(rows.field(s("NumClass")).asInteger());
    // Levels of the older numbering print with their own mark.
    data::putText(rows, s("Class"), level > 6 ? QStringLiteral("%1.أ.%2").arg(level).arg(classNumber)
                                              : data::classLabel(level, classNumber));
    const Averages a = termAverages(rows);
    for (int t = 1; t <= 3; ++t)
        putAverage(rows, s("Mm") + n(t), a.mm[t - 1]);
    putAverage(rows, s("MmA"), a.mmA);
    putAverage(rows, s("MmA0"), a.mmA);
    // Here M_BEF weighs three times the year average, unlike in ANotesCalcFields: 12 with a year
    // of 10 gives (36 + 10) / 4 = 11.5.
    putAverage(rows, s("M_Pass"), TData1::Arrondi((3 * num(rows, s("M_BEF")) + a.mmA) / 4));
    // belowTen is fixed at false, so past years never show the wording for a pass by rescue.
    data::putText(rows, s("DesConsProf"),
                  decisionText(int(rows.field(s("N_DesConsProf")).asInteger()), level, false));
}

// The arithmetic is done in computeGradeLine with the options for departures; this only spreads
// the result over the fields. The arrays count terms from 0 and the field names from 1.
void SortiesCareer::ANote_LigCalcFields(db::Dataset &rows)
{
    const data::GradeLineResult r = data::computeGradeLine(
        data::lineInput(rows, int(Data1->Societe.field(s("Ann1")).asInteger())), data::GradeLineOptions::departures());
    data::putText(rows, s("Class"), r.classLabel);
    for (int t = 0; t < 3; ++t) {
        data::put(rows, s("cm") + n(t + 1), r.continuousPart[t]);
        data::put(rows, s("Mm") + n(t + 1), r.termAverage[t]);
        data::put(rows, s("C") + n(t + 1) + s("3"), r.weightedExam[t]);
        data::put(rows, s("MCF") + n(t + 1), r.weightedTerm[t]);
        data::putText(rows, s("BB") + n(t + 1), r.firstTestText[t]);
        data::putText(rows, s("DD") + n(t + 1), r.secondTestText[t]);
        data::putText(rows, s("CC") + n(t + 1), r.examText[t]);
    }
    data::put(rows, s("MmA"), r.yearAverage);
    data::put(rows, s("MAA"), r.storedProduct);
    data::putText(rows, s("NomPreNom"), r.fullName);
}

void SortiesCareer::buildPage()
{
    auto *layout = new QVBoxLayout(this);

    auto *current = new QGroupBox(s("  الموسم الدراسي الحالي  "), this);
    auto *currentLayout = new QVBoxLayout(current);
    auto *top = new QHBoxLayout;
    auto *terms = new QGroupBox(s("  الفصل  "), current);
    auto *termsLayout = new QHBoxLayout(terms);
    T1 = new QRadioButton(s("الأول"), terms);
    T2 = new QRadioButton(s("الثاني"), terms);
    T3 = new QRadioButton(s("الثالث"), terms);
    T1->setChecked(true);
    int t = 1;
    for (QRadioButton *r : {T1, T2, T3}) {
        termsLayout->addWidget(r);
        // t is captured by value, so each button keeps its own number while the loop goes on. The
        // clicked signal matters too: setTerm calls setChecked, which does not emit it, so the
        // handler isn't entered again.
        connect(r, &QRadioButton::clicked, this, ui::guard([this, t] { setTerm(t); }, this));
        ++t;
    }
    top->addWidget(terms);
    top->addWidget(new QLabel(s("المعدل"), current));
    Average = new ui::DbEdit(&S_ANotes, s("Mm1"), current);
    Average->setObjectName(s("Average"));
    Average->setReadOnly(true);
    top->addWidget(Average);
    top->addWidget(new QLabel(s("الإجازة"), current));
    Award = new ui::DbEdit(&S_ANotes, s("Ijaza1"), current);
    Award->setObjectName(s("Award"));
    Award->setReadOnly(true);
    top->addWidget(Award, 1);
    SCButton1 = new QPushButton(s("كشف النقاط"), current);
    SCButton1->setObjectName(s("SCButton1"));
    top->addWidget(SCButton1);
    // Decided once, when the page is built: a card given later does not enable the button of an
    // existing page.
    SCButton1->setEnabled(hasDepartureCard());
    // m_term is read at the click, so the card is for the term then shown.
    connect(SCButton1, &QPushButton::clicked, this,
            ui::guard([this] { printDepartureCard(*this, m_term); }, this));
    currentLayout->addLayout(top);
    DBGrid1 = new ui::DbGrid(&S_ANote_Lig, current);
    DBGrid1->setObjectName(s("DBGrid1"));
    currentLayout->addWidget(DBGrid1, 1);
    layout->addWidget(current, 3);

    auto *past = new QGroupBox(s("  المواسم الدراسية السابقة  "), this);
    auto *pastLayout = new QVBoxLayout(past);
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    // Past the row indicator and the class column.
    header->addSpacing(18 + 80);
    for (const char *caption : {"الفصل الأول", "الفصل الثاني", "الفصل الثالث"}) {
        QLabel *l = heading(caption, past);
        // The widths of the average and award columns of DBGrid2, 55 + 90 = 145, so that each
        // caption spans its pair. The last caption spans MA and the decision, 55 + 200. Change the
        // column widths and these together.
        l->setFixedWidth(55 + 90);
        header->addWidget(l);
    }
    QLabel *last = heading("القرار النهائي", past);
    last->setFixedWidth(55 + 200);
    header->addWidget(last);
    header->addStretch(1);
    pastLayout->addLayout(header);
    DBGrid2 = new ui::DbGrid(&S_Query1, past);
    DBGrid2->setObjectName(s("DBGrid2"));
    // The averages shown are M1 to M3 and MA from the query, not the calculated Mm1 to MmA.
    DBGrid2->setColumns({{s("Class"), s("القسم"), 80},
                         {s("M1"), s("المعدل"), 55},
                         {s("Ijaza1"), s("الإجازة"), 90},
                         {s("M2"), s("المعدل"), 55},
                         {s("Ijaza2"), s("الإجازة"), 90},
                         {s("M3"), s("المعدل"), 55},
                         {s("Ijaza3"), s("الإجازة"), 90},
                         {s("MA"), s("المعدل"), 55},
                         {s("DesConsProf"), s("القرار النهائي"), 200}});
    DBGrid2->setOptions(DBGrid2->options() | ui::DbGrid::RowSelect);
    DBGrid2->setReadOnly(true);
    pastLayout->addWidget(DBGrid2, 1);
    layout->addWidget(past, 2);
    // Comes last because setTerm touches the grid, both edits and the three radio buttons.
    setTerm(1);
}

// Points the same widgets at another term's fields: for 2 the grid reads A2, B2, Mm2 and Abs2B,
// and the edits Mm2 and Ijaza2. No range check is made, and fields are set up for 1 to 3 only.
void SortiesCareer::setTerm(int t)
{
    m_term = t;
    const QString k = n(t);
    DBGrid1->setColumns({{s("NomMatiere"), s("المادة"), 110},
                         {s("A") + k, s("ت.م"), 45},
                         {s("B") + k, s("فرض1"), 45},
                         {s("D") + k, s("فرض2"), 45},
                         {s("C") + k, s("إختبار"), 45},
                         {s("Mm") + k, s("المعدل"), 50, true},
                         {s("Coof") + k, s("معا"), 35},
                         {s("MCF") + k, s("مxمعا"), 50},
                         {s("NomProf"), s("الأستاذ"), 120},
                         {s("Obs") + k, s("ملاحظة الأستاذ"), 160},
                         {s("Abs") + k + s("B"), s("غ.ف1"), 40, false, true, {s("غ.م")}},
                         {s("Abs") + k + s("D"), s("غ.ف2"), 40, false, true, {s("غ.م")}},
                         {s("Abs") + k + s("C"), s("غ.إخ"), 40, false, true, {s("غ.م")}}});
    Average->setFieldName(s("Mm") + k);
    Award->setFieldName(s("Ijaza") + k);
    for (QRadioButton *r : {T1, T2, T3})
        r->setChecked(r == (t == 1 ? T1 : t == 2 ? T2 : T3));
}

// Replaces both callbacks at once, so giving a card without absences drops an absences print given
// earlier.
void giveDepartureCard(DepartureCardPrinter card, std::function<void()> absences)
{
    printers() = {std::move(card), std::move(absences)};
}

bool hasDepartureCard()
{
    return bool(printers().card);
}

// The term comes from the caller and does not change the one shown on the page. Nothing happens
// when no card was given.
void printDepartureCard(SortiesCareer &career, int term)
{
    if (!printers().card)
        return;
    // The card reads the archived record and lines, also when their page is not shown.
    const bool wasOpen = career.isOpen();
    // Only datasets opened here are closed here, so printing from the visible page leaves its
    // grids filled.
    if (!wasOpen)
        career.open();
    try {
        printers().card(career, term);
    } catch (...) {
        if (!wasOpen)
            career.close();
        // The failure still reaches the caller, but only after the datasets are back as they were
        // found.
        throw;
    }
    if (!wasOpen)
        career.close();
}

void printDepartureAbsences()
{
    if (printers().absences)
        printers().absences();
}

} // namespace pupils
