// The term report card's one design: page header, subject grid, summary block, and the
// handlers that fit them to the term, the pupil's level and each subject line.
#include "grades/ReportCard.h"

#include "data/Data1.h"
#include "grades/CardAbsences.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QColor>

namespace grades {

namespace {

using namespace report;

// Decodes as UTF-8 because the captions are Arabic literals; a Latin-1 conversion would garble
// them. Plain ASCII names pass through unchanged, so it serves for item and field names too.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a function from term number to field name by filling %1: "BB%1" gives "BB2" for term 2.
// The pattern is held by value inside the lambda, so the result stays valid after this call
// returns.
std::function<QString(int)> perTerm(const char *pattern)
{
    const QString p = QString::fromLatin1(pattern);
    return [p](int term) { return p.arg(term); };
}

// Same signature as perTerm but ignores the term, so a column whose field does not change with the
// term can be handled like the others.
std::function<QString(int)> fixed(const char *name)
{
    const QString n = QString::fromLatin1(name);
    return [n](int) { return n; };
}

// A4 is 210 mm wide and the constructor sets 8 mm margins on both sides, which leaves 194.
// Changing the margins or the paper means changing this too, since the grid and the centred texts
// are laid out from it.
constexpr qreal kBody = 194;       // mm between the margins
constexpr qreal kLine = 7;         // a subject line: two lines of a long name
constexpr qreal kHeading = 11;     // the grid's headings
const QColor kHeadingShade(221, 221, 221);
const QColor kCircleShade(205, 205, 205);

// The marks a low value rings.
const QStringList kCircled = {"CA", "CB", "CCm", "CC", "CMm"};
} // namespace

// Gathers pointers to datasets that belong to the data module; nothing is copied or owned. Data1
// is dereferenced straight away, so the module must exist before this call and must outlive a
// report built from the result.
CardSources cardSources()
{
    TData1 &d = *Data1;
    CardSources sources;
    sources.pupils = &d.eleves;
    sources.results = &d.Notes;
    sources.lines = &d.Note_Lig;
    sources.school = &d.Societe;
    sources.options = &d.Prefers;
    sources.printDate = &d.IMP;
    sources.scale = &d.Titres;
    sources.database = &d.Data;
    return sources;
}

// Describes the grid as data: item name, heading lines, width in mm, the term-to-field function,
// and a false flag for columns that are not marks. The order of the list is the order across the
// page, and both buildGrid and buildSummary take their x positions from it.
QList<CardColumn> ReportCard::columnsOf(Kind kind)
{
    // Widths add up to the page's 194 mm on each form; the remarks take what is left.
    const bool wide = kind == Kind::Term;
    // Mark columns lose a millimetre on the fuller forms to make room for the columns added
    // further down. The ten columns listed here take 127 mm on Kind::Term and 120 mm on the
    // others.
    const qreal mark = wide ? 11 : 10;
    QList<CardColumn> columns = {
        {"CSubject", {s("المـــواد")}, 30, fixed("NomMatiere"), false},
        {"CA", {s("ت.م")}, mark, perTerm("A%1")},
        {"CB", {s("فرض1")}, mark, perTerm("BB%1")},
        {"CD", {s("فرض2")}, 9,
         [](int term) { return term == 1 ? s("DD1") : QString(); }},
        {"CCm", {s("م.م"), s("مستمرة"), s("20/")}, mark + 1, perTerm("cm%1")},
        {"CC", {s("إختبار"), s("40/")}, mark + 1, perTerm("CC%1")},
        {"CMm", {s("المعدل")}, 12, perTerm("Mm%1")},
        {"CCoof", {s("معا")}, wide ? 8.0 : 7.0, perTerm("Coof%1"), false},
        {"CMcf", {s("معدل"), s("معامل")}, wide ? 14.0 : 13.0, perTerm("MCF%1")},
        {"PP", {s("رتبة")}, wide ? 8.0 : 7.0, fixed("P"), false},
    };
    // The yearly average is left out of the term form; the annual form also gets the make-up
    // column next to it.
    if (kind != Kind::Term)
        columns.append({"CMmA0", {s("المعدل"), s("العام")}, 11, fixed("MmA0")});
    if (kind == Kind::Annual)
        columns.append({"CMR", {s("إستد"), s("راك")}, 9, fixed("MR")});
    // The teacher column narrows from 24 to 19 mm for the same reason as the marks: the remarks
    // need the space.
    const qreal teacher = wide ? 24 : 19;
    columns.append({"CProf", {s("لقب الأستاذ(ة)")}, teacher, fixed("NomProf"), false});
    // Summed before the remarks column is added, because that column is the remainder. A new
    // column must be appended above this sum, or the grid would run past the 194 mm.
    qreal used = 0;
    for (const CardColumn &c : std::as_const(columns))
        used += c.width;
    // The signature column comes after the remarks, so its width is set aside beforehand. Remarks
    // get 194 - 151 = 43 mm on the term form, 194 - 159 = 35 on the annual one and 194 - 150 - 16
    // = 28 on the remarks form.
    const qreal signature = kind == Kind::Remarks ? 16 : 0;
    columns.append({"CObs", {s("الملاحظات التربوية")}, kBody - used - signature,
                    perTerm("Obs%1"), false});
    // The empty field function marks a column with nothing to read; buildGrid then puts a blank
    // framed cell there for signing by hand.
    if (kind == Kind::Remarks)
        columns.append({"CSign", {s("الإمضاء")}, signature, {}, false});
    return columns;
}

// Maps award codes 3 to 6 to their captions. Other codes give a null string, so a caller can print
// the result without testing the code first.
QString ReportCard::awardAbove(int code)
{
    switch (code) {
    case 3:
        return s("لوحة شرف");
    case 4:
        return s("تشجيع");
    case 5:
        return s("تهنئة");
    case 6:
        return s("تهنئة بامتياز");
    default:
        return {};
    }
}

// Columns and the absences query are set up in the initialiser list because the building calls in
// the body use them: buildGrid walks m_columns and the summary binds a field to the query. The
// handlers installed here and in the builders capture this, so the report must stay at its address
// while they can run.
ReportCard::ReportCard(const QString &name, Kind kind, const CardSources &sources)
    : Report(name)
    , m_kind(kind)
    , m_sources(sources)
    , m_columns(columnsOf(kind))
    , m_absences(std::make_unique<TermAbsences>(sources.database))
{
    setTitle(s("كشف نتائج التقويم"));
    setPaper(Paper::A4, QPageLayout::Portrait);
    setMargins(8, 8, 8, 8);
    setFont(s("Traditional Arabic"), 9);
    // A class without pupils prints no page.
    setPrintIfEmpty(false);
    buildPageHeader();
    buildGrid();

    beforePrint = [this](bool &) { QuickRep1BeforePrint(); };
}

// Defined here, where CardAbsences.h has made TermAbsences a complete type, as the unique_ptr
// needs in order to delete it.
ReportCard::~ReportCard() = default;

// Lays out the top of the page at fixed millimetre positions. School fields and pupil fields come
// from different datasets, so the dataset is named for each field. The lowest row starts at 43 and
// is 6 high, ending at 49 inside the 50 mm band; another row needs a taller band.
void ReportCard::buildPageHeader()
{
    db::Dataset *pupils = m_sources.pupils;
    db::Dataset *school = m_sources.school;
    Band *head = addBand(BandType::PageHeader, s("PageHeaderBand1"), 50);
    // Captures by reference, which is fine because it is used only while this function runs. The
    // print handlers below outlive the call and must capture by value.
    const auto centred = [&](const char *name, qreal y, qreal h, const QString &text, qreal pt,
                             bool bold) {
        Label *l = head->addLabel(s(name), {0, y, kBody, h}, text);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->setFont(s("Traditional Arabic"), pt, bold);
        return l;
    };
    centred("QRLabel1", 0, 6, s("الجمهورية الجزائرية الديمقراطية الشعبية"), 12, true);
    centred("QRLabel2", 6, 5, s("وزارة التربية الوطنية"), 11, true);
    head->addLabel(s("QRLabel3"), {0, 12, 36, 6}, s("مديريــــــة التــربيــــــة"));
    head->addLabel(s("QRLabel4"), {36, 12, 14, 6}, s("لولاية :"));
    head->addField(s("Wilaya"), {50, 12, 45, 6}, s("Wilaya"), school);
    head->addLabel(s("QRLabel5"), {122, 12, 28, 6}, s("السنة الدراسية :"));
    head->addField(s("Ann1"), {150, 12, 12, 6}, s("Ann1"), school)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    head->addLabel(s("QRLabel6"), {162, 12, 4, 6}, s("-"))->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    head->addField(s("Ann2"), {166, 12, 12, 6}, s("Ann2"), school)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *schoolName = head->addField(s("NomEts"), {0, 18, 110, 6}, s("Nom"), school);
    schoolName->setFont(s("Traditional Arabic"), 10, true);
    head->addField(s("Commune"), {110, 18, 50, 6}, s("Commune"), school);
    // Created without text. The full-width box from the helper is then replaced by a narrower one
    // so that the frame hugs the title: 45 + 104 / 2 = 97, still the middle of the 194 mm.
    Label *title = centred("Titre", 25, 8, QString(), 14, true);
    title->frame().setAll(true);
    title->setGeometry({45, 25, 104, 8});

    head->addLabel(s("QRLabel7"), {0, 36, 28, 6}, s("اللقب و الإسم :"));
    Label *name = head->addLabel(s("NomPrenom"), {28, 36, 80, 6});
    name->setFont(s("Traditional Arabic"), 10, true);
    // Joins two fields at print time, so it reads the pupil the cursor is on at that moment. The
    // pointer is captured by value because the local variable is gone by then. An empty dataset
    // gives a blank name instead of a field read without a record.
    name->onPrint = [pupils](QString &text) {
        text = pupils->isEmpty() ? QString()
                                 : pupils->field(s("Nom")).asString() + s("  ")
                                       + pupils->field(s("Prenom")).asString();
    };
    head->addLabel(s("QRLabel8"), {118, 36, 30, 6}, s("القســــــــــــــــــــم :"));
    head->addField(s("Class"), {148, 36, 30, 6}, s("Class"), pupils)
        ->setFont(s("Traditional Arabic"), 10, true);
    head->addLabel(s("QRLabel9"), {0, 43, 28, 6}, s("هل أعاد السنة :"));
    head->addField(s("Redoublant"), {28, 43, 20, 6}, s("Redoublant"), pupils);
    head->addLabel(s("QRLabel10"), {55, 43, 25, 6}, s("رقم التسجيل :"));
    FieldText *ordre = head->addField(s("QRDBText5"), {80, 43, 15, 6}, s("Ordre"), pupils);
    ordre->setMask(s("000"));
    head->addLabel(s("QRLabel11"), {118, 43, 30, 6}, s("تاريخ الإزدياد :"));
    head->addField(s("DateNess"), {148, 43, 30, 6}, s("DateNess"), pupils);
    // Once per pupil: every pupil starts a page (the grid's headings force it).
    head->beforePrint = [this](bool &) { QRDBText5Print(); };
}

// Turns the column list into bands: headings, a repeating subject line, and a footer holding the
// summary. Items are told apart by prefix: for CA the heading is HCA, the circle OCA and the value
// CA, while the cover over CD is BCD. Code that looks items up by name depends on these prefixes.
void ReportCard::buildGrid()
{
    // A master band of no height: it carries the subject lines and the summary block.
    Band *master = addDetail(s("DetailBand1"), 0, m_sources.pupils);
    Band *lines = addSubDetail(s("QRSubDetail1"), kLine, master, m_sources.lines);
    // A pupil without subject lines still has a card to print, so the band is not dropped when its
    // dataset is empty. The footer below gets the same setting for its averages and decision.
    lines->setPrintIfEmpty(true);
    lines->frame().setAll(true);
    Band *headings = lines->header(kHeading);
    headings->setForceNewPage(true);
    headings->frame().setAll(true);
    headings->setBackground(kHeadingShade);

    // Left edge of the current column, advanced by each width; headings and cells share it, so
    // they stay aligned.
    qreal x = 0;
    for (const CardColumn &c : std::as_const(m_columns)) {
        Label *heading = headings->addLabel(s("H") + c.name, {x, 0, c.width, kHeading},
                                            c.heading.join(QLatin1Char('\n')));
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        heading->setFont(s("Traditional Arabic"), 7, true);
        heading->setWordWrap(true);
        heading->frame().left = heading->frame().right = true;

        const QRectF cell(x, 0, c.width, kLine);
        // Circles go under the mark they ring.
        if (kCircled.contains(c.name)) {
            // Inset within the cell so the ring clears the column lines: an 11 by 7 mm cell gives
            // an ellipse of 9.4 by 6.2. It is added before the value, which keeps the grey fill
            // from hiding the mark.
            Shape *circle = lines->addShape(s("O") + c.name, cell.adjusted(0.8, 0.4, -0.8, -0.4),
                                            Shape::Kind::Ellipse);
            circle->setFill(kCircleShade);
            circle->setPen(0.15, Qt::darkGray);
            // Built hidden, so a mark is ringed only once the shape is made visible.
            circle->setVisible(false);
        }
        if (c.field) {
            // Bound to term 1 at build time, so CCm starts on cm1. Printing another term requires
            // binding the per-term columns again through the same function, which gives cm2 for
            // term 2.
            FieldText *value = lines->addField(c.name, cell, c.field(1));
            value->setAlignment(c.name == QLatin1String("CSubject")
                                        || c.name == QLatin1String("CProf")
                                        || c.name == QLatin1String("CObs")
                                    ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignHCenter | Qt::AlignVCenter);
            // Long names and remarks take two lines rather than being cut.
            if (c.name == QLatin1String("CSubject"))
                value->setFont(s("Traditional Arabic"), 7.5, true);
            if (c.name == QLatin1String("CMm"))
                value->setFont(s("Traditional Arabic"), 9, true);
            if (c.name == QLatin1String("CObs") || c.name == QLatin1String("CProf"))
                value->setFont(s("Traditional Arabic"), 7.5);
            // The field name P is the same for all terms, so the printed text goes through
            // termSubjectRank, which can replace it for the term in hand.
            if (c.name == QLatin1String("PP"))
                value->onPrint = [this](QString &text) { termSubjectRank(text); };
            // Of the columns flagged as not marks, the coefficient and the rank are short figures
            // and stay on one line; subject, teacher and remarks are left to wrap.
            if (!c.mark && c.name != QLatin1String("CCoof") && c.name != QLatin1String("PP"))
                value->setWordWrap(true);
            value->frame().left = value->frame().right = true;
        } else {
            Label *blank = lines->addLabel(c.name, cell);
            blank->frame().left = blank->frame().right = true;
        }
        // The second test is covered on every line; the make-up column when it does not apply.
        if (c.name == QLatin1String("CD") || c.name == QLatin1String("CMR")) {
            // Added after the value, so it covers the cell, the reverse of the circles. The cover
            // over CD starts visible and the one over CMR starts hidden.
            Shape *box = lines->addShape(s("B") + c.name, cell, Shape::Kind::Rectangle);
            box->setFill(Qt::black);
            box->setVisible(c.name == QLatin1String("CD"));
        }
        x += c.width;
    }
    lines->beforePrint = [this](bool &) { QRSubDetail1BeforePrint(); };

    // The summary rows end at 111 mm, just inside this height. With the 50 mm header and 11 mm
    // headings, 281 - 173 = 108 mm of the A4 height remain, enough for 15 subject lines of 7 mm
    // before the card no longer fits one page.
    Band *block = lines->footer(112);
    block->setPrintIfEmpty(true);
    buildSummary(block);
    block->beforePrint = [this](bool &) { DetailBand1BeforePrint(); };
    // Reports progress from the summary because it closes a pupil's card. Nothing is reported when
    // the band was not printed or no callback was set.
    block->afterPrint = [this](bool printed) {
        if (printed && progress)
            progress(recordNumber(), m_pupilCount);
    };
}

// Places the summary under the grid: first the totals row, aligned with the columns above, then
// two blocks starting at x = 0 and x = 100. Fields whose names end in 1, such as SCoof1, Mm1 and
// Ijaza1, are term 1's.
void ReportCard::buildSummary(Band *block)
{
    db::Dataset *results = m_sources.results;
    db::Dataset *school = m_sources.school;
    const auto label = [&](const char *name, const QRectF &r, const QString &text) {
        return block->addLabel(s(name), r, text);
    };
    // Centres the value and makes it 10 pt bold unless told otherwise. Callers that need another
    // font or alignment set it on the returned field afterwards, which overrides these defaults.
    const auto value = [&](const char *name, const QRectF &r, const QString &field,
                           db::Dataset *dataset, bool bold = true) {
        FieldText *f = block->addField(s(name), r, field, dataset);
        f->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (bold)
            f->setFont(s("Traditional Arabic"), 10, true);
        return f;
    };

    // Totals under the coefficient and weighted-average columns.
    qreal x = 0;
    qreal coefficientX = 0;
    qreal weightedX = 0;
    qreal coefficientW = 0;
    qreal weightedW = 0;
    // Finds the two columns by name, since their place depends on the form: the coefficient starts
    // at 97 mm on the term form and at 93 on the others, the weighted average at 105 and 100.
    // Renaming either column would leave its total at x = 0 with no width.
    for (const CardColumn &c : std::as_const(m_columns)) {
        if (c.name == QLatin1String("CCoof")) {
            coefficientX = x;
            coefficientW = c.width;
        }
        if (c.name == QLatin1String("CMcf")) {
            weightedX = x;
            weightedW = c.width;
        }
        x += c.width;
    }
    // Stretches from the edge up to the coefficient column, so its width is that column's x.
    Label *total = label("LabelTotal", {0, 0, coefficientX, kLine}, s("المجموع العام"));
    total->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    total->setFont(s("Traditional Arabic"), 9, true);
    total->frame().setAll(true);
    total->setBackground(kHeadingShade);
    value("SCoof", {coefficientX, 0, coefficientW, kLine}, s("SCoof1"), results)->frame().setAll(true);
    FieldText *smcf = value("Smcf", {weightedX, 0, weightedW, kLine}, s("Smcf1"), results);
    smcf->setFont(s("Traditional Arabic"), 9, true);
    smcf->setMask(s("00.00"));
    smcf->frame().setAll(true);

    // Right half: averages, ranks and absences.
    Label *termLabel = label("LabelMm", {0, 10, 35, 7}, s("المعدل الفصلى :"));
    termLabel->setFont(s("Traditional Arabic"), 10, true);
    FieldText *term = value("Mm", {35, 10, 22, 7}, s("Mm1"), results);
    term->setFont(s("Traditional Arabic"), 12, true);
    term->frame().setAll(true);
    const char *termNames[] = {"م.الفصل الأول", "م.الفصل الثاني", "م.الفصل الثالث"};
    // These three averages start at the same height as the single term average above and overlap
    // it, so showing one set calls for hiding the other. The value's item name is also its field
    // name: t = 1 gives LabelMm2 and Mm2 at x = 30.
    for (int t = 0; t < 3; ++t) {
        const QByteArray l = "LabelMm" + QByteArray::number(t + 1);
        const QByteArray v = "Mm" + QByteArray::number(t + 1);
        label(l.constData(), {t * 30.0, 10, 29, 5}, s(termNames[t]))
            ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        value(v.constData(), {t * 30.0, 15, 29, 6}, QString::fromLatin1(v), results)
            ->frame().setAll(true);
    }
    label("LabelMmA0", {0, 23, 35, 6}, s("المعدل السنوي :"));
    value("MmA0", {35, 23, 22, 6}, s("MmA0"), results)->frame().setAll(true);
    label("LabelMmA", {0, 30, 35, 10}, s("المعدل السنوي :\nبالإستدراك"));
    value("MmA", {35, 32, 22, 6}, s("MmA"), results)->frame().setAll(true);
    label("LabelMBef", {0, 41, 35, 6}, s("معدل ش.ت.أ :"));
    value("M_BEF", {35, 41, 22, 6}, s("M_BEF"), results)->setMask(s("00.00"));
    label("LabelMPass", {0, 48, 35, 6}, s("معدل القبول :"));
    value("M_Pass", {35, 48, 22, 6}, s("M_Pass"), results);
    label("LabelRank1", {0, 56, 35, 6}, s("الرتبة في القسم :"));
    value("P1", {35, 56, 10, 6}, s("PosT1"), results);
    label("Slash1", {45, 56, 4, 6}, s("/"))->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Created empty, as is Total2 below; the figure after the slash is not a bound field and has
    // to be set as text.
    label("Total1", {49, 56, 10, 6}, QString())
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label("LabelRank2", {0, 63, 35, 6}, s("الرتبة في المستوى :"));
    value("P2", {35, 63, 10, 6}, s("PosA1"), results);
    label("Slash2", {45, 63, 4, 6}, s("/"))->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label("Total2", {49, 63, 10, 6}, QString())
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label("LabelAbs", {0, 70, 35, 6}, s("الغيابات"));
    // Reads from the report's own absences query instead of the results dataset, so that query
    // must be on the current pupil when the block prints.
    FieldText *absences = value("abs", {35, 70, 12, 6}, s("abs"), &m_absences->query());
    absences->setMask(s("00"));
    absences->frame().setAll(true);

    // Left half: the council's award, remark and decision, then the signatures.
    label("LabelIjaza", {100, 10, 38, 6}, s("الإجازات و العقوبات : "));
    value("Ijaza", {138, 10, 56, 6}, s("Ijaza1"), results)->setAlignment(Qt::AlignLeft);
    label("LabelElim", {100, 17, 62, 6}, QString());
    label("LabelElimFrom", {162, 17, 8, 6}, s("من :"));
    Label *elimAward = label("ElimAward", {170, 17, 24, 6}, QString());
    elimAward->setFont(s("Traditional Arabic"), 9, true);
    label("LabelObsConsProf", {100, 24, 38, 6}, s("ملاحظة مجلس الأساتذة :"));
    // Takes 10 mm and wraps from the top, because a council remark can run to more than one line;
    // the decision row starts at 36, just below it.
    FieldText *remark = value("ObsConsProf", {138, 24, 56, 10}, s("ObsConsProf1"), results);
    remark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    remark->setWordWrap(true);
    label("LabelDecision", {100, 36, 38, 6}, s("قرار مجلس الأساتذة:"));
    value("DesConsProf", {138, 36, 56, 6}, s("DesConsProf"), results)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label("LabelChoixFinal", {100, 43, 38, 6}, s("الجذع المشترك :"));
    value("ChoixFinal", {138, 43, 56, 6}, s("ChoixFinal"), results)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label("LabelLyce", {100, 50, 38, 6}, s("المؤسسة المستقبلة :"));
    value("Lyce", {138, 50, 56, 6}, s("Lyce"), results)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label("LabelConselle", {100, 57, 38, 6}, s("المستشار(ة) في التربية :"));
    value("Conselle", {138, 57, 56, 6}, s("Conselle"), school, false)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label("LabelPlace", {100, 65, 12, 6}, s("بـــــ :"));
    value("PlaceCommune", {112, 65, 36, 6}, s("Commune"), school, false);
    label("LabelOn", {148, 65, 10, 6}, s("في :"));
    // The date comes from its own dataset, not from the school or the results.
    value("DateIMP", {158, 65, 28, 6}, s("DateImp"), m_sources.printDate, false);
    Label *director = label("LabelDirector", {100, 73, 94, 6}, s("المديـر"));
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    director->setFont(s("Traditional Arabic"), 11, true);
    // Centred under the director's caption: 127 + 40 / 2 = 147, the middle of the 100 to 194
    // block. It ends at 95, where the director's name begins.
    block->addImage(s("Signature"), {127, 79, 40, 16})->setField(s("Signature"), school);
    value("Direct", {100, 95, 94, 6}, s("Direct"), school);

    // Runs the full width, below both blocks: the director's name ends at 101, where this row
    // starts.
    Label *warning = label("LabelWarning", {0, 101, kBody, 5},
                           s("تنبيه :     حافظوا على هذه النسخة الرسمية، لا يسلم نظيرها."));
    warning->setFont(s("Traditional Arabic"), 8, true);
    label("LegendJ", {0, 106, 10, 5}, s("غ.م :"))->setFont(s("Traditional Arabic"), 8, true);
    label("LegendJText", {10, 106, 25, 5}, s("غياب مبرر"))->setFont(s("Traditional Arabic"), 8);
    label("LegendU", {38, 106, 14, 5}, s("غ.غ.م :"))->setFont(s("Traditional Arabic"), 8, true);
    label("LegendUText", {52, 106, 30, 5}, s("غياب غير مبرر"))
        ->setFont(s("Traditional Arabic"), 8);
}

} // namespace grades
