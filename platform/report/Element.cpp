/*
 * Turns the things placed on a band into page items, without painting anything itself. For each
 * print, prepare() fetches the content and measures it, neededHeight() reports the height it
 * wants, and render() hands finished PageItems to the Layout. The last two read what prepare()
 * stored, so it has to run first, and again whenever the content changes. Text kinds differ mainly
 * in value(), which the shared prepare() calls before breaking the result into lines. Positions
 * and sizes are in millimetres.
 */
#include "platform/report/Element.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/report/Band.h"
#include "platform/report/Layout.h"
#include "platform/report/Measure.h"
#include "platform/report/Program.h"
#include "platform/report/Report.h"
#include "platform/ui/Fonts.h"

#include <algorithm>

#include <QDateTime>

#include <cmath>

namespace report {

// --- Element --------------------------------------------------------------------------------

Element::Element(Band *band, const QString &name, const QRectF &geometry)
    : m_band(band)
    , m_name(name)
    , m_geometry(geometry)
{
}

Element::~Element() = default;

QString Element::name() const
{
    return m_name;
}

Band *Element::band() const
{
    return m_band;
}

QRectF Element::geometry() const
{
    return m_geometry;
}

void Element::setGeometry(const QRectF &mm)
{
    m_geometry = mm;
}

// Moves the box with its height unchanged, whereas setHeight() keeps the top and moves the bottom.
void Element::setTop(qreal mm)
{
    m_geometry.moveTop(mm);
}

void Element::setHeight(qreal mm)
{
    m_geometry.setHeight(mm);
}

bool Element::isVisible() const
{
    return m_visible;
}

void Element::setVisible(bool visible)
{
    m_visible = visible;
}

Frame &Element::frame()
{
    return m_frame;
}

QColor Element::background() const
{
    return m_background;
}

void Element::setBackground(const QColor &color)
{
    m_background = color;
}

void Element::prepare(Layout &)
{
}

// The designed height holds unless an element that can grow overrides this.
qreal Element::neededHeight() const
{
    return m_geometry.height();
}

// --- TextElement ----------------------------------------------------------------------------

TextElement::TextElement(Band *band, const QString &name, const QRectF &geometry)
    : Element(band, name, geometry)
    , m_font(band->report()->font())
    , m_printFont(m_font)
{
}

QFont TextElement::font() const
{
    return m_font;
}

// m_printFont is the type the lines are set in, and prepare() may make it smaller than m_font. It
// is reset here so that no size fitted for the old font lingers until the next prepare().
void TextElement::setFont(const QFont &font)
{
    m_font = font;
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_printFont = m_font;
}

void TextElement::setFont(const QString &family, qreal pointSize, bool bold)
{
    setFont(ui::font(family, pointSize, bold));
}

QColor TextElement::color() const
{
    return m_color;
}

void TextElement::setColor(const QColor &color)
{
    m_color = color;
}

Qt::Alignment TextElement::alignment() const
{
    return m_alignment;
}

// An alignment that names no vertical side is centred vertically: AlignRight alone is stored as
// AlignRight with AlignVCenter.
void TextElement::setAlignment(Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    m_alignment = alignment;
}

// A negative m_direction means none was set, and the report's direction is looked up at each call,
// so a later change to the report still reaches this element.
Qt::LayoutDirection TextElement::direction() const
{
    return m_direction < 0 ? band()->report()->direction() : Qt::LayoutDirection(m_direction);
}

void TextElement::setDirection(Qt::LayoutDirection direction)
{
    m_direction = int(direction);
}

bool TextElement::wordWrap() const
{
    return m_wordWrap;
}

void TextElement::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
}

bool TextElement::autoStretch() const
{
    return m_autoStretch;
}

void TextElement::setAutoStretch(bool stretch)
{
    m_autoStretch = stretch;
}

bool TextElement::upward() const
{
    return m_upward;
}

void TextElement::setUpward(bool upward)
{
    m_upward = upward;
}

QString TextElement::printedText() const
{
    return m_text;
}

