#pragma once

#include "data/ResultsSheet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The one data module of the main program: the school database, every shared dataset with its
// data source, and the rules held in their events. Windows, dialogs and reports bind to these
// members and move, filter and relink them directly.
class TData1
{
public:
    // A date split into the words the grade rules read (the month selects the term).
    struct DateWords
    {
        quint16 year = 0;
        quint16 month = 0;
        quint16 day = 0;
        void decode(const QDate &date);
    };

    // Builds every component; the database is not connected yet.
    TData1();
    // Runs DataModuleDestroy.
    ~TData1();
    TData1(const TData1 &) = delete;
    TData1 &operator=(const TData1 &) = delete;

    // Two-decimal rounding of every average: half away from zero on the value written with
    // 18 significant digits (so 9.995, held just below, gives 9.99).
    static double Arrondi(double x);
    // The same by the 18 significant digits themselves: what Arrondi falls back on at the
    // very edge of a half and for large values.
    static double ArrondiDigits(double x);

    // The datasets the start-up opens, in its order: before the settings-table upgrade, then
    // after it (Prefers is reopened between the two).
    QList<db::Dataset *> firstOpenOrder();
    QList<db::Dataset *> secondOpenOrder();
    // Opens the first list (moving eleves to its first row), Prefers, the second list, then
    // Wilayas, created empty when the data folder has none. step runs after each opening.
    void openStartupDatasets(const std::function<void()> &step = {});

    // Every table and query of the module.
    const QList<db::Dataset *> &datasets() const { return m_datasets; }

    // The provinces table as the module keeps it, for a data folder that has none.
    static db::TableDef wilayasDefinition();

    // Handlers of the module and of its database.
    void DataModuleCreate();
    void DataModuleDestroy();
    void DataBeforeConnect(db::Database &database);
    void DataAfterConnect(db::Database &database);
    void DataBeforeDisconnect(db::Database &database);
    void SocieteCalcFields(db::Dataset &dataSet);
    void PrefersCalcFields(db::Dataset &dataSet);

    // Timetable views (Data1_timetableRules.cpp).
    void XTmp1CalcFields(db::Dataset &view);
    void XTmp2CalcFields(db::Dataset &view);
    void XTmp3CalcFields(db::Dataset &view);
    // Levels, classes, subjects, assignments, posts, feeder schools (Data1_structureRules.cpp).
    void DivsCalcFields(db::Dataset &levels);
    void Divs2CalcFields(db::Dataset &levels);
    void DivsBeforeDelete(db::Dataset &levels);
    void DivsDivChange(db::Field &div);
    void S_DivsDataChange(db::DataSource &source, db::Field *field);
    void classesCalcFields(db::Dataset &c);
    void classesNewRecord(db::Dataset &c);
    void classesprofChange(db::Field &prof);
    void Classes2CalcFields(db::Dataset &c);
    void classes3CalcFields(db::Dataset &c);
    void ClassesGCalcFields(db::Dataset &c);
    void affectsCalcFields(db::Dataset &a);
    void affects2CalcFields(db::Dataset &a);
    void affectsCEMCalcFields(db::Dataset &a);
    void matieresCalcFields(db::Dataset &m);
    void matieresBeforeInsert(db::Dataset &m);
    void matieresAfterPost(db::Dataset &m);
    void S_FoncsDataChange(db::DataSource &source, db::Field *field);
    void FoncsAfterPost(db::Dataset &posts);
    void EtablisCalcFields(db::Dataset &e);
    // Pupil records (Data1_pupilRules.cpp).
    void elevesNewRecord(db::Dataset &pupils);
    void elevesBeforeEdit(db::Dataset &pupils);
    void elevesBeforePost(db::Dataset &pupils);
    void elevesBeforeDelete(db::Dataset &pupils);
    void ElevesTousBeforeDelete(db::Dataset &pupils);
    void elevesPereChange(db::Field &pere);
    void Eleves7PereChange(db::Field &pere);
    void elevesCinPereChange(db::Field &cinPere);
    void Eleves7CinPereChange(db::Field &cinPere);
    void Eleves7NewRecord(db::Dataset &pupils);
    void SortiesNewRecord(db::Dataset &departures);
    void SanteNewRecord(db::Dataset &rows);
    void DiciplinNewRecord(db::Dataset &rows);
    void AbsElevesNewRecord(db::Dataset &rows);
    void AbsElevesBeforeDelete(db::Dataset &absences);
    void elevesCalcFields(db::Dataset &pupils);
    void ElevesTousCalcFields(db::Dataset &pupils);
    void EntreesCalcFields(db::Dataset &rows);
    void SortiesCalcFields(db::Dataset &rows);
    void Eleves7CalcFields(db::Dataset &pupils);
    void Sortie7CalcFields(db::Dataset &rows);
    void AbsElevesCalcFields(db::Dataset &absences);
    void AgesCalcFields(db::Dataset &ages);
    void EleveCalcFields(db::Dataset &months);
    // Staff records, careers and bonus (Data1_staffRules.cpp).
    void PersonnelsCalcFields(db::Dataset &staff);
    void PersCalcFields(db::Dataset &staff);
    void Query200CalcFields(db::Dataset &teachers);
    void PersonnelsNewRecord(db::Dataset &staff);
    void PersNewRecord(db::Dataset &staff);
    void PersonnelsBeforePost(db::Dataset &staff);
    void Query200NewRecord(db::Dataset &teachers);
    void AbsencesCalcFields(db::Dataset &absences);
    void AbsPersCalcFields(db::Dataset &absences);
    void RetardsCalcFields(db::Dataset &lateness);
    void AbsencesJustifChange(db::Field &justif);
    void RetardsJustifChange(db::Field &justif);
    void AbsencesDebutChange(db::Field &debut);
    void CarriereDdebutChange(db::Field &date);
    void CarriereCalcFields(db::Dataset &periods);
    void TCarrCalcFields(db::Dataset &totals);
    void AllocsCalcFields(db::Dataset &bonus);
    void Aloc_BarCalcFields(db::Dataset &criteria);
    void PositionsCalcFields(db::Dataset &lines);

