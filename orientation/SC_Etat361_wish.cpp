// The wish card of the wish cards and age tables form.
#include "orientation/SC_Etat361.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ReportParts.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

namespace parts = pupils::parts;
using namespace report;

// Two cards across the landscape page.
const qreal cardWidth = 136;
// The sheet is 297 wide less two margins of 8, so 281, and 2 * 136 + 9 fills it exactly: a wider
// card or gap needs narrower margins.
const qreal spacing = 9;

// Each row of Table1 prints one framed card, built as a single detail band whose pieces sit at
// fixed positions. Data fields cover the pupil's identity, the exam year, the exam branch and the
// date; the wishes, the optional subject and the signature are left to be filled in by hand.
class WishCard : public Report
{
public:
    WishCard()
        : Report(s("QuickRep2"))
    {
        TData1 &d = *Data1;
        setTitle(s("بطاقة الرغبة"));
        setPaper(Paper::A4, QPageLayout::Landscape);
        setMargins(8, 8, 8, 8);
        setFont(parts::font(), 10);
        // Across puts the second row of the table beside the first, not below it.
        setColumns(2, spacing, ColumnOrder::Across);

        // With 210 - 16 = 194 of usable height, a band of 192 leaves room for one row of cards, so
        // a sheet holds two.
        Band *b = addDetail(s("DetailBand1"), 192, &d.Table1);
        b->addShape(s("QRShape1"), {0, 0, cardWidth, 190})->setPen(0.4);
        // One counter numbers captions, fields, boxes and the fraction's rule alike, so no two of
        // them share a number. Adding a piece in the middle shifts the names of those after it.
        // The outer frame has the fixed name QRShape1, which stays free because the first caption
        // takes number 1.
        int n = 0;
        const auto text = [&](const QRectF &at, const char *caption, qreal size = 10,
                              bool bold = false) {
            return parts::caption(b, s("QRLabel") + QString::number(++n), at, s(caption), size,
                                  bold);
        };
        const auto field = [&](const QRectF &at, const char *name, db::Dataset *dataset) {
            return parts::value(b, s("QRDBText") + QString::number(++n), at, s(name), dataset,
                                10);
        };
        // The box is 5 high and starts 1 below the line's top, so its foot meets the foot of a
        // caption 6 high at the same y.
        const auto box = [&](qreal x, qreal y) {
            b->addShape(s("QRShape") + QString::number(++n), {x, y + 1, 6, 5})->setPen(0.3);
        };
        const auto centred = [](TextElement *e) {
            e->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        };

        // The heading.
        centred(text({0, 2, cardWidth, 6}, "الجمهورية الجزائرية الديمقراطية الشعبية", 10, true));
        text({3, 9, 60, 6}, "وزارة التربية الوطنية", 10, true);
        text({86, 9, 20, 6}, "دورة جوان", 10, true);
        field({106, 9, 27, 6}, "Ann2", &d.Societe);
        text({3, 15, 80, 6}, "الديوان الوطني للإمتحانات و المسابقات", 10, true);
        text({86, 15, 10, 6}, "فرع ", 10, true);
        field({96, 15, 37, 6}, "Examant", &d.Prefers);

        // The pupil.
        text({3, 23, 14, 6}, "اللقب :", 10, true);
        field({17, 23, 36, 6}, "Nom", &d.Table1);
        text({54, 23, 14, 6}, "الإسم :", 10, true);
        field({68, 23, 32, 6}, "Prenom", &d.Table1);
        text({100, 23, 15, 6}, "القسم :", 10, true);
        field({115, 23, 19, 6}, "Class", &d.Table1);
        text({3, 30, 28, 6}, "تاريخ الإزدياد :", 10, true);
        field({31, 30, 22.5, 6}, "DateNess", &d.Table1);
        text({54, 30, 8, 6}, "بـ :", 10, true);
        field({62, 30, 34, 6}, "LieuNess", &d.Table1);
        text({97, 30, 12, 6}, "ولاية :", 10, true);
        field({109, 30, 26, 6}, "wilaya", &d.Table1);
        text({3, 37, 29, 6}, "القسم المكرر :", 10, true);
        field({32, 37, 30, 6}, "ReClass", &d.Table1);

        // The admission rule.
        text({3, 45, 131, 6},
             "يقبل  تلقائيا  في السنة الأولى من التعليم الثانوي كل تلميذ تحصل على ش.ت.م أما "
             "بالنسبة",
             9);
        text({3, 51, 131, 6},
             "للتلاميذ الذين لم يستوفوا هذا الشرط فيضاف المعدل السنوي لنتائج التقويم المستمر "
             "للسنة 4م",
             9);
        text({8, 62, 33, 6}, "معدل القبول =", 10, true);
        centred(text({42, 58, 54, 6}, "المعدل السنوي + معدل ش.ت.م", 10));
        // The fraction is three pieces on one axis: the text boxes run from 42 to 96 and the rule
        // from 46 to 92, both centred on 69. Move them together.
        b->addShape(s("QRShape") + QString::number(++n), {46, 64, 46, 1},
                    Shape::Kind::HorizontalLine)
            ->setPen(0.3);
        centred(text({42, 65, 54, 6}, "2", 10));
        text({100, 62, 20, 6}, "10 =<", 10, true);

        // The wishes, numbered by hand.
        text({3, 75, 131, 6},
             "بعد التشاور مع أوليائي وقع إختياري على الترتيب التالي (2.1) للجذعين المشتركين", 9,
             true);
        const QList<const char *> streams = {"جذع مشترك علوم وتكنولوجية", "جذع مشترك آداب",
                                             "تعليم مهني", "تكوين مهني"};
        // Two wishes to a line, filled across: i = 3 gives x = 72 and y = 82 + 8 * 1 = 90. Its
        // caption runs from 80 to 135, just inside the card's 136.
        for (int i = 0; i < streams.size(); ++i) {
            const qreal x = i % 2 == 0 ? 6 : 72;
            const qreal y = 82 + 8 * (i / 2);
            box(x, y);
            text({x + 8, y, 55, 6}, streams[i]);
        }

        // The references.
        const QList<const char *> references = {
            "المرجع : المنشور رقم 299 المؤرخ في 12-03-2000 و المتعلق بتحضير الدخول المدرسي",
            "المنشور رقم 05/6.0.0/40 المؤرخ في 27 مارس 2005 و المتعلق بإجراءات إنتقالية خاصة",
            "بالقبول في السنة أولى ثانوي",
            "المنشور رقم : 05/6.0.0/43 المؤرخ في 27 مارس 2005 المتضمن تعديل بطاقات الرغبات",
            "و بطاقة المتابعة و التوجيه"};
        qreal y = 100;
        for (const char *line : references) {
            text({3, y, 131, 5}, line, 8);
            y += 5.5;
        }

        // The optional subject, ticked by hand.
        text({3, 131, 54, 6}, "المادة الإختيارية في ش.ت.م :", 10, true);
        box(58, 131);
        text({66, 131, 25, 6}, "ت.تشكيلية");
        box(94, 131);
        text({102, 131, 25, 6}, "ت.موسيقية");

        text({3, 142, 16, 6}, "التاريخ", 10, true);
        field({19, 142, 30, 6}, "DateImp", &d.IMP);
        centred(text({88, 142, 44, 6}, "إمضاء الولي", 10, true));

        text({3, 166, 40, 6}, "تنبـــــــــــــه", 10, true);
        text({3, 173, 131, 6},
             "في حالة ما إذا لم تسمح نتائجك المدرسية بتوجيهك حسب رغبتك الأولى،", 9);
        text({3, 179, 131, 6}, "فإنك ستوجه حسب رغبتك الثانية", 9);
    }
};

} // namespace

std::unique_ptr<Report> TSC_Etat361::QuickRep2(const pupils::ReportOptions &)
{
    return std::make_unique<WishCard>();
}
