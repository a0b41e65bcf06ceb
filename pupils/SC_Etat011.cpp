/*
 * Builds two reports on the tables of Data1: the class list, for a whole class or a group, and the
 * absence statement of a pupil. The constructors lay out the bands, and handlers set on the class
 * list's bands fill in what depends on the record being printed. Its pupil rows copy the head
 * counts of the class into a shared HeadCounts, from which the page footer prints. The filter of
 * eleves and the school year are read while the list is built, so they have to be set beforehand.
 * The report returned belongs to the caller and works on the live tables.
 */
#include "pupils/SC_Etat011.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"

#include <array>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

const char *const listFont = "Traditional Arabic";
constexpr qreal width = 194;

Label *text(Band *band, const char *name, const QRectF &at, const QString &caption,
            qreal size = 11, bool bold = true)
{
    Label *l = band->addLabel(u(name), at, caption);
    l->setFont(u(listFont), size, bold);
    return l;
}

FieldText *field(Band *band, const char *name, const QRectF &at, const char *fieldName,
                 db::Dataset *dataset, qreal size = 11, bool bold = false)
{
    FieldText *f = band->addField(u(name), at, u(fieldName), dataset);
    f->setFont(u(listFont), size, bold);
    return f;
}

// The list's columns, from the right: heading, width (mm).
struct Column
{
    const char *heading;
    qreal width;
};
// The widths add up to 194 mm, the value of width. The heading cells, the row cells and the
// filler's vertical rules take their places from this table, so a change to one width has to be
// made up in another column.
constexpr std::array<Column, 10> listColumns = {{{"الرقم", 8},
                                                 {"رمز التلمبذ", 17},
                                                 {"اللقب و الإسم", 38},
                                                 {"معيد", 11},
                                                 {"صفة", 8},
                                                 {"تاريخ الإزدياد", 21},
                                                 {"مكان الإزدياد", 20},
                                                 {"الولى", 20},
                                                 {"المهنة", 15},
                                                 {"العنوان", 36}}};

qreal columnStart(size_t index)
{
    // Sums the widths before index: for 3, the repeater column, 8 + 17 + 38 = 63 mm. Index 0 gives
    // 0, the edge where the list starts.
    qreal x = 0;
    for (size_t i = 0; i < index; ++i)
        x += listColumns[i].width;
    return x;
}

QRectF cell(size_t index, qreal height)
{
    return {columnStart(index), 0, listColumns[index].width, height};
}

// The head counts of the class a page lists, kept as the pupils print: the page footer
// prints once the cursor of the classes may already stand on the next class.
struct HeadCounts
{
    // Girls and boys by regime (external, half-board, boarding), then repeaters, exempt, needy.
    std::array<int, 6> girls{};
    std::array<int, 6> boys{};
    int total = 0;

    void read(db::Table &classes)
    {
        // With the table closed or empty the former values stay, zeros if nothing was read before,
        // so the footer still has figures to print and no field is read without a record.
        if (!classes.isActive() || classes.isEmpty())
            return;
        // The two lists run in step with the arrays: places 0 to 2 are the regimes, 3 the
        // repeaters, 4 the exempt and 5 the needy. The footer picks its columns by these places,
        // so a change of order has to be made there too.
        const char *const girlFields[] = {"NfE", "NfDI", "NfI", "RF", "DF", "PF"};
        const char *const boyFields[] = {"NgE", "NgDI", "NgI", "RG", "DG", "PG"};
        for (size_t i = 0; i < 6; ++i) {
            girls[i] = int(classes.field(u(girlFields[i])).asInteger());
            boys[i] = int(classes.field(u(boyFields[i])).asInteger());
        }
        total = int(classes.field(u("TOTAL")).asInteger());
    }
};

