// The honours report form: the distinction and sanction lists and the certificates.
#include "grades/SC_Etat191.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "grades/Distinctions.h"
#include "platform/db/Database.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

// Decodes a string literal as UTF-8. The captions below are Arabic, so the source must stay saved
// in UTF-8 or they print garbled.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// Printable widths in millimetres once setUp has taken its margins of 10 on each side: 210 - 20 =
// 190 upright, 297 - 20 = 277 on its side. A change of margins there has to be carried over here.
constexpr qreal portrait = 190;
constexpr qreal landscape = 277;

// Common page settings of the list and the certificates. The margins are the ones the two width
// constants assume.
void setUp(Report &page, const char *title, Paper paper, QPageLayout::Orientation orientation)
{
    page.setTitle(u(title));
    page.setPaper(paper, orientation);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);
}

} // namespace

// Data1 must exist before this form is constructed, since the build methods dereference it and
// hand its tables to the bands. PH and StatIjaza are declared ahead of the reports, so they are
// constructed first and destroyed last, and the bands that point at them never outlive them. Some
// print handlers capture this, so the object has to stay at one address.
TSC_Etat191::TSC_Etat191()
    : PH(&db::Database::work(), QStringLiteral("PH"))
    , StatIjaza(&db::Database::work(), QStringLiteral("StatIjaza"))
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep5(QStringLiteral("QuickRep5"))
    , QuickRep7(QStringLiteral("QuickRep7"))
{
    PH.setName(QStringLiteral("PH"));
    // Both work tables are read in the order of N. For StatIjaza that order also decides which
    // four levels get pies on the statistics page.
    PH.setIndexFieldNames(QStringLiteral("N"));
    StatIjaza.setName(QStringLiteral("StatIjaza"));
    StatIjaza.setIndexFieldNames(QStringLiteral("N"));
    buildList();
    buildCertificates();
    buildPhotoSheet();
    buildStatistics();
    // The static builder takes its page as an argument, so the form's own copy and a copy printed
    // alone share one layout.
    buildSuccessCertificate(QuickRep3);
}

// Offers the text to all five pages, so one call fills every label of that name: "Titre", for
// instance, is on both the list and the photograph sheet.
void TSC_Etat191::setText(const QString &label, const QString &text)
{
    for (Report *page : {&QuickRep1, &QuickRep2, &QuickRep3, &QuickRep5, &QuickRep7})
        page->setText(label, text);
}

// Builds the field name from the number, so term 2 gives "Mm2"; only 1 to 3 match the fields the
// header names. Call it before printing: until then both averages stay bound to Mm1 and the term
// labels are blank.
void TSC_Etat191::setTerm(int term)
{
    const QString average = QStringLiteral("Mm%1").arg(term);
    // The two elements are found by name and used without a check, so these names must match the
    // ones given in buildList, where the average is column 7, and in buildCertificates.
    QuickRep1.element<FieldText>(u("QRDBText7"))->setField(average);
    QuickRep2.element<FieldText>(u("QRDBTextMoy"))->setField(average);
    // "Trim" is on the list and the photograph sheet, "TrimNom" on the certificates and the
    // statistics.
    setText(u("Trim"), QString::number(term));
    setText(u("TrimNom"), grades::distinctions::termName(term));
}

// Lays out the list: a title, a heading row, one line for each row of Table1, and a closing block.
// The heading and the line are built in the same loop, so their columns cannot drift apart.
void TSC_Etat191::buildList()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    setUp(page, "قائمة التلاميذ المجازين", Paper::A4, QPageLayout::Portrait);

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 56);
    parts::ministryHeading(title);
    // Left empty here; the caller supplies the text through setText, as it does for "Trim" below.
    Label *caption = parts::caption(title, u("Titre"), {0, 30, portrait, 9}, {}, 16);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(title, u("QRLabel5"), {0, 44, 36, 7}, u("السنة الدراسية :"));
    parts::value(title, u("QRDBText5"), {36, 44, 30, 7}, u("annee"), &d.Societe);
    parts::caption(title, u("QRLabel6"), {70, 44, 24, 7}, u("المستوى :"));
    parts::value(title, u("QRDBText6"), {94, 44, 40, 7}, u("Label"), &d.Divs2);
    parts::caption(title, u("QRLabel9"), {140, 44, 18, 7}, u("الفصل :"));
    parts::caption(title, u("Trim"), {158, 44, 10, 7}, {}, 12, false);

    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 10);
    head->setBackground(QColor(221, 221, 221));
    struct Column
    {
        const char *caption;
        const char *field;
        qreal width;
    };
    // A null field marks the row number column, which has no data behind it. The widths add up to
    // 184 of the 190 available, so a new column has 6 mm to spare before others must shrink.
    // Moving the average from seventh place breaks both the mask test below and the name setTerm
    // looks up.
    const Column columns[] = {{"الرقم", nullptr, 12},         {"رمز التلميذ", "Mat", 24},
                              {"اللقب", "Nom", 36},           {"الإسم", "Prenom", 36},
                              {"تاريخ الإزدياد", "DateNess", 28}, {"القسم", "Class", 22},
                              {"المعدل الفصلي", "Mm1", 26}};
    Band *detail = page.addDetail(u("QRBand3"), 7, &d.Table1);
    qreal x = 0;
    int n = 1;
    for (const Column &c : columns) {
        parts::heading(head, QStringLiteral("QRLabelH%1").arg(n), {x, 0, c.width, 10},
                       u(c.caption));
        if (c.field) {
            FieldText *f = parts::cell(detail, QStringLiteral("QRDBText%1").arg(n),
                                       {x, 0, c.width, 7}, u(c.field), &d.Table1);
            // Column 7 is the average, the one column here that takes a number format.
            if (n == 7)
                f->setMask(u("00.00"));
        } else {
            // The row number is not made by parts::cell, so it gets its centring and border here.
            SystemData *number = detail->addSystemData(u("QRSysData1"), {x, 0, c.width, 7},
                                                       SystemData::Kind::RecordNumber);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
        }
        // Each column starts where the last one ended: the number covers 0 to 12, the code 12 to
        // 36, the surname 36 to 72, and the average ends at 184.
        x += c.width;
        ++n;
    }

    Band *sign = page.addBand(BandType::Summary, u("QRBand4"), 40);
    parts::closingBlock(sign, 110, 6);
}

