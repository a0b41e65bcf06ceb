#include "data/schema/Build.h"

namespace schema::detail {

QList<Layout> settingsLayouts()
{
    return {
        // The school record: one row, no key.
        // The access codes hold salted hashes (A128).
        define("Societe", Home::Data, "",
               "Nom A200, Wilaya A30, Dreal D, Douvr D, Nccp A20, Nassur A20,"
               "Direct A30, Conselle A30, Secret A30, Ann1 I, Ann2 I,"
               "Adresse A100, SuitAd A60, Syst A10, Par A20, Commune A30, Daira A30,"
               "Ncct A128, Ncp I, Signature G, Dorigin A40, CemPasse A128, RgfPasse A128,"
               "Code_postal A5, ID_Nat A5, Direduc A60, Num I, Code_Ets A10, ID_Stat A10,"
               "PasseNote A128, T{1-5} L, DateIMP D, Anim S, Clock L,"
               "Ansnom A30, Nouvnom A30, Tel A15, Fax A15, Nact A20, Nasscult A20,"
               "Nassparent A20, Passe A6, Datecoop1 D, Datecoop2 D, Memo B, Memo1 B, Memo2 B"),
        // The options record: one row, no key. H09 to H11 came with a later upgrade.
        define("Prefers", Home::Data, "",
               "DateEntree D, Mp2 N, Mp3 N, Mp4 N, DateBEF D, Consclass{1-4}emeT{1-3} D,"
               "NoteElim A1, NoteElimVal N, NoteElimMoyene N, InscripFinale A1,"
               "AdjusteNumSortie S, NoteMin N, Examant A30, Min N, Medium N, Max N,"
               "Compo S, Arond L, MnPass3eme N, DateEntree2 D, Vac1 D, Vac2 D,"
               "H{1-8} A20, PvDate D, PvHeure A10, H09 A20, H10 A20, H11 A20"),
        // The print date of one run of a program, in the working folder.
        define("IMP", Home::Work, "", "DateImp D, Datecoop1 D, Datecoop2 D"),
        // The last login's module and the photo switch, in the installation folder.
        define("Protocol", Home::Install, "", "US S, IM S"),
    };
}

} // namespace schema::detail
