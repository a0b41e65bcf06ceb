#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "pupils/MoveWindow.h"

#include <QList>

#include <functional>

class QLabel;
class QWidget;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace ui {
class DbEdit;
class DbLookupComboBox;
class DbRadioGroup;
} // namespace ui

// The register of the pupils who join the school, or change their regime, during the year:
// each admission recorded, its documents printed, then registered for good (a new pupil with
// his code, or the new regime applied). A child window of the main window made at start.
class TEntrees1 : public pupils::MoveWindow
{
    Q_OBJECT

public:
    explicit TEntrees1(QWidget *parent = nullptr);
    ~TEntrees1() override;

    // The documents of the window, given by the code that builds their reports; a button
    // whose print is not given stays disabled. The prints of one admission run with the
    // admissions filtered to it; the window gives back its period view and its row after.
    enum class Print {
        TransferList,       // "قائمة التحويلات": the admissions of the period view
        RegistrationNotice, // "إعلان عن تسجيل"
        Commitment,         // "تعهد بالتسجيل"
        TransferCard,       // "بطاقة التحويل"
        EntryDocument,      // "وثيقة الدخول"
        FileRequests,       // "طلب ملف": every previous school, no filter of the window's
        FileRequest,        // "طلب فردي"
    };
    static void setPrint(Print print, std::function<void(TEntrees1 &)> run);
    static bool hasPrint(Print print);

    // What the menu command does before showing it: the period view of the month, the
    // handlers hooked.
    void prepareForShow();
    // Every admission in the register, no period filter: what making the window does to the
    // data module (the start does it without making the window).
    static void showWholeRegister();

    void NewClick() override;
    void S_EntreesStateChange(db::DataSource &source);
    void Sys0Change();
    // The pupil whose regime changes, from the quick search.
    void PupilPickerClick();
    // "التسجيل النهائي".
    void FinalClick();
    void EntreesAfterScroll(db::Dataset &admissions);

    ui::DbLookupComboBox *Niv = nullptr;
    ui::DbLookupComboBox *NumClass = nullptr;
    ui::DbEdit *NumEntree = nullptr;
    ui::DbRadioGroup *Sys0 = nullptr;
    QLabel *Sys2Label = nullptr;
    ui::DbLookupComboBox *Sys2 = nullptr;
    QLabel *SysLabel = nullptr;
    ui::DbLookupComboBox *Sys = nullptr;
    QLabel *SchoolLabel = nullptr;
    ui::DbEdit *School = nullptr;

protected:
    void rowsRestored() override;

private:
    void hookDataModule();
    QWidget *buildPrints();
    QWidget *buildPanel();
    QWidget *buildList();
    void runPrint(Print print);
    void enablePrints(bool browsing);
    void registerTransfer();
    void changeRegime();

    QList<QWidget *> m_identity;
    // The classes of the admission's level, for its class list.
    db::Table m_classes;
    db::DataSource m_classesSource;
};

extern TEntrees1 *Entrees1;
