#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class TData1;

namespace report {
class Band;
class Label;
} // namespace report

// Lays out the captions and values of a staff document on one band, naming each element in
// turn ("QRLabel1", "QRLabel2", ...), so that a form reads as a list of lines.
class DocumentSheet
{
public:
    DocumentSheet(report::Band *band, TData1 &data, qreal size = 12,
                  const QString &prefix = QStringLiteral("QRLabel"));

    report::Label *caption(const QRectF &at, const QString &text, bool bold = true);
    report::Label *value(const QRectF &at, std::function<QString()> text);
    // A line across the width, centred.
    report::Label *centred(qreal y, qreal width, qreal height, const QString &text, qreal size);
    // The current member's field as text, a date field as "dd/MM/yyyy".
    std::function<QString()> member(const char *field) const;
    std::function<QString()> memberDate(const char *field) const;
    std::function<QString()> school(const char *field) const;

    report::Band *band() const { return m_band; }
    TData1 &data() const { return d; }

private:
    QString nextName();

    report::Band *m_band;
    TData1 &d;
    qreal m_size;
    QString m_prefix;
    int m_count = 0;
};
