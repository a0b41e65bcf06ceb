#pragma once

// The lists of pupils by category from the pupil-list and results-list menus, the table of
// disabled pupils, and the orphans and needy pages they borrow from the orientation side.
#include <QString>

namespace pupils::categories {
void registerCommands();

// Every pupil of the school in the shared pupils cursor, detached from the classes, under one
// filter and in the given order; restorePupils gives it back its class, code order and the
// saved pupils filter.
void detachPupils(const QString &order, const QString &filter);
void restorePupils();
// A list with a variable column (TSC_Etat141.QuickRep1) of every pupil under a filter, in the
// given order; the pupils cursor restored however the print ends.
void columnList(const QString &order, const QString &filter, const QString &title,
                const QString &heading, const QString &field);
} // namespace pupils::categories
