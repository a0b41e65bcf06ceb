// The three views of the timetable table XTmp: by class, by teacher and by room.
#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void TData1::setUpTimetable()
{
    const QString mat = s("Mat");
    // The slots key the subject on its P6, kept equal to NumMat by the subjects window.
    // Looked-up names are cut to the lengths the timetable sheets print.
    const auto subject = [&](db::Dataset &view) {
        lookup(view, s("Matiere2"), s("NumMat"), Matieres2, s("P6"), s("NomAr"),
               db::FieldType::Alpha, 30);
    };
    const auto name = [&](db::Dataset &view, const char *field, const char *key,
                          const char *result, int length) {
        lookup(view, s(field), s(key), Pers, mat, s(result), db::FieldType::Alpha, length);
    };

    table(XTmp1, s("XTmp1"), s("XTmp"), s("Niv;Numclass;Num;ProfMat"));
    link(XTmp1, S_classes3, s("Niv;Numclass"));
    subject(XTmp1);
    name(XTmp1, "Prof2", "ProfMat", "NomPrenom", 40);
    name(XTmp1, "NomProf", "ProfMat", "Nom", 20);
    name(XTmp1, "NomPrenomProf", "ProfMat", "NomPrenom", 20);
    name(XTmp1, "ANomProf", "ProfMat", "NomPrenom2", 20);
    name(XTmp1, "GNomProf", "GProfMat", "NomPrenom2", 20);
    name(XTmp1, "YNomProf", "YProfMat", "NomPrenom2", 20);
    calculated(XTmp1, {s("Class:A40"), s("Matiere:A40"), s("Prof:A40"), s("Mat1:A20"),
                       s("Mat2:A20"), s("Mat3:A20"), s("Salle:A20")});

    table(XTmp2, s("XTmp2"), s("XTmp"), s("ProfMat;Num"));
    link(XTmp2, S_Personnels, mat);
    subject(XTmp2);
    name(XTmp2, "Prof", "ProfMat", "NomPrenom", 40);
    calculated(XTmp2, {s("Class:A40"), s("Matiere:A60")});

    table(XTmp3, s("XTmp3"), s("XTmp"), s("numsall;Num"));
    link(XTmp3, S_salles, s("Numsall"));
    subject(XTmp3);
    name(XTmp3, "NomProf", "ProfMat", "Nom", 20);
    name(XTmp3, "NomPrenomProf", "ProfMat", "NomPrenom", 20);
    name(XTmp3, "ANomProf", "ProfMat", "Nom", 20);
    name(XTmp3, "GNomProf", "GProfMat", "Nom", 20);
    name(XTmp3, "YNomProf", "YProfMat", "Nom", 20);
    calculated(XTmp3, {s("Class:A40"), s("Mat1:A20"), s("Mat2:A20"), s("Mat3:A20"),
                       s("Prof:A40"), s("Matiere:A30")});
}
