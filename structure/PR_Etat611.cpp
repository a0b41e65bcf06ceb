/*
 * Prints a staff list on a fixed two-column grid by first writing it, blanks included, into the
 * work table Padmin. The constructor prepares the layout and the calculated fields; fill() reads
 * Personnels, lets rowOrder() decide which member or blank goes in which cell, and rewrites
 * Padmin, numbering the rows by Num. The report then runs through Padmin in that order, so fill()
 * has to come before preview(). The sign of Ordr tells staff from blanks all the way to the cell
 * frames.
 */
#include "structure/PR_Etat611.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "structure/ReportCells.h"

#include <QColor>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Staff from first to last, each in order.
void addStaff(QList<int> &rows, int first, int last)
{
    // Adds nothing when first is greater than last, which rowOrder relies on for empty columns.
    for (int k = first; k <= last; ++k)
        rows << k;
}

// Blank rows numbered from first downwards.
void addBlanks(QList<int> &rows, int count, int first)
{
    // Counts away from zero: 3 blanks from -11 give -11, -12, -13. A count of zero adds nothing.
    for (int i = 0; i < count; ++i)
        rows << first - i;
}

} // namespace

// Returns whole pages, left column before right. The lowest staff numbers go to the right column,
// where an Arabic reader starts.
QList<int> TPR_Etat611::rowOrder(int n, bool a3)
{
    QList<int> rows;
    const int r = a3 ? 18 : 14;
    // Fewer than one column: the left one stays blank. Ten members on A4 give 14 blanks, staff 1
    // to 10, then 4 blanks.
    if (n < r) {
        addBlanks(rows, r, -(n + 1));
        addStaff(rows, 1, n);
        addBlanks(rows, r - n, -(n + 1));
    } else if (n <= 2 * r) {
        // Twenty members on A4 give 15 to 20, 8 blanks, then 1 to 14.
        addStaff(rows, r + 1, n);
        addBlanks(rows, 2 * r - n, -(n + 1));
        addStaff(rows, 1, r);
    } else if (!a3 && n <= 3 * r) {
        // Two A4 pages, the later staff on the first. Thirty members give 14 blanks, 29 and 30, 12
        // blanks, then 15 to 28 and 1 to 14. The literals 43, 42, 29, 28 and 15 are worked out for
        // 14 rows a column and must change with r.
        addBlanks(rows, r, -43);
        addStaff(rows, 29, n);
        addBlanks(rows, 42 - n, -(n + 1));
        addStaff(rows, 15, 28);
        addStaff(rows, 1, 14);
    } else {
        // Beyond the official grid, page after page: each page's right column first in
        // reading order, its left column next, so that nobody is left out.
        for (int page = 0; page * 2 * r < n; ++page) {
            const int base = page * 2 * r;
            const int left = std::min(n, base + 2 * r);
            addStaff(rows, base + r + 1, left);
            // The max limits the blanks to one column when nobody reaches the left one. For 40
            // members on A3, the second page has base 36: 18 blanks from -55, then staff 37 to 40
            // and 14 blanks from -41.
            addBlanks(rows, base + 2 * r - std::max(left, base + r), -(std::max(left, base + r) + 1));
            const int right = std::min(n, base + r);
            addStaff(rows, base + 1, right);
            addBlanks(rows, base + r - right, -(right + 1));
        }
    }
    return rows;
}

