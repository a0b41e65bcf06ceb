/*
 * Prints two fourth-year lists, by admission average and by the average of the first two terms,
 * ordered by values computed at print time. The sorted pupil codes are kept in a small in-memory
 * dataset that drives the detail rows, and before each line Table1 is moved to the pupil with that
 * code. The cells therefore read Table1 while the sequence comes from the codes. The entry points
 * build the form, filter and index Table1, have the codes sorted, preview the page, and then
 * restore the table through a guard. Both pages share the one list of codes.
 */
#include "orientation/SC_Etat161.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"


#include <algorithm>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;
namespace lists = pupils::lists;
constexpr qreal width = lists::portraitWidth;

// The ministry, the directorate and its wilaya, the school and its commune; returns the height.
qreal heading(Band *band)
{
    TData1 &d = *Data1;
    parts::caption(band, s("QRLabel1"), {0, 0, 90, 7}, s("وزارة التربية الوطنية"));
    parts::caption(band, s("QRLabel2"), {0, 7, 36, 7}, s("مديريــة التربيــة"));
    parts::value(band, s("QRDBText1"), {36, 7, 60, 7}, s("Wilaya"), &d.Societe);
    parts::value(band, s("QRDBText2"), {0, 14, 120, 7}, s("Nom"), &d.Societe);
    parts::value(band, s("QRDBText3"), {0, 21, 120, 7}, s("Commune"), &d.Societe);
    return 28;
}

// Returns the label so that a caller can still adjust it, as the preliminary list does to widen
// it.
Label *title(Band *band, const QString &name, qreal y, const QString &text)
{
    Label *label = parts::caption(band, name, {0, y, width, 9}, text, 15);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// The pupils' codes in the order a list prints them, held in memory.
class PrintOrder : public db::Dataset
{
public:
    // Belongs to the same database object as the shared tables, though its rows come from m_codes
    // and not from storage.
    PrintOrder()
        : db::Dataset(&Data1->Data)
    {
        setName(s("PrintOrder"));
    }

    // Closing and opening again makes the dataset read its rows anew; without it an open dataset
    // would go on showing the former codes.
    void setCodes(const QStringList &codes)
    {
        m_codes = codes;
        close();
        open();
    }

protected:
    // Gives one row per code in list order, with keys counted from 1. An empty list gives no rows,
    // and a code listed twice gives two.
    void readRows(std::vector<Column> &columns, std::vector<Row> &rows) override
    {
        columns = {{s("Mat"), db::FieldType::Alpha, 20}};
        rows.clear();
        qint64 key = 0;
        for (const QString &code : std::as_const(m_codes))
            rows.push_back({++key, {QVariant(code)}});
    }
    // The rows are a copy of an order, so editing them would have no meaning for the pupils.
    bool canModify() const override { return false; }

private:
    QStringList m_codes;
};

} // namespace

// m_order is created before the builders run because both pass its pointer to their row bands.
TSC_Etat161::TSC_Etat161()
    : QuickRep1(s("QuickRep1"))
    , QuickRep2(s("QuickRep2"))
    , m_order(std::make_unique<PrintOrder>())
{
    buildAdmission();
    buildPreliminary();
}

TSC_Etat161::~TSC_Etat161() = default;

// Replaces the dataset the band was created with, so the number of lines is the number of codes.
// The cells stay bound to Table1, which the hook moves to the right pupil before each line. The
// lambda keeps a plain pointer, so the form must outlive the printing.
void TSC_Etat161::followOrder(Band *row)
{
    db::Dataset *order = m_order.get();
    row->setDataset(order);
    row->beforePrint = [order](bool &) {
        Data1->Table1.locate(s("Mat"), order->field(s("Mat")).value());
    };
}

// Reads Table1 as it is filtered and indexed at the call, so both must be set beforehand. The
// whole table is walked once to collect each code with its value, and the value is taken while the
// pupil's row is current.
void TSC_Etat161::orderBy(const std::function<QVariant(db::Dataset &)> &printed)
{
    db::Table &pupils = Data1->Table1;
    if (!pupils.isActive())
        pupils.open();
    pupils.checkBrowseMode();
    QList<QPair<QString, QVariant>> rows;
    for (pupils.first(); !pupils.eof(); pupils.next())
        rows.append({pupils.field(s("Mat")).asString(), printed(pupils)});
    // Highest value first, empty values last. The sort is stable, so equal values, and empty ones
    // among themselves, keep the order of the table's index. Values 12.5, empty, 14, 12.5 give 14,
    // then both 12.5 in their table order, then the empty one. Two empty values compare as equal,
    // which std::stable_sort needs for a consistent ordering.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
        if (a.second.isNull() || b.second.isNull())
            return !a.second.isNull() && b.second.isNull();
        return a.second.toDouble() > b.second.toDouble();
    });
    QStringList codes;
    for (const auto &row : std::as_const(rows))
        codes << row.first;
    // The cast holds because the constructor puts a PrintOrder in m_order.
    static_cast<PrintOrder *>(m_order.get())->setCodes(codes);
    pupils.first();
}

