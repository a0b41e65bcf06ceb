/*
 * Prints two papers for a pupil who has left: a term report card drawn from archived results, and
 * a statement of absences. The constructor lays out the bands once, and the print handlers then
 * fill in what depends on the term or the current record, so the term has to be set between
 * construction and preview. Printing narrows the shared departures table to one pupil and puts its
 * filter and position back afterwards. The absence table's master link is borrowed and returned in
 * the same way. The functions at the end are the entry point and the two callbacks it hands out.
 */
#include "grades/SC_Etat231.h"

#include "data/Data1.h"
#include "grades/Ranks.h"
#include "grades/ReportCardPrint.h"
#include "platform/db/Db.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Repeat.h"
#include "pupils/DocumentParts.h"
#include "pupils/SortiesCareer.h"

#include <QDate>

using namespace report;

namespace {

QString u(const char *text)
{
    // The Arabic captions are UTF-8 bytes in the source, so each literal is decoded explicitly
    // before it reaches a QString.
    return QString::fromUtf8(text);
}

QString n(int t)
{
    return QString::number(t);
}

const char *const font = "Traditional Arabic";

// A grade line and a summary row: sixteen subjects and the summary fit one Letter page.
constexpr qreal kLine = 6;
// With 16 grade lines a card needs 52 for the heading, 16 x 6 = 96 for the lines and 114 for the
// summary, 262 in all. A Letter page of 279.4 mm less two margins of 8 leaves 263.4, so raising
// either height, or adding a summary row, pushes a full card onto a second page.
constexpr qreal kRow = 7;

// Used both for fixed wording and for labels filled at print time; the latter are created with an
// empty text, and mostly not bold, and their pointer is kept in Private.
Label *caption(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size = 11, bool bold = true)
{
    Label *l = band->addLabel(name, at, text);
    l->setFont(u(font), size, bold);
    return l;
}

FieldText *value(Band *band, const QString &name, const QRectF &at, const QString &field,
                 db::Dataset *dataset, qreal size = 11)
{
    FieldText *f = band->addField(name, at, field, dataset);
    f->setFont(u(font), size, false);
    return f;
}

// A missing field and a null one both come back as 0, so a caller that must tell a real zero from
// no mark has to ask isEmpty as well.
double number(db::Dataset &rows, const QString &field)
{
    const db::Field *f = rows.findField(field);
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// A field the dataset does not have counts as empty, just like a null one.
bool isEmpty(db::Dataset &rows, const QString &field)
{
    const db::Field *f = rows.findField(field);
    return !f || f->isNull();
}

// A grid column of the card: its heading, width, the field it shows for a term.
struct Column
{
    const char *name;
    const char *heading;
    qreal width;
    const char *field; // "%1" stands for the term
    bool circled;      // marked when below the pass mark
    const char *marker; // the absence marker that spares a zero mark its circle
};

// The position in this table is a contract: buildCard and its handlers address entries 1 to 5 as
// the circled marks, 8 as the rank and 9 as the yearly product, and circledMarks runs parallel to
// it. Inserting or moving a column means changing those indexes too. The widths add up to 200 and
// are laid side by side without scaling.
const Column columns[] = {
    {"QRDBText20", "المـــواد", 30, "NomMatiere", false, nullptr},
    {"QRDBText21", "ت.م", 12, "A%1", true, nullptr},
    {"QRDBText22", "الفرض 1", 13, "BB%1", true, "Abs%1B"},
    {"QRDBText23", "الفرض 2", 13, "DD%1", true, "Abs%1D"},
    {"QRDBText24", "الإختبار", 14, "C%1", true, "Abs%1C"},
    {"QRDBText25", "المعدل", 13, "Mm%1", true, nullptr},
    {"QRDBText26", "معا", 8, "Coof%1", false, nullptr},
    {"QRDBText27", "معدل معا", 14, "MCF%1", false, nullptr},
    {"QRDBText28", "الرتبة", 10, "P", false, nullptr},
    {"QRDBText29", "م.العام", 14, "MAA", false, nullptr},
    {"QRDBText30", "لقب الأستاذ", 28, "NomProf", false, nullptr},
    {"QRDBText31", "الملاحـــظة", 31, "Obs%1", false, nullptr},
};
// The field of a column for term t.
QString termField(const char *pattern, int t)
{
    // For term 2, "BB%1" gives "BB2", while "NomMatiere" comes back unchanged. The test for the
    // placeholder matters because QString::arg logs a warning when there is none to replace.
    const QString field = QString::fromUtf8(pattern);
    return field.contains(QLatin1String("%1")) ? field.arg(t) : field;
}

// The marks the circle tests: the raw marks, not their texts.
const char *const circledMarks[] = {nullptr, "A%1", "B%1", "D%1", "C%1", "Mm%1"};

} // namespace

// Holds what the print handlers need after the build functions have returned. The element pointers
// are set while the bands are built and are not deleted here; those of the card stay null when the
// form is made without results and lines.
struct TSC_Etat231::Private
{
    Sources sources;
    // Copy of the form's Trimestre, taken when the card starts printing, because rank() lives in
    // this struct and cannot see the form.
    int term = 1;
    db::Query absences;
    // Card.
    Label *title = nullptr;
    Label *year = nullptr;
    Label *name = nullptr;
    QList<FieldText *> cells;
    QList<Shape *> circles;
    Label *councilDate = nullptr;
    Label *absenceDays = nullptr;
    Label *classCount = nullptr;
    Label *levelCount = nullptr;
    FieldText *termTotal = nullptr, *termAverage = nullptr, *award = nullptr, *remark = nullptr,
              *classRank = nullptr, *levelRank = nullptr;
    // Each list pairs a caption with its value, so that the summary handler shows or hides both
    // together and no caption is left standing alone.
    QList<Element *> annual, decision, certificate, stream, school, awardItems, remarkItems,
        totalItems;
    Label *statementName = nullptr;
    // The departed pupil's subject ranks of the term printed, and whose they are.
    QHash<QString, int> ranks;
    QString ranksOf;
    QString rank();
};

// The archived lines keep P, the subject ranks of whatever term was last prepared before he
// left: the card ranks his archived average of its own term among his class's.
QString TSC_Etat231::Private::rank()
{
    db::Dataset &line = *sources.lines;
    db::Database *school = line.database();
    // Without a database there is nothing to rank against, and the cell prints blank.
    if (!school)
        return {};
    const QString mat = line.field(u("Mat")).asString();
    const int level = int(line.field(u("Niv")).asInteger());
    const int classNumber = int(line.field(u("NumClass")).asInteger());
    const QVariant year = line.field(u("Annee")).value();
    const int t = term;
    // Identifies the pupil, class, year and term the cached ranks belong to. The unit separator
    // keeps neighbouring parts apart: level 1 with class 12 would otherwise read the same as level
    // 11 with class 2. The key always contains separators, so it can never equal the initial empty
    // ranksOf and the first line always triggers the computation.
    const QString of = QStringList{mat, n(level), n(classNumber), year.toString(), n(t)}.join(
        QLatin1Char('\x1f'));
    // rank() runs for each grade line, but the ranks are computed once for all the subjects of a
    // pupil and looked up from then on. A change in any part of the key refreshes them.
    if (of != ranksOf) {
        ranks = grades::departedSubjectRanks(*school, mat, level, classNumber, year, t);
        ranksOf = of;
    }
    // A subject with no entry in the ranks prints an empty cell rather than a zero.
    const auto found = ranks.constFind(grades::subjectRankKey(line));
    return found == ranks.constEnd() ? QString() : QString::number(*found);
}

namespace {

void show(const QList<Element *> &items, bool visible)
{
    for (Element *e : items)
        e->setVisible(visible);
}

// Level 9 is treated as level 4, so it gets the same summary items and the same council date;
// other levels pass through unchanged.
int councilLevel(int level)
{
    return level == 9 ? 4 : level;
}

} // namespace

TSC_Etat231::TSC_Etat231(const Sources &sources)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , d(new Private)
{
    TData1 &data = *Data1;
    d->sources = sources;
    d->absences.setDatabase(&data.Data);
    // Both end days count, hence the + 1: an absence from the 3rd to the 5th gives 5 - 3 + 1 = 3
    // days, and one that starts and ends on the same day gives 1. An absence without an end date
    // yields null, which sum leaves out. The pupil's code is bound later, in the heading's
    // handler.
    d->absences.setSql(u("select sum((julianday(d1.datefin)-julianday(d1.dateabs))+1) as abs\n"
                         "from abs d1, prefers d2\n"
                         "where d1.mat=:mat\n "));

    // The card needs both datasets, since its bands and handlers dereference them. A form made
    // only for the absence statement passes null for both and leaves QuickRep1 without bands.
    if (sources.results && sources.lines)
        buildCard();
    buildStatement();
}

void TSC_Etat231::buildCard()
{
    TData1 &data = *Data1;
    db::Dataset *departures = d->sources.departures;
    db::Dataset *results = d->sources.results;
    db::Dataset *lines = d->sources.lines;
    // The term card.
    Report &card = QuickRep1;
    card.setTitle(u("كشف النقاط"));
    card.setPaper(Paper::Letter, QPageLayout::Portrait);
    card.setMargins(8, 8, 8, 8);
    card.setFont(u(font), 11);
    const qreal w = card.bodyRect().width();
    // The master band has no height: it only steps through the departures. What is seen on the
    // page hangs on the grid below it, the pupil's heading as its header and the summary as its
    // footer, which is why the grid is asked to print even without lines.
    Band *master = card.addDetail(u("DetailBand1"), 0, departures);
    Band *grid = card.addSubDetail(u("QRSubDetail1"), kLine, master, lines);
    grid->setPrintIfEmpty(true);

    // The pupil's heading and the column heading start each departure's page, and every page
    // his lines run onto: each page says whose it is and for which term.
    Band *head = grid->header(52);
    head->setForceNewPage(true);
    report::setRepeatOnNewPage(head);
    value(head, u("QRDBText1"), {0, 0, 100, 6}, u("Nom"), &data.Societe, 12);
    value(head, u("QRDBText2"), {0, 6, 100, 6}, u("Commune"), &data.Societe, 12);
    caption(head, u("QRLabel1"), {w - 60, 0, 30, 6}, u("السنة الدراسية :"));
    d->year = caption(head, u("QRLabel2"), {w - 30, 0, 30, 6}, QString(), 11, false);
    d->title = caption(head, u("QRLabel3"), {0, 13, w, 9}, QString(), 16);
    d->title->setAlignment(Qt::AlignHCenter);
    caption(head, u("QRLabel4"), {0, 24, 28, 6}, u("رمز التلميذ :"));
    value(head, u("QRDBText5"), {28, 24, 30, 6}, u("Mat"), departures);
    caption(head, u("QRLabel5"), {70, 24, 30, 6}, u("اللقب و الإسم :"));
    d->name = caption(head, u("QRLabel6"), {100, 24, 90, 6}, QString(), 11, false);
    caption(head, u("QRLabel7"), {0, 31, 40, 6}, u("القســــــــــــــــــــم :"));
    value(head, u("QRDBText6"), {40, 31, 30, 6}, u("Class"), departures);
    caption(head, u("QRLabel8"), {70, 31, 30, 6}, u("تاريخ الإزدياد :"));
    value(head, u("QRDBText7"), {100, 31, 30, 6}, u("DateNess"), departures);
    caption(head, u("QRLabel9"), {135, 31, 30, 6}, u("هل أعاد السنة :"));
    value(head, u("QRDBText8"), {165, 31, 20, 6}, u("Redoublant"), departures);
    qreal x = 0;
    for (const Column &c : columns) {
        // The heading takes its name from the column's cell, so QRDBText20 gives QRLabelH20.
        Label *l = caption(head, u(c.name).replace(u("QRDBText"), u("QRLabelH")),
                           {x, 40, c.width, 12}, u(c.heading), 10);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->frame().setAll(true);
        x += c.width;
    }

    // One line per archived grade line.
    x = 0;
    for (const Column &c : columns) {
        Shape *circle = nullptr;
        if (c.circled) {
            // The ellipse is inset by 2 on each side and 0.5 above and below: in the 12 wide
            // column it is 8 wide and 5 high.
            circle = grid->addShape(u(c.name) + u("C"), {x + 2, 0.5, c.width - 4, kLine - 1},
                                    Shape::Kind::Ellipse);
            circle->setFill(QColor(200, 200, 200));
            circle->setPen(0.1, QColor(150, 150, 150));
        }
        // A null is stored for columns without a circle, so that circles, cells and columns share
        // the same index.
        d->circles << circle;
        // Term 1 is only a starting value here, because Trimestre is not yet set by the caller
        // during construction; the card's own handler binds the cells again for the real term.
        FieldText *cell = value(grid, u(c.name), {x, 0, c.width, kLine},
                                termField(c.field, 1), lines, 10);
        cell->setAlignment(Qt::AlignCenter);
        cell->frame().setAll(true);
        d->cells << cell;
        x += c.width;
    }
    d->cells[8]->onPrint = [this](QString &text) { text = d->rank(); };
    // The yearly product prints with two decimals, as the averages beside it.
    d->cells[9]->setMask(u("00.00"));

    // The summary block, never alone on a page.
    Band *sum = grid->footer(114);
    sum->setKeepWithLastRecord(true);
    // y walks down the band in steps of kRow from 2 to 58, then by 8 to 66 for the place and
    // signature block. The notice at y + 42 = 108 with a height of 6 ends exactly at 114, the
    // height of the band, so a new row needs both to grow by the same amount.
    qreal y = 2;
    caption(sum, u("QRLabel20"), {0, y, 50, 6}, u("المستشار(ة) في التربية :"));
    value(sum, u("QRDBText40"), {50, y, 60, 6}, u("Conselle"), &data.Societe);
    y += kRow;
    QList<Element *> total = {caption(sum, u("QRLabel21"), {0, y, 34, 6}, u("المجموع الفصلي:"))};
    d->termTotal = value(sum, u("QRDBText41"), {34, y, 24, 6}, u("Smcf1"), results);
    d->termTotal->setMask(u("0.00"));
    total << d->termTotal;
    d->totalItems = total;
    caption(sum, u("QRLabel22"), {64, y, 30, 6}, u("المعدل الفصلى :"));
    d->termAverage = value(sum, u("QRDBText42"), {94, y, 20, 6}, u("Mm1"), results);
    d->termAverage->setMask(u("00.00"));
    Label *annualCaption = caption(sum, u("QRLabel23"), {120, y, 30, 6}, u("المعدل السنوي :"));
    FieldText *annualValue = value(sum, u("QRDBText43"), {150, y, 20, 6}, u("MA"), results);
    annualValue->setMask(u("00.00"));
    d->annual = {annualCaption, annualValue};
    y += kRow;
    Label *befCaption = caption(sum, u("QRLabel24"), {0, y, 26, 6}, u("معدل ش.ت.أ :"));
    FieldText *bef = value(sum, u("QRDBText44"), {26, y, 20, 6}, u("M_BEF"), results);
    bef->setMask(u("00.00"));
    Label *passCaption = caption(sum, u("QRLabel25"), {64, y, 26, 6}, u("معدل القبول :"));
    FieldText *pass = value(sum, u("QRDBText45"), {90, y, 20, 6}, u("M_Pass"), results);
    pass->setMask(u("00.00"));
    d->certificate = {befCaption, bef, passCaption, pass};
    y += kRow;
    Label *awardCaption =
        caption(sum, u("QRLabel26"), {0, y, 44, 6}, u("الإجازات و العقوبات : "));
    d->award = value(sum, u("QRDBText46"), {44, y, 80, 6}, u("Ijaza1"), results);
    d->awardItems = {awardCaption, d->award};
    y += kRow;
    Label *remarkCaption =
        caption(sum, u("QRLabel27"), {0, y, 46, 6}, u("ملاحظة مجلس الأساتذة :"));
    d->remark = value(sum, u("QRDBText47"), {46, y, 140, 6}, u("ObsConsProf1"), results);
    d->remarkItems = {remarkCaption, d->remark};
    y += kRow;
    Label *decisionCaption =
        caption(sum, u("QRLabel28"), {0, y, 40, 6}, u("قرار مجلس الأساتذة:"));
    FieldText *decisionValue = value(sum, u("QRDBText48"), {40, y, 120, 6}, u("DesConsProf"),
                                     results);
    d->decision = {decisionCaption, decisionValue};
    y += kRow;
    Label *streamCaption = caption(sum, u("QRLabel29"), {0, y, 30, 6}, u("الجذع المشترك :"));
    FieldText *streamValue = value(sum, u("QRDBText49"), {30, y, 60, 6}, u("ChoixFinal"),
                                   results);
    d->stream = {streamCaption, streamValue};
    Label *schoolCaption =
        caption(sum, u("QRLabel30"), {96, y, 42, 6}, u("المؤسسة المستقبلة :"));
    FieldText *schoolValue = value(sum, u("QRDBText50"), {138, y, 60, 6}, u("Lyce"), results);
    d->school = {schoolCaption, schoolValue};
    y += kRow;
    caption(sum, u("QRLabel31"), {0, y, 20, 6}, u("الغيابات"));
    d->absenceDays = caption(sum, u("QRLabel32"), {20, y, 14, 6}, QString(), 11, false);
    y += kRow;
    caption(sum, u("QRLabel33"), {0, y, 36, 6}, u("الرتبة في القسم :"));
    d->classRank = value(sum, u("QRDBText51"), {36, y, 10, 6}, u("PosT1"), results);
    caption(sum, u("QRLabel34"), {46, y, 4, 6}, u("/"));
    d->classCount = caption(sum, u("QRLabel35"), {50, y, 12, 6}, QString(), 11, false);
    caption(sum, u("QRLabel36"), {70, y, 38, 6}, u("الرتبة في المستوى :"));
    d->levelRank = value(sum, u("QRDBText52"), {108, y, 10, 6}, u("PosA1"), results);
    caption(sum, u("QRLabel37"), {118, y, 4, 6}, u("/"));
    d->levelCount = caption(sum, u("QRLabel38"), {122, y, 12, 6}, QString(), 11, false);
    y += kRow + 1;
    caption(sum, u("QRLabel39"), {w - 70, y, 14, 6}, u("بـــــ :"));
    value(sum, u("QRDBText53"), {w - 56, y, 56, 6}, u("Commune"), &data.Societe);
    caption(sum, u("QRLabel40"), {w - 70, y + 7, 14, 6}, u("في :"));
    d->councilDate = caption(sum, u("QRLabel41"), {w - 56, y + 7, 56, 6}, QString(), 11, false);
    Label *director = caption(sum, u("QRLabel42"), {w - 70, y + 14, 70, 6}, u("المديـر"));
    director->setAlignment(Qt::AlignHCenter);
    Image *signature = sum->addImage(u("QRDBImage1"), {w - 60, y + 20, 40, 15});
    signature->setField(u("Signature"), &data.Societe);
    FieldText *directorName = value(sum, u("QRDBText54"), {w - 70, y + 35, 70, 6}, u("Direct"),
                                    &data.Societe);
    directorName->setAlignment(Qt::AlignHCenter);
    caption(sum, u("QRLabel43"), {0, y + 42, w, 6},
            u("تنبيه :     حافظوا على هذه النسخة الرسمية، لا يسلم نظيرها."), 10);

    // Trimestre is read at print time, since the caller sets it after construction. Every field
    // with the term in its name is bound again here: for term 2 the total reads Smcf2 and the
    // class rank PosT2. The handlers capture this, so the form has to stay alive and in place
    // until the preview ends.
    card.beforePrint = [this](bool &) {
        const int t = Trimestre;
        d->term = t;
        d->title->setText(t == 1   ? u("كشف نقاط الفصل الأول")
                          : t == 2 ? u("كشف نقاط الفصل الثاني")
                                   : u("كشف نقاط الفصل الثالث"));
        d->year->setText(Data1->Societe.field(u("Ann1")).asString() + u("-")
                         + Data1->Societe.field(u("Ann2")).asString());
        for (int i = 0; i < int(std::size(columns)); ++i)
            d->cells[i]->setField(termField(columns[i].field, t), d->sources.lines);
        // The yearly product is shown in the third term only; its column heading stays in place in
        // the others.
        d->cells[9]->setVisible(t == 3);
        d->termTotal->setField(u("Smcf") + n(t), d->sources.results);
        d->termAverage->setField(u("Mm") + n(t), d->sources.results);
        d->award->setField(u("Ijaza") + n(t), d->sources.results);
        d->remark->setField(u("ObsConsProf") + n(t), d->sources.results);
        d->classRank->setField(u("PosT") + n(t), d->sources.results);
        d->levelRank->setField(u("PosA") + n(t), d->sources.results);
    };
    // Runs before the summary prints, so the day count set here is ready when the footer shows it.
    head->beforePrint = [this](bool &) {
        db::Dataset &pupil = *d->sources.departures;
        d->name->setText(pupil.field(u("Nom")).asString() + u("  ")
                         + pupil.field(u("Prenom")).asString());
        // The query is closed before the new code is bound and then opened again; otherwise the
        // result of the previous pupil would remain.
        d->absences.close();
        d->absences.setParam(u("mat"), pupil.field(u("Mat")).asString());
        d->absences.open();
        const db::Field &days = d->absences.field(0);
        // A sum over no rows is null, so a pupil without absences gets a blank instead of a count.
        // Other values are padded to two digits: 3 prints as 03 and 12 as 12.
        d->absenceDays->setText(days.isNull() ? QString()
                                              : QStringLiteral("%1").arg(days.asInteger(), 2, 10,
                                                                         QLatin1Char('0')));
    };
    // Decides the circles and the rank cell afresh for each grade line, since the same elements
    // are reused from line to line.
    grid->beforePrint = [this](bool &) {
        db::Dataset &line = *d->sources.lines;
        const int t = Trimestre;
        // A line whose N_Obs for the term is 101 gets no circles and no rank, whatever its marks
        // hold.
        const bool exempt = line.field(u("N_Obs") + n(t)).asInteger() == 101;
        const double minimum = number(Data1->Prefers, u("NoteMin"));
        for (int i = 1; i <= 5; ++i) {
            const QString mark = u(circledMarks[i]).arg(t);
            // The comparison is strict: with a NoteMin of 10, a mark of 9.5 is circled and 10 is
            // not. The empty test comes first because number() turns a missing mark into 0, which
            // would otherwise be circled.
            bool circled = !exempt && !isEmpty(line, mark) && number(line, mark) < minimum;
            // A zero beside a filled absence marker loses its circle, while a zero without one
            // keeps it. Only the three test and exam columns have a marker; the two averages skip
            // this step.
            if (columns[i].marker && number(line, mark) == 0
                && !line.field(u(columns[i].marker).arg(t)).asString().isEmpty())
                circled = false;
            d->circles[i]->setVisible(circled);
        }
        d->cells[8]->setVisible(!exempt);
    };
    // The conditions combine the term, the pupil's level, the council's decision and whether the
    // term has any coefficients. In term 3 a level 4 or 9 pupil with N_DesConsProf equal to 1 and
    // a nonzero SCoof3 gets the stream and the receiving school; in term 1 or 2 neither appears,
    // nor do the yearly average and the decision.
    sum->beforePrint = [this](bool &) {
        db::Dataset &record = *d->sources.results;
        const int t = Trimestre;
        const int level = councilLevel(int(record.field(u("Niv")).asInteger()));
        const bool third = t == 3;
        const bool fourth = level == 4;
        const bool promoted = record.field(u("N_DesConsProf")).asInteger() == 1;
        const bool marked = number(record, u("SCoof") + n(t)) != 0;
        show(d->annual, third);
        show(d->certificate, third && fourth);
        show(d->decision, third && marked);
        show(d->stream, third && fourth && promoted && marked);
        show(d->school, third && fourth && promoted && marked);
        show(d->awardItems, marked);
        show(d->remarkItems, marked);
        // The term total is hidden in one case only: third term, fourth level and no coefficients.
        // In that same case the certificate averages still print, as they do not depend on the
        // term's marks.
        show(d->totalItems, !(third && fourth && !marked));
        // The counts his ranks were taken among, not today's roll.
        grades::CouncilCounts counts;
        d->classCount->setText(counts.classCount(record, t));
        d->levelCount->setText(counts.levelCount(record, t));
        // The council of the pupil's level for the term dates the card.
        // Nothing archived yet (before the final deletion): no level, no date.
        const QDate date = grades::councilDate(level, t);
        d->councilDate->setText(date.isValid() ? date.toString(u("dd/MM/yyyy")) : QString());
    };

}

void TSC_Etat231::buildStatement()
{
    TData1 &data = *Data1;
    db::Dataset *departures = d->sources.departures;
    const Sources &sources = d->sources;
    // The absence statement.
    Report &statement = QuickRep2;
    statement.setTitle(u("كشف الغياب"));
    statement.setPaper(Paper::A4, QPageLayout::Portrait);
    statement.setMargins(8, 8, 8, 8);
    statement.setFont(u(font), 11);
    const qreal sw = statement.bodyRect().width();
    Band *titleBand = statement.addBand(BandType::Title, u("QRBand1"), 44);
    caption(titleBand, u("QRLabel1"), {0, 0, 70, 6}, u("وزارة التربية الوطنية"), 12);
    caption(titleBand, u("QRLabel2"), {0, 7, 36, 6}, u("مديريـــة التربيـــة"), 12);
    value(titleBand, u("QRDBText1"), {36, 7, 60, 6}, u("Wilaya"), &data.Societe);
    Label *statementTitle = caption(titleBand, u("QRLabel3"), {0, 16, sw, 10}, u("كشف الغياب"), 18);
    statementTitle->setAlignment(Qt::AlignHCenter);
    value(titleBand, u("QRDBText2"), {0, 29, 100, 6}, u("Nom"), &data.Societe);
    value(titleBand, u("QRDBText3"), {0, 36, 100, 6}, u("Commune"), &data.Societe);
    Band *pupilBand = statement.addDetail(u("DetailBand1"), 10, departures);
    caption(pupilBand, u("QRLabel4"), {0, 2, 26, 6}, u("رمز التلميذ :"));
    value(pupilBand, u("QRDBText4"), {26, 2, 24, 6}, u("Mat"), departures);
    caption(pupilBand, u("QRLabel5"), {54, 2, 14, 6}, u("القسم :"));
    value(pupilBand, u("QRDBText5"), {68, 2, 24, 6}, u("Class"), departures);
    caption(pupilBand, u("QRLabel6"), {96, 2, 30, 6}, u("اللقب و الإسم :"));
    d->statementName = caption(pupilBand, u("QRLabel7"), {126, 2, sw - 126, 6}, QString(), 11,
                               false);
    // The name joins two fields, so it is composed for each departure instead of being bound like
    // the code and the class.
    pupilBand->beforePrint = [this](bool &) {
        db::Dataset &pupil = *d->sources.departures;
        d->statementName->setText(pupil.field(u("Nom")).asString() + u("  ")
                                  + pupil.field(u("Prenom")).asString());
    };
    Band *absences = statement.addSubDetail(u("QRSubDetail1"), 7, pupilBand, sources.absences);
    Band *table = absences->header(14);
    // The reason column takes what the others leave: on A4 with margins of 8 the body is 194 wide,
    // and 194 - 44 - 14 - 98 gives 38. The literals repeat the widths declared beside them, so
    // changing one of those means changing its number here as well.
    const qreal dateWidth = 22, daysWidth = 14, hourWidth = 14, reasonWidth = sw - 2 * 22 - 14 - 7 * 14;
    const auto headCell = [&](const QString &name, const QRectF &at, const QString &text) {
        Label *l = caption(table, name, at, text, 10);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->frame().setAll(true);
        return l;
    };
    // The header is two rows of 7: the absence period and the hours each have a spanning cell
    // above their sub-columns, while the day count and the reason fill the full 14.
    headCell(u("QRLabel10"), {0, 0, 2 * dateWidth, 7}, u("مدة الغياب"));
    headCell(u("QRLabel11"), {0, 7, dateWidth, 7}, u("من"));
    headCell(u("QRLabel12"), {dateWidth, 7, dateWidth, 7}, u("إلى"));
    headCell(u("QRLabel13"), {2 * dateWidth, 0, daysWidth, 14}, u("عدد   الأيام"));
    const qreal hours = 2 * dateWidth + daysWidth;
    headCell(u("QRLabel14"), {hours, 0, 7 * hourWidth, 7}, u("فترة الغياب"));
    QList<Label *> hourHeads;
    for (int h = 1; h <= 7; ++h)
        hourHeads << headCell(u("H") + n(h), {hours + (h - 1) * hourWidth, 7, hourWidth, 7},
                              QString());
    headCell(u("QRLabel15"), {hours + 7 * hourWidth, 0, reasonWidth, 14}, u("سبب الغياب"));
    // The list is captured by copy because it is local to this function and the handler runs
    // later. The hour headings are read from the preferences when the table prints.
    table->beforePrint = [hourHeads](bool &) {
        for (int h = 1; h <= 7; ++h)
            hourHeads[h - 1]->setText(Data1->Prefers.field(u("H") + n(h)).asString());
    };
    const auto cell = [&](const QString &name, const QRectF &at, const QString &field) {
        FieldText *f = value(absences, name, at, field, sources.absences, 10);
        f->setAlignment(Qt::AlignCenter);
        f->frame().setAll(true);
    };
    cell(u("QRDBText10"), {0, 0, dateWidth, 7}, u("DateAbs"));
    cell(u("QRDBText11"), {dateWidth, 0, dateWidth, 7}, u("DateFin"));
    cell(u("QRDBText12"), {2 * dateWidth, 0, daysWidth, 7}, u("NombreJ"));
    // The hour cells use the same offsets as the headings above them, so field C3 stands under
    // heading H3.
    for (int h = 1; h <= 7; ++h)
        cell(u("QRDBTextC") + n(h), {hours + (h - 1) * hourWidth, 0, hourWidth, 7}, u("C") + n(h));
    cell(u("QRDBText13"), {hours + 7 * hourWidth, 0, reasonWidth, 7}, u("Cose"));
    Band *closing = statement.addBand(BandType::Summary, u("QRBand3"), 34);
    pupils::documents::closing(closing, u("S"), sw - 62, 4, u("المــــــديــــر"));
}

TSC_Etat231::~TSC_Etat231()
{
    delete d;
}

db::Query &TSC_Etat231::absenceQuery()
{
    // The reference points into Private and is valid only as long as the form. Printing the card's
    // heading binds this query again for another pupil.
    return d->absences;
}

namespace grades {

namespace {

// Previews page for the current departure alone, then the register as it was.
void previewDeparture(report::Report &page)
{
    // This is the application's shared table, so its state must be left as it was found. With the
    // table closed or empty there is no current departure, and nothing is previewed.
    db::Table &departures = Data1->Sorties;
    if (!departures.isActive() || departures.isEmpty())
        return;
    // Code, filter text and filter flag are all read before the first change, as filtering can
    // move the cursor and overwrites the other two.
    const QString code = departures.field(u("Mat")).asString();
    const QString filter = departures.filter();
    const bool filtered = departures.isFiltered();
    // The cursor is put back last: the earlier filter has to be in force first, so that the pupil
    // is looked up among the records that will remain visible.
    const auto restore = [&] {
        departures.setFilter(filter);
        departures.setFiltered(filtered);
        departures.locate(u("Mat"), code);
    };
    try {
        // The pupil's filter replaces the one in force instead of being added to it. The code goes
        // through filterLiteral so that it is written as a literal inside the expression.
        departures.setFilter(u("Mat=") + db::filterLiteral(code));
        departures.setFiltered(true);
        page.preview();
    } catch (...) {
        // A failure while filtering or previewing must not leave the register narrowed to one
        // pupil, so the state is restored before the exception travels on.
        restore();
        throw;
    }
    restore();
}

void printCard(pupils::SortiesCareer &career, int term)
{
    TData1 &d = *Data1;
    TSC_Etat231 form({&d.Sorties, &career.ANotes, &career.ANote_Lig, &d.AbsEleves});
    // The term has to be set before the preview, because the card's handlers read it only then.
    form.Trimestre = term;
    previewDeparture(form.QuickRep1);
}

void printAbsences()
{
    TData1 &d = *Data1;
    // The null results and lines make the form build the absence statement alone.
    TSC_Etat231 form({&d.Sorties, nullptr, nullptr, &d.AbsEleves});
    // The statement lists the departure's absences, whichever cursor they followed.
    db::DataSource *usual = d.AbsEleves.masterSource();
    const QString usualFields = d.AbsEleves.masterFields();
    d.AbsEleves.setMasterSource(&d.S_Sorties, u("Mat"));
    try {
        // The table is opened if needed, after the link is set, and stays open afterwards; only
        // the link is restored.
        if (!d.AbsEleves.isActive())
            d.AbsEleves.open();
        previewDeparture(form.QuickRep2);
    } catch (...) {
        d.AbsEleves.setMasterSource(usual, usualFields);
        throw;
    }
    d.AbsEleves.setMasterSource(usual, usualFields);
}

} // namespace

void giveDepartureCard()
{
    // Passes the two printing functions as callbacks, so the pupils code can start either paper
    // without building the forms itself.
    pupils::giveDepartureCard(printCard, printAbsences);
}

} // namespace grades
