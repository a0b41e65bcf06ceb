/*
 * Supplies small widgets for forms: a spin box read as text, a gauge, a clickable label, grouped
 * flat buttons, a calendar, a calculator and a picture box, plus a helper that hides a tab bar.
 * The spin box keeps its value only as the text of its line edit, so typing, stepping and setting
 * all meet there. Calculator input goes through press(), which folds numbers into a running
 * result. The picture box keeps the unscaled image and rebuilds the shown pixmap from it on a
 * change of image, mode or size.
 */
#include "platform/ui/Controls.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextCharFormat>

namespace ui {

// SpinEdit

SpinEdit::SpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    // textChanged also fires for text set by code, so setTextValue(), setValue() and the arrows
    // are reported like typing.
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::textValueChanged);
}

QString SpinEdit::textValue() const
{
    return lineEdit()->text();
}

void SpinEdit::setTextValue(const QString &text)
{
    lineEdit()->setText(text);
}

// Typed text is not held to the limits: with a range of 1 to 5, a typed "9" comes back as 9.
std::optional<int> SpinEdit::value() const
{
    bool ok = false;
    const int v = textValue().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void SpinEdit::setValue(int value)
{
    // With a range of 1 to 5, setting 9 writes "5"; while both limits are 0 the number passes
    // unchanged.
    if (m_minimum != 0 || m_maximum != 0)
        value = qBound(m_minimum, value, m_maximum);
    setTextValue(QString::number(value));
}

int SpinEdit::minimum() const
{
    return m_minimum;
}

int SpinEdit::maximum() const
{
    return m_maximum;
}

// The text already shown stays as it is; new limits take effect at the next setValue() or step.
void SpinEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void SpinEdit::stepBy(int steps)
{
    // Empty or non-numeric text counts as 0 here, and setValue() then clamps: in a range of 5 to
    // 10, one step up from an empty box gives 1, raised to 5.
    setValue(value().value_or(0) + steps);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    if (m_minimum == 0 && m_maximum == 0)
        return StepUpEnabled | StepDownEnabled;
    const int v = value().value_or(m_minimum);
    StepEnabled e = StepNone;
    if (v < m_maximum)
        e |= StepUpEnabled;
    if (v > m_minimum)
        e |= StepDownEnabled;
    return e;
}

// Gauge

Gauge::Gauge(QWidget *parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

QColor Gauge::barColor() const
{
    return palette().color(QPalette::Highlight);
}

void Gauge::setBarColor(const QColor &color)
{
    // The colour lives only in the widget's palette, where barColor() reads it back.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, color);
    setPalette(p);
}

// ClickLabel

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A click needs both the press and the release of the left button on this label; releasing
    // outside it cancels the click.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// The release that ends a double-click is no second click.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        // Qt sends press, release, double-click, release. Clearing the flag makes the last release
        // return early, so a double-click gives one clicked() and then one doubleClicked().
        m_pressed = false;
        emit doubleClicked();
    }
}

// SpeedButton

SpeedButton::SpeedButton(const QString &text, QWidget *parent)
    : QToolButton(parent)
{
    setText(text);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A checkable button toggles itself before clicked() arrives, so clicking the one that is down
    // would release it. Setting it down again prevents that and lifts the others of its group.
    connect(this, &QToolButton::clicked, this, [this] {
        if (m_group != 0)
            setDown(true);
    });
}

int SpeedButton::groupIndex() const
{
    return m_group;
}

void SpeedButton::setGroupIndex(int index)
{
    m_group = index;
    setCheckable(index != 0);
}

// This is the checked state, unlike QAbstractButton's function of the same name, which tells
// whether the button is being pressed.
bool SpeedButton::isDown() const
{
    return isChecked();
}

void SpeedButton::setDown(bool down)
{
    if (m_group == 0)
        return;
    setChecked(down);
    if (!down || !parentWidget())
        return;
    // Only direct children of the same parent are searched, so equal indexes under different
    // parents do not affect each other. setChecked() emits no clicked(), so lifting a sibling does
    // not come back here.
    const auto siblings = parentWidget()->findChildren<SpeedButton *>(Qt::FindDirectChildrenOnly);
    for (SpeedButton *b : siblings) {
        if (b != this && b->m_group == m_group)
            b->setChecked(false);
    }
}

// MonthCalendar

MonthCalendar::MonthCalendar(QWidget *parent)
    : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::Arabic, QLocale::Algeria));
    setFirstDayOfWeek(Qt::Saturday);
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Schools here rest on Friday and Saturday, not on Qt's Saturday and Sunday.
    QTextCharFormat rest;
    rest.setForeground(Qt::red);
    QTextCharFormat work;
    work.setForeground(palette().color(QPalette::Text));
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        const auto weekday = Qt::DayOfWeek(day);
        setWeekdayTextFormat(weekday,
                             weekday == Qt::Friday || weekday == Qt::Saturday ? rest : work);
    }
    if (auto *view = findChild<QTableView *>()) {
        // Mouse events over the days reach the table's viewport, not the calendar, hence the
        // filter there.
        view->viewport()->installEventFilter(this);
        // The header's own floor is the font's widest glyph, an Arabic ligature near a hundred
        // pixels: seven such columns made the calendar wider than the day names need.
        view->horizontalHeader()->setMinimumSectionSize(16);
    }
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The first click of the pair already selected the day.
        const QDate day = selectedDate();
        // Queued so that listeners run after the view has finished with the event; the day is
        // captured now, in case the selection changes meanwhile.
        QMetaObject::invokeMethod(this, [this, day] { emit dateDoubleClicked(day); },
                                  Qt::QueuedConnection);
    }
    return QCalendarWidget::eventFilter(watched, event);
}

