/*
 * Lays out three pupil letters and a disciplinary card, and previews them over the cursors of
 * Data1. The TSC_Etat021 constructor builds all four pages from helpers that place named elements
 * in bands; values that depend on the notice are written afterwards through those names.
 * printNoticeLetter picks the page by the kind of the current notice, narrows the pupil and notice
 * cursors, posts the print date and previews, then puts the cursors back. printDisciplinaryCard
 * needs only the pupil cursor narrowed. The filters act on shared cursors, so they have to be
 * undone after the preview.
 */
#include "pupils/SC_Etat021.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/FilterLiteral.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/Notices.h"

namespace {

// Decodes as UTF-8 because the captions and filter values are Arabic literals; reading them as
// Latin-1 would garble the print and make the filters miss their rows.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

// Printable width: the 210 mm of A4 portrait less the two side margins of 10 set in setUpPage.
// Changing the margins means changing this too.
constexpr qreal width = 190;
const char *const font = "Traditional Arabic";

// The name is more than a tag: printNoticeLetter and signatory reach elements by it once the page
// is built, so renaming one here means renaming it there.
Label *text(Band *band, const QString &name, const QRectF &at, const char *caption,
            qreal size = 14, bool bold = true)
{
    Label *l = band->addLabel(name, at, u(caption));
    l->setFont(u(font), size, bold);
    return l;
}

// Binds a column of a dataset rather than a value, which lets the pages be built before the
// cursors are filtered for the print.
FieldText *field(Band *band, const QString &name, const QRectF &at, const char *fieldName,
                 db::Dataset *dataset, qreal size = 14)
{
    FieldText *f = band->addField(name, at, u(fieldName), dataset);
    f->setFont(u(font), size, false);
    return f;
}

void setUpPage(Report &page, const char *title)
{
    page.setTitle(u(title));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(u(font), 14);
}

// The heading of every page: the state, the ministry, the directorate with its province, the
// commune and the school, and the outgoing number when the page has one.
Band *addHeading(Report &page, const char *numberLabel, qreal height)
{
    TData1 &d = *Data1;
    // The band also carries what the page adds under the heading, so height covers both. The
    // heading ends at 38 + 7 = 45, while firstNotices asks for 100 because its last row ends at 92
    // + 7 = 99.
    Band *title = page.addBand(BandType::Title, u("QRBand1"), height);
    Label *state = text(title, u("QRLabel1"), {0, 0, width, 8},
                        "الجمهورية الجزائرية الديمقراطية الشعبية", 16);
    state->setAlignment(Qt::AlignHCenter);
    text(title, u("QRLabel2"), {0, 10, 90, 7}, "وزارة التربية الوطنية");
    text(title, u("QRLabel3"), {0, 17, 52, 7}, "مديريـــة التربيـــة");
    field(title, u("QRDBText1"), {52, 17, 60, 7}, "Wilaya", &d.Societe);
    field(title, u("QRDBText2"), {0, 24, 100, 7}, "Commune", &d.Societe);
    field(title, u("QRDBText3"), {0, 31, 120, 7}, "Nom", &d.Societe);
    // The label is named after numberLabel, and printNoticeLetter writes the outgoing number
    // through that name. The disciplinary card passes null and gets no number row.
    if (numberLabel) {
        text(title, u("QRLabel4"), {0, 38, 20, 7}, "الرقم :");
        text(title, u(numberLabel), {20, 38, 50, 7}, "", 14, false);
    }
    return title;
}

// "إلى السيد :" with the guardian and the address, placed at y in the band.
void addAddressee(Band *band, qreal y)
{
    TData1 &d = *Data1;
    text(band, u("QRLabel5"), {96, y, 30, 7}, "إلى السيد :");
    field(band, u("QRDBText4"), {126, y, 64, 7}, "Resp", &d.eleves);
    FieldText *address = field(band, u("QRDBText5"), {100, y + 7, 90, 7}, "Adresse", &d.eleves);
    // An address can outgrow one row of 7, so it wraps and stretches. The letters call this at 48,
    // which puts the unstretched end at 62, and resume at 66.
    address->setWordWrap(true);
    address->setAutoStretch(true);
}

// The closing: the commune, the print date and the signature.
void addClosing(Band *band, qreal y)
{
    // Takes 30 below y, as the signatory's name ends at y + 23 + 7. The card's footer of 40
    // therefore holds it at y = 2, ending at 32.
    TData1 &d = *Data1;
    text(band, u("QRLabel20"), {110, y, 15, 7}, "بـــــ :");
    field(band, u("QRDBText20"), {125, y, 65, 7}, "Commune", &d.Societe);
    text(band, u("QRLabel21"), {110, y + 7, 15, 7}, "في :");
    field(band, u("QRDBText21"), {125, y + 7, 65, 7}, "DateImp", &d.IMP);
    Label *title = text(band, u("QRLabelSign"), {110, y + 16, 80, 7}, "المدير");
    title->setAlignment(Qt::AlignHCenter);
    FieldText *name = field(band, u("QRDBTextSign"), {110, y + 23, 80, 7}, "Direct", &d.Societe);
    name->setAlignment(Qt::AlignHCenter);
}

// The notices listed in a letter: kind, number and date of each.
Band *addNoticeList(Report &page, qreal indent)
{
    TData1 &d = *Data1;
    // Runs over Avis, so the rows printed are those left by the filter that printNoticeLetter sets
    // before the preview. The columns span 165 from indent: 10 ends at 175, and an indent above 25
    // would pass the page width of 190.
    Band *list = page.addDetail(u("QRBand3"), 8, &d.Avis);
    field(list, u("QRDBText10"), {indent, 0, 55, 8}, "Avis", &d.Avis);
    text(list, u("QRLabel10"), {indent + 55, 0, 15, 8}, "رقم :", 14, false);
    field(list, u("QRDBText11"), {indent + 70, 0, 30, 8}, "NumAvis", &d.Avis);
    text(list, u("QRLabel11"), {indent + 100, 0, 35, 8}, "المؤرخ بتاريخ :", 14, false);
    field(list, u("QRDBText12"), {indent + 135, 0, 30, 8}, "DateAvis", &d.Avis);
    return list;
}

// Puts the pupil's full name and class on one row. The name is an expression because it joins two
// columns of eleves. The element names are fixed, so a second call on the same page would repeat
// them.
void pupilLine(Band *band, qreal y, const char *before, const char *classCaption)
{
    TData1 &d = *Data1;
    Expression *name = band->addExpression(u("QRExpr1"), {0, y, 80, 7},
                                           u("eleves.Nom + ' ' + eleves.Prenom"));
    name->setFont(u(font), 14, true);
    Q_UNUSED(before);
    text(band, u("QRLabel7"), {85, y, 42, 7}, classCaption);
    field(band, u("QRDBText7"), {127, y, 30, 7}, "Class", &d.eleves);
}

// Serves both the first and the second notice: the wording is the same, and only the filter on the
// listed notices differs.
void firstNotices(Report &page)
{
    TData1 &d = *Data1;
    setUpPage(page, "إشعار بالغيابات");
    Band *title = addHeading(page, "NO1", 100);
    addAddressee(title, 48);
    text(title, u("QRLabel6"), {0, 66, 30, 7}, "الموضوع :");
    text(title, u("QRLabel61"), {30, 66, 80, 7}, "إشعار بالغيابات", 16);
    text(title, u("QRLabel62"), {0, 76, width, 7}, "يؤسفني أن أحيطكم علما أن إبنكم (إبنتكم) :",
         14, false);
    pupilLine(title, 84, nullptr, "قسم :");
    text(title, u("QRLabel8"), {0, 92, 40, 7}, "قد تغيب (ت) منذ :", 14, false);
    field(title, u("QRDBText8"), {40, 92, 40, 7}, "DateAbs", &d.AbsEleves);
    addNoticeList(page, 10);
    Band *end = page.addBand(BandType::Summary, u("QRBand4"), 70);
    text(end, u("QRLabel30"), {0, 4, 25, 7}, "هام جدا :");
    Label *important = text(end, u("QRLabel31"), {25, 4, width - 25, 14},
                            "يجب أن ترافقوا إبنكم (إبنتكم) مصحوبين بهذا الإشعار لتبرير غيابه (ها) "
                            "أو مصحوبين بشهادة طبية.",
                            14, false);
    important->setWordWrap(true);
    addClosing(end, 24);
}

// Refers to the earlier notices, listed between the title and the body, and grants two weeks to
// answer. The body is a summary band so that it follows the list however many rows that has.
void formalNotice(Report &page)
{
    TData1 &d = *Data1;
    setUpPage(page, "إعـــــــذار");
    Band *title = addHeading(page, "NO2", 86);
    addAddressee(title, 48);
    text(title, u("QRLabel6"), {0, 66, 30, 7}, "الموضوع :");
    text(title, u("QRLabel61"), {30, 66, 80, 7}, "إعـــــــذار", 16);
    text(title, u("QRLabel62"), {0, 76, 40, 7}, "المرجـــــــــع");
    addNoticeList(page, 10);
    Band *body = page.addBand(BandType::Summary, u("QRBand4"), 130);
    Label *since = text(body, u("QRLabel40"), {0, 2, width, 7},
                        "بناءا على الإشعاريين المذكورين في المرجع أعلاه ، يؤسفني أن ألاحظ أن "
                        "إبنكم (إبنتكم)",
                        14, false);
    since->setWordWrap(true);
    pupilLine(body, 10, nullptr, "تلميذ (ة) بقسم :");
    text(body, u("QRLabel41"), {0, 18, width, 7},
         "لم يلتحق بالمؤسسة لاستأناف دراسته (ها) ، ولم تبرروا غيابه (ها) عن الدراسة", 14, false);
    text(body, u("QRLabel42"), {0, 26, 20, 7}, "من يوم :", 14, false);
    field(body, u("QRDBText40"), {20, 26, 35, 7}, "DateAbs", &d.AbsEleves);
    text(body, u("QRLabel43"), {55, 26, 40, 7}, "إلى يومنا هذا", 14, false);
    text(body, u("QRLabel44"), {0, 34, 130, 7},
         "لذا فإنني أمنح له (ها) مهلة أسبوعين إلى غاية يوم :", 14, false);
    // Filled by printNoticeLetter through the name delai, with the day on which the two weeks end.
    Label *deadline = text(body, u("delai"), {130, 34, 40, 7}, "");
    deadline->setFont(u(font), 14, true);
    Label *then = text(body, u("QRLabel45"), {0, 42, width, 7},
                       "و إذا لم يلتحق بالمؤسسة و لم يبرر غيابه قبل إنقضاء المهلة المذكورة فإنه "
                       "(ها) يعتبر",
                       14, false);
    then->setWordWrap(true);
    text(body, u("QRLabel46"), {0, 50, width, 7},
         "قد إنفصل عن الدراسة بإرادته و يتوجب عند إذن شطبه من قوائم المؤسسة.", 14, false);
    addClosing(body, 64);
}

// Lists the warnings already sent, the formal notice included, ahead of the decision. The title
// band is the tallest of the four because the whole introduction must come before the list: its
// last row ends at 110 + 7 = 117 of 118.
void exclusionNotice(Report &page)
{
    TData1 &d = *Data1;
    setUpPage(page, "إشعــار بالطــرد النهائــي");
    Band *title = addHeading(page, "NO3", 118);
    addAddressee(title, 48);
    text(title, u("QRLabel6"), {0, 66, 30, 7}, "الموضوع :");
    text(title, u("QRLabel61"), {30, 66, 100, 7}, "إشعــار بالطــرد النهائــي", 16);
    Label *regret = text(title, u("QRLabel62"), {0, 76, width, 7},
                         "يـــــؤسفنـــــــــــــــــــــي أن أنهــــــــــــــــي "
                         "إلـــــــــــــــــــــــــــــى علمكــــــــــــــــــــــــــم أن "
                         "إبنكـــم/إبنتكـــم :",
                         12, false);
    regret->setWordWrap(true);
    regret->setAutoStretch(true);
    pupilLine(title, 86, nullptr, "تلميذ (ة) بقسم :");
    text(title, u("QRLabel50"), {0, 94, 125, 7},
         "تغيــــــــــــب(ة) عـــــــــــــــــن الدراســــــــــــــــــــة ", 12, false);
    text(title, u("QRLabel51"), {125, 94, 25, 7}, "منــــــــــذ :", 12, false);
    field(title, u("QRDBText50"), {150, 94, 35, 7}, "DateAbs", &d.AbsEleves);
    text(title, u("QRLabel52"), {0, 102, width, 7},
         "بـــدون أي مبــــــرر و هـــــذا رغـــــــــــــم الإشعــــــــارات", 12, false);
    text(title, u("QRLabel53"), {0, 110, width, 7},
         "الــــــــــتي وجهــــــت لكــــــــــــــــــــــــم :", 12, false);
    addNoticeList(page, 10);
    Band *end = page.addBand(BandType::Summary, u("QRBand4"), 100);
    const char *const lines[] = {
        "بنـــاء علــى كـــل مــا سبـــق ذكــــــره و طبقـــا للقوانيـــــن الرسميــــة المعمـــــول بهــــا،",
        "فــإنــــــه تقـــــــرر فصـــــــله (ها) نهــــائيــــــا و حذفــــــه (ها) مــن السجـــــلات "
        "الرسميـــــــــة",
        "للمــــــؤسســـــــة إبتــــــــداءا مــــــــن هــذا اليـــوم"};
    // Numbering starts at 3 because QRLabel61 and QRLabel62 are already used in the title: i = 0,
    // 1, 2 gives QRLabel63 to QRLabel65. Their tops are 2, 10 and 18, so the last ends at 25,
    // above the closing at 30.
    for (int i = 0; i < 3; ++i) {
        Label *l = text(end, QStringLiteral("QRLabel6%1").arg(i + 3), {0, 2.0 + i * 8, width, 7},
                        lines[i], 12, false);
        l->setWordWrap(true);
    }
    addClosing(end, 30);
    text(end, u("QRLabel70"), {0, 66, 100, 7}, "نسخة موجهة إلى مدير التربية");
    text(end, u("QRLabel71"), {0, 73, 100, 7}, "( للإعـــــــــــــلام )", 14, false);
}

// Sets the pupil's identity above a ruled table of the Diciplin rows. The closing sits in the page
// footer, so it keeps its place at the foot of the page whatever the length of the table.
void disciplinaryCard(Report &page)
{
    TData1 &d = *Data1;
    setUpPage(page, "البطاقة التهذيبية");
    Band *title = addHeading(page, nullptr, 84);
    Label *caption = text(title, u("QRLabel6"), {0, 42, width, 9}, "البطاقة التهذيبية", 18);
    caption->setAlignment(Qt::AlignHCenter);
    text(title, u("QRLabel7"), {0, 54, 36, 7}, "رمز التلميذ :");
    field(title, u("QRDBText7"), {36, 54, 40, 7}, "Mat", &d.eleves);
    text(title, u("QRLabel8"), {80, 54, 42, 7}, "اللقب و الإسم :");
    Expression *name = title->addExpression(u("QRExpr1"), {122, 54, 68, 7},
                                            u("eleves.Nom + ' ' + eleves.Prenom"));
    name->setFont(u(font), 14, false);
    text(title, u("QRLabel9"), {0, 62, 40, 7}, "تاريخ الإزدياد :");
    field(title, u("QRDBText9"), {40, 62, 36, 7}, "DateNess", &d.eleves);
    text(title, u("QRLabel10"), {80, 62, 25, 7}, "القسم :");
    field(title, u("QRDBText10"), {105, 62, 40, 7}, "Class", &d.eleves);

    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 9);
    // The widths add up to the full 190 and start the columns at 0, 42 and 122. The values array
    // below repeats them, and both must change together or the cells no longer line up with their
    // headings.
    const std::pair<const char *, qreal> columns[] = {
        {"تاريخ المخالفة", 42}, {"السبب", 80}, {"العقوبة", 68}};
    qreal x = 0;
    int n = 0;
    for (const auto &[caption2, w] : columns) {
        Label *l = text(head, QStringLiteral("QRLabelH%1").arg(++n), {x, 0, w, 9}, caption2);
        l->setAlignment(Qt::AlignCenter);
        l->frame().setAll(true);
        x += w;
    }
    Band *line = page.addDetail(u("QRBand3"), 8, &d.Diciplin);
    const std::pair<const char *, qreal> values[] = {{"DateP", 42}, {"Cose", 80}, {"NomPunis", 68}};
    // Both counters restart so that the cells begin at the left edge under the first heading.
    x = 0;
    n = 0;
    for (const auto &[fieldName, w] : values) {
        FieldText *f = field(line, QStringLiteral("QRDBTextL%1").arg(++n), {x, 0, w, 8}, fieldName,
                             &d.Diciplin, 12);
        f->setAlignment(Qt::AlignCenter);
        f->frame().setAll(true);
        x += w;
    }
    Band *foot = page.addBand(BandType::PageFooter, u("QRBand5"), 40);
    addClosing(foot, 2);
}

