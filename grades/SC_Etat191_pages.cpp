// The honours report form: the photograph sheet, the results statistics and the success
// certificate of a leaver.
#include "grades/SC_Etat191.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

// Decodes a UTF-8 literal, as the Arabic captions need.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// An upright A4 sheet less the two margins of 10 that setUp sets: 210 - 20 = 190.
constexpr qreal width = 190;

// The three pages built in this file are all upright A4, so paper and orientation are fixed here.
void setUp(Report &page, const char *title)
{
    page.setTitle(u(title));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);
}

// The eight pies of the statistics: four of distinctions, then four of sanctions.
struct Pies
{
    // Entry i of both arrays belongs to the same level, the one in row i of StatIjaza counting
    // from 0.
    Chart *awards[4];
    Chart *sanctions[4];
};

} // namespace

// Lays out the photograph sheet. One row of PH describes up to five pupils in numbered fields
// (Mat1 to Mat5, Nom1 to Nom5 and so on), so whoever fills PH decides who stands next to whom. The
// bound fields print by themselves; the handler at the end deals with the pictures and with empty
// slots.
void TSC_Etat191::buildPhotoSheet()
{
    TData1 &d = *Data1;
    Report &page = QuickRep5;
    setUp(page, "صور التلاميذ");

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 52);
    parts::ministryHeading(title);
    Label *caption = parts::caption(title, u("Titre"), {0, 30, width, 9}, {}, 16);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(title, u("QRLabel5"), {0, 42, 24, 7}, u("المستوى :"));
    parts::value(title, u("QRDBText5"), {24, 42, 40, 7}, u("Label"), &d.Divs2);
    parts::caption(title, u("QRLabel6"), {70, 42, 18, 7}, u("الفصل :"));
    parts::caption(title, u("Trim"), {88, 42, 10, 7}, {}, 12, false);

    // One row of five pupils: frame, picture, number, name, class and average of each.
    Band *row = page.addDetail(u("QRBand4"), 66, &PH);
    // 190 / 5 = 38 mm for each pupil.
    const qreal slot = width / 5;
    // Holds just the elements the print handler has to switch on and off. The number, name, class
    // and average are left out because they are bound to PH and follow what its fields hold.
    struct Slot
    {
        Shape *frame;
        Image *picture;
        Label *averageCaption;
    };
    QList<Slot> cells;
    // Counts from 1 because k is also the suffix of the field and element names. Slot 3, for
    // example, starts at 76, has its frame from 77 to 113 and its picture from 82 to 108, and
    // reads N3, Nom3, Class3 and Note3.
    for (int k = 1; k <= 5; ++k) {
        const qreal x = (k - 1) * slot;
        const QString n = QString::number(k);
        Slot s;
        s.frame = row->addShape(u("QRShape") + n, {x + 1, 1, slot - 2, 64},
                                Shape::Kind::Rectangle);
        s.picture = row->addImage(u("QRImage") + n, {x + 6, 3, slot - 12, 32});
        FieldText *number = parts::value(row, u("QRDBTextN") + n, {x + 2, 3, 6, 6}, u("N") + n,
                                         &PH, 10);
        number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        FieldText *name = parts::value(row, u("QRDBTextNom") + n, {x + 2, 36, slot - 4, 12},
                                       u("Nom") + n, &PH, 10);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // The name has 34 mm across but 12 mm down, so a long one can run on to a second line.
        name->setWordWrap(true);
        FieldText *cls = parts::value(row, u("QRDBTextClass") + n, {x + 2, 48, slot - 4, 6},
                                      u("Class") + n, &PH, 10);
        cls->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        s.averageCaption = parts::caption(row, u("QRLabelMoy") + n, {x + 3, 55, 16, 6},
                                          u("المعدل :"), 10);
        FieldText *average = parts::value(row, u("QRDBTextNote") + n, {x + 19, 55, 14, 6},
                                          u("Note") + n, &PH, 10);
        average->setMask(u("00.00"));
        cells.append(s);
    }
    // An empty slot hides its frame, picture and caption; a filled one shows the pupil's
    // picture.
    row->beforePrint = [this, cells](bool &) {
        // The handler holds its own copy of the list, since the local one is gone by the time
        // anything prints. The list counts from 0 and the fields from 1, hence k - 1.
        for (int k = 1; k <= 5; ++k) {
            const Slot &s = cells.at(k - 1);
            const QString mat = PH.field(QStringLiteral("Mat%1").arg(k)).asString();
            // The pupil's code decides whether a slot is in use. A row with only Mat1 and Mat2 set
            // prints two frames and leaves the other three places blank.
            const bool filled = !mat.isEmpty();
            // Visibility is set both ways on purpose: the same elements serve each row, so a slot
            // hidden for one row must be shown again for the next.
            s.frame->setVisible(filled);
            s.picture->setVisible(filled);
            s.averageCaption->setVisible(filled);
            if (filled) {
                // A code missing from ElevesTous gives a null lookup, and the picture then gets an
                // empty file name in place of the pupil's.
                const bool known =
                    !Data1->ElevesTous.lookup(u("Mat"), {mat}, u("Mat")).isNull();
                parts::showPhoto(s.picture, mat, known ? data::pupilPhotoName(mat) : QString());
            }
        }
    };
}

