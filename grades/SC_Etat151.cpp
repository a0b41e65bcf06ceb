/*
 * Builds three printed reports once and afterwards rebinds, shows or hides their elements. The
 * constructor sets up the datasets, lays out the pages and opens the class averages; prepareSheet
 * then turns the term or the year page into an empty or a filled sheet. The class list goes its
 * own way: openLastYear has to supply last year's averages before its pupils can be read, and
 * setAverageColumn picks what its last column shows. The builders store element pointers in lists
 * whose order the later calls rely on, so layout and rebinding must change together.
 */
#include "grades/SC_Etat151.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "grades/AverageListParts.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

// The captions are Arabic literals in UTF-8, so they are decoded explicitly. A null pointer gives
// a null QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

constexpr qreal width = 190;

// Gives the term digit that is appended to a field stem: stem "CC" and term 2 name the field CC2.
QString n(int t)
{
    return QString::number(t);
}

// The heading of a sheet: school, year, title, class, subject and teacher.
Label *sheetHeading(Band *band)
{
    TData1 &d = *Data1;
    grades::averagelists::schoolHeading(band);
    // The title starts empty and is returned to the caller: the term sheet keeps it to change the
    // text in prepareSheet, the year sheet fills it once.
    Label *title = parts::caption(band, u("QRLabelTitre"), {0, 22, width, 9}, {}, 16);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(band, u("QRLabelClasse"), {0, 33, 19, 7}, u("القسم :"));
    parts::value(band, u("QRDBTextClasse"), {19, 33, 30, 7}, u("Class"), &d.Affects00);
    parts::caption(band, u("QRLabelMat"), {50, 33, 30, 7}, u("أستاذ(ة) مادة :"));
    parts::value(band, u("QRDBTextMat"), {80, 33, 45, 7}, u("NomAr"), &d.Matieres00);
    parts::caption(band, u("QRLabelProf"), {128, 33, 20, 7}, u("أستاذ(ة) :"));
    parts::value(band, u("QRDBTextProf"), {148, 33, 42, 7}, u("NomPreNom"), &d.Personns00);
    return title;
}

} // namespace

// The reports hold the addresses of Query1 and eleves, the lookup field that of Query2, and the
// calculation handler captures this, so the object has to stay where it was built.
TSC_Etat151::TSC_Etat151()
    : Query1(&Data1->Data)
    , eleves(&Data1->Data, u("Eleves"))
    , Query2(&Data1->Data)
    , QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep5(u("QuickRep5"))
{
    TData1 &d = *Data1;
    // Every line of the class in the subject counts, zero marks included.
    QStringList averages;
    // One arg() call fills both places of %1, so kind "A" and term 2 give "AVG(A2) as A2". The
    // alias repeats the column name because the cells bind to Query1 by stem and term digit.
    for (const char *kind : {"A", "B", "D", "C", "M"}) {
        for (int t = 1; t <= 3; ++t)
            averages << u("AVG(%1%2) as %1%2").arg(u(kind)).arg(t);
    }
    averages << u("AVG(MA) as MA");
    for (const char *kind : {"Ecris", "Orale", "Outils", "Dm"}) {
        for (int t = 1; t <= 3; ++t)
            averages << u("AVG(%1%2) as %1%2").arg(u(kind)).arg(t);
    }
    // Both counters enter the name here: t = 2 and k = 3 give Dm2T3.
    for (int t = 1; t <= 3; ++t) {
        for (int k = 1; k <= 3; ++k)
            averages << u("AVG(Dm%1T%2) as Dm%1T%2").arg(t).arg(k);
    }
    Query1.setName(u("Query1"));
    Query1.setSql(u("SELECT\n") + averages.join(u(",\n")) + u("\nFROM  Note_Lig\n")
                  + u("WHERE (Niv=:Niv) AND (NumClass=:NumClass)\nand matiere=:Nummat"));
    // The three parameters come from the current assignment, so the averages follow the class and
    // subject whose page is being printed.
    Query1.setParamSource(&d.S_Affects00);

    Query2.setName(u("Query2"));
    eleves.setName(u("eleves"));
    // The first two index fields carry the master link set next; the other two sort the pupils
    // within a class by Nom, then Prenom.
    eleves.setIndexFieldNames(u("Niv;NumClass;Nom;Prenom"));
    eleves.setMasterSource(&d.S_classes3, u("Niv;Numclass"));
    eleves.field(u("Mat")).editMask = u("00/0000;1;_");
    // MA is not stored with the pupil: it is looked up in the Query2 row whose mat equals the
    // pupil's Mat, so it depends on Query2 being open.
    eleves.addLookupField(u("MA"), db::FieldType::Number, 0, &Query2, u("Mat"), u("mat"),
                          u("MA"))
        .displayFormat = u("0.00");
    eleves.addCalculatedField(u("DateNess"), db::FieldType::Alpha, 10);
    eleves.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    eleves.onCalcFields = [this](db::Dataset &pupils) { elevesCalcFields(pupils); };

    buildTermSheet();
    buildYearSheet();
    buildClassList();
    // Only Query1 can be opened yet: Query2 gets its SQL in openLastYear, and eleves needs Query2
    // for MA.
    Query1.open();
}

