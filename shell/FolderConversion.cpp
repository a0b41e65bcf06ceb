/*
 * Brings an installation's folders to the present names and table layouts. runConversion starts it
 * and reports the result; run first renames the year folders, so that the later steps find them
 * under their new names, then passes the data folder and the year folders one by one to
 * convertFolder. That function parks the rows of two tables in a scratch database, recreates the
 * tables and copies the rows back.
 */
#include "shell/FolderConversion.h"

#include "data/schema/Defaults.h"
#include "data/schema/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"
#include "shell/Rebuild.h"

#include <QDir>
#include <QFileInfo>

namespace shell::conversion {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// 2012 gives "2012-2013".
QString years(int first)
{
    return QString::number(first) + QLatin1Char('-') + QString::number(first + 1);
}

// The two tables and the fields of their old rows that start empty.
struct Converted
{
    const char *name;
    QStringList leftOut;
};

QList<Converted> convertedTables()
{
    return {{"Notes",
             {s("N_PreOrio"), s("Ct"), s("NumL2"), s("NumS2"), s("ML2"), s("MS2"), s("SCL"),
              s("SCS")}},
            {"Remuns", {}}};
}

const db::TableDef &layout(const char *name)
{
    // Throws when the schema has no such table, so callers can use the returned reference
    // unchecked.
    const db::TableDef *def = schema::table(s(name));
    if (!def)
        throw db::Error(s("لا يوجد وصف للجدول ") + s(name));
    return *def;
}

} // namespace

QStringList renameYearFolders(const QString &base)
{
    QStringList renamed;
    for (int year = 2016; year >= 2006; --year) {
        const QString old = base + s("\\SCHOOL") + years(year);
        // The try block is inside the loop so that a path error on one year does not stop the
        // renaming of the others.
        try {
            if (!sys::directoryExists(old))
                continue;
            const QString to = sys::resolvePath(base + s("\\") + years(year));
            // A folder of that name is never replaced.
            if (QFileInfo::exists(to))
                continue;
            if (QDir().rename(sys::resolvePath(old), to))
                renamed << years(year);
        } catch (const sys::Error &) {
        }
    }
    return renamed;
}

void convertFolder(const QString &base, const QString &folder)
{
    const QString local = sys::resolvePath(folder);
    // Checked before anything is written: mkpath below would otherwise leave a SAVE2 folder behind
    // for a folder that has no database.
    if (!db::isDatabaseFile(QDir(local).filePath(s("school.db"))))
        throw sys::Error(s("لا توجد قاعدة بيانات في المجلد ") + sys::shownPath(local));

    const QString save2 = base + s("\\SAVE2");
    QDir().mkpath(sys::resolvePath(save2));
    {
        db::Database saved(s("SAVE2"), save2);
        saved.setExclusive(true);
        saved.open();
        for (const Converted &table : convertedTables()) {
            const db::TableDef &def = layout(table.name);
            // The scratch tables are recreated for each folder, so no rows of the folder converted
            // before are carried into this one.
            saved.deleteTable(def.name);
            schema::createTable(saved, def);
        }
        // Closed before the school database reaches the same SAVE2 folder through folderSchema.
        saved.close();
    }

    db::Database school(s("SCHOL"), folder);
    school.setExclusive(true);
    school.open();
    const QString saveSchema = school.folderSchema(save2);
    db::Transaction transaction(school);
    // Both tables are copied out before the first one is deleted. The fields in leftOut are
    // dropped on this trip only; the way back carries the full layout.
    for (const Converted &table : convertedTables())
        rebuild::carryRows(school, s("main"), saveSchema, layout(table.name), table.leftOut);
    for (const Converted &table : convertedTables()) {
        const db::TableDef &def = layout(table.name);
        school.deleteTable(def.name);
        schema::createTable(school, def);
        rebuild::carryRows(school, saveSchema, s("main"), def);
    }
    transaction.commit();
    school.close();
}

Outcome run(const QString &base)
{
    Outcome outcome;
    outcome.renamed = renameYearFolders(base);
    const auto convert = [&](const QString &folder) {
        convertFolder(base, folder);
        // Recorded only once convertFolder has returned, so a folder that throws is not listed.
        outcome.converted << folder;
    };
    convert(base + s("\\DATA"));
    const QString last = base + s("\\") + years(2016);
    if (sys::directoryExists(last))
        convert(last);
    // With 2015-2016 and 2013-2014 present but 2014-2015 missing, only 2015-2016 is converted
    // here. A missing 2016-2017, tested above, does not end the series.
    for (int year = 2015; year >= 2005; --year) {
        const QString folder = base + s("\\") + years(year);
        if (!sys::directoryExists(folder))
            break;
        convert(folder);
    }
    return outcome;
}

} // namespace shell::conversion

namespace shell {

void runConversion(QWidget *parent)
{
    try {
        conversion::run(Main1->Memo1);
    } catch (const std::exception &e) {
        ui::interaction().error(ui::errorText(e), parent);
        // Leaves before the success message.
        return;
    }
    ui::interaction().message(QStringLiteral("العملية تمت بنجاح"), ui::Icon::Confirmation,
                              {ui::Button::Ok}, parent);
}

} // namespace shell
