/*
 * Builds the main window and prepares the cursors it owns. The constructor installs the path
 * resolver, composes the query texts, makes the menus and toolbars, links the tables and last
 * settles the base folder, Memo1, from which the data and picture folders derive. The tables have
 * no database at that point: attachSchool() gives them the school's, and openProtocol() opens the
 * installation log apart. showModule() later switches menus and toolbars between the two modules.
 */
#include "shell/Main1.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "shell/Main1_commands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenuBar>
#include <QToolBar>

TMain1 *Main1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Column list shared by both halves of the union, which must match in number and order; each half
// only has to name its table d1. PNiv and PSys are negated, so an ascending sort on them runs
// downwards: level 4 becomes -4 and comes before -3.
QStringList octobreSelect()
{
    return {s("select d1.DateEntree, d1.Ordre, d1.Sys, d1.Nom, d1.Prenom,"),
            s("d1.DtNess,d1.Ness, d1.AnnNess, d1.Natio, d1.pere, d1.FoncPere,"),
            s("d1.LieuNess,d1.Niv, d1.NumClass, d1.Adresse, d1.Resp, d1.ObsEntree,"),
            s("d1.mat, (d1.Niv*-1) as PNiv, (d1.NumClass) as PNumClass, (d1.Sys*-1) as PSys"),
            s(", d1.DateSortie, d1.NumSortie")};
}

// Every Windows-style folder the program writes goes through the system layer's resolver.
void installPathResolver()
{
    // The two work in opposite directions: one turns a program path into the path to open, the
    // other a real path into the one shown to the user.
    db::Database::setPathResolver([](const QString &path) { return sys::resolvePath(path); });
    db::setPathShower([](const QString &path) { return sys::shownPath(path); });
}

} // namespace

