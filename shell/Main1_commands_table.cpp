// The one table of the main window's commands: which folder's code each runs, and what the
// shell prepares before opening a window.
#include "shell/Main1_commands.h"
#include "shell/Main1_commands_prepared.h"

#include <QHash>

namespace shell {

namespace {

// One folder's share of the menu and toolbar commands. It holds only pointers to string literals,
// which live as long as the program, so nothing here is owned or freed; commandTable() turns each
// pair of folder and handler into a CommandInfo row.
struct FolderCommands
{
    const char *folder;
    // The order is kept: commandTable() appends its rows in the order written here.
    QList<const char *> handlers;
};

// Each folder builds the windows and reports its commands open.
const QList<FolderCommands> &folderCommands()
{
    // Built on the first call and shared afterwards. Listing a handler here only describes it: the
    // constructor of MainCommands does the wiring from menuHandlers(), and isWired() tells whether
    // the command does something now. FormShow is absent because it belongs to no menu;
    // commandTable() adds it itself.
    static const QList<FolderCommands> table = {
        {"shell",
         {"SCOL1Click", "PERS1Click", "Fichier01Click", "Fichier03Click", "Fichier08Click",
          "Fichier09Click", "Fichier1200Click", "Fichier1202Click", "Fichier1203Click",
          "Fichier1204Click", "Fichier1205Click", "Fichier1206Click", "Fichier1217Click",
          "Fichier1218Click", "Fichier1214Click", "EXCEL1Click", "QuiterClick", "N1620Click",
          "N1610Click", "Scol04Click", "Scol13Click", "MISEAJOUR1Click", "Outils02Click",
          "MenuPhoto2Click", "Outils04Click", "CLOTUREClick", "SCOL2Click", "PERS2Click",
          "Outils01Click", "MenuPhoto3Click", "ASB12Click"}},
        {"structure",
         {"Fichier02Click", "Fichier10Click", "Fichier1201Click", "Fichier07Click",
          "IMPPers04Click", "RGF04Click"}},
        {"pupils",
         {"Fichier1215Click", "Fichier1216Click", "Fichier1207Click", "Fichier06Click",
          "Scol01Click", "Scol05Click", "Scol6Click", "Scol07Click", "Scol11Click",
          "Scol12Click", "N28Click", "N23Click", "N36Click", "N35Click", "N46Click",
          "ListeParClasseClick", "N80Click", "N106Click", "certificatClick", "carteClick",
          "N82Click", "N95Click", "N2Click", "FilsPersClick", "chefsclasseClick", "maladeClick",
          "andicapesClick", "N30Click", "bourseClick", "viehorparentsClick", "listeparsysClick",
          "pauvresClick", "N21Click", "N33Click", "N44Click", "RedoublantsClick", "N9Click",
          "A42Click", "A32Click", "IMPELV03Click", "IMPELV04Click", "IMPELV05Click",
          "IMPELV06Click", "IMPELV07Click", "Redoub9Click", "RenvoillesClick", "N74Click",
          "N67Click", "N41Click"}},
        {"grades",
         {"Scol08Click", "Scol09Click", "Scol10Click", "Statis02Click", "Statis03Click",
          "N37Click", "N38Click", "N39Click", "N40Click", "N8Click", "N18Click", "N20Click",
          "Statis05Click", "N81Click", "N83Click", "N84Click", "N88Click", "Statis10Click",
          "Statis11Click", "Statis12Click", "Statis13Click", "N115Click", "N116Click",
          "parmtrimClick", "N1221Click", "parMAnneeClick", "moyeneElevesClick",
          "registreResultasClick", "A41Click", "MoyeneMatiererClick", "MenuItem5Click",
          "elevesfelicitesClick", "uhrfdk1Click", "N16Click", "N117Click"}},
        {"orientation",
         {"bem01Click", "bem02Click", "bem03Click", "bem04Click", "bem5Click",
          "ListeparOrioClick", "FicheSuivieClick", "inscClick", "N42Click", "GroupeOrioClick",
          "N4Click", "A33Click", "A43Click", "ListeBEFparLangueClick", "PreOrioClick",
          "ParMAdmisClick", "ParOrioClick", "N85Click", "N114Click", "disponseClick", "N6Click",
          "N7Click", "MenuItem74Click", "tab1Click", "tab2Click", "N93Click", "N94Click",
          "N90Click", "N96Click", "N113Click", "bem07Click"}},
        {"staff",
         {"Fichier1213Click", "Fichier04Click", "Fichier05Click", "Fichier1208Click",
          "N186Click", "N185Click", "N184Click", "N214Click", "N182Click", "N213Click",
          "N180Click", "N179Click", "N177Click", "N176Click", "N174Click", "N171Click",
          "N170Click", "IMPPers05Click", "Fichier1209Click", "Fichier1210Click",
          "Fichier1211Click", "Fichier1212Click", "RGF02Click", "N168Click", "N166Click",
          "N165Click", "N1640Click", "N154Click", "N10Click", "N1520Click", "N151Click",
          "N1490Click", "N148Click", "N147Click", "N1460Click", "N143Click", "N1420Click",
          "N140Click", "N1390Click", "N136Click", "N1350Click", "N1320Click", "N1310Click",
          "N129Click", "N128Click", "N125Click", "N123Click", "N121Click", "N105Click"}},
    };
    return table;
}

// What the shell's own handlers do.
const QHash<QString, QString> &ownCommands()
{
    // Descriptive text only, nothing is dispatched from it. Keys must match the handler names
    // letter for letter: value() gives an empty string for a missing key, and commandTable() then
    // falls back to its general wording.
    static const QHash<QString, QString> table = {
        {"FormShow", "Desactive; the pending notices (TAvis1) shown modally when there are any"},
        {"SCOL1Click", "school-management mode behind its code; wrong code: a message"},
        {"SCOL2Click", "school-management mode behind its code; wrong code: silence"},
        {"PERS1Click", "administration mode behind its code; wrong code: a message"},
        {"PERS2Click", "administration mode behind its code; wrong code: silence"},
        {"MenuPhoto2Click", "automatic photos on or off, stored in the workstation record"},
        {"MenuPhoto3Click", "automatic photos on or off, stored in the workstation record"},
        {"QuiterClick", "asks, then closes the main window (exit backup, end)"},
        {"ASB12Click", "Desactive; the home screen THome1 shown"},
        {"Outils04Click", "the access-codes window behind the director's code"},
        {"Outils01Click", "the data folder archived by hand into AutoSave\\ManuelSave"},
    };
    return table;
}

} // namespace

// Joins three sources: the folder lists, the shell's own descriptions and the prepared commands.
// The list is made once, so a command or window registered later does not change it, and the
// returned reference stays valid until the program ends.
const QList<CommandInfo> &commandTable()
{
    static const QList<CommandInfo> table = [] {
        QList<CommandInfo> rows;
        // FormShow comes first and outside the loop, with its window name and its text taken as
        // given here rather than looked up among the prepared commands.
        rows.append({"FormShow", "shell", "TAvis1", ownCommands().value("FormShow")});
        for (const FolderCommands &group : folderCommands()) {
            for (const char *handler : group.handlers) {
                // The window starts empty and stays so unless a prepared command is found below.
                CommandInfo row{handler, group.folder, {}, ownCommands().value(handler)};
                // A prepared command wins over the shell's own text. Otherwise that text is kept,
                // as for QuiterClick when it has no prepared entry, and a handler with neither
                // gets the general wording.
                if (const PreparedCommand *prepared = preparedCommand(row.handler)) {
                    // This is the name in the prepared entry itself. The window really opened
                    // comes from preparedWindow(), which also looks at ModeMenu, so for staff
                    // files the two can differ.
                    row.window = prepared->window;
                    row.does = prepared->does;
                } else if (row.does.isEmpty()) {
                    row.does = "given by its folder";
                }
                rows.append(row);
            }
        }
        return rows;
    }();
    return table;
}

// Walks the table from the start and returns a copy of the first row whose handler matches
// exactly, case included; were a handler listed twice, the later row would never be found.
CommandInfo commandInfo(const QString &handler)
{
    for (const CommandInfo &row : commandTable()) {
        if (row.handler == handler)
            return row;
    }
    // An unknown handler gives a row with all four texts empty, so a caller can test whether
    // handler is empty.
    return {};
}

} // namespace shell
