#pragma once

#include "platform/report/Report.h"

#include <QStringList>

#include <memory>

namespace report {
class Band;
} // namespace report

// The back of a document of the general report: its section cover and the head of school's
// observations. On A3 one landscape sheet, the cover on its left half; on A4 two portrait
// pages, the cover then the observations.
class BackPage
{
public:
    // The section numbers and titles of the documents 0 to 9.
    struct Section
    {
        const char *number;
        const char *arabic;
        const char *french; // nullptr: no French title
    };
    static const Section &section(int item);

    // item: the document (0 to 9); a3: the paper. The comment's lines go into the
    // observations box.
    BackPage(int item, bool a3, const QStringList &comment);

    // The subject lines of the teachers' service cover (item 0): the current subject row.
    void setSubject(const QString &name, const QString &posts, const QString &overtime,
                    const QString &unused);

    void preview();
    report::CompositeReport &document() { return m_document; }

    report::Report QuickRepCover;
    report::Report QuickRep00; // the A4 observations page

    // The cover's and the observations' blocks, in area (mm, from the band's right).
    static void addCover(report::Band *band, const QRectF &area, int item);
    static void addObservations(report::Band *band, const QRectF &area,
                                const QStringList &comment, bool province);

private:
    report::CompositeReport m_document;
};
