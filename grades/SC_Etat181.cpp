/*
 * Lays out four printed pupil lists once and lets callers adjust them before printing. Three take
 * their lines from Table1; the fourth, a wide register, walks eleves and reads marks from Notes.
 * While building, the code gives the changeable labels fixed names and stores pointers to the
 * changeable cells, so titles, class column, average and ranks can be set without a new layout.
 * Ranks and the visibility of the certificate columns stay as last set, so a caller has to reset
 * them between lists.
 */
#include "grades/SC_Etat181.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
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
namespace lists = grades::averagelists;

// The heading of a list: school, year, title, scope and term.
void listTitle(Report &page, qreal width)
{
    // The captions with empty text are slots that setText fills by name: Titre, ScopeHeading,
    // ScopeValue and Trim. Renaming one here cuts it off from whoever sets it.
    Band *title = page.addBand(BandType::Title, u("QRBand1"), 46);
    lists::schoolHeading(title);
    Label *caption = parts::caption(title, u("Titre"), {0, 22, width, 9}, {}, 16);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(title, u("ScopeHeading"), {0, 35, 20, 7}, {});
    parts::caption(title, u("ScopeValue"), {20, 35, 50, 7}, {}, 12, false);
    parts::caption(title, u("TrimCaption"), {90, 35, 18, 7}, u("الفصل :"));
    parts::caption(title, u("Trim"), {108, 35, 10, 7}, {}, 12, false);
}

// A null field marks a column that is not read straight from the dataset: the line number, or the
// computed average of the second list.
struct Column
{
    const char *heading;
    const char *field;
    qreal width;
};

} // namespace

// The setters use pointers that only these builders fill, m_average and the lists of cells among
// them, so all four pages are built before anyone can call a setter.
TSC_Etat181::TSC_Etat181()
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
    , QuickRep4(u("QuickRep4"))
{
    buildAverageList();
    buildFirstTerms();
    buildAnnualStatement();
    buildRegister();
}

// Label names are shared between the pages, so one call reaches each page that has the label.
// Pages without it are called too: QuickRep4, for example, has no ScopeHeading.
void TSC_Etat181::setText(const QString &label, const QString &text)
{
    for (Report *page : {&QuickRep1, &QuickRep2, &QuickRep3, &QuickRep4})
        page->setText(label, text);
}

// Switches the field of the fifth column in the three Table1 lists. Each cell keeps its dataset,
// so the field has to exist in Table1.
void TSC_Etat181::setClassColumn(const QString &heading, const QString &field)
{
    setText(u("ClassHeading"), heading);
    for (FieldText *f : m_classFields)
        f->setField(field, f->dataset());
}

// Only the first list has an exchangeable average; the others show fixed term and yearly columns.
void TSC_Etat181::setAverageColumn(const QString &heading, const QString &field)
{
    QuickRep1.setText(u("AverageHeading"), heading);
    m_average->setField(field, m_average->dataset());
}

// The keys are the pupils' Mat as text, the form in which the print handler looks them up. The
// flag is separate from the hash so that an empty hash still counts as a ranking and prints
// blanks, not line numbers.
void TSC_Etat181::setRanks(const QHash<QString, int> &ranks)
{
    m_ranks = ranks;
    m_ranked = true;
}

// Returns the first list to plain line numbers.
void TSC_Etat181::clearRanks()
{
    m_ranks.clear();
    m_ranked = false;
}

// Shows or hides the certificate columns of the register and lets the remarks column give up or
// take over their space.
void TSC_Etat181::showCertificateColumns(bool show)
{
    for (Element *e : m_certificateElements)
        e->setVisible(show);
    // With the two columns of 18 shown, the shift is 36: the remarks start at 376 and are 24 wide.
    // Hidden, they start at 340 and are 60 wide.
    const qreal shift = show ? m_certificateWidth : 0;
    for (Element *e : m_remarks) {
        const QRectF g = e->geometry();
        // Position and width are worked out from the stored base values, not from the current
        // geometry, so repeated calls do not add up. Top and height are kept because the heading
        // and the cell differ in height.
        e->setGeometry(QRectF(m_remarksX + shift, g.y(), m_remarksWidth - shift, g.height()));
    }
}

