/*
 * Lays out two bonus reports once, in the constructor, and later adapts them by looking up their
 * elements by name. The form takes its figures through print callbacks that read the datasets and
 * m_quarter when a page is printed; the list takes them from expression strings that
 * setListQuarter rewrites. So the element names are a contract between the build methods and the
 * setters, and the quarter has to be set before printing. The callbacks hold `this`, so the object
 * must stay alive and in place as long as its reports can print.
 */
#include "staff/PR_Etat231.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/BonusCells.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using staff::parts::caption;

// A caption with a frame on all sides, the building block of both tables. The label is returned so
// that the caller can still align it or give it a print callback.
report::Label *boxed(report::Band *band, const QString &name, const QRectF &at,
                     const QString &text, qreal size = 10, bool bold = true)
{
    report::Label *label = caption(band, name, at, text, size, bold);
    label->frame().setAll(true);
    return label;
}

// The figure with two decimals, 7.5 giving "7.50", or an empty string when there is none. The
// dataset is tested before the field, so a closed or empty scale is never asked for a value. A
// stored zero is a figure and gives "0.00".
QString points(db::Dataset &rows, const QString &field)
{
    if (!rows.isActive() || rows.isEmpty() || rows.field(field).isNull())
        return {};
    return QString::number(rows.field(field).asFloat(), 'f', 2);
}

// Columns of the criteria table, from the right: criterion, its points, three months, quarter.
constexpr qreal criterionWidth = 74;
constexpr qreal pointsWidth = 22;
constexpr qreal monthWidth = 22;
constexpr qreal quarterWidth = 26;
constexpr qreal lineHeight = 6;
// With these widths the month columns start at 96, 118 and 140 and the quarter column at 162,
// ending at 188. The form's body is 190 wide (A4's 210 less two margins of 10), so just 2 remain
// before a wider column would overrun it.
constexpr qreal monthsX = criterionWidth + pointsWidth;

} // namespace

// Both layouts must exist before any setter runs, since the setters change elements that the build
// methods create. m_quarter already holds its default 1 here, which buildForm prints as the first
// quarter number. The data module is kept by reference and has to outlive this object.
TPR_Etat231::TPR_Etat231(TData1 &data)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , d(data)
{
    buildForm();
    buildList();
}

// Out-of-range quarters are pulled to the nearest end, 0 to 1 and 7 to 4, and quarter() then
// returns the corrected number. The cells need no rebuilding because their callbacks read
// m_quarter when printing. With fewer than three names, the remaining month headings keep their
// former text; names after the third are ignored.
void TPR_Etat231::setQuarter(int quarter, const QStringList &months)
{
    m_quarter = qBound(1, quarter, 4);
    QuickRep1.setText(u("QRLabelQuarter"), QString::number(m_quarter));
    for (int k = 0; k < 3 && k < months.size(); ++k)
        QuickRep1.setText(u("QRLabelMonth") + QString::number(k + 1), months[k]);
}

// Rewrites the list for one quarter by putting its number into the field names: for 2, QRExpr2
// becomes "Allocs.Abs_2 + Allocs.Retard_2". The total comes from a lookup, as its fields are not
// named by number. The clamp also keeps both array indexes within 0..3. `teachers` changes the
// printed category line alone; which members are listed depends on the rows in Personnels.
void TPR_Etat231::setListQuarter(int quarter, bool teachers)
{
    static const char *const ordinals[] = {"الأول", "الثاني", "الثالث", "الرابع"};
    static const char *const totals[] = {"Allocs.Tr1", "Allocs.Tr2", "Allocs.S", "Allocs.T"};
    const int q = qBound(1, quarter, 4);
    const QString n = QString::number(q);
    QuickRep2.setText(u("QRLabelSemester"), u(ordinals[q - 1]));
    QuickRep2.setText(u("QRLabel6"), teachers ? u("الخاص بأساتذة التعليم الأساسي")
                                              : u("الخاص بالموظفين الإداريين"));
    // The names QRExpr2 to QRExpr5 and their element type must match what buildList creates, as
    // the result of the lookup is used at once. QRExpr1, the member's name, is the same for every
    // quarter and is left alone.
    QuickRep2.element<report::Expression>(u("QRExpr2"))
        ->setExpression(u("Allocs.Abs_") + n + u(" + Allocs.Retard_") + n);
    QuickRep2.element<report::Expression>(u("QRExpr3"))
        ->setExpression(u("Allocs.Conf_") + n + u(" + Allocs.Educ_") + n);
    QuickRep2.element<report::Expression>(u("QRExpr4"))->setExpression(u("Allocs.Inov_") + n);
    QuickRep2.element<report::Expression>(u("QRExpr5"))->setExpression(u(totals[q - 1]));
}

