// The four pages of TSC_Etat841: the title block, the subject table, the chart, the closing.
#include "grades/SC_Etat841.h"

#include "data/Data1.h"
#include "platform/db/Field.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;

// Millimetres: the 210 mm sheet less the 10 mm margin on either side.
constexpr qreal width = 190;
constexpr qreal rowHeight = 7;
constexpr qreal subjectWidth = 50;

// Used for the column headings and again as the chart's points along the axis, so both show the
// same wording.
const char *const termCaptions[3] = {"الفصل الأول", "الفصل الثاني", "الفصل الثالث"};

// One colour per entry of the subjects list, taken by index; a longer list needs more colours
// here.
const QColor lineColors[9] = {QColor(0, 0, 255),   QColor(0, 128, 0),   QColor(255, 0, 0),
                              QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 64, 0),
                              QColor(255, 128, 0), QColor(0, 0, 128),   QColor(128, 128, 0)};

void setUp(Report &page, const char *title)
{
    page.setTitle(u(title));
    page.setCustomSize({210, 297});
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 12);
}

Label *centred(Band *band, const QString &name, const QRectF &at, const QString &text,
               qreal size = 12)
{
    Label *label = parts::caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// The ministry, the province's directorate, the title, the school and its commune, then the
// class or level line; returns the height used.
qreal titleBlock(Band *band, const char *title, db::Dataset *table, bool level)
{
    // The school's details come from the data module's Societe dataset, while the class or level
    // line comes from the table the page runs on.
    TData1 &d = *Data1;
    parts::caption(band, u("QRLabelMin"), {0, 0, 90, 7}, u("وزارة التربية الوطنية"));
    // Wide enough for the drawn-out heading and the class caption's colon.
    parts::caption(band, u("QRLabelDir"), {0, 7, 72, 7}, u("مديريـــة التربيـــة لولايـــــة "));
    parts::value(band, u("QRDBTextWil"), {72, 7, 60, 7}, u("Wilaya"), &d.Societe);
    centred(band, u("QRLabelTitle"), {0, 16, width, 10}, u(title), 16);
    parts::value(band, u("QRDBTextEts"), {0, 28, 110, 7}, u("Nom"), &d.Societe);
    parts::value(band, u("QRDBTextCom"), {110, 28, 80, 7}, u("Commune"), &d.Societe);
    // Divs has its own Label field, but a class is shown through the calculated Class field that
    // the constructor adds to Classes.
    if (level) {
        parts::caption(band, u("QRLabelWho"), {0, 37, 22, 8}, u("المستوى"), 13);
        parts::value(band, u("QRDBTextWho"), {22, 37, 60, 8}, u("Label"), table, 13);
    } else {
        parts::caption(band, u("QRLabelWho"), {0, 37, 24, 8}, u("القسم :"), 13);
        parts::value(band, u("QRDBTextWho"), {24, 37, 40, 8}, u("Class"), table, 13);
    }
    // The last line ends at 37 + 8 = 45, which leaves 3 mm before the table.
    return 48;
}

FieldText *number(Band *band, const QString &name, const QRectF &at, const QString &field,
                  db::Dataset *dataset)
{
    FieldText *cell = parts::cell(band, name, at, field, dataset);
    cell->setMask(u("0.00"));
    return cell;
}

// The value means something only when empty comes back false, so callers test that first and a
// missing average is not drawn as zero.
double valueOf(db::Field &field, bool &empty)
{
    empty = field.isNull();
    return field.asFloat();
}

} // namespace

