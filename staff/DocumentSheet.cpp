/*
 * Places fixed captions and computed values on one report band. A value holds a function instead
 * of a text; member, memberDate and school make such functions, which read the current row of
 * Personnels or Societe each time they are called. The sheet owns neither the band nor the data.
 */
#include "staff/DocumentSheet.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"

DocumentSheet::DocumentSheet(report::Band *band, TData1 &data, qreal size, const QString &prefix)
    : m_band(band)
    , d(data)
    , m_size(size)
    , m_prefix(prefix)
{
}

QString DocumentSheet::nextName()
{
    // The counter rises first, so numbering starts at 1. Captions and values share it: adding a
    // line renumbers all that follow, which matters to code that finds elements by name.
    return m_prefix + QString::number(++m_count);
}

report::Label *DocumentSheet::caption(const QRectF &at, const QString &text, bool bold)
{
    return staff::parts::caption(m_band, nextName(), at, text, m_size, bold);
}

report::Label *DocumentSheet::value(const QRectF &at, std::function<QString()> text)
{
    return staff::parts::value(m_band, nextName(), at, std::move(text), m_size);
}

report::Label *DocumentSheet::centred(qreal y, qreal width, qreal height, const QString &text,
                                      qreal size)
{
    report::Label *label = staff::parts::caption(m_band, nextName(), {0, y, width, height}, text,
                                                 size, true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

std::function<QString()> DocumentSheet::member(const char *field) const
{
    const QString name = QString::fromLatin1(field);
    // The lambda holds the data by reference and the name by value, not the sheet, so it outlives
    // the sheet but must not outlive the data.
    return [&data = d, name] { return data.Personnels.field(name).asString(); };
}

std::function<QString()> DocumentSheet::memberDate(const char *field) const
{
    const QString name = QString::fromLatin1(field);
    return [&data = d, name] { return staff::parts::day(data.Personnels.field(name).asDate()); };
}

std::function<QString()> DocumentSheet::school(const char *field) const
{
    const QString name = QString::fromLatin1(field);
    return [&data = d, name] { return data.Societe.field(name).asString(); };
}
