/*
 * Lays out two A4 portrait pages for candidates of the middle-school exam and has the form's own
 * list built on construction. The registration request and the information sheet both hang a
 * detail band on Table1, one page per row, and are made anew at each call. The request takes its
 * values from Table1, Societe and IMP of the global Data1, which must exist beforehand, and just
 * before each pupil's band prints it sets which options are crossed out. The information sheet is
 * fixed text.
 */
#include "orientation/SC_Etat111.h"

#include "data/Data1.h"
#include "orientation/ExamCandidatePages.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ReportParts.h"

#include <array>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

namespace parts = pupils::parts;
using namespace report;

// A4 is 210 wide; the margins of 10 on each side leave 190.
const qreal width = 190;

void setUpPage(Report &page, const QString &title)
{
    page.setTitle(title);
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);
}

// A line to fill in by hand.
void dottedLine(Band *b, const QString &name, const QRectF &at)
{
    // Only the lowest 1.5 of the box is kept, so the line falls at the foot of the text beside it:
    // a box at y 50 with height 7 gives a strip from 55.5 to 57.
    b->addShape(name, at.adjusted(0, at.height() - 1.5, 0, 0), Shape::Kind::HorizontalLine)
        ->setPen(0.2, Qt::black, Qt::DotLine);
}

// One page per results sheet of Table1.
Band *pupilPage(Report &page, qreal height)
{
    // The height plus any page header has to fit into 277, the A4 height of 297 less both margins:
    // the request uses 24 + 250 = 274.
    Band *detail = page.addDetail(s("DetailBand1"), height, &Data1->Table1);
    detail->setForceNewPage(true);
    return detail;
}

// A line of options after its number and caption; the options that do not apply are crossed
// out by their slash, shown per pupil.
struct ChoiceLine
{
    // In the order of the options passed in, so index 0 is the slash over the first option. The
    // shapes are created on the band; a copy of the struct refers to the same ones.
    QList<Shape *> slashes;
};

// Options are 34 apart from x 54, so a line of four starts them at 54, 88, 122 and 156 and ends at
// 188 of 190; a fifth would leave the page. Elements are named by line and option, such as
// QRShapeO3_2, so each line on a band needs its own number.
ChoiceLine choiceLine(Band *b, int number, qreal y, const char *caption,
                      const QList<const char *> &options)
{
    const QString n = QString::number(number);
    parts::caption(b, s("QRLabelN") + n, {0, y, 9, 7}, QStringLiteral("(%1)").arg(number), 11,
                   false);
    parts::caption(b, s("QRLabelC") + n, {9, y, 43, 7}, s(caption));
    ChoiceLine line;
    qreal x = 54;
    int i = 0;
    for (const char *option : options) {
        const QString id = n + QLatin1Char('_') + QString::number(++i);
        const QRectF at{x, y, 32, 7};
        Label *text = parts::caption(b, s("QRLabelO") + id, at, s(option), 11, false);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        Shape *slash = b->addShape(s("QRShapeO") + id, at.adjusted(4, 0.5, -4, -0.5),
                                    Shape::Kind::Diagonal);
        slash->setPen(0.4);
        line.slashes << slash;
        x += 34;
    }
    return line;
}

