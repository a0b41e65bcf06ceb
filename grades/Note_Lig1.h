#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Dataset;
} // namespace db

namespace ui {
class DbGrid;
class DbLookupComboBox;
} // namespace ui

// Grade entry by subject: one teacher's marks typed for one subject, one class and one term,
// behind the grade code once the term holds marks. Made once at start and shown modally by
// the grade-entry command, which prepares the data module before and after.
class TNote_Lig1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TNote_Lig1(QWidget *parent = nullptr);
    ~TNote_Lig1() override;

    // The teacher's grade-entry sheets and the grade-file import, given by the code that
    // builds them; a button whose action is not given stays disabled.
    enum class Action { EntrySheets, GradeFileImport };
    static void setAction(Action action, std::function<void(TNote_Lig1 &)> run);

    // What the grade-entry command does to the window before showing it: the term radio of
    // the month selected and its handler run.
    void prepareForShow();

    // The selected term, 1 to 3.
    int term() const;
    // 1 when the class holds a mark above 0 in the selected term (read-only until the code).
    int lock() const { return m_lock; }
    bool gradesEditable() const { return m_editable; }

    void Liste1Click();
    void Liste2DropDown();
    void Liste2Click();
    void TRIM1Click();
    void TRIM2Click();
    void TRIM3Click();
    void affects00AfterScroll(db::Dataset &assignments);
    void DBGrid1CellClick();
    // Enter, Esc, Tab: the line posted and the cursor moved; true when the key was taken.
    bool DBGrid1KeyDown(int key);
    void Action3Execute(); // F3: justified absence
    void Action4Execute(); // F4: unjustified absence
    void Action5Execute(); // F5: marker removed
    void Index4Change();
    void Index5Change();
    void KEY1Click();
    void KEY2Click();
    void SCButton6Click();

    ui::DbLookupComboBox *Liste1 = nullptr;
    ui::DbLookupComboBox *Liste2 = nullptr;
    ui::DbGrid *DB2 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QRadioButton *TRIM1 = nullptr;
    QRadioButton *TRIM2 = nullptr;
    QRadioButton *TRIM3 = nullptr;
    QRadioButton *KEY1 = nullptr;
    QRadioButton *KEY2 = nullptr;
    QLineEdit *Index4 = nullptr;
    QLineEdit *Index5 = nullptr;
    QCheckBox *Box1 = nullptr;
    QPushButton *SCButton1 = nullptr;   // grade-entry sheets
    QPushButton *SCButton400 = nullptr; // grade-file import
    QPushButton *SCButton7 = nullptr;   // F3
    QPushButton *SCButton9 = nullptr;   // F4
    QPushButton *SCButton8 = nullptr;   // F5
    QPushButton *SCButton6 = nullptr;   // close

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildKeys();
    void showImportCaption();
    QRadioButton *termRadio(int term) const;
    void selectTerm(int term);
    void bindTerm(int term);
    void unbindTerm();
    void scanLock();
    void setGradesEditable(bool editable);
    bool termOpen() const;
    bool unlocked();
    void setMarker(const QString &marker);
    void copyContinuous();
    void applyOrder();
    void postPending();
    void enableActions();
    void followPupil(db::Dataset &lines);

    int m_lock = 0;
    // The data module's own rule before a grade line is stored, chained while shown.
    std::function<void(db::Dataset &)> m_beforePost;
    bool m_hooked = false;
    bool m_editable = true;
};

extern TNote_Lig1 *Note_Lig1;
