/*
 * Lays out three printed papers from the data module: the list of rooms, the head counts by class,
 * and the monthly movement of pupils with its cover and observations. The constructor builds the
 * first two; buildMovement has to be called before movementDocument is printed, because the
 * observations' text is needed to lay out that page. The paper format is fixed at construction and
 * kept in m_a3 for that later call. Many positions come from running x and y values, so a changed
 * width or height shifts what follows it.
 */
#include "structure/PR_Etat221.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "structure/BackPage.h"
#include "structure/ReportCells.h"

#include <QColor>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The layouts made here are bound to the data module's tables, so Data1 must exist by now. The
// movement report takes the name of the sheet it stands for, QuickRep3 on A3 and QuickRep12 on A4,
// while movementCover gets its band on A4 only.
TPR_Etat221::TPR_Etat221(bool a3)
    : QuickRep1(s("QuickRep1"))
    , QuickRep2(s("QuickRep2"))
    , movementCover(s("QuickRep11"))
    , movement(a3 ? s("QuickRep3") : s("QuickRep12"))
    , movementDocument(s("كشف مفصل للتلاميذ الحاضرين"))
    , m_a3(a3)
{
    buildRooms();
    buildPresent(a3);
}

// The rooms table is A4 portrait whatever format was asked for, so it takes no a3.
void TPR_Etat221::buildRooms()
{
    using namespace report;
    TData1 &d = *Data1;
    Report &r = QuickRep1;
    r.setTitle(s("جــدول الحجــرات"));
    r.setPaper(Paper::A4, QPageLayout::Portrait);
    r.setMargins(8, 7, 7, 7);
    r.setFont(s("Traditional Arabic"), 12);
    Band *header = r.addBand(BandType::Title, s("QRBand1"), 32);
    cells::text(header, s("QRLabel2"), {0, 0, 45, 7}, s("مديريـــــة التربيـــــة "), 12);
    cells::text(header, s("QRLabel3"), {45, 0, 15, 7}, s("ولايــة"), 12);
    FieldText *wilaya = header->addField(s("QRDBTextWilaya"), {60, 0, 50, 7}, s("Wilaya"),
                                         &d.Societe);
    wilaya->setFont(s("Traditional Arabic"), 12, true);
    FieldText *school = header->addField(s("QRDBTextNom"), {116, 0, 80, 7}, s("Nom"), &d.Societe);
    school->setFont(s("Traditional Arabic"), 12, true);
    school->setAlignment(Qt::AlignHCenter);
    Label *title = cells::text(header, s("QRLabelTitle"), {0, 12, 196, 12},
                               s("جــدول الحجــرات"), 22, true, Qt::AlignHCenter);
    title->setColor(QColor(0, 0, 128));
    struct Col
    {
        const char *heading;
        const char *field;
        qreal width;
    };
    // The widths add up to 185: from x = 5 the columns start at 5, 40, 85 and 130 and end at 190,
    // inside the 196 of the title.
    const Col cols[] = {{"رقم الحجرة", "Numsall", 35},
                        {"المساحـــــــــــة", "Service", 45},
                        {"طاقة الإستيعاب", "Capas", 45},
                        {"الإستعمال", "Type", 60}};
    Band *heads = r.addBand(BandType::ColumnHeader, s("QRBand2"), 9);
    heads->setBackground(QColor(230, 230, 230));
    Band *rows = r.addDetail(s("QRBand3"), 7, &d.salles);
    qreal x = 5;
    int i = 0;
    for (const Col &c : cols) {
        cells::heading(heads, s("QRLabelH%1").arg(i), {x, 0, c.width, 9}, s(c.heading), 11);
        cells::field(rows, s("QRDBText%1").arg(c.field), {x, 0, c.width, 7}, s(c.field), nullptr,
                     11);
        x += c.width;
        ++i;
    }
    Band *summary = r.addBand(BandType::Summary, s("QRBand4"), 24);
    FieldText *commune = summary->addField(s("QRDBTextCommune"), {116, 4, 35, 6}, s("Commune"),
                                           &d.Societe);
    commune->setFont(s("Traditional Arabic"), 12, true);
    cells::text(summary, s("QRLabelAt"), {151, 4, 10, 6}, s("في :"), 12);
    FieldText *date = summary->addField(s("QRDBTextDateImp"), {161, 4, 30, 6}, s("DateImp"),
                                        &d.IMP);
    date->setFont(s("Traditional Arabic"), 12, true);
    cells::text(summary, s("QRLabelHead"), {116, 11, 80, 6}, s("مدير المؤسسة"), 12, true,
                Qt::AlignHCenter);
    FieldText *director = summary->addField(s("QRDBTextDirect"), {116, 17, 80, 6}, s("Direct"),
                                            &d.Societe);
    director->setFont(s("Traditional Arabic"), 12, true);
    director->setAlignment(Qt::AlignHCenter);
}