// Places the whole form in a single detail band, from top to bottom. From the criteria table on,
// `y` is a running position, so adding or removing a line moves everything below it.
void TPR_Etat231::buildForm()
{
    report::Report &r = QuickRep1;
    r.setTitle(u("إستمارة تقييم منحة تحسين الأداء التربوي"));
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 11);

    // The height of 272 has to hold all that follows. The table starts at 68, its heading takes 12
    // and its 22 lines of 6 reach 212; the signature block starts at 248 and ends at 269. The page
    // body is 277 high, so one more table line would already pass the band's end.
    report::Band *b = r.addDetail(u("QRBand1"), 272, &d.Personnels);
    b->setForceNewPage(true);
    caption(b, u("QRLabel1"), {0, 0, 90, 7}, u("وزارة التــربيــــــة الــوطنيــــــة"), 12);
    caption(b, u("QRLabel2"), {0, 8, 20, 6}, u("المؤسسة :"));
    b->addField(u("QRDBText1"), {20, 8, 80, 6}, u("Nom"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    report::Label *title = caption(b, u("QRLabel3"), {0, 17, 190, 9},
                                   u("إستمارة تقييم منحة تحسين الأداء التربوي"), 16);
    title->setAlignment(Qt::AlignHCenter);
    report::Label *staffLine = caption(b, u("QRLabel4"), {0, 26, 190, 7},
                                       u("الخاص بموظفي التعليم"), 13);
    staffLine->setAlignment(Qt::AlignHCenter);

    // Identity: two columns of captions and values.
    const struct
    {
        const char *caption;
        qreal x;
        qreal row;
    } items[] = {{"إسم و لقب الموظف :", 0, 0}, {"الثلاثي :", 120, 0},
                 {"السنة الدراسية :", 120, 1}, {"الرتبة :", 0, 1},
                 {"المــادة :", 0, 2},         {"الوظيفة :", 120, 2},
                 {"الإطار :", 0, 3}};
    const qreal top = 36;
    // The seven captions become QRLabel10 to QRLabel16, clear of QRLabel1 to 4 above and of the
    // table's names from QRLabel20 on.
    int n = 10;
    for (const auto &item : items)
        caption(b, u("QRLabel") + QString::number(n++),
                {item.x, top + item.row * 7, 40, 6}, u(item.caption));
    // Puts a value 40 to the right of its caption's x, which is the caption's width, on the same
    // 7-high row grid. The label starts empty and is returned for the caller to fill.
    const auto value = [&](const QString &name, qreal x, qreal row, qreal width) {
        report::Label *label = caption(b, name, {x + 40, top + row * 7, width, 6}, QString(), 11,
                                       false);
        return label;
    };
    // The name joins two fields, so it is composed in a callback at print time, when Personnels
    // stands on the member being printed. Text set here would be the same on every page.
    value(u("QRLabelName"), 0, 0, 80)->onPrint = [this](QString &text) {
        text = d.Personnels.field(u("Nom")).asString() + u(" ")
               + d.Personnels.field(u("Prenom")).asString();
    };
    value(u("QRLabelQuarter"), 120, 0, 30)->setText(QString::number(m_quarter));
    value(u("QRLabelYear"), 120, 1, 30)->onPrint = [this](QString &text) {
        text = d.Societe.field(u("Ann1")).asString() + u("/") + d.Societe.field(u("Ann2")).asString();
    };
    const auto staffField = [&](const QString &name, qreal x, qreal row, const char *field) {
        report::FieldText *text = b->addField(name, {x + 40, top + row * 7, 80, 6}, u(field),
                                              &d.Personnels);
        text->setFont(staff::parts::font(), 11, false);
    };
    staffField(u("QRDBText2"), 0, 1, "Position1");
    staffField(u("QRDBText3"), 0, 2, "Matiere");
    b->addField(u("QRDBText4"), {160, top + 14, 30, 6}, u("Fonc"), &d.Personnels)
        ->setFont(staff::parts::font(), 10, false);
    staffField(u("QRDBText5"), 0, 3, "Cadre");

    // The criteria table.
    qreal y = top + 4 * 7 + 4;
    // The criteria heading is two lines high and spans the criterion and points columns. The
    // months and the quarter have a heading on each of the two lines, so `y` moves on by both
    // lines afterwards.
    boxed(b, u("QRLabel20"), {0, y, monthsX, 2 * lineHeight}, u("مقــاييــــس التقييــــــم"), 12)
        ->setAlignment(Qt::AlignCenter);
    boxed(b, u("QRLabel21"), {monthsX, y, 3 * monthWidth, lineHeight},
          u("الحصيـلة الشهريـة للنقـاط"))
        ->setAlignment(Qt::AlignCenter);
    boxed(b, u("QRLabel22"), {monthsX + 3 * monthWidth, y, quarterWidth, lineHeight}, u("نتيجة"))
        ->setAlignment(Qt::AlignCenter);
    // The names of quarter 1 agree with the default m_quarter. setQuarter replaces them through
    // the names QRLabelMonth1 to QRLabelMonth3.
    const QStringList months = staff::bonusMonthNames(1);
    for (int k = 0; k < 3; ++k) {
        boxed(b, u("QRLabelMonth") + QString::number(k + 1),
              {monthsX + k * monthWidth, y + lineHeight, monthWidth, lineHeight}, months[k])
            ->setAlignment(Qt::AlignCenter);
    }
    boxed(b, u("QRLabel23"), {monthsX + 3 * monthWidth, y + lineHeight, quarterWidth, lineHeight},
          u("الثلاثي"))
        ->setAlignment(Qt::AlignCenter);
    y += 2 * lineHeight;

    // One counter serves criteria and detail lines alike, which keeps the element names unique
    // over the whole table. It is raised once per line, and the same number then names that line's
    // points box and cells.
    int cellNumber = 0;
    // A criterion's line: its name, its points from the scale, its month and quarter cells.
    const auto criterion = [&](const QString &text, const char *scaleField, staff::BonusRow row,
                               bool main) {
        boxed(b, u("QRLabelC") + QString::number(++cellNumber), {0, y, criterionWidth, lineHeight},
              text, main ? 11 : 10, main);
        report::Label *scalePoints = boxed(b, u("QRLabelP") + QString::number(cellNumber),
                                           {criterionWidth, y, pointsWidth, lineHeight}, QString(),
                                           10, false);
        if (scaleField) {
            const QString field = u(scaleField);
            // The field name is captured by value because the callback runs long after buildForm
            // has returned. The unit word is added just when there is a figure, so a missing one
            // leaves an empty box.
            scalePoints->onPrint = [this, field](QString &out) {
                const QString figure = points(d.Aloc_Bar, field);
                out = figure.isEmpty() ? QString() : figure + u(" نقاط");
            };
        }
        // Columns 0 to 2 are the months and 3 is the quarter. One formula gives every x because
        // the months share a width: column 3 starts at 96 + 3 * 22 = 162, and only its own width
        // differs.
        for (int column = 0; column < 4; ++column) {
            const qreal x = monthsX + column * monthWidth;
            report::Label *cell = boxed(b, u("QRLabelV") + QString::number(cellNumber) + u("_")
                                               + QString::number(column + 1),
                                        {x, y, column < 3 ? monthWidth : quarterWidth, lineHeight},
                                        QString(), 10, main);
            cell->setAlignment(Qt::AlignCenter);
            // `row` and `column` are fixed for the cell, while m_quarter is read through `this` at
            // each print. That is how one layout serves all four quarters.
            cell->onPrint = [this, row, column](QString &out) {
                out = staff::bonusCellText(d.Allocs, row, m_quarter, column);
            };
        }
        y += lineHeight;
    };
    // A detail line of a criterion: its text and its points, the month cells left blank.
    const auto detailLine = [&](const char *text, const char *scaleField) {
        boxed(b, u("QRLabelC") + QString::number(++cellNumber), {0, y, criterionWidth, lineHeight},
              u(text), 9, false);
        report::Label *scalePoints = boxed(b, u("QRLabelP") + QString::number(cellNumber),
                                           {criterionWidth, y, pointsWidth, lineHeight}, QString(),
                                           9, false);
        if (scaleField) {
            const QString field = u(scaleField);
            scalePoints->onPrint = [this, field](QString &out) {
                const QString figure = points(d.Aloc_Bar, field);
                out = figure.isEmpty() ? QString() : figure + u(" نقاط");
            };
        }
        for (int column = 0; column < 4; ++column) {
            boxed(b, u("QRLabelB") + QString::number(cellNumber) + u("_") + QString::number(column),
                  {monthsX + column * monthWidth, y, column < 3 ? monthWidth : quarterWidth,
                   lineHeight},
                  QString());
        }
        y += lineHeight;
    };
    using staff::BonusRow;
    // The order of these calls is the order of the printed lines, as each call draws at `y` and
    // moves it down by one line.
    criterion(u("المواظبة"), "Ponc", BonusRow::Punctuality, true);
    criterion(u("الغيابات"), "abs", BonusRow::Absences, false);
    detailLine("   - غياب واحد   ", "P1");
    detailLine("   - غيابان إثنان   ", "P2");
    criterion(u("التأخرات"), "retard", BonusRow::Lateness, false);
    detailLine("   - تأخر واحد   ", "P3");
    detailLine("   - تأخران إثنان   ", "P4");
    // A null scale field leaves the points box framed but empty. It is used for text without
    // points of its own, as here, where one sentence runs over two lines.
    detailLine("   - في حالة الغيابات المرضية الأكثر من 7 أيام تسقط   ", nullptr);
    detailLine("نقاط المواضبة   ", nullptr);
    criterion(u("التكوين"), "form", BonusRow::Training, true);
    criterion(u("الندوات"), "conf", BonusRow::Seminars, false);
    detailLine("   - التغيب في ندوة تربوية واحدة في الشهر   ", "P5");
    criterion(u("نشاط تربوي"), "educ", BonusRow::Education, false);
    detailLine("   - المشاركة في النشاط التربوي للمؤسسة   ", "P6");
    detailLine("   - التحضير الجدي للدروس   ", "P7");
    criterion(u("المبادرة"), "inov", BonusRow::Initiative, true);
    detailLine("   - تشخيص و إثراء و تنويع التحضير التربوي   ", "P8");
    detailLine("   - إستعمال وسائل الإيضاح   ", "P9");
    detailLine("   - المشاركة في تجميل القسم   ", "P10");
    detailLine("   - المحافظة على جمال المؤسسة و محيط العمل", "P11");
    detailLine("و الوسائل   و التجهيزات   ", nullptr);
    criterion(u("المجمـــــــــــوع"), nullptr, BonusRow::Total, true);

    // Footer: the note, the member's signatures by month, the place and the director.
    y += 4;
    caption(b, u("QRLabel40"), {0, y, 22, 6}, u("ملاحـــظة :"));
    report::Label *note = caption(
        b, u("QRLabel41"), {22, y, 168, 11},
        u("يحرم من 10 نقاط في الشهر كل موظف يتغيب عن الإمتحانات و المسابقات التي أستدعي إليها "
          "كمؤطر أو مصحح أو حارس"),
        10, false);
    note->setWordWrap(true);
    caption(b, u("QRLabel42"), {22, y + 11, 168, 6}, u("أو مسير مالي أو عضو في الأمانة"), 10, false);
    y += 20;
    caption(b, u("QRLabel43"), {0, y, 40, 6}, u("توقيعات الموظف :"));
    // Three places to sign, at x 45, 85 and 125, each with that month's total beside it. `k` is
    // passed as the column, so these figures come from the same call as the first three cells of
    // the table's total line.
    for (int k = 0; k < 3; ++k) {
        const qreal x = 45 + k * 40;
        caption(b, u("QRLabelS") + QString::number(k + 1), {x, y, 12, 6},
                u("ش.") + QString::number(k + 1));
        report::Label *total = caption(b, u("QRLabelT") + QString::number(k + 1), {x + 12, y, 24, 6},
                                       QString(), 11, false);
        total->onPrint = [this, k](QString &out) {
            out = staff::bonusCellText(d.Allocs, staff::BonusRow::Total, m_quarter, k);
        };
    }
    signature(b, y + 12);
}

// Draws the place and date line, the director's caption and his name for both reports. It needs 21
// free below `y`, the name starting at 15 and being 6 high: 248 ends at 269 in the form's band of
// 272, and 4 ends at 25 in the list's band of 30.
void TPR_Etat231::signature(report::Band *band, qreal y)
{
    band->addField(u("QRDBTextCommune"), {100, y, 40, 6}, u("Commune"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    staff::parts::dateLine(band, d, 140, y);
    caption(band, u("QRLabelDirector"), {120, y + 8, 60, 6}, u("مدير المؤسسة"));
    band->addField(u("QRDBTextDirect"), {120, y + 15, 60, 6}, u("Direct"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
}

void TPR_Etat231::buildList()
{
    report::Report &r = QuickRep2;
    r.setTitle(u("جدول تقييم منحة تحسين الأداء التربوي"));
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(10, 10, 10, 10);
    r.setFont(staff::parts::font(), 11);
    r.setPrintIfEmpty(true);
    // These names are the prefixes the expressions use, as in "personnels.Nom" and "Allocs.T", so
    // a change here has to be made in the expressions too, including those setListQuarter builds.
    r.setDataset(u("personnels"), &d.Personnels);
    r.setDataset(u("Allocs"), &d.Allocs);

    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 46);
    caption(top, u("QRLabel1"), {0, 0, 90, 7}, u("وزارة التــربيــــــة الــوطنيــــــة"), 12);
    caption(top, u("QRLabel2"), {0, 8, 20, 6}, u("المؤسسة :"));
    top->addField(u("QRDBText1"), {20, 8, 80, 6}, u("Nom"), &d.Societe)->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel3"), {120, 8, 22, 6}, u("السداسي :"));
    caption(top, u("QRLabelSemester"), {142, 8, 30, 6}, u("2"), 11, false);
    caption(top, u("QRLabel4"), {120, 15, 34, 6}, u("السنة الدراسية :"));
    caption(top, u("QRLabelYear"), {154, 15, 30, 6}, QString(), 11, false)->onPrint =
        [this](QString &text) {
            text = d.Societe.field(u("Ann1")).asString() + u("/")
                   + d.Societe.field(u("Ann2")).asString();
        };
    caption(top, u("QRLabel5"), {0, 24, 190, 9}, u("جدول تقييم منحة تحسين الأداء التربوي"), 15)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel6"), {0, 34, 190, 7}, u("الخاص بموظفي التعليم"), 12)
        ->setAlignment(Qt::AlignHCenter);

    // The widths add up to 190, the full body width. Headings and detail cells both step through
    // this array, which keeps them aligned when a width changes.
    const qreal widths[] = {12, 70, 27, 27, 27, 27};
    const char *const heads[] = {"الرقم", "الإسم و اللقب", "المواظبة", "التكوين", "المبادرة",
                                 "المجموع"};
    report::Band *head = r.addBand(report::BandType::ColumnHeader, u("QRBand2"), 8);
    qreal x = 0;
    for (int k = 0; k < 6; ++k) {
        boxed(head, u("QRLabelH") + QString::number(k + 1), {x, 0, widths[k], 8}, u(heads[k]))
            ->setAlignment(Qt::AlignCenter);
        x += widths[k];
    }
    report::Band *line = r.addDetail(u("QRBand3"), 7, &d.Personnels);
    x = 0;
    report::SystemData *number = line->addSystemData(u("QRSysData1"), {x, 0, widths[0], 7},
                                                     report::SystemData::Kind::RecordNumber);
    number->frame().setAll(true);
    number->setAlignment(Qt::AlignCenter);
    x += widths[0];
    // Starting expressions, so that the report is complete as built; setListQuarter replaces all
    // but the first. They stand in the order of the headings from the second one on.
    const char *const expressions[] = {"personnels.Nom + ' ' + personnels.Prenom",
                                       "Allocs.Abs_1 + Allocs.Retard_1",
                                       "Allocs.Conf_1 + Allocs.Educ_1", "Allocs.Inov_1",
                                       "Allocs.T"};
    // Expression `k` uses width `k + 1` because the first column holds the record number. The
    // names run from QRExpr1, the member, to QRExpr5, the total.
    for (int k = 0; k < 5; ++k) {
        report::Expression *e = line->addExpression(u("QRExpr") + QString::number(k + 1),
                                                    {x, 0, widths[k + 1], 7}, u(expressions[k]));
        e->frame().setAll(true);
        // The first expression is text; the numeric mask and the centring are for the four figures
        // after it.
        if (k > 0) {
            e->setMask(u("0.00"));
            e->setAlignment(Qt::AlignCenter);
        }
        x += widths[k + 1];
    }
    report::Band *foot = r.addBand(report::BandType::PageFooter, u("QRBand4"), 8);
    foot->addSystemData(u("QRSysData2"), {80, 1, 30, 6}, report::SystemData::Kind::PageNumber)
        ->setPrefix(u("صفحة : "));
    report::Band *sign = r.addBand(report::BandType::Summary, u("QRBand5"), 30);
    signature(sign, 4);
}
