/*
 * Sets up the report's datasets on the school database and links them in chains: Divs leads to
 * classes, classes to eleves and XTmp1, eleves to AbsEleves and on to Avis, while Personnels leads
 * to Absences, Retards and XTmp2. Moving in a master changes the rows its details show. Calculated
 * fields, lookups and the defaults of new rows are attached before the constructor opens the first
 * table. IMP stands apart, in the work database, and carries the print date. The TDataModule1
 * passed in is used by address, so it must outlive this object.
 */
#include "daily_report/Data1.h"

#include "daily_report/DataModule1.h"
#include "daily_report/Labels.h"
#include "data/StaffRules.h"
#include "data/schema/Schema.h"
#include "platform/db/Db.h"
#include "staff/AbsenceEntry.h"

#include <QDateTime>

namespace daily_report {

TData1 *Data1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

int integer(db::Dataset &dataset, const char *field)
{
    return int(dataset.field(s(field)).asInteger());
}

// "yyyy/mm/dd" when the whole date of birth is known, else the year alone.
QString birthDate(db::Dataset &person, const char *date, const char *year)
{
    // Once Ness selects the full date, an invalid date gives an empty text; the year is not tried
    // instead.
    if (person.field(s("Ness")).asString() == s("D")) {
        const QDate day = person.field(s(date)).asDate();
        return day.isValid() ? day.toString(s("yyyy/MM/dd")) : QString();
    }
    // The null test keeps an unknown year blank.
    return person.field(s(year)).isNull() ? QString() : person.field(s(year)).asString();
}

// Days from the start to the end, or to today while it runs; empty without a start.
void putLength(db::Dataset &rows, const char *start, const char *end, const char *length,
               const QDate &today)
{
    const QDate first = rows.field(s(start)).asDate();
    db::Field &field = rows.field(s(length));
    if (!first.isValid())
        return;
    const QDate last = rows.field(s(end)).asDate();
    // Both ends count, hence the added 1: from the 3rd to the 5th daysTo gives 2 and the length is
    // 3, and an absence that starts and ends on one day has length 1.
    field.setAsInteger(first.daysTo(last.isValid() ? last : today) + 1);
}

} // namespace

