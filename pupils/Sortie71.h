#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class QTabWidget;

namespace db {
class DataSource;
} // namespace db

namespace ui {
class DbGrid;
class DbLookupComboBox;
} // namespace ui

// The register of the first-year pupils who leave the school (Sortie7): each leaver recorded
// with a copy of his pupil record and his exit data, his success certificate printed, struck
// off the roll and, when needed, brought back. Made for the menu command, shown modally.
class TSortie71 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSortie71(QWidget *parent = nullptr);
    ~TSortie71() override;

    // The exit number the last "new" prepared (0 until then).
    int preparedNumber() const { return m_prepared; }

    void b6Click();
    void SpeedButton1Click();
    void b8Click();
    void b9Click();
    void b7Click();
    void b5Click();
    void b11Click();
    void ToolButton3Click();
    void b10Click();
    void S_Sortie7stateChange(db::DataSource &source);
    // The current pupil of eleves copied into the register record being edited.
    void CreerClick();

    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *ListPage = nullptr;
    QWidget *PupilPage = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbLookupComboBox *Niv = nullptr;
    ui::DbLookupComboBox *NumClass = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *b5 = nullptr;
    QPushButton *b6 = nullptr;
    QPushButton *b7 = nullptr;
    QPushButton *b8 = nullptr;
    QPushButton *b9 = nullptr;
    QPushButton *b10 = nullptr;
    QPushButton *b11 = nullptr;
    QPushButton *ToolButton3 = nullptr;

protected:
    bool formCloseQuery() override;
    void formClose(CloseAction &action) override;

private:
    QWidget *buildListPage();
    QWidget *buildDataPage();
    // The shared level and class cursors on the displayed record's class, so that eleves
    // holds its pupils.
    void followRecord();
    void release();

    int m_prepared = 0;
    bool m_released = false;
};
