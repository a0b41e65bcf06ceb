/*
 * Lays out two A4 pages for one staff member, absences and lateness, each over its own detail
 * table of the data module. The constructor runs the same sequence for both: heading() adds the
 * title band and calls member() for the identity block, then come the column heads and the detail
 * line, and closing() adds the date and signatures. Hour captions and the period's dates are fixed
 * at construction, while records, day counts and the signing date are worked out at print time.
 * The callbacks refer to this object and the data module, so both must outlive printing.
 */
#include "staff/PR_Etat371.h"

#include "data/Data1.h"
#include "data/StaffRules.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Measure.h"

#include <algorithm>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const QString font = QStringLiteral("Traditional Arabic");

report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size = 11, bool bold = true)
{
    report::Label *label = band->addLabel(name, at, text);
    label->setFont(font, size, bold);
    return label;
}

// A framed heading cell: caption() supplies the label and its font, and wrapping lets a long
// Arabic heading take several lines in a narrow column.
report::Label *cell(report::Band *band, const QString &name, const QRectF &at,
                    const QString &text)
{
    report::Label *label = caption(band, name, at, text, 9);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->frame().setAll(true);
    return label;
}

// An hour label ("08:00-09:00") as typed, left to right: on one line where its cell holds it
// in the designed type, else broken after the dash, so that neither time is cut or set too
// small to read.
report::Label *hourCell(report::Band *band, const QString &name, const QRectF &at,
                        const QString &label)
{
    report::Label *hour = cell(band, name, at, label);
    // The type is set before the width is measured below, as the measurement uses the label's own
    // font.
    hour->setFont(font, 8, true);
    hour->setDirection(Qt::LeftToRight);
    // The usable width is the cell less its padding on both sides.
    const qreal room = at.width() - 2 * report::textPaddingMm(at.width());
    const qsizetype dash = label.indexOf(QLatin1Char('-'));
    // For "08:00-09:00" the dash is at 5, giving "08:00-" above "09:00". A dash that comes first
    // or last does not break the text, as one line would be left empty, and a plain "3" has no
    // dash and stays whole.
    if (report::textWidthMm(hour->font(), label) > room && dash > 0 && dash + 1 < label.size())
        hour->setText(label.left(dash + 1) + QLatin1Char('\n') + label.mid(dash + 1));
    return hour;
}

report::FieldText *value(report::Band *band, const QString &name, const QRectF &at,
                         const QString &field, db::Dataset *dataset, qreal size = 11)
{
    report::FieldText *text = band->addField(name, at, field, dataset);
    text->setFont(font, size, false);
    return text;
}

// Passes no dataset, so the field is read from the one its band runs over, unlike the heading's
// fields, which name theirs.
report::FieldText *column(report::Band *band, const QString &name, const QRectF &at,
                          const QString &field)
{
    report::FieldText *text = value(band, name, at, field, nullptr, 8);
    text->setAlignment(Qt::AlignCenter);
    text->frame().setAll(true);
    return text;
}

// An invalid date gives an empty text, which is how an absence without an end prints a blank in
// its second column.
QString dayText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// Column widths of the absence page, from the right: from, to, days, eight hours, kind,
// justification, decision (190 mm in all).
constexpr qreal dateWidth = 19;
// Head cells and detail columns both step by these widths, so a change moves them together. They
// must still add up to the page's body: 2 * 19 + 10 + 8 * 11 + 16 + 16 + 22 = 190, or 210 mm of A4
// less two margins of 10.
constexpr qreal daysWidth = 10;
constexpr qreal hourWidth = 11;
constexpr qreal kindWidth = 16;
constexpr qreal justifWidth = 16;
constexpr qreal decisionWidth = 22;

} // namespace

