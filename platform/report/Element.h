#pragma once

#include "platform/report/ChartData.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db {
class Dataset;
}

namespace report {

class Band;
class Layout;
class Program;

// Lines drawn on the sides of an element or a band. Sides are the page's own (left is left).
struct Frame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    qreal width = 0.2; // mm
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;

    void setAll(bool on) { left = top = right = bottom = on; }
    bool any() const { return left || top || right || bottom; }
};

// Something printed on a band. Geometry is in millimetres: x from the band's start side (the
// right in a right-to-left report), y from the band's top.
class Element
{
public:
    virtual ~Element();
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    QString name() const;
    Band *band() const;

    QRectF geometry() const;
    void setGeometry(const QRectF &mm);
    void setTop(qreal mm);
    void setHeight(qreal mm);

    // A hidden element prints nothing, not even its frame. Handlers switch it per record.
    bool isVisible() const;
    void setVisible(bool visible);

    Frame &frame();
    QColor background() const;
    void setBackground(const QColor &color);

protected:
    Element(Band *band, const QString &name, const QRectF &geometry);

private:
    friend class Layout;
    // Computes what the element shows for this print (runs onPrint handlers once).
    virtual void prepare(Layout &layout);
    // Height needed to show the prepared content; the designed height unless it stretches.
    virtual qreal neededHeight() const;
    // Adds the element's page items for a print at rect (absolute, mm).
    virtual void render(Layout &layout, const QRectF &rect) = 0;

    Band *m_band;
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    Frame m_frame;
    QColor m_background;
};

// Base of the elements that print text.
class TextElement : public Element
{
public:
    QFont font() const;
    void setFont(const QFont &font);
    // A family as the forms name it ("Traditional Arabic"), through the font table.
    void setFont(const QString &family, qreal pointSize, bool bold = false);
    QColor color() const;
    void setColor(const QColor &color);

    // Qt's convention: AlignLeft is the start side of the element's direction unless
    // Qt::AlignAbsolute is given. Default: start side, vertically centred.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    // Default: the report's direction (a French line in an Arabic report sets LeftToRight).
    Qt::LayoutDirection direction() const;
    void setDirection(Qt::LayoutDirection direction);
    bool wordWrap() const;
    void setWordWrap(bool wrap);
    // Grows the element, and its band, to show every line.
    bool autoStretch() const;
    void setAutoStretch(bool stretch);
    // Turned a quarter to the left, reading upward: for a narrow column's heading, whose lines
    // run along the box's height and stack from its left.
    bool upward() const;
    void setUpward(bool upward);

    // The text as printed this time (after onPrint).
    QString printedText() const;

    // Runs as the element prints, and may change the text.
    std::function<void(QString &text)> onPrint;

protected:
    TextElement(Band *band, const QString &name, const QRectF &geometry);
    virtual QString value(Layout &layout) = 0;
    void prepare(Layout &layout) override;
    qreal neededHeight() const override;
    void render(Layout &layout, const QRectF &rect) override;

private:

    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_direction = -1; // -1: the report's
    bool m_wordWrap = false;
    bool m_autoStretch = false;
    bool m_upward = false;
    QString m_text;
    QStringList m_lines;
    QFont m_printFont; // m_font, or smaller where this print's text needs it to fit
};

// Fixed text: a caption, or a label set by name from outside before the preview.
class Label : public TextElement
{
public:
    Label(Band *band, const QString &name, const QRectF &geometry, const QString &text = {});
    QString text() const;
    void setText(const QString &text);

private:
    QString value(Layout &layout) override;
    QString m_text;
};

// A field of a dataset: the band's own dataset unless one is given.
class FieldText : public TextElement
{
public:
    FieldText(Band *band, const QString &name, const QRectF &geometry, const QString &field,
              db::Dataset *dataset = nullptr);
    QString field() const;
    void setField(const QString &field, db::Dataset *dataset = nullptr);
    db::Dataset *dataset() const;
    // A number mask such as "00.00", "0.00 %", "#.##"; empty: the field's display text.
    QString mask() const;
    void setMask(const QString &mask);

private:
    QString value(Layout &layout) override;
    QString m_field;
    db::Dataset *m_dataset = nullptr;
    QString m_mask;
};

// An expression over fields, e.g. "(Table1.M1 + Table1.M2)/2", "eleves.Nom + ' ' +
// eleves.Prenom", "SUM(Classes.Dure)*100/SUM(Classes.HR)". A name without a dataset is a field
// of the master band's dataset; "x.y" is field y of the dataset named x (Dataset::name() or
// Report::setDataset). COUNT, SUM, AVERAGE, MIN and MAX add up each time the master band
// prints; empty fields are left out of SUM, AVERAGE, MIN and MAX.
class Expression : public TextElement
{
public:
    enum class Reset {
        Never, // running over the whole report
        Group, // at the start of each group (the band's group, or the master's innermost
               // one; in and around a sub-detail without groups, each run of its records)
        Page   // at the start of each page
    };

    Expression(Band *band, const QString &name, const QRectF &geometry,
               const QString &expression);
    ~Expression() override;