class RegistrationRequest : public Report
{
public:
    RegistrationRequest()
        : Report(s("QuickRep3"))
    {
        TData1 &d = *Data1;
        setUpPage(*this, s("طلب التسجيل في إمتحان شهادة التعليم المتوسط"));

        Band *header = addBand(BandType::PageHeader, s("PageHeaderBand1"), 24);
        parts::republic(header, width);
        parts::caption(header, s("QRLabel2"), {0, 9, 90, 7}, s("وزارة التربية الوطنية"));
        parts::caption(header, s("QRLabel3"), {0, 16, 110, 7},
                       s("الديوان الوطني للإمتحانات و المسابقات"));

        Band *b = pupilPage(*this, 250);
        Label *title = parts::caption(
            b, s("QRLabel4"), {0, 0, 136, 8},
            s("طلب التسجيل في إمتحان شهادة التعليم المتوسط دورة جوان "), 11);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // The year is read when the title prints, not when the page is built; the caption ends in
        // a space to receive it.
        title->onPrint = [](QString &text) {
            text += Data1->Societe.field(s("Ann2")).asString();
        };
        officeBox(b);

        const auto line = [&](const char *name, qreal y, const char *caption, qreal x = 0) {
            parts::caption(b, s(name), {x, y, 34, 7}, s(caption), 11);
        };
        const auto field = [&](const char *name, const QRectF &at, const char *fieldName,
                               db::Dataset *dataset) {
            parts::value(b, s(name), at, s(fieldName), dataset);
        };
        line("QRLabel10", 12, "الولايـــــة :");
        field("QRDBText1", {36, 12, 100, 7}, "Wilaya", &d.Societe);
        line("QRLabel11", 20, "مؤسسة التمدرس :");
        field("QRDBText2", {36, 20, 100, 7}, "Nom", &d.Societe);
        line("QRLabel12", 31, "اللقــــب :");
        // Nom is read from two datasets: from Societe it is the school, from Table1 the pupil, so
        // the dataset argument decides what is printed.
        field("QRDBText3", {36, 31, 110, 7}, "Nom", &d.Table1);
        line("QRLabel13", 39, "الإســــم :");
        field("QRDBText4", {36, 39, 110, 7}, "Prenom", &d.Table1);
        line("QRLabel14", 47, "تاريـخ الميـلاد :");
        // Day, month and year each in its box.
        const std::array<std::pair<const char *, const char *>, 3> parts3 = {
            {{"اليوم", "JJ"}, {"الشهر", "MM"}, {"السنة", "AA"}}};
        qreal x = 36;
        int i = 0;
        // The parts start 34 apart, each with a caption of 14 and a box behind it, 14 wide for day
        // and month and 20 for the year. The boxes start at 50, 84 and 118, so the year ends at
        // 138.
        for (const auto &[caption, fieldName] : parts3) {
            const QString n = QString::number(++i);
            parts::caption(b, s("QRLabelD") + n, {x, 47, 14, 7}, s(caption), 10, false);
            const qreal w = i == 3 ? 20 : 14;
            FieldText *box = parts::value(b, s("QRDBTextD") + n, {x + 14, 47, w, 7},
                                          s(fieldName), &d.Table1);
            box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            box->frame().setAll(true);
            x += 34;
        }
        line("QRLabel15", 55, "مكـان الميـلاد :");
        field("QRDBText5", {36, 55, 64, 7}, "LieuNess", &d.Table1);
        line("QRLabel16", 55, "ولايـة الميـلاد :", 102);
        field("QRDBText6", {136, 55, 54, 7}, "wilaya", &d.Table1);
        line("QRLabel17", 63, "العنوان الشخصي :");
        field("QRDBText7", {36, 63, 154, 7}, "adresse", &d.Table1);
        line("QRLabel18", 71, "الجنسيـــــة :");
        field("QRDBText8", {36, 71, 64, 7}, "Natio", &d.Table1);
        line("QRLabel19", 71, "الجنـــس :", 102);
        field("QRDBText9", {136, 71, 54, 7}, "sex", &d.Table1);

        // Only the school's own pupils are registered here: the other kinds of preparation
        // and the handicaps are always crossed out.
        const ChoiceLine preparation = choiceLine(b, 1, 81, "نـوع التحضيـر :",
                                                  {"متمدرس", "حـر", "خاص", "التعليم عن بعد"});
        // All four slashes are visible from the start; hiding the first leaves متمدرس as the one
        // option that stands.
        preparation.slashes[0]->setVisible(false);
        choiceLine(b, 2, 89, "نـوع الإعاقـة :", {"مكفوف", "حركية"});
        // Pairs each value of N_DesisFinal tested below with the line it marks as concerned: 110
        // the Amazigh language, 80 art, 90 music.
        const std::array<std::pair<int, ChoiceLine>, 3> optional = {
            {{110, choiceLine(b, 3, 97, "اللغة الأمازيغية :", {"معني", "غير معني"})},
             {80, choiceLine(b, 4, 105, "التربيةالتشكيلية :", {"معني", "غير معني"})},
             {90, choiceLine(b, 5, 113, "التربية الموسيقية :", {"معني", "غير معني"})}}};

        aptitudeBlock(b, 123);
        declaration(b, 183);
        certification(b, 203);

        // Runs before each pupil's band prints. The array is captured by copy because the local
        // one is gone once the constructor returns; the copied pointers still reach the same
        // shapes.
        b->beforePrint = [optional](bool &) {
            // The optional subject decides which line reads "concerned".
            const db::Field &choice = Data1->Table1.field(s("N_DesisFinal"));
            // A null choice becomes 0, which matches none of the codes, so all three lines then
            // read غير معني.
            const int subject = choice.isNull() ? 0 : int(choice.asInteger());
            for (const auto &[code, line] : optional) {
                const bool concerned = subject == code;
                line.slashes[0]->setVisible(!concerned);
                line.slashes[1]->setVisible(concerned);
            }
        };
    }

private:
    static void officeBox(Band *b)
    {
        const qreal x = 140;
        b->addShape(s("QRShape1"), {x, 0, 50, 28})->setPen(0.3);
        Label *caption = parts::caption(b, s("QRLabel5"), {x, 1, 50, 6},
                                        s("إطار خاص بالإدارة"), 10);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        int i = 0;
        for (const char *entry : {"إحــداث", "حــذف", "تغييـــر"}) {
            // The increment here comes before the names below are made: the first entry sits at y
            // 8 and is QRLabel6 with QRShape2, the last at 21 is QRLabel8 with QRShape4. Raising i
            // only after the names would repeat QRLabel5 and QRShape1.
            const qreal y = 8 + 6.5 * i++;
            parts::caption(b, s("QRLabel") + QString::number(5 + i), {x + 4, y, 28, 6},
                           s(entry), 10, false);
            b->addShape(s("QRShape") + QString::number(1 + i), {x + 36, y + 1, 6, 4})
                ->setPen(0.3);
        }
    }

