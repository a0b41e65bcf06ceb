#include "data/Data1.h"

#include "data/TableCaptions.h"
#include "data/schema/Schema.h"
#include "platform/db/Error.h"
#include "platform/db/NoWait.h"
#include "platform/db/WriteChecks.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

TData1 *Data1 = nullptr;

TData1 *createData1()
{
    destroyData1();
    Data1 = new TData1;
    return Data1;
}

void destroyData1()
{
    delete Data1;
    Data1 = nullptr;
}

void TData1::DateWords::decode(const QDate &date)
{
    year = quint16(date.year());
    month = quint16(date.month());
    day = quint16(date.day());
}

namespace {

// The school record's year, invalid when it cannot be read (no school record yet).
QVariant storedSchoolYear(db::Database &database)
{
    try {
        const QVariant year = database.scalar(QStringLiteral("select Ann1 from Societe"));
        return year.isNull() ? QVariant() : QVariant(year.toLongLong());
    } catch (const db::Error &) {
        return {};
    }
}

void watchSchoolYear(db::Database &Data)
{
    // The school year this workstation works in: the school record's when the data folder was
    // opened, or when this workstation last wrote (its own year end, the school year's
    // window). Another workstation's year end changes it under us, and then nothing more is
    // written: the rows in memory belong to the year that ended.
    auto workingYear = std::make_shared<QVariant>();
    const auto afterConnect = Data.afterConnect;
    Data.afterConnect = [workingYear, afterConnect](db::Database &database) {
        *workingYear = storedSchoolYear(database);
        if (afterConnect)
            afterConnect(database);
    };
    db::WriteChecks checks;
    checks.beforeWrite = [workingYear](db::Database &database) {
        const QVariant stored = storedSchoolYear(database);
        if (!workingYear->isValid())
            *workingYear = stored;
        else if (stored.isValid() && stored != *workingYear)
            throw db::Error(QStringLiteral("انتقل جهاز آخر إلى سنة دراسية جديدة: لم يحفظ شيء. "
                                           "أغلق البرنامج ثم أعد تشغيله."));
    };
    checks.beforeCommit = [workingYear](db::Database &database) {
        *workingYear = storedSchoolYear(database);
    };
    db::setWriteChecks(Data, std::move(checks));
}

} // namespace

TData1::TData1()
    : Data(QStringLiteral("School"))
{
    // The messages name the tables by what they hold.
    data::registerTableCaptions();
    // Sources first: the links below refer to them.
    setUpSources();
    setUpSettings();
    setUpPupils();
    setUpGrades();
    setUpReferences();
    setUpStaff();
    setUpStructure();
    setUpTimetable();
    setUpQueries();
    addLookups();
    setUpGradeRules();
    setUpTimetableRules();
    setUpStructureRules();
    setUpPupilRules();
    setUpStaffRules();

    Data.beforeConnect = [this](db::Database &database) { DataBeforeConnect(database); };
    Data.afterConnect = [this](db::Database &database) { DataAfterConnect(database); };
    Data.beforeDisconnect = [this](db::Database &database) { DataBeforeDisconnect(database); };
    watchSchoolYear(Data);

    DataModuleCreate();
}

TData1::~TData1()
{
    // Nothing leaves the destructor, and nothing is read on the way out (the database may be
    // locked by another workstation): the deepest details close first, so that a closing
    // master re-reads none of them, and everything is closed before the links go.
    const auto depth = [](db::Dataset *dataset) {
        int levels = 0;
        for (db::Dataset *d = dataset; d && levels < 16; ++levels) {
            db::DataSource *master = d->masterSource();
            if (!master)
                if (auto *q = dynamic_cast<db::Query *>(d))
                    master = q->paramSource();
            d = master ? master->dataset() : nullptr;
        }
        return levels;
    };
    QList<db::Dataset *> byDepth = m_datasets;
    std::stable_sort(byDepth.begin(), byDepth.end(), [&depth](db::Dataset *a, db::Dataset *b) {
        return depth(a) > depth(b);
    });
    for (db::Dataset *dataset : std::as_const(byDepth)) {
        try {
            dataset->close();
        } catch (...) {
        }
    }
    try {
        DataModuleDestroy();
    } catch (...) {
        // Program end: nothing left to tell.
    }
    // The data sources go first; leave no dataset pointing at one.
    for (db::Dataset *dataset : std::as_const(m_datasets)) {
        try {
            if (auto *q = dynamic_cast<db::Query *>(dataset))
                q->setParamSource(nullptr);
            dataset->setMasterSource(nullptr);
        } catch (...) {
        }
    }
}

