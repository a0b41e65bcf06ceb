/*
 * Holds the settings of one report strip and owns the elements placed on it. Related bands
 * (headers, footers, children) are created through the report and linked here by plain pointers,
 * which the band does not delete. Most methods only store or return a value; the ones that create
 * bands or elements also keep the links between them consistent.
 */
#include "platform/report/Band.h"

#include "platform/report/Program.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrivate.h"

namespace report {

// The report pointer must not be null: creating linked bands and adding elements both go through
// it without a test.
Band::Band(Report *report, BandType type, const QString &name, qreal height)
    : m_report(report)
    , m_type(type)
    , m_name(name)
    , m_height(height)
{
}

Band::~Band() = default;

QString Band::name() const
{
    return m_name;
}

Report *Band::report() const
{
    return m_report;
}

BandType Band::type() const
{
    return m_type;
}

void Band::setType(BandType type)
{
    m_type = type;
}

qreal Band::height() const
{
    return m_height;
}

void Band::setHeight(qreal mm)
{
    m_height = mm;
}

bool Band::isEnabled() const
{
    return m_enabled;
}

void Band::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool Band::forceNewPage() const
{
    return m_forceNewPage;
}

void Band::setForceNewPage(bool force)
{
    m_forceNewPage = force;
}

bool Band::keepWithLastRecord() const
{
    return m_keepWithLastRecord;
}

void Band::setKeepWithLastRecord(bool keep)
{
    m_keepWithLastRecord = keep;
}

// Until a colour is set this is an invalid QColor, which is different from black.
QColor Band::background() const
{
    return m_background;
}

void Band::setBackground(const QColor &color)
{
    m_background = color;
}

Frame &Band::frame()
{
    return m_frame;
}

db::Dataset *Band::dataset() const
{
    return m_dataset;
}

void Band::setDataset(db::Dataset *dataset)
{
    m_dataset = dataset;
}

bool Band::printIfEmpty() const
{
    return m_printIfEmpty;
}

void Band::setPrintIfEmpty(bool print)
{
    m_printIfEmpty = print;
}

Band *Band::master() const
{
    return m_master;
}

// The height counts only on the call that creates the band: header(10) followed by header(20)
// returns the same band and ignores the 20. The new band has this one as its master.
Band *Band::header(qreal height)
{
    if (!m_header) {
        m_header = m_report->addBand(BandType::GroupHeader, m_name + QLatin1String("Header"),
                                     height);
        m_header->m_master = this;
    }
    return m_header;
}

Band *Band::footer(qreal height)
{
    if (!m_footer) {
        m_footer = m_report->addBand(BandType::GroupFooter, m_name + QLatin1String("Footer"),
                                     height);
        m_footer->m_master = this;
    }
    return m_footer;
}

void Band::setExpression(const QString &expression)
{
    // Built before the other fields change, so if the constructor throws, the previous key stays
    // in force. Clearing m_key afterwards leaves the expression as the only source of the group
    // key.
    m_keyProgram = std::make_shared<Program>(expression);
    m_expression = expression;
    m_key = nullptr;
}

void Band::setKey(const std::function<QVariant()> &key)
{
    m_key = key;
    // Drops the compiled expression, so that a band never holds both kinds of key.
    m_keyProgram.reset();
}

Band *Band::groupFooter(qreal height)
{
    if (!m_groupFooter) {
        m_groupFooter = m_report->addBand(BandType::GroupFooter,
                                          m_name + QLatin1String("Footer"), height);
        // Unlike footer(), the master is the data band this header groups, not the header itself.
        // It is copied once, so m_master has to be set before the first call.
        m_groupFooter->m_master = m_master;
    }
    return m_groupFooter;
}

int Band::recordNumber() const
{
    return m_recordNumber;
}

// Makes a new band on every call, unlike header() and footer(), and keeps the children in the
// order they were added.
Band *Band::addChild(const QString &name, qreal height)
{
    Band *child = m_report->addBand(BandType::Child, name, height);
    child->m_parent = this;
    m_children << child;
    return child;
}

QList<Band *> Band::children() const
{
    return m_children;
}

// Shared path of all the add methods below. The raw pointer is taken before the move, which
// empties element. It stays valid as m_elements grows, since the vector moves its smart pointers
// and not the elements. Registration comes last, when the band already owns the element.
template<typename T, typename... Args>
T *Band::add(Args &&...args)
{
    auto element = std::make_unique<T>(this, std::forward<Args>(args)...);
    T *raw = element.get();
    m_elements.push_back(std::move(element));
    m_report->registerElement(raw);
    return raw;
}

Label *Band::addLabel(const QString &name, const QRectF &geometry, const QString &text)
{
    return add<Label>(name, geometry, text);
}

FieldText *Band::addField(const QString &name, const QRectF &geometry, const QString &field,
                          db::Dataset *dataset)
{
    return add<FieldText>(name, geometry, field, dataset);
}

Expression *Band::addExpression(const QString &name, const QRectF &geometry,
                                const QString &expression)
{
    return add<Expression>(name, geometry, expression);
}

SystemData *Band::addSystemData(const QString &name, const QRectF &geometry,
                                SystemData::Kind kind, const QString &prefix)
{
    return add<SystemData>(name, geometry, kind, prefix);
}

Memo *Band::addMemo(const QString &name, const QRectF &geometry, const QString &text)
{
    return add<Memo>(name, geometry, text);
}

Image *Band::addImage(const QString &name, const QRectF &geometry)
{
    return add<Image>(name, geometry);
}

Shape *Band::addShape(const QString &name, const QRectF &geometry, Shape::Kind kind)
{
    return add<Shape>(name, geometry, kind);
}

Chart *Band::addChart(const QString &name, const QRectF &geometry, Chart::Kind kind)
{
    return add<Chart>(name, geometry, kind);
}

// Builds a new list on each call, in the order of adding. The pointers are borrowed and die with
// the band.
QList<Element *> Band::elements() const
{
    QList<Element *> out;
    for (const auto &e : m_elements)
        out << e.get();
    return out;
}

} // namespace report