    // Everything is placed relative to y. From 123 the frame's 56 reaches 179, clear of the
    // declaration at 183. The block reads no data; its dotted lines are for the doctor's
    // handwriting.
    static void aptitudeBlock(Band *b, qreal y)
    {
        b->addShape(s("QRShape10"), {0, y, width, 56})->setPen(0.4);
        Label *title = parts::caption(
            b, s("QRLabel20"), {0, y + 1, width, 7},
            s("بطاقة الكفاءة أو عدم الكفاءة لاجتياز اختبار التربية البدنية والرياضية"), 12);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        parts::caption(b, s("QRLabel21"), {2, y + 9, 46, 7}, s("أنا الممضي أدناه السيد :"), 11,
                       false);
        dottedLine(b, s("QRShape11"), {48, y + 9, 138, 7});
        parts::caption(b, s("QRLabel22"), {2, y + 17, 40, 7}, s("أشهد أن المترشح(ة)"), 11,
                       false);
        parts::caption(b, s("QRLabel23"), {44, y + 17, 60, 7}, s("المذكور(ة) إسمه(ها) أعلاه"),
                       11, false);
        parts::caption(b, s("QRLabel24"), {2, y + 25, 27, 7}, s("قرار الطبيب"), 11);
        dottedLine(b, s("QRShape12"), {30, y + 25, 60, 7});
        parts::caption(b, s("QRLabel25"), {92, y + 25, 80, 7},
                       s("( أكتب العبارة : كفء أو غير كفء )"), 10, false);
        parts::caption(b, s("QRLabel26"), {2, y + 33, 14, 7}, s("بـــــ :"), 11);
        dottedLine(b, s("QRShape13"), {16, y + 33, 50, 7});
        parts::caption(b, s("QRLabel27"), {70, y + 33, 12, 7}, s("في :"), 11);
        dottedLine(b, s("QRShape14"), {82, y + 33, 40, 7});
        parts::caption(b, s("QRLabel28"), {2, y + 42, 20, 6}, s("هام جدا :"), 10);
        parts::caption(b, s("QRLabel29"), {22, y + 42, 160, 6},
                       s("تملأ هذه البطاقة إجباريا من طرف طبيب الصحة المدرسية"), 10, false);
        parts::caption(b, s("QRLabel30"), {22, y + 48, 160, 6},
                       s("بالنسبة للمتمدرسين و طبيب مخلف بالنسبة للأحرار"), 10, false);
    }

