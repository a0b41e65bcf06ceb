/*
 * Lays out two documents: the official timetables, one row per subject with sums below, and the
 * language teaching table for the current year and the next. The constructor builds the layouts;
 * countClasses then writes the class counts into labels that buildTimetables left blank, so it has
 * to run before the timetables print. Those labels are found by name, which ties the two methods
 * together. languagesDocument collects the one sheet of A3 or the two pages of A4.
 */
#include "structure/PR_Etat271.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "structure/ReportCells.h"

#include <QColor>
#include <QRegularExpression>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Slot numbers as they stand in the field names, with 4 left out. slotCaptions follows the same
// index, so entry 3 is slot 5 and goes with G5, C5 and H5.
const int TPR_Etat271::languageSlots[4] = {1, 2, 3, 5};
const char *const TPR_Etat271::slotCaptions[4] = {"فرنسية", "إنجليزية", "إسبانية", "إيطالية"};

// QuickRep3 names the timetables on A3 and the languages on A4, so within one object the two never
// share it.
TPR_Etat271::TPR_Etat271(bool a3)
    : timetables(a3 ? s("QuickRep3") : s("QuickRep2"))
    , languages(a3 ? s("QuickRep1") : s("QuickRep3"))
    , estimates(s("QuickRep4"))
    , languagesDocument(s("تعليم اللغات الحية"))
    , m_a3(a3)
{
    buildTimetables(a3);
    buildLanguages(a3);
}

void TPR_Etat271::buildTimetables(bool a3)
{
    using namespace report;
    TData1 &d = *Data1;
    Report &r = timetables;
    r.setTitle(s("تطبيق المواقيت الرسمية"));
    if (a3)
        r.setPaper(Paper::A3, QPageLayout::Landscape);
    else
        r.setPaper(Paper::A4, QPageLayout::Landscape);
    r.setMargins(7, 7, 7, 7);
    r.setFont(s("Traditional Arabic"), 10);
    const qreal width = r.bodyRect().width();

    Band *title = r.addBand(BandType::Title, s("QRBand1"), 24);
    cells::text(title, s("QRLabelTitle"), {0, 0, width / 2, 9},
                s("تطبيـــــق المــواقيـــــت الرسميـــــة"), 16, true, Qt::AlignHCenter);
    Label *french = cells::text(title, s("QRLabelTitleFr"), {width / 2, 0, width / 2, 9},
                                s("Application des Horaires Officiels"), 14, true,
                                Qt::AlignHCenter);
    french->setDirection(Qt::LeftToRight);
    cells::text(title, s("QRLabelOrg"), {0, 12, width / 2, 8},
                s("تنظيـــــــم التعليـــــــــم"), 13, true, Qt::AlignHCenter);
    Label *org = cells::text(title, s("QRLabelOrgFr"), {width / 2, 12, width / 2, 8},
                             s("ORGANISATION DE L'ENSEIGNEMENT"), 12, true, Qt::AlignHCenter);
    org->setDirection(Qt::LeftToRight);

    struct Col
    {
        const char *heading;
        const char *expr; // a field or an expression over the subject row
        const char *count; // the label of the classes row under the heading
        qreal width;
    };
    const Col cols[] = {
        {"المــــواد", "NomAr", nullptr, 38},
        {"1 متوسط", "R1", "AM1", 12},
        {"2 متوسط", "R2", "AM2", 12},
        {"3 متوسط", "R3", "AM3", 12},
        {"4 متوسط", "R4", "AM4", 12},
        {"مج متو", "R1+R2+R3+R4", "TAM", 13},
        {"التعليم المتوسط", "R1+R2+R3+R4", "TG", 15},
        {"مناصب مالية", "Poste", nullptr, 13},
        {"أقصى خدمة واجبة", "SMaxDu", nullptr, 14},
        {"مجموع التخفيضات", "SReduc", nullptr, 14},
        {"أقصى خدمة صافية", "SMaxNet", nullptr, 14},
        {"  في   المادة", "SRealise", nullptr, 13},
        {"في مواد أخرى", "R1000+R2000+R3000+R4000+R5000+R6000", nullptr, 13},
        {"في مدارس أخرى", "R9", nullptr, 13},
        {"غير مستعملة", "Smoins", nullptr, 13},
        {" الساعات الإضافية", "SPlus", nullptr, 13},
    };
    const qreal scale = width / 231.0;
    Band *heads = r.addBand(BandType::ColumnHeader, s("QRBand2"), 28);
    heads->setBackground(QColor(230, 230, 230));
    Band *rows = r.addDetail(s("QRBand3"), 7, &d.matieres);
    Band *summary = r.addBand(BandType::Summary, s("QRBand4"), 8);
    qreal x = 0;
    int i = 0;
    for (const Col &c : cols) {
        const qreal w = c.width * scale;
        const bool level = i >= 1 && i <= 6;
        const bool use = i >= 11;
        // Spans columns 1 to 5: four of 12 and the subtotal of 13.
        if (i == 1)
            cells::heading(heads, s("QRLabelCycle"), {x, 0, 4 * 12 * scale + 13 * scale, 8},
                           s("التعليم المتوسط"), 9);
        if (i == 11)
            cells::heading(heads, s("QRLabelUse"), {x, 0, 5 * 13 * scale, 8},
                           s("كيفية إستعمال هذه الساعات"), 9);
        // Columns under a shared heading start at 8, below it, and those with a class count stop
        // at 20 to leave the strip down to 28 for it. So columns 1 to 5 run from 8 to 20, column 6
        // from 0 to 20, columns 11 to 15 from 8 to 28, and the rest from 0 to 28.
        const bool spanned = (level && i < 6) || use;
        cells::heading(heads, s("QRLabelH%1").arg(i),
                       {x, spanned ? 8.0 : 0.0, w, spanned ? (level ? 12.0 : 20.0) : (level ? 20.0 : 28.0)},
                       s(c.heading), 9);
        // The label takes its bare name, AM1 for instance, because countClasses looks it up by
        // that name.
        if (c.count)
            cells::heading(heads, s(c.count), {x, 20, w, 8}, {}, 9);
        const QString expr = s(c.expr);
        if (i == 0) {
            FieldText *name = cells::field(rows, s("QRDBTextNomAr"), {x, 0, w, 7}, expr);
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            cells::heading(summary, s("QRLabelSum"), {x, 0, w, 8}, s("المجموع"), 10);
        } else {
            // A formula needs an expression cell, a plain name a field cell. Expressions are named
            // by column number because columns 5 and 6 hold the same formula.
            if (expr.contains(QLatin1Char('+')))
                cells::expression(rows, s("QRExprRow%1").arg(i), {x, 0, w, 7}, expr, 9);
            else
                cells::field(rows, s("QRDBText%1").arg(c.expr), {x, 0, w, 7}, expr);
            QString total = expr;
            // Wraps each field name in its own sum: R1+R2 becomes
            // SUM(matieres.R1)+SUM(matieres.R2). The pattern takes a whole run of letters, digits
            // and underscores, so R1000 stays one name; a bare number in a formula would be
            // wrapped as well.
            total.replace(QRegularExpression(s("([A-Za-z0-9_]+)")), s("SUM(matieres.\\1)"));
            Expression *sum = cells::expression(summary, s("QRExprSum%1").arg(i), {x, 0, w, 8},
                                                total, 9);
            sum->setMaster(rows);
        }
        x += w;
        ++i;
    }
}

