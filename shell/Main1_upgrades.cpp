// Layout upgrades of older data folders, and the reopening of the data module on another
// folder (a past year and back).
#include "shell/Main1.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "data/schema/Defaults.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/NoWait.h"
#include "platform/db/Numbering.h"
#include "platform/db/TableDef.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Menus.h"
#include "shell/Home1.h"
#include "shell/Main1_commands.h"
#include "shell/Upgrades.h"

#include <QAction>
#include <QDateTime>

#include <tuple>

#include <sqlite3.h>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A layout upgrade's ALTER TABLE … ADD, run only when the table lacks the column, so that a
// folder upgraded already runs nothing and logs nothing: false when the column is there. A
// failure of the statement (a missing table, a busy database) throws and is logged.
bool added(db::Query &statement, const char *table, const char *column)
{
    db::Database &school = Data1->Data;
    if (school.tableExists(s(table)) && school.tableDef(s(table)).field(s(column)))
        return false;
    statement.execSql();
    return true;
}

bool busy(const db::Error &error)
{
    const int primary = error.sqliteCode() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// After a failed opening: the table is missing, or its layout cannot be read back. Throws
// the error of a database that is busy or cannot be reached.
bool assignmentTableBroken(db::Table &dataset)
{
    db::Database &school = *dataset.database();
    if (!school.tableExists(dataset.tableName()))
        return true;
    try {
        school.tableDef(dataset.tableName());
        return false;
    } catch (const db::Error &e) {
        if (busy(e))
            throw;
        return true;
    }
}

} // namespace

void TMain1::upgradeGradeTables()
{
    attachSchool(&Data1->Data);
    // The group stops at the first column there already, or at a failure.
    try {
        if (added(Data1->Q4, "Note_Lig", "Groupe") && added(Data1->Q5, "Notes", "Groupe")) {
            eleves.open();
            Table1.open();
            Table2.open();
            Table1.first();
        }
    } catch (const db::Error &) {
    }
    eleves.close();
    Table1.close();
    Table2.close();
}

void TMain1::upgradeAbsenceTables()
{
    const std::tuple<db::Query *, const char *, const char *> columns[] = {
        {&Data1->E09, "Abs", "H09"},      {&Data1->E10, "Abs", "H10"},
        {&Data1->E11, "Abs", "H11"},      {&Data1->E12, "Abs", "C09"},
        {&Data1->E13, "Abs", "C10"},      {&Data1->E14, "Abs", "C11"},
        {&Data1->P09, "Absences", "H09"}, {&Data1->P10, "Absences", "H10"},
        {&Data1->P11, "Absences", "H11"}, {&Data1->P12, "Absences", "C09"},
        {&Data1->P13, "Absences", "C10"}, {&Data1->P14, "Absences", "C11"}};
    for (const auto &[statement, table, column] : columns) {
        try {
            added(*statement, table, column);
        } catch (const db::Error &) {
        }
    }
    // What the long-absence rule replaced is kept in the row, so that every run of the
    // program and every workstation gives the same back. The rule does without until then:
    // under another workstation's write this waits for nothing and is left for the next start.
    db::Database &school = Data1->Data;
    for (const char *column : {"JustifAv", "DicisionAv"}) {
        try {
            db::NoWait atOnce(school);
            if (school.tableExists(s("Absences"))
                && !school.tableDef(s("Absences")).field(s(column))) {
                const db::FieldDef *field = schema::table(s("Absences"))->field(s(column));
                school.execSql(s("ALTER TABLE Absences ADD %1 %2")
                                   .arg(field->name, db::declaredType(field->type, field->size)));
            }
        } catch (const db::Error &) {
        }
    }
}

void TMain1::upgradeSettingsTable()
{
    Data1->Prefers.close();
    try {
        added(Data1->Q1, "Prefers", "H09") && added(Data1->Q2, "Prefers", "H10")
            && added(Data1->Q3, "Prefers", "H11");
    } catch (const db::Error &) {
    }
}

void TMain1::widenAccessCodes()
{
    // Older folders keep the codes in plain text fields too short for a hash: recreate those
    // two tables from the layouts, rows kept. A table in use elsewhere is left for a later
    // opening.
    db::Database &school = Data1->Data;
    const std::pair<const char *, const char *> fields[] = {{"Societe", "CemPasse"},
                                                            {"personns", "Passe"}};
    for (const auto &[tableName, fieldName] : fields) {
        try {
            if (!school.tableExists(s(tableName)))
                continue;
            const db::TableDef def = school.tableDef(s(tableName));
            const db::FieldDef *field = def.field(s(fieldName));
            if (field && field->size >= accesscode::storedSize)
                continue;
            school.restructure(*schema::table(s(tableName)));
        } catch (const db::Error &) {
        }
    }
}

void shell::upgradeNumbering(db::Database &school)
{
    try {
        db::NoWait atOnce(school);
        db::numberRows(school);
    } catch (const db::Error &) {
    }
}

void TMain1::Opendata(QWidget *)
{
    Data1->Societe.open();
    upgradeGradeTables();
    upgradeAbsenceTables();
    widenAccessCodes();
    shell::upgradeNumbering(Data1->Data);
    schema::giveDefaults(Data1->Data);
    const auto openOrRecreate = [](db::Table &dataset) {
        try {
            dataset.open();
        } catch (const db::Error &) {
            // Only a missing assignment table, or one whose layout cannot be read, is replaced
            // by an empty one. A busy or locked database is no broken table: its error is
            // reported and nothing is deleted.
            if (!assignmentTableBroken(dataset))
                throw;
            try {
                dataset.deleteTable();
            } catch (const db::Error &) {
            }
            dataset.createTable(*schema::table(dataset.tableName()));
            dataset.open();
        }
    };
    openOrRecreate(Data1->affects);
    openOrRecreate(Data1->affects2);
    for (db::Dataset *dataset : Data1->firstOpenOrder()) {
        if (dataset == &Data1->Societe || dataset == &Data1->Absences
            || dataset == &Data1->ClassCount || dataset == &Data1->affects
            || dataset == &Data1->affects2) {
            continue;
        }
        dataset->open();
    }
    upgradeSettingsTable();
    Data1->Absences.open();
    Data1->Prefers.open();
    for (db::Dataset *dataset : Data1->secondOpenOrder())
        dataset->open();
    Data1->Wilayas.open();
    Data1->IMP.open();
    Data1->IMP.edit();
    Data1->IMP.field(s("DateImp")).setValue(QDateTime::currentDateTime());
    Data1->IMP.post();
}

void TMain1::retour()
{
    Desactive();
    Data1->Data.close();
    Data1->Data.setFolder(dataFolder());
    Data1->Data.open();
    Opendata();
    if (Home1)
        Home1->showCurrentYear();
    // The exit buttons, pointed at this return while the past year was open, leave the
    // program again.
    pointExitButtons(s("                 خــــــروج              "), s("QuiterClick"));
    ui::interaction().message(s("تم العودة إلى السنة الدراسية الحالية"), ui::Icon::Confirmation,
                              {ui::Button::Ok}, this);
    ModeArchive = 0;
}

void TMain1::pointExitButtons(const QString &caption, const QString &handler)
{
    shell::MainCommands *commands = shell::mainCommands();
    if (!commands)
        return;
    for (const char *button : {"SB02", "SB03"}) {
        if (QAction *action = commands->commands()->action(s(button)))
            action->setText(caption);
        commands->commands()->setEntryHandler(s(button), handler);
    }
}