    static void declaration(Band *b, qreal y)
    {
        parts::caption(b, s("QRLabel31"), {0, y, width, 7},
                       s("أشهد أنني ملأت هذه الإستمارة بنفسي و أن المعلومات الواردة فيها صحيحة"),
                       11, false);
        parts::caption(b, s("QRLabel32"), {0, y + 9, 12, 7}, s("يوم :"), 11);
        dottedLine(b, s("QRShape15"), {12, y + 9, 50, 7});
        Label *sign = parts::caption(b, s("QRLabel33"), {130, y + 9, 60, 7},
                                     s("توقيع المترشح(ة)"), 11);
        sign->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // The block that closes the page: from y 203 the director's name ends at 203 + 47 = 250,
    // exactly the band's height, so nothing can be added below or moved down without changing the
    // band.
    static void certification(Band *b, qreal y)
    {
        TData1 &d = *Data1;
        Memo *text = b->addMemo(
            s("QRMemo1"), {0, y, width, 13},
            s("أنـا الممضي أسفلـه أشهـد أن المترشـح(ة) يزاول دراستـه في السنـة الرابعـة متوسـط "
              "بالمؤسسـة وأؤكـد أن المعلومـات المسجلـة على هذه الإستمـارة قد راقبتهـا."));
        text->setFont(parts::font(), 11, false);
        text->setWordWrap(true);
        parts::caption(b, s("QRLabel34"), {0, y + 15, 14, 7}, s("بـــــ :"), 11);
        parts::value(b, s("QRDBText10"), {14, y + 15, 50, 7}, s("Commune"), &d.Societe, 11);
        parts::caption(b, s("QRLabel35"), {66, y + 15, 12, 7}, s("في :"), 11);
        parts::value(b, s("QRDBText11"), {78, y + 15, 30, 7}, s("DateImp"), &d.IMP, 11);
        Label *head = parts::caption(b, s("QRLabel36"), {126, y + 15, 64, 7},
                                     s("ختم و إمضاء رئيس المؤسسة"), 11);
        head->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        Image *signature = b->addImage(s("QRDBImage1"), {133, y + 23, 50, 16});
        signature->setField(s("Signature"), &d.Societe);
        FieldText *director = parts::value(b, s("QRDBText12"), {126, y + 40, 64, 7},
                                           s("Direct"), &d.Societe, 11);
        director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
};

// Prints the same text on a new page for each row of Table1; the table only sets the number of
// copies.
class InformationSheet : public Report
{
public:
    InformationSheet()
        : Report(s("QuickRep5"))
    {
        setUpPage(*this, s("خاص بالمترشحين الأحرار"));
        Band *b = pupilPage(*this, 160);
        Label *title = parts::caption(b, s("QRLabel1"), {0, 0, width, 9},
                                      s("خاص بالمترشحين الأحرار"), 16);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        parts::caption(b, s("QRLabel2"), {0, 14, width, 7},
                       s("يتم سحب ملف التسجيل من مديرية التربية الموجودة في ولاية إقامة "
                         "المترشح(ة)"),
                       11, false);
        Label *file = parts::caption(b, s("QRLabel3"), {0, 25, width, 8}, s("تكوين الملف"), 14);
        file->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Eight printed lines for seven points: the third point is split by hand into two entries,
        // and the loop below relies on its second half being the fourth entry.
        const QList<const char *> items = {
            "1 - إستمارة التسجيل في شهادة التعليم الأساسي تملأ من طرف المترشح(ة)  (نموذج مرفق)",
            "2 - شهادة الميلاد",
            "3 - شهادة مدرسية للسنة التاسعة أساسي أو الرابعة متوسط صدرت عن المؤسسة الأصلية أو عن "
            "الديوان الوطني",
            "للتعليم و التكوين عن بعد  (تقدم النسخة الأصلية للشهادة و لا تقبل النسخ المصورة)",
            "4 - توقيع بطاقة إختبار التربية البدنية و الرياضية موقعة من طرف طبيب يثبت فيها كفاءة "
            "أو عدم كفاءة المترشح(ة)",
            "5 - تدفع رسوم الإمتحان  (2000 د.ج)  لدى المؤسسة التي تعينها مديرية التربية",
            "6 - ظرفان عليهما العنوان الشخصي للمترشح(ة) و يحملاني طابع بريدي",
            "7 - المعوقون (حركيا-بصريا) توقع استمارة الإعاقة من طرف طبيب مختص وترسل مع ملف "
            "التسجيل"};
        qreal y = 28;
        int i = 0;
        for (const char *item : items) {
            ++i;
            // The second line of the third item follows it closely.
            y += i == 4 ? 6 : 9;
            const qreal x = i == 4 ? 8 : 0;
            parts::caption(b, s("QRLabel") + QString::number(3 + i), {x, y, width - x, 7},
                           s(item), 10.5, false);
        }
    }
};

} // namespace

std::unique_ptr<Report> TSC_Etat111::QuickRep3(const pupils::ReportOptions &)
{
    return std::make_unique<RegistrationRequest>();
}

std::unique_ptr<Report> TSC_Etat111::QuickRep5(const pupils::ReportOptions &)
{
    return std::make_unique<InformationSheet>();
}

TSC_Etat111::TSC_Etat111()
    : orientation::candidates::Form(orientation::candidates::Sheet::A4)
    , QuickRep1(s("QuickRep1"))
{
    // QuickRep1 is a member laid out once with the form, unlike the two pages above, which are
    // created afresh at each call.
    orientation::candidates::pages::languageList(QuickRep1, Juin, Sport);
}

TSC_Etat111::~TSC_Etat111() = default;
