#pragma once


#include "platform/db/StoreTogether.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>

#include <array>
#include <functional>

class BonusPage;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace db {
class Dataset;
class Field;
} // namespace db

namespace ui {
class DbEdit;
class DbGrid;
class ImageBox;
} // namespace ui

// The administration-side staff file "ملف الأساتذة": the member list with its search and
// selection, and six pages chosen by a column of buttons (data, absences and lateness, career,
// promotions, performance bonus, transfer). Lives for the whole run; the main window's two
// staff commands prepare it for the teachers or the administrative staff and show it.
class TPR_Pers_tab1 : public ui::Form
{
    Q_OBJECT

public:
    // The school side keeps the member's data and his absences and lateness only: no career,
    // promotions, bonus, transfer or visas, no documents of the data page.
    enum class Side { Administration, School };

    explicit TPR_Pers_tab1(QWidget *parent = nullptr, Side side = Side::Administration);
    ~TPR_Pers_tab1() override;

    // The command's own share: nature 1 for the teachers, 2 for the administrative staff.
    void prepare(int nature);

    // Operations other parts call or hook.
    void Button1Click();
    void PageControl1Change();
    void PersonnelsAfterScroll();
    void PersonnelsSourceStateChange();
    void personnelsNessChange();
    void DBCheckBox5Click();
    void DBLookupComboBox8Click();

    // Page buttons: page 5 data, 4 absences, 3 career, 2 promotions, 1 bonus, 0 transfer.
    void showPage(int page);
    int activePage() const;
    // What showing a page does to the data module: only that page's rows open, the others'
    // pending rows posted and closed.
    static void openPageRows(int page, const db::SaveOf &saveOf = {});
    // The data page, shown when the file opens.
    static constexpr int DataPage = 5;
    // The data page's two sub-pages: 0 personal, 1 professional.
    void showDataPage(int subPage);

    // The list's actions.
    void search(const QString &text);
    void CheckBox1Click();
    void selectionChosen();
    void NewClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    // F2: a member's user code, behind the director's code.
    void userCode();

    // The absences page's buttons: new, change, delete for absences and lateness, and the
    // detailed statements.
    void absenceNew();
    void absenceChange();
    void absenceDelete();
    void latenessNew();
    void latenessChange();
    void latenessDelete();
    void absenceStatement();
    void latenessStatement();

    // A print for the current member only: the list restricted to him for print, then its
    // filter put back and the member found again.
    void forCurrentMember(const std::function<void()> &print);
    // The data page's "التوقيت الأسبوعي": the member's weekly timetable.
    void weeklyTimetable();
    // The letters about the current absence: 2 order to rejoin, 3 leave decision, 4 sick-leave
    // decision (pages of TPR_Etat631), 0 salary deduction (TPR_Etat421).
    void absenceLetter(int page);
    // The salary deduction for the current lateness row, when there is one.
    void latenessDeduction();
    // The request for the member's administrative file, addressed by sex and family state.
    void fileRequest();

    Side side() const { return m_side; }

    int NatureFichier = 1;
    QString FiltreFichier;

    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;     // "بحث أبجدي :"
    QCheckBox *CheckBox1 = nullptr; // "تحديد :"
    QComboBox *DBLookupComboBox1 = nullptr;
    QPushButton *Imprimer = nullptr; // "طباعات" of the data page
    QPushButton *New = nullptr;
    QPushButton *Delete = nullptr;
    QPushButton *Save = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *SaveTransfer = nullptr;
    QPushButton *CancelTransfer = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QStackedWidget *DataPages = nullptr;
    std::array<QPushButton *, 6> PageButtons = {};
    QPushButton *Visas = nullptr;
    ui::ImageBox *Photo = nullptr;
    QGroupBox *SubjectGroup = nullptr;
    QGroupBox *PostGroup = nullptr;
    QWidget *BirthDate = nullptr;
    QWidget *BirthYear = nullptr;
    QList<QWidget *> ServiceDates;
    ui::DbGrid *AbsencesGrid = nullptr;
    ui::DbGrid *LatenessGrid = nullptr;
    QMenu *AbsencesMenu = nullptr;
    QMenu *LatenessMenu = nullptr;
    QMenu *DataMenu = nullptr;
    QAction *SickLeave = nullptr;
    BonusPage *BonusPage1 = nullptr; // page 1

    // Today as the file sees it (the shell's date, which tests set).
    static QDate today();

protected:
    void formShow() override;
    void formActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildList(QWidget *side);
    // The school side's data page keeps the identity, post and service dates: the national
    // service, diplomas, numbers and marks are the administration's.
    void hideAdministrationData();
    QWidget *buildDataPage();
    QWidget *buildPersonalPage();
    QWidget *buildProfessionalPage();
    QWidget *buildAbsencesPage();
    QWidget *buildGridPage(db::Dataset &dataset, const QString &caption);
    void fillSelectionList();
    void applySelection();
    void hook();
    // Refuses text longer than its field instead of cutting it.
    void guardLength(ui::DbEdit *edit, const QString &caption, int size);
    void locateMat(const QVariant &mat);

    Side m_side = Side::Administration;
    bool m_newMember = false;
    // The shared datasets as the window left them for another window.
    QList<QPair<QString, int>> m_selection;
};

extern QPointer<TPR_Pers_tab1> PR_Pers_tab1;
// The school side's file ("TSC_Pers_tab1").
extern QPointer<TPR_Pers_tab1> SC_Pers_tab1;