void TPR_Etat221::buildPresent(bool a3)
{
    using namespace report;
    TData1 &d = *Data1;
    Report &r = QuickRep2;
    r.setTitle(s("كشف مفصل للتلاميذ الحاضرين"));
    if (a3)
        r.setPaper(Paper::A3, QPageLayout::Landscape);
    else
        r.setPaper(Paper::A4, QPageLayout::Portrait);
    r.setMargins(7, 7, 7, 7);
    r.setFont(s("Traditional Arabic"), 10);
    // Paper and margins have to be set before this, as the body they leave gives the column widths
    // below.
    const qreal width = r.bodyRect().width();
    Band *title = r.addBand(BandType::Title, s("QRBand1"), 22);
    cells::text(title, s("QRLabelTitle"), {0, 0, width, 9},
                s("كـشـــف  مفــصل للتلاميـــذ الحاضــر يــن"), 16, true, Qt::AlignHCenter);
    Label *french = cells::text(title, s("QRLabelTitleFr"), {0, 9, width, 7},
                                s("ETAT DETAILLE DES ELEVES PRESENTS"), 12, true,
                                Qt::AlignHCenter);
    french->setDirection(Qt::LeftToRight);
    cells::text(title, s("QRLabelAt"), {width / 2 - 20, 16, 15, 6}, s("بتاريخ"), 11);
    FieldText *date = title->addField(s("QRDBTextDateImp"), {width / 2 - 5, 16, 30, 6},
                                      s("DateImp"), &d.IMP);
    date->setFont(s("Traditional Arabic"), 11, true);

    // One filled group of columns, then empty ones (one on A4, three on A3).
    const int groups = a3 ? 4 : 2;
    const qreal gw = width / groups;
    // A group is nine units wide: two for the class, one for each of the two sexes in three
    // regimes, one for the total. A body 180 wide gives two groups of 90 on A4, with a unit of 10.
    const qreal unit = gw / 9.0;
    Band *heads = r.addBand(BandType::ColumnHeader, s("QRBand2"), 16);
    heads->setBackground(QColor(230, 230, 230));
    Band *rows = r.addDetail(s("QRBand3"), 6, &d.classes3);
    Band *sums = r.addBand(BandType::Summary, s("QRBand4"), 7);
    const char *regimes[][3] = {{"داخلي", "NgI", "NfI"},
                                {"نصف داخلي", "NgDI", "NfDI"},
                                {"خارجي", "NgE", "NfE"}};
    for (int g = 0; g < groups; ++g) {
        // Just the first group is bound to classes3; the others repeat the headings over blank
        // cells and get no sums.
        const bool filled = g == 0;
        qreal x = g * gw;
        // The tag keeps names apart between groups: QRLabelNgI0 is the first group's heading,
        // QRLabelNgI1 the second's.
        const QString tag = s("%1").arg(g);
        cells::heading(heads, s("QRLabelClass") + tag, {x, 0, unit * 2, 16}, s("القسم"), 9);
        if (filled) {
            cells::field(rows, s("QRDBTextClass"), {x, 0, unit * 2, 6}, s("Class"));
            cells::heading(sums, s("QRLabelSum"), {x, 0, unit * 2, 7}, s("المجموع"), 9);
        } else {
            cells::heading(rows, s("QRLabelEmptyClass") + tag, {x, 0, unit * 2, 6}, {}, 9);
        }
        x += unit * 2;
        for (const auto &regime : regimes) {
            cells::heading(heads, s("QRLabel%1").arg(s(regime[1])) + tag, {x, 0, unit * 2, 8},
                           s(regime[0]), 9);
            for (int sex = 0; sex < 2; ++sex) {
                // Entry 0 of a regime is its caption, so sex 0 reads entry 1 and sex 1 entry 2:
                // NgDI, then NfDI for the second regime.
                const QString field = s(regime[1 + sex]);
                cells::heading(heads, s("QRLabelSex%1").arg(field) + tag,
                               {x, 8, unit, 8}, sex == 0 ? s("ذكر") : s("أنثى"), 9);
                if (filled) {
                    cells::field(rows, s("QRDBText") + field, {x, 0, unit, 6}, field);
                    Expression *sum = cells::expression(sums, s("QRExpr") + field,
                                                        {x, 0, unit, 7},
                                                        s("SUM(classes3.%1)").arg(field));
                    // The sum stands in the summary band but adds up over the rows of the detail
                    // band, so it needs that band as its master.
                    sum->setMaster(rows);
                } else {
                    cells::heading(rows, s("QRLabelEmpty%1").arg(field) + tag, {x, 0, unit, 6},
                                   {}, 9);
                }
                x += unit;
            }
        }
        cells::heading(heads, s("QRLabelTotal") + tag, {x, 0, unit, 16}, s("المجموع"), 9);
        if (filled) {
            cells::field(rows, s("QRDBTextTOTAL"), {x, 0, unit, 6}, s("TOTAL"));
            Expression *sum = cells::expression(sums, s("QRExprTOTAL"), {x, 0, unit, 7},
                                                s("SUM(classes3.TOTAL)"));
            sum->setMaster(rows);
        } else {
            cells::heading(rows, s("QRLabelEmptyTotal") + tag, {x, 0, unit, 6}, {}, 9);
        }
    }
}