QString twoDigits(int n)
{
    // Pads with a zero to two digits: 7 gives 07, 0 gives 00 and 112 stays 112.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The page footer: place, print date, signature and the head-count table of the class.
void addFooter(Report &page, const std::shared_ptr<HeadCounts> &counts)
{
    TData1 &d = *Data1;
    Band *footer = page.addBand(BandType::PageFooter, u("QRBand3"), 36);
    const qreal label = 18;
    const qreal w = 16;
    const qreal top = 2;
    const qreal h = 6;
    const char *const headings[] = {"خارجي", "ن.داخلي", "داخلي", "المجموع", "عدد المعيدين",
                                    "عدد المعفيين", "عدد المعوزين"};
    for (int c = 0; c < 7; ++c) {
        Label *l = footer->addLabel(u("QRLabelH") + QString::number(c),
                                    {label + c * w, top, w, h}, u(headings[c]));
        l->setFont(u(listFont), 6, true);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->frame().setAll(true);
    }
    const char *const rows[] = {"الإناث :", "الذكور :", "المجموع :"};
    std::array<std::array<Label *, 7>, 3> cells{};
    for (int r = 0; r < 3; ++r) {
        const qreal y = top + h * (r + 1);
        Label *l = footer->addLabel(u("QRLabelR") + QString::number(r), {0, y, label, h},
                                    u(rows[r]));
        l->setFont(u(listFont), 9, true);
        l->frame().setAll(true);
        for (int c = 0; c < 7; ++c) {
            Label *n = footer->addLabel(u("QRLabelN%1%2").arg(r).arg(c),
                                        {label + c * w, y, w, h});
            n->setFont(u(listFont), 9, false);
            n->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            n->frame().setAll(true);
            cells[size_t(r)][size_t(c)] = n;
        }
    }
    const qreal x = 138;
    text(footer, "QRLabel40", {x, 2, 14, 6}, u("بـــــ :"), 10);
    field(footer, "QRDBText40", {x + 14, 2, width - x - 14, 6}, "Commune", &d.Societe, 10);
    text(footer, "QRLabel41", {x, 8, 14, 6}, u("في :"), 10);
    field(footer, "QRDBText41", {x + 14, 8, width - x - 14, 6}, "DateImp", &d.IMP, 10);
    Label *director = text(footer, "QRLabel42", {x, 16, width - x, 6},
                           u("المـــــــديــــــــــــــــر"), 11);
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *name = field(footer, "QRDBText42", {x, 23, width - x, 6}, "Direct", &d.Societe);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Runs as the footer is about to print. It holds its own share of the counts, the same object
    // the class list writes to, so it shows what the last pupil row or class band read.
    footer->beforePrint = [cells, counts](bool &) {
        const HeadCounts &k = *counts;
        // Adds the regimes alone, the first three places. Girls of 12, 3 and 2 give 17 in the
        // fourth column, whatever number of repeaters stands in the fifth.
        const auto regimes = [](const std::array<int, 6> &v) { return v[0] + v[1] + v[2]; };
        // Columns 0 to 2 are the regimes, 3 their sum, and 4 to 6 take places 3 to 5 of the
        // arrays, moved on by one. In the bottom row column 3 is the TOTAL stored with the class,
        // while the other columns are added here.
        const std::array<std::array<int, 7>, 3> values = {{
            {k.girls[0], k.girls[1], k.girls[2], regimes(k.girls), k.girls[3], k.girls[4],
             k.girls[5]},
            {k.boys[0], k.boys[1], k.boys[2], regimes(k.boys), k.boys[3], k.boys[4], k.boys[5]},
            {k.girls[0] + k.boys[0], k.girls[1] + k.boys[1], k.girls[2] + k.boys[2], k.total,
             k.girls[3] + k.boys[3], k.girls[4] + k.boys[4], k.girls[5] + k.boys[5]},
        }};
        for (size_t r = 0; r < 3; ++r) {
            for (size_t c = 0; c < 7; ++c)
                cells[r][c]->setText(twoDigits(values[r][c]));
        }
    };
}

// The class list page, whole class or group.
class ClassList : public Report
{
public:
    ClassList(const pupils::ReportOptions &options, bool groupList)
        : Report(u("QuickRep3"))
        , m_counts(std::make_shared<HeadCounts>())
    {
        TData1 &d = *Data1;
        setTitle(u("قائمة التلاميذ"));
        setPaper(Paper::A4, QPageLayout::Portrait);
        setMargins(8, 8, 8, 8);
        setFont(u(listFont), 11);
        const QVariant marker = options.value(u("marker"));
        // Without a marker option the sex separator is on; the text 0 turns it off from the start.
        m_marker = marker.isValid() ? marker.toString() : u("1");
        // Read now and not at printing, so a filter set on eleves after the list is built does not
        // change the label.
        const QString gr = pupils::groupLabel(d.eleves.filter());
        const qreal rowHeight = groupList ? 7 : 5;

        Band *head = addBand(BandType::PageHeader, u("QRBand1"), 27);
        field(head, "QRDBText1", {0, 0, 120, 6}, "Nom", &d.Societe, 12, true);
        field(head, "QRDBText2", {0, 6, 120, 6}, "Commune", &d.Societe, 11);
        Label *title = text(head, "QRLabel1", {0, 11, width, 8}, u("قائمة التلاميذ"), 16);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        text(head, "QRLabel2", {0, 20, 34, 6}, u("السنة الدراسية :"));
        // Ann1 and Ann2 joined with a dash, as in 2023-2024; left empty when the school table is
        // closed or has no record.
        const QString year = d.Societe.isActive() && !d.Societe.isEmpty()
                                 ? d.Societe.field(u("Ann1")).asString() + u("-")
                                       + d.Societe.field(u("Ann2")).asString()
                                 : QString();
        text(head, "QRLabel3", {34, 20, 30, 6}, year, 11, false);
        text(head, "QRLabel4", {80, 20, 18, 6}, u("القسم :"));
        field(head, "QRDBText3", {98, 20, 30, 6}, "Class", &d.classes, 11, true);
        text(head, "QRLabel5", {134, 20, 18, 6}, u("الفوج :"));
        text(head, "GR", {152, 20, 20, 6}, gr, 11, false);

        // One class after another, each from a new page.
        Band *master = addDetail(u("QRBand4"), 0, &d.classes);
        // The master band has a height of 0: it serves to move through the classes, while this
        // band prints the pupils.
        Band *rows = addSubDetail(u("QRSubDetail3"), rowHeight, master, &d.eleves);
        rows->setPrintIfEmpty(true);
        Band *headings = rows->header(8);
        headings->setForceNewPage(true);
        headings->setBackground(QColor(225, 225, 225));
        for (size_t i = 0; i < listColumns.size(); ++i) {
            const char *name = i == 1 ? "T1" : i == 9 ? "QRLabel53" : nullptr;
            Label *l = headings->addLabel(name ? u(name) : u("QRLabelC") + QString::number(i),
                                          cell(i, 8), u(listColumns[i].heading));
            l->setFont(u(listFont), 8, true);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            l->frame().setAll(true);
        }

        const qreal size = groupList ? 9 : 8;
        m_number = rows->addLabel(u("QRLabelNum"), cell(0, rowHeight));
        m_cells << m_number;
        m_cells << field(rows, "T2", cell(1, rowHeight), "Mat", nullptr, size);
        m_cells << rows->addExpression(u("QRExpr1"), cell(2, rowHeight),
                                       u("eleves.Nom + '   ' + eleves.Prenom"));
        m_cells << field(rows, "QRDBText10", cell(3, rowHeight), "ReClass", nullptr, size);
        m_cells << field(rows, "QRDBText11", cell(4, rowHeight), "NomSys2", nullptr, size);
        m_cells << field(rows, "QRDBText12", cell(5, rowHeight), "DateNess", nullptr, size);
        m_cells << field(rows, "QRDBText13", cell(6, rowHeight), "Lieuness", nullptr, size);
        m_cells << field(rows, "QRDBText14", cell(7, rowHeight), "Pere", nullptr, size);
        m_cells << field(rows, "QRDBText15", cell(8, rowHeight), "FoncPere", nullptr, size);
        m_cells << field(rows, "QRDBText43", cell(9, rowHeight), "Adresse", nullptr, size);
        for (TextElement *c : m_cells) {
            c->setFont(u(listFont), size, false);
            // No top edge is set, because the row above, or the headings over the first row,
            // already draw that line with their bottom edge.
            c->frame().left = c->frame().right = c->frame().bottom = true;
            if (c != m_cells.at(2))
                c->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        }
        // The sex separator: a heavier rule along the top of the first boy's row.
        m_separator = rows->addShape(u("QRShapeSex"), {0, 0, width, 0},
                                     Shape::Kind::HorizontalLine);
        m_separator->setPen(0.6);
        m_separator->setVisible(false);
        rows->beforePrint = [this](bool &) { QRSubDetail3BeforePrint(); };

        // The class band, after the pupils of the class.
        m_classBand = rows->footer(0);
        if (groupList)
            addFiller(rowHeight);
        // Reads the counts once more at the end of the class, so that the footer does not depend
        // on the pupil rows alone.
        m_classBand->beforePrint = [this](bool &) { m_counts->read(Data1->classes); };
        // Numbering starts again at 01 with the next class. In the whole-class list the band keeps
        // its height of 0 and is there just for these two handlers.
        m_classBand->afterPrint = [this](bool) { m_running = 0; };

        addFooter(*this, m_counts);
    }

private:
    void QRSubDetail3BeforePrint()
    {
        TData1 &d = *Data1;
        m_counts->read(d.classes);
        m_number->setText(QStringLiteral("%1").arg(++m_running, 2, 10, QLatin1Char('0')));
        // The rule has a meaning only where the index groups the pupils of a class by sex, so it
        // is tied to this one order; under another, such as by name alone, it stays hidden.
        const bool bySex = d.eleves.indexFieldNames().compare(u("Niv;NumClass;Sex;Nom"),
                                                               Qt::CaseInsensitive)
                           == 0;
        bool rule = false;
        // Any value of Sex but أنثى counts as a boy here, an empty one included. Setting the
        // marker to 0 makes the rule appear at the first such row and not at the ones after it.
        if (bySex && m_marker != u("0") && d.eleves.field(u("Sex")).asString() != u("أنثى")) {
            rule = true;
            m_marker = u("0");
        }
        // Set for every row, to show or to hide, because one shape serves all rows and would
        // otherwise stay visible after the first boy.
        m_separator->setVisible(rule);
    }

    // The group list: the class band stretches over the rows the pupils leave empty, ruled
    // like the rows above it.
    void addFiller(qreal rowHeight)
    {
        m_classBand->frame().left = m_classBand->frame().right = true;
        m_classBand->frame().bottom = true;
        // The rules are made once for the largest case, a group without pupils; onStartPage then
        // shortens or hides them.
        const qreal tall = rowHeight * pupils::classListRows;
        std::vector<Shape *> verticals;
        for (size_t i = 1; i < listColumns.size(); ++i) {
            Shape *l = m_classBand->addShape(u("L") + QString::number(i),
                                             {columnStart(i), 0, 0, tall},
                                             Shape::Kind::VerticalLine);
            verticals.push_back(l);
        }
        std::vector<Shape *> lines;
        for (int r = 1; r < pupils::classListRows; ++r) {
            lines.push_back(m_classBand->addShape(u("R") + QString::number(r),
                                                  {0, r * rowHeight, width, 0},
                                                  Shape::Kind::HorizontalLine));
        }
        // Sized as a page starts, from the pupils eleves holds at that moment. With seven pupils
        // fewer than classListRows, empty is 7 and, at rows of 7 mm, the band becomes 49 mm high.
        onStartPage = [this, rowHeight, verticals, lines] {
            const int n = Data1->eleves.isActive() ? Data1->eleves.recordCount() : 0;
            // A group that fills or exceeds the rows gives 0 and not a negative height; the band
            // then has no height, no frame and no visible rules.
            const int empty = std::max(0, pupils::classListRows - n);
            const qreal h = empty * rowHeight;
            m_classBand->setHeight(h);
            m_classBand->frame().left = m_classBand->frame().right = empty > 0;
            m_classBand->frame().bottom = empty > 0;
            for (Shape *l : verticals) {
                l->setVisible(empty > 0);
                QRectF g = l->geometry();
                g.setHeight(h);
                l->setGeometry(g);
            }
            // Line r stands at (r + 1) * rowHeight. With empty = 7 the lines r = 0 to 5 show, six
            // inner ones; the seventh row is closed by the bottom frame.
            for (int r = 0; r < int(lines.size()); ++r)
                lines[size_t(r)]->setVisible(r + 1 < empty);
        };
    }

    std::shared_ptr<HeadCounts> m_counts;
    QString m_marker;
    int m_running = 0;
    Label *m_number = nullptr;
    Shape *m_separator = nullptr;
    QList<TextElement *> m_cells;
    Band *m_classBand = nullptr;
};

// The absence statement of the one pupil of eleves.
class AbsenceStatement : public Report
{
public:
    AbsenceStatement()
        : Report(u("QuickRep2"))
    {
        TData1 &d = *Data1;
        setTitle(u("كشف الغياب"));
        setPaper(Paper::A4, QPageLayout::Portrait);
        setMargins(8, 8, 8, 8);
        setFont(u(listFont), 12);
        // Opened here only if it was closed, and remembered, so that the destructor closes what
        // this report opened and leaves alone a table that was already in use.
        if (!d.AbsEleves.isActive()) {
            d.AbsEleves.open();
            m_opened = true;
        }

        Band *pupil = addDetail(u("QRBand1"), 62, &d.eleves);
        Label *state = text(pupil, "QRLabel1", {0, 0, width, 8},
                            u("الجمهورية الجزائرية الديمقراطية الشعبية"), 15);
        state->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        text(pupil, "QRLabel2", {0, 9, 90, 7}, u("وزارة التربية الوطنية"), 12);
        text(pupil, "QRLabel3", {0, 16, 32, 7}, u("مديريـــة التربيـــة"), 12);
        field(pupil, "QRDBText1", {32, 16, 60, 7}, "Wilaya", &d.Societe, 12);
        field(pupil, "QRDBText2", {0, 23, 120, 7}, "Nom", &d.Societe, 12, true);
        field(pupil, "QRDBText3", {0, 30, 120, 7}, "Commune", &d.Societe, 12);
        Label *title = text(pupil, "QRLabel4", {0, 38, width, 9}, u("كشف الغياب"), 18);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        text(pupil, "QRLabel5", {0, 50, 26, 7}, u("رمز التلميذ :"));
        field(pupil, "QRDBText4", {26, 50, 22, 7}, "Mat", nullptr, 12);
        text(pupil, "QRLabel6", {52, 50, 16, 7}, u("القسم :"));
        field(pupil, "QRDBText5", {68, 50, 22, 7}, "Class", nullptr, 12);
        text(pupil, "QRLabel7", {94, 50, 30, 7}, u("اللقب و الإسم :"));
        pupil->addExpression(u("QRExpr1"), {124, 50, 70, 7}, u("eleves.Nom + '  ' + eleves.Prenom"))
            ->setFont(u(listFont), 12, false);

        // The table, from a new page.
        Band *rows = addSubDetail(u("QRSubDetail1"), 7, pupil, &d.AbsEleves);
        rows->setPrintIfEmpty(true);
        Band *head = rows->header(14);
        head->setForceNewPage(true);
        head->setBackground(QColor(225, 225, 225));
        const qreal from = 22;
        const qreal days = 16;
        const qreal hour = 14;
        // What the other columns leave: 194 - 44 - 16 - 98 = 36 mm. A change to from, days or hour
        // is therefore taken up by the reason column.
        const qreal reason = width - 2 * from - days - 7 * hour;
        const auto heading = [&](const QString &name, const QRectF &at, const QString &caption) {
            Label *l = head->addLabel(name, at, caption);
            l->setFont(u(listFont), 9, true);
            l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            l->frame().setAll(true);
            return l;
        };
        heading(u("QRLabel10"), {0, 0, 2 * from, 7}, u("مدة الغياب"));
        heading(u("QRLabel11"), {0, 7, from, 7}, u("من"));
        heading(u("QRLabel12"), {from, 7, from, 7}, u("إلى"));
        heading(u("QRLabel13"), {2 * from, 0, days, 14}, u("عدد   الأيام"));
        heading(u("QRLabel14"), {2 * from + days, 0, 7 * hour, 7}, u("فترة الغياب"));
        for (int h = 0; h < 7; ++h) {
            const QString n = QString::number(h + 1);
            // The captions H1 to H7 are read from Prefers while the report is built and stand over
            // the cells C1 to C7. With Prefers closed or empty the headings stay blank but keep
            // their frames.
            const QString caption = d.Prefers.isActive() && !d.Prefers.isEmpty()
                                        ? d.Prefers.field(u("H") + n).asString()
                                        : QString();
            heading(u("QRLabelH") + n,
                    {2 * from + days + h * hour, 7, hour, 7}, caption);
        }
        heading(u("QRLabel15"), {2 * from + days + 7 * hour, 0, reason, 14}, u("سبب الغياب"));

        const auto cellOf = [&](const QString &name, const QRectF &at, const QString &fieldName) {
            FieldText *f = rows->addField(name, at, fieldName);
            f->setFont(u(listFont), 9, false);
            f->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            f->frame().setAll(true);
        };
        cellOf(u("QRDBText10"), {0, 0, from, 7}, u("DateAbs"));
        cellOf(u("QRDBText11"), {from, 0, from, 7}, u("DateFin"));
        cellOf(u("QRDBText12"), {2 * from, 0, days, 7}, u("NombreJ"));
        for (int h = 0; h < 7; ++h) {
            const QString n = QString::number(h + 1);
            cellOf(u("QRDBTextC") + n, {2 * from + days + h * hour, 0, hour, 7}, u("C") + n);
        }
        cellOf(u("QRDBText13"), {2 * from + days + 7 * hour, 0, reason, 7}, u("Cose"));

        Band *end = addBand(BandType::Summary, u("QRBand5"), 34);
        const qreal x = 120;
        text(end, "QRLabel20", {x, 6, 14, 7}, u("بـــــ :"));
        field(end, "QRDBText20", {x + 14, 6, width - x - 14, 7}, "Commune", &d.Societe);
        text(end, "QRLabel21", {x, 13, 14, 7}, u("في :"));
        field(end, "QRDBText21", {x + 14, 13, width - x - 14, 7}, "DateImp", &d.IMP);
        Label *director = text(end, "QRLabel22", {x, 21, width - x, 7}, u("المــــــديــــر"));
        director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        FieldText *name = field(end, "QRDBText22", {x, 28, width - x, 6}, "Direct", &d.Societe);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }

    ~AbsenceStatement() override
    {
        // A null Data1 is passed over, so the report can also be destroyed once the data module's
        // pointer has been cleared.
        if (m_opened && Data1)
            Data1->AbsEleves.close();
    }

private:
    bool m_opened = false;
};

} // namespace

