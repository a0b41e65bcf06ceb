// Rows of the tables with a running number (the layouts' auto-increment fields): whatever path
// stores one leaves it numbered, unique in its table, and an older folder's rows left without
// their number get it once, at the start.
#include "data/schema/Schema.h"
#include "platform/db/BatchMove.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "shell/Conges1.h"
#include "platform/ui/DbGrid.h"
#include "shell/Ecoprofs1.h"
#include "staff/SC_Dialog41.h"
#include "shell/Commands.h"
#include "shell/Main1_commands.h"
#include "tests/staff/StaffTest.h"
#include "tests/support/UserInput.h"

#include <QPushButton>

namespace {

QString quoted(const QString &name)
{
    return '"' + name + '"';
}

// Every auto-increment field of every layout of the data folder: those with rows left empty or
// sharing a number, as "table.field: empty n, repeated m".
QStringList unnumbered(db::Database &database)
{
    QStringList out;
    for (const schema::Layout &layout : schema::layouts()) {
        if (layout.home != schema::Home::Data || !database.tableExists(layout.def.name))
            continue;
        for (const db::FieldDef &f : layout.def.fields) {
            if (f.type != db::FieldType::AutoInc)
                continue;
            const QString table = quoted(layout.def.name);
            const QString field = quoted(f.name);
            const int empty =
                database.scalar(QStringLiteral("select count(*) from %1 where %2 is null")
                                    .arg(table, field))
                    .toInt();
            const int repeated =
                database.scalar(QStringLiteral("select count(%2) - count(distinct %2) from %1")
                                    .arg(table, field))
                    .toInt();
            if (empty || repeated) {
                out << QStringLiteral("%1.%2: empty %3, repeated %4")
                           .arg(layout.def.name, f.name)
                           .arg(empty)
                           .arg(repeated);
            }
        }
    }
    return out;
}

// The numbers of a table's rows, in row order (-1 for an empty one).
QList<qint64> numbers(db::Database &database, const char *table, const char *field)
{
    QList<qint64> out;
    db::Query rows(&database, QStringLiteral("select %1 as N from %2 order by rowid")
                                  .arg(quoted(QString::fromUtf8(field)),
                                       quoted(QString::fromUtf8(table))));
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        out << (rows.field(QStringLiteral("N")).isNull() ? -1
                                                         : rows.field(QStringLiteral("N")).asInteger());
    return out;
}

class NumberedRowsTest : public StaffTest
{
protected:
    // What a path of an older version stored: rows without their number, into tables made
    // before the tables numbered every row.
    void storeAsAnOlderVersion()
    {
        db::Database &db = school->database();
        QStringList triggers;
        db::Query all(&db, QStringLiteral("select name from sqlite_master where type = 'trigger'"));
        all.open();
        for (all.first(); !all.eof(); all.next())
            triggers << all.field(QStringLiteral("name")).asString();
        for (const QString &trigger : triggers)
            db.execSql(QStringLiteral("drop trigger %1").arg(quoted(trigger)));
        const QVariant empty;
        for (const char *name : {"بن عمر فاطمة الزهراء", "سعيدي محمد الأمين", "قاسمي رشيد"})
            school->insert(u("charges"), {{"Num", empty}, {"Nom", u(name)}});
        school->insert(u("Etablis"), {{"Num", 5}, {"Nom", u("مدرسة الأمل")}});
        school->insert(u("Etablis"), {{"Num", empty}, {"Nom", u("مدرسة النور")}});
        school->insert(u("Etablis"), {{"Num", empty}, {"Nom", u("مدرسة الفتح")}});
        for (int i = 0; i < 2; ++i) {
            school->insert(u("Entrees"), {{"Nl", empty}, {"NumEntree", i + 1}});
            school->insert(u("Sorties"), {{"NL", empty}, {"NumSortie", i + 1}});
            school->insert(u("Diciplin"), {{"Num", empty}, {"Mat", u("24/0001")}});
            school->insert(u("PvAdmiss"), {{"N", empty}, {"Mat1", teacher}});
            school->insert(u("ConsDecip"), {{"N", empty}, {"Mat", u("24/0001")}});
        }
        school->insert(u("BoujBar"), {{"Num", empty}});
    }
};

// An older folder's rows left without their number are numbered at the start, in row order
// after the highest number of their table; a second start changes nothing.
TEST_F(NumberedRowsTest, AnOlderFoldersEmptyNumbersAreGivenOnceAtTheStart)
{
    storeAsAnOlderVersion();
    db::Database &db = school->database();
    ASSERT_FALSE(unnumbered(db).isEmpty());
    loginAsOffice();
    EXPECT_EQ(unnumbered(db), QStringList());
    EXPECT_EQ(numbers(db, "charges", "Num"), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(numbers(db, "Etablis", "Num"), (QList<qint64>{5, 6, 7}));
    EXPECT_EQ(numbers(db, "Entrees", "Nl"), (QList<qint64>{1, 2}));
    EXPECT_EQ(numbers(db, "PvAdmiss", "N"), (QList<qint64>{1, 2}));
    // The data module's lists tell the rows apart: the second preparer is found by its number.
    EXPECT_EQ(Data1->charges.lookup(u("Num"), QVariantList{2}, u("Nom")).toString(),
              u("سعيدي محمد الأمين"));

    const QVariant version = db.scalar(QStringLiteral("PRAGMA schema_version"));
    const QList<qint64> etablis = numbers(db, "Etablis", "Num");
    closeProgram();
    loginAsOffice();
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA schema_version")), version);
    EXPECT_EQ(numbers(db, "Etablis", "Num"), etablis);
    // From then on the tables number what any path stores.
    db.execSql(QStringLiteral("insert into charges (Nom) values ('x')"));
    EXPECT_EQ(numbers(db, "charges", "Num"), (QList<qint64>{1, 2, 3, 4}));
}

// After rows added through the settings' list editors, plain SQL as the imports write and a
// batch move as the copies make, no table holds a row without its number or one given twice.
TEST_F(NumberedRowsTest, RowsAddedByEveryPathAreNumbered)
{
    shell::registerCommands();
    loginAsOffice();
    db::Database &db = school->database();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        auto &list = dynamic_cast<TSC_Dialog41 &>(dialog);
        Data1->charges.append();
        Data1->charges.field(u("Nom")).setValue(u("مراد حداد"));
        list.BitBtn1->click();
    });
    shell::mainCommands()->run(u("Fichier1213Click"));
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &holidays = dynamic_cast<TConges1 &>(dialog);
        holidays.Table2.insert();
        holidays.Table2.field(u("Label")).setValue(u("عيد الفطر"));
        holidays.BitBtn1->click();
    });
    shell::mainCommands()->run(u("Fichier09Click"));
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        // A school the user adds in the grid: its name typed in the new row.
        auto &schools = dynamic_cast<TEcoprofs1 &>(dialog);
        testsupport::showActive(&schools);
        testsupport::click(schools.DBGrid1);
        if (testsupport::focused() != schools.DBGrid1)
            testsupport::key(Qt::Key_Escape);
        ASSERT_EQ(testsupport::focused(), schools.DBGrid1);
        testsupport::key(Qt::Key_Insert);
        ASSERT_EQ(Data1->Etablis.state(), db::State::Insert);
        testsupport::type(u("مدرسة الأمل"));
        schools.closeButton->click();
    });
    shell::mainCommands()->run(u("Scol13Click"));
    EXPECT_EQ(school->count(u("charges"), {{"Nom", u("مراد حداد")}}), 1);
    EXPECT_EQ(school->count(u("Conges"), {{"Label", u("عيد الفطر")}}), 1);
    EXPECT_EQ(school->count(u("Etablis"), {{"Nom", u("مدرسة الأمل")}}), 1);

    // Plain SQL, as an import writes its rows, and a number given twice.
    db.execSql(QStringLiteral("insert into Entrees (Mat, NumEntree) values ('24/0001', 1)"));
    db.execSql(QStringLiteral("insert into Entrees (Mat, NumEntree, Nl) values ('24/0002', 2, 1)"));
    db.execSql(QStringLiteral("insert into charges (Nom) values ('سعاد')"));
    // A batch move carrying empty numbers, as a copy of last year's rows does.
    db::Query lastYear(&db, QStringLiteral("select Mat, NumEntree as NumSortie, null as NL "
                                           "from Entrees"));
    db::Table departures(&db, QStringLiteral("Sorties"));
    EXPECT_EQ(db::batchMove(lastYear, departures, db::BatchMode::Append), 2);
    EXPECT_EQ(unnumbered(db), QStringList());
}

} // namespace
