#pragma once

#include "platform/report/Element.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class Dataset;
}

namespace report {

class Report;
class Layout;

enum class BandType {
    Title,        // once, at the top of the first page
    PageHeader,   // top of every page
    ColumnHeader, // after the page header, at the top of each column
    GroupHeader,  // when its group expression changes (see Report::addGroup)
    Detail,       // once per record of the report's dataset
    SubDetail,    // once per record of its own dataset, under each record of its master
    GroupFooter,  // after the last record of a group
    Child,        // right after its parent band, when the parent printed
    Summary,      // once, after the last record
    PageFooter    // bottom of every page
};

// A horizontal strip of the report. Handlers may change its height, type and elements while
// the report prints.
class Band
{
public:
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    QString name() const;
    Report *report() const;

    BandType type() const;
    // A page footer may become the summary before a record prints, and back.
    void setType(BandType type);
    qreal height() const;
    void setHeight(qreal mm);
    // A disabled band never prints (and reserves no space).
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Starts a new page before the band, unless the page has nothing printed on it yet.
    bool forceNewPage() const;
    void setForceNewPage(bool force);
    // Sub-detail footer, group footer or summary: prints on the page of the last record
    // before it; where it does not fit under that record, the record (with the group and list
    // headings printed just above it) moves to the next page with it, so that a total or a
    // signature never stands alone. Single-column reports.
    bool keepWithLastRecord() const;
    void setKeepWithLastRecord(bool keep);
    QColor background() const;
    void setBackground(const QColor &color);
    Frame &frame();

    // Detail and sub-detail: the dataset walked (nullptr: the band prints once).
    db::Dataset *dataset() const;
    void setDataset(db::Dataset *dataset);
    // Sub-detail: print its header and footer even when its dataset is empty.
    bool printIfEmpty() const;
    void setPrintIfEmpty(bool print);
    // Sub-detail: its master data band. Group header/footer: the data band it groups.
    Band *master() const;
    // Sub-detail: header and footer printed around its records (created on demand).
    Band *header(qreal height = 0);
    Band *footer(qreal height = 0);
    // Group header: the expression it breaks on ("eleves.NumClass") or a key function.
    void setExpression(const QString &expression);
    void setKey(const std::function<QVariant()> &key);
    // Group header: its footer (created on demand).
    Band *groupFooter(qreal height = 0);
    // Times this data band printed so far (the running record number).
    int recordNumber() const;

    // A band printed right after this one.
    Band *addChild(const QString &name, qreal height);
    QList<Band *> children() const;

    // Elements. Geometry in mm from the start side and the band's top.
    Label *addLabel(const QString &name, const QRectF &geometry, const QString &text = {});
    FieldText *addField(const QString &name, const QRectF &geometry, const QString &field,
                        db::Dataset *dataset = nullptr);
    Expression *addExpression(const QString &name, const QRectF &geometry,
                              const QString &expression);
    SystemData *addSystemData(const QString &name, const QRectF &geometry,
                              SystemData::Kind kind, const QString &prefix = {});
    Memo *addMemo(const QString &name, const QRectF &geometry, const QString &text = {});
    Image *addImage(const QString &name, const QRectF &geometry);
    Shape *addShape(const QString &name, const QRectF &geometry,
                    Shape::Kind kind = Shape::Kind::Rectangle);
    Chart *addChart(const QString &name, const QRectF &geometry,
                    Chart::Kind kind = Chart::Kind::Bar);
    QList<Element *> elements() const;

    // Before printing: set print to false to skip the band this time.
    std::function<void(bool &print)> beforePrint;
    // After the band printed (or was skipped).
    std::function<void(bool printed)> afterPrint;

private:
    friend class Report;
    friend class Layout;
    Band(Report *report, BandType type, const QString &name, qreal height);
    template<typename T, typename... Args>
    T *add(Args &&...args);

    Report *m_report;
    BandType m_type;
    QString m_name;
    qreal m_height;
    bool m_enabled = true;
    bool m_forceNewPage = false;
    bool m_printIfEmpty = false;
    bool m_keepWithLastRecord = false;
    QColor m_background;
    Frame m_frame;
    db::Dataset *m_dataset = nullptr;
    Band *m_master = nullptr;
    Band *m_parent = nullptr;
    Band *m_header = nullptr;
    Band *m_footer = nullptr;
    Band *m_groupFooter = nullptr;
    QString m_expression;
    std::shared_ptr<Program> m_keyProgram;
    std::function<QVariant()> m_key;
    int m_recordNumber = 0;
    QList<Band *> m_children;
    std::vector<std::unique_ptr<Element>> m_elements;
};

} // namespace report