TPR_Etat611::TPR_Etat611(bool a3)
    : QuickRep1(s("QuickRep1"))
    , Padmin(&Data1->Data, s("Padmin"))
    , m_a3(a3)
{
    using namespace report;
    // Num is the printing order given by fill(); reading by it puts each row in its intended cell.
    Padmin.setIndexFieldNames(s("Num"));
    Padmin.addCalculatedField(s("Ordr2"), db::FieldType::Alpha, 10);
    Padmin.addCalculatedField(s("Dpos2"), db::FieldType::Date);
    Padmin.addCalculatedField(s("Drecrut2"), db::FieldType::Date);
    Padmin.onCalcFields = [this](db::Dataset &row) { PadminCalcFields(row); };

    QuickRep1.setTitle(s("كشف الموظفين الإداريين"));
    QuickRep1.setPaper(a3 ? Paper::A3 : Paper::A4, QPageLayout::Landscape);
    QuickRep1.setMargins(7, 7, 7, 7);
    QuickRep1.setFont(s("Traditional Arabic"), 10);
    const qreal spacing = 6;
    // Rows fill the left column downwards, then the right one, the order rowOrder() produces.
    QuickRep1.setColumns(2, spacing, ColumnOrder::Down);
    QuickRep1.setFirstColumnAtLeft(true);
    const QRectF body = QuickRep1.bodyRect();
    const qreal width = (body.width() - spacing) / 2;
    // Must match r in rowOrder(), or the columns would break in the wrong place.
    const int rowsPerColumn = a3 ? 18 : 14;
    const qreal titleHeight = 12;
    const qreal headHeight = 16;
    // Rounded down to a tenth of a millimetre, with 1 mm kept spare, so that the full count of
    // rows fits. A4: (196 - 29) / 14 = 11.93, giving 11.9.
    const qreal rowHeight = std::floor((body.height() - titleHeight - headHeight - 1)
                                       / rowsPerColumn * 10) / 10;

    Band *title = QuickRep1.addBand(BandType::PageHeader, s("QRBand1"), titleHeight);
    Label *caption = cells::text(title, s("QRLabelTitle"), {0, 0, body.width(), 10},
                                 s("كشف مفصل للموظفين الإداريين"), 16, true, Qt::AlignHCenter);
    caption->setColor(QColor(0, 0, 128));

    struct Col
    {
        const char *heading;
        const char *field;
        const char *below;
        qreal share;
    };
    const Col cols[] = {
        {"الرقم", "Ordr2", nullptr, 0.05},
        {"رقم الترتيب", "NCL", nullptr, 0.08},
        {a3 ? "الإسم و اللقب - تاريخ الولادة" : "الإسم و اللقب\nتاريخ الولادة", "Nom",
         "Datenet", 0.26},
        {"أقصى درجة جامعية", "Maxdip", nullptr, 0.16},
        {"الـصفــة\nمـرســم، مـتربـص، مكلــف، مـتعاقد", "Fonc", "Position1", 0.18},
        {"تاريخ أول تعيين بهذه الصفة", "Dpos2", nullptr, 0.125},
        {"تاريخ التعيين بالمؤسسة", "Drecrut2", nullptr, 0.125},
    };
    Band *heads = QuickRep1.addBand(BandType::ColumnHeader, s("QRBand2"), headHeight);
    heads->setBackground(QColor(230, 230, 230));
    m_row = QuickRep1.addDetail(s("QRBand3"), rowHeight, &Padmin);
    // The sides are drawn on all rows, blanks too; top and bottom are decided row by row before
    // printing.
    m_row->frame().left = true;
    m_row->frame().right = true;
    qreal x = 0;
    int i = 0;
    for (const Col &c : cols) {
        const qreal w = width * c.share;
        cells::heading(heads, s("QRLabelH%1").arg(i), {x, 0, w, headHeight}, s(c.heading), 8);
        const qreal h = c.below ? rowHeight / 2 : rowHeight;
        FieldText *top = cells::field(m_row, s("QRDBText%1").arg(c.field), {x, 0, w, h},
                                      s(c.field), nullptr, c.share < 0.13 ? 8 : 9);
        top->frame().setAll(false);
        top->frame().left = true;
        if (QLatin1String(c.field) == QLatin1String("Nom")) {
            top->onPrint = [this](QString &text) {
                // A blank row has no surname and must stay empty, so the first name and its space
                // are added only to a non-empty text.
                if (!text.isEmpty())
                    text += s(" ") + Padmin.field(s("Prenom")).asString();
            };
        }
        if (c.below) {
            FieldText *below = cells::field(m_row, s("QRDBText%1").arg(c.below),
                                            {x, h, w, h}, s(c.below));
            below->frame().setAll(false);
            below->frame().left = true;
        }
        x += w;
        ++i;
    }
    m_row->beforePrint = [this](bool &print) { QRBand3BeforePrint(print); };
}

TPR_Etat611::~TPR_Etat611()
{
    // An exception leaving a destructor would end the program, hence the detour for closing the
    // table.
    db::runQuietly([&] {
        Padmin.close();
    });
}

