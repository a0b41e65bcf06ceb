/*
 * Builds the SQL and the bound values that count pupils per class, and copies last year's averages
 * into the pupils' AMA field. The text from bandSql and the values from bandParams must be made
 * for the same reference, since each reference binds a different parameter. Counts against the
 * previous year read AMA, so they reflect what refreshRepeaterAverages last stored there.
 */
#include "grades/EvolutionRules.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/sys/Paths.h"
#include "shell/Main1.h"

#include <QDir>

namespace grades::evolution {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const yes = "نعم";

} // namespace

// Level 1 and class 3 give "1.م.3"; level 7 and class 2 give "7.أ.2".
QString classLabel(int level, int classNumber)
{
    return QString::number(level) + (level >= 7 ? u(".أ.") : u(".م."))
           + QString::number(classNumber);
}

// With 2024 and 2025 the result is the base followed by "\2023-2024".
QString previousYearFolder(const QString &base, int ann1, int ann2)
{
    return base + QStringLiteral("\\") + QString::number(ann1 - 1) + QStringLiteral("-")
           + QString::number(ann2 - 1);
}

QString previousYearFolder()
{
    TData1 &d = *Data1;
    return previousYearFolder(Main1 ? Main1->Memo1 : QString(),
                              int(d.Societe.field(u("Ann1")).asInteger()),
                              int(d.Societe.field(u("Ann2")).asInteger()));
}

// Any term outside 1 to 3, not just 4, gives the yearly average.
QString averageField(int term)
{
    switch (term) {
    case 1:
        return u("M1");
    case 2:
        return u("M2");
    case 3:
        return u("M3");
    default:
        return u("MA");
    }
}

QString bandSql(Band band, int term, Reference reference)
{
    // Compared in hundredths, so that 11.50 against 11.00 is kept however the values were
    // rounded when stored.
    const QString gap = QStringLiteral("round((D1.%1 - D.%2) * 100)")
                            .arg(averageField(term), reference == Reference::Admission
                                                         ? u("Madm7")
                                                         : u("AMA"));
    // The rounded gap is a whole number, so the three bands neither overlap nor leave a hole:
    // 12.01 against 11.50 gives 51, improved; 10.00 against 10.50 gives -50, kept; -51 is
    // worsened. A null on either side makes the gap null, and no condition holds.
    QString condition;
    switch (band) {
    case Band::Improved:
        condition = gap + u(" > :hundredths");
        break;
    case Band::Kept:
        condition = gap + u(" between -:hundredths and :hundredths");
        break;
    case Band::Worsened:
        condition = gap + u(" < -:hundredths");
        break;
    }
    const QString scope = reference == Reference::Admission ? u("D.Niv = :niv")
                                                            : u("D.Redoublant = :yes");
    return u("select D.Niv, D.Numclass, count(D.Mat) as total from eleves D, Notes D1 "
             "where D.Mat = D1.Mat and ")
           + scope + u(" and ") + condition + u(" group by D.Niv, D.Numclass");
}

QVariantMap bandParams(Reference reference)
{
    // 50 hundredths are the half point of the kept band. Only the parameter named in the chosen
    // scope is added to it.
    QVariantMap params{{u("hundredths"), 50}};
    if (reference == Reference::Admission)
        params.insert(u("niv"), 1);
    else
        params.insert(u("yes"), u(yes));
    return params;
}

QString repeatersSql()
{
    // No join with Notes here, so a repeater without a results row is still counted, unlike in
    // bandSql.
    return u("select D.Niv, D.Numclass, count(D.redoublant) as total from eleves D "
             "where D.redoublant = :yes group by D.Niv, D.Numclass");
}

QVariantMap repeatersParams()
{
    return {{u("yes"), u(yes)}};
}

int refreshRepeaterAverages(db::Database &school, const QString &folder)
{
    if (!QDir(sys::resolvePath(folder)).exists())
        return -1;
    QString schema;
    try {
        schema = school.folderSchema(folder);
        const QVariant found = school.scalar(
            u("select count(*) from %1.sqlite_master where type = 'table'"
              " and name = 'Notes' collate nocase")
                .arg(schema));
        // The schema "main" is the database already open: going on would copy this year's averages
        // over last year's.
        if (schema == QLatin1String("main") || found.toInt() == 0)
            return -1;
    } catch (const db::Error &) {
        return -1;
    }
    db::Transaction transaction(school);
    // The exists test keeps AMA as it is for repeaters with no row in last year's Notes; without
    // it the subquery would set them to null. A result of 0 means the table was there but no
    // repeater matched.
    const int updated = school.execSql(
        u("update eleves set AMA = (select N.MA from %1.\"Notes\" N where N.Mat = eleves.Mat) "
          "where Redoublant = :yes "
          "and exists (select 1 from %1.\"Notes\" N where N.Mat = eleves.Mat)")
            .arg(schema),
        {{u("yes"), u(yes)}});
    transaction.commit();
    return updated;
}

} // namespace grades::evolution
