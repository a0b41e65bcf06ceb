#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

#include <optional>

// The derived texts and figures of a pupil record and of the pupil work tables. Pure code
// over values.
namespace data {

// "1.م.3", then ".أ" for group 1 and ".ب" for group 2 (any other group adds nothing).
QString classText(int level, int classNumber, int group = 0);

// Birth date text: "yyyy/mm/dd" when the full date is known (ness "D"), else the year alone
// (empty when the year is empty too).
QString birthDateText(const QString &ness, const QDate &birthDate,
                      const std::optional<int> &birthYear);

// Photo file name of a pupil code "YY/NNNN": "YYNNNN.Jpg".
QString pupilPhotoName(const QString &mat);
// Whether a text is a registration code: two digits, "/", four digits.
bool isPupilCode(const QString &mat);

// The values a new pupil record starts with, field by field.
QList<std::pair<QString, QVariant>> newPupilDefaults();

// Regime abbreviation of Sys: 1 "خ", 2 "ن.د", 3 "د".
QString regimeAbbreviation(int sys);
// Kind of an admission or departure by Sys0: 0 "خارجي", 1 "نظام", 2 "قسم".
QString movementKind(int sys0);
// Part of the day of a pupil absence by TP.
QString partOfDay(int tp);

// Entry date a new pupil takes: 1 September of the school year's first calendar year, or the
// settings' entry date when that is later. An empty settings date counts as the earliest.
QDate defaultEntryDate(int firstYear, const QDate &settingsEntryDate);

// Days of an absence, both ends counted; one still running counts to today. Empty without a
// start date.
std::optional<int> absenceDays(const QDate &start, const QDate &end, const QDate &today);

} // namespace data