// Members are destroyed in reverse order of declaration, so Query2 goes before eleves, whose
// lookup points at it. Closing both here means eleves is no longer open over it by then.
TSC_Etat151::~TSC_Etat151()
{
    db::runQuietly([&] {
        Query1.close();
        closePupils();
    });
}

// Derives the two calculated fields from stored fields of the same record, so the class list can
// print them like ordinary columns.
void TSC_Etat151::elevesCalcFields(db::Dataset &pupils)
{
    // A null year is passed on as nullopt, which keeps a missing year distinct from a number.
    const db::Field &year = pupils.field(u("AnnNess"));
    pupils.field(u("DateNess"))
        .setValue(data::birthDateText(pupils.field(u("Ness")).asString(),
                                      pupils.field(u("Dtness")).asDate(),
                                      year.isNull() ? std::nullopt
                                                    : std::optional<int>(int(year.asInteger()))));
    pupils.field(u("Class"))
        .setValue(data::classText(int(pupils.field(u("Niv")).asInteger()),
                                  int(pupils.field(u("NumClass")).asInteger())));
}

// Lays out the term page without fixing the term: the mark cells get no field name here and are
// sorted by column into lists, from which prepareSheet binds them.
void TSC_Etat151::buildTermSheet()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    grades::averagelists::setUpPage(page, u("بطاقة صب النقاط"), Paper::A4,
                                    QPageLayout::Portrait);
    // A page per class of the teacher.
    Band *head = page.addDetail(u("QRBand1"), 42, &d.Affects00);
    head->setForceNewPage(true);
    m_termTitle = sheetHeading(head);

    struct Column
    {
        const char *heading;
        qreal width;
    };
    // The widths add up to the 190 of the page: 10 + 18 + 42 = 70 before the marks, seven columns
    // of 13, and 29 for the remarks.
    const Column columns[] = {{"الرقم", 10},   {"رمز التلميذ", 18}, {"اللقب و الإسم", 42},
                              {"التقييم", 13}, {"الفرض 1", 13},     {"الفرض 2", 13},
                              {"م.م.م", 13},   {"الإختبار", 13},    {"المعدل", 13},
                              {"م.سنوي", 13},  {"الملاحظة", 29}};
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 7, head, &d.Note_Lig);
    Band *titles = lines->header(10);
    lines->setPrintIfEmpty(true);
    titles->setBackground(QColor(221, 221, 221));
    Band *foot = lines->footer(24);
    qreal x = 0;
    for (int c = 0; c < 11; ++c) {
        const Column &col = columns[c];
        Label *h = parts::heading(titles, u("QRLabelH%1").arg(c + 1), {x, 0, col.width, 10},
                                  u(col.heading), 10);
        const QRectF at(x, 0, col.width, 7);
        if (c == 0) {
            Expression *number = lines->addExpression(u("QRExprN"), at, u("COUNT"));
            // Numbers the lines from the start again for each class instead of running on through
            // the report.
            number->setReset(Expression::Reset::Group);
            number->setFont(parts::font(), 10, false);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
        } else if (c == 1) {
            parts::cell(lines, u("QRDBTextMat"), at, u("Mat"), &d.Note_Lig, 10);
        } else if (c == 2) {
            FieldText *name = parts::cell(lines, u("QRDBTextNom"), at, u("NomPreNom"),
                                          &d.Note_Lig, 10);
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            FieldText *cell = parts::cell(lines, u("QRDBTextC%1").arg(c + 1), at, {},
                                          &d.Note_Lig, 10);
            // The last column holds remarks, which are text, so it gets no number mask.
            if (c != 10)
                cell->setMask(u("0.00"));
            // The yearly column is kept apart because it shows for the third term only. Its
            // heading and pupil cell take positions 0 and 1 of m_annual; the footer loop adds the
            // class average as position 2.
            if (c == 9)
                m_annual << h << cell;
            else
                m_termCells << cell;
        }
        x += col.width;
    }
    // The class averages under the mark columns.
    parts::heading(foot, u("QRLabelMoyClasse"), {0, 0, 70, 7}, u("معدل القسم"), 10);
    // Starts under the first mark column, past number, code and name (10 + 18 + 42).
    x = 70;
    for (int c = 3; c < 11; ++c) {
        const qreal w = columns[c].width;
        // Remarks have no average, so the footer ends with the yearly column.
        if (c == 10)
            break;
        FieldText *avg = parts::cell(foot, u("QRDBTextQ%1").arg(c + 1), {x, 0, w, 7}, {},
                                     &Query1, 10);
        avg->setMask(u("0.00"));
        if (c == 9)
            m_annual << avg;
        else
            m_termAverages << avg;
        x += w;
    }
    parts::caption(foot, u("QRLabelSign"), {130, 12, 50, 7}, u("توقيع الأستاذ"));
}