// The nine columns add up to 190 mm. followOrder comes after the cells are bound to Table1 and
// changes only what the band steps through. The signature is tied to the codes for the same
// reason: the last line is the last code, not the last row of Table1.
void TSC_Etat161::buildAdmission()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    const QString caption = s("قائمة تلاميذ السنة الرابعة حسب معدل القبول");
    lists::setUpPortrait(page, caption);
    page.setPrintIfEmpty(false);
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 42);
    title(top, s("QRLabelTitre"), heading(top) + 3, caption);
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 12);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.Table1);
    const QString mask = s("0.00");
    lists::columns(head, 0, row, &d.Table1,
                   {{s("الرقم"), 11, s("#")},
                    {s("رمز التلميذ"), 20, s("Mat")},
                    {s("اللقب"), 27, s("Nom"), {}, {}, {}, nullptr, true},
                    {s("الإسم"), 27, s("Prenom"), {}, {}, {}, nullptr, true},
                    {s("القسم"), 16, s("Class")},
                    {s("تاريخ الإزدياد"), 22, s("DateNess")},
                    {s("المعدل السنوي"), 22, s("MA"), {}, {}, mask},
                    {s("معدل ش.ت.م"), 22, s("M_BEF"), {}, {}, mask},
                    {s("معدل القبول"), 23, s("M_Pass"), {}, {}, mask}},
                   12);
    followOrder(row);
    grades::averagelists::signatureAfterLastLine(page, row, m_order.get(), 0);
}

// The columns add up to 194 mm, which the 8 mm side margins allow on a 210 mm sheet. Headings and
// widths are fixed here, while the title text and the average can be changed afterwards through
// their element names.
void TSC_Etat161::buildPreliminary()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    lists::setUpPortrait(page, s("التوجيه الأولي"));
    // Nine columns: 2 mm of each side margin go to them.
    page.setMargins(8, 10, 8, 10);
    page.setPrintIfEmpty(false);
    Band *top = page.addBand(BandType::Title, s("QRBand1"), 49);
    // The school block ends at 28, so the title starts at 31 and the year line at 40, which ends
    // at 47 inside the 49 mm band.
    const qreal y = heading(top) + 3;
    title(top, s("Titre"), y, QString())->setGeometry({0, y, width + 4, 9});
    parts::caption(top, s("QRLabelAnnee"), {58, y + 9, 38, 7}, s("السنة الدراسية :"));
    parts::value(top, s("QRDBTextAnnee"), {96, y + 9, 40, 7}, s("annee"), &d.Societe);
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 12);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.Table1);
    const QString mask = s("0.00");
    lists::columns(head, 0, row, &d.Table1,
                   {{s("الرقم"), 12, s("#")},
                    {s("رمز التلميذ"), 15, s("Mat")},
                    {s("اللقب و الإسم"), 33, s("Table1.Nom + ' ' + Table1.Prenom")},
                    {s("تاريخ الإزدياد"), 20, s("DateNess")},
                    {QString(), 14, s("M1"), s("QRLabelM1"), {}, mask},
                    {QString(), 14, s("M2"), s("QRLabelM2"), {}, mask},
                    {s("المعدل"), 14, s("(Table1.M1 + Table1.M2)/2"), {}, s("QRExprMoy")},
                    {s("رغبة التلميذ"), 36, s("ChoixEleve1"), {}, s("QRDBTextWish")},
                    {s("التوجيه الأولى"), 36, s("PreOrio"), {}, s("QRDBTextPreOrio")}},
                   12);
    // Nine columns on the width of the page: the lines a point smaller, the streams' long
    // names two.
    for (Element *cell : row->elements()) {
        if (auto *text = dynamic_cast<TextElement *>(cell))
            text->setFont(parts::font(), 9);
    }
    // Comes after the loop, which would otherwise set these two cells back to 9 points.
    for (const char *name : {"QRDBTextWish", "QRDBTextPreOrio"})
        page.element<TextElement>(s(name))->setFont(parts::font(), 8);
    // The two terms' headings on two lines.
    const qreal termX = 12 + 15 + 33 + 20;
    // The term columns start after 12 + 15 + 33 + 20 = 80 mm, so the headings sit at 80 and 94.
    // The two lines of each are found again by the suffixes a and b, as in QRLabelT1a.
    for (int term = 0; term < 2; ++term) {
        const QString name = s("QRLabelT") + QString::number(term + 1);
        grades::averagelists::twoLineHeading(head, name, termX + 14 * term, 14, 12, s("م الفصل"),
                                             term == 0 ? s("الأول") : s("الثاني"));
        for (const char *line : {"a", "b"})
            page.element<TextElement>(name + s(line))->setFont(parts::font(), 8, true);
    }
    page.element<Expression>(s("QRExprMoy"))->setMask(mask);
    // Gives the table the name used in the expressions, such as Table1.M1. The band itself runs
    // over the codes, so the expressions need it by name.
    page.setDataset(s("Table1"), &d.Table1);
    followOrder(row);
    grades::averagelists::signatureAfterLastLine(page, row, m_order.get(), 0);
}