void TData1::DataModuleCreate()
{
    eleves.setFilter(QStringLiteral("GROUPE<>100"));
    FiltreEleves = eleves.filter();
}

void TData1::DataModuleDestroy()
{
    IMP.close();
    try {
        IMP.deleteTable();
    } catch (const db::Error &) {
        // The start-up recreates it anyway.
    }
    for (db::Dataset *dataset : destroyOrder())
        dataset->close();
    Data.close();
}

void TData1::DataBeforeConnect(db::Database &)
{
    // SQLite keeps no lock files beside the tables, and the locks another workstation holds
    // must never be broken: nothing to clear before connecting.
}

void TData1::DataAfterConnect(db::Database &)
{
    // Clean-up and the XTmp group column (added only when missing): each statement on its own,
    // a failure (a table that cannot be changed now) leaves the connection as it is. The
    // clean-up does not wait for another workstation's write: it is left for the next start.
    for (db::Query *statement : {&DELL1, &DELL2, &QT}) {
        try {
            if (statement == &QT && Data.tableExists(QStringLiteral("XTmp"))
                && Data.tableDef(QStringLiteral("XTmp")).field(QStringLiteral("Groupe")))
                continue;
            if (statement == &QT) {
                statement->execSql();
                continue;
            }
            db::NoWait atOnce(Data);
            statement->execSql();
        } catch (const db::Error &) {
        }
    }
    // The counts the council ranks among, kept beside the ranks of the sheets and of the
    // archive. Under another workstation's write they are left for the next start: the ranks
    // print with the counts their sheets give meanwhile.
    for (const char *table : {"Notes", "ANotes"}) {
        try {
            db::NoWait atOnce(Data);
            schema::addColumns(Data, QString::fromLatin1(table),
                               {QStringLiteral("NbT1"), QStringLiteral("NbT2"),
                                QStringLiteral("NbT3"), QStringLiteral("NbA1"),
                                QStringLiteral("NbA2"), QStringLiteral("NbA3")});
        } catch (const db::Error &) {
        }
    }
}

void TData1::DataBeforeDisconnect(db::Database &)
{
    for (db::Dataset *dataset : disconnectOrder())
        dataset->close();
}

QList<db::Dataset *> TData1::disconnectOrder()
{
    return {&Absences,  &affects,     &affects2,  &affectsCEM, &Ages,       &Bar_Ech,
            &Bar_Notes, &BoujBar,     &Cems,      &charges,    &Choix,      &classes,
            &Classes2,  &classes3,    &Conges,    &CoofOrio,   &Decision,   &Divs,
            &Divs2,     &Ecoles,      &eleves,    &ElevesTous, &Entrees,    &Etablis,
            &Foncs,     &Lycees,      &Mat,       &matieres,   &Matieres2,  &Matieres3,
            &Note_Lig,  &Notes,       &Observ,    &Observ2,    &Orio_Des,   &Oriont,
            &Pauvre,    &Pers,        &Personnels, &Positions, &Prefers,    &Query1,
            &Query200,  &Rem,         &Remuns,    &Retards,    &salles,     &Sorties,
            &Table1,    &Titres,      &Wilayas,   &BEF,        &Societe};
}

