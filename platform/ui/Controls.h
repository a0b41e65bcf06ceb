#pragma once

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QWidget>

#include <optional>

class QLineEdit;
class QTabWidget;

namespace ui {

// A spin edit read as text, as the forms read it: any text may be typed, the arrows step the
// number in it; value() is empty (not 0) when the text is empty or no number.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    QString textValue() const;
    void setTextValue(const QString &text);
    std::optional<int> value() const;
    void setValue(int value);
    int minimum() const;
    int maximum() const;
    void setRange(int minimum, int maximum);
    void stepBy(int steps) override;

signals:
    void textValueChanged(const QString &text);

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_minimum = 0;
    int m_maximum = 0; // 0 and 0: no limits
};

// A progress gauge: horizontal or vertical, with a bar colour of its own.
class Gauge : public QProgressBar
{
    Q_OBJECT

public:
    explicit Gauge(QWidget *parent = nullptr);
    QColor barColor() const;
    void setBarColor(const QColor &color);
};

// A label that reacts to clicks and double-clicks.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// A speed button: flat, and when given a group index, it stays down until another button of
// the same group (same parent) is pressed.
class SpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SpeedButton(const QString &text = {}, QWidget *parent = nullptr);

    int groupIndex() const;
    // 0: an ordinary button; otherwise the buttons of one parent with the same index form a
    // group of which one stays down.
    void setGroupIndex(int index);
    bool isDown() const;
    void setDown(bool down);

private:
    int m_group = 0;
};

// A month calendar with Arabic month names, Saturday first, right to left.
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget *parent = nullptr);

signals:
    // A double-click on a day.
    void dateDoubleClicked(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A small four-operation calculator.
class Calculator : public QWidget
{
    Q_OBJECT

public:
    explicit Calculator(QWidget *parent = nullptr);

    QString display() const;
    // Presses a key: "0"-"9", ".", "+", "-", "*", "/", "=", "C", "±".
    void press(const QString &key);

private:
    void showValue(double value);

    QLineEdit *m_display;
    double m_accumulator = 0;
    QString m_operator;
    bool m_fresh = true;
};

// An image box: a picture scaled to fit, keeping its proportions.
class ImageBox : public QLabel
{
    Q_OBJECT

public:
    explicit ImageBox(QWidget *parent = nullptr);

    // False (and an empty box) when the file is missing or no image.
    bool loadFile(const QString &path);
    void setImage(const QImage &image);
    QImage image() const;
    void clearImage();
    bool isStretched() const;
    void setStretched(bool stretch);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updatePixmap();

    QImage m_image;
    bool m_stretch = true;
};

// Page controls whose tabs are hidden and whose pages are switched by buttons.
void hideTabs(QTabWidget *tabs);

} // namespace ui
