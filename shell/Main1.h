#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/MainWindow.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QToolBar;
class QWidget;

// The main window: the MDI frame of the whole program and the state every other window reads
// (base folder, interface colour, archive and menu modes, installation kind, photo switch),
// with cursors of its own over the shared tables so that the data module's cursors stay where
// the windows left them.
class TMain1 : public ui::MainWindow
{
    Q_OBJECT

public:
    explicit TMain1(QWidget *parent = nullptr);
    ~TMain1() override;

    // The base folder: the folder that holds DATA and PHOTOS (working folder or the share).
    QString Memo1;
    // The interface colour as colour text.
    QString Memo3;
    // Scratch text a menu handler keeps a query's SQL in while a dialog changes it.
    QString Memo6;
    // SQL of the pupils present on 1 October (Octobre2 ordered by Ordre).
    QStringList Octobre1;
    QStringList Octobre2;
    // 1 while a past school year is open.
    int ModeArchive = 0;
    // 2 school management; 1 or 3 administration.
    int ModeMenu = 1;
    // 1 local installation, 3 network workstation.
    int TypeInstallation = 0;
    // 1: pictures of pupils and staff load by themselves.
    int PhotoAuto = 0;
    // An empty picture, to clear a picture control.
    QImage Photo;

    // The current folder when the window was made (the working folder).
    QString workingFolder() const { return m_workingFolder; }
    // The drive letter of the working folder, for the backups.
    QChar drive() const { return m_drive; }

    // "\\<file server>\VESKAN".
    static QString shareFolder();
    // The data folder by installation kind: base folder or share, then "\DATA".
    QString dataFolder() const;

    QWidget *Panel300 = nullptr;
    QToolBar *toolbar2 = nullptr;
    QToolBar *toolbar3 = nullptr;

    // Cursors of the window's own (on the school database once the data module exists).
    db::Table eleves;
    db::Table Notes;
    db::Table Note_Lig;
    db::Table Classes;
    db::Table Divs;
    db::Table Table1;
    db::Table Table2;
    // On the base folder's DATA, set by the start dialog.
    db::Table Societe;
    // The workstation record, in the installation folder.
    db::Table Protocol;
    db::Query dell_abs;

    db::DataSource S_Classes;
    db::DataSource S_Divs;
    db::DataSource S_eleves;
    db::DataSource S_Notes;
    db::DataSource S_Protocol;

    // Puts the window's school cursors on the data module's database.
    void attachSchool(db::Database *school);
    // Opens the workstation record, creating it in the installation folder when missing.
    void openProtocol();

    // Menus and toolbars of a module: 1 school management (ModeMenu 2), 2 administration
    // (ModeMenu 3).
    void showModule(int module);
    // The automatic-photo items, once the menus have them, show PhotoAuto.
    void showPhotoAuto();

    // The data module back in its neutral state.
    void Desactive();
    // Upgrades and reopens the data module on the folder its database points at.
    void Opendata(QWidget *form = nullptr);
    // Leaves a past school year for the current one.
    void retour();
    // Both exit buttons (SB02, SB03) with this caption run this handler.
    void pointExitButtons(const QString &caption, const QString &handler);
    // Head counts of every class, of all pupils / of the pupils filter in force.
    void CalculeNormale(QObject *sender = nullptr);
    void GCalculeNormale();
    // "Mots de Passe": the access-codes window behind the director's code.
    void Outils04Click();

    // Backups: the day's archive of the data folder on exit (older ones pruned) and by hand
    // into ManuelSave. A failure is told, never passed over.
    void exitBackup();
    void Outils01Click();
    // Starts a program and waits for its end, the windows kept alive; always -1.
    int LanceEtAttend(const QString &file, const QString &parameters);
    // F7: rows of the level, class and grade tables with an empty key or without their pupil
    // removed, in one transaction; returns how many.
    int Action3Execute();
    // F8: stored picture paths cut to their file name.
    void Action1Execute();

    // Layout upgrades of older data folders, each failure ignored as the groups say.
    void upgradeGradeTables();
    void upgradeAbsenceTables();
    void upgradeSettingsTable();
    // Widens the access-code fields of an older data folder so that they hold a hash.
    void widenAccessCodes();

private:
    void installRepairKeys();
    void createPictureFolders();
    void chooseBaseFolder();
    void countClasses(const QString &prefix);
    void observationFieldRule();

    QString m_workingFolder;
    QChar m_drive;
};

extern TMain1 *Main1;
