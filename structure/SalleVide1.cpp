/*
 * Works out which rooms are free at each hour of the week and stores the result in the work table
 * XTmp2. The constructor links the timetable slots to the current room and opens both tables;
 * fill() then rebuilds XTmp2, walks the rooms and passes each free slot to addFreeRoom. Data1 must
 * exist before an object is built, and its Prefers must be readable, since the hour labels come
 * from there.
 */
#include "structure/SalleVide1.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Quiet.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Used both for the column size and for the cut in addFreeRoom, so the two cannot drift apart.
constexpr int dayFieldSize = 250;

} // namespace

TSalleVide1::TSalleVide1()
    : Table1(&Data1->Data, s("XTmp2"))
    , Salles(&Data1->Data, s("Salles"))
    , XTmp3(&Data1->Data, s("XTmp"))
    , S_Table1(&Table1)
    , S_Salles(&Salles)
    , S_XTmp3(&XTmp3)
{
    Table1.setName(s("Table1"));
    Table1.setIndexFieldNames(s("h"));
    Table1.addCalculatedField(s("heure"), db::FieldType::Alpha, 20);
    Table1.onCalcFields = [this](db::Dataset &table) { Table1CalcFields(table); };
    Salles.setName(s("Salles"));
    Salles.setIndexFieldNames(s("Numsall"));
    XTmp3.setName(s("XTmp3"));
    XTmp3.setIndexFieldNames(s("numsall;Num"));
    // The link narrows XTmp3 to the slots of the room Salles stands on, so moving Salles in fill()
    // is enough to change rooms.
    XTmp3.setMasterSource(&S_Salles, s("Numsall"));
    XTmp3.setFiltered(true);
    // FormCreate.
    Salles.open();
    // Table1 stays closed here: fill() creates its table first and then opens it.
    XTmp3.open();
}

TSalleVide1::~TSalleVide1()
{
    db::runQuietly([&] {
        Table1.close();
        XTmp3.close();
        Salles.close();
    });
}

db::TableDef TSalleVide1::workTableDefinition()
{
    db::TableDef def;
    def.name = s("XTmp2");
    def.fields.append({s("h"), db::FieldType::Short, 0});
    for (int day = 1; day <= 8; ++day)
        def.fields.append({s("S%1").arg(day), db::FieldType::Alpha, dayFieldSize});
    db::IndexDef key;
    key.name = s("Table1Index1");
    key.fields = {s("h")};
    key.primary = true;
    key.unique = true;
    def.indexes = {key};
    return def;
}

void TSalleVide1::Table1CalcFields(db::Dataset &table)
{
    const int hour = table.field(s("h")).asInteger();
    QString label;
    if (hour >= 1 && hour <= 8)
        label = Data1->Prefers.field(s("H%1").arg(hour)).asString();
    table.field(s("heure")).setValue(label);
}

void TSalleVide1::fill()
{
    db::Database &data = Data1->Data;
    // Closed first because the table under it is dropped and created again just below.
    Table1.close();
    auto transaction = data.transaction();
    data.deleteTable(s("XTmp2"));
    data.createTable(workTableDefinition());
    Table1.open();

    QStringList labels;
    for (int hour = 1; hour <= 8; ++hour)
        labels << Data1->Prefers.field(s("H%1").arg(hour)).asString();

    for (Salles.first(); !Salles.eof(); Salles.next()) {
        const QString room = Salles.field(s("Numsall")).asString();
        for (int day = 1; day <= 6; ++day) {
            for (int hour = 1; hour <= 8; ++hour) {
                if (labels[hour - 1].isEmpty())
                    continue;
                // A slot number is the day digit followed by the hour digit: day 3, hour 5 gives
                // Num=35.
                XTmp3.setFilter(s("Num=%1%2").arg(day).arg(hour));
                bool busy = false;
                for (XTmp3.first(); !XTmp3.eof() && !busy; XTmp3.next())
                    busy = XTmp3.field(s("numsall")).asString() == room;
                if (!busy)
                    addFreeRoom(hour, day, room);
                XTmp3.setFilter(QString());
            }
        }
    }
    transaction.commit();
    Table1.first();
}

void TSalleVide1::addFreeRoom(int hour, int day, const QString &room)
{
    // An hour's row is created by its first free room and edited by later ones, so an hour without
    // a free room has no row.
    if (Table1.findKey({hour})) {
        Table1.edit();
    } else {
        Table1.insert();
        Table1.field(s("h")).setValue(hour);
    }
    db::Field &cell = Table1.field(s("S%1").arg(day));
    // A day's text is cut to its field: rooms beyond 250 characters are lost from the cell.
    cell.setValue((cell.asString() + s(" , ") + room).left(dayFieldSize));
    Table1.post();
}
