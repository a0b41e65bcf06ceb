// The grade datasets: results sheets, grade lines and certificate-exam marks, on the pupil side
// (eleves → Notes → Note_Lig, Sum_Notes) and on the class side (Classes2 → Table1, Table2).
#include "data/Data1.h"

namespace {

// The names are decoded as UTF-8 because some are not plain ASCII, such as ObsConseillé.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Declares the cursors, their master links and their lookup and calculated fields. It has to come
// before setUpGradeRules, which finds fields such as Mm1 by name to give them formats, and the
// calculation handlers write to the names listed here. Renaming a field therefore means changing
// both places.
void TData1::setUpGrades()
{
    const QString mat = QStringLiteral("Mat");
    const QString num = QStringLiteral("Num");
    const QString label = QStringLiteral("Label");

    // Code labels that every results-sheet cursor shows.
    const auto sheetLabels = [&](db::Dataset &sheet) {
        // For t = 2 this shows Ijaza2 as the label of code N_Ijaza2 in Titres, and ObsConsProf2
        // and ObsConseillé2 as labels of their codes in Observ.
        for (int t = 1; t <= 3; ++t) {
            const QString n = QString::number(t);
            lookup(sheet, s("Ijaza") + n, s("N_Ijaza") + n, Titres, num, label);
            lookup(sheet, s("ObsConsProf") + n, s("N_ObsConsProf") + n, Observ, num, label);
            lookup(sheet, s("ObsConseillé") + n, s("N_ObsConseillé") + n, Observ, num, label);
        }
        // The code field is the shown name with N_ in front, so ChoixFinal is the label of
        // N_ChoixFinal; a new entry must keep to that pattern.
        for (const char *choice : {"ChoixEleve1", "ChoixEleve2", "ChoixCons1", "ChoixCons2",
                                   "ChoixFinal", "choixT1T2", "PreOrio"}) {
            lookup(sheet, s(choice), s("N_") + s(choice), Orio_Des, num, label,
                   db::FieldType::Alpha, 80);
        }
        lookup(sheet, s("Lyce"), s("N_Lyce"), Lycees, num, label);
    };

    // The current pupil's results sheet.
    table(Notes, s("Notes"), s("Notes"), s("Mat;Niv;NumClass"));
    // Moving in eleves moves Notes to that pupil's sheet, and through S_Notes the grade lines and
    // totals. NotesBeforePost tests for this master before it copies the name.
    link(Notes, S_Eleves, mat);
    sheetLabels(Notes);
    // The label of the stored decision code, kept apart from DesConsProf, which sheetCalcFields
    // fills with derived text.
    lookup(Notes, s("DesConsProf2"), s("N_DesConsProf"), Decision, num, label);
    // rewriteResultsSheet reads the pupil's exemption from this lookup.
    lookup(Notes, s("Disponse"), mat, ElevesTous, mat, s("Disponse"));
    calculated(Notes, {s("Class:A10"), s("Mm1:N"), s("Mm2:N"), s("Mm3:N"), s("MmA:N"),
                       s("M_Pass:N"), s("DesConsProf:A40"), s("MmA0:N"), s("SCoofR2:N")});

    // The results sheets of the class current in Classes2.
    table(Table1, s("Table1"), s("Notes"), s("Niv;NumClass;Mat"));
    // The link covers the first two columns of the index, so the pupils of the class come in order
    // of Mat, its third column.
    link(Table1, S_Classes2, s("Niv;NumClass"));
    sheetLabels(Table1);
    lookup(Table1, s("DesConsProf2"), s("N_DesConsProf"), Decision, num, label);
    // The pupil's own fields; sys first, since sysnom is looked up by it.
    for (const char *name :
         {"Dtness", "Ness", "AnnNess", "Nom", "Prenom", "LieuNess", "adresse", "FoncPere",
          "FoncMere", "TypeAndicap", "TypeMalade", "Langue1", "Ordre", "sys", "ReClass", "sex",
          "FrereMas", "FrereFim", "Classement", "Madm7", "Note5", "Natio", "NomFr",
          "PrenomFr"}) {
        lookup(Table1, s(name), mat, ElevesTous, mat, s(name));
    }
    lookup(Table1, s("Disp"), mat, ElevesTous, mat, s("Disponse"));
    lookup(Table1, s("Disponse"), mat, ElevesTous, mat, s("Disponse"));
    lookup(Table1, s("NumDosBEF"), mat, ElevesTous, mat, s("Numdosbef"));
    lookup(Table1, s("sysnom"), s("sys"), Status, num, label);
    // Read from eleves and not from ElevesTous like the other pupil fields, so it depends on the
    // rows eleves holds at the time.
    lookup(Table1, s("C_W_N"), mat, eleves, mat, s("C_W_N"));
    // SCoof, SNote1 and SNote2 come from summing cursors that do not follow a posted mark by
    // themselves; BEFAfterPost reopens them.
    lookup(Table1, s("SCoof"), mat, SumBef, mat, s("Coof"), db::FieldType::Number);
    lookup(Table1, s("SNote1"), mat, SumBef, mat, s("Note"), db::FieldType::Number);
    lookup(Table1, s("SNote2"), mat, SumBef2, mat, s("Note"), db::FieldType::Number);
    lookup(Table1, s("MatChoix"), s("N_DesisFinal"), Matieres2, s("NumMat"), s("NomAr"));
    // Table1CalcFields writes to these by name: the sheet values through sheetCalcFields, then the
    // average, sums, province and birth texts.
    calculated(Table1, {s("Class:A10"), s("DateNess:A10"), s("Mm1:N"), s("Mm2:N"), s("Mm3:N"),
                        s("MmA:N"), s("M_Pass:N"), s("DesConsProf:A30"), s("Moy:N"), s("SF:N"),
                        s("wilaya:A60"), s("SNote:N"), s("JJ:S"), s("MM:S"), s("AA:S"),
                        s("MmA0:N"), s("ReClass2:A10"), s("SCoofR2:N"), s("ADtNess:A20")});
    // Day and month of birth as the lists print them: 05/03.
    for (const char *name : {"JJ", "MM", "AA"})
        Table1.field(s(name)).displayFormat = s("00");
    // Its calculation also leaves the birth date in the date words (see Table1CalcFields):
    // computed on each move, not only when a field is read.
    Table1.setEagerCalcFields(true);

    // Every fourth-year results sheet in order of final orientation.
    table(NootesOr, s("NootesOr"), s("Notes"), s("N_ChoixFinal;Mat"));
    // Keeps the fourth level out of all classes together; this cursor has no master link, so a
    // move in Classes2 does not narrow it.
    NootesOr.setFilter(s("Niv=4"));
    sheetLabels(NootesOr);
    // Here DesConsProf is a plain label lookup, where Notes and Table1 calculate it.
    lookup(NootesOr, s("DesConsProf"), s("N_DesConsProf"), Decision, num, label);
    lookup(NootesOr, s("C_W_N"), mat, eleves, mat, s("C_W_N"));
    // DateNess is the pupil's birth-date text, itself calculated.
    lookup(NootesOr, s("DateNess"), mat, ElevesTous, mat, s("DateNess"),
           db::FieldType::Alpha, 10);
    for (const char *name :
         {"Nom", "Prenom", "LieuNess", "adresse", "FoncPere", "FoncMere", "TypeAndicap",
          "TypeMalade", "Langue1", "Ordre", "sys", "ReClass", "sex", "FrereMas", "FrereFim"}) {
        lookup(NootesOr, s(name), mat, ElevesTous, mat, s(name));
    }
    lookup(NootesOr, s("sysnom"), s("sys"), Status, num, label);
    // M1 to M3 and MA carry the names of stored columns of the sheet but are calculated on this
    // cursor, and sheetTargets picks these names for the stream view.
    calculated(NootesOr, {s("Class:A10"), s("M1:N"), s("M2:N"), s("M3:N"), s("MA:N"),
                          s("M_Pass:N"), s("M_Pass2:N"), s("MmA0:N")});

    // Grade lines: subject name and teacher everywhere, the rest by cursor.
    const auto subjectAndTeacher = [&](db::Dataset &lines) {
        lookup(lines, s("NomMatiere"), s("Matiere"), Matieres2, s("NumMat"), s("NomAr"));
        // NomPrenom is calculated on Pers.
        lookup(lines, s("NomProf"), s("Profs"), Pers, mat, s("NomPrenom"),
               db::FieldType::Alpha, 40);
    };
    // The mark texts shared by Note_Lig and Sum_Notes. Table2 has none of them, and
    // Sum_NotesAfterOpen turns them off when it only adds up figures.
    const QStringList lineMarks = {s("BB1:A5"), s("DD1:A5"), s("CC1:A5"), s("BB2:A5"),
                                   s("DD2:A5"), s("CC2:A5"), s("BB3:A5"), s("DD3:A5"),
                                   s("CC3:A5")};

    table(Note_Lig, s("Note_Lig"), s("Note_Lig"), s("Mat;Niv;NumClass;Matiere"));
    // The lines follow the results sheet and not eleves directly, so a pupil without a sheet shows
    // no lines.
    link(Note_Lig, S_Notes, mat);
    subjectAndTeacher(Note_Lig);
    for (const char *name : {"Disponse", "Nom", "Prenom"})
        lookup(Note_Lig, s(name), mat, ElevesTous, mat, s(name));
    for (int level = 1; level <= 4; ++level) {
        // The coefficient of the subject at each of the four levels. gradeMarkChange copies the
        // one for the line's level into the term: with Niv 3 and a mark typed in term 2, CF3 goes
        // to Coof2.
        lookup(Note_Lig, s("CF") + QString::number(level), s("Matiere"), Matieres3,
               s("NumMat"), s("Coof") + QString::number(level));
    }
    // Note_LigBeforePost copies C_L and C_S as whole numbers into the stored Coof_L and Coof_S, so
    // a stored line keeps the coefficients of the moment it was posted.
    lookup(Note_Lig, s("C_L"), s("Matiere"), CoofOrio, s("NumMat"), s("Coof_L"));
    lookup(Note_Lig, s("C_S"), s("Matiere"), CoofOrio, s("NumMat"), s("Coof_S"));
    calculated(Note_Lig, QStringList{s("Class:A10"), s("Mm1:N"), s("Mm2:N"), s("Mm3:N"),
                                     s("MmA:N"), s("MCF1:N"), s("MCF2:N"), s("MCF3:N"),
                                     s("MACFA:N")}
                             + lineMarks
                             + QStringList{s("MAA:N"), s("cm1:N"), s("cm2:N"), s("cm3:N"),
                                           s("C13:N"), s("C23:N"), s("C33:N"), s("Mc2:N"),
                                           s("Mc:N"), s("ML:N"), s("MS:N"), s("ML2:N"),
                                           s("MS2:N"), s("NomPreNom:A60"), s("MmA0:N"),
                                           s("MACFR:N")});

    table(Table2, s("Table2"), s("Note_Lig"), s("Niv;NumClass"));
    // Linked to the class and not to Table1, so it holds the lines of all pupils of the class,
    // whichever pupil Table1 is on.
    link(Table2, S_Classes2, s("Niv;Numclass"));
    for (const char *name : {"nom", "prenom", "ReClass", "Disponse"})
        lookup(Table2, s(name), mat, ElevesTous, mat, s(name));
    subjectAndTeacher(Table2);
    // The weighted yearly value is named MACF here, and Table2CalcFields passes that name to
    // writeLine; on the two other line cursors the field is MACFA.
    calculated(Table2, {s("Class:A10"), s("Mm1:N"), s("Mm2:N"), s("Mm3:N"), s("MmA:N"),
                        s("MCF1:N"), s("MCF2:N"), s("MCF3:N"), s("MACF:N"), s("Mc2:N"),
                        s("Mc:N"), s("ML:N"), s("MS:N"), s("ML2:N"), s("MS2:N"),
                        s("MmA0:N")});

    // A second cursor over the current pupil's grade lines, for the results-sheet totals.
    table(Sum_Notes, s("Sum_Notes"), s("Note_Lig"), s("Mat;Niv;NumClass"));
    // The totals must take in all the pupil's lines, so no filter is applied here, whatever
    // Note_Lig shows.
    Sum_Notes.setFiltered(false);
    link(Sum_Notes, S_Notes, mat);
    subjectAndTeacher(Sum_Notes);
    // Sum_NotesAfterOpen reads this once, on the current row, and applies it to all the lines,
    // since the exemption belongs to the pupil.
    lookup(Sum_Notes, s("Disponse"), mat, ElevesTous, mat, s("Disponse"));
    calculated(Sum_Notes, QStringList{s("Class:A10")} + lineMarks
                              + QStringList{s("MAA:N"), s("cm1:N"), s("cm2:N"), s("cm3:N"),
                                            s("C13:N"), s("C23:N"), s("C33:N"), s("Mm1:N"),
                                            s("Mm2:N"), s("Mm3:N"), s("MmA:N"), s("MCF1:N"),
                                            s("MCF2:N"), s("MCF3:N"), s("MACFA:N"),
                                            s("Mc2:N"), s("Mc:N"), s("ML:N"), s("MS:N"),
                                            s("ML2:N"), s("MS2:N"), s("MA0:N"), s("MmA0:N"),
                                            s("MACFR:N")});

    // Certificate-exam marks: of Table1's pupil, of the pupil file's pupil, and a spare copy.
    table(BEF, s("BEF"), s("BEF"), mat);
    BEF.setFiltered(false);
    // Following Table1 is what lets BEFAfterPost take the pupil from Table1's current row.
    link(BEF, S_Table1, mat);
    table(BEF2, s("BEF2"), s("BEF"), mat);
    BEF2.setFiltered(false);
    link(BEF2, S_Eleves, mat);
    for (db::Table *marks : {&BEF, &BEF2}) {
        lookup(*marks, s("NomMatiere"), s("Matiere"), Matieres2, s("NumMat"), s("NomAr"));
        calculated(*marks, {s("Class:A10")});
    }
    // Has neither master link nor lookups, so moving to another pupil or class does not move it.
    table(BEF3, s("BEF3"), s("BEF"), mat);
}
