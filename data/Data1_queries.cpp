// The module's SQL: totals, the teachers of a subject, code lists, certificate-exam sums,
// career totals, cascading deletions, the clean-up after connecting and the layout upgrades.
// Values always come in as parameters.
#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Deletes the rows of a pupil: the one current in eleves, whatever row asked for it.
QStringList deleteOfPupil(const char *table, const char *trailing = "")
{
    return {s("delete from ") + s(table) + s(trailing), s("where mat=:mat")};
}

} // namespace

void TData1::setUpQueries()
{
    query(Query3, s("Query3"), {s("select sum(div) as div"), s("from divs")});
    query(Query4, s("Query4"), {s("select sum(poste) as poste"), s("from fonc")});
    query(Query1, s("Query1"),
          {s("select"), s("SUM(A1) as A1,"), s("SUM( A2) as A2,"), s("SUM(A3) as A3,"),
           s("SUM(A4) as A4,"), s("SUM(Hdut) as Hdut,"), s("SUM(R_nombre) as R_nombre,"),
           s("SUM(R_autre) as R_autre,"),
           // an empty figure counts as none, as in the subject's own R_total
           s("SUM(coalesce(R_nombre, 0) + coalesce(R_autre, 0)) as TOTAL,"),
           s("sum(poste) as poste,"), s("sum(Activites) as Activites"), s("from matieres")});
    calculated(Query1, {s("R_Total:N")});

    // The teachers of the current subject; the service computation writes through it.
    query(Query200, s("Query200"),
          {s("select mat, nature, nom, prenom, Ness, AnnNet, DtNet, nummat, nummat2, postcal, "
             "ncl, "),
           s("maxdip, natio, drecrut, position1, r_nombre, r_autre, maxdut, realise, Cadre, "),
           s("hplus, hmoin, affect, eleve, affect2, lieunet, sf, Dpos, Doff, Date_ins, "
             "Note_ins, Echell, "),
           s("Dvalid1, RespMat, respmat, respmat2"), s("from personns"),
           s("where (nummat=:P6) or (nummat2=:nummat)")});
    Query200.setParamSource(&S_matieres);
    Query200.setLive(true);
    calculated(Query200, {s("DateNet:A10"), s("total:N"), s("Maxnet:N"), s("NomPrenom:A40"),
                          s("Drecrut2:D")});

    query(Personns00, s("Personns00"),
          {s("select mat, nature, nom, prenom, nummat, nummat2"), s("from Personns"),
           s("where nummat=:P6 or nummat2=:nummat")});
    Personns00.setParamSource(&S_Matieres00);
    calculated(Personns00, {s("NomPreNom:A40")});

    // Streams and decisions in one code list; a code in both is listed twice.
    query(Orio_Des, s("Orio_Des"),
          {s("SELECT  Oriont.Num, Oriont.Label"), s("FROM Oriont Oriont"), s("UNION ALL"),
           s("SELECT Decision.Num, Decision.Label"), s("FROM Decision Decision")});
    query(ClassCount, s("ClassCount"),
          {s("SELECT E.Niv, E.NumClass, COUNT(MAT) as Nombre"), s("FROM \"eleves.db\" E"),
           s("GROUP BY E.Niv, E.NumClass")});
    query(affects22, s("affects22"),
          {s("SELECT E.Niv, E.NumClass, E.Groupe, COUNT(MAT) as Nombre"),
           s("FROM \"eleves.db\" E"), s("GROUP BY E.Niv, E.NumClass, E.Groupe")});
    // The exam sums count the marked rows only, and the bonus mark is that of the pupil's own
    // optional subject (see data/ExamMarks.h).
    query(SumBef, s("SumBef"),
          {s("Select  Mat,SUM(Note*Coofbef) as Note, SUM(Coofbef) as Coof"), s("From BEF"),
           s("where Note is not null"), s("group by mat")});
    query(SumBef2, s("SumBef2"),
          {s("Select  B.Mat as Mat, B.Note as Note"), s("From BEF B, Notes N"),
           s("where B.Mat=N.Mat and B.Matiere=N.N_DesisFinal"),
           s("and (B.Matiere=80 or B.Matiere=90 or B.Matiere=110)")});
    query(TCarr, s("TCarr"),
          {s("select mat, sum(annees) as annees, sum(mois) as mois, sum(jours) as jours"),
           s("from Carriere "), s("where (mat=:mat)"), s("group by mat"), s("order by mat")});
    TCarr.setParamSource(&S_Personnels);
    calculated(TCarr, {s("aa:N"), s("mm:N"), s("jj:N")});

    // Run after every connection.
    query(DELL1, s("DELL1"),
          {s("delete from \"classes.db\" where niv is null or NumClass is null")});
    query(DELL2, s("DELL2"),
          {s("delete from \"Eleves.db\" where niv is null or NumClass is null")});
    query(QT, s("QT"), {s("ALTER TABLE \"XTmp.db\" ADD Groupe SmallInt;")});

    // The deletions of a pupil's records.
    const std::pair<db::Query *, QStringList> pupilDeletions[] = {
        {&DelNote_Lig, deleteOfPupil("Note_Lig")}, {&DelNotes, deleteOfPupil("Notes")},
        {&DelBEF, deleteOfPupil("BEF")},           {&DelCycle, deleteOfPupil("Cycle")},
        {&DelAbs, deleteOfPupil("Abs")},           {&DelDicip, deleteOfPupil("Diciplin")},
        {&DelAvis, deleteOfPupil("Avis", " ")},    {&DelSante, deleteOfPupil("Sante")},
        {&DelANotes, deleteOfPupil("ANotes")}};
    const char *deletionNames[] = {"DelNote_Lig", "DelNotes", "DelBEF",  "DelCycle", "DelAbs",
                                   "DelDicip",    "DelAvis",  "DelSante", "DelANotes"};
    for (size_t i = 0; i < std::size(pupilDeletions); ++i) {
        query(*pupilDeletions[i].first, s(deletionNames[i]), pupilDeletions[i].second);
        pupilDeletions[i].first->setParamSource(&S_Eleves);
    }
    query(dellavis_AbsEleves, s("dellavis_AbsEleves"),
          {s("delete from Avis where mat=:mat and Numabs=:Numabs")});
    dellavis_AbsEleves.setParamSource(&S_AbsEleves);

    // Columns that older data folders lack; a failure means the column is there.
    const std::pair<db::Query *, const char *> upgrades[] = {
        {&Q4, "ALTER TABLE \"NOTE_LIG.db\" ADD GROUPE SMALLINT;"},
        {&Q5, "ALTER TABLE \"NOTES.db\" ADD GROUPE SMALLINT;"},
        {&E09, "ALTER table \"Abs.DB\" ADD H09 BOOLEAN;"},
        {&E10, "ALTER table \"Abs.DB\" ADD H10 BOOLEAN;"},
        {&E11, "ALTER table \"Abs.DB\" ADD H11 BOOLEAN;"},
        {&E12, "ALTER table \"Abs.DB\" ADD C09 CHAR(8);"},
        {&E13, "ALTER table \"Abs.DB\" ADD C10 CHAR(8);"},
        {&E14, "ALTER table \"Abs.DB\" ADD C11 CHAR(8);"},
        {&P09, "ALTER table \"Absences.DB\" ADD H09 BOOLEAN;"},
        {&P10, "ALTER table \"Absences.DB\" ADD H10 BOOLEAN;"},
        {&P11, "ALTER table \"Absences.DB\" ADD H11 BOOLEAN;"},
        {&P12, "ALTER table \"Absences.DB\" ADD C09 CHAR(8);"},
        {&P13, "ALTER table \"Absences.DB\" ADD C10 CHAR(8);"},
        {&P14, "ALTER table \"Absences.DB\" ADD C11 CHAR(8);"},
        {&Q1, "ALTER TABLE \"PREFERS.db\" ADD H09 CHAR(20);"},
        {&Q2, "ALTER TABLE \"PREFERS.db\" ADD H10 CHAR(20);"},
        {&Q3, "ALTER TABLE \"PREFERS.db\" ADD H11 CHAR(20);"}};
    const char *upgradeNames[] = {"Q4",  "Q5",  "E09", "E10", "E11", "E12", "E13", "E14", "P09",
                                  "P10", "P11", "P12", "P13", "P14", "Q1",  "Q2",  "Q3"};
    for (size_t i = 0; i < std::size(upgrades); ++i)
        query(*upgrades[i].first, s(upgradeNames[i]), {s(upgrades[i].second)});
}