// Calculator

Calculator::Calculator(QWidget *parent)
    : QWidget(parent)
    , m_display(new QLineEdit(QStringLiteral("0"), this))
{
    m_display->setReadOnly(true);
    // AlignAbsolute keeps the number on the right even in a right-to-left layout.
    m_display->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_display->setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->addWidget(m_display, 0, 0, 1, 4);
    const QStringList keys = {"7", "8", "9", "/", "4", "5", "6", "*",
                              "1", "2", "3", "-", "0", ".", "=", "+", "C", "±"};
    // Digits keep the usual calculator order whatever the layout direction.
    auto *pad = new QWidget(this);
    pad->setLayoutDirection(Qt::LeftToRight);
    auto *padGrid = new QGridLayout(pad);
    padGrid->setContentsMargins(0, 0, 0, 0);
    padGrid->setSpacing(2);
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = new QPushButton(keys.at(i), pad);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, key = keys.at(i)] { press(key); });
        padGrid->addWidget(b, i / 4, i % 4);
    }
    grid->addWidget(pad, 1, 0, 1, 4);
}

QString Calculator::display() const
{
    return m_display->text();
}

void Calculator::showValue(double value)
{
    // Twelve significant digits hide binary rounding, so 0.1 + 0.2 shows 0.3; the accumulator
    // keeps full precision.
    m_display->setText(QString::number(value, 'g', 12));
}

// Works strictly left to right, without precedence: 2 + 3 * 4 = stores 2, makes 5 at "*", then 20
// at "=". m_operator is the operation waiting for its right-hand number; m_fresh means the next
// digit starts a new number.
void Calculator::press(const QString &key)
{
    if (key.size() == 1 && (key.at(0).isDigit() || key == QLatin1String("."))) {
        QString text = m_fresh ? QString() : m_display->text();
        if (key == QLatin1String(".") && text.contains(QLatin1Char('.')))
            return;
        text += key;
        if (text.startsWith(QLatin1Char('.')))
            text.prepend(QLatin1Char('0'));
        // Drops a leading zero, so "0" then "5" gives "5", while "0.5" keeps its zero.
        if (text.size() > 1 && text.startsWith(QLatin1Char('0')) && text.at(1) != QLatin1Char('.'))
            text.remove(0, 1);
        m_display->setText(text);
        m_fresh = false;
        return;
    }
    if (key == QLatin1String("C")) {
        m_accumulator = 0;
        m_operator.clear();
        m_fresh = true;
        m_display->setText(QStringLiteral("0"));
        return;
    }
    if (key == QStringLiteral("±")) {
        showValue(-m_display->text().toDouble());
        return;
    }
    const double current = m_display->text().toDouble();
    // An operator pressed right after another skips the arithmetic and merely replaces it: 2 + * 3
    // = gives 6.
    if (!m_fresh || m_operator.isEmpty()) {
        if (m_operator == QLatin1String("+"))
            m_accumulator += current;
        else if (m_operator == QLatin1String("-"))
            m_accumulator -= current;
        else if (m_operator == QLatin1String("*"))
            m_accumulator *= current;
        else if (m_operator == QLatin1String("/")) {
            if (current == 0) {
                m_display->setText(QStringLiteral("Error"));
                m_operator.clear();
                m_fresh = true;
                return;
            }
            m_accumulator /= current;
        } else {
            m_accumulator = current;
        }
    }
    showValue(m_accumulator);
    m_operator = key == QLatin1String("=") ? QString() : key;
    m_fresh = true;
}

// ImageBox

ImageBox::ImageBox(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // Without an explicit minimum, a label's size hint follows its pixmap, and a layout could not
    // shrink the box below the picture shown.
    setMinimumSize(1, 1);
}

bool ImageBox::loadFile(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so such photos appear upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    setImage(image);
    return !image.isNull();
}

void ImageBox::setImage(const QImage &image)
{
    m_image = image;
    updatePixmap();
}

QImage ImageBox::image() const
{
    return m_image;
}

void ImageBox::clearImage()
{
    setImage(QImage());
}

bool ImageBox::isStretched() const
{
    return m_stretch;
}

void ImageBox::setStretched(bool stretch)
{
    m_stretch = stretch;
    updatePixmap();
}

void ImageBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updatePixmap();
}

void ImageBox::updatePixmap()
{
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    QImage shown = m_image;
    // Scales from the kept original, so repeated resizing loses no quality: a 400 by 200 picture
    // in a 100 by 100 box becomes 100 by 50.
    if (m_stretch && width() > 1 && height() > 1)
        shown = m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
}

void hideTabs(QTabWidget *tabs)
{
    tabs->tabBar()->hide();
    // Its focus goes to the hidden tab bar, which takes none: Tab would stop before it.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
}

} // namespace ui
