/*
 * Sets up the attendance list, the current pupil's grade lines and two stream rankings over
 * Data1's database. The constructor defines links, lookups, calculated fields, formats and SQL but
 * opens none of the four datasets; that is left to the code using them. Lookups and the master
 * link hold pointers into Data1, so Data1 must exist before an object is made. The destructor
 * closes the datasets while those tables are still there.
 */
#include "orientation/DataCalc1.h"

#include "data/Data1.h"
#include "data/OrientationLines.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"

#include <tuple>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Members are built in the order the class declares them, where each data source follows its
// dataset. Keep that order: a source is given the address of a dataset that must already exist.
TDataCalc1::TDataCalc1()
    : PvAdmiss(&Data1->Data, s("PvAdmiss"))
    , S_PvAdmiss(&PvAdmiss)
    , Note_Lig(&Data1->Data, s("Note_Lig"))
    , S_Note_Lig(&Note_Lig)
    , Lettre(&Data1->Data)
    , S_Lettre(&Lettre)
    , Science(&Data1->Data)
    , S_Science(&Science)
{
    PvAdmiss.setName(s("PvAdmiss"));
    PvAdmiss.setIndexFieldNames(s("N"));
    db::Table &staff = Data1->Pers;
    // Each attendance row holds two members, so each pass adds one set of fields by suffix: with
    // "1", Mat1 is searched in the staff's Mat and feeds Nom1, Fonc1, NomMatiere1 and Poste1.
    for (const char *k : {"1", "2"}) {
        const QString n = QString::fromLatin1(k);
        PvAdmiss.addLookupField(s("Nom") + n, db::FieldType::Alpha, 40, &staff, s("Mat") + n,
                                s("Mat"), s("NomPrenom"));
        PvAdmiss.addLookupField(s("Fonc") + n, db::FieldType::Alpha, 40, &staff, s("Mat") + n,
                                s("Mat"), s("Cadre"));
        PvAdmiss.addLookupField(s("NomMatiere") + n, db::FieldType::Alpha, 30, &staff,
                                s("Mat") + n, s("Mat"), s("Matiere"));
        PvAdmiss.addCalculatedField(s("Poste") + n, db::FieldType::Alpha, 80);
    }
    PvAdmiss.onCalcFields = [](db::Dataset &rows) {
        for (const char *k : {"1", "2"}) {
            const QString n = QString::fromLatin1(k);
            // A number that matches nobody shows no post, not the two blanks alone.
            const QString grade = rows.field(s("Fonc") + n).asString();
            const QString subject = rows.field(s("NomMatiere") + n).asString();
            rows.field(s("Poste") + n)
                .setValue(grade.isEmpty() && subject.isEmpty() ? QString()
                                                               : grade + s("  ") + subject);
        }
    };

    Note_Lig.setName(s("Note_Lig"));
    // The index starts with the three fields of the master link, so one pupil's lines lie
    // together, sorted by Order and then by Matiere.
    Note_Lig.setIndexFieldNames(s("Mat;Niv;NumClass;Order;Matiere"));
    Note_Lig.setMasterSource(&Data1->S_Table1, s("Mat;Niv;NumClass"));
    Note_Lig.addLookupField(s("NomMatiere"), db::FieldType::Alpha, 60, &Data1->Matieres2,
                            s("Matiere"), s("NumMat"), s("NomAr"));
    for (const char *name : {"Class", "cm1", "cm2", "cm3", "Mm1", "Mm2", "Mm3", "C13", "C23",
                             "C33", "MCF1", "MCF2", "MCF3", "MmA0", "MmA", "MACF", "MC2", "MC",
                             "ML2", "MS2", "ML", "MS"}) {
        const QString field = QString::fromLatin1(name);
        const bool label = field == QLatin1String("Class");
        Note_Lig.addCalculatedField(field, label ? db::FieldType::Alpha : db::FieldType::Number,
                                    label ? 10 : 0);
    }
    // The values come from the shared data::orientationLineCalcFields. A change of formula belongs
    // there, and the field names added above must stay in step with it.
    Note_Lig.onCalcFields = [](db::Dataset &lines) { data::orientationLineCalcFields(lines); };
    for (const char *name : {"M3am", "MC2", "MC", "ML2", "MS2", "ML", "MS"})
        Note_Lig.field(QString::fromLatin1(name)).displayFormat = s("0.00");
    for (const char *name : {"Mm1", "Mm2", "Mm3", "MmA"})
        Note_Lig.field(QString::fromLatin1(name)).displayFormat = s("00.00");

    // One statement serves both rankings. For Lettre, %1 becomes ML and %2 becomes 11, giving
    // "(D1.ML) as M" and "N_ChoixEleve1=11"; Science takes MS and 12. Both expose the score as M,
    // so the same display format and grid column fit either.
    for (auto [ranking, score, wish] : {std::tuple{&Lettre, "ML", "11"},
                                        std::tuple{&Science, "MS", "12"}}) {
        ranking->setName(ranking == &Lettre ? s("Lettre") : s("Science"));
        // Only the fourth year sits the council these rankings are sent after.
        ranking->setSql(s("Select D.Nom, D.Prenom, D1.N_ChoixFinal, D1.N_Lyce, D1.N_ChoixEleve1,\n"
                          "(D1.%1) as M\n"
                          "From Eleves D, Notes D1\n"
                          "where D1.Mat=D.Mat\n"
                          "and D1.N_ChoixEleve1=%2\n"
                          "and D1.N_DesConsProf=1 and D1.Niv=4\n"
                          "ORDER BY M desc, D1.Mat")
                            .arg(QLatin1String(score), QLatin1String(wish)));
        ranking->addLookupField(s("ChoixFinal"), db::FieldType::Alpha, 80, &Data1->Orio_Des,
                                s("N_ChoixFinal"), s("Num"), s("Label"));
        ranking->addLookupField(s("LYCE"), db::FieldType::Alpha, 30, &Data1->Lycees,
                                s("N_Lyce"), s("Num"), s("Label"));
        ranking->field(s("M")).displayFormat = s("0.00");
    }
}

TDataCalc1::~TDataCalc1()
{
    // An exception leaving a destructor would end the program, so the closing runs through
    // runQuietly.
    db::runQuietly([&] {
        Lettre.close();
        Science.close();
        Note_Lig.close();
        PvAdmiss.close();
    });
}

void TDataCalc1::postPvAdmiss()
{
    if (!PvAdmiss.isActive())
        return;
    // Only a row being typed is stored: putting an empty table in edit would append a blank
    // member row.
    if (PvAdmiss.state() != db::State::Browse)
        PvAdmiss.post();
}