// Lays out the results statistics: one line per level from StatIjaza, a total line, then two rows
// of four pies in the summary band. The table prints straight from the data, while the pies are
// filled by a handler before the page prints.
void TSC_Etat191::buildStatistics()
{
    Report &page = QuickRep7;
    setUp(page, "جدول إحصاء النتائج المدرسية");

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 48);
    parts::ministryHeading(title);
    Label *caption = parts::caption(title, u("QRLabel1"), {0, 29, width, 9},
                                    u("جدول إحصاء النتائج المدرسية"), 16);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *term = parts::caption(title, u("TrimNom"), {0, 38, width, 8}, {}, 14);
    term->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    struct Column
    {
        const char *caption;
        const char *expression;
    };
    // One expression serves both the level's cell and its total, so the two cannot disagree. Codes
    // 7 to 4 are the distinctions and 2 and 1 the sanctions; 3 counts the pupils with neither and
    // enters no subtotal. A level with 2, 3, 5 and 1 in codes 7 to 4 shows 11 in the distinctions
    // total.
    const Column columns[] = {
        {"المستوى", "Label"},
        {"إمتياز", "Ijaza7"},
        {"تهنئة", "Ijaza6"},
        {"تشجيع", "Ijaza5"},
        {"لوحة شرف", "Ijaza4"},
        {"مجموع إمتيازات", "Ijaza7 + Ijaza6 + Ijaza5 + Ijaza4"},
        {"لا شيئ", "Ijaza3"},
        {"إنذار", "Ijaza2"},
        {"توبيخ", "Ijaza1"},
        {"مجموع العقوبات", "Ijaza2 + Ijaza1"},
    };
    // Ten equal columns of 19 mm. The divisor is the number of entries above and must change with
    // it.
    const qreal w = width / 10;
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 12);
    head->setBackground(QColor(221, 221, 221));
    Band *line = page.addDetail(u("QRBand3"), 8, &StatIjaza);
    Band *summary = page.addBand(BandType::Summary, u("QRBand4"), 158);
    int n = 0;
    for (const Column &c : columns) {
        // Shared by the level's cell and the total under it, which keeps the two in line; column
        // 4, for example, starts at 76.
        const QRectF at{n * w, 0, w, 8};
        parts::heading(head, QStringLiteral("QRLabelH%1").arg(n + 1), {n * w, 0, w, 12},
                       u(c.caption), 10);
        TextElement *cell = nullptr;
        // The first column is text, so its total is a plain caption rather than a sum.
        if (n == 0) {
            cell = parts::value(line, u("QRDBText1"), at, u(c.expression), &StatIjaza);
            TextElement *total = parts::caption(summary, u("QRLabelT"), at, u("المجموع"));
            total->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            total->frame().setAll(true);
        } else {
            cell = line->addExpression(QStringLiteral("QRExpr%1").arg(n), at, u(c.expression));
            // The whole column expression goes inside SUM, so a subtotal column becomes SUM(Ijaza2
            // + Ijaza1) and needs no case of its own.
            Expression *sum = summary->addExpression(
                QStringLiteral("QRSum%1").arg(n), at,
                u("SUM(") + u(c.expression) + u(")"));
            // The sum stands in the summary band but has to accumulate over the level lines, so it
            // is tied to that band.
            sum->setMaster(line);
            sum->setFont(parts::font(), 12, true);
            sum->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            sum->frame().setAll(true);
            cell->setFont(parts::font(), 12, false);
        }
        cell->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        cell->frame().setAll(true);
        ++n;
    }

    Label *awards = parts::caption(summary, u("QRLabel20"), {0, 12, width, 8},
                                   u("الإجــــــــــــــــــــــــــــــــــــــــــــــــازات"), 14);
    awards->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *sanctions = parts::caption(summary, u("QRLabel21"), {0, 66, width, 8},
                                      u("العقـــــــــــــوبـــــــــــــــــــــــــــــــــــــات"),
                                      14);
    sanctions->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Shared ownership, because the handler below needs the chart pointers long after this method
    // has returned.
    auto pies = std::make_shared<Pies>();
    // Each pie is 47.5 wide. Distinctions are DBChart1 to DBChart4 at heights 20 to 65, sanctions
    // DBChart5 to DBChart8 at 74 to 119; the headings sit in the gaps above them and the closing
    // block starts at 122.
    for (int i = 0; i < 4; ++i) {
        pies->awards[i] = summary->addChart(QStringLiteral("DBChart%1").arg(i + 1),
                                            {i * width / 4, 20, width / 4, 45},
                                            Chart::Kind::Pie);
        pies->sanctions[i] = summary->addChart(QStringLiteral("DBChart%1").arg(i + 5),
                                               {i * width / 4, 74, width / 4, 45},
                                               Chart::Kind::Pie);
        // Creates series 0, which the handler's addPoint calls refer to.
        pies->awards[i]->addSeries({});
        pies->sanctions[i]->addSeries({});
    }
    parts::closingBlock(summary, 110, 122);

    // The pies of the first four levels, in the table's order.
    page.beforePrint = [this, pies](bool &) {
        // Emptied at the start of each run. Otherwise a second printing would add its slices to
        // those of the first, and with fewer than four levels the spare pies would keep old ones.
        for (int i = 0; i < 4; ++i) {
            pies->awards[i]->clear();
            pies->sanctions[i]->clear();
        }
        int i = 0;
        // Stops at the end of the table or after four levels, whichever comes first. With six
        // levels the last two appear in the table but have no pies.
        for (StatIjaza.first(); !StatIjaza.eof() && i < 4; StatIjaza.next(), ++i) {
            const QString level = StatIjaza.field(u("Label")).asString();
            // Reads the current row each time it is called, so it must be used before the loop
            // moves on.
            const auto count = [this](int code) {
                return double(StatIjaza.field(QStringLiteral("Ijaza%1").arg(code)).asInteger());
            };
            pies->awards[i]->setTitle(level);
            pies->awards[i]->addPoint(0, u("إمتياز"), count(7));
            pies->awards[i]->addPoint(0, u("تهنئة"), count(6));
            pies->awards[i]->addPoint(0, u("تشجيع"), count(5));
            pies->awards[i]->addPoint(0, u("لوحة شرف"), count(4));
            pies->sanctions[i]->setTitle(level);
            // The sanctions pie also has a slice for pupils with neither distinction nor sanction,
            // which the distinctions pie does not.
            pies->sanctions[i]->addPoint(0, u("توبيخ"), count(1));
            pies->sanctions[i]->addPoint(0, u("إنذار"), count(2));
            pies->sanctions[i]->addPoint(0, u("لا شيئ"), count(3));
        }
        // The loop leaves the table on the fifth row or past the end; this puts it back at the
        // start for the lines that print next.
        StatIjaza.first();
    };
}