TMain1::TMain1(QWidget *parent)
    : ui::MainWindow(parent)
    , m_workingFolder(QDir::currentPath())
{
    // Set first, so that code called during the construction can already reach the window through
    // Main1.
    Main1 = this;
    installPathResolver();
    setObjectName(s("Main1"));
    setWindowTitle(s("VESKAN التسيير المدرسي"));
    setWindowIcon(QIcon(s(":/shell/veskan.svg")));
    setLayoutDirection(Qt::RightToLeft);
    m_drive = sys::Settings::current().driveOf(m_workingFolder);

    // Pupils in Eleves together with those in Sorties who left on or after :dt. The parameter must
    // be given a value before the query is opened.
    Octobre1 = octobreSelect() + QStringList{s("from Eleves d1"), s("UNION ALL")}
               + octobreSelect()
               + QStringList{s("from Sorties d1"),
                             s("where d1.DateSortie>=:dt and d1.sys0=0")};
    // A union takes a single Order By, after its last half, so the sorted text is the unsorted one
    // with a line added.
    Octobre2 = Octobre1 + QStringList{s("Order By  d1.Ordre")};

    // Both menu bars exist from the start; their entries come with the commands.
    auto *menu2 = new QMenuBar;
    menu2->setObjectName(s("MainMenu2"));
    menu2->setLayoutDirection(Qt::RightToLeft);
    addMenuBar(s("MainMenu2"), menu2);
    auto *menu3 = new QMenuBar;
    menu3->setObjectName(s("MainMenu3"));
    menu3->setLayoutDirection(Qt::RightToLeft);
    addMenuBar(s("MainMenu3"), menu3);
    showMenuBar(s("MainMenu2"));
    toolbar2 = addToolBar(s("toolbar2"));
    toolbar2->setObjectName(s("toolbar2"));
    toolbar3 = addToolBar(s("toolbar3"));
    toolbar3->setObjectName(s("toolbar3"));
    // Both stay hidden until showModule() picks one.
    toolbar2->hide();
    toolbar3->hide();
    // A coloured band under the menus, shown by the login.
    auto *band = new QToolBar(s("Panel300"), this);
    band->setObjectName(s("Panel300"));
    band->setMovable(false);
    band->setAutoFillBackground(true);
    QPalette colour = band->palette();
    colour.setColor(QPalette::Window, ui::colorFromNumber(4227072));
    band->setPalette(colour);
    band->setFixedHeight(6);
    addToolBarBreak();
    addToolBar(band);
    Panel300 = band;
    Panel300->hide();
    statusBar();
    // The menus and toolbars of both modes, and their commands.
    new shell::MainCommands(this);
    installRepairKeys();

    // Cursors of the window's own.
    const auto table = [](db::Table &t, const char *name, const char *tableName) {
        t.setName(s(name));
        t.setTableName(s(tableName));
        t.setFiltered(true);
    };
    table(eleves, "eleves", "eleves");
    eleves.setIndexFieldNames(s("mat"));
    table(Notes, "Notes", "Notes");
    table(Note_Lig, "Note_Lig", "Note_Lig");
    table(Classes, "Classes", "Classes");
    Classes.setIndexFieldNames(s("Niv;Numclass"));
    table(Divs, "Divs", "Divs");
    Divs.setIndexFieldNames(s("Niv"));
    // Second cursors on Notes and Note_Lig, which can move without disturbing the position of the
    // first ones.
    table(Table1, "Table1", "Notes");
    table(Table2, "Table2", "Note_Lig");
    table(Societe, "Societe", "Societe");
    Societe.setFiltered(false);
    Protocol.setName(s("Protocol"));
    Protocol.setTableName(s("Protocol"));
    dell_abs.setName(s("dell_abs"));

    S_Classes.setDataset(&Classes);
    S_Divs.setDataset(&Divs);
    S_eleves.setDataset(&eleves);
    S_Notes.setDataset(&Notes);
    S_Protocol.setDataset(&Protocol);
    // Classes then shows only the classes of the current level in Divs; its index starts with Niv,
    // the linking field.
    Classes.setMasterSource(&S_Divs, s("Niv"));

    // Must happen before the opening, since the rule leaves an open table as it is.
    Note_Lig.beforeOpen = [this](db::Dataset &) { observationFieldRule(); };
    Table2.beforeOpen = [this](db::Dataset &) { observationFieldRule(); };

    // Creation steps, in order.
    ModeArchive = 0;
    // Start value; showModule() sets 2 or 3.
    ModeMenu = 1;
    TypeInstallation = 0;
    // The file is written only when missing, so a base folder already entered in it is kept.
    const QString patch = QDir(m_workingFolder).filePath(s("PATCH.TXT"));
    if (!QFile::exists(patch)) {
        // The file object ends with this block, which flushes and closes it before the reading
        // below.
        QFile file(patch);
        if (file.open(QIODevice::WriteOnly))
            file.write(m_workingFolder.toUtf8());
    }
    {
        QFile file(patch);
        // If the file cannot be read, Memo1 keeps the value it had. Trimming removes a line end
        // that an editor may have added.
        if (file.open(QIODevice::ReadOnly))
            Memo1 = QString::fromUtf8(file.readAll()).trimmed();
    }
    Memo3 = ui::colorToText(ui::colorFromNumber(14740203));
    ui::setInterfaceColorText(Memo3);
    applyInterfaceColor();
    showPhotoAuto();
    // A picture folder that cannot be made stops the creation here: the base folder stays the
    // text of PATCH.TXT.
    if (ui::runGuarded([this] { createPictureFolders(); }, this))
        chooseBaseFolder();
}

TMain1::~TMain1()
{
    // Closed before the links go, so that unlinking reads nothing: the database may be locked
    // or gone by now, and nothing may leave a destructor.
    for (db::Table *t : {&Classes, &eleves}) {
        // Each table has its own try, so a failure on Classes still lets eleves be closed.
        try {
            t->close();
            t->setMasterSource(nullptr);
        } catch (...) {
        }
    }
    // Cleared only if it still points here, so that the pointer to another main window survives.
    if (Main1 == this)
        Main1 = nullptr;
}

void TMain1::createPictureFolders()
{
    // The parent comes first because mkdir() makes a single level; Memo1 itself must already
    // exist.
    for (const char *sub : {"\\PHOTOS", "\\PHOTOS\\ELEVES", "\\PHOTOS\\PERSO"}) {
        const QString folder = sys::resolvePath(Memo1 + s(sub));
        if (!QDir(folder).exists() && !QDir().mkdir(folder))
            throw sys::Error(
                s("Impossible de créer le répertoire %1").arg(sys::shownPath(folder)));
    }
}