TPR_Etat371::TPR_Etat371(TData1 &data, const QDate &first, const QDate &last)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , d(data)
    , m_first(first)
    , m_last(last)
{
    // Filled with exactly eight texts, which the two hours[k] loops below rely on.
    QStringList hours;
    for (int k = 1; k <= 8; ++k) {
        // With the preferences closed or empty there is no row to read, so the columns are headed
        // by the plain numbers 1 to 8.
        hours << (d.Prefers.isActive() && !d.Prefers.isEmpty()
                      ? d.Prefers.field(u("H") + QString::number(k)).asString()
                      : QString::number(k));
    }

    // Page 1: absences.
    heading(QuickRep1, u("جدول الغيابات"), true);
    {
        // Two rows: the spanning captions, then the dates' and the hours' (two lines each).
        constexpr qreal top = 7;
        constexpr qreal high = 17;
        report::Band *head = QuickRep1.addBand(report::BandType::ColumnHeader, u("QRBand3"), high);
        qreal x = 0;
        // This caption covers the two date columns in the upper 7 mm; the cells for the start and
        // the end take the 10 mm below it. Columns without a split use the full 17 mm.
        cell(head, u("QRLabel20"), {x, 0, 2 * dateWidth, top}, u("مدة الغياب"));
        cell(head, u("QRLabel21"), {x, top, dateWidth, high - top}, u("من"));
        cell(head, u("QRLabel22"), {x + dateWidth, top, dateWidth, high - top}, u("إلى"));
        x += 2 * dateWidth;
        cell(head, u("QRLabel23"), {x, 0, daysWidth, high}, u("عدد   الأيام"));
        x += daysWidth;
        cell(head, u("QRLabel24"), {x, 0, 8 * hourWidth, top}, u("فترة الغياب"));
        for (int k = 0; k < 8; ++k) {
            hourCell(head, u("QRLabelH") + QString::number(k + 1),
                     {x + k * hourWidth, top, hourWidth, high - top}, hours[k]);
        }
        x += 8 * hourWidth;
        cell(head, u("QRLabel25"), {x, 0, kindWidth, high}, u("نوع الغياب"));
        x += kindWidth;
        cell(head, u("QRLabel26"), {x, 0, justifWidth, high}, u("المبــــرر"));
        x += justifWidth;
        cell(head, u("QRLabel27"), {x, 0, decisionWidth, high}, u("القرار"));

        report::Band *line = QuickRep1.addDetail(u("QRBand4"), 7, &d.Absences);
        x = 0;
        report::FieldText *from = column(line, u("QRDBText10"), {x, 0, dateWidth, 7}, u("Debut"));
        // Replaces the field's own text so that dates print in one format whatever the field's
        // default display is.
        from->onPrint = [this](QString &text) {
            text = dayText(d.Absences.field(u("Debut")).asDate());
        };
        report::FieldText *to = column(line, u("QRDBText11"), {x + dateWidth, 0, dateWidth, 7},
                                       u("Fin"));
        to->onPrint = [this](QString &text) {
            text = dayText(d.Absences.field(u("Fin")).asDate());
        };
        x += 2 * dateWidth;
        report::FieldText *days = column(line, u("QRDBText12"), {x, 0, daysWidth, 7}, u("Dure"));
        // The count is recomputed for each line and replaces the stored Dure, which names the
        // column but is not what prints.
        days->onPrint = [this](QString &text) {
            // Still running: counted up to the period's end, or today when sooner.
            const QDate end = d.Absences.field(u("Fin")).asDate();
            const QDate today = QDate::currentDate();
            // A recorded end is taken as it is. Otherwise, with a period ending on 30 June, a run
            // on 15 June counts up to the 15th and a run on 10 July counts up to 30 June.
            const QDate upTo = end.isValid() ? end : std::min(today, m_last);
            const auto n = data::staffAbsenceDays(d.Absences.field(u("Debut")).asDate(), upTo,
                                                  today);
            // No result from staffAbsenceDays leaves the cell blank rather than printing a zero.
            text = n ? QString::number(*n) : QString();
        };
        x += daysWidth;
        for (int k = 0; k < 8; ++k) {
            column(line, u("QRDBTextC") + QString::number(k + 1),
                   {x + k * hourWidth, 0, hourWidth, 7}, u("C") + QString::number(k + 1));
        }
        x += 8 * hourWidth;
        column(line, u("QRDBText13"), {x, 0, kindWidth, 7}, u("Type"));
        x += kindWidth;
        column(line, u("QRDBText14"), {x, 0, justifWidth, 7}, u("Justif"));
        x += justifWidth;
        column(line, u("QRDBText15"), {x, 0, decisionWidth, 7}, u("Dicision"));
    }
    closing(QuickRep1);

    // Page 2: lateness.
    heading(QuickRep2, u("جدول التأخرات"), false);
    {
        // This page has its own widths, again filling 190 mm: 24 + 24 + 8 * 14 + 30. The last
        // column's 30 is written out in both the head and the line, so the two must be changed
        // together.
        constexpr qreal amountWidth = 24;
        constexpr qreal wideHour = 14;
        constexpr qreal dayWidth = 24;
        constexpr qreal high = 10;
        report::Band *head = QuickRep2.addBand(report::BandType::ColumnHeader, u("QRBand3"), high);
        qreal x = 0;
        cell(head, u("QRLabel20"), {x, 0, dayWidth, high}, u("مدة الغياب"));
        x += dayWidth;
        cell(head, u("QRLabel21"), {x, 0, amountWidth, high}, u("المدة"));
        x += amountWidth;
        for (int k = 0; k < 8; ++k) {
            hourCell(head, u("QRLabelH") + QString::number(k + 1),
                     {x + k * wideHour, 0, wideHour, high}, hours[k]);
        }
        x += 8 * wideHour;
        cell(head, u("QRLabel22"), {x, 0, 30, high}, u("القرار"));

        report::Band *line = QuickRep2.addDetail(u("QRBand4"), 7, &d.Retards);
        x = 0;
        report::FieldText *day = column(line, u("QRDBText10"), {x, 0, dayWidth, 7}, u("DRetard"));
        day->onPrint = [this](QString &text) {
            text = dayText(d.Retards.field(u("DRetard")).asDate());
        };
        x += dayWidth;
        // The amount and its unit are two fields of 12 mm each under the single 24 mm heading.
        column(line, u("QRDBText11"), {x, 0, amountWidth / 2, 7}, u("Dure"));
        column(line, u("QRDBText12"), {x + amountWidth / 2, 0, amountWidth / 2, 7}, u("Unit"));
        x += amountWidth;
        for (int k = 0; k < 8; ++k) {
            column(line, u("QRDBTextC") + QString::number(k + 1),
                   {x + k * wideHour, 0, wideHour, 7}, u("C") + QString::number(k + 1));
        }
        x += 8 * wideHour;
        column(line, u("QRDBText13"), {x, 0, 30, 7}, u("Dicision"));
    }
    closing(QuickRep2);
}

