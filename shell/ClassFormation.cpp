#include "shell/ClassFormation.h"

#include "platform/db/BatchMove.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QSet>

#include <optional>

namespace shell::formation {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const QString boy = QStringLiteral("ذكر");
const QString repeats = QStringLiteral("نعم");

// One pass of a round: the ranking it takes and whether it deals the classes upwards.
struct Pass
{
    int ranking;
    bool upwards;
};

constexpr std::array<Pass, 12> round = {{{0, true},
                                         {1, false},
                                         {2, true},
                                         {3, false},
                                         {4, true},
                                         {5, false},
                                         {0, false},
                                         {1, true},
                                         {2, false},
                                         {3, true},
                                         {4, false},
                                         {5, true}}};

// Bands in the order they are dealt: boys repeating, girls repeating, boys, girls. An empty
// sex counts with the girls and an empty repeater mark as not repeating.
int bandOf(const QString &sex, const QString &redoublant)
{
    const bool isBoy = sex == boy;
    if (redoublant == repeats)
        return isBoy ? 0 : 1;
    return isBoy ? 2 : 3;
}

void advance(const Progress &progress, int step)
{
    if (progress.advance)
        progress.advance(step);
}

} // namespace

QHash<QString, int> dealBand(const Rankings &rankings, int classes)
{
    QHash<QString, int> placed;
    if (classes <= 0)
        return placed;
    // Each list only ever loses pupils, so a cursor per list skips those dealt since.
    std::array<qsizetype, 6> next{};
    std::array<bool, 6> spent{};
    bool finished = false;
    while (!finished) {
        for (const Pass &pass : round) {
            const QStringList &list = rankings[size_t(pass.ranking)];
            qsizetype &at = next[size_t(pass.ranking)];
            for (int k = 0; k < classes; ++k) {
                while (at < list.size() && placed.contains(list.at(at)))
                    ++at;
                if (at == list.size()) {
                    spent[size_t(pass.ranking)] = true;
                    break;
                }
                placed.insert(list.at(at), pass.upwards ? k + 1 : classes - k);
                ++at;
            }
        }
        finished = std::all_of(spent.begin(), spent.end(), [](bool b) { return b; });
    }
    return placed;
}

QList<int> dealInTurns(int count, int classes)
{
    QList<int> out;
    if (classes <= 0)
        return out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int at = i % (2 * classes);
        out << (at < classes ? at + 1 : 2 * classes - at);
    }
    return out;
}

int levelClasses(db::Database &database, int level)
{
    return database.scalar(s("SELECT Div FROM Divs WHERE Niv = :niv"), {{s("niv"), level}})
        .toInt();
}

Outcome formLevel(db::Database &database, int level, const Progress &progress)
{
    Outcome outcome;
    outcome.classes = levelClasses(database, level);
    if (outcome.classes <= 0)
        return outcome;

    db::Transaction transaction(database);
    // Every pupil of the level leaves his class: each is written once, at the end, with his
    // new class or 0, and only when it changes (an empty class is a change to 0).
    struct Pupil
    {
        qint64 row;
        QString mat;
        std::optional<int> numClass;
    };
    QList<Pupil> levelPupils;
    {
        db::Query pupils(&database);
        pupils.setSql(s("SELECT rowid AS RowKey, Mat, NumClass FROM Eleves WHERE Niv = :niv"));
        pupils.setParam(s("niv"), level);
        pupils.open();
        db::Field &key = pupils.field(s("RowKey"));
        db::Field &mat = pupils.field(s("Mat"));
        db::Field &numClass = pupils.field(s("NumClass"));
        for (pupils.first(); !pupils.eof(); pupils.next()) {
            std::optional<int> current;
            if (!numClass.isNull())
                current = int(numClass.asInteger());
            levelPupils.append({key.asInteger(), mat.asString(), current});
        }
    }
    outcome.pupils = int(levelPupils.size());
    if (progress.start)
        progress.start(outcome.pupils + 140);
    advance(progress, 40);

    // Every ranking of the level at once: the dealing only ever removes pupils from them.
    // Equal averages go by code, so forming a level twice gives the same classes; an empty
    // average comes after every average.
    db::Query ranked(&database);
    ranked.setSql(s("SELECT E.Mat AS Mat, E.Sex AS Sex, E.Redoublant AS Redoublant,"
                    " N.Matiere AS Matiere"
                    " FROM Eleves E INNER JOIN Note_Lig N ON E.Mat = N.Mat"
                    " WHERE E.Niv = :niv AND N.Matiere IN (10, 20, 30, 40, 60, 70)"
                    " ORDER BY N.Matiere, N.MA IS NULL, N.MA DESC, E.Mat"));
    ranked.setParam(s("niv"), level);
    ranked.open();
    std::array<Rankings, 4> bands;
    std::array<QSet<QString>, 6> seen;
    db::Field &mat = ranked.field(s("Mat"));
    db::Field &sex = ranked.field(s("Sex"));
    db::Field &redoublant = ranked.field(s("Redoublant"));
    db::Field &matiere = ranked.field(s("Matiere"));
    for (ranked.first(); !ranked.eof(); ranked.next()) {
        const auto subject = std::find(rankedSubjects.begin(), rankedSubjects.end(),
                                       int(matiere.asInteger()));
        const QString code = mat.asString();
        if (subject == rankedSubjects.end() || code.isEmpty())
            continue;
        const auto at = size_t(subject - rankedSubjects.begin());
        // A subject in several sub-orders ranks the pupil once, by his best line.
        if (seen[at].contains(code))
            continue;
        seen[at].insert(code);
        bands[size_t(bandOf(sex.asString(), redoublant.asString()))][at] << code;
    }
    ranked.close();

    QHash<QString, int> dealt;
    for (const Rankings &band : bands) {
        dealt.insert(dealBand(band, outcome.classes));
        advance(progress, 20);
    }

    // The pupil and his year's records (results and grade lines) take the new class.
    for (const Pupil &pupil : levelPupils) {
        const int numClass = pupil.mat.isEmpty() ? 0 : dealt.value(pupil.mat, 0);
        if (numClass == 0)
            ++outcome.unplaced;
        if (numClass != pupil.numClass) {
            database.execSql(s("UPDATE Eleves SET NumClass = :c WHERE rowid = :r"),
                             {{s("c"), numClass}, {s("r"), pupil.row}});
        }
        if (pupil.mat.isEmpty())
            continue;
        for (const char *table : {"UPDATE Notes SET NumClass = :c"
                                  " WHERE Mat = :m AND NumClass IS NOT :c",
                                  "UPDATE Note_Lig SET NumClass = :c"
                                  " WHERE Mat = :m AND NumClass IS NOT :c"}) {
            database.execSql(s(table), {{s("c"), numClass}, {s("m"), pupil.mat}});
        }
        advance(progress, 1);
    }
    advance(progress, 20);

    if (level == 1) {
        advance(progress, -40);
        outcome.firstYears = placeFirstYears(database, outcome.classes);
        advance(progress, 10);
    }
    transaction.commit();
    return outcome;
}