std::unique_ptr<report::Report> TSC_Etat011::QuickRep3(const pupils::ReportOptions &options)
{
    return pupils::makeClassList(options, false);
}

std::unique_ptr<report::Report> TSC_Etat011::QuickRep2(const pupils::ReportOptions &)
{
    // The options go unused: the statement prints from the records in eleves, so these have to be
    // narrowed to the pupil wanted beforehand.
    return std::make_unique<AbsenceStatement>();
}

namespace pupils {

std::unique_ptr<report::Report> makeClassList(const ReportOptions &options, bool groupList)
{
    // With groupList the rows are 7 mm high in size 9 and a ruled filler follows the pupils;
    // without it they are 5 mm in size 8 and the class band stays at 0.
    return std::make_unique<ClassList>(options, groupList);
}

QString groupLabel(const QString &pupilsFilter)
{
    // Spaces and case are levelled before comparing, so "Groupe = 1" becomes GROUPE=1 and gives
    // (أ). The whole filter has to match: with a further condition joined to it, or with no
    // filter, the label is empty.
    const QString f = pupilsFilter.simplified().remove(QLatin1Char(' ')).toUpper();
    if (f == u("GROUPE=1"))
        return u("(أ)");
    if (f == u("GROUPE=2"))
        return u("(ب)");
    return QString();
}

} // namespace pupils
