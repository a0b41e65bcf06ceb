#include "data/PupilRules.h"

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
    if (ness == QLatin1String("D"))
        return birthDate.isValid() ? birthDate.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    return birthYear ? QString::number(*birthYear) : QString();
}

QString pupilPhotoName(const QString &mat)
{
    return mat.mid(0, 2) + mat.mid(3, 4) + QStringLiteral(".Jpg");
}

bool isPupilCode(const QString &mat)
{
    if (mat.size() != 7 || mat.at(2) != QLatin1Char('/'))
        return false;
    for (int i = 0; i < 7; ++i) {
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
    if (!settingsEntryDate.isValid() || september > settingsEntryDate)
        return september;
    return settingsEntryDate;
}

std::optional<int> absenceDays(const QDate &start, const QDate &end, const QDate &today)
{
    if (!start.isValid())
        return std::nullopt;
    const QDate last = end.isValid() ? end : today;
    return int(start.daysTo(last)) + 1;
}

} // namespace data
