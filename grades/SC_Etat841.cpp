// The averages across the terms and the yearly against the certificate averages.
#include "grades/SC_Etat841.h"

#include "data/Data1.h"
#include "grades/EvolutionRules.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"

namespace {

// Literals in this source are UTF-8 Arabic, and field names, SQL aliases and captions go through
// here so that they compare equal wherever they are built.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The three term means of the grade lines of a level, of one class, of one subject.
QString termsSql(bool ofClass, bool ofSubject)
{
    // The aliases are the field names the evolution pages put together as الفصل and the term 1 to
    // 3, so a change here must be made there too. Without GROUP BY the statement gives one row,
    // and AVG passes over nulls, so a term without marks comes out null.
    QString sql = u("SELECT AVG(M1) as الفصل1, AVG(M2) as الفصل2, AVG(M3) as الفصل3 "
                    "FROM Note_Lig WHERE (Niv=:Niv)");
    if (ofClass)
        sql += u(" AND (NumClass=:NumClass)");
    if (ofSubject)
        sql += u(" AND (Matiere = :Matiere)");
    return sql;
}

} // namespace

// The position in this list is the index into the five query arrays and the number of the chart
// series. The code is the value of Matiere and the tail of the query names; field names the lookup
// field, with "1" added for the certificate average.
const std::array<TSC_Etat841::Subject, 9> TSC_Etat841::subjects = {{
    {10, "رياضيات", "رياضيات", "رياضيات"},
    {20, "علوم طبيعية", "علوم طبيعية", "علوم"},
    {30, "تربية تكنولوجية", "ت. تكنولوجية", "تكنولوجيا"},
    {40, "لغة عربية", "لغة عربية", "لغة عربية"},
    {41, "ت. إسلامية", "ت. إسلامية", "ت. إسلامية"},
    {50, "إجتماعيات", "إجتماعيات", "إجتماعيات"},
    {51, "ت. مدنية", "ت. مدنية", "ت. مدنية"},
    {60, "لغة فرنسية", "لغة فرنسية", "لغة فرنسية"},
    {70, "لغة إنجليزية", "لغة إنجليزية", "لغة إنجليزية"},
}};

// Prepares the tables, the queries and the four pages without opening anything; the open functions
// fill in the level and class later. The subject queries are made before the lookups that point to
// them, and the pages come last because they bind to all of these.
TSC_Etat841::TSC_Etat841()
    : Classes(&Data1->Data, u("Classes"))
    , Divs(&Data1->Data, u("Divs"))
    , Query1(&Data1->Data, termsSql(true, false))
    , Query2(&Data1->Data, termsSql(false, false))
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
{
    db::Database *school = &Data1->Data;
    Classes.setName(u("Classes"));
    Classes.setIndexFieldNames(u("Niv;Numclass"));
    Classes.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    Classes.onCalcFields = [](db::Dataset &c) {
        c.field(u("Class")).setAsString(grades::evolution::classLabel(
            int(c.field(u("Niv")).asInteger()), int(c.field(u("Numclass")).asInteger())));
    };
    Divs.setName(u("Divs"));
    Divs.setIndexFieldNames(u("Niv"));

    // For code 10 this makes Query10, NIV10, BEF10, BEF10G and NBEF10, all at index 0 of their
    // arrays.
    for (std::size_t k = 0; k < subjects.size(); ++k) {
        const Subject &s = subjects[k];
        const QString code = QString::number(s.code);
        classTerms[k] = std::make_unique<db::Query>(school, termsSql(true, true));
        levelTerms[k] = std::make_unique<db::Query>(school, termsSql(false, true));
        // Fourth-level classes (9 in the former numbering) only.
        yearly[k] = std::make_unique<db::Query>(
            school, u("SELECT niv, numclass, AVG(MA) as MA FROM Note_Lig "
                      "WHERE (Niv=9 Or Niv=4) AND (Matiere = :Matiere) "
                      "AND Niv=:Niv AND NumClass=:NumClass GROUP BY niv, numclass"));
        certificate[k] = std::make_unique<db::Query>(
            school, u("SELECT niv, numclass, AVG(note) as BEF FROM Bef "
                      "WHERE (Niv=9 Or Niv=4) AND (Matiere = :Matiere) "
                      "AND Niv=:Niv AND NumClass=:NumClass GROUP BY niv, numclass"));
        // The level's yearly subject averages, and every certificate mark of the subject.
        levelComparison[k] = std::make_unique<db::Query>(
            school, u("SELECT :Niv as niv, "
                      "(SELECT AVG(MA) FROM Note_Lig WHERE Niv=:Niv AND Matiere=:Matiere) as MA, "
                      "(SELECT AVG(Note) FROM Bef WHERE Matiere=:Matiere) as BEF"));
        classTerms[k]->setName(u("Query") + code);
        levelTerms[k]->setName(u("NIV") + code);
        yearly[k]->setName(u("BEF") + code);
        certificate[k]->setName(u("BEF") + code + u("G"));
        levelComparison[k]->setName(u("NBEF") + code);
        // The subject never changes for a query, so it is set once here; openWith sets only the
        // level and the class.
        for (auto *q : {classTerms[k].get(), levelTerms[k].get(), yearly[k].get(),
                        certificate[k].get(), levelComparison[k].get()})
            q->setParam(u("Matiere"), s.code);

        const QString field = u(s.field);
        const QString classKey = u("Niv;Numclass");
        // For the first subject the field رياضيات takes MA and رياضيات1 takes BEF. The match is on
        // level and class, which is why both statements select and group by them.
        Classes.addLookupField(field, db::FieldType::Number, 0, yearly[k].get(), classKey,
                               u("niv;numclass"), u("MA"));
        Classes.addLookupField(field + u("1"), db::FieldType::Number, 0, certificate[k].get(),
                               classKey, u("niv;numclass"), u("BEF"));
        // One query serves both columns of a level. It returns its :Niv parameter as niv so that
        // the lookup has a key to match.
        Divs.addLookupField(field, db::FieldType::Number, 0, levelComparison[k].get(), u("Niv"),
                            u("niv"), u("MA"));
        Divs.addLookupField(field + u("1"), db::FieldType::Number, 0, levelComparison[k].get(),
                            u("Niv"), u("niv"), u("BEF"));
    }
    Query1.setName(u("Query1"));
    Query2.setName(u("Query2"));

    buildEvolution(QuickRep1, false);
    buildComparison(QuickRep2, false);
    buildEvolution(QuickRep3, true);
    buildComparison(QuickRep4, true);
}

