#include "staff/ReportParts.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"

namespace staff::parts {

QString font()
{
    return QStringLiteral("Traditional Arabic");
}

report::Label *caption(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size, bool bold)
{
    report::Label *label = band->addLabel(name, at, text);
    label->setFont(font(), size, bold);
    return label;
}

report::Label *heading(report::Band *band, const QString &name, const QRectF &at,
                       const QString &text, qreal size)
{
    report::Label *label = caption(band, name, at, text, size);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->frame().setAll(true);
    return label;
}

report::Label *cell(report::Band *band, const QString &name, const QRectF &at,
                    std::function<QString()> text, qreal size)
{
    report::Label *label = caption(band, name, at, QString(), size, false);
    label->setAlignment(Qt::AlignCenter);
    label->frame().setAll(true);
    label->onPrint = [text = std::move(text)](QString &out) { out = text(); };
    return label;
}

report::Label *value(report::Band *band, const QString &name, const QRectF &at,
                     std::function<QString()> text, qreal size)
{
    report::Label *label = caption(band, name, at, QString(), size, false);
    label->onPrint = [text = std::move(text)](QString &out) { out = text(); };
    return label;
}

QString day(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString printDate(TData1 &data)
{
    QDate day;
    if (data.IMP.isActive() && !data.IMP.isEmpty())
        day = data.IMP.field(QStringLiteral("DateImp")).asDate();
    return (day.isValid() ? day : QDate::currentDate()).toString(QStringLiteral("dd/MM/yyyy"));
}

report::Label *dateLine(report::Band *band, TData1 &data, qreal x, qreal y)
{
    caption(band, QStringLiteral("QRLabelIn"), {x, y, 12, 6}, QString::fromUtf8("في :"));
    report::Label *date = caption(band, QStringLiteral("QRLabelDate"), {x + 12, y, 30, 6},
                                  QString(), 11, false);
    date->onPrint = [&data](QString &out) { out = printDate(data); };
    return date;
}

} // namespace staff::parts