// Unlike the term page, this one binds each cell to its field at once, with the three terms side
// by side. Each changeable cell is recorded with a term tag, and prepareSheet works on visibility
// alone.
void TSC_Etat151::buildYearSheet()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    grades::averagelists::setUpPage(page, u("بطاقة صب النقاط السنوية"), Paper::A4,
                                    QPageLayout::Portrait);
    Band *head = page.addDetail(u("QRBand1"), 42, &d.Affects00);
    head->setForceNewPage(true);
    sheetHeading(head)->setText(u("بطاقة صب النقاط السنوية"));

    Band *lines = page.addSubDetail(u("QRSubDetail1"), 7, head, &d.Note_Lig);
    Band *titles = lines->header(14);
    lines->setPrintIfEmpty(true);
    titles->setBackground(QColor(221, 221, 221));
    // The narrow mark width lets sixteen columns fit: 8 + 15 + 35 = 58, fifteen marks take 123,
    // and the yearly one brings the total to 189.2 of 190.
    const qreal number = 8, code = 15, name = 35, mark = 8.2;
    parts::heading(titles, u("QRLabelH1"), {0, 0, number, 14}, u("الرقم"), 8);
    grades::averagelists::twoLineHeading(titles, u("QRLabelH2"), number, code, 14, u("رقم"),
                                         u("التلميذ"));
    parts::heading(titles, u("QRLabelH3"), {number + code, 0, name, 14}, u("اللقب و الإسم"), 9);
    Expression *count = lines->addExpression(u("QRExprN"), {0, 0, number, 7}, u("COUNT"));
    count->setReset(Expression::Reset::Group);
    count->setFont(parts::font(), 9, false);
    count->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    count->frame().setAll(true);
    parts::cell(lines, u("QRDBTextMat"), {number, 0, code, 7}, u("Mat"), &d.Note_Lig, 9);
    parts::cell(lines, u("QRDBTextNom"), {number + code, 0, name, 7}, u("NomPreNom"),
                &d.Note_Lig, 9)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The class averages, once at the end.
    Band *summary = page.addBand(BandType::Summary, u("QRBand9"), 9);
    parts::heading(summary, u("QRLabelMoyClasse"), {0, 0, number + code + name, 8},
                   u("معدل القسم"), 10);

    const char *const termNames[] = {"الفصل الأول", "الفصل الثاني", "الفصل الثالث"};
    const char *const columnNames[] = {"التقييم", "فرض1", "فرض2", "إختبار", "معدل"};
    // The grade lines and Query1 name the exam and the term average differently, so two parallel
    // arrays are needed: for k = 4 and t = 2 the pupil cell reads Mm2 and the average below it M2.
    const char *const kinds[] = {"A", "B", "D", "CC", "Mm"};
    const char *const averageKinds[] = {"A", "B", "D", "C", "M"};
    // The exam cell (CC) shows its marker by itself.
    const char *const markers[] = {nullptr, "B", "D", nullptr, nullptr};
    qreal x = number + code + name;
    for (int t = 1; t <= 3; ++t) {
        Label *group = parts::heading(titles, u("QRLabelT%1").arg(t), {x, 0, 5 * mark, 7},
                                      u(termNames[t - 1]), 9);
        // Tag 0 marks a term heading, which prepareSheet leaves visible on the empty sheet too.
        m_yearCells.append({group, 0, false});
        for (int k = 0; k < 5; ++k) {
            const QRectF at(x, 0, mark, 7);
            parts::heading(titles, u("QRLabelT%1K%2").arg(t).arg(k), {x, 7, mark, 7},
                           u(columnNames[k]), 7);
            FieldText *cell = parts::cell(lines, u("QRDBText%1%2").arg(u(kinds[k])).arg(t), at,
                                          u(kinds[k]) + n(t), &d.Note_Lig, 8);
            // The exam cell can hold a marker instead of a number, so it is printed without a
            // number mask.
            if (k != 3)
                cell->setMask(u("0.00"));
            // The term's absence marker shows in the first-test, second-test and exam cells.
            if (markers[k]) {
                // The handler runs while printing, long after this loop, so it copies the field
                // name and reads the grade line current at that moment. For t = 2 and k = 1 it
                // looks at Abs2B: a non-blank marker replaces the mark, a blank one leaves the
                // text as it was.
                const QString marker = u("Abs%1%2").arg(t).arg(u(markers[k]));
                cell->onPrint = [marker](QString &text) {
                    const QString m = Data1->Note_Lig.field(marker).asString();
                    if (!m.trimmed().isEmpty())
                        text = m;
                };
            }
            m_yearCells.append({cell, t, false});
            FieldText *avg = parts::cell(summary, u("QRDBTextQ%1%2").arg(u(averageKinds[k])).arg(t),
                                         {x, 0, mark, 8}, u(averageKinds[k]) + n(t), &Query1, 8);
            avg->setMask(u("0.00"));
            m_yearCells.append({avg, t, true});
            x += mark;
        }
    }
    parts::heading(titles, u("QRLabelMS"), {x, 0, mark, 14}, u("م.س"), 9);
    FieldText *year = parts::cell(lines, u("QRDBTextMmA"), {x, 0, mark, 7}, u("MmA"),
                                  &d.Note_Lig, 8);
    year->setMask(u("0.00"));
    // Tag 4, one past the last term, marks the yearly values.
    m_yearCells.append({year, 4, false});
    FieldText *yearAvg = parts::cell(summary, u("QRDBTextQMA"), {x, 0, mark, 8}, u("MA"),
                                     &Query1, 8);
    yearAvg->setMask(u("0.00"));
    m_yearCells.append({yearAvg, 4, true});
}