TSC_Etat841::~TSC_Etat841()
{
    db::runQuietly([&] {
        closeAll();
    });
}

// The tables go before the queries because their lookup fields read from them.
void TSC_Etat841::closeAll()
{
    Classes.close();
    Divs.close();
    for (auto *set : {&classTerms, &levelTerms, &yearly, &certificate, &levelComparison}) {
        for (auto &q : *set)
            q->close();
    }
    Query1.close();
    Query2.close();
    Classes.setFiltered(false);
    Classes.setFilter({});
    Divs.setFiltered(false);
    Divs.setFilter({});
}

namespace {

void restrict(db::Table &table, const QString &filter)
{
    table.setFilter(filter);
    table.setFiltered(true);
}

// A negative numClass marks a level statement, which has no :NumClass to fill. The query is closed
// first so that the opening runs with the new values.
void openWith(db::Query &query, int niv, int numClass)
{
    query.close();
    query.setParam(u("Niv"), niv);
    if (numClass >= 0)
        query.setParam(u("NumClass"), numClass);
    query.open();
}

} // namespace

// Level 2, class 3 gives the filter "niv=2 and numclass=3", leaving the page's band one class to
// print. Classes opens last, when the queries the page prints are ready.
void TSC_Etat841::openClassEvolution(int niv, int numClass)
{
    restrict(Classes, QStringLiteral("niv=%1 and numclass=%2").arg(niv).arg(numClass));
    for (auto &q : classTerms)
        openWith(*q, niv, numClass);
    openWith(Query1, niv, numClass);
    Classes.open();
}

void TSC_Etat841::openLevelEvolution(int niv)
{
    restrict(Divs, QStringLiteral("niv=%1").arg(niv));
    for (auto &q : levelTerms)
        openWith(*q, niv, -1);
    openWith(Query2, niv, -1);
    Divs.open();
}

// Both statements accept only levels 4 and 9, so for another level they return no rows and the
// page has no averages to show.
void TSC_Etat841::openClassComparison(int niv, int numClass)
{
    restrict(Classes, QStringLiteral("niv=%1 and numclass=%2").arg(niv).arg(numClass));
    for (std::size_t k = 0; k < subjects.size(); ++k) {
        openWith(*yearly[k], niv, numClass);
        openWith(*certificate[k], niv, numClass);
    }
    Classes.open();
}

// The niv column each query returns is the level passed here, the same one Divs is filtered to, so
// the lookups of its row find their match.
void TSC_Etat841::openLevelComparison(int niv)
{
    const QString filter = QStringLiteral("niv=%1").arg(niv);
    restrict(Divs, filter);
    for (auto &q : levelComparison) {
        q->setFilter(filter);
        q->setFiltered(true);
        openWith(*q, niv, -1);
    }
    Divs.open();
}