// Changes only what is printed. The sort value is passed separately to printLevel, and the two
// must describe the same average or the lines will look out of order.
void TSC_Etat161::setAverage(const QString &expression)
{
    QuickRep2.element<Expression>(s("QRExprMoy"))->setExpression(expression);
}

namespace orientation {

namespace {

// The fourth year of the whole school in the order the list prints, then Table1 as it was.
void printLevel(TSC_Etat161 &form, report::Report &page,
                const std::function<QVariant(db::Dataset &)> &printed, const char *indexName)
{
    TData1 &d = *Data1;
    db::Table &pupils = d.Table1;
    // Both forms of the index are read before anything is changed. The guard goes back to the
    // named index if there was one, otherwise to the field list.
    const QString order = pupils.indexFieldNames();
    const QString index = pupils.indexName();
    const auto back = db::quietGuard([&] {
        pupils.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
        pupils.setFilter(QString());
        if (!index.isEmpty())
            pupils.setIndexName(index);
        else
            pupils.setIndexFieldNames(order);
    });
    // Cutting the link to the class table lets the filter reach every fourth-year class and not
    // just the current one. Filter and index must be in place before orderBy, which reads the rows
    // through them, and the codes must be set before the preview.
    pupils.setMasterSource(nullptr);
    pupils.setFilter(s("Niv=4"));
    pupils.setFiltered(true);
    // The stored key orders the ties; the printed value, calculated from the marks as they
    // are now, comes first.
    pupils.setIndexName(s(indexName));
    form.orderBy(printed);
    page.preview();
}

} // namespace

// Does nothing without the data module. M_Pass is both the printed column and the sort value, and
// equal averages follow index PSS.
void printByAdmissionAverage()
{
    if (!Data1)
        return;
    Main1->Desactive();
    TSC_Etat161 form;
    printLevel(form, form.QuickRep1,
               [](db::Dataset &pupils) { return pupils.field(s("M_Pass")).value(); }, "PSS");
}

void printPreliminaryOrientation()
{
    if (!Data1)
        return;
    Main1->Desactive();
    TSC_Etat161 form;
    const QString caption = s("التوجيه الأولي حسب معدل الفصلين الأول و الثاني");
    // The label was built empty, so the text is given here, once for the page and once for the
    // report's title.
    form.QuickRep2.setText(s("Titre"), caption);
    form.QuickRep2.setTitle(caption);
    form.setAverage(s("(Table1.M1 + Table1.M2)/2"));
    // The value of the average column: an empty term counts as 0 beside the other, both
    // empty print nothing.
    printLevel(form, form.QuickRep2,
               [](db::Dataset &pupils) -> QVariant {
                   // Marks of 12 and 14 give 13, and 12 with an empty second term gives 6. With
                   // both empty the result is a null value and not 0, so orderBy puts the pupil
                   // after those who have a real average of 0.
                   const QVariant m1 = pupils.field(s("M1")).value();
                   const QVariant m2 = pupils.field(s("M2")).value();
                   if (m1.isNull() && m2.isNull())
                       return {};
                   return (m1.toDouble() + m2.toDouble()) / 2;
               },
               "DXT12");
}

} // namespace orientation