// Uses nothing but page and Data1, so a caller can build it on a report of its own without the
// whole form. That caller must then fill "L1" and "L2" on its page itself.
void TSC_Etat191::buildSuccessCertificate(Report &page)
{
    TData1 &d = *Data1;
    setUp(page, "شهادة نجاح");

    // One band for each leaver in Sortie7. Its 200 mm and the 40 of the closing band make 240 of
    // the 277 available, so the signature fits under a single certificate on the same sheet.
    Band *detail = page.addDetail(u("QRBand1"), 200, &d.Sortie7);
    detail->setForceNewPage(true);
    parts::republic(detail, width, 0);
    parts::ministryHeading(detail, 10);
    Label *title = parts::caption(detail, u("QRLabel1"), {0, 42, width, 12}, u("شهادة نجاح"), 24);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(detail, u("QRLabel2"), {0, 56, 16, 7}, u("الرقم :"));
    // The certificate number is put together from three neighbours: the leaver's number from 16 to
    // 30, a slash to 34, then the year field to 50.
    parts::value(detail, u("QRDBText1"), {16, 56, 14, 7}, u("NumSortie"), &d.Sortie7);
    parts::caption(detail, u("QRLabel3"), {30, 56, 4, 7}, u("/"), 12, false);
    parts::value(detail, u("QRDBText2"), {34, 56, 16, 7}, u("Ann1"), &d.Societe);

    parts::caption(detail, u("QRLabel4"), {0, 70, 80, 8}, u("أنا الممضي أسفله : السيد مدير "),
                   14);
    parts::value(detail, u("QRDBText3"), {80, 70, 60, 8}, u("Direct"), &d.Societe, 14);
    parts::caption(detail, u("QRLabel5"), {140, 70, 16, 8}, u("مدير "), 14);
    parts::value(detail, u("QRDBText4"), {0, 78, 110, 8}, u("Nom"), &d.Societe, 14);
    parts::value(detail, u("QRDBText5"), {110, 78, 60, 8}, u("Commune"), &d.Societe, 14);
    parts::caption(detail, u("QRLabel6"), {0, 90, 52, 8}, u("أشهد بأن التلميذ(ة) :"), 14);
    Expression *name = detail->addExpression(u("QRExpr1"), {52, 90, 110, 8},
                                             u("Sortie7.Nom + ' ' + Sortie7.Prenom"));
    name->setFont(parts::font(), 15, true);
    parts::caption(detail, u("QRLabel7"), {0, 100, 40, 8}, u("المولود بتاريخ :"), 14);
    parts::value(detail, u("QRDBText6"), {40, 100, 34, 8}, u("DateNess"), &d.Sortie7, 14);
    parts::value(detail, u("QRDBText7"), {76, 100, 60, 8}, u("Lieuness"), &d.Sortie7, 14);
    parts::caption(detail, u("QRLabel8"), {0, 110, 160, 8},
                   u("مسجل على محضر الإنتقال إلى السنة أولى متوسط"), 14);
    parts::caption(detail, u("QRLabel9"), {0, 120, 26, 8}, u("تحت رقم :"), 14);
    parts::value(detail, u("QRDBText8"), {26, 120, 40, 8}, u("N_6eme"), &d.Sortie7, 14);
    parts::caption(detail, u("QRLabel10"), {70, 120, 18, 8}, u("بمعدل :"), 14);
    parts::value(detail, u("QRDBText9"), {88, 120, 20, 8}, u("Madm7"), &d.Sortie7, 14)
        ->setMask(u("00.00"));
    parts::caption(detail, u("QRLabel11"), {0, 130, 52, 8}, u("اللغة الأجنبية الأولى :"), 14);
    parts::caption(detail, u("QRLabel12"), {52, 130, 20, 8}, u("فرنسية"), 14);
    // A framed box with no text of its own; whatever the caller sets for "L1" prints in it, next
    // to the caption for French. "L2" does the same for English.
    Label *french = parts::caption(detail, u("L1"), {72, 130, 8, 8}, {}, 14);
    french->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    french->frame().setAll(true);
    parts::caption(detail, u("QRLabel13"), {86, 130, 20, 8}, u("إنجليزية"), 14);
    Label *english = parts::caption(detail, u("L2"), {106, 130, 8, 8}, {}, 14);
    english->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    english->frame().setAll(true);
    parts::caption(detail, u("QRLabel14"), {0, 142, 40, 8}, u("المرسل إليهم :"), 14);
    parts::caption(detail, u("QRLabel15"), {0, 152, 56, 8}, u("المؤسسة المستقبلة :"), 14);
    parts::value(detail, u("QRDBText10"), {56, 152, 120, 8}, u("NomNewEts"), &d.Sortie7, 14);
    parts::caption(detail, u("QRLabel16"), {0, 162, 26, 8}, u("ملاحظة :"), 14);
    FieldText *note = parts::value(detail, u("QRDBText11"), {26, 162, 164, 8}, u("ObsEco"),
                                   &d.Sortie7, 12);
    // The remark starts at 26 and takes the 164 mm left on the line; longer text wraps instead of
    // running past the edge.
    note->setWordWrap(true);

    Band *sign = page.addBand(BandType::Summary, u("QRBand2"), 40);
    parts::closingBlock(sign, 110, 4);
}