    // Grade lines: derived values, editing rules, and the results sheet they keep current.
    void Note_LigCalcFields(db::Dataset &dataSet);
    void Sum_NotesCalcFields(db::Dataset &dataSet);
    void Table2CalcFields(db::Dataset &dataSet);
    void Note_LigBeforeOpen(db::Dataset &dataSet);
    void Sum_NotesBeforeOpen(db::Dataset &dataSet);
    void Table2BeforeOpen(db::Dataset &dataSet);
    void Note_LigBeforePost(db::Dataset &dataSet);
    void Note_LigAfterPost(db::Dataset &dataSet);
    void Note_LigNewRecord(db::Dataset &dataSet);
    void Sum_NotesAfterOpen(db::Dataset &dataSet);
    // Rewrites the results sheet of the pupil current in eleves from his grade lines.
    void rewriteResultsSheet();
    void BEFAfterPost(db::Dataset &dataSet);
    // Results sheets: derived values and rules.
    void NotesCalcFields(db::Dataset &dataSet);
    void Table1CalcFields(db::Dataset &dataSet);
    void NootesOrCalcFields(db::Dataset &dataSet);
    void NotesNewRecord(db::Dataset &dataSet);
    void NotesBeforePost(db::Dataset &dataSet);
    void NotesBeforeDelete(db::Dataset &dataSet);
    void Table1N_ChoixFinalChange(db::Field &field);
    void Table1N_DesConsProfChange(db::Field &field);
    void Table1N_ChoixEleve1Change(db::Field &field);
    void Table1N_ChoixCons1Change(db::Field &field);
    void ObservBeforeEdit(db::Dataset &dataSet);
    void Personns00CalcFields(db::Dataset &dataSet);
    void Affects00CalcFields(db::Dataset &dataSet);

    // The school database "School".
    db::Database Data;

    // Pupils.
    db::Table eleves;
    db::Table ElevesTous;
    db::Table Eleves7;
    db::Table Entrees;
    db::Table Sorties;
    db::Table Sortie7;
    db::Table Sante;
    db::Table Diciplin;
    db::Table AbsEleves;
    db::Table Avis;
    db::Table Ages;
    db::Table Eleve;

    // Grades.
    db::Table Notes;
    db::Table Table1;
    db::Table NootesOr;
    db::Table Note_Lig;
    db::Table Table2;
    db::Table Sum_Notes;
    db::Table BEF;
    db::Table BEF2;
    db::Table BEF3;

    // Code tables of the pupil and grade screens.
    db::Table Status;
    db::Table Ecoles;
    db::Table Cems;
    db::Table Pauvre;
    db::Table Observ;
    db::Table Observ2;
    db::Table Decision;
    db::Table Oriont;
    db::Table Titres;
    db::Table CoofOrio;
    db::Table Lycees;
    db::Table Wilayas;