QList<db::Dataset *> TData1::destroyOrder()
{
    return {&Pers,    &Societe,    &matieres, &Matieres2, &salles,   &Divs,     &Divs2,
            &classes, &Classes2,   &classes3, &affects,   &affects2, &Personnels, &Foncs,
            &Ecoles,  &Cems,       &charges,  &eleves,    &ElevesTous, &Notes,  &Note_Lig,
            &Observ,  &Decision,   &Oriont,   &Orio_Des,  &Titres,   &CoofOrio, &Prefers,
            &Lycees,  &Table1,     &Ages,     &Sorties};
}

double TData1::Arrondi(double x)
{
    // Away from a half cent the hundredfold value decides alone: its rounding error
    // (below 1e-8 up to a million) and the cut to 18 digits (below 1e-9 there) cannot carry
    // it across the half. Closer to the half its exact distance to the half decides against
    // the cut to 18 digits; the digits decide only at that very distance, and for large values.
    const double a = std::fabs(x);
    if (a < 1e6) {
        const double hundredfold = a * 100;
        // below 1e8 and not negative: the cut to a whole number is its floor, without the
        // emulation std::floor needs on a target without SSE4.1
        const double whole = double(qint64(hundredfold));
        const double part = hundredfold - whole;
        bool up;
        if (std::fabs(part - 0.5) > 1e-6) {
            up = part > 0.5;
        } else {
            // exact: a multiple of a's last bit, far fewer than 2^53 of them
            const double below = -std::fma(a, 100, -(whole + 0.5));
            // half the last of 18 digits, hundredfold, by a's decade (a >= 0.00499999 here)
            static constexpr double halfDigit[] = {5e-19, 5e-18, 5e-17, 5e-16, 5e-15,
                                                   5e-14, 5e-13, 5e-12, 5e-11};
            static constexpr double decades[] = {1e-2, 1e-1, 1, 1e1, 1e2, 1e3, 1e4, 1e5};
            int decade = 0;
            while (decade < 8 && a >= decades[decade])
                ++decade;
            const double cut = halfDigit[decade];
            // the half has few digits: nearer to it than half a digit, a value reads as it
            if (below < cut * (1 - 1e-9))
                up = true;
            else if (below > cut * (1 + 1e-9))
                up = false;
            else
                return ArrondiDigits(x);
        }
        const double cents = up ? whole + 1 : whole;
        if (cents == 0)
            return 0.0; // no negative zero
        const double value = cents / 100; // cents is exact: one correct rounding
        return x < 0 ? -value : value;
    }
    return ArrondiDigits(x);
}

double TData1::ArrondiDigits(double x)
{
    if (!std::isfinite(x))
        return x;
    // 18 significant digits: d.ddddddddddddddddde±x
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text - 1, std::fabs(x),
                                       std::chars_format::scientific, 17);
    *written.ptr = '\0';
    char digits[18];
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, 17);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);

    // Digits kept: the integer part and two decimals.
    const int kept = exponent + 3;
    if (kept >= 18)
        return x; // nothing cut
    double value;
    if (kept <= 15) {
        // at most 10^15 cents, exact as a double: dividing rounds once, as reading them would
        qint64 cents = 0;
        for (int i = 0; i < kept; ++i)
            cents = cents * 10 + (digits[i] - '0');
        if (kept >= 0 && digits[kept] >= '5')
            ++cents;
        value = double(cents) / 100;
    } else {
        QByteArray cents(digits, kept);
        if (digits[kept] >= '5') {
            int i = int(cents.size()) - 1;
            while (i >= 0 && cents[i] == '9') {
                cents[i] = '0';
                --i;
            }
            if (i < 0)
                cents.prepend('1');
            else
                ++cents[i];
        }
        value = (cents + "e-2").toDouble();
    }
    if (value == 0)
        return 0.0; // no negative zero
    return x < 0 ? -value : value;
}
