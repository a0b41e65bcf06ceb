#pragma once

#include "platform/report/Page.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// Ranks read back from printed pages. Empty cells print no text, so that the order of the
// texts alone cannot always tell which cell is empty: the statement by subject and the card
// are read by where each text prints.
namespace printed {

struct Cell
{
    QString average; // a text with a decimal point, or "معفي(ة)"
    QString rank;    // a whole number
};

// Per pupil's printed name ("Nom  Prenom"), per subject heading, what the row prints.
using Rows = QHash<QString, QHash<QString, Cell>>;

namespace detail {

struct Span
{
    qreal left = 0;
    qreal right = 0;
    bool holds(const QRectF &r) const
    {
        const qreal x = r.center().x();
        return x > left && x < right;
    }
};

// Where a heading prints, on one line or wrapped on two lines of the same box.
inline std::optional<Span> headingSpan(const report::Page &page, const QString &heading)
{
    for (const report::PageItem &item : page.items) {
        if (item.kind != report::PageItem::Kind::Text)
            continue;
        if (item.text == heading)
            return Span{item.rect.left(), item.rect.right()};
        if (!heading.startsWith(item.text + QLatin1Char(' ')))
            continue;
        const QString rest = heading.mid(item.text.size() + 1);
        for (const report::PageItem &next : page.items) {
            if (next.kind == report::PageItem::Kind::Text && next.text == rest
                && qAbs(next.rect.left() - item.rect.left()) < 0.01
                && qAbs(next.rect.right() - item.rect.right()) < 0.01)
                return Span{item.rect.left(), item.rect.right()};
        }
    }
    return std::nullopt;
}

} // namespace detail

// The statement by subject: the columns placed by their headings on the first page (later
// pages have none), a pupil's row by its row number, a cell by the column its text sits in. A
// heading not found on the first page reads as an empty column.
inline Rows statement(const QList<report::Page> &pages, const QStringList &subjectHeadings)
{
    Rows rows;
    if (pages.isEmpty())
        return rows;
    const auto number = detail::headingSpan(pages.first(), QStringLiteral("الرقم"));
    const auto name = detail::headingSpan(pages.first(), QStringLiteral("اللقب و الإسم"));
    if (!number || !name)
        return rows;
    QList<std::pair<QString, detail::Span>> subjects;
    for (const QString &heading : subjectHeadings) {
        if (const auto span = detail::headingSpan(pages.first(), heading))
            subjects.append({heading, *span});
    }
    static const QRegularExpression rowNumber(QStringLiteral("^\\d\\d$"));
    for (const report::Page &page : pages) {
        for (const report::PageItem &mark : page.items) {
            if (mark.kind != report::PageItem::Kind::Text || !number->holds(mark.rect)
                || !rowNumber.match(mark.text).hasMatch())
                continue;
            const qreal y = mark.rect.center().y();
            QString pupil;
            QHash<QString, Cell> cells;
            for (const report::PageItem &item : page.items) {
                if (item.kind != report::PageItem::Kind::Text
                    || qAbs(item.rect.center().y() - y) > 1.0)
                    continue;
                if (name->holds(item.rect)) {
                    pupil += item.text;
                    continue;
                }
                for (const auto &[heading, span] : subjects) {
                    if (!span.holds(item.rect))
                        continue;
                    const bool average = item.text.contains(QLatin1Char('.'))
                                         || item.text == QStringLiteral("معفي(ة)");
                    (average ? cells[heading].average : cells[heading].rank) = item.text;
                }
            }
            rows.insert(pupil, cells);
        }
    }
    return rows;
}

// The texts printed in the column of a heading, in the `depth` millimetres below it, from the
// top.
inline QStringList under(const report::Page &page, const QString &heading, qreal depth)
{
    QStringList texts;
    for (const report::PageItem &head : page.items) {
        if (head.kind != report::PageItem::Kind::Text || head.text != heading)
            continue;
        const detail::Span span{head.rect.left(), head.rect.right()};
        const qreal top = head.rect.bottom();
        for (const report::PageItem &item : page.items) {
            if (item.kind == report::PageItem::Kind::Text && span.holds(item.rect)
                && item.rect.top() >= top - 0.01 && item.rect.top() < top + depth)
                texts << item.text;
        }
        break;
    }
    return texts;
}

// A list by average as its texts read: each pupil code printed, in order, with the text under
// "الرتبة" before it on its line (the line's first text from the right), none when that cell is
// empty.
inline QList<std::pair<QString, QString>> listRanks(const QList<QStringList> &pages)
{
    static const QRegularExpression code(QStringLiteral("^\\d\\d/\\d{4}$"));
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    QList<std::pair<QString, QString>> rows;
    for (const QStringList &page : pages) {
        for (int i = 0; i < page.size(); ++i) {
            if (!code.match(page[i]).hasMatch())
                continue;
            const bool ranked = i > 0 && whole.match(page[i - 1]).hasMatch();
            rows.append({page[i], ranked ? page[i - 1] : QString()});
        }
    }
    return rows;
}

} // namespace printed
