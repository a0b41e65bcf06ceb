/*
 * Keeps the state behind a Report: its page settings, the bands it owns, lookup tables of plain
 * pointers, and the result and progress of its layout.
 */
#pragma once

#include "platform/report/Report.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QMarginsF>
#include <QSet>

namespace report {

struct Report::Private
{
    QString name;
    QString title;
    Paper paper = Paper::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF customSize{210, 279};
    QMarginsF margins{10, 10, 10, 10};
    int columns = 1;
    qreal columnSpacing = 0;
    ColumnOrder columnOrder = ColumnOrder::Down;
    bool firstColumnAtLeft = false;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    QFont font;
    bool printIfEmpty = true;
    QDate date;

    std::vector<std::unique_ptr<Band>> bands;
    // Points into bands; the default master for groups and sub-details.
    Band *detail = nullptr;
    QHash<QString, Element *> elements; // lower-case names
    QList<Element *> elementOrder;
    QSet<const Band *> repeatedHeaders; // sub-detail headers shown again on each new page
    QHash<QString, db::Dataset *> datasets; // lower-case names

    // Current only while prepared is true; a failed layout can leave an earlier run's pages here.
    QList<Page> pages;
    QStringList printed;
    bool prepared = false;
    int pageNumber = 0;
    bool lastPage = false;
};

} // namespace report
