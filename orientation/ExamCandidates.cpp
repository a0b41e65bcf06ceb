/*
 * Prepares the data of the exam candidates and prints their forms. A Form holds the queries and
 * the two shared reports; its constructor sets the SQL and lays out the pages but opens nothing.
 * withFourthYear opens the queries, frees Table1 from its class for the print and undoes both
 * afterwards. For the candidate list the figures are counted into the labels before the previews
 * are shown.
 */
#include "orientation/ExamCandidates.h"

#include "data/Data1.h"
#include "orientation/ExamCandidatePages.h"
#include "orientation/ExamStatistics.h"
#include "orientation/SC_Etat111.h"
#include "orientation/SC_Etat99111.h"
#include "platform/db/Field.h"
#include "platform/db/Quiet.h"
#include "platform/report/Element.h"
#include "shell/Main1.h"


namespace orientation::candidates {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A quoted value for a filter; the values here are the program's own words.
QString quoted(const QString &value)
{
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Replaces whatever filter the dataset had and leaves an empty one, so a recordCount straight
// after it takes in all the rows.
int countWhere(db::Dataset &dataset, const QString &filter)
{
    dataset.setFilter(filter);
    dataset.setFiltered(true);
    const int n = dataset.recordCount();
    dataset.setFilter(QString());
    return n;
}

// Calculates the two birth fields of a Juin row. Ness "D" means the full date is used, and a null
// date leaves the text empty; with another Ness the year alone is taken, if there is one. DateLieu
// adds the place after three spaces, or is the date alone when the place is empty.
void birthText(db::Dataset &row)
{
    QString text;
    if (row.field(s("Ness")).asString() == QLatin1String("D")) {
        const db::Field &date = row.field(s("Dtness"));
        if (!date.isNull())
            text = date.asDate().toString(s("yyyy/MM/dd"));
    } else if (!row.field(s("AnnNess")).isNull()) {
        text = QString::number(row.field(s("AnnNess")).asInteger());
    }
    row.field(s("DateNess")).setValue(text);
    QString place = row.field(s("Lieuness")).asString();
    row.field(s("DateLieu")).setValue(place.isEmpty() ? text : text + s("   ") + place);
}

} // namespace

// The position is the label number: countFigures writes the first value into Q1 and the last into
// Q12.
QList<int> Figures::labels() const
{
    return {boys,      girls, total,     plasticArts, music,       options,
            blind,     motor, handicaps, exemptBoys,  exemptGirls, exempt};
}

Figures count(db::Dataset &juin, db::Dataset &notes)
{
    const QString boy = quoted(s("ذكر"));
    const QString girl = quoted(examstats::girl());
    const QString exempt = s(" and Disponse=") + quoted(s("نعم"));
    Figures f;
    f.boys = countWhere(juin, s("Sex=") + boy);
    f.girls = countWhere(juin, s("Sex=") + girl);
    // Counted without a filter and not added up: 50 boys, 48 girls and 1 candidate without a sex
    // give 99, not 98.
    f.total = juin.recordCount();
    f.plasticArts = countWhere(notes, s("N_DesisFinal=80"));
    f.music = countWhere(notes, s("N_DesisFinal=90"));
    // A sum is enough here, as a row has one N_DesisFinal and cannot be in both counts.
    f.options = f.plasticArts + f.music;
    f.blind = countWhere(juin, s("TypeAndicap=") + quoted(s("مكفوف")));
    f.motor = countWhere(juin, s("TypeAndicap=") + quoted(s("م حركيا")));
    f.handicaps = f.blind + f.motor;
    f.exemptBoys = countWhere(juin, s("Sex=") + boy + exempt);
    f.exemptGirls = countWhere(juin, s("Sex=") + girl + exempt);
    f.exempt = countWhere(juin, s("Disponse=") + quoted(s("نعم")));
    return f;
}

Form::Form(Sheet sheet)
    : Juin(&Data1->Data)
    , S_Juin(&Juin)
    , Sport(&Data1->Data)
    , Notes(&Data1->Data)
    , QuickRep4(s("QuickRep4"))
    , QuickRep6(s("QuickRep6"))
    , m_sheet(sheet)
{
    Juin.setName(s("Juin"));
    // The LEFT JOIN keeps a candidate whose Note5 has no match in Wilayas, with a null label. Mat
    // comes last in the order so that pupils of the same name keep a fixed place.
    Juin.setSql(s("SELECT D1.Mat, D1.Nom, D1.Prenom, D1.NumClass, D1.Dtness, D1.Ness, D1.Sex,"
                  " D1.TypeAndicap, D1.Disponse, D1.Natio, D1.Adresse, D1.Lieuness, D1.AnnNess,"
                  " D1.Langue1, D1.Niv, D1.Note5, ' ' || D1.Langue1 AS LG, D1.NumDosBEF,"
                  " W.Label AS Wilaya"
                  " FROM Eleves D1 LEFT JOIN Wilayas W ON W.Code = D1.Note5"
                  " WHERE D1.Niv = :Niv"
                  " ORDER BY D1.Prenom COLLATE ARABIC, D1.Nom COLLATE ARABIC, D1.Mat"));
    Juin.setParam(s("Niv"), 4);
    // Ten characters are just what "yyyy/MM/dd" takes.
    Juin.addCalculatedField(s("DateNess"), db::FieldType::Alpha, 10);
    // The birth date and place of the certified list's one column.
    Juin.addCalculatedField(s("DateLieu"), db::FieldType::Alpha, 120);
    Juin.onCalcFields = birthText;

    Sport.setName(s("Sport"));
    Sport.setSql(s("SELECT M1, M2, M3, MA, Coof1, coof2, coof3 FROM Note_Lig"
                   " WHERE (Mat = :Mat) AND (Matiere = :Matiere)"));
    Sport.setParam(s("Matiere"), 100);
    // Only Matiere is fixed; Mat comes from the current row of Juin through S_Juin.
    Sport.setParamSource(&S_Juin);

    Notes.setName(s("Notes"));
    // The inner join leaves out pupils without a Notes record; they count in the total but in
    // neither optional subject.
    Notes.setSql(s("SELECT D1.Mat, D2.N_DesisFinal FROM Eleves D1, Notes D2"
                   " WHERE D1.Mat = D2.Mat AND (D1.Niv = :Niv)"));
    Notes.setParam(s("Niv"), 4);

    pages::figuresPage(QuickRep4, sheet);
    pages::certifiedList(QuickRep6, sheet, Juin);
}

Form::~Form() = default;

Figures Form::countFigures()
{
    // withFourthYear opens Juin but not Notes, so Notes is normally opened here; a query already
    // open is kept as it is.
    for (db::Query *query : {&Juin, &Notes}) {
        if (!query->isActive())
            query->open();
    }
    const Figures figures = count(Juin, Notes);
    const QList<int> values = figures.labels();
    for (qsizetype i = 0; i < values.size(); ++i)
        QuickRep4.setText(QStringLiteral("Q%1").arg(i + 1), QString::number(values[i]));
    return figures;
}

namespace {

// Table1 left off its class and on the fourth year for the print, as the lists of the
// fourth year do; its class link given back however the print ends.
template<typename Print>
void withFourthYear(Form &form, const Print &print)
{
    TData1 &d = *Data1;
    db::Table &pupils = d.Table1;
    // Set up before anything is changed, so an exception while opening or printing also closes the
    // queries and gives Table1 its class link back.
    const auto back = db::quietGuard([&] {
        pupils.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
        pupils.setFilter(QString());
        form.Sport.close();
        form.Juin.close();
        form.Notes.close();
    });
    // Juin comes before Sport because Sport takes its Mat from the current row of Juin.
    form.Juin.open();
    form.Sport.open();
    pupils.setMasterSource(nullptr);
    pupils.setFilter(s("Niv=4"));
    pupils.setFiltered(true);
    print();
}

} // namespace

void printCandidateList(Sheet sheet)
{
    if (!Data1)
        return;
    Main1->Desactive();
    std::unique_ptr<Form> form;
    if (sheet == Sheet::A3)
        form = std::make_unique<TSC_Etat99111>();
    else
        form = std::make_unique<TSC_Etat111>();
    // The form is created outside this call, so it still exists when the guard closes its queries.
    // The figures are counted first because the Q labels of QuickRep4 are empty until then.
    withFourthYear(*form, [&] {
        form->countFigures();
        form->QuickRep4.preview();
        form->QuickRep6.preview();
    });
}

// QuickRep1 is not a member of Form, so the concrete TSC_Etat111 is used here. No figures are
// counted for this list.
void printCandidatesByLanguage()
{
    if (!Data1)
        return;
    Main1->Desactive();
    TSC_Etat111 form;
    withFourthYear(form, [&] { form.QuickRep1.preview(); });
}

} // namespace orientation::candidates