// Can be called again for another sheet: it sets visibility both ways, so nothing stays hidden
// from the call before. term indexes the titles and is appended to field names, so it has to be 1
// to 3.
void TSC_Etat151::prepareSheet(Sheet sheet, int term)
{
    const QString t = n(term);
    if (sheet == Sheet::TermEmpty || sheet == Sheet::TermFilled) {
        const char *const titles[] = {"بطاقة صب النقاط للفصل الأول",
                                      "بطاقة صب النقاط للفصل الثاني",
                                      "بطاقة صب النقاط للفصل الثالث"};
        m_termTitle->setText(u(titles[term - 1]));
        const bool filled = sheet == Sheet::TermFilled;
        // The order must match m_termCells, which holds columns 3 to 8 and then the remarks, since
        // the yearly column is kept elsewhere. Term 2 binds them to A2, BB2, DD2, cm2, C2, Mm2 and
        // Obs2.
        const QString fields[] = {u("A"), u("BB"), u("DD"), u("cm"), u("C"), u("Mm"), u("Obs")};
        for (int i = 0; i < m_termCells.size(); ++i) {
            m_termCells.at(i)->setField(fields[i] + t, m_termCells.at(i)->dataset());
            m_termCells.at(i)->setVisible(filled);
        }
        // Under "م.م.م" the class average stays empty.
        const QString averages[] = {u("A"), u("B"), u("D"), QString(), u("C"), u("M")};
        // The six stems run parallel to the footer cells. The empty fourth one unbinds its cell
        // and hides it even on a filled sheet; adding the digit to it would ask Query1 for a field
        // named just "2".
        for (int i = 0; i < m_termAverages.size(); ++i) {
            FieldText *avg = m_termAverages.at(i);
            avg->setField(averages[i].isEmpty() ? QString() : averages[i] + t, &Query1);
            avg->setVisible(filled && !averages[i].isEmpty());
        }
        // The yearly column, for the third term only.
        FieldText *pupilYear = static_cast<FieldText *>(m_annual.at(1));
        FieldText *classYear = static_cast<FieldText *>(m_annual.at(2));
        pupilYear->setField(u("MmA"), pupilYear->dataset());
        classYear->setField(u("MA"), &Query1);
        // On an empty third-term sheet the heading still shows, leaving a column to fill in by
        // hand; the values also need a filled sheet.
        m_annual.at(0)->setVisible(term == 3);
        pupilYear->setVisible(term == 3 && filled);
        classYear->setVisible(term == 3 && filled);
        return;
    }
    // Year sheet: empty shows no mark; filled hides the terms after the one selected (and
    // the yearly average before the third term).
    const bool filled = sheet == Sheet::YearFilled;
    for (const Cell &c : m_yearCells) {
        if (c.term == 0)
            continue;
        // With YearFilled and term 2, cells tagged 1 and 2 stay visible and those tagged 3 are
        // hidden. With term 3 nothing is narrowed and each tagged cell shows.
        bool shown = filled;
        if (filled && term < 3) {
            if (c.term == 4)
                shown = c.classAverage && term == 1;
            else
                shown = c.term <= term;
        }
        c.element->setVisible(shown);
    }
}

