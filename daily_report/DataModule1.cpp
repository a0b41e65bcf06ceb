#include "daily_report/DataModule1.h"

#include "daily_report/DailyFigures.h"
#include "daily_report/Labels.h"
#include "data/TableCaptions.h"
#include "data/schema/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Db.h"

#include <QDebug>
#include <QDir>

#include <sqlite3.h>

namespace daily_report {

TDataModule1 *DataModule1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

void table(db::Table &dataset, db::Database &database, const char *name, const char *order = "")
{
    dataset.setName(s(name));
    dataset.setDatabase(&database);
    dataset.setTableName(s(name));
    if (*order)
        dataset.setIndexFieldNames(s(order));
    dataset.setFiltered(true);
}

int integer(db::Dataset &dataset, const char *field)
{
    return int(dataset.field(s(field)).asInteger());
}

} // namespace

TDataModule1::TDataModule1()
    : SchoolData(s("School"))
    , Work(s("QuenilWork"))
    , m_workFolder(QDir::tempPath() + s("/quenil-XXXXXX"))
{
    data::registerTableCaptions();
    table(QUENIL, SchoolData, "QUENIL", "Dt");
    QUENIL.addCalculatedField(s("DtLong"), db::FieldType::Alpha, 30);
    QUENIL.onCalcFields = [](db::Dataset &report) {
        report.field(s("DtLong")).setAsString(longDate(report.field(s("Dt")).asDate()));
    };
    // The captions of the boxes the texts are typed in, for the messages that name them.
    const struct
    {
        const char *field;
        const char *caption;
    } typed[] = {{"Num", "الرقم التقرير"},
                 {"Obs2", "قرارات الناظر"},
                 {"Obs3", "ملاحظات المشرف العام للتربية"},
                 {"Obs4", "قرارات مدير المؤسسة"},
                 {"Obs5", "ملاحظات قاعات المذاكرة"},
                 {"Obs6", "ملاحظات المراقد"},
                 {"Obs8", "العيادة"},
                 {"Obs9", "ملاحظات مختلفة"},
                 {"Obs10", "ملاحظات المدير"},
                 {"M1", "الحجرات"},
                 {"M2", "المخابر"},
                 {"M3", "الورشات"},
                 {"M4", "الساحة"},
                 {"M5", "المراحض"},
                 {"M6", "التجهيزات"},
                 {"M7", "أخرى"}};
    for (const auto &box : typed)
        QUENIL.field(s(box.field)).displayLabel = s(box.caption);
    QUENIL.beforeEdit = [this](db::Dataset &report) {
        m_editStart.clear();
        for (const db::Field *field : report.fields())
            m_editStart.insert(field->name(), field->value());
    };
    // The lines of the day follow the report number typed after the view.
    QUENIL.afterPost = [this](db::Dataset &report) {
        if (!Work.isOpen() || !Qnl_Ligne.isActive())
            return;
        Work.execSql(s("UPDATE Qnl_Ligne SET Num = :num WHERE Dt = :dt"),
                     {{s("num"), report.field(s("Num")).value()},
                      {s("dt"), report.field(s("Dt")).value()}});
        Qnl_Ligne.refresh();
    };

    // The lines of the daily record's date: the work table holds one day at a time, so a report
    // number typed after the view keeps them in sight.
    table(Qnl_Ligne, Work, "Qnl_Ligne", "Dt;Num;Niv;NumClass;Nom;PreNom;NL");
    Qnl_Ligne.setMasterSource(&S_QUENIL, s("Dt"));
    Qnl_Ligne.field(s("DateAbs")).displayFormat = s("yyyy/mm/dd");
    Qnl_Ligne.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    Qnl_Ligne.onCalcFields = [](db::Dataset &line) {
        line.field(s("Class")).setAsString(
            classLabel(integer(line, "Niv"), integer(line, "NumClass")));
    };

    table(Qnl_Pers, Work, "Qnl_Pers", "MAT;Tp");
    Qnl_Pers.addCalculatedField(s("Type2"), db::FieldType::Alpha, 20);
    Qnl_Pers.addCalculatedField(s("nomprenom"), db::FieldType::Alpha, 100);
    Qnl_Pers.onCalcFields = [](db::Dataset &line) {
        line.field(s("Type2")).setAsString(line.field(s("Tp")).asString() == LatenessKind
                                               ? QString()
                                               : line.field(s("Type")).asString());
        line.field(s("nomprenom")).setAsString(line.field(s("Nom")).asString()
                                               + QLatin1Char(' ')
                                               + line.field(s("Prenom")).asString());
    };

    AbsAdj.setName(s("AbsAdj"));
    AbsAdj.setDatabase(&SchoolData);
    AbsAdj.setSql(assistantAbsencesSql());
    AbsAdj.setFiltered(true);
    AbsAdj.addCalculatedField(s("TPLabel"), db::FieldType::Alpha, 20);
    AbsAdj.onCalcFields = [](db::Dataset &absence) {
        absence.field(s("TPLabel")).setAsString(
            absence.field(s("TP")).isNull() ? QString() : dayPartLabel(integer(absence, "TP")));
    };

    table(Matieres, SchoolData, "Matieres", "NumMat");
    table(Divs, SchoolData, "Divs", "Niv");
    table(Classes, SchoolData, "Classes", "Niv;Numclass");
    Classes.setMasterSource(&S_Divs, s("Niv"));
    Classes.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    Classes.onCalcFields = [](db::Dataset &c) {
        c.field(s("Class")).setAsString(classLabel(integer(c, "Niv"), integer(c, "Numclass")));
    };
    table(Societe, SchoolData, "Societe");
    Societe.addCalculatedField(s("Annee"), db::FieldType::Alpha, 12);
    Societe.onCalcFields = [](db::Dataset &school) {
        school.field(s("Annee")).setAsString(school.field(s("Ann1")).displayText()
                                             + QLatin1Char('-')
                                             + school.field(s("Ann2")).displayText());
    };
    table(Prefers, SchoolData, "Prefers");
    table(Personns, SchoolData, "personns");

    S_QUENIL.setDataset(&QUENIL);
    S_Qnl_Ligne.setDataset(&Qnl_Ligne);
    S_Qnl_Pers.setDataset(&Qnl_Pers);
    S_AbsAdj.setDataset(&AbsAdj);
    S_Divs.setDataset(&Divs);
    S_Classes.setDataset(&Classes);
    S_Societe.setDataset(&Societe);
    S_Prefers.setDataset(&Prefers);

    if (!m_workFolder.isValid()) {
        throw db::Error(s("تعذر إنشاء مجلد الجداول المؤقتة : ") + m_workFolder.errorString());
    }
    Work.setFolder(m_workFolder.path());
    Work.setFileName(s("work.db"));
    // Scratch tables of this run alone, made anew at each start: no write waits for the disk.
    Work.afterConnect = [](db::Database &work) {
        work.execSql(QStringLiteral("PRAGMA synchronous=OFF"));
    };
    createWorkTables();
}

