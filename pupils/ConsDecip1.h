#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DbGrid;
class DbLookupComboBox;
} // namespace ui

// "المجلس التأديبي": the disciplinary council's records, one per pupil brought before it,
// with the pupil's identity, term averages and last sanction beside it, and its two-page
// statement. Made for the command, shown modally, released.
class TConsDecip1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TConsDecip1(QWidget *parent = nullptr);
    ~TConsDecip1() override;

    // The council table, made from its layout when the data folder lacks it.
    static void ensureTable();
    // The members query's text: a teacher per assignment of the class, subjects 41, 51 and
    // 110 left out, by subject code; the captions are bound as parameters.
    static QString membersSql();

    // "طباعــة": the statement of the current pupil's council records.
    void SCButton1Click();

    db::Table ConsDecip;
    db::DataSource S_ConsDecip;
    db::Query Query1;
    db::DataSource S_Query1;

    QTabWidget *PageControl1 = nullptr;
    ui::DbLookupComboBox *Niveau = nullptr;
    ui::DbLookupComboBox *Classe = nullptr;
    ui::DbLookupComboBox *Eleve = nullptr;
    ui::DbLookupComboBox *Charge = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    // Average and distinction of each term, blank when the average is zero.
    QLineEdit *Moy[3] = {};
    QLineEdit *Ijaza[3] = {};
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    bool formCloseQuery() override;
    void formClose(CloseAction &action) override;

private:
    void afterScroll();
    QString m_notesLink;
    QString m_disciplineLink;
    bool m_closed = false;
};