// Lays out a page once, at construction. The cells are bound to the term queries by field name,
// and the chart is filled only when the band prints, since no query has data yet at this point.
void TSC_Etat841::buildEvolution(Report &page, bool level)
{
    setUp(page, "تطور معدلات التلاميذ");
    db::Table *table = level ? &Divs : &Classes;
    auto &terms = level ? levelTerms : classTerms;
    db::Query *all = level ? &Query2 : &Query1;

    // The band follows the class or level table, so it prints once for each row that the filter
    // leaves. Its 270 mm fit in the 277 mm between the top and bottom margins.
    Band *band = page.addDetail(u("QRBand1"), 270, table);
    qreal y = titleBlock(band, "تطور معدلات التلاميذ", table, level);
    const qreal termWidth = 35;
    // Centres the table: (190 - 50 - 3 * 35) / 2 = 17.5 mm on each side.
    const qreal x0 = (width - subjectWidth - 3 * termWidth) / 2;
    parts::heading(band, u("QRLabelH0"), {x0, y, subjectWidth, rowHeight}, u("المواد"));
    for (int t = 0; t < 3; ++t) {
        parts::heading(band, QStringLiteral("QRLabelH%1").arg(t + 1),
                       {x0 + subjectWidth + t * termWidth, y, termWidth, rowHeight},
                       u(termCaptions[t]));
    }
    y += rowHeight;
    // Runs one step past the subjects: the tenth row, numbered 0, takes the query over all
    // subjects. Testing whole first keeps terms and subjects from being read beyond their end.
    for (std::size_t k = 0; k <= subjects.size(); ++k) {
        const bool whole = k == subjects.size();
        db::Query *query = whole ? all : terms[k].get();
        const QString row = QString::number(whole ? 0 : subjects[k].code);
        parts::heading(band, u("QRLabelS") + row, {x0, y, subjectWidth, rowHeight},
                       whole ? u("معدل القسم") : u(subjects[k].row));
        for (int t = 1; t <= 3; ++t) {
            // The second term of subject 10 becomes QRDBText10_2. The cell reads the query
            // directly, not the band's table, which works because each of these queries returns a
            // single row.
            number(band, QStringLiteral("QRDBText%1_%2").arg(row).arg(t),
                   {x0 + subjectWidth + (t - 1) * termWidth, y, termWidth, rowHeight},
                   QStringLiteral("الفصل%1").arg(t), query);
        }
        y += rowHeight;
    }

    // After the heading and ten rows y is 48 + 7 + 70 = 125, so the chart runs from 129 to 239 and
    // the closing block starts at 243. Another subject moves both down by 7 mm within the 270 mm
    // band.
    Chart *chart = band->addChart(u("DBChart1"), {0, y + 4, width, 110}, Chart::Kind::Line);
    chart->setAxisRange(0, 20, 2);
    chart->setMarks(Chart::Marks::None);
    for (std::size_t k = 0; k < subjects.size(); ++k)
        chart->addSeries(u(subjects[k].chart), lineColors[k]);
    // Has to be added after the nine subjects: the filling below uses the loop index as the series
    // number, and 9 stands for the general average.
    const int general = chart->addSeries(u("المعدل العام"), Qt::black);
    chart->setSeriesLine(general, 0.8, true);
    parts::closingBlock(band, 110, y + 118);

    // Both terms and all refer to members of the form, so they outlive this function. Clearing
    // first keeps a second preview from adding its points to those of the first.
    band->beforePrint = [this, chart, all, &terms](bool &) {
        chart->clear();
        for (std::size_t k = 0; k <= subjects.size(); ++k) {
            db::Query *query = k == subjects.size() ? all : terms[k].get();
            for (int t = 1; t <= 3; ++t) {
                bool empty = false;
                const double value = valueOf(query->field(QStringLiteral("الفصل%1").arg(t)),
                                             empty);
                // A term without averages has no point.
                if (!empty)
                    chart->addPoint(int(k), u(termCaptions[t - 1]), value);
            }
        }
    };
}

// Unlike the evolution pages, the cells and the chart read the lookup fields of the class or level
// table, so that table must be opened after the comparison queries.
void TSC_Etat841::buildComparison(Report &page, bool level)
{
    setUp(page, "مقارنة المعدل السنوي مع معدل ش.ت.م");
    db::Table *table = level ? &Divs : &Classes;

    Band *band = page.addDetail(u("QRBand1"), 270, table);
    qreal y = titleBlock(band, "مقارنة المعدل السنوي مع معدل ش.ت.م", table, level);
    const qreal columnWidth = 40;
    // Two columns of 40 leave (190 - 50 - 80) / 2 = 30 mm on each side.
    const qreal x0 = (width - subjectWidth - 2 * columnWidth) / 2;
    parts::heading(band, u("QRLabelH0"), {x0, y, subjectWidth, rowHeight}, u("المواد"));
    parts::heading(band, u("QRLabelH1"), {x0 + subjectWidth, y, columnWidth, rowHeight},
                   u("المعدل السنوي"));
    parts::heading(band, u("QRLabelH2"),
                   {x0 + subjectWidth + columnWidth, y, columnWidth, rowHeight}, u("معدل ش.ت.م"));
    y += rowHeight;
    for (const Subject &s : subjects) {
        const QString row = QString::number(s.code);
        parts::heading(band, u("QRLabelS") + row, {x0, y, subjectWidth, rowHeight}, u(s.row));
        number(band, u("QRDBTextA") + row, {x0 + subjectWidth, y, columnWidth, rowHeight},
               u(s.field), table);
        // The "1" is the suffix the constructor gives the lookup field of the certificate average;
        // the plain name is the yearly one.
        number(band, u("QRDBTextB") + row,
               {x0 + subjectWidth + columnWidth, y, columnWidth, rowHeight},
               u(s.field) + u("1"), table);
        y += rowHeight;
    }

    // With nine rows y is 48 + 7 + 63 = 118: the chart ends at 242 and the closing block starts at
    // 246.
    Chart *chart = band->addChart(u("DBChart1"), {0, y + 4, width, 120}, Chart::Kind::Bar);
    chart->setMarks(Chart::Marks::Values);
    chart->setMarkFormat(u("0.00"));
    chart->addSeries(u("المعدل السنوي"), QColor(0, 90, 200));
    chart->addSeries(u("معدل ش.ت.أ"), QColor(220, 120, 0));
    parts::closingBlock(band, 110, y + 128);

    band->beforePrint = [chart, table](bool &) {
        chart->clear();
        for (const Subject &s : subjects) {
            // The numbers follow the order in which the two series were added: 0 yearly, 1
            // certificate. A subject lacking one of the averages keeps the other bar alone.
            for (int series = 0; series < 2; ++series) {
                bool empty = false;
                const QString field = u(s.field) + (series == 1 ? u("1") : QString());
                const double value = valueOf(table->field(field), empty);
                if (!empty)
                    chart->addPoint(series, u(s.row), value);
            }
        }
    };
}