TDataModule1::~TDataModule1()
{
    for (db::Dataset *dataset :
         std::initializer_list<db::Dataset *>{&Qnl_Ligne, &Qnl_Pers, &AbsAdj, &QUENIL,
                                              &Classes, &Divs, &Matieres, &Societe, &Prefers,
                                              &Personns}) {
        try {
            dataset->setMasterSource(nullptr);
            dataset->close();
        } catch (const std::exception &) {
        }
    }
    try {
        Work.close();
        SchoolData.close();
    } catch (const std::exception &) {
    }
    // The QTemporaryDir removes the work tables with their folder.
}

void TDataModule1::createWorkTables()
{
    Work.open();
    // One commit for both: each commit waits for the disk, and the start waits for them.
    db::Transaction transaction(Work);
    for (const char *name : {"Qnl_Ligne", "Qnl_Pers"}) {
        if (Work.tableExists(s(name)))
            Work.deleteTable(s(name));
        Work.createTable(*schema::table(s(name)));
    }
    transaction.commit();
}

QString TDataModule1::workFolder() const
{
    return m_workFolder.path();
}

void TDataModule1::openSchool(const QString &dataFolder)
{
    SchoolData.close();
    SchoolData.setFolder(dataFolder);
    SchoolData.open();
    // A damaged file is refused before anything is read from it or written to it.
    if (const QString damage = db::quickCheck(SchoolData); !damage.isEmpty()) {
        qWarning().noquote() << "school.db damaged:" << damage;
        // the file's name only: the folder is the one the user chose
        const QString file = SchoolData.fileName();
        SchoolData.close();
        throw db::Error(s("ملف قاعدة البيانات %1 تالف: لا يمكن إعداد التقرير اليومي قبل "
                          "إصلاحه.\nلإصلاحه افتح البرنامج الرئيسي VESKAN واضغط F12 في نافذة "
                          "الدخول (إعادة تنظيم الملفات).")
                            .arg(file),
                        SQLITE_CORRUPT);
    }
    for (db::Dataset *dataset : std::initializer_list<db::Dataset *>{
             &Matieres, &Divs, &Classes, &Societe, &Personns, &Prefers}) {
        dataset->open();
    }
}

