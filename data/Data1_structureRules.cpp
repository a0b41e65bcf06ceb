// Levels, classes, subjects, assignments, posts and feeder schools: totals, the classes that
// follow a level's number of classes, and the head-teacher mark.
#include "data/Data1.h"
#include "data/PupilRules.h"
#include "data/StructureRules.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

qint64 num(db::Dataset &dataset, const QString &name)
{
    return dataset.field(name).asInteger();
}

// Sum of the fields named stem + each ending.
qint64 sum(db::Dataset &dataset, const QString &stem, const QStringList &endings)
{
    // The stem Ng with the endings I, DI and E reads NgI, NgDI and NgE. An empty list gives 0.
    qint64 total = 0;
    for (const QString &ending : endings)
        total += num(dataset, stem + ending);
    return total;
}

void put(db::Dataset &dataset, const char *name, qint64 value)
{
    dataset.field(s(name)).setAsInteger(value);
}

// Serves both level cursors, which is why Divs and Divs2 must declare the same calculated fields.
void levelTotals(db::Dataset &levels)
{
    // Boys' and girls' counts: pupils, repeaters, E, needy, exempted.
    for (const char *stem : {"T", "R", "E", "P", "D"}) {
        // For the stem R, RG 4 and RF 3 give RT 7; the stem T gives TT in the same way.
        const QString p = s(stem);
        levels.field(p + QLatin1Char('T'))
            .setAsInteger(num(levels, p + QLatin1Char('G')) + num(levels, p + QLatin1Char('F')));
    }
}

// Head count of a class: boarders, half-boarders and day pupils of both sexes.
qint64 classTotal(db::Dataset &classes)
{
    return sum(classes, s("Ng"), {s("I"), s("DI"), s("E")})
           + sum(classes, s("Nf"), {s("I"), s("DI"), s("E")});
}

QString classLabel(db::Dataset &dataset, bool withGroup)
{
    // A group of 0 stands for the whole class, so datasets labelled without a group never have
    // their Groupe field read here.
    return data::classText(int(num(dataset, s("Niv"))), int(num(dataset, s("NumClass"))),
                           withGroup ? int(num(dataset, s("Groupe"))) : 0);
}

// Closing first makes the query run again instead of keeping its old rows. A query that was closed
// ends up open, so callers that must not open it test their own dataset beforehand.
void reopen(db::Dataset &query)
{
    query.close();
    query.open();
}

} // namespace

// Runs after setUpStructure, since handlers are attached to single fields such as Div and prof,
// which must exist by then. The calc handlers likewise write only fields that the structure has
// declared.
void TData1::setUpStructureRules()
{
    Divs.onCalcFields = [this](db::Dataset &d) { DivsCalcFields(d); };
    Divs2.onCalcFields = [this](db::Dataset &d) { Divs2CalcFields(d); };
    Divs.beforeDelete = [this](db::Dataset &d) { DivsBeforeDelete(d); };
    // Hooked on the field and not on the level's post, so classes are added and removed as soon as
    // Div changes.
    Divs.field(s("Div")).onChange = [this](db::Field &f) { DivsDivChange(f); };
    S_Divs.onDataChange = [this](db::DataSource &source, db::Field *f) {
        S_DivsDataChange(source, f);
    };
    classes.onCalcFields = [this](db::Dataset &d) { classesCalcFields(d); };
    classes.onNewRecord = [this](db::Dataset &d) { classesNewRecord(d); };
    classes.field(s("prof")).onChange = [this](db::Field &f) { classesprofChange(f); };
    Classes2.onCalcFields = [this](db::Dataset &d) { Classes2CalcFields(d); };
    classes3.onCalcFields = [this](db::Dataset &d) { classes3CalcFields(d); };
    ClassesG.onCalcFields = [this](db::Dataset &d) { ClassesGCalcFields(d); };
    affects.onCalcFields = [this](db::Dataset &d) { affectsCalcFields(d); };
    affects2.onCalcFields = [this](db::Dataset &d) { affects2CalcFields(d); };
    affectsCEM.onCalcFields = [this](db::Dataset &d) { affectsCEMCalcFields(d); };
    matieres.onCalcFields = [this](db::Dataset &d) { matieresCalcFields(d); };
    matieres.beforeInsert = [this](db::Dataset &d) { matieresBeforeInsert(d); };
    matieres.afterPost = [this](db::Dataset &d) { matieresAfterPost(d); };
    S_Foncs.onDataChange = [this](db::DataSource &source, db::Field *f) {
        S_FoncsDataChange(source, f);
    };
    Foncs.afterPost = [this](db::Dataset &d) { FoncsAfterPost(d); };
    Etablis.onCalcFields = [this](db::Dataset &d) { EtablisCalcFields(d); };
}

void TData1::DivsCalcFields(db::Dataset &levels)
{
    levelTotals(levels);
}

void TData1::Divs2CalcFields(db::Dataset &levels)
{
    levelTotals(levels);
}