// Prints one line per record of Table1, in the order that table delivers them; nothing is sorted
// here.
void TSC_Etat181::buildAverageList()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    lists::setUpPage(page, u("قائمة التلاميذ حسب المعدل"), Paper::A4, QPageLayout::Portrait);
    listTitle(page, 190);

    const Column columns[] = {{"الرتبة", nullptr, 12},      {"رمز التلميذ", "Mat", 20},
                              {"اللقب", "Nom", 38},         {"الإسم", "Prenom", 38},
                              {"", "Class", 24},            {"تاريخ الإزدياد", "DateNess", 26},
                              {"", "M1", 26}};
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 9);
    head->setBackground(QColor(221, 221, 221));
    Band *detail = page.addDetail(u("QRBand4"), 7, &d.Table1);
    qreal x = 3;
    int n = 0;
    for (const Column &c : columns) {
        ++n;
        const QString k = QString::number(n);
        // Columns 5 and 7 get fixed names instead of a number because their headings start empty
        // and are set later through setClassColumn and setAverageColumn.
        const QString name = n == 5 ? u("ClassHeading") : n == 7 ? u("AverageHeading")
                                                                 : u("QRLabelH") + k;
        parts::heading(head, name, {x, 0, c.width, 9}, u(c.heading));
        if (!c.field) {
            SystemData *number = detail->addSystemData(u("QRSysData1"), {x, 0, c.width, 7},
                                                       SystemData::Kind::RecordNumber);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
            number->onPrint = [this](QString &text) {
                if (!m_ranked)
                    return;
                const auto found = m_ranks.constFind(Data1->Table1.field(u("Mat")).asString());
                text = found == m_ranks.constEnd() ? QString() : QString::number(*found);
            };
        } else {
            FieldText *f = parts::cell(detail, u("QRDBText") + k, {x, 0, c.width, 7},
                                       u(c.field), &d.Table1);
            if (n == 5)
                m_classFields.append(f);
            if (n == 7) {
                f->setMask(u("0.00"));
                // Kept so that setAverageColumn can point this cell at another field.
                m_average = f;
            }
        }
        x += c.width;
    }
    lists::signatureAfterLastLine(page, detail, &d.Table1, 10);
}

// Prints the first two term averages with their mean, which is computed while printing and not
// read from a field.
void TSC_Etat181::buildFirstTerms()
{
    TData1 &d = *Data1;
    Report &page = QuickRep2;
    lists::setUpPage(page, u("قائمة التلاميذ حسب المعدل (ف1+ف2)/2"), Paper::A4,
                     QPageLayout::Portrait);
    listTitle(page, 190);

    const Column columns[] = {{"الرتبة", nullptr, 12},      {"رمز التلميذ", "Mat", 19},
                              {"اللقب", "Nom", 32},         {"الإسم", "Prenom", 32},
                              {"القسم المعاد", "ReClass", 20}, {"تاريخ الإزدياد", "DateNess", 24},
                              {"المعدل", "M1", 17},         {"المعدل", "M2", 17},
                              {"المعدل", nullptr, 17}};
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 9);
    head->setBackground(QColor(221, 221, 221));
    Band *detail = page.addDetail(u("QRBand4"), 7, &d.Table1);
    qreal x = 0;
    int n = 0;
    for (const Column &c : columns) {
        ++n;
        const QString k = QString::number(n);
        parts::heading(head, u("QRLabelH") + k, {x, 0, c.width, 9}, u(c.heading));
        // Tested before the null field because two columns have none: the first is the line
        // number, the ninth the computed mean.
        if (n == 1) {
            SystemData *number = detail->addSystemData(u("QRSysData1"), {x, 0, c.width, 7},
                                                       SystemData::Kind::RecordNumber);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
        } else if (!c.field) {
            // For M1 = 12 and M2 = 14 the cell shows 13.00. The expression finds the dataset by
            // the name Table1.
            Expression *both = detail->addExpression(u("QRExpr1"), {x, 0, c.width, 7},
                                                     u("(Table1.M1 + Table1.M2) / 2"));
            both->setFont(parts::font(), 11, false);
            both->setMask(u("0.00"));
            both->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            both->frame().setAll(true);
        } else {
            FieldText *f = parts::cell(detail, u("QRDBText") + k, {x, 0, c.width, 7},
                                       u(c.field), &d.Table1);
            // Columns 7 and 8 are the averages; the ones before hold text or dates.
            if (n >= 7)
                f->setMask(u("0.00"));
            if (n == 5)
                m_classFields.append(f);
        }
        x += c.width;
    }

    // On every page: the average of the pupils printed so far, and the signature.
    Band *foot = page.addBand(BandType::PageFooter, u("QRBand5"), 40);
    parts::caption(foot, u("QRLabelMoyenne"), {0, 2, 30, 7}, u("المعدل"));
    Expression *running = foot->addExpression(u("QRExpr2"), {30, 2, 20, 7},
                                              u("AVERAGE((Table1.M1 + Table1.M2) / 2)"));
    running->setFont(parts::font(), 12, true);
    running->setMask(u("00.00"));
    // The footer prints once a page, but the average has to take in each pupil line, so it is tied
    // to the detail band.
    running->setMaster(detail);
    // The sum runs on across pages: with means 10 and 12 on the first page and 14 on the second,
    // the footers show 11 and then 12.
    running->setReset(Expression::Reset::Never);
    parts::closingBlock(foot, 110, 8);
}