// Letters are signed by the education counsellor when the options say so.
void signatory(Report &page)
{
    TData1 &d = *Data1;
    // With Prefers closed or without a row, the principal set by addClosing stays as signatory;
    // only a stored false in Arond switches to the counsellor. Caption and name field change
    // together so that the title matches the person.
    if (d.Prefers.isActive() && !d.Prefers.isEmpty()
        && !d.Prefers.field(u("Arond")).asBoolean()) {
        page.setText(u("QRLabelSign"), u("المستشار في التربية"));
        page.element<FieldText>(u("QRDBTextSign"))->setField(u("Conselle"), &d.Societe);
    }
}

// Stores the date in IMP because the closing prints DateImp from there, so this has to be posted
// before the preview. IMP is opened if needed and left open.
void setPrintDate(const QDate &date)
{
    db::Table &imp = Data1->IMP;
    try {
        if (!imp.isActive())
            imp.open();
        imp.edit();
        imp.field(u("DateImp")).setAsDate(date);
        imp.post();
    } catch (const db::Error &) {
        // Leaves edit mode so that a failed post does not keep IMP half changed. The rethrow stops
        // printNoticeLetter before it previews a letter with the wrong date.
        if (imp.isActive() && imp.isEditing())
            imp.cancel();
        throw;
    }
}

} // namespace

