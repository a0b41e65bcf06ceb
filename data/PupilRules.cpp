/*
 * Turns the raw values of a pupil record into display texts, dates and starting values. Each
 * function works from its arguments alone and keeps no state, so they can be called in any order.
 * A code outside the known ones gives an empty text, not an error. pupilPhotoName cuts its
 * argument by position without looking at it; isPupilCode is the test for that shape.
 */
#include "data/PupilRules.h"

#include <iterator>

namespace data {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString classText(int level, int classNumber, int group)
{
    QString text = QString::number(level) + s(".م.") + QString::number(classNumber);
    if (group == 1)
        text += s(".أ");
    else if (group == 2)
        text += s(".ب");
    return text;
}

QString birthDateText(const QString &ness, const QDate &birthDate,
                      const std::optional<int> &birthYear)
{
    // Any ness other than "D" ignores the date, even a valid one. With "D" and no valid date the
    // text is empty: the year does not stand in for it.
    if (ness != QLatin1String("D"))
        return birthYear ? QString::number(*birthYear) : QString();
    if (!birthDate.isValid())
        return QString();
    // Written digit by digit: every pupil's move makes it, and the date formatter costs
    // more than the pupil's other derived texts together. Years of other lengths than four
    // go through the formatter, which knows how it pads and signs them.
    int year = 0, month = 0, day = 0;
    birthDate.getDate(&year, &month, &day);
    // The range keeps year / 1000 to one digit; 12024 would give 12 and a character past '9'.
    if (year < 1000 || year > 9999)
        return birthDate.toString(QStringLiteral("yyyy/MM/dd"));
    const auto digit = [](int n) { return QChar(u'0' + n); };
    const QChar text[] = {digit(year / 1000),     digit(year / 100 % 10), digit(year / 10 % 10),
                          digit(year % 10),       QLatin1Char('/'),       digit(month / 10),
                          digit(month % 10),      QLatin1Char('/'),       digit(day / 10),
                          digit(day % 10)};
    return QString(text, qsizetype(std::size(text)));
}

QString pupilPhotoName(const QString &mat)
{
    // Skips index 2, the slash: "15/0423" gives "150423.Jpg".
    return mat.mid(0, 2) + mat.mid(3, 4) + QStringLiteral(".Jpg");
}

QList<std::pair<QString, QVariant>> newPupilDefaults()
{
    const QString no = s("لا");
    QList<std::pair<QString, QVariant>> values = {
        {s("Sex"), s("ذكر")},      {s("Natio"), s("جزائرية")},
        {s("Ness"), s("D")},       {s("Langue1"), s("فرنسية")},
        {s("Langue2"), s("إنجليزية")}, {s("Sys"), 1},
        {s("DernierEts"), 0},      {s("VieParents"), s("نعم")},
        {s("Maladie"), s("نعم")},  {s("BEF"), false},
        {s("Regle"), false},       {s("Note5"), 19},
    };
    // These fields hold the word "لا", not a boolean as BEF and Regle do. Disponse is the one the
    // results sheet compares with "نعم" to tell an exempt pupil.
    for (const char *field : {"PrisEnCharge", "Andicap", "FilsEnseg", "Pauvre", "Malade",
                              "Bourse", "Redoublant", "Disponse"})
        values.append({s(field), no});
    return values;
}

bool isPupilCode(const QString &mat)
{
    // The length is tested first so that at(2) and the loop stay inside the text.
    if (mat.size() != 7 || mat.at(2) != QLatin1Char('/'))
        return false;
    for (int i = 0; i < 7; ++i) {
        // Compared with '0' to '9' because QChar::isDigit() would also accept Arabic-Indic digits.
        if (i != 2 && !(mat.at(i) >= QLatin1Char('0') && mat.at(i) <= QLatin1Char('9')))
            return false;
    }
    return true;
}

QString regimeAbbreviation(int sys)
{
    switch (sys) {
    case 1:
        return s("خ");
    case 2:
        return s("ن.د");
    case 3:
        return s("د");
    default:
        return {};
    }
}

QString movementKind(int sys0)
{
    switch (sys0) {
    case 0:
        return s("خارجي");
    case 1:
        return s("نظام");
    case 2:
        return s("قسم");
    default:
        return {};
    }
}

QString partOfDay(int tp)
{
    switch (tp) {
    case 0:
        return s("يوم كامل");
    case 1:
        return s("الفترة الصباحية");
    case 2:
        return s("الفترة المسائية");
    case 3:
        return s("حصة");
    default:
        return {};
    }
}

QDate defaultEntryDate(int firstYear, const QDate &settingsEntryDate)
{
    const QDate september(firstYear, 9, 1);
    // For firstYear 2023, a settings date of 2023-09-21 is kept, while one left at 2022-09-05
    // gives 2023-09-01.
    if (!settingsEntryDate.isValid() || september > settingsEntryDate)
        return september;
    return settingsEntryDate;
}

std::optional<int> absenceDays(const QDate &start, const QDate &end, const QDate &today)
{
    if (!start.isValid())
        return std::nullopt;
    const QDate last = end.isValid() ? end : today;
    // daysTo leaves out the first day, hence + 1: 3 March to 5 March is 2 + 1 = 3 days.
    return int(start.daysTo(last)) + 1;
}

} // namespace data