    QString expression() const;
    // Throws report::Error on a malformed expression.
    void setExpression(const QString &expression);
    QString mask() const;
    void setMask(const QString &mask);
    Reset reset() const;
    void setReset(Reset reset);
    // The data band whose prints feed the aggregates; default: the band's own data band.
    Band *master() const;
    void setMaster(Band *band);
    // The group header whose start resets a Reset::Group expression, when not the default.
    void setResetGroup(Band *groupHeader);

    // The current value (for handlers).
    QVariant currentValue() const;

private:
    friend class Layout;
    QString value(Layout &layout) override;
    void accumulate(Layout &layout);
    void clear();

    QString m_expression;
    std::unique_ptr<Program> m_program;
    QString m_mask;
    Reset m_reset = Reset::Never;
    Band *m_master = nullptr;
    Band *m_resetGroup = nullptr;
    QVariant m_current;
};

// Data of the run: date, page number, page count, running record number.
class SystemData : public TextElement
{
public:
    enum class Kind { Date, Time, DateTime, PageNumber, PageCount, RecordNumber };

    SystemData(Band *band, const QString &name, const QRectF &geometry, Kind kind,
               const QString &prefix = {});
    Kind kind() const;
    void setKind(Kind kind);
    // Printed before the value ("صفحة : ").
    QString prefix() const;
    void setPrefix(const QString &prefix);
    // Default "dd/MM/yyyy".
    void setDateFormat(const QString &format);

private:
    friend class Layout;
    QString value(Layout &layout) override;
    Kind m_kind;
    QString m_prefix;
    QString m_dateFormat = QStringLiteral("dd/MM/yyyy");
};

// Several lines of text (or rich text), word-wrapped.
class Memo : public TextElement
{
public:
    Memo(Band *band, const QString &name, const QRectF &geometry, const QString &text = {});
    QString text() const;
    void setText(const QString &text);
    void setLines(const QStringList &lines);
    // Rich text (HTML); the text is then laid out as a document.
    void setHtml(const QString &html);
    bool isRichText() const;
    // Text taken from a memo field at print time instead of the set text.
    void setField(const QString &field, db::Dataset *dataset = nullptr);

private:
    QString value(Layout &layout) override;
    void prepare(Layout &layout) override;
    qreal neededHeight() const override;
    void render(Layout &layout, const QRectF &rect) override;
    QString m_text;
    bool m_rich = false;
    QString m_field;
    db::Dataset *m_dataset = nullptr;
    qreal m_richHeight = 0;
};

// A picture from a file (JPEG, BMP, PNG), an image set from code, or a graphic field.
class Image : public Element
{
public:
    Image(Band *band, const QString &name, const QRectF &geometry);
    // Loads the file now; false (and no picture) when it cannot be read.
    bool setFileName(const QString &path);
    void setImage(const QImage &image);
    void clear();
    QImage image() const;
    // A graphic or blob field read at print time.
    void setField(const QString &field, db::Dataset *dataset = nullptr);
    // Stretch to the whole frame; otherwise scaled to fit, keeping its proportions, centred.
    void setStretch(bool stretch);

private:
    void prepare(Layout &layout) override;
    void render(Layout &layout, const QRectF &rect) override;
    QImage m_image;
    QImage m_printed;
    QString m_field;
    db::Dataset *m_dataset = nullptr;
    bool m_stretch = false;
};

// Rectangles, circles, lines and filled boxes.
class Shape : public Element
{
public:
    enum class Kind { Rectangle, Ellipse, HorizontalLine, VerticalLine, TopAndBottom,
                      LeftAndRight, Diagonal };

    Shape(Band *band, const QString &name, const QRectF &geometry, Kind kind);
    Kind kind() const;
    void setKind(Kind kind);
    void setPen(qreal widthMm, const QColor &color = Qt::black,
                Qt::PenStyle style = Qt::SolidLine);
    // Fill of rectangles and ellipses (a black box hiding a cell, a shaded circle).
    void setFill(const QColor &color);

private:
    void render(Layout &layout, const QRectF &rect) override;
    Kind m_kind;
    qreal m_penWidth = 0.2;
    QColor m_penColor = Qt::black;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QColor m_fill;
};

// A pie, bar or line chart filled from code, usually in a before-print handler:
//     chart->clear();
//     chart->addPoint(0, "ذكور", boys);
class Chart : public Element
{
public:
    using Kind = ChartData::Kind;
    using Marks = ChartData::Marks;

    Chart(Band *band, const QString &name, const QRectF &geometry, Kind kind);
    Kind kind() const;
    void setKind(Kind kind);
    void setTitle(const QString &title);
    void setMarks(Marks marks);
    void setMarkFormat(const QString &picture);
    void setLegend(bool visible, Qt::Alignment alignment = Qt::AlignBottom);
    void setAxisRange(double min, double max, double step = 0);
    void setFont(const QString &family, qreal pointSize);

    // Series are kept by clear(); their points are not.
    int addSeries(const QString &name, const QColor &color = {});
    void setSeriesName(int series, const QString &name);
    void setSeriesLine(int series, qreal widthMm, bool dashed);
    int seriesCount() const;
    void clear();
    void removeAllSeries();
    // Adds to series (created on demand).
    void addPoint(int series, const QString &label, double value, const QColor &color = {});
    int pointCount(int series = 0) const;
    const ChartData &data() const;

private:
    void render(Layout &layout, const QRectF &rect) override;
    ChartData m_data;
};

} // namespace report