// Has to be called before the page's other bands are added and measured against the paper set
// here. The period flag adds the line of dates, and with it 8 mm of band height.
void TPR_Etat371::heading(report::Report &page, const QString &title, bool period)
{
    page.setTitle(title);
    page.setPaper(report::Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(font, 11);
    // The list prints even when empty.
    page.setPrintIfEmpty(true);

    // The height also places the identity block, which member() measures from the band's bottom:
    // the extra 8 mm is what keeps that block clear of the period line.
    report::Band *top = page.addBand(report::BandType::Title, u("QRBand1"), period ? 76 : 68);
    report::Label *state = caption(top, u("QRLabel1"), {0, 0, 190, 7},
                                   u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13);
    state->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel2"), {0, 9, 30, 6}, u("مديريـة التربـة"));
    caption(top, u("QRLabel3"), {0, 16, 16, 6}, u("لولايــة"));
    value(top, u("QRDBText1"), {16, 16, 60, 6}, u("Wilaya"), &d.Societe);
    value(top, u("QRDBText2"), {0, 23, 90, 6}, u("Nom"), &d.Societe);
    report::Label *name = caption(top, u("QRLabel4"), {0, 31, 190, 9}, title, 16);
    name->setAlignment(Qt::AlignHCenter);
    qreal y = 41;
    if (period) {
        caption(top, u("QRLabel5"), {55, y, 12, 6}, u("من :"));
        caption(top, u("QRLabel6"), {67, y, 25, 6}, dayText(m_first), 11, false);
        caption(top, u("QRLabel7"), {100, y, 12, 6}, u("إلى :"));
        caption(top, u("QRLabel8"), {112, y, 25, 6}, dayText(m_last), 11, false);
        y += 8;
    }
    // The caption of the last identity field depends on the title's exact text, so rewording the
    // absence title in the constructor without changing it here would switch the caption.
    member(top, title == u("جدول الغيابات") ? u("الوضعية :") : u("الوظيفة :"));
    Q_UNUSED(y);
}

void TPR_Etat371::member(report::Band *band, const QString &positionCaption)
{
    // Three rows 8 mm apart need 23 mm. In the 76 mm band they start at 50, below the period line
    // that ends at 47; in the 68 mm band they start at 42, below the title that ends at 40.
    const qreal y = band->height() - 26;
    db::Dataset *staff = &d.Personnels;
    // Each item gives a caption, a field, a left edge and a row number. A null caption stands for
    // the one passed in by heading().
    const struct
    {
        const char *caption;
        const char *field;
        qreal x;
        qreal row;
    } items[] = {
        {"الرمز :", "N_ccp", 0, 0},      {"الوظيفة :", "Fonc", 95, 0},
        {"اللقب :", "Nom", 0, 1},        {"المادة المدرسة :", "Matiere", 95, 1},
        {"الإسم :", "PreNom", 0, 2},     {nullptr, "Position1", 95, 2},
    };
    // Goes up twice per item, so captions take the even numbers (QRLabel10 to QRLabel20) and
    // values the odd ones (QRDBText11 to QRDBText21).
    int n = 10;
    for (const auto &item : items) {
        const QString text = item.caption ? u(item.caption) : positionCaption;
        // "المادة المدرسة :" needs the wider caption.
        caption(band, u("QRLabel") + QString::number(n++), {item.x, y + item.row * 8, 36, 7},
                text);
        // A caption of 36 mm and a value of 59 make 95, the left edge of the second column.
        value(band, u("QRDBText") + QString::number(n++),
              {item.x + 36, y + item.row * 8, 59, 7}, u(item.field), staff);
    }
}

void TPR_Etat371::closing(report::Report &page)
{
    report::Band *sign = page.addBand(report::BandType::Summary, u("QRBand5"), 40);
    value(sign, u("QRDBText30"), {0, 6, 40, 6}, u("Commune"), &d.Societe);
    caption(sign, u("QRLabel30"), {40, 6, 12, 6}, u("في :"));
    report::Label *date = caption(sign, u("QRLabel31"), {52, 6, 30, 6}, QString(), 11, false);
    // Uses the date kept in IMP when that table is open, has a row and the date is valid; in the
    // other cases it is the day of printing. The state is checked first so that no field is read
    // from a closed or empty table.
    date->onPrint = [this](QString &text) {
        QDate day;
        if (d.IMP.isActive() && !d.IMP.isEmpty())
            day = d.IMP.field(u("DateIMP")).asDate();
        text = (day.isValid() ? day : QDate::currentDate()).toString(u("dd/MM/yyyy"));
    };
    caption(sign, u("QRLabel32"), {0, 16, 60, 6}, u("مدير المؤسسة"));
    value(sign, u("QRDBText31"), {0, 23, 60, 6}, u("Direct"), &d.Societe);
    caption(sign, u("QRLabel33"), {130, 16, 60, 6}, u("مدير التربية"));
}