    // Staff.
    db::Table Personnels;
    db::Table Pers;
    db::Table Absences;
    db::Table AbsPers;
    db::Table Retards;
    db::Table Rdt;
    db::Table Carriere;
    db::Table Remuns;
    db::Table Rem;
    db::Table Allocs;
    db::Table Aloc_Bar;
    db::Table Bar_Ech;
    db::Table Bar_Notes;
    db::Table BoujBar;
    db::Table Visas;
    db::Table Choix;
    db::Table HSup;
    db::Table Positions;
    db::Table charges;

    // Teaching structure.
    db::Table Divs;
    db::Table Divs2;
    db::Table classes;
    db::Table Classes2;
    db::Table classes3;
    db::Table ClassesG;
    db::Table matieres;
    db::Table Matieres2;
    db::Table Matieres3;
    db::Table Matieres00;
    db::Table affects;
    db::Table affects2;
    db::Table affectsCEM;
    db::Table Affects00;
    db::Table Affects00CEM;
    db::Table Q7;
    db::Table Q9;
    db::Table salles;
    db::Table Etablis;
    db::Table Foncs;
    db::Table Sub_Divs;
    db::Table Langues;

    // Timetable views of XTmp: by class, by teacher, by room.
    db::Table XTmp1;
    db::Table XTmp2;
    db::Table XTmp3;

    // Settings and the rest. IMP lives in the working folder.
    db::Table Societe;
    db::Table Prefers;
    db::Table IMP;
    db::Table Conges;
    db::Table Mat;

    // Queries with a result.
    db::Query Query3;
    db::Query Query4;
    db::Query Query1;
    db::Query Query200;
    db::Query Personns00;
    db::Query Orio_Des;
    db::Query ClassCount;
    db::Query affects22;
    db::Query SumBef;
    db::Query SumBef2;
    db::Query TCarr;

    // Statements.
    db::Query DELL1;
    db::Query DELL2;
    db::Query QT;
    db::Query DelNote_Lig;
    db::Query DelNotes;
    db::Query DelBEF;
    db::Query DelCycle;
    db::Query DelAbs;
    db::Query DelDicip;
    db::Query DelAvis;
    db::Query DelSante;
    db::Query DelANotes;
    db::Query dellavis_AbsEleves;

    // Layout upgrades of older data folders.
    db::Query Q1;
    db::Query Q2;
    db::Query Q3;
    db::Query E09;
    db::Query E10;
    db::Query E11;
    db::Query E12;
    db::Query E13;
    db::Query E14;
    db::Query P09;
    db::Query P10;
    db::Query P11;
    db::Query P12;
    db::Query P13;
    db::Query P14;
    db::Query Q4;
    db::Query Q5;

    // Data sources.
    db::DataSource S_Eleves;
    db::DataSource S_ElevesTous;
    db::DataSource S_Eleves7;
    db::DataSource S_Entrees;
    db::DataSource S_Sorties;
    db::DataSource S_Sortie7;
    db::DataSource S_Sante;
    db::DataSource S_Diciplin;
    db::DataSource S_AbsEleves;
    db::DataSource S_Avis;
    db::DataSource S_Ages;
    db::DataSource S_Eleve;
    db::DataSource S_Notes;
    db::DataSource S_Table1;
    db::DataSource S_NotesOr;
    db::DataSource S_Note_Lig;
    db::DataSource S_Table2;
    db::DataSource S_BEF;
    db::DataSource S_BEF2;
    db::DataSource S_Status;
    db::DataSource S_Ecoles;
    db::DataSource S_Cems;
    db::DataSource S_Pauvre;
    db::DataSource S_Observ;
    db::DataSource S_Observ2;
    db::DataSource S_Decision;
    db::DataSource S_Oriont;
    db::DataSource S_Titres;
    db::DataSource S_CoofOrio;
    db::DataSource S_Lycees;
    db::DataSource S_Wilayas;

    db::DataSource S_Personnels;
    db::DataSource S_Pers;
    db::DataSource S_Absences;
    db::DataSource S_AbsPers;
    db::DataSource S_Retards;
    db::DataSource S_Rdt;
    db::DataSource S_Carriere;
    db::DataSource S_Remuns;
    db::DataSource S_Rem;
    db::DataSource S_Allocs;
    db::DataSource S_Aloc_Bar;
    db::DataSource S_Bar_Ech;
    db::DataSource S_Bar_Notes;
    db::DataSource S_BoujBar;
    db::DataSource S_Visas;
    db::DataSource S_Choix;
    db::DataSource S_HSup;
    db::DataSource S_Positions;
    db::DataSource S_Charges;

