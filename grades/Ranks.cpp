#include "grades/Ranks.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QSet>

#include <algorithm>

#include <functional>
#include <map>
#include <memory>

namespace grades {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QString term(const char *family, int t)
{
    return QLatin1String(family) + QString::number(t);
}

// Writes one field of the rows a walk passes, by the row's primary key, through one kept
// statement. The routines hold the database's write lock from before they read the rows, so
// nothing else can have changed them: the row is not read back as a post would, which keeps a
// level's thousands of ranks fast. The cursor keeps the values it read.
class KeyedWriter
{
public:
    KeyedWriter(db::Dataset &rows, const QString &table, const QString &field,
                const QStringList &keys)
        : m_database(*rows.database())
        , m_field(rows.field(field))
    {
        QStringList where;
        for (int i = 0; i < keys.size(); ++i) {
            m_keys.push_back(&rows.field(keys.at(i)));
            where << QStringLiteral("\"%1\" IS :k%2").arg(keys.at(i)).arg(i);
        }
        m_sql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = :v WHERE %3")
                    .arg(table, field, where.join(QStringLiteral(" AND ")));
    }

    void set(const QVariant &value)
    {
        if (value.isNull() ? m_field.isNull()
                           : !m_field.isNull() && m_field.asFloat() == value.toDouble())
            return;
        QVariantMap params;
        params.insert(QStringLiteral("v"), value);
        for (size_t i = 0; i < m_keys.size(); ++i)
            params.insert(QStringLiteral("k") + QString::number(i), m_keys[i]->value());
        m_database.execSql(m_sql, params);
    }

private:
    db::Database &m_database;
    db::Field &m_field;
    std::vector<db::Field *> m_keys;
    QString m_sql;
};

const QStringList &sheetKey()
{
    static const QStringList key = {QStringLiteral("Mat")};
    return key;
}

const QStringList &lineKey()
{
    static const QStringList key = {QStringLiteral("Mat"), QStringLiteral("Niv"),
                                    QStringLiteral("NumClass"), QStringLiteral("Order"),
                                    QStringLiteral("Matiere")};
    return key;
}

// Walks rows in their order writing competition ranks into rank: the rank changes only when
// the tie text differs from the one of the row before.
void rankWalk(db::Table &rows, const QString &rankName, const std::function<QString()> &tie)
{
    KeyedWriter rank(rows, s("Notes"), rankName, sheetKey());
    int r = 1;
    int position = 1;
    rows.first();
    while (!rows.eof()) {
        rank.set(r);
        const QString previous = tie();
        rows.next();
        ++position;
        if (!rows.eof() && tie() != previous)
            r = position;
    }
}

// Writes beside each rank of the walk the number of sheets it was taken among. A folder whose
// upgrade has not run yet (another workstation was writing at the start) has no column for it.
void countWalk(db::Table &rows, const QString &countName)
{
    if (!rows.findField(countName))
        return;
    KeyedWriter count(rows, s("Notes"), countName, sheetKey());
    const int among = rows.recordCount();
    for (rows.first(); !rows.eof(); rows.next())
        count.set(among);
}

std::function<QString()> textOf(db::Field &field)
{
    return [&field] { return field.asString(); };
}

// An average as stored and printed: two decimals, so that the tie is judged on the value the
// rows are ordered by and that the card shows beside the rank. Empty stays empty.
std::function<QString()> printedAverage(db::Field &field)
{
    return [&field] {
        return field.isNull() ? QString() : QString::number(field.asFloat(), 'f', 2);
    };
}

// The sheets of the class or level current in master, in the order of index.
void openOn(db::Table &sheets, db::DataSource &master, const QString &masterFields,
            const QString &index)
{
    sheets.close();
    sheets.setMasterSource(nullptr);
    sheets.setFilter(QString());
    sheets.setFiltered(false);
    sheets.setIndexName(index);
    sheets.setMasterSource(&master, masterFields);
    sheets.open();
}

// The subjects ranked, in the order they are ranked.
constexpr int rankedSubjects[] = {10, 20, 30, 40, 41, 50, 51, 52, 53, 60, 70, 80, 90, 100, 110};

} // namespace

std::vector<int> competitionRanks(const QStringList &ties)
{
    std::vector<int> ranks;
    ranks.reserve(size_t(ties.size()));
    int r = 1;
    for (int i = 0; i < ties.size(); ++i) {
        if (i > 0 && ties.at(i) != ties.at(i - 1))
            r = i + 1;
        ranks.push_back(r);
    }
    return ranks;
}