// The page numbers do not follow the order of the notices: QuickRep3 is the first and second
// notice, QuickRep1 the formal notice, QuickRep4 the exclusion and QuickRep2 the card.
TSC_Etat021::TSC_Etat021()
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
{
    formalNotice(QuickRep1);
    disciplinaryCard(QuickRep2);
    firstNotices(QuickRep3);
    exclusionNotice(QuickRep4);
    // Must come after the pages are filled, since signatory replaces elements that addClosing has
    // created.
    for (Report *page : {&QuickRep1, &QuickRep2, &QuickRep3, &QuickRep4})
        signatory(*page);
}

namespace pupils {

namespace {

// The pupils cursor filtered to the current pupil for a print, given back afterwards on the
// pupils filter in force and on the pupil.
class OnePupil
{
public:
    // Needs a current row in eleves, which is why both callers return early on an empty cursor.
    // The key is saved before the filter changes so the destructor can find the pupil again.
    OnePupil()
        : m_mat(Data1->eleves.field(u("Mat")).asString())
    {
        Data1->eleves.setFilter(u("Mat=") + db::filterLiteral(m_mat));
    }
    ~OnePupil()
    {
        // Errors stop here because an exception leaving a destructor ends the program. The filter
        // comes back before locate, so the pupil is searched for among the rows the user had.
        try {
            Data1->eleves.setFilter(Data1->FiltreEleves);
            Data1->eleves.locate(u("Mat"), m_mat);
        } catch (const db::Error &) {
        }
    }
    // A copy would restore the shared cursor a second time, possibly in the middle of a print.
    OnePupil(const OnePupil &) = delete;
    OnePupil &operator=(const OnePupil &) = delete;

private:
    QString m_mat;
};

} // namespace

void printNoticeLetter(const QString &number)
{
    TData1 &d = *Data1;
    if (!d.Avis.isActive() || d.Avis.isEmpty() || d.eleves.isEmpty())
        return;
    notices::Kind kind;
    if (!notices::kindOf(d.Avis.field(u("Avis")).asString(), kind))
        return;
    // Read before Avis is filtered: the filter for a formal or exclusion notice hides that very
    // notice, and the fields would then belong to another row.
    const QDate date = d.Avis.field(u("DateAvis")).asDate();
    const QVariant numAvis = d.Avis.field(u("Num")).value();

    TSC_Etat021 form;
    // The first and second notices share this page; the other two kinds redirect the pointer in
    // the switch.
    report::Report *page = &form.QuickRep3;
    QString filter;
    switch (kind) {
    case notices::Kind::First:
        form.QuickRep3.setText(u("NO1"), number);
        // Each filter drops the kinds that do not belong in the letter's list. Here the second,
        // formal and exclusion notices go, while the second notice's letter keeps second notices
        // as well.
        filter = u("Avis<>'إعذار' and Avis<>'إشعار بالطرد النهائي' and Avis<>'إشعار ثاني'");
        break;
    case notices::Kind::Second:
        form.QuickRep3.setText(u("NO1"), number);
        filter = u("Avis<>'إعذار' and Avis<>'إشعار بالطرد النهائي'");
        break;
    case notices::Kind::Formal:
        page = &form.QuickRep1;
        form.QuickRep1.setText(u("NO2"), number);
        // The deadline counts from the notice's date, not from today: a notice of the 3rd gives
        // the 17th, matching the two weeks named in the text.
        form.QuickRep1.setText(u("delai"), date.addDays(14).toString(u("yyyy/MM/dd")));
        filter = u("Avis<>'إعذار' and Avis<>'إشعار بالطرد النهائي'");
        break;
    case notices::Kind::Exclusion:
        page = &form.QuickRep4;
        form.QuickRep4.setText(u("NO3"), number);
        // Formal notices stay in this list, as they are among the warnings the exclusion refers
        // to.
        filter = u("Avis<>'إشعار بالطرد النهائي'");
        break;
    }

    // Lives to the end of the function, so the pupil cursor is given back on normal return and on
    // an exception alike, after restore has dealt with Avis.
    OnePupil pupil;
    d.Avis.setFilter(filter);
    // Drops the letter's filter, then returns to the notice by its saved Num. Database errors are
    // swallowed so that they cannot replace the exception being rethrown below.
    const auto restore = [&] {
        try {
            d.Avis.setFilter(QString());
            d.Avis.locate(u("Num"), numAvis);
        } catch (const db::Error &) {
        }
    };
    try {
        // The letter is dated on the notice's date.
        setPrintDate(date);
        page->preview();
        // Only after preview returns, because the closing reads DateImp while the page is being
        // shown.
        setPrintDate(QDate::currentDate());
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void printDisciplinaryCard()
{
    TData1 &d = *Data1;
    if (!d.eleves.isActive() || d.eleves.isEmpty())
        return;
    TSC_Etat021 form;
    // The card's identity fields come from the current row of eleves, so the cursor is held on
    // this one pupil until the preview returns.
    OnePupil pupil;
    form.QuickRep2.preview();
}

} // namespace pupils