    db::DataSource S_Divs;
    db::DataSource S_Divs2;
    db::DataSource S_classes;
    db::DataSource S_Classes2;
    db::DataSource S_classes3;
    db::DataSource S_matieres;
    db::DataSource S_Matieres2;
    db::DataSource S_Matieres3;
    db::DataSource S_Matieres00;
    db::DataSource S_affects;
    db::DataSource S_affects2;
    db::DataSource S_affectsCEM;
    db::DataSource S_Affects00;
    db::DataSource S_salles;
    db::DataSource S_Etablis;
    db::DataSource S_Foncs;
    db::DataSource S_Sub_Divs;
    db::DataSource S_Langues;
    db::DataSource S_XTmp1;
    db::DataSource S_XTmp2;
    db::DataSource S_XTmp3;

    db::DataSource S_Societe;
    db::DataSource S_Prefers;
    db::DataSource S_Conges;
    db::DataSource S_Mat;

    db::DataSource QSource1;
    db::DataSource QSource3;
    db::DataSource QSource4;
    db::DataSource S_Query200;
    db::DataSource S_Personns00;
    db::DataSource S_Orio_Des;
    db::DataSource S_TCarr;
    db::DataSource S_ClassCount;

    // The pupils filter in force on eleves: "GROUPE<>100", "GROUPE=1" or "GROUPE=2".
    QString FiltreEleves;
    // Shared scratch date; callers fill it, never cleared.
    DateWords DateDuJour;

private:
    void setUpPupils();
    void setUpGrades();
    void setUpReferences();
    void setUpStaff();
    void setUpStructure();
    void setUpTimetable();
    void setUpSettings();
    void setUpQueries();
    void setUpSources();
    void setUpGradeRules();
    void setUpTimetableRules();
    void setUpStructureRules();
    void setUpPupilRules();
    void setUpStaffRules();

    // Component set-up: name, table, order (index fields), filtered on with an empty filter.
    void table(db::Table &dataset, const QString &name, const QString &tableName,
               const QString &indexFieldNames = {});
    void query(db::Query &dataset, const QString &name, const QStringList &lines);
    static void link(db::Dataset &detail, db::DataSource &master, const QString &masterFields);
    static void source(db::DataSource &source, db::Dataset &dataset, bool autoEdit = true);
    // A lookup field named name: keyFields of dataset matched to lookupKeys of from, giving
    // result. Its type is the result field's in the table layouts, or type when from is a
    // query.
    // Declared once every component knows its table (addLookups).
    void lookup(db::Dataset &dataset, const QString &name, const QString &keyFields,
                db::Dataset &from, const QString &lookupKeys, const QString &result,
                db::FieldType type = db::FieldType::Unknown, int size = 0);
    void addLookups();
    // Calculated fields: "Class:A10", "Mm1:N", "TOTAL:I", "JJ:S", "dcatact:D".
    static void calculated(db::Dataset &dataset, const QStringList &fields);

    // Closed one by one before a disconnection and at program end.
    QList<db::Dataset *> disconnectOrder();
    QList<db::Dataset *> destroyOrder();

    // Every table and query, in the order they were set up.
    QList<db::Dataset *> m_datasets;
    struct PendingLookup
    {
        db::Dataset *dataset;
        QString name;
        QString keyFields;
        db::Dataset *from;
        QString lookupKeys;
        QString result;
        db::FieldType type;
        int size;
    };
    QList<PendingLookup> m_lookups;

    int savedLevel = 0;
    int savedClass = 0;
    // What Sum_Notes totals when it opens, read when a grade line is stored.
    data::GradeTotals gradeTotals;

    // Grade lines, results sheets and their rules (Data1_gradeRules*.cpp).
    int schoolYear();
    std::vector<data::Distinction> distinctions(bool unfiltered);
    void gradeMarkValidate(db::Field &mark, int term, char kind);
    void gradeMarkChange(db::Field &mark, int term, char kind);
    void gradeMarkerChange(db::Field &marker, int term, char kind);
    void gradeExemptionChange(db::Field &remark, int term);
    void gradeLineOpen(db::Dataset &lines);
    void sheetCalcFields(db::Dataset &sheet, data::SheetView view);

    // A pupil changing level or class (Data1_pupilRules.cpp).
    void movePupilRecords(db::Dataset &pupils, int level, int classNumber);
    void removePupilPhoto(db::Dataset &pupils);
    bool postingPupil = false;
};

extern TData1 *Data1;

// The start-up creates the module after the login and destroys it at program end.
TData1 *createData1();
void destroyData1();