// Filters Divs to one level at a time and reads Div from the current row. With 5, 4, none and 3 in
// levels 1 to 4, the labels show 5, 4, blank and 3, and the total is 12; a level 4 without a row
// shows 0 instead of a blank.
void TPR_Etat271::countClasses()
{
    db::Table &divs = Data1->Divs;
    int total = 0;
    for (int n = 1; n <= 4; ++n) {
        divs.setFilter(s("NIV=%1").arg(n));
        divs.setFiltered(true);
        const QString label = s("AM%1").arg(n);
        if (divs.recordCount() > 0) {
            timetables.setText(label, divs.field(s("Div")).displayText());
            total += int(divs.field(s("Div")).asInteger());
        } else {
            timetables.setText(label, n == 4 ? s("0") : QString());
        }
    }
    // Lifts the restriction to level 4 that the loop leaves on the shared table; the filtered flag
    // itself stays on.
    divs.setFilter(QString());
    timetables.setText(s("TAM"), QString::number(total));
    // TG repeats the total on A3 and is blanked on A4.
    timetables.setText(s("TG"), m_a3 ? QString::number(total) : QString());
}

namespace {

// The columns of one year's half of the languages table, from x, over width w.
void addLanguageColumns(report::Band *heads, report::Band *rows, report::Band *sums, qreal x,
                        qreal w, bool next, const QString &tag)
{
    using namespace report;
    const QString e = next ? s("E") : QString();
    // The 16 units are 2.5 + 1.25 + 1.25 = 5 for the first three columns, then four languages of
    // 0.9 + 0.9 + 0.95 = 2.75, which make 11.
    const qreal unit = w / 16.0;
    qreal cx = x;
    // Draws the heading, row cell and summary cell of one column, then moves cx on, so the calls
    // below must follow the order of the columns on paper.
    const auto column = [&](const QString &heading, const QString &field, qreal cw, qreal top,
                            qreal height) {
        cells::heading(heads, s("QRLabel%1%2").arg(tag, field), {cx, top, cw, height}, heading,
                       8);
        if (field == QLatin1String("Label")) {
            cells::field(rows, s("QRDBText%1%2").arg(tag, field), {cx, 0, cw, 6}, field);
            cells::heading(sums, s("QRLabelSum%1").arg(tag), {cx, 0, cw, 7},
                           s("المجموع العــــــام"), 8);
        } else {
            cells::field(rows, s("QRDBText%1%2").arg(tag, field), {cx, 0, cw, 6}, field);
            Expression *sum = cells::expression(sums, s("QRExpr%1%2").arg(tag, field),
                                                {cx, 0, cw, 7}, s("SUM(Langues.%1)").arg(field),
                                                8);
            sum->setMaster(rows);
        }
        cx += cw;
    };
    column(s("المستوى"), s("Label"), unit * 2.5, 8, 22);
    column(s("عدد الأقسام"), s("NCL") + e, unit * 1.25, 8, 22);
    column(s("عدد التلاميذ"), s("NEL") + e, unit * 1.25, 8, 22);
    for (int k = 0; k < 4; ++k) {
        const int slot = TPR_Etat271::languageSlots[k];
        // Drawn before its three columns, while cx still stands where they start.
        cells::heading(heads, s("QRLabel%1Lang%2").arg(tag).arg(slot), {cx, 8, unit * 2.75, 7},
                       s(TPR_Etat271::slotCaptions[k]), 9);
        column(s("عدد الأفواج"), s("G%1%2").arg(e).arg(slot), unit * 0.9, 15, 15);
        column(s("عدد التلاميذ"), s("C%1%2").arg(e).arg(slot), unit * 0.9, 15, 15);
        column(s("مجموع ساعات التعليم المستعملة"), s("H%1%2").arg(e).arg(slot), unit * 0.95, 15,
               15);
    }
    // Comes last, as cx - x is by now the full width of the columns.
    cells::heading(heads, s("QRLabelYear%1").arg(tag), {x, 0, cx - x, 8},
                   next ? s("تـقـد يـرات السنـة الـد راسيـة المقبـلة")
                        : s("السنـــة الــدراسيــة الحــاليــة"),
                   10);
}

} // namespace