void TPR_Etat611::PadminCalcFields(db::Dataset &row)
{
    const qint64 ordr = row.field(s("Ordr")).asInteger();
    // Blank rows carry a negative Ordr, which must not show in the number column.
    row.field(s("Ordr2")).setAsString(ordr > 0 ? row.field(s("Ordr")).displayText() : QString());
    for (const char *name : {"Dpos", "Drecrut"}) {
        const db::Field &date = row.field(s(name));
        const QString text = date.displayText();
        // The excluded text is day zero of the Delphi date type, standing for no date; the
        // calculated field is then left unset and the cell prints empty.
        if (!text.isEmpty() && text != s("30/12/1899"))
            row.field(s(name) + s("2")).setValue(date.value());
    }
}

void TPR_Etat611::fill()
{
    TData1 &d = *Data1;
    db::Database &data = d.Data;
    db::Table &staff = d.Personnels;
    // The index order is kept here and put back once the members have been read.
    const QString order = staff.indexFieldNames();
    staff.setFilter(s("Nature=2"));
    staff.setFiltered(true);
    staff.setIndexFieldNames(s("Profess;NCL"));
    if (!staff.isActive())
        staff.open();
    struct Member
    {
        QVariantMap values;
    };
    QList<QVariantMap> members;
    // The members are gathered in memory first, because rowOrder() needs their number before the
    // first row can be written.
    for (staff.first(); !staff.eof(); staff.next()) {
        QVariantMap row;
        for (const char *text : {"NCL", "Nom", "Prenom", "Fonc", "Maxdip", "Position1"})
            row.insert(s(text), staff.field(s(text)).asString());
        row.insert(s("Datenet"), staff.field(s("DateNet")).asString());
        for (const char *date : {"Dpos", "Drecrut"}) {
            const QDate value = staff.field(s(date)).asDate();
            row.insert(s(date), value.isValid() ? QVariant(value.toString(Qt::ISODate)) : QVariant());
        }
        members << row;
    }
    staff.setIndexFieldNames(order);
    // On A3 this is the number of the first blank: 10 members give -11. On A4 it is 0, a value
    // rowOrder() does not produce, so no blank matches it.
    PremierVide = m_a3 ? -(int(members.size()) + 1) : 0;

    // Padmin is closed before its table is dropped and created again, and opened once the new rows
    // are committed.
    Padmin.close();
    db::Transaction transaction(data);
    data.deleteTable(s("Padmin"));
    data.createTable(*schema::table(s("Padmin")));
    int num = 0;
    for (int ordr : rowOrder(int(members.size()), m_a3)) {
        // Staff numbers start at 1, list positions at 0.
        QVariantMap row = ordr > 0 ? members.at(ordr - 1) : QVariantMap();
        // The INSERT names every column, so those a blank row lacks are bound as null.
        for (const char *text : {"NCL", "Nom", "Prenom", "Datenet", "Fonc", "Maxdip", "Position1",
                                 "Dpos", "Drecrut"})
            if (!row.contains(s(text)))
                row.insert(s(text), QVariant());
        row.insert(s("Num"), ++num);
        row.insert(s("Ordr"), ordr);
        data.execSql(s("INSERT INTO Padmin (Num, Ordr, NCL, Nom, Prenom, Datenet, Maxdip, Fonc, "
                       "Position1, Dpos, Drecrut) VALUES (:Num, :Ordr, :NCL, :Nom, :Prenom, "
                       ":Datenet, :Maxdip, :Fonc, :Position1, :Dpos, :Drecrut)"),
                     row);
    }
    transaction.commit();
    Padmin.open();
}

void TPR_Etat611::QRBand3BeforePrint(bool &print)
{
    Q_UNUSED(print);
    const int ordr = int(Padmin.field(s("Ordr")).asInteger());
    report::Frame &frame = m_row->frame();
    // The first blank on A3 gets a top line. With 20 members there, blanks run from -21 to -36, so
    // -36, given a bottom line below, is the foot of the left column.
    frame.top = ordr > 0 || ordr == PremierVide;
    frame.bottom = ordr > 0 || ordr == -36;
}

void TPR_Etat611::preview()
{
    QuickRep1.preview();
}