// The order matters: value() gives the text, onPrint runs on it, and only then is it broken into
// lines, so the fit is made for what m_text holds after the handler.
void TextElement::prepare(Layout &layout)
{
    m_text = value(layout);
    if (onPrint)
        onPrint(m_text);
    // Lines are broken to what the painter shows: the box less its padding on either side,
    // in a smaller type where the designed one does not fit it.
    // An upward text's lines run along the box's height and stack across its width.
    const QRectF box = geometry();
    // For an upward text in a box 10 wide and 40 high, lines may be 40 long and have 10 to stack
    // in.
    const qreal along = m_upward ? box.height() : box.width();
    const qreal across = m_upward ? box.width() : box.height();
    // A stretching box passes 0 instead of its height, because neededHeight() grows the box to the
    // lines. An upward text keeps its limit, since its lines stack across the width and a taller
    // box would give them no room.
    FittedText fitted = layout.fitted(m_text, m_font, along - 2 * textPaddingMm(along),
                                      m_autoStretch && !m_upward ? 0 : across, m_wordWrap);
    m_lines = std::move(fitted.lines);
    m_printFont = std::move(fitted.font);
}

// A box designed 5 high with three lines of 4 asks for 12; with a single line it keeps its 5. The
// step comes from m_printFont, the font the lines were broken for.
qreal TextElement::neededHeight() const
{
    const qreal designed = geometry().height();
    if (!m_autoStretch || m_upward || m_lines.size() <= 1)
        return designed;
    return std::max(designed, m_lines.size() * lineStepMm(m_printFont));
}

namespace {

// The absolute alignment of a logical one in the given direction.
Qt::Alignment absolute(Qt::Alignment alignment, Qt::LayoutDirection direction)
{
    Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    // Left and right mean start and end unless AlignAbsolute is set, so AlignLeft becomes
    // AlignRight in a right-to-left text. Centred and justified text has neither flag and passes
    // through.
    if (!(alignment & Qt::AlignAbsolute) && direction == Qt::RightToLeft) {
        if (horizontal & Qt::AlignLeft)
            horizontal = (horizontal & ~Qt::AlignLeft) | Qt::AlignRight;
        else if (horizontal & Qt::AlignRight)
            horizontal = (horizontal & ~Qt::AlignRight) | Qt::AlignLeft;
    }
    // AlignAbsolute is part of the horizontal mask. Left in, it would make an alignment without a
    // side look set, and the default to the start side below would be missed.
    horizontal &= ~Qt::AlignAbsolute;
    if (!horizontal)
        horizontal = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | vertical;
}

} // namespace