// Prints the three term averages beside two yearly ones, MmA and MmA0, on one line per pupil.
void TSC_Etat181::buildAnnualStatement()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    lists::setUpPage(page, u("كشف معدلات التلاميذ السنوية"), Paper::A4, QPageLayout::Portrait);
    listTitle(page, 190);

    struct Heading
    {
        const char *first;
        const char *second;
        const char *field;
        qreal width;
    };
    // A second text splits the heading over two lines, which keeps the narrow average columns
    // readable; the widths add up to the 190 of the page.
    const Heading columns[] = {
        {"الرتبة", nullptr, nullptr, 10},      {"رمز التلميذ", nullptr, "Mat", 17},
        {"اللقب", nullptr, "Nom", 26},          {"الإسم", nullptr, "Prenom", 26},
        {"", nullptr, "Class", 17},             {"تاريخ الإزدياد", nullptr, "DateNess", 20},
        {"م الفصل", "الأول", "M1", 14},         {"م الفصل", "الثاني", "M2", 14},
        {"م الفصل", "الثالث", "M3", 14},        {"المعدل", "العام", "MmA", 16},
        {"م.ع قبل", "إستدراك", "MmA0", 16}};
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 12);
    head->setBackground(QColor(221, 221, 221));
    Band *detail = page.addDetail(u("QRBand4"), 7, &d.Table1);
    qreal x = 0;
    int n = 0;
    for (const Heading &c : columns) {
        ++n;
        const QString k = QString::number(n);
        // The fifth column has no second line, so it takes the other branch and gets the name
        // ClassHeading. Given a second line, it would lose that name and setClassColumn could no
        // longer reach its heading.
        if (c.second)
            lists::twoLineHeading(head, u("QRLabelH") + k, x, c.width, 12, u(c.first),
                                  u(c.second));
        else
            parts::heading(head, n == 5 ? u("ClassHeading") : u("QRLabelH") + k,
                           {x, 0, c.width, 12}, u(c.first), 10);
        if (!c.field) {
            SystemData *number = detail->addSystemData(u("QRSysData1"), {x, 0, c.width, 7},
                                                       SystemData::Kind::RecordNumber);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
        } else {
            FieldText *f = parts::cell(detail, u("QRDBText") + k, {x, 0, c.width, 7},
                                       u(c.field), &d.Table1, 10);
            if (n >= 7)
                f->setMask(u("0.00"));
            // The register adds nothing to this list, so its class column stays fixed.
            if (n == 5)
                m_classFields.append(f);
        }
        x += c.width;
    }
    lists::signatureAfterLastLine(page, detail, &d.Table1, 10);
}