// Lays out one certificate as a single detail band over Table1, so the report repeats it for each
// pupil. The text is a run of fixed captions with values set in the gaps between them; changing a
// caption's width means moving the value that follows it.
void TSC_Etat191::buildCertificates()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    setUp(page, "شهادات الإجازات", Paper::A4, QPageLayout::Landscape);

    // 185 of the 190 mm that a landscape A4 sheet leaves between its margins, so one certificate
    // fills a page.
    Band *detail = page.addDetail(u("QRBand1"), 185, &d.Table1);
    detail->setForceNewPage(true);
    detail->frame().setAll(true);
    parts::republic(detail, landscape, 4);
    parts::ministryHeading(detail, 14);
    Label *title = parts::caption(detail, u("TitreC"), {0, 46, landscape, 12}, {}, 26);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    const qreal left = 20;
    parts::caption(detail, u("QRLabel10"), {left, 66, 100, 8},
                   u("يمنح مجلس الأساتذة المنعقد بتاريخ :"), 14);
    parts::caption(detail, u("DateCons"), {left + 100, 66, 35, 8}, {}, 14, false);
    parts::caption(detail, u("QRLabel11"), {left + 138, 66, 60, 8}, u("هذه الجائزة التشجيعية"),
                   14);
    parts::caption(detail, u("QRLabel12"), {left, 78, 28, 8}, u("للتلميذ(ة) :"), 14);
    // Surname and first name are joined in one expression so that the gap between them stays the
    // same whatever the length of the surname.
    Expression *name = detail->addExpression(u("QRExpr1"), {left + 28, 78, 100, 8},
                                             u("Table1.Nom + '    ' + Table1.Prenom"));
    name->setFont(parts::font(), 16, true);
    parts::caption(detail, u("QRLabel13"), {left + 130, 78, 27, 8}, u("من قسم :"), 14);
    parts::value(detail, u("QRDBText2"), {left + 157, 78, 30, 8}, u("Class"), &d.Table1, 14);
    parts::caption(detail, u("QRLabel14"), {left, 90, 136, 8},
                   u("تقديرا لمجهوداته (ها) المعتبرة التي قام (ت) بها خلال :"), 14);
    parts::caption(detail, u("TrimNom"), {left + 136, 90, 45, 8}, {}, 14);
    parts::caption(detail, u("QRLabel15"), {left, 102, 42, 8}, u("للسنة الدراسية :"), 14);
    parts::value(detail, u("QRDBText3"), {left + 42, 102, 40, 8}, u("annee"), &d.Societe, 14);
    parts::caption(detail, u("QRLabel16"), {left, 114, 62, 8}, u("و تحصل (ت) على معدل :"), 14);
    // Bound to the first term to begin with; setTerm rebinds it through this name.
    FieldText *average = parts::value(detail, u("QRDBTextMoy"), {left + 62, 114, 18, 8}, u("Mm1"),
                                      &d.Table1, 14);
    average->setMask(u("00.00"));
    parts::caption(detail, u("QRLabel17"), {left + 80, 114, 12, 8}, u("/ 20"), 14);

    // Left edge of the signature block. Its three lines are 70 wide and centred, so they share an
    // axis at 225.
    const qreal sign = 190;
    parts::caption(detail, u("QRLabel18"), {sign, 132, 70, 8}, u("نيابة عن أسرة التعليم"), 14)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(detail, u("QRLabel19"), {sign, 141, 70, 8}, u("المديـر"), 14)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::value(detail, u("QRDBText4"), {sign, 150, 70, 8}, u("Direct"), &d.Societe, 14)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Spans 232 to 262 across and 60 to 98 down, clear of the title above, which ends at 58, and
    // of the class to its left, which ends at 207.
    Image *photo = detail->addImage(u("QRImage1"), {landscape - 45, 60, 30, 38});
    photo->frame().setAll(true);
    // The pupil's picture when he is on the roll and his file exists.
    detail->beforePrint = [photo](bool &) {
        // Runs as each certificate is about to print and reads the code from the current row of
        // Table1. A lookup that finds no such pupil in ElevesTous returns null, and the picture is
        // then given an empty file name.
        TData1 &data = *Data1;
        const QString mat = data.Table1.field(u("Mat")).asString();
        const bool known = !data.ElevesTous.lookup(u("Mat"), {mat}, u("Mat")).isNull();
        parts::showPhoto(photo, mat, known ? data::pupilPhotoName(mat) : QString());
    };
}