// Replaces the text read from PATCH.TXT: a DATA folder under the working folder wins, otherwise
// the server's share is taken.
void TMain1::chooseBaseFolder()
{
    if (sys::directoryExists(m_workingFolder + s("\\DATA")))
        Memo1 = m_workingFolder;
    else
        Memo1 = shareFolder();
}

QString TMain1::shareFolder()
{
    // A host named SRV gives \\SRV\VESKAN.
    return s("\\\\") + sys::Settings::current().serverHost() + s("\\VESKAN");
}

QString TMain1::dataFolder() const
{
    // Installation type 3 reads from the share whatever Memo1 says; the other types use the base
    // folder.
    return (TypeInstallation == 3 ? shareFolder() : Memo1) + s("\\DATA");
}

void TMain1::attachSchool(db::Database *school)
{
    // Protocol is left out because it lives in the installation database.
    for (db::Table *t : {&eleves, &Notes, &Note_Lig, &Classes, &Divs, &Table1, &Table2})
        t->setDatabase(school);
}

void TMain1::openProtocol()
{
    // Makes repeated calls harmless.
    if (Protocol.isActive())
        return;
    const QString folder = s("D:\\VESKAN");
    // The installation folder is the program's own: make it on a new machine.
    QDir().mkpath(sys::resolvePath(folder));
    Protocol.setDatabase(&db::Database::forFolder(folder, s("install.db")));
    // A failed opening is taken to mean that the table does not exist: it is made from the schema
    // and opened again. An error in this second attempt goes to the caller.
    try {
        Protocol.open();
    } catch (const db::Error &) {
        Protocol.createTable(*schema::table(s("Protocol")));
        Protocol.open();
    }
}

void TMain1::showModule(int module)
{
    // Module 1 is the school; any other number selects the second menu bar and toolbar.
    const bool school = module == 1;
    showMenuBar(school ? s("MainMenu2") : s("MainMenu3"));
    toolbar2->setVisible(school);
    toolbar3->setVisible(!school);
    Panel300->show();
    ModeMenu = school ? 2 : 3;
    // The mode items, once the menus have them: those of the module in force checked and
    // default.
    for (const char *name : {"SCOL1", "SCOL2", "PERS1", "PERS2"}) {
        if (auto *item = findChild<QAction *>(s(name))) {
            // The first letter of the name decides: for module 1 SCOL1 and SCOL2 are checked and
            // bold, PERS1 and PERS2 are not.
            const bool on = (name[0] == 'S') == school;
            item->setChecked(on);
            QFont f = item->font();
            f.setBold(on);
            item->setFont(f);
        }
    }
}

void TMain1::showPhotoAuto()
{
    for (const char *name : {"MenuPhoto2", "MenuPhoto3"}) {
        if (auto *item = findChild<QAction *>(s(name)))
            item->setChecked(PhotoAuto == 1);
    }
}

void TMain1::observationFieldRule()
{
    // From 2018 on the three observations are stored; before, they are worked out.
    int ann1 = 0;
    // Without an open school record the year stays 0 and counts as before 2018.
    if (Data1 && Data1->Societe.isActive())
        ann1 = int(Data1->Societe.field(s("Ann1")).asInteger());
    if (Note_Lig.isActive())
        return;
    // 2017 gives calculated fields, 2018 stored ones.
    const auto kind = ann1 > 2017 ? db::FieldKind::Data : db::FieldKind::Calculated;
    for (const char *name : {"Obs1", "Obs2", "Obs3"}) {
        try {
            db::Field &f = Note_Lig.field(s(name));
            // The rule runs again before later openings, so a field already of the right kind is
            // left alone and not added twice.
            if (f.kind() == kind)
                continue;
            if (kind == db::FieldKind::Calculated)
                Note_Lig.addCalculatedField(s(name), db::FieldType::Alpha, 40);
            else
                f.setKind(kind);
        } catch (const db::Error &) {
            // A grade-line table without the observations: nothing to switch.
        }
    }
}