void TData1::DivsBeforeDelete(db::Dataset &levels)
{
    // The level's pupils keep their class numbers.
    if (!classes.isActive())
        classes.open();
    const qint64 level = num(levels, s("Niv"));
    // The loop has no call to move on: it relies on each removal bringing the next class under the
    // cursor. It stops at the first class of another level, and the empty test comes first so that
    // Niv is not read without a row.
    classes.first();
    while (!classes.isEmpty() && num(classes, s("Niv")) == level)
        classes.remove();
}

// Brings the level's classes into line with its new number in two steps: fill what is missing,
// then trim from the top. From 3 to 5, classes 4 and 5 are added; from 5 to 3, class 5 goes, then
// 4, and the loop breaks at 3. Niv must be set before Div, as it is read here to find the classes.
void TData1::DivsDivChange(db::Field &div)
{
    db::Dataset &levels = *div.dataset();
    const qint64 level = num(levels, s("Niv"));
    const qint64 count = div.asInteger();
    if (!classes.isActive())
        classes.open();

    for (qint64 i = 1; i <= count; ++i) {
        // Classes already there are left untouched with their data. With classes 1 and 3 and a
        // count of 3, only 2 is added.
        if (classes.locate(s("Niv;NumClass"), {level, i}))
            continue;
        // Niv is not set here because classesNewRecord fills it from the current level.
        classes.insert();
        classes.field(s("NumClass")).setAsInteger(i);
        classes.post();
    }

    // Classes above the count go, from the highest. Their pupils and assignments keep their
    // class numbers: the level's count is set before its classes are formed again, which
    // gives every pupil of the level one of the classes that remain.
    while (!classes.isEmpty()) {
        // Going to the last row each time works because the index sorts by Niv, then NumClass, so
        // the highest class comes up first. A count of 0 removes every class of the level.
        classes.last();
        if (num(classes, s("Niv")) != level || num(classes, s("NumClass")) <= count)
            break;
        classes.remove();
    }
}

void TData1::S_DivsDataChange(db::DataSource &, db::Field *)
{
    // Closing the levels is no change of them.
    if (Divs.isActive())
        reopen(Query3);
}

void TData1::classesCalcFields(db::Dataset &c)
{
    // The label leaves the group out, as a row here stands for the whole class.
    c.field(s("Class")).setAsString(classLabel(c, false));
    put(c, "TOTAL", classTotal(c));
    // The day pupils, half-boarders and boarders, in this order, each with both sexes. ts1 + ts2 +
    // ts3 equals TOTAL, and so does TotalF + Totalg.
    put(c, "ts1", num(c, s("NgE")) + num(c, s("NfE")));
    put(c, "ts2", num(c, s("NgDI")) + num(c, s("NfDI")));
    put(c, "ts3", num(c, s("NgI")) + num(c, s("NfI")));
    put(c, "TotalF", sum(c, s("Nf"), {s("I"), s("DI"), s("E")}));
    put(c, "Totalg", sum(c, s("Ng"), {s("I"), s("DI"), s("E")}));
    const QString gap = s("  ");
    // The class delegates' names, looked up by their pupil codes.
    const std::pair<const char *, const char *> delegates[] = {
        {"Chef", "ChefClass"}, {"Adjoin", "AdjoinClass"}, {"Adjoin2", "AdjoinClass2"}};
    for (const auto &[who, field] : delegates) {
        // With both names empty the field still holds the two blanks, so it cannot be tested for
        // emptiness to find a missing delegate.
        c.field(s(field)).setAsString(c.field(s("Nom") + s(who)).asString() + gap
                                      + c.field(s("PreNom") + s(who)).asString());
    }
}

void TData1::classesNewRecord(db::Dataset &c)
{
    c.field(s("Niv")).setValue(Divs.field(s("Niv")).value());
}

// Marks the chosen teacher as head teacher in the staff table. Nothing happens when that table is
// closed or the code is not found, for instance after the field is cleared to a code no one has.
// After a match Personnels stays on that teacher, so whatever is linked to it follows.
void TData1::classesprofChange(db::Field &prof)
{
    if (!Personnels.isActive() || !Personnels.locate(s("Mat"), prof.value()))
        return;
    Personnels.edit();
    Personnels.field(s("Respclass")).setAsBoolean(true);
    Personnels.field(s("Postcal")).setAsString(s("أ.ر"));
    Personnels.post();
}

// Also called by classes3CalcFields, so every field written here must be declared on both Classes2
// and classes3.
void TData1::Classes2CalcFields(db::Dataset &c)
{
    c.field(s("Class")).setAsString(classLabel(c, false));
    put(c, "TOTAL", classTotal(c));
    put(c, "TotalFr", num(c, s("FrG")) + num(c, s("FrF")));
    put(c, "TotalAn", num(c, s("AnG")) + num(c, s("AnF")));
}

