#include "grades/Ranks.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <functional>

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

// Walks rows in their order writing competition ranks into rank: the rank changes only when
// the tie text differs from the one of the row before.
void rankWalk(db::Dataset &rows, const QString &rankName, const std::function<QString()> &tie)
{
    db::Field &rank = rows.field(rankName);
    int r = 1;
    int position = 1;
    rows.first();
    while (!rows.eof()) {
        if (rank.isNull() || rank.asInteger() != r)
            rank.setValue(r);
        if (rows.isEditing())
            rows.post();
        const QString previous = tie();
        rows.next();
        ++position;
        if (!rows.eof() && tie() != previous)
            r = position;
    }
}

std::function<QString()> textOf(db::Field &field)
{
    return [&field] { return field.asString(); };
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
    openOn(sheets, currentClass, s("Niv;NumClass"), term("DXMCF", t));
    rankWalk(sheets, term("PosT", t), textOf(sheets.field(term("SMT", t))));
    sheets.setIndexName(s("SMAC"));
    rankWalk(sheets, s("PosT"), textOf(sheets.field(s("SMA"))));
}

void subjectRanks(db::Table &lines, int t)
{
    lines.setIndexName(term("Mm", t));
    if (!lines.isActive())
        lines.open();
    db::Field &average = lines.field(term("M", t));
    const auto tie = [&average] { return QString::number(average.asFloat(), 'f', 2); };
    for (const int subject : rankedSubjects) {
        lines.setFilter(s("Matiere=") + QString::number(subject));
        lines.setFiltered(true);
        rankWalk(lines, s("P"), tie);
    }
    lines.close();
    lines.setFilter(QString());
    lines.setFiltered(false);
}

void levelRanks(db::Table &sheets, db::DataSource &currentLevel, int t)
{
    openOn(sheets, currentLevel, s("Niv"), term("DXMC", t));
    rankWalk(sheets, term("PosA", t), textOf(sheets.field(term("SMT", t))));
    sheets.setIndexName(s("PSS"));
    rankWalk(sheets, s("Pos"), textOf(sheets.field(s("PASS"))));
    sheets.setIndexName(s("SMAG"));
    rankWalk(sheets, s("PosA"), textOf(sheets.field(s("SMA"))));

    db::Field &key = sheets.field(s("M_Pass"));
    db::Field &certificate = sheets.field(s("M_BEF"));
    db::Field &admission = sheets.field(s("PASS"));
    for (sheets.first(); !sheets.eof(); sheets.next()) {
        const data::Value value = rankingKey(
            certificate.isNull() ? data::Value() : data::Value(certificate.asFloat()),
            admission.isNull() ? data::Value() : data::Value(admission.asFloat()));
        if (value) {
            if (key.isNull() || key.asFloat() != *value)
                key.setValue(*value);
        } else if (!key.isNull()) {
            key.clear();
        }
        if (sheets.isEditing())
            sheets.post();
    }
}

void bestTenth(db::Table &sheets, db::DataSource &currentLevel)
{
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
}

} // namespace grades