TData1::TData1(TDataModule1 &report)
    : m_report(report)
{
    db::Database *school = &report.SchoolData;
    // Setup shared by the tables of the school database. The index fields are set only when order
    // holds text, because Divs picks its index by name instead.
    const auto table = [school](db::Table &dataset, const char *name, const char *tableName,
                                const char *order) {
        dataset.setName(s(name));
        dataset.setDatabase(school);
        dataset.setTableName(s(tableName));
        if (*order)
            dataset.setIndexFieldNames(s(order));
        dataset.setFiltered(true);
    };
    // Captures nothing, so the handlers can keep copies of it that stay valid after the
    // constructor has returned.
    const auto classText = [](db::Dataset &rows) {
        rows.field(s("Class")).setAsString(
            classLabel(integer(rows, "Niv"), integer(rows, "NumClass")));
    };

    table(Divs, "Divs", "Divs", "");
    Divs.setIndexName(s("m"));
    table(classes, "classes", "Classes", "Niv;NumClass");
    // The index of classes begins with Niv, the field it is linked by. The other details keep the
    // same rule, so a change to a link needs a matching change to the index.
    classes.setMasterSource(&S_Divs, s("Niv"));
    classes.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    classes.onCalcFields = classText;

    table(eleves, "eleves", "Eleves", "Niv;NumClass");
    eleves.setMasterSource(&S_classes, s("Niv;Numclass"));
    eleves.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    eleves.addCalculatedField(s("DateNess"), db::FieldType::Alpha, 10);
    // A dataset has one handler for its calculated fields, so this one fills Class through
    // classText as well as DateNess.
    eleves.onCalcFields = [classText](db::Dataset &pupils) {
        classText(pupils);
        pupils.field(s("DateNess")).setAsString(birthDate(pupils, "Dtness", "AnnNess"));
    };
    // Has no master, unlike eleves, so it is not limited to the class selected in classes; a
    // search over the whole school needs that.
    table(ElevesTous, "ElevesTous", "Eleves", "Niv;NumClass;Mat");
    ElevesTous.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    ElevesTous.onCalcFields = classText;

    table(AbsEleves, "AbsEleves", "Abs", "Mat;Niv;Annee;NumAbs");
    AbsEleves.setMasterSource(&S_eleves, s("Mat"));
    AbsEleves.addCalculatedField(s("NombreJ"), db::FieldType::Short);
    // today() is asked at each calculation and not once here, so the length of a running absence
    // follows the date.
    AbsEleves.onCalcFields = [this](db::Dataset &rows) {
        putLength(rows, "DateAbs", "DateFin", "NombreJ", today());
    };
    // A new absence carries the pupil's level and the school year, as the main program's do,
    // so that its yearly lists find it.
    AbsEleves.onNewRecord = [this](db::Dataset &rows) {
        // With no pupil to read from, Niv is left unset. The school year below is guarded in the
        // same way.
        if (eleves.isActive() && !eleves.isEmpty())
            rows.field(s("Niv")).setValue(eleves.field(s("Niv")).value());
        db::Table &societe = m_report.Societe;
        if (societe.isActive() && !societe.isEmpty()) {
            // Ann2 is written before Ann1: the values 2001 and 2000 give 2001-2000.
            rows.field(s("Annee")).setAsString(societe.field(s("Ann2")).displayText()
                                               + QLatin1Char('-')
                                               + societe.field(s("Ann1")).displayText());
        }
        rows.field(s("ABS")).setAsString(s("غير مبرر"));
        rows.field(s("TP")).setAsInteger(3);
        // The eight hours start as an explicit false and not as null.
        for (int h = 1; h <= 8; ++h)
            rows.field(QStringLiteral("H%1").arg(h)).setAsBoolean(false);
    };
    table(Avis, "Avis", "Avis", "Mat;Numabs");
    // Linked by pupil and absence number together; Mat alone would also bring the notices of the
    // pupil's other absences.
    Avis.setMasterSource(&S_AbsEleves, s("Mat;Numabs"));

    table(Personnels, "Personnels", "personns", "Profess;Nature;Mat");
    Personnels.addCalculatedField(s("DateNet"), db::FieldType::Alpha, 10);
    Personnels.onCalcFields = [](db::Dataset &staff) {
        staff.field(s("DateNet")).setAsString(birthDate(staff, "DtNet", "AnnNet"));
    };
    // Finds the row of Matieres whose NumMat equals the member's Nummat and shows its NomAr. Fonc
    // below works the same way, with Profess looked up in Foncs.
    Personnels.addLookupField(s("Matiere"), db::FieldType::Alpha, 40, &report.Matieres,
                              s("Nummat"), s("NumMat"), s("NomAr"));
    table(Foncs, "Foncs", "Fonc", "Num");
    Personnels.addLookupField(s("Fonc"), db::FieldType::Alpha, 40, &Foncs, s("Profess"),
                              s("Num"), s("Nom"));
    table(Absences, "Absences", "Absences", "Mat;Nature;Num");
    Absences.setMasterSource(&S_Personnels, s("Mat;Nature"));
    Absences.addCalculatedField(s("Dure"), db::FieldType::Short);
    Absences.onCalcFields = [this](db::Dataset &rows) {
        putLength(rows, "Debut", "Fin", "Dure", today());
    };
    // A new absence or lateness starts with the defaults the main program gives it: not
    // justified, without pay, a private absence of a full day, lateness in minutes.
    Absences.onNewRecord = [](db::Dataset &rows) {
        rows.field(s("Justif")).setAsString(data::unjustified());
        rows.field(s("Dicision")).setAsString(data::withoutPay());
        rows.field(s("Type")).setAsString(data::defaultAbsenceType());
        rows.field(s("TP")).setAsInteger(0);
    };
    table(Retards, "Retards", "Retards", "Mat;Nature;Num");
    Retards.setMasterSource(&S_Personnels, s("Mat;Nature"));
    Retards.onNewRecord = [](db::Dataset &rows) {
        rows.field(s("Unit")).setAsString(data::minutesUnit());
        rows.field(s("Justif")).setAsString(data::unjustified());
        rows.field(s("Dicision")).setAsString(data::withoutPay());
    };

    table(XTmp1, "XTmp1", "XTmp", "Niv;Numclass;Num;ProfMat");
    XTmp1.setMasterSource(&S_classes, s("Niv;Numclass"));
    table(XTmp2, "XTmp2", "XTmp", "ProfMat;Num");
    // The index leads with ProfMat while the link names Mat, the field of the staff member, so the
    // two sides have different names here.
    XTmp2.setMasterSource(&S_Personnels, s("Mat"));
    XTmp2.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    XTmp2.onCalcFields = [](db::Dataset &view) {
        QString text = classLabel(integer(view, "Niv"), integer(view, "Numclass"));
        // A row with G equal to 1 shows its own class123 text in place of the label built from
        // level and class number.
        if (integer(view, "G") == 1)
            text = view.field(s("class123")).asString();
        view.field(s("Class")).setAsString(text);
    };

    table(Prefers, "Prefers", "Prefers", "");
    table(Conges, "Conges", "Conges", "");
    table(charges, "charges", "charges", "Num");
    IMP.setName(s("IMP"));
    IMP.setDatabase(&db::Database::work());
    IMP.setTableName(s("IMP"));

    // The master links above were made to sources that had no dataset yet. This table completes
    // them, and it has to do so before the first open.
    const std::pair<db::DataSource *, db::Dataset *> sources[] = {
        {&S_Divs, &Divs},         {&S_classes, &classes},   {&S_eleves, &eleves},
        {&S_ElevesTous, &ElevesTous}, {&S_AbsEleves, &AbsEleves}, {&S_Avis, &Avis},
        {&S_Personnels, &Personnels}, {&S_Absences, &Absences}, {&S_Retards, &Retards},
        {&S_XTmp1, &XTmp1},       {&S_XTmp2, &XTmp2},       {&S_Prefers, &Prefers},
        {&S_Conges, &Conges},     {&S_charges, &charges},   {&S_IMP, &IMP}};
    for (const auto &[source, dataset] : sources)
        source->setDataset(dataset);

    // Every pupil of the school (ElevesTous) is read when a search first needs him, not at
    // the start.
    for (db::Dataset *dataset : std::initializer_list<db::Dataset *>{
             &Prefers, &Divs, &classes, &Foncs, &Personnels, &eleves, &Conges, &charges}) {
        // The list puts Divs before classes and classes before eleves, and Foncs before
        // Personnels, which looks up Fonc in it. The tables of absences, notices, lateness and
        // timetable are not in it and stay closed here.
        dataset->open();
    }
    stampPrintDate();
}