int placeFirstYears(db::Database &database, int classes)
{
    if (classes <= 0)
        return 0;
    // Every row is dealt below, so none keeps its old class.
    db::Transaction transaction(database);
    // The order of the index M7: best admission average first, an empty one last, equal
    // averages by code.
    db::Query rows(&database);
    rows.setSql(s("SELECT rowid AS RowKey, Sex FROM Eleves7"
                  " ORDER BY Madm7 IS NULL, Madm7 DESC, Mat"));
    rows.open();
    QList<qint64> boys;
    QList<qint64> girls;
    db::Field &key = rows.field(s("RowKey"));
    db::Field &sex = rows.field(s("Sex"));
    for (rows.first(); !rows.eof(); rows.next())
        (sex.asString() == boy ? boys : girls) << key.asInteger();
    rows.close();

    // Boys and girls are dealt separately, each from class 1.
    for (const QList<qint64> *group : {&boys, &girls}) {
        const QList<int> turns = dealInTurns(int(group->size()), classes);
        for (qsizetype i = 0; i < group->size(); ++i) {
            database.execSql(s("UPDATE Eleves7 SET Niv = 1, NumClass = :c WHERE rowid = :r"),
                             {{s("c"), turns.at(i)}, {s("r"), group->at(i)}});
        }
    }
    transaction.commit();
    return int(boys.size() + girls.size());
}

const QStringList &registrationFields()
{
    static const QStringList fields = s(
        "Mat Niv NumClass Num Nom Prenom Ness Dtness AnnNess Lieuness Sex Natio Langue1 "
        "Langue2 Andicap TypeAndicap Malade TypeMalade Bourse TypeBourse TauxBourse Sys "
        "DernierEts NomFr PrenomFr FrereMas FrereFim Classement FrerePrim FrereSeco FrereUniv "
        "FilsEnseg Pere CinPere FoncPere Mere FoncMere VieParents PrisEnCharge Cause Pauvre "
        "Resp CinResp Adresse Tel Culturel Redoublant Disponse DateEntree ObsEntree Maladie "
        "Pauv_cat Pauv_doc Madm7 C_W_N Note1 Note2 Note3 Note4 Note5")
                                          .split(QLatin1Char(' '));
    return fields;
}

int registerFirstYears(db::Database &database, int ann2)
{
    // The year gives the codes' prefix: anything but a four-digit year would give codes that
    // name no year.
    if (ann2 < 1000 || ann2 > 9997)
        throw db::Error(s("السنة الدراسية غير صحيحة"));
    const QString prefix = QString::number(ann2 + 2).mid(2, 2);

    db::Transaction transaction(database);
    db::Query order(&database);
    order.setSql(s("SELECT rowid AS RowKey FROM Eleves7 ORDER BY Niv, NumClass, Nom, Prenom, Mat"));
    order.open();
    QList<qint64> rows;
    db::Field &key = order.field(s("RowKey"));
    for (order.first(); !order.eof(); order.next())
        rows << key.asInteger();
    order.close();

    // First codes that no final code can clash with, then the final ones.
    for (const QString &head : {s("00"), prefix}) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int num = int(i + 1);
            database.execSql(s("UPDATE Eleves7 SET Num = :n, Mat = :m WHERE rowid = :r"),
                             {{s("n"), num},
                              {s("m"), head + QLatin1Char('/') + QString::number(num)},
                              {s("r"), rows.at(i)}});
        }
    }

    db::Table incoming(&database, s("Eleves7"));
    db::Table pupils(&database, s("Eleves"));
    const int moved = db::batchMove(incoming, pupils, db::BatchMode::Append, registrationFields());
    incoming.close();

    database.execSql(s("UPDATE Eleves SET Sys = 1 WHERE Sys IS NULL"));
    for (const char *field : {"Redoublant", "Disponse"}) {
        database.execSql(s("UPDATE Eleves SET %1 = :no WHERE %1 IS NULL OR %1 = ''")
                             .arg(s(field)),
                         {{s("no"), s("لا")}});
    }
    database.emptyTable(s("Eleves7"));
    transaction.commit();
    return moved;
}

} // namespace shell::formation