void TPR_Etat271::buildLanguages(bool a3)
{
    using namespace report;
    TData1 &d = *Data1;
    // The paper is set on both before build reads the body width. On A3 estimates gets no bands
    // and stays out of the document.
    for (Report *r : {&languages, &estimates}) {
        r->setTitle(s("تعليم اللغات الحية"));
        if (a3)
            r->setPaper(Paper::A3, QPageLayout::Landscape);
        else
            r->setPaper(Paper::A4, QPageLayout::Portrait);
        r->setMargins(7, 7, 7, 7);
        r->setFont(s("Traditional Arabic"), 10);
    }
    // With both set, current is not looked at and the two years share the page: a width of 400
    // gives halves of 198 with a gap of 4, the second starting at 202. Otherwise current picks the
    // year, and the tag A or B follows it.
    const auto build = [&](Report &r, bool current, bool both) {
        const qreal width = r.bodyRect().width();
        Band *title = r.addBand(BandType::Title, s("QRBand1"), 14);
        Label *t = cells::text(title, s("QRLabelTitle"), {0, 0, width, 11},
                               s("تعـليـــم اللغــات الحيــة"), 18, true, Qt::AlignHCenter);
        t->setColor(QColor(0, 0, 128));
        Band *heads = r.addBand(BandType::ColumnHeader, s("QRBand2"), 30);
        Band *cycle = r.addDetail(s("QRBand3"), 7, &d.Sub_Divs);
        FieldText *label = cycle->addField(s("QRDBTextCycle"), {0, 0, 60, 7}, s("Label"));
        label->setFont(s("Traditional Arabic"), 11, true);
        Band *rows = r.addSubDetail(s("QRSubDetail1"), 6, cycle, &d.Langues);
        Band *sums = r.addBand(BandType::Summary, s("QRBand4"), 7);
        if (both) {
            const qreal half = width / 2 - 2;
            addLanguageColumns(heads, rows, sums, 0, half, false, s("A"));
            addLanguageColumns(heads, rows, sums, half + 4, half, true, s("B"));
        } else {
            addLanguageColumns(heads, rows, sums, 0, width, !current, current ? s("A") : s("B"));
        }
    };
    if (a3) {
        build(languages, true, true);
        languagesDocument.add(&languages);
    } else {
        build(languages, true, false);
        build(estimates, false, false);
        languagesDocument.add(&languages);
        languagesDocument.add(&estimates);
    }
}