// Closes details before their masters, for example Avis, AbsEleves, eleves, classes and then Divs,
// and unlinks each one first, so that no table still follows a master that is being closed.
TData1::~TData1()
{
    db::Dataset *const order[] = {&IMP,   &XTmp2,     &XTmp1,     &Retards, &Absences,
                                  &Avis,  &AbsEleves, &ElevesTous, &eleves, &Personnels,
                                  &Foncs, &classes,   &Divs,      &Prefers, &Conges,
                                  &charges};
    for (db::Dataset *dataset : order) {
        // An exception leaving a destructor would end the program. Catching inside the loop also
        // lets the remaining tables be closed after one has failed.
        try {
            dataset->setMasterSource(nullptr);
            dataset->close();
        } catch (const std::exception &) {
        }
    }
}

// Called from the constructor: a db::Error ends here, after an edit still open has been dropped,
// while an exception of another type would pass through and abort the construction.
void TData1::stampPrintDate()
{
    // The print date is shared with the main program in the working folder: the table is made
    // when missing, never made again under a program that may be using it.
    try {
        db::Database &work = db::Database::work();
        if (!work.isOpen())
            work.open();
        if (!work.tableExists(s("IMP")))
            work.createTable(*schema::table(s("IMP")));
        IMP.open();
        IMP.edit();
        IMP.field(s("DateImp")).setAsDateTime(QDateTime::currentDateTime());
        IMP.post();
    } catch (const db::Error &) {
        // The print date only pre-fills the date of a certificate; the program goes on.
        if (IMP.isActive() && IMP.isEditing())
            IMP.cancel();
    }
}

// Hands out pointers to this object's own datasets and not copies. An entry window using them
// moves the same current rows as the report and must not use them after this object is gone.
staff::EntrySources TData1::absenceSources()
{
    staff::EntrySources sources;
    sources.rows = &Absences;
    sources.rowSource = &S_Absences;
    sources.staff = &Personnels;
    sources.timetable = &XTmp2;
    sources.prefers = &Prefers;
    sources.societe = &m_report.Societe;
    sources.decisionList = false;
    return sources;
}

// Starts from the absence sources and swaps only the rows and their source, so a change to the
// staff, timetable or settings in absenceSources reaches lateness entry too.
staff::EntrySources TData1::latenessSources()
{
    staff::EntrySources sources = absenceSources();
    sources.rows = &Retards;
    sources.rowSource = &S_Retards;
    return sources;
}

} // namespace daily_report