// Call it once per object: a second call would add the bands, and the pages of the document,
// again. A3 puts the table and the cover side by side on one sheet, the table in the half from x =
// 0; A4 gives them a page each. Both formats then share the same drawing code, which depends on
// sheet, x and w.
void TPR_Etat221::buildMovement(const QStringList &comment)
{
    using namespace report;
    TData1 &d = *Data1;
    Report &r = movement;
    r.setTitle(s("كشف مفصل للتلاميذ الحاضرين"));
    r.setMargins(7, 7, 7, 7);
    r.setFont(s("Traditional Arabic"), 11);
    qreal x = 0;
    qreal w = 0;
    Band *sheet = nullptr;
    if (m_a3) {
        r.setPaper(Paper::A3, QPageLayout::Landscape);
        const QRectF body = r.bodyRect();
        sheet = r.addBand(BandType::Title, s("QRBand1"), body.height() - 1);
        w = body.width() / 2;
        BackPage::addCover(sheet, {w, 0, w, body.height() - 2}, 2);
    } else {
        // Both pages get their paper before bodyRect is read; the cover is then sized from the
        // movement page's body, not from its own.
        for (Report *page : {&movementCover, &movement})
            page->setPaper(Paper::A4, QPageLayout::Portrait);
        movementCover.setMargins(8, 7, 7, 7);
        const QRectF body = r.bodyRect();
        Band *cover = movementCover.addBand(BandType::Title, s("QRBand1"), body.height() - 1);
        BackPage::addCover(cover, {0, 0, body.width(), body.height() - 2}, 2);
        sheet = r.addBand(BandType::Title, s("QRBand1"), body.height() - 1);
        w = body.width();
    }
    // One less than the height of the band, so what is drawn down to h stays inside it.
    const qreal h = r.bodyRect().height() - 2;
    // The movement table in the upper part, the observations below.
    cells::text(sheet, s("QRLabelMove"), {x, 4, w, 8}, s("عـدد التـلاميـذ الحاضريــن"), 15,
                true, Qt::AlignHCenter);
    Label *fr = cells::text(sheet, s("QRLabelMoveFr"), {x, 12, w, 6},
                            s("NOMBRE D'ELEVES PRESENTS"), 11, true, Qt::AlignHCenter);
    fr->setDirection(Qt::LeftToRight);
    const qreal rowCaption = w * 0.34;
    const qreal cell = w * 0.12;
    // What is left after the caption, four cells and a margin of 4 at both edges. For w = 200 that
    // is 68 for the caption, 4 x 24 for the cells and 28 for the notes, 192 together.
    const qreal notes = w - rowCaption - 4 * cell - 8;
    qreal y = 20;
    const char *heads[] = {"داخلي", "نصف داخلي", "خارجي", "المجموع", "ملاحظــــــــات"};
    qreal cx = x + 4 + rowCaption;
    cells::heading(sheet, s("QRLabelCorner"), {x + 4, y, rowCaption, 8}, {}, 10);
    for (int i = 0; i < 5; ++i) {
        const qreal cw = i < 4 ? cell : notes;
        cells::heading(sheet, s("QRLabelMoveH%1").arg(i), {cx, y, cw, 8}, s(heads[i]), 10);
        cx += cw;
    }
    y += 8;
    const char *rows[][2] = {{"عدد التلاميذ الحاضرين في أخر الشهر المنصرم", "Init"},
                             {"عدد التلاميذ المسجلين خلال الشهر", "Entrees"},
                             {"المجموع", "Total"},
                             {"عدد التلاميذ المنصرفين خلال الشهر", "Sorties"},
                             {"عدد التلاميذ المسجلين في آخر الشهر", "Final"}};
    // Runs parallel to rows: entry i is the field of the total column for row i, so the two arrays
    // must keep the same order.
    const char *sums[] = {"INIT", "ENTREES", "TOTAL", "SORTIES", "FINAL"};
    int i = 0;
    for (const auto &row : rows) {
        Label *caption = cells::heading(sheet, s("QRLabelRow%1").arg(i),
                                        {x + 4, y, rowCaption, 9}, s(row[0]), 9);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cx = x + 4 + rowCaption;
        // The prefix completes the field name: the second row reads IEntrees, DIEntrees and
        // EEntrees, then ENTREES for the total column. The totals are read from Eleve, not added
        // up here.
        for (const char *prefix : {"I", "DI", "E"}) {
            cells::field(sheet, s("QRDBText%1%2").arg(s(prefix), s(row[1])), {cx, y, cell, 9},
                         s(prefix) + s(row[1]), &d.Eleve, 11);
            cx += cell;
        }
        cells::field(sheet, s("QRDBText%1").arg(s(sums[i])), {cx, y, cell, 9}, s(sums[i]),
                     &d.Eleve, 11);
        cx += cell;
        cells::heading(sheet, s("QRLabelNote%1").arg(i), {cx, y, notes, 9}, {}, 9);
        y += 9;
        ++i;
    }
    // Five rows of 9 under the heading have brought y from 28 to 73, so the recapitulation starts
    // at 79.
    y += 6;
    cells::text(sheet, s("QRLabelRecap"), {x, y, w, 7}, s("تلخيـــــــص"), 13, true,
                Qt::AlignHCenter);
    y += 7;
    Label *recapFr = cells::text(sheet, s("QRLabelRecapFr"), {x, y, w, 6}, s("RECAPITULATIONS"),
                                 11, true, Qt::AlignHCenter);
    recapFr->setDirection(Qt::LeftToRight);
    y += 7;
    const char *recap[] = {"أقسام التعليم المتوسط", "أقسام التعليم الثانوي", "المجموع"};
    for (int k = 0; k < 3; ++k) {
        Label *caption = cells::heading(sheet, s("QRLabelRecap%1").arg(k),
                                        {x + 4, y, rowCaption, 8}, s(recap[k]), 9);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cx = x + 4 + rowCaption;
        for (const char *prefix : {"I", "DI", "E"}) {
            // The middle row has no field behind it and prints blank. The first and the last both
            // read the Final fields, so the total equals the first row.
            if (k == 1)
                cells::heading(sheet, s("QRLabelRecapEmpty%1").arg(s(prefix)), {cx, y, cell, 8},
                               {}, 9);
            else
                cells::field(sheet, s("QRDBTextRecap%1%2").arg(k).arg(s(prefix)),
                             {cx, y, cell, 8}, s(prefix) + s("Final"), &d.Eleve, 11);
            cx += cell;
        }
        if (k == 1)
            cells::heading(sheet, s("QRLabelRecapEmptyAll"), {cx, y, cell, 8}, {}, 9);
        else
            cells::field(sheet, s("QRDBTextRecap%1FINAL").arg(k), {cx, y, cell, 8}, s("FINAL"),
                         &d.Eleve, 11);
        y += 8;
    }
    y += 6;
    // y has reached 123 here (79, two titles of 7, three rows of 8 and a gap of 6), and the box
    // takes the rest down to h. A row added above makes the observations shorter.
    BackPage::addObservations(sheet, {x, y, w, h - y}, comment, false);
    // On A3 the cover is already on the sheet and movementCover has no band to print. On A4 it is
    // added first, so that it comes before the table.
    if (!m_a3)
        movementDocument.add(&movementCover);
    movementDocument.add(&movement);
}