// Lists the pupils of each class from eleves, which openLastYear must have opened before printing.
// The heading, cell and footer expression of the last column are kept for setAverageColumn.
void TSC_Etat151::buildClassList()
{
    TData1 &d = *Data1;
    Report &page = QuickRep5;
    grades::averagelists::setUpPage(page, u("قائمة التلاميذ"), Paper::A4, QPageLayout::Portrait);

    Band *top = page.addBand(BandType::PageHeader, u("QRBand1"), 38);
    grades::averagelists::schoolHeading(top);
    Label *title = parts::caption(top, u("QRLabelTitre"), {0, 21, width, 8}, u("قائمة التلاميذ"),
                                  16);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(top, u("QRLabelClasse"), {0, 30, 19, 7}, u("القسم :"));
    parts::value(top, u("QRDBTextClasse"), {19, 30, 30, 7}, u("Class"), &d.classes3);

    // Each class on a new page, its column headings first.
    Band *cls = page.addDetail(u("QRBand2"), 10, &d.classes3);
    cls->setForceNewPage(true);
    struct Column
    {
        const char *heading;
        const char *field;
        qreal width;
    };
    // A null field marks the two columns that are not read from one field: the line number and the
    // full name. Both are handled before u(col.field) is reached.
    const Column columns[] = {{"الرقم", nullptr, 12},          {"رمز التلمبذ", "Mat", 21},
                              {"اللقب و الإسم", nullptr, 47},  {"معيد", "ReClass", 16},
                              {"تاريخ الإزدياد", "DateNess", 24}, {"مكان الإزدياد", "Lieuness", 38},
                              {"معدل القبول", "MA", 26}};
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 7, cls, &eleves);
    qreal x = 3;
    int c = 0;
    for (const Column &col : columns) {
        ++c;
        Label *h = parts::heading(cls, u("QRLabelH%1").arg(c), {x, 0, col.width, 10},
                                  u(col.heading), 10);
        h->setBackground(QColor(221, 221, 221));
        const QRectF at(x, 0, col.width, 7);
        if (c == 1) {
            Expression *number = lines->addExpression(u("QRExprN"), at, u("COUNT"));
            // The numbering restarts with each page, over the same lines as the average in the
            // footer.
            number->setReset(Expression::Reset::Page);
            number->setMask(u("00"));
            number->setFont(parts::font(), 10, false);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
        } else if (c == 3) {
            // The full name is joined while printing from two fields of eleves, the dataset name
            // used in the expression.
            Expression *name = lines->addExpression(u("QRExprNom"), at,
                                                    u("eleves.Nom + '   ' + eleves.Prenom"));
            name->setFont(parts::font(), 10, false);
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            name->frame().setAll(true);
        } else {
            FieldText *f = parts::cell(lines, u("QRDBText%1").arg(c), at, u(col.field), &eleves,
                                       10);
            if (c == 7) {
                f->setMask(u("0.00"));
                m_g1 = h;
                m_g2 = f;
            }
        }
        x += col.width;
    }

    // On every page: the average of its pupils and the signature.
    Band *foot = page.addBand(BandType::PageFooter, u("QRBand5"), 36);
    parts::caption(foot, u("QRLabelMoy"), {4, 2, 32, 7}, u("معدل القسم :"));
    m_g3 = foot->addExpression(u("g3"), {36, 2, 20, 7}, u("AVERAGE(eleves.MA)"));
    m_g3->setFont(parts::font(), 12, true);
    m_g3->setMask(u("0.00"));
    // The footer prints once a page, but the average has to take in each pupil line, so the
    // expression is tied to that band.
    m_g3->setMaster(lines);
    m_g3->setReset(Expression::Reset::Page);
    const qreal at = 120;
    parts::caption(foot, u("QRLabelA"), {at, 2, 15, 7}, u("بـــــ :"));
    parts::value(foot, u("QRDBTextA"), {at + 15, 2, 55, 7}, u("Commune"), &d.Societe);
    parts::caption(foot, u("QRLabelF"), {at, 9, 15, 7}, u("في :"));
    parts::value(foot, u("QRDBTextF"), {at + 15, 9, 55, 7}, u("DateImp"), &d.IMP);
    Label *director = parts::caption(foot, u("QRLabelDirecteur"), {at, 17, 70, 7},
                                     u("المـــــــديــــــــــــــــر"));
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *name = parts::value(foot, u("QRDBTextDirect"), {at, 24, 70, 7}, u("Direct"),
                                   &d.Societe);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

// The three arguments have to describe the same value, since nothing here compares them: field MA,
// for instance, goes with AVERAGE(eleves.MA), the pair set when the page is built. The field must
// exist in eleves.
void TSC_Etat151::setAverageColumn(const QString &heading, const QString &field,
                                   const QString &expression)
{
    m_g1->setText(heading);
    m_g2->setField(field, &eleves);
    m_g3->setExpression(expression);
}

// Can be called again with another folder. Both datasets are closed before anything that can fail,
// so after an error in resolving the folder or opening Query2 the pupils are closed rather than
// still showing the previous year.
void TSC_Etat151::openLastYear(const QString &yearFolder)
{
    closePupils();
    // The folder becomes an attached database; its path never enters the statement.
    const QString schema = Data1->Data.folderSchema(yearFolder);
    Query2.setSql(u("select  mat, MA\nfrom ") + schema + u(".\"Notes\""));
    // Query2 opens first because eleves looks up MA in it.
    Query2.open();
    eleves.open();
}

// Closes in the opposite order to opening, so eleves is never open over a closed lookup source. It
// also runs before the first opening, when both are still closed.
void TSC_Etat151::closePupils()
{
    eleves.close();
    Query2.close();
}