void TDataModule1::openReport()
{
    if (QUENIL.isActive())
        return;
    if (!SchoolData.tableExists(s("QUENIL")))
        SchoolData.createTable(*schema::table(s("QUENIL")));
    QUENIL.open();
}

void TDataModule1::showDay(const QDate &date)
{
    db::Table &report = QUENIL;
    if (report.isEditing())
        report.post();
    report.setFilter(QString());
    // What the other copies of the program stored since the last view.
    report.refresh();
    if (!report.locate(s("Dt"), date)) {
        report.insert();
        report.field(s("Dt")).setAsDate(date);
        try {
            report.post();
        } catch (const db::Error &e) {
            // Another copy stored the day's record between the reading and this insert: the
            // insert is dropped, not posted again at the next view, and that record is the day's.
            if (report.isEditing())
                report.cancel();
            const bool sameKey = e.sqliteCode() == SQLITE_CONSTRAINT_PRIMARYKEY
                                 || e.sqliteCode() == SQLITE_CONSTRAINT_UNIQUE;
            if (!sameKey)
                throw;
            report.refresh();
            if (!report.locate(s("Dt"), date))
                throw;
        }
    }
    report.setFilter(s("dt='") + date.toString(s("dd/MM/yyyy")) + s("'"));
    report.first();
}

QString TDataModule1::storeDay()
{
    db::Table &report = QUENIL;
    if (!report.isActive() || !report.isEditing())
        return {};
    const QString day = report.field(s("Dt")).asDate().toString(s("dd/MM/yyyy"));
    // A box that keeps the focus (closed from the title bar, by a key, or the day changed)
    // still holds its text: written into the record first, so that it is stored or named.
    try {
        S_QUENIL.notifyUpdateData();
    } catch (const db::Abort &) {
        // the box refused its text and keeps it; the rest is stored
    }
    QList<QPair<const db::Field *, QVariant>> typed;
    for (const db::Field *field : report.fields()) {
        if (!field->displayLabel.isEmpty())
            typed.append({field, field->value()});
    }
    const auto text = [](const QVariant &value) {
        return value.isNull() ? QString() : value.toString();
    };
    QString message;
    try {
        report.post();
        return {};
    } catch (const db::RecordChanged &) {
        message = s("لم يحفظ سجل يوم %1: قام جهاز آخر بتعديل هذا السجل بعد قراءته.").arg(day);
    } catch (const db::Error &e) {
        message = s("تعذر حفظ سجل يوم %1: ").arg(day) + e.message();
    }
    if (report.isEditing())
        report.cancel();
    // What this workstation typed that the record does not hold now.
    QStringList lost;
    for (const auto &[field, value] : std::as_const(typed)) {
        const bool changedHere = text(value) != text(m_editStart.value(field->name()));
        if (changedHere && text(field->value()) != text(value))
            lost << s("«%1» : %2").arg(field->displayLabel, text(value));
    }
    if (!lost.isEmpty())
        message += s("\nلم يحفظ ما كتبته :\n") + lost.join(QLatin1Char('\n'));
    return message;
}

void TDataModule1::emptyWorkTables()
{
    for (db::Table *work : {&Qnl_Ligne, &Qnl_Pers}) {
        if (work->isEditing())
            work->cancel();
        Work.emptyTable(work->tableName());
        if (work->isActive())
            work->refresh();
        else
            work->open();
    }
}

void TDataModule1::openAssistants(const QDate &date)
{
    AbsAdj.close();
    AbsAdj.setParam(s("d"), date.toString(Qt::ISODate));
    AbsAdj.open();
}

} // namespace daily_report
