/*
 * Lays out the printed pages of the exam candidates: the figures table, the certified list and the
 * list by languages. The first two are placed in millimetres on an A4 landscape body and, for A3,
 * scaled as a whole by enlarge once everything is on the page. School data is bound to the tables
 * of Data1, which must exist by then, and the list lines to the datasets handed in. The cells Q1
 * to Q12 are created empty and get their numbers later by name.
 */
#include "orientation/ExamCandidatePages.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"

namespace orientation::candidates::pages {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// The pages are designed on the body of an A4 landscape sheet.
constexpr qreal width = 277;
// An A4 landscape sheet is 297 mm wide, and 297 - 2 * 10 gives the 277 of width, so the two
// constants change together.
constexpr qreal margin = 10;

// Where the two forms' wording differs.
struct Wording
{
    const char *optionsRow;
    const char *listTitle;
    const char *numberColumn;
    const char *certifyFirst;
    const char *certifySecond;
};

// Both sets are static, so the returned reference stays good after the call. They hold UTF-8
// literals, which the callers turn into QString with s().
const Wording &wording(Sheet sheet)
{
    static const Wording a4{
        "التشكيلية أو الموسيقية",
        "قائمة المترشحين المسجلين في امتحان شهادة التعليم المتوسط دورة :",
        "الرقم",
        "مدير المؤسسة، أشهد أن المترشحين المسجلين على هذه القائمة يزاولون دراستهم",
        "بالمؤسسة في السنة الرابعةمن التعليم المتوسط، وأن المعلومات المقدمة صحيحة و مراقبة من "
        "طرفنا."};
    static const Wording a3{
        "الفنية والتشكيلية أو الموسيقية",
        "قائمة المترشحين المسجلين المسجلين في امتحان شهادة التعليم المتوسط دورة :",
        "رقم الترتيب",
        "مدير المؤسسة، أشهد أن المترشحين المسجلين على هذه القائمة يزاولون دراستهم بالمؤسسة في "
        "السنة الرابعة",
        "من التعليم المتوسط، وأن المعلومات المقدمة صحيحة و مراقبة من طرفنا."};
    return sheet == Sheet::A3 ? a3 : a4;
}

// Reads the year when the label is printed, not when the page is laid out, so the record of
// Societe current at that moment decides it. A space parts it from the caption.
void appendYear(Label *label)
{
    label->onPrint = [](QString &text) {
        text += QLatin1Char(' ') + Data1->Societe.field(s("Ann2")).asString();
    };
}

Label *centred(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size)
{
    Label *label = parts::caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// A3 carries the A4 page enlarged: the same elements at the same places of a larger body,
// in larger type.
void setUpSheet(Report &page, const QString &title, Sheet sheet)
{
    // The margins stay 10 mm on both sheets, so an A3 body is 400 mm wide and not an exact
    // enlargement of the 277 of A4; enlarge works out the factor from the real body.
    page.setTitle(title);
    page.setPaper(sheet == Sheet::A3 ? Paper::A3 : Paper::A4, QPageLayout::Landscape);
    page.setMargins(margin, margin, margin, margin);
    page.setFont(parts::font(), 12);
}

// Scales the bands and elements that exist at the time of the call, so it has to be the last step
// of a page: anything added later would keep its A4 size.
void enlarge(Report &page, Sheet sheet)
{
    if (sheet != Sheet::A3)
        return;
    // On A3 landscape the body is 420 - 20 = 400 wide, so k is 400 / 277, about 1.44. The title
    // band of 186 then becomes about 269 high, within the 277 that A3 leaves between its margins.
    const qreal k = page.bodyRect().width() / width;
    for (Band *band : page.bands()) {
        band->setHeight(band->height() * k);
        for (Element *element : band->elements()) {
            const QRectF at = element->geometry();
            element->setGeometry({at.x() * k, at.y() * k, at.width() * k, at.height() * k});
            // Shapes have no font and are only moved and resized. The type size must be set in
            // points: pointSizeF gives -1 for a font sized in pixels.
            if (auto *text = dynamic_cast<TextElement *>(element)) {
                QFont font = text->font();
                font.setPointSizeF(font.pointSizeF() * k);
                text->setFont(font);
            }
        }
    }
}

// "بـــــ :" commune, "في :" print date at the start side; the director at the end side.
void signature(Band *band, qreal y)
{
    // The block is 15 high from y, as the director's name starts 8 lower and is 7 high. It runs
    // from 157 to 172 in the title band of 186 and from 22 to 37 in the footer of 38, so both
    // bands have room for it.
    TData1 &d = *Data1;
    parts::caption(band, s("QRLabelBi"), {0, y, 15, 7}, s("بـــــ :"));
    parts::value(band, s("QRDBTextCommune2"), {15, y, 60, 7}, s("Commune"), &d.Societe);
    parts::caption(band, s("QRLabelFi"), {77, y, 12, 7}, s("في :"));
    parts::value(band, s("QRDBTextDate"), {89, y, 35, 7}, s("DateImp"), &d.IMP);
    centred(band, s("QRLabelDirecteur"), {width - 80, y, 80, 7}, s("المــــــديــــر"), 12);
    FieldText *name = parts::value(band, s("QRDBTextDirect2"), {width - 80, y + 8, 80, 7},
                                   s("Direct"), &d.Societe);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

// A framed cell of the figures table.
template<typename T>
T *framed(T *element)
{
    // Returns the element it was given, so it can be wrapped round the call that creates it. T
    // needs setAlignment and frame.
    element->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    element->frame().setAll(true);
    return element;
}

} // namespace

// The whole page is one title band, 186 high out of the 190 that A4 landscape leaves between the
// margins. What is added must fit into the remaining 4 or into gaps.
void figuresPage(Report &page, Sheet sheet)
{
    TData1 &d = *Data1;
    setUpSheet(page, s("الإحصائيات الإجمالية للمؤسسة"), sheet);
    Band *b = page.addBand(BandType::Title, s("QRBand1"), 186);

    parts::republic(b, width);
    parts::caption(b, s("QRLabel2"), {0, 8, 90, 7}, s("وزارة التربية الوطنية"));
    parts::caption(b, s("QRLabel3"), {0, 15, 92, 7}, s("الديوان الوطني للإمتحانات و المسابقات"));
    parts::caption(b, s("QRLabel4"), {93, 15, 10, 7}, s("فرع"));
    parts::value(b, s("QRDBTextExamant"), {103, 15, 70, 7}, s("Examant"), &d.Prefers);
    appendYear(centred(b, s("QRLabelTitre"), {0, 24, width, 10},
                       s("قائمة التلاميذ المترشحين لشهادة التعليم المتوسط") + s(" لدورة جوان"),
                       16));

    // The school and the head's certification.
    parts::caption(b, s("QRLabel5"), {0, 37, 28, 7}, s("المؤسسة :"));
    parts::value(b, s("QRDBTextNom"), {28, 37, 120, 7}, s("Nom"), &d.Societe);
    parts::caption(b, s("QRLabel6"), {155, 37, 25, 7}, s("البلدية :"));
    parts::value(b, s("QRDBTextCommune"), {180, 37, 97, 7}, s("Commune"), &d.Societe);
    parts::caption(b, s("QRLabel7"), {0, 44, 28, 7}, s("الولاية :"));
    parts::value(b, s("QRDBTextWilaya"), {28, 44, 120, 7}, s("Wilaya"), &d.Societe);
    parts::caption(b, s("QRLabel8"), {0, 51, 60, 7}, s("أنا الممضي أسفله السيد :"));
    parts::value(b, s("QRDBTextDirect"), {60, 51, 80, 7}, s("Direct"), &d.Societe);
    parts::caption(b, s("QRLabel9"), {142, 51, 25, 7}, s("مدير(ة) :"));
    parts::caption(b, s("QRLabel10"), {0, 58, width, 7},
                   s("أشهد أن المترشحين المسجلين على هذه القائمة يزاولون فعلا دراستهم بالمؤسسة في "
                     "السنة الرابعة متوسط"),
                   12, false);
    parts::caption(b, s("QRLabel11"), {0, 65, width, 7},
                   s("و أن المعلومات المحررة على هذه الإستمارة صحيحة و مراقبة من طرفنا."), 12,
                   false);

    // Four rows of three cells under their sub-headings, the row's caption at the start side.
    centred(b, s("QRLabel12"), {0, 74, width, 8}, s("الإحصائيات الإجمالية للمؤسسة"), 14);
    struct Row
    {
        QStringList caption;
        QStringList cells;
    };
    // The cells follow the order of Figures::labels, numbered across a row and then down: the
    // second row holds Q4 to Q6, plastic arts, music and their sum. Moving a row or a cell here
    // without the same move there puts numbers under the wrong heading.
    const Row rows[] = {
        {{s("عدد المترشحين")}, {s("ذكور"), s("إناث"), s("المجموع")}},
        {{s("عدد المترشحين في التربية"), s(wording(sheet).optionsRow)},
         {s("تربية تشكيلية"), s("تربية موسيقية"), s("المجموع")}},
        {{s("حالات الإعاقة")}, {s("بصرية"), s("حركية"), s("المجموع")}},
        {{s("عدد المترشحين المعفيين "), s("من التربية البدنية والرياضية")},
         {s("ذكور"), s("إناث"), s("المجموع")}},
    };
    const qreal captionWidth = 80;
    const qreal cellWidth = 45;
    // Centres the table: (277 - 80 - 3 * 45) / 2 leaves 31 on either side.
    const qreal x0 = (width - captionWidth - 3 * cellWidth) / 2;
    const qreal rowHeight = 17;
    qreal y = 83;
    int q = 0;
    int r = 0;
    for (const Row &row : rows) {
        ++r;
        // The caption's lines one under the other in its framed cell.
        const QString id = QString::number(r);
        b->addShape(s("QRShapeRow") + id, {x0, y, captionWidth, rowHeight})->setPen(0.2);
        const qreal line = rowHeight / row.caption.size();
        for (qsizetype i = 0; i < row.caption.size(); ++i) {
            centred(b, s("QRLabelRow") + id + QLatin1Char('_') + QString::number(i + 1),
                    {x0, y + i * line, captionWidth, line}, row.caption[i], 12);
        }
        qreal x = x0 + captionWidth;
        for (const QString &heading : row.cells) {
            // q runs on over all the rows and is not reset, which gives the names Q1 to Q12, while
            // r numbers the rows.
            ++q;
            const QString n = QString::number(q);
            framed(parts::caption(b, s("QRLabelH") + n, {x, y, cellWidth, 8}, heading, 11));
            // The value cell takes the 9 left under the heading of 8. Form::countFigures finds it
            // by the name "Q" and its number, so the name must stay as it is.
            framed(parts::caption(b, s("Q") + n, {x, y + 8, cellWidth, rowHeight - 8},
                                  QString(), 13));
            x += cellWidth;
        }
        y += rowHeight;
    }
    // Four rows of 17 from 83 bring y to 151, so the signature starts at 157.
    signature(b, y + 6);
    enlarge(page, sheet);
}

// The lines are bound to juin, which must live as long as the page. In Form it does: Juin is
// declared before QuickRep6 and so is destroyed after it.
void certifiedList(Report &page, Sheet sheet, db::Dataset &juin)
{
    TData1 &d = *Data1;
    const Wording &words = wording(sheet);
    setUpSheet(page, s("قائمة المترشحين لدورة حوان"), sheet);

    Band *top = page.addBand(BandType::PageHeader, s("QRBand1"), 19);
    appendYear(centred(top, s("QRLabelTitre"), {0, 0, width, 9}, s(words.listTitle), 14));
    parts::caption(top, s("QRLabel2"), {0, 11, 28, 7}, s("المؤسسة :"));
    parts::value(top, s("QRDBTextNom"), {28, 11, 90, 7}, s("Nom"), &d.Societe);
    parts::caption(top, s("QRLabel3"), {120, 11, 18, 7}, s("الرمز :"));
    parts::caption(top, s("QRLabel4"), {160, 11, 26, 7}, s("المقاطعة :"));
    // The district is not bound to a field; a dotted line from 186 to 220 takes the place of its
    // value.
    top->addShape(s("QRShape1"), {186, 16.5, 34, 0.5}, Shape::Kind::HorizontalLine)
        ->setPen(0.2, Qt::black, Qt::DotLine);
    parts::caption(top, s("QRLabel5"), {222, 11, 20, 7}, s("الولاية :"));
    parts::value(top, s("QRDBTextWilaya"), {242, 11, 35, 7}, s("Wilaya"), &d.Societe);

    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 10);
    Band *row = page.addDetail(s("QRBand3"), 7, &juin);
    // The widths add up to 277, the full body, so widening one column means narrowing another.
    // DateLieu is a calculated field that birthText fills.
    pupils::lists::columns(head, 0, row, &juin,
                           {{s(words.numberColumn), 24, s("#")},
                            {s("رقم الملف"), 22, s("NumDosBEF")},
                            {s("الإسم"), 32, s("Prenom")},
                            {s("اللقب"), 32, s("Nom")},
                            {s("تاريخ و مكان الإزدياد"), 52, s("DateLieu")},
                            {s("الولاية"), 28, s("Wilaya")},
                            {s("الجنسية"), 22, s("Natio")},
                            {s("العنوان الشخصي"), 65, s("Adresse")}},
                           10);
    // A long address takes more lines, never more width.
    auto *address = page.element<TextElement>(s("QRDBTextC8"));
    // C8 is the address because it is the eighth column above; a column put in before it changes
    // the number to look for. The size of 9 is set before enlarge, which makes it about 13 on A3.
    address->setFont(parts::font(), 9);
    address->setWordWrap(true);
    address->setAutoStretch(true);

    Band *foot = page.addBand(BandType::PageFooter, s("QRBand4"), 38);
    parts::caption(foot, s("QRLabel6"), {0, 1, 60, 7}, s("أنا الممضي أسفله السيد :"));
    parts::value(foot, s("QRDBTextDirect"), {60, 1, 80, 7}, s("Direct"), &d.Societe);
    parts::caption(foot, s("QRLabel7"), {0, 8, width, 7}, s(words.certifyFirst), 11, false);
    parts::caption(foot, s("QRLabel8"), {0, 14, width, 7}, s(words.certifySecond), 11, false);
    signature(foot, 22);
    enlarge(page, sheet);
}

// Has one paper size only, so it takes no Sheet and does not go through enlarge. It sets up the
// page itself because setUpSheet is made for landscape.
void languageList(Report &page, db::Dataset &juin, db::Dataset &sport)
{
    TData1 &d = *Data1;
    const qreal portrait = pupils::lists::portraitWidth;
    page.setTitle(s("قائمة المترشحين لـ ش.ت.م حسب اللغات"));
    page.setCustomSize({210, 279});
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(margin, margin, margin, margin);
    page.setFont(parts::font(), 11);

    Band *top = page.addBand(BandType::Title, s("QRBand1"), 42);
    parts::caption(top, s("QRLabel1"), {0, 0, 36, 7}, s("مديريــة التربيــة"));
    parts::value(top, s("QRDBText1"), {36, 0, 60, 7}, s("Wilaya"), &d.Societe);
    parts::caption(top, s("QRLabel2"), {0, 7, 90, 7}, s("وزارة التربية الوطنية"));
    parts::value(top, s("QRDBText2"), {0, 14, 120, 7}, s("Nom"), &d.Societe);
    parts::value(top, s("QRDBText3"), {0, 21, 120, 7}, s("Commune"), &d.Societe);
    Label *title = parts::caption(
        top, s("QRLabelTitre"), {0, 30, portrait, 9},
        s("قائمة التلاميذ المترشحين لشهادة التعليم المتوسط") + s(" لدورة جوان"), 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    appendYear(title);

    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 12);
    Band *row = page.addDetail(s("QRBand3"), 7, &juin);
    // The widths add up to 190, the 210 of the paper less two margins of 10. MA alone comes from
    // sport, so that dataset must follow the current row of juin; Form links the two through
    // S_Juin.
    pupils::lists::columns(head, 0, row, &juin,
                           {{s("الرقم"), 11, s("#")},
                            {s("رمز التلميذ"), 20, s("Mat")},
                            {s("اللقب"), 29, s("Nom")},
                            {s("الإسم"), 28, s("Prenom")},
                            {s("تاريخ الإزدياد"), 24, s("DateNess")},
                            {s("مكان الإزدياد"), 30, s("Lieuness")},
                            {s("العلامة"), 16, s("MA"), {}, {}, s("0.00"), &sport},
                            {s("اللغة الأجنبية الأولى"), 32, s("Langue1")}},
                           12);
    grades::averagelists::signatureAfterLastLine(page, row, &juin, portrait - 70);
}

} // namespace orientation::candidates::pages