void TData1::classes3CalcFields(db::Dataset &c)
{
    Classes2CalcFields(c);
    // Age bands: under 11, 11 to 17, over 17. A10 stays empty.
    const QStringList bands = {s("Min"), s("A11"), s("A12"), s("A13"), s("A14"),
                               s("A15"), s("A16"), s("A17"), s("Max")};
    qint64 boys = 0;
    qint64 girls = 0;
    for (const QString &band : bands) {
        // The band A11 reads A11g and A11f: 7 boys and 6 girls put 13 in A11 and add 7 and 6 to
        // the running totals.
        const qint64 g = num(c, band + QLatin1Char('g'));
        const qint64 f = num(c, band + QLatin1Char('f'));
        c.field(band).setAsInteger(g + f);
        boys += g;
        girls += f;
    }
    put(c, "Totalg", boys);
    put(c, "Totalf", girls);
    put(c, "Total2", boys + girls);
}

void TData1::ClassesGCalcFields(db::Dataset &c)
{
    c.field(s("Class")).setAsString(classLabel(c, false));
}

void TData1::affectsCalcFields(db::Dataset &a)
{
    a.field(s("Class")).setAsString(classLabel(a, true));
    // The whole class's pupils, also for a group row.
    a.field(s("Nombre")).setValue(a.field(s("Nomb")).value());
    // An empty word means an ordinary class, and the label written above stands. Otherwise the
    // duty word replaces it, so this test has to come after the label.
    const QString duty = data::dutyWord(num(a, s("Niv")));
    if (!duty.isEmpty())
        a.field(s("Class")).setAsString(duty);
}

void TData1::affects2CalcFields(db::Dataset &a)
{
    a.field(s("Class")).setAsString(classLabel(a, true));
    a.field(s("Nombre")).setValue(a.field(s("Nomb")).value());
}

// Sets no head count, since affectsCEM declares no Nombre, unlike affects and affects2.
void TData1::affectsCEMCalcFields(db::Dataset &a)
{
    a.field(s("Class")).setAsString(classLabel(a, true));
    const QString duty = data::dutyWord(num(a, s("Niv")));
    if (!duty.isEmpty())
        a.field(s("Class")).setAsString(duty);
}

void TData1::matieresCalcFields(db::Dataset &m)
{
    // With R_nombre 1.5, R_autre 0.5 and Hdut 18, R_total is 2 and MaxNet 16. SMaxNet is worked
    // out apart, from SMaxDu and SReduc. Nothing stops either net figure from going below zero.
    const double reductions = m.field(s("R_nombre")).asFloat() + m.field(s("R_autre")).asFloat();
    m.field(s("R_total")).setAsFloat(reductions);
    m.field(s("SMaxNet"))
        .setAsFloat(m.field(s("SMaxDu")).asFloat() - m.field(s("SReduc")).asFloat());
    m.field(s("MaxNet")).setAsFloat(m.field(s("Hdut")).asFloat() - reductions);
}

void TData1::matieresBeforeInsert(db::Dataset &)
{
    // Run again before the insert as well as after each post, so a new subject starts with Query1
    // reflecting the rows stored so far.
    reopen(Query1);
}

void TData1::matieresAfterPost(db::Dataset &)
{
    reopen(Query1);
}

void TData1::S_FoncsDataChange(db::DataSource &, db::Field *)
{
    if (Foncs.isActive())
        reopen(Query4);
}

void TData1::FoncsAfterPost(db::Dataset &)
{
    // Needs no test that Foncs is open, unlike S_FoncsDataChange, because a post can only come
    // from an open table.
    reopen(Query4);
}

void TData1::EtablisCalcFields(db::Dataset &e)
{
    // The endings are joined to A as they stand, giving A0 to A3, then A41, A42, A51, A52, A61 and
    // A62.
    put(e, "ts1",
        sum(e, s("A"), {s("0"), s("1"), s("2"), s("3"), s("41"), s("42"), s("51"), s("52"),
                        s("61"), s("62")}));
    put(e, "Ts2",
        num(e, s("Dirdis")) + num(e, s("DirNdis")) + num(e, s("Ara")) + num(e, s("Fra"))
            + num(e, s("Uni")) + num(e, s("Autre")));
    qint64 groups = 0;
    qint64 girls = 0;
    qint64 boys = 0;
    for (int year = 0; year <= 6; ++year) {
        const QString n = QString::number(year);
        groups += num(e, s("G") + n);
        const qint64 f = num(e, s("E") + n + QLatin1Char('F'));
        const qint64 g = num(e, s("E") + n + QLatin1Char('G'));
        // For year 3, E3F 40 and E3G 35 give E3 75, while 40 goes to the girls and 35 to the boys.
        e.field(s("E") + n).setAsInteger(f + g);
        girls += f;
        boys += g;
    }
    put(e, "GT", groups);
    put(e, "ETF", girls);
    put(e, "ETG", boys);
    // Added up from the two sums and not from E0 to E6, so ET always equals ETF + ETG.
    put(e, "ET", girls + boys);
}
