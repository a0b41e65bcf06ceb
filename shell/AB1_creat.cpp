// The opening of the database after a correct code.
#include "shell/AB1.h"

#include "data/Data1.h"
#include "data/schema/Defaults.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/NoWait.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Conversions.h"
#include "shell/Administratuer1.h"
#include "shell/Home1.h"
#include "shell/Main1.h"
#include "shell/StartWindows.h"
#include "shell/Upgrades.h"

#include <QDate>
#include <QDateTime>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The database a dataset works on: its own, else the working folder's.
db::Database &databaseOf(const db::Dataset &dataset)
{
    return dataset.database() ? *dataset.database() : db::Database::work();
}

} // namespace

void TAB1::step()
{
    ProgressBar1->setValue(qMin(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    // Painted at most once a frame: the gauge moves as smoothly, and the opening is not held up
    // painting it at every one of its eighty steps.
    constexpr qint64 frameMs = 16;
    if (!m_gaugePainted.isValid() || m_gaugePainted.elapsed() >= frameMs) {
        ProgressBar1->repaint();
        m_gaugePainted.start();
    }
}

void TAB1::Creat()
{
    // A second OK after a failed opening starts over with a new data module; nothing may
    // point into the old one when it goes.
    delete Administratuer1;
    delete Home1;
    Main1->attachSchool(nullptr);
    createData1();
    TData1 &d = *Data1;
    Main1->attachSchool(&d.Data);
    ProgressBar1->setValue(0);
    m_gaugePainted.invalidate();

    d.Data.close();
    d.Data.setFolder(Main1->dataFolder());
    d.Data.open();

    Main1->upgradeGradeTables();
    Main1->upgradeAbsenceTables();
    Main1->widenAccessCodes();
    shell::upgradeNumbering(d.Data);
    schema::giveDefaults(d.Data);

    for (db::Dataset *dataset : d.firstOpenOrder()) {
        dataset->open();
        if (dataset == &d.eleves)
            d.eleves.first();
        step();
    }
    Main1->upgradeSettingsTable();
    d.Prefers.open();
    step();
    for (db::Dataset *dataset : d.secondOpenOrder()) {
        dataset->open();
        step();
    }

    if (shell::subjectCodeMigration && d.matieres.locate(s("NumMat"), 52)) {
        d.matieres.close();
        d.Matieres2.close();
        d.Matieres3.close();
        shell::subjectCodeMigration();
        d.matieres.open();
        d.Matieres2.open();
        d.Matieres3.open();
    }

    try {
        d.Wilayas.open();
    } catch (const db::Error &) {
        // A data folder made before the provinces existed gets an empty table.
        d.Wilayas.createTable(TData1::wilayasDefinition());
        d.Wilayas.open();
    }
    step();

    seedStaff();
    purgeOldAbsences();
    d.Absences.open();
    d.Retards.open();
    recreatePrintDate();

    shell::createStartWindows([this] { step(); });
    ProgressBar1->setValue(0);
}

void TAB1::seedStaff()
{
    db::Table &pers = Data1->Pers;
    if (!pers.isEmpty())
        return;
    const auto add = [&pers](int mat, int nature, int profess, const QVariant &numMat,
                             const char *nom) {
        pers.append();
        pers.field(s("Mat")).setValue(mat);
        pers.field(s("Nature")).setValue(nature);
        pers.field(s("Profess")).setValue(profess);
        if (numMat.isValid())
            pers.field(s("Nummat")).setValue(numMat);
        pers.field(s("Nom")).setValue(s(nom));
        pers.post();
    };
    add(1, 2, 1, QVariant(), "السيد المدير");
    add(101, 1, 52, 10, "الأستاذ الأول");
}

void TAB1::purgeOldAbsences()
{
    // Everything dated before the school year: its first day, 1 September, is of this year.
    const QDate bound =
        ui::strToDate(s("01/09/") + Main1->Societe.field(s("Ann1")).asString());
    const QVariantMap params{{s("bound"), bound.toString(Qt::ISODate)}};
    db::Query &purge = Main1->dell_abs;
    db::Database &database = databaseOf(purge);
    // The purge can wait: while another workstation writes, it is left for a later start
    // rather than holding up or refusing this one.
    try {
        db::NoWait atOnce(database);
        // One transaction: the three tables purged together, written once.
        db::Transaction purging(database);
        for (const char *sql : {"delete from abs where date(DateAbs)<:bound",
                                "delete from absences where date(debut)<:bound",
                                "delete from retards where date(DRetard)<:bound"}) {
            purge.close();
            purge.setSql(s(sql));
            purge.setParam(s("bound"), params.value(s("bound")));
            purge.execSql();
        }
        purging.commit();
    } catch (const db::Error &error) {
        if (!error.isBusy())
            throw;
    }
}

void TAB1::recreatePrintDate()
{
    db::Table &imp = Data1->IMP;
    db::Database &work = databaseOf(imp);
    const QString name = s("IMP");
    imp.close();
    // Emptied and stamped in place, never dropped: another program of the working folder may
    // be reading it. When it is being written, the stamp is left to the first window, which
    // stamps it anyway.
    try {
        db::NoWait atOnce(work);
        db::Transaction recreating(work);
        const db::TableDef layout = *schema::table(name);
        bool current = work.tableExists(name);
        for (const db::FieldDef &field : layout.fields)
            current = current && work.tableDef(name).field(field.name);
        if (current) {
            work.emptyTable(name);
        } else {
            work.deleteTable(name);
            work.createTable(layout);
        }
        imp.open();
        imp.edit();
        imp.field(s("DateImp")).setValue(QDateTime::currentDateTime());
        imp.post();
        recreating.commit();
    } catch (const db::Error &error) {
        if (!error.isBusy())
            throw;
        imp.close();
    }
    if (!imp.isActive())
        imp.open();
}