// Uses the lines and font stored by prepare(). A single line gets the whole box and keeps its
// vertical alignment, while several lines become one item each, in strips one line step wide or
// high.
void TextElement::render(Layout &layout, const QRectF &rect)
{
    auto *system = dynamic_cast<SystemData *>(this);
    const bool pageCount = system && system->kind() == SystemData::Kind::PageCount;
    // Empty text leaves no item, but a page count does even with an empty prefix, since its number
    // is still to come.
    if (!pageCount && (m_lines.isEmpty() || (m_lines.size() == 1 && m_lines.first().isEmpty())))
        return;
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.font = m_printFont;
    item.color = m_color;
    item.direction = direction();
    item.alignment = absolute(m_alignment, item.direction);
    item.upward = m_upward;
    if (m_upward && m_lines.size() > 1) {
        // The first line on the left, as the text's top is turned to the left.
        const qreal lineHeight = lineStepMm(m_printFont);
        const qreal block = lineHeight * m_lines.size();
        // Three lines of 4 in a box 20 wide start 4 from the left. A block wider than the box
        // starts at its left edge instead of before it.
        qreal x = rect.left() + std::max<qreal>(0, (rect.width() - block) / 2);
        item.alignment = (item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        for (const QString &line : m_lines) {
            item.rect = QRectF(x, rect.top(), lineHeight, rect.height());
            item.text = line;
            if (!line.isEmpty())
                layout.addItem(item);
            x += lineHeight;
        }
        return;
    }
    if (pageCount || m_lines.size() == 1) {
        item.rect = rect;
        // value(0) gives an empty string when there are no lines, which can happen here for a page
        // count.
        item.text = m_lines.value(0);
        if (pageCount)
            layout.addPageCountItem(item);
        else
            layout.addItem(item);
        return;
    }
    // One item per line, stacked from the top (or centred as a block when it fits).
    const qreal lineHeight = lineStepMm(m_printFont);
    const qreal block = lineHeight * m_lines.size();
    qreal y = rect.top();
    // With three lines of 4 in a height of 20, centred text starts 4 down and bottom text 8 down.
    // A block that does not fit starts at the top, whatever the alignment, so its first lines stay
    // in the box.
    if (block < rect.height()) {
        if (m_alignment & Qt::AlignVCenter)
            y += (rect.height() - block) / 2;
        else if (m_alignment & Qt::AlignBottom)
            y += rect.height() - block;
    }
    // The block has been placed already, so within its own strip each line is simply centred.
    item.alignment = (item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (const QString &line : m_lines) {
        item.rect = QRectF(rect.left(), y, rect.width(), lineHeight);
        item.text = line;
        // A blank line adds no item but still takes its step, which keeps the spacing between
        // paragraphs.
        if (!line.isEmpty())
            layout.addItem(item);
        y += lineHeight;
    }
}

// --- Label ----------------------------------------------------------------------------------

Label::Label(Band *band, const QString &name, const QRectF &geometry, const QString &text)
    : TextElement(band, name, geometry)
    , m_text(text)
{
}

QString Label::text() const
{
    return m_text;
}

void Label::setText(const QString &text)
{
    m_text = text;
}

// This m_text is the label's own, apart from the one TextElement::prepare() fills, so what onPrint
// does to the printed text does not carry over to the next print.
QString Label::value(Layout &)
{
    return m_text;
}

// --- FieldText ------------------------------------------------------------------------------

FieldText::FieldText(Band *band, const QString &name, const QRectF &geometry,
                     const QString &field, db::Dataset *dataset)
    : TextElement(band, name, geometry)
    , m_field(field)
    , m_dataset(dataset)
{
}

QString FieldText::field() const
{
    return m_field;
}

void FieldText::setField(const QString &field, db::Dataset *dataset)
{
    m_field = field;
    m_dataset = dataset;
}

db::Dataset *FieldText::dataset() const
{
    return m_dataset;
}

QString FieldText::mask() const
{
    return m_mask;
}

void FieldText::setMask(const QString &mask)
{
    m_mask = mask;
}

// The element's own dataset wins; without one, the layout says which dataset the band runs on.
// With no mask the layout formats the field, otherwise the raw value is formatted here and a null
// prints as nothing.
QString FieldText::value(Layout &layout)
{
    db::Dataset *dataset = m_dataset ? m_dataset : layout.datasetOf(band());
    if (m_mask.isEmpty())
        return layout.fieldText(dataset, m_field);
    const QVariant v = layout.fieldValue(dataset, m_field);
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The test is whether the value converts, not its type: a string "12.5" goes through the mask
    // too, while "abc" prints as it is.
    return ok ? db::formatNumber(d, m_mask) : v.toString();
}

// --- Expression -----------------------------------------------------------------------------

Expression::Expression(Band *band, const QString &name, const QRectF &geometry,
                       const QString &expression)
    : TextElement(band, name, geometry)
{
    // Going through the setter gives m_program a value from the start, which accumulate(), clear()
    // and value() rely on, as they use it unchecked.
    setExpression(expression);
}

Expression::~Expression() = default;

QString Expression::expression() const
{
    return m_expression;
}

// The new program is built before anything is replaced, so if building it throws, the old program
// and its text stay together.
void Expression::setExpression(const QString &expression)
{
    auto program = std::make_unique<Program>(expression);
    m_program = std::move(program);
    m_expression = expression;
}

QString Expression::mask() const
{
    return m_mask;
}

void Expression::setMask(const QString &mask)
{
    m_mask = mask;
}

Expression::Reset Expression::reset() const
{
    return m_reset;
}

// Only stored here. clear() does the actual reset and looks at neither this nor the reset group,
// so its caller has to pick the moment.
void Expression::setReset(Reset reset)
{
    m_reset = reset;
}

Band *Expression::master() const
{
    return m_master;
}

void Expression::setMaster(Band *band)
{
    m_master = band;
}

void Expression::setResetGroup(Band *groupHeader)
{
    m_resetGroup = groupHeader;
}

// The result of the last value() call, before masking or formatting; it does not evaluate
// anything.
QVariant Expression::currentValue() const
{
    return m_current;
}

// Feeds the aggregates from the resolver of m_master, whereas value() evaluates with that of the
// element's own band. An expression without aggregates gathers nothing.
void Expression::accumulate(Layout &layout)
{
    if (m_program->hasAggregates())
        m_program->accumulate(layout.resolver(m_master));
}

void Expression::clear()
{
    m_program->reset();
}

// Keeps the raw result in m_current before turning it into text, a null included. The mask applies
// to a double result only; dates and other types have their own form.
QString Expression::value(Layout &layout)
{
    m_current = m_program->evaluate(layout.resolver(band()));
    if (m_current.isNull())
        return QString();
    const int type = m_current.typeId();
    if (type == QMetaType::Double) {
        const double d = m_current.toDouble();
        if (!m_mask.isEmpty())
            return db::formatNumber(d, m_mask);
        // 1500.0 prints as "1500" and 12.5 falls through to "12.5". Without this branch ten
        // significant digits would turn 12345678901 into "1.23456789e+10". The bound keeps the
        // cast within qint64 and shuts out infinity.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 10);
    }
    if (type == QMetaType::QDate)
        return m_current.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return m_current.toString();
}

// --- SystemData -----------------------------------------------------------------------------

SystemData::SystemData(Band *band, const QString &name, const QRectF &geometry, Kind kind,
                       const QString &prefix)
    : TextElement(band, name, geometry)
    , m_kind(kind)
    , m_prefix(prefix)
{
}

SystemData::Kind SystemData::kind() const
{
    return m_kind;
}

void SystemData::setKind(Kind kind)
{
    m_kind = kind;
}

QString SystemData::prefix() const
{
    return m_prefix;
}

void SystemData::setPrefix(const QString &prefix)
{
    m_prefix = prefix;
}

void SystemData::setDateFormat(const QString &format)
{
    m_dateFormat = format;
}

// The date is the report's own, but the time is read from the clock whenever the element is
// prepared, so the two need not belong to the same day.
QString SystemData::value(Layout &layout)
{
    const QDate date = layout.report().date();
    switch (m_kind) {
    case Kind::Date:
        return m_prefix + date.toString(m_dateFormat);
    case Kind::Time:
        return m_prefix + QTime::currentTime().toString(QStringLiteral("HH:mm"));
    case Kind::DateTime:
        return m_prefix + date.toString(m_dateFormat) + QLatin1Char(' ')
               + QTime::currentTime().toString(QStringLiteral("HH:mm"));
    case Kind::PageNumber:
        return m_prefix + QString::number(layout.pageNumber());
    case Kind::PageCount:
        return m_prefix; // the count is appended once known
    case Kind::RecordNumber:
        return m_prefix + QString::number(layout.recordNumber(band()));
    }
    return QString();
}

// --- Memo -----------------------------------------------------------------------------------

Memo::Memo(Band *band, const QString &name, const QRectF &geometry, const QString &text)
    : TextElement(band, name, geometry)
    , m_text(text)
{
    // The setters replace the defaults of TextElement. AlignLeft is logical here, so a memo in a
    // right-to-left report starts at the right.
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString Memo::text() const
{
    return m_text;
}

// Plain text switches rich mode off again, and setLines() does the same by coming through here.
void Memo::setText(const QString &text)
{
    m_text = text;
    m_rich = false;
}

void Memo::setLines(const QStringList &lines)
{
    setText(lines.join(QLatin1Char('\n')));
}

void Memo::setHtml(const QString &html)
{
    m_text = html;
    m_rich = true;
}

bool Memo::isRichText() const
{
    return m_rich;
}

// A field takes the place of the memo's text but leaves m_rich alone: after setHtml() the field's
// content is printed as rich text as well.
void Memo::setField(const QString &field, db::Dataset *dataset)
{
    m_field = field;
    m_dataset = dataset;
}

QString Memo::value(Layout &layout)
{
    if (m_field.isEmpty())
        return m_text;
    db::Dataset *dataset = m_dataset ? m_dataset : layout.datasetOf(band());
    const QVariant v = layout.fieldValue(dataset, m_field);
    return v.isNull() ? QString() : v.toString();
}

// The base goes first because it fills printedText(). The height is measured with font() and not
// the fitted print font, since render() hands rich text over in font().
void Memo::prepare(Layout &layout)
{
    TextElement::prepare(layout);
    if (m_rich)
        m_richHeight = richTextHeightMm(printedText(), font(), geometry().width(), direction());
}

// Rich text is not drawn from the broken lines, so their count says nothing about its height; the
// measured one is used instead.
qreal Memo::neededHeight() const
{
    if (!m_rich)
        return TextElement::neededHeight();
    return autoStretch() ? std::max(geometry().height(), m_richHeight) : geometry().height();
}

void Memo::render(Layout &layout, const QRectF &rect)
{
    if (!m_rich) {
        TextElement::render(layout, rect);
        return;
    }
    PageItem item;
    item.kind = PageItem::Kind::RichText;
    item.rect = rect;
    item.text = printedText();
    item.font = font();
    item.direction = direction();
    layout.addItem(item);
}

// --- Image ----------------------------------------------------------------------------------

Image::Image(Band *band, const QString &name, const QRectF &geometry)
    : Element(band, name, geometry)
{
}

// The picture is replaced even when loading fails: false means the element now holds none.
bool Image::setFileName(const QString &path)
{
    m_image = QImage(path);
    return !m_image.isNull();
}

void Image::setImage(const QImage &image)
{
    m_image = image;
}

void Image::clear()
{
    m_image = QImage();
}

QImage Image::image() const
{
    return m_image;
}

void Image::setField(const QString &field, db::Dataset *dataset)
{
    m_field = field;
    m_dataset = dataset;
}

void Image::setStretch(bool stretch)
{
    m_stretch = stretch;
}

// m_printed is what this print shows, so a field's picture never overwrites m_image. With a field
// set, a null value prints nothing rather than falling back to m_image.
void Image::prepare(Layout &layout)
{
    m_printed = m_image;
    if (m_field.isEmpty())
        return;
    db::Dataset *dataset = m_dataset ? m_dataset : layout.datasetOf(band());
    const QVariant v = layout.fieldValue(dataset, m_field);
    // Bytes that cannot be decoded give a null image, which render() skips.
    m_printed = v.isNull() ? QImage() : QImage::fromData(v.toByteArray());
}

void Image::render(Layout &layout, const QRectF &rect)
{
    if (m_printed.isNull())
        return;
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.image = m_printed;
    item.rect = rect;
    // Scales the picture to the largest size that keeps its proportions and centres it: 400 by 200
    // in a box 30 by 30 becomes 30 by 15, set 7.5 down. A stretched picture takes the whole box.
    if (!m_stretch) {
        QSizeF size = m_printed.size();
        size.scale(rect.size(), Qt::KeepAspectRatio);
        item.rect = QRectF(QPointF(rect.center().x() - size.width() / 2,
                                   rect.center().y() - size.height() / 2),
                           size);
    }
    layout.addItem(item);
}

// --- Shape ----------------------------------------------------------------------------------

Shape::Shape(Band *band, const QString &name, const QRectF &geometry, Kind kind)
    : Element(band, name, geometry)
    , m_kind(kind)
{
}

Shape::Kind Shape::kind() const
{
    return m_kind;
}

void Shape::setKind(Kind kind)
{
    m_kind = kind;
}

void Shape::setPen(qreal widthMm, const QColor &color, Qt::PenStyle style)
{
    m_penWidth = widthMm;
    m_penColor = color;
    m_penStyle = style;
}

void Shape::setFill(const QColor &color)
{
    m_fill = color;
}

// One item is filled once with the pen and reused, so the shapes made of two lines add it twice
// with different ends. Only rectangles and ellipses take the fill.
void Shape::render(Layout &layout, const QRectF &r)
{
    PageItem item;
    item.color = m_penColor;
    item.penWidth = m_penWidth;
    item.penStyle = m_penStyle;
    // The rect carries the two ends of the line and not an area: a is its top left and b its
    // bottom right. For the diagonal, b lies above a and the height is negative; normalising it
    // would make the line slope the other way.
    auto line = [&](QPointF a, QPointF b) {
        item.kind = PageItem::Kind::Line;
        item.rect = QRectF(a, b);
        layout.addItem(item);
    };
    const qreal cy = r.center().y();
    const qreal cx = r.center().x();
    switch (m_kind) {
    case Kind::Rectangle:
    case Kind::Ellipse:
        item.kind = m_kind == Kind::Rectangle ? PageItem::Kind::Rectangle
                                              : PageItem::Kind::Ellipse;
        item.rect = r;
        item.fill = m_fill;
        layout.addItem(item);
        break;
    case Kind::HorizontalLine:
        line({r.left(), cy}, {r.right(), cy});
        break;
    case Kind::VerticalLine:
        line({cx, r.top()}, {cx, r.bottom()});
        break;
    case Kind::TopAndBottom:
        line(r.topLeft(), r.topRight());
        line(r.bottomLeft(), r.bottomRight());
        break;
    case Kind::LeftAndRight:
        line(r.topLeft(), r.bottomLeft());
        line(r.topRight(), r.bottomRight());
        break;
    case Kind::Diagonal:
        line(r.bottomLeft(), r.topRight());
        break;
    }
}

// --- Chart ----------------------------------------------------------------------------------

Chart::Chart(Band *band, const QString &name, const QRectF &geometry, Kind kind)
    : Element(band, name, geometry)
{
    m_data.kind = kind;
    m_data.font = band->report()->font();
    m_data.font.setPointSizeF(8);
    // Chosen once from the first kind. setKind() leaves the marks alone, so a bar chart turned
    // into a pie still shows values until setMarks() is called.
    m_data.marks = kind == Kind::Pie ? Marks::Percent : Marks::Values;
}

Chart::Kind Chart::kind() const
{
    return m_data.kind;
}

void Chart::setKind(Kind kind)
{
    m_data.kind = kind;
}

void Chart::setTitle(const QString &title)
{
    m_data.title = title;
}

void Chart::setMarks(Marks marks)
{
    m_data.marks = marks;
}

void Chart::setMarkFormat(const QString &picture)
{
    m_data.markFormat = picture;
}

void Chart::setLegend(bool visible, Qt::Alignment alignment)
{
    m_data.legend = visible;
    m_data.legendAlignment = alignment;
}

// Also switches the axis from automatic to fixed. The painter derives the tick count from the
// step: 0 to 20 by 5 gives 5.5, cut to 5 ticks. A step of 0 leaves the count to Qt.
void Chart::setAxisRange(double min, double max, double step)
{
    m_data.axisRange = true;
    m_data.axisMin = min;
    m_data.axisMax = max;
    m_data.axisStep = step;
}

void Chart::setFont(const QString &family, qreal pointSize)
{
    m_data.font = ui::font(family, pointSize);
}

int Chart::addSeries(const QString &name, const QColor &color)
{
    ChartSeries s;
    s.name = name;
    s.color = color;
    m_data.series.append(s);
    return int(m_data.series.size()) - 1;
}

// Missing series are added unnamed up to the index, so naming series 2 of an empty chart creates
// three. The index counts from 0 and must not be negative.
void Chart::setSeriesName(int series, const QString &name)
{
    while (m_data.series.size() <= series)
        addSeries(QString());
    m_data.series[series].name = name;
}

void Chart::setSeriesLine(int series, qreal widthMm, bool dashed)
{
    while (m_data.series.size() <= series)
        addSeries(QString());
    m_data.series[series].width = widthMm;
    m_data.series[series].dashed = dashed;
}

int Chart::seriesCount() const
{
    return int(m_data.series.size());
}

// Drops the points but keeps each series with its name, colour and line, ready to be filled again;
// removeAllSeries() drops those too.
void Chart::clear()
{
    for (ChartSeries &s : m_data.series)
        s.points.clear();
}

void Chart::removeAllSeries()
{
    m_data.series.clear();
}

// A repeated label is appended, not replaced. The painter's bars then show the first value with
// that label, while a line plots them all.
void Chart::addPoint(int series, const QString &label, double value, const QColor &color)
{
    while (m_data.series.size() <= series)
        addSeries(QString());
    m_data.series[series].points.append({label, value, color});
}

int Chart::pointCount(int series) const
{
    return series < m_data.series.size() ? int(m_data.series[series].points.size()) : 0;
}

const ChartData &Chart::data() const
{
    return m_data;
}

// The item gets its own copy of the data, so clearing and refilling the chart for the next band
// leaves pages already laid out as they were. The copy takes its direction from the layout,
// whatever m_data holds.
void Chart::render(Layout &layout, const QRectF &rect)
{
    PageItem item;
    item.kind = PageItem::Kind::Chart;
    item.rect = rect;
    auto data = std::make_shared<ChartData>(m_data);
    data->rightToLeft = layout.direction() == Qt::RightToLeft;
    item.chart = data;
    layout.addItem(item);
}

} // namespace report