// Lays out the register from two datasets and collects the elements of the certificate columns, so
// that they can be hidden together.
void TSC_Etat181::buildRegister()
{
    TData1 &d = *Data1;
    Report &page = QuickRep4;
    lists::setUpPage(page, u("سجل النتائج المدرسية"), Paper::A3, QPageLayout::Landscape);
    constexpr qreal width = 400;

    Band *title = page.addBand(BandType::Title, u("QRBand1"), 42);
    Label *caption = parts::caption(title, u("Titre"), {0, 21, width, 10},
                                    u("سجل النتائج المدرسية"), 18);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(title, u("QRLabelDir"), {0, 0, 70, 7}, u("مديــــــريــــــــة التربيـــــــــــة"));
    parts::value(title, u("QRDBTextWil"), {70, 0, 50, 7}, u("Wilaya"), &d.Societe);
    parts::value(title, u("QRDBTextEts"), {0, 7, 100, 7}, u("Nom"), &d.Societe);
    parts::value(title, u("QRDBTextCom"), {0, 14, 100, 7}, u("Commune"), &d.Societe);
    parts::caption(title, u("QRLabelAnnee"), {330, 0, 32, 7}, u("السنة الدراسية :"));
    parts::value(title, u("QRDBTextAnn1"), {362, 0, 12, 7}, u("Ann1"), &d.Societe);
    parts::caption(title, u("QRLabelTiret"), {374, 0, 3, 7}, u("-"), 11, false);
    parts::value(title, u("QRDBTextAnn2"), {377, 0, 12, 7}, u("Ann2"), &d.Societe);
    parts::caption(title, u("QRLabelClasse"), {0, 33, 16, 8}, u("القسم :"), 13);
    parts::value(title, u("QRDBTextClasse"), {16, 33, 30, 8}, u("Class"), &d.Classes2, 13);

    struct Heading
    {
        const char *first;
        const char *second;
        const char *field;
        db::Dataset *data;
        qreal width;
        bool certificate;
    };
    // The detail band walks eleves alone, while the cells on Notes print the row that dataset
    // stands on at that moment. Notes therefore has to follow the current pupil.
    db::Dataset *pupils = &d.eleves;
    db::Dataset *sheet = &d.Notes;
    // The certificate columns have to stay last: the place of the remarks is found by subtracting
    // their total width from the end of the row.
    const Heading columns[] = {
        {"الرقم", nullptr, nullptr, nullptr, 12, false},
        {"رمز التلميذ", nullptr, "Mat", pupils, 24, false},
        {"اللقب", nullptr, "Nom", pupils, 26, false},
        {"الإسم", nullptr, "Prenom", pupils, 26, false},
        {"القسم", "المعاد", "ReClass", pupils, 16, false},
        {"تاريخ الإزدياد", nullptr, "DateNess", pupils, 28, false},
        {"الصفة", nullptr, "NomSys", pupils, 18, false},
        {"معدل الفصل", "الأول", "M1", sheet, 24, false},
        {"مكافأت", "أو عقوبات", "Ijaza1", sheet, 24, false},
        {"معدل الفصل", "الثاني", "M2", sheet, 24, false},
        {"مكافأت", "أو عقوبات", "Ijaza2", sheet, 24, false},
        {"معدل الفصل", "الثالث", "M3", sheet, 24, false},
        {"مكافأت", "أو عقوبات", "Ijaza3", sheet, 24, false},
        {"المعدل العام", nullptr, "MmA", sheet, 16, false},
        {"قرار آخر السنة", nullptr, "DesConsProf", sheet, 30, false},
        {"معدل", "ش.ت.م", "M_BEF", sheet, 18, true},
        {"معدل", "القبول", "M_Pass", sheet, 18, true},
    };
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 14);
    head->setBackground(QColor(221, 221, 221));
    Band *detail = page.addDetail(u("QRBand4"), 8, pupils);
    qreal x = 0;
    int n = 0;
    for (const Heading &c : columns) {
        ++n;
        const QString k = QString::number(n);
        // A two-line heading may add more than one element to the band. Remembering the count
        // beforehand lets all of them be collected below, whatever their number.
        const int before = head->elements().size();
        if (c.second)
            lists::twoLineHeading(head, u("QRLabelH") + k, x, c.width, 14, u(c.first),
                                  u(c.second));
        else
            parts::heading(head, u("QRLabelH") + k, {x, 0, c.width, 14}, u(c.first), 10);
        Element *value = nullptr;
        if (!c.field) {
            SystemData *number = detail->addSystemData(u("QRSysData1"), {x, 0, c.width, 8},
                                                       SystemData::Kind::RecordNumber);
            number->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            number->frame().setAll(true);
            value = number;
        } else {
            FieldText *f = parts::cell(detail, u("QRDBText") + k, {x, 0, c.width, 8},
                                       u(c.field), c.data, 10);
            const QString field = u(c.field);
            if (field.startsWith(QLatin1Char('M')))
                f->setMask(u("0.00"));
            value = f;
        }
        // Heading and value go into the same list, so no heading is left standing over a hidden
        // column.
        if (c.certificate) {
            const QList<Element *> all = head->elements();
            for (int i = before; i < all.size(); ++i)
                m_certificateElements.append(all.at(i));
            m_certificateElements.append(value);
            m_certificateWidth += c.width;
        }
        x += c.width;
    }
    // The remarks take what is left of the width, and the certificate columns' place when
    // those are hidden.
    m_remarksX = x - m_certificateWidth;
    // The columns end at 376, of which 36 belong to the certificates, so the base position is 340
    // and the full width 400 - 340 = 60.
    m_remarksWidth = width - m_remarksX;
    // The width of 10 is provisional for both remarks elements; showCertificateColumns gives them
    // their real one.
    Label *remarksHead = parts::heading(head, u("QRLabelObs"), {m_remarksX, 0, 10, 14},
                                        u("ملاحظات"), 10);
    Label *remarksCell = parts::caption(detail, u("QRLabelObsCell"), {m_remarksX, 0, 10, 8}, {},
                                        10, false);
    remarksCell->frame().setAll(true);
    m_remarks = {remarksHead, remarksCell};
    lists::signatureAfterLastLine(page, detail, pupils, 10);
    // The page starts with the certificate columns hidden. This has to come last, since it needs
    // the collected elements, the remarks and their base position.
    showCertificateColumns(false);
}