int bestTenthPlaces(int promoted)
{
    const int whole = promoted / 10;
    const int rest = promoted % 10;
    if (rest > 5 || (rest == 5 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

data::Value rankingKey(const data::Value &certificate, const data::Value &admission)
{
    if (data::num(certificate) >= 10)
        return 2 * *certificate;
    return admission;
}

void classRanks(db::Table &sheets, db::DataSource &currentClass, int t)
{
    db::Transaction transaction(*sheets.database());
    openOn(sheets, currentClass, s("Niv;NumClass"), term("DXMCF", t));
    rankWalk(sheets, term("PosT", t), printedAverage(sheets.field(term("M", t))));
    countWalk(sheets, term("NbT", t));
    sheets.setIndexName(s("SMAC"));
    rankWalk(sheets, s("PosT"), printedAverage(sheets.field(s("MA"))));
    transaction.commit();
}

namespace {

// Walks grade lines in the order of their average `average`, highest first, empty last, equal
// averages in key order, giving each line its subject's competition rank; each subject keeps
// its own counters, so each is ranked as if the lines were filtered on it alone. `lines` is a
// select of the key fields, the averages, P and Guest.
void walkSubjectRanks(db::Database &school, const QString &average, const QString &lines,
                      const QVariantMap &params,
                      const std::function<void(db::Query &, int)> &ranked)
{
    db::Query rows(&school);
    rows.setSql(QStringLiteral("select * from (%1) "
                               "order by %2 desc, Mat, Niv, NumClass, \"Order\", Matiere")
                    .arg(lines, average));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        rows.setParam(it.key(), it.value());
    rows.open();
    db::Field &subject = rows.field(s("Matiere"));
    db::Field &mark = rows.field(average);
    struct Counter
    {
        int rank = 0;
        int position = 0;
        QString previous;
    };
    std::map<qint64, Counter> counters;
    for (const int code : rankedSubjects)
        counters[code];
    for (rows.first(); !rows.eof(); rows.next()) {
        const auto found = counters.find(subject.asInteger());
        if (found == counters.end())
            continue;
        Counter &c = found->second;
        // An empty average is empty text, not 0.00: it never shares a real average's rank.
        const QString tie = mark.isNull() ? QString() : QString::number(mark.asFloat(), 'f', 2);
        ++c.position;
        if (c.position == 1 || tie != c.previous)
            c.rank = c.position;
        c.previous = tie;
        ranked(rows, c.rank);
    }
    rows.close();
}

const char *const lineColumns = "Mat, Niv, NumClass, \"Order\", Matiere, M1, M2, M3, MA, P";

// The grade lines of one class.
QString classLines()
{
    return QStringLiteral("select %1, 0 as Guest from Note_Lig "
                          "where Niv = :niv and NumClass = :cls")
        .arg(s(lineColumns));
}

QVariantMap classParams(int level, int classNumber)
{
    return {{s("niv"), level}, {s("cls"), classNumber}};
}

void walkClass(db::Database &school, int level, int classNumber, const QString &average,
               const std::function<void(db::Query &, int)> &ranked)
{
    walkSubjectRanks(school, average, classLines(), classParams(level, classNumber), ranked);
}

QString lineKeyText(const QString &mat, const QString &order, const QString &subject)
{
    return mat + QLatin1Char('\x1f') + order + QLatin1Char('\x1f') + subject;
}

} // namespace

void subjectRanks(db::Database &school, int level, int classNumber, int t)
{
    db::Transaction transaction(school);
    std::unique_ptr<KeyedWriter> rank;
    walkClass(school, level, classNumber, term("M", t), [&rank](db::Query &lines, int r) {
        if (!rank)
            rank = std::make_unique<KeyedWriter>(lines, s("Note_Lig"), s("P"), lineKey());
        rank->set(double(r));
    });
    transaction.commit();
}

namespace {

QHash<QString, int> classSubjectRanks(db::Database &school, int level, int classNumber,
                                      const QString &average)
{
    QHash<QString, int> ranks;
    walkClass(school, level, classNumber, average, [&ranks](db::Query &lines, int r) {
        ranks.insert(subjectRankKey(lines), r);
    });
    return ranks;
}

} // namespace

QHash<QString, int> termSubjectRanks(db::Database &school, int level, int classNumber, int t)
{
    return classSubjectRanks(school, level, classNumber, term("M", t));
}

QHash<QString, int> yearSubjectRanks(db::Database &school, int level, int classNumber)
{
    return classSubjectRanks(school, level, classNumber, s("MA"));
}

QHash<QString, int> departedSubjectRanks(db::Database &school, const QString &mat, int level,
                                         int classNumber, const QVariant &year, int t)
{
    // The class's lines of his year and his archived ones, ranked together.
    const QString lines =
        QStringLiteral("select %1, 0 as Guest from Note_Lig "
                       "where Niv = :niv and NumClass = :cls and Annee is :year "
                       "union all select %1, 1 as Guest from ANote_Lig "
                       "where Mat = :mat and Niv = :niv and NumClass = :cls and Annee is :year")
            .arg(s(lineColumns));
    QVariantMap params = classParams(level, classNumber);
    params.insert(s("mat"), mat);
    params.insert(s("year"), year);
    const QString average = term("M", t);
    struct Guest
    {
        QString key;
        qint64 subject;
        int rank;
    };
    std::vector<Guest> guests;
    QSet<qint64> heldByTheClass;
    walkSubjectRanks(school, average, lines, params, [&](db::Query &rows, int r) {
        const qint64 subject = rows.field(s("Matiere")).asInteger();
        if (rows.field(s("Guest")).asInteger() == 0)
            heldByTheClass.insert(subject);
        else if (!rows.field(average).isNull())
            guests.push_back({subjectRankKey(rows), subject, r});
    });
    // Alone in a subject, or in a class that holds nothing of his year, he has no rank.
    QHash<QString, int> ranks;
    for (const Guest &g : guests) {
        if (heldByTheClass.contains(g.subject))
            ranks.insert(g.key, g.rank);
    }
    return ranks;
}

QString subjectRankKey(db::Dataset &line)
{
    return lineKeyText(line.field(s("Mat")).asString(), line.field(s("Order")).asString(),
                       line.field(s("Matiere")).asString());
}

QString CouncilCounts::classCount(db::Dataset &sheet, int t)
{
    return count(sheet, t, false);
}

QString CouncilCounts::levelCount(db::Dataset &sheet, int t)
{
    return count(sheet, t, true);
}

void CouncilCounts::clear()
{
    m_ranked.clear();
}

QString CouncilCounts::count(db::Dataset &sheet, int t, bool wholeLevel)
{
    if (!sheet.isActive() || sheet.isEmpty())
        return {};
    const QString rankName = term(wholeLevel ? "PosA" : "PosT", t);
    const db::Field *rank = sheet.findField(rankName);
    if (!rank || rank->isNull())
        return {};
    const db::Field *kept = sheet.findField(term(wholeLevel ? "NbA" : "NbT", t));
    if (kept && !kept->isNull())
        return QString::number(kept->asInteger());
    db::Database *school = sheet.database();
    if (!school)
        return {};
    const QVariant level = sheet.field(s("Niv")).value();
    const QVariant classNumber = wholeLevel ? QVariant() : sheet.field(s("NumClass")).value();
    const QVariant year = sheet.field(s("Annee")).value();
    const QString key = QStringList{rankName, level.toString(), classNumber.toString(),
                                    year.toString()}
                            .join(QLatin1Char('\x1f'));
    auto found = m_ranked.constFind(key);
    if (found == m_ranked.constEnd()) {
        // The class's or level's sheets of the year ranked that term, and the leavers'
        // archived since.
        const QString where =
            QStringLiteral("Niv = :niv%1 and Annee is :year and \"%2\" is not null")
                .arg(wholeLevel ? QString() : s(" and NumClass = :cls"), rankName);
        QVariantMap params{{s("niv"), level}, {s("year"), year}};
        if (!wholeLevel)
            params.insert(s("cls"), classNumber);
        const qint64 ranked =
            school->scalar(QStringLiteral("select (select count(*) from Notes where %1) + "
                                          "(select count(*) from ANotes where %1)")
                               .arg(where),
                           params)
                .toLongLong();
        found = m_ranked.insert(key, ranked);
    }
    return QString::number(std::max(*found, rank->asInteger()));
}

void levelRanks(db::Table &sheets, db::DataSource &currentLevel, int t)
{
    db::Transaction transaction(*sheets.database());
    openOn(sheets, currentLevel, s("Niv"), term("DXMC", t));
    rankWalk(sheets, term("PosA", t), printedAverage(sheets.field(term("M", t))));
    countWalk(sheets, term("NbA", t));
    sheets.setIndexName(s("PSS"));
    rankWalk(sheets, s("Pos"), textOf(sheets.field(s("PASS"))));
    sheets.setIndexName(s("SMAG"));
    rankWalk(sheets, s("PosA"), printedAverage(sheets.field(s("MA"))));

    KeyedWriter key(sheets, s("Notes"), s("M_Pass"), sheetKey());
    db::Field &certificate = sheets.field(s("M_BEF"));
    db::Field &admission = sheets.field(s("PASS"));
    for (sheets.first(); !sheets.eof(); sheets.next()) {
        const data::Value value = rankingKey(
            certificate.isNull() ? data::Value() : data::Value(certificate.asFloat()),
            admission.isNull() ? data::Value() : data::Value(admission.asFloat()));
        key.set(value ? QVariant(*value) : QVariant());
    }
    transaction.commit();
}

void bestTenth(db::Table &sheets, db::DataSource &currentLevel)
{
    db::Transaction transaction(*sheets.database());
    openOn(sheets, currentLevel, s("Niv"), s("BEF"));
    sheets.setFilter(s("N_DesConsProf=1"));
    sheets.setFiltered(true);
    const int places = bestTenthPlaces(sheets.recordCount());
    db::Field &finalChoice = sheets.field(s("N_ChoixFinal"));
    db::Field &firstWish = sheets.field(s("N_ChoixEleve1"));
    sheets.first();
    for (int i = 0; i < places && !sheets.eof(); ++i) {
        finalChoice.setValue(firstWish.value());
        sheets.post();
        sheets.next();
    }
    sheets.setFilter(QString());
    sheets.setFiltered(false);
    transaction.commit();
}

} // namespace grades
