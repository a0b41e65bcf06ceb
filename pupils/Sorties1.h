#pragma once

#include "pupils/MoveWindow.h"

#include <QList>

#include <functional>

class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace ui {
class DbEdit;
class DbGrid;
class DbMemo;
} // namespace ui

// The register of the pupils who leave the school, or leave their regime, during the year,
// with what the school knows of each: each departure recorded with a copy of the pupil's
// record, its documents printed, then made final (the pupil struck off the roll with his
// grades archived, or the new regime applied) and, when needed, undone by the reintegration.
// A child window of the main window made at start.
class TSorties1 : public pupils::MoveWindow
{
    Q_OBJECT

public:
    explicit TSorties1(QWidget *parent = nullptr);
    ~TSorties1() override;

    // The documents of the window, given by the code that builds their reports; a button
    // whose print is not given stays disabled. Every print but the transfer list runs with
    // the departures filtered to the current one; the window gives back its period view and
    // its row after.
    enum class Print {
        TransferList,        // "قائمة التحويلات": the departures of the period view
        StrikeOffNotice,     // "إعلان عن شطب"
        TransferCertificate, // "شهادة الإنتقال"
        ExitDocument,        // "وثيقة الخروج"
        TransferCard,        // "بطاقة التحويل"
        SchoolCertificate,   // "شهادة مدرسية"
        AbsenceStatement,    // "طباعة كشف الغياب" of the absences page
        TermCard,            // the term card: "معاينة" (term 1) and the career page's button
    };
    static void setPrint(Print print, std::function<void(TSorties1 &)> run);
    static bool hasPrint(Print print);

    // The school-career page, given by the code that builds it: its widget, made once per
    // window, and what entering and leaving the page do (open and close its datasets).
    struct CareerPage
    {
        std::function<QWidget *(TSorties1 &window, QWidget *parent)> make;
        std::function<void(TSorties1 &window)> entered;
        std::function<void(TSorties1 &window)> left;
    };
    static void setCareerPage(CareerPage page);
    // The career page's widget once given, else nullptr.
    QWidget *careerWidget() const { return m_careerPage; }

    // The term card of the current departure for a term (1 to 3); the print reads term().
    void printTermCard(int term);
    int term() const { return m_term; }

    // Copies the pupil current in pupil into the departure being inserted or edited: his
    // record, and his regime as both the previous and the new one. Checks and posts nothing.
    static void copyPupil(db::Dataset &pupil, db::Dataset &departure);
    // The same from the data module's current pupil into its departures (CreerClick).
    void CreerClick();

    // What the menu command does before showing it: the period view of the month, the pages,
    // the handlers hooked.
    void prepareForShow();
    // Every departure in the register, no period filter: what making the window does to the
    // data module (the start does it without making the window).
    static void showWholeRegister();

    void NewClick() override;
    void PupilPickerClick();
    void S_SortiesStateChange(db::DataSource &source);
    void S_SanteStateChange(db::DataSource &source);
    void HealthPostClick();
    void HealthCancelClick();
    void PageControl1Change();
    // "الحـــذف النهائي" and "إعادة الإدماج ".
    void FinalDeleteClick();
    void ReintegrateClick();
    // The departure copied back into the current row of the window's pupil cursor.
    void AnnulerEleve(db::Dataset &pupil);
    // The archived grades of the departure's code back under the pupil's code and class.
    void AnnulerNote(const QString &mat, int level, int classNumber);

    QTabWidget *PageControl1 = nullptr;
    QPushButton *ReintegrateBtn = nullptr;
    QPushButton *PreviewBtn = nullptr;
    QPushButton *AbsencePrintBtn = nullptr;
    ui::DbEdit *NumSortie = nullptr;
    ui::DbMemo *Sante = nullptr;
    QPushButton *HealthPost = nullptr;
    QPushButton *HealthCancel = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid4 = nullptr;
    ui::DbGrid *DBGrid5 = nullptr;

protected:
    void rowsRestored() override;

private:
    void hookDataModule();
    QWidget *buildRegister();
    QWidget *buildRegisterPage();
    QWidget *buildDataPage();
    QWidget *buildHealthPage();
    QWidget *buildConductPage();
    QWidget *buildAbsencesPage();
    void placeCareerPage();
    void runPrint(Print print);
    void enablePrints(bool browsing);
    void strikeOff();
    void applyNewRegime();
    void reintegrateTransfer();
    void reintegrateRegime();

    QWidget *m_careerPage = nullptr;
    int m_careerIndex = 0;
    int m_lastPage = -1;
    int m_term = 1;
};

extern TSorties1 *Sorties1;
