#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class DataSource;
class Dataset;
class Field;
} // namespace db

namespace ui {
class DbDateEdit;
class DbEdit;
class DbGrid;
} // namespace ui

// The preliminary registrations of next year's first-years (Eleves7): the list, one
// registration edited at a time, and the import of the primary schools' sheet.
class TEleve71 : public ui::Form
{
public:
    explicit TEleve71(QWidget *parent = nullptr);

    // What the menu command hooks on the data module while the window is shown.
    void attachHandlers();

    void btn6Click();
    void btn4Click();
    void btn5Click();
    void Btn3Click();
    void SCButton1Click();
    void SpeedButton1Click();

    ui::DbGrid *DB3 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    ui::DbEdit *Nom = nullptr;
    ui::DbDateEdit *Dtness = nullptr;
    ui::DbEdit *AnnNess = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *Btn6 = nullptr;
    QPushButton *Btn3 = nullptr;
    QPushButton *Btn4 = nullptr;
    QPushButton *Btn5 = nullptr;
    QPushButton *Fermmer = nullptr;
    QPushButton *SCButton1 = nullptr;

protected:
    void formActivate() override;
    bool formKeyDown(QKeyEvent *event) override;
    bool formCloseQuery() override;

private:
    void Eleves7AfterScroll();
    void S_Eleves7StateChange();
    void Edit1Change(const QString &text);
};
