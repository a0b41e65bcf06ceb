#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QComboBox;
class QMenu;
class QProgressBar;
class QPushButton;

namespace ui {
class DbGrid;
}

// "جدول الغيابات": the absences of a staff group (1 teachers, 2 administrative staff) clipped to
// the chosen month into the workstation's work table, and its four prints.
class TAbsEtat1 : public ui::Form
{
    Q_OBJECT

public:
    enum class Print { All, SickAndMaternity, Other, FullPay, WithoutPay };

    TAbsEtat1(int nature, QWidget *parent = nullptr);
    ~TAbsEtat1() override;

    // The month list's choice: the work table filled for it.
    void ComboBox1Change();
    // A print item; with no month chosen it asks for one and prints nothing.
    void print(Print item);

    int nature() const { return m_nature; }
    // The work table's rows as the grid shows them.
    db::Table &rows() { return m_rows; }

    QComboBox *ComboBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // print
    QPushButton *BitBtn2 = nullptr; // close
    QMenu *PopupMenu1 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    void compute();

    int m_nature;
    // Every staff member, whatever filter another window left on the data module's staff list:
    // the table sent to the directorate names each row.
    db::Table m_staff;
    db::Table m_rows;
    db::DataSource m_source;
};

// "جدول التأخرات": the lateness of a staff group in the chosen month, over the data module's
// Rdt, and its print.
class TRdtEtat1 : public ui::Form
{
    Q_OBJECT

public:
    TRdtEtat1(const QString &groupFilter, QWidget *parent = nullptr);
    ~TRdtEtat1() override;

    void ComboBox1Change();
    void print();

    QComboBox *ComboBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // close
    QPushButton *BitBtn2 = nullptr; // print
    ui::DbGrid *DBGrid1 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    QString m_group;
    // The names of the lateness rows are read here while the window is open (see TAbsEtat1).
    db::Table m_staff;
    QList<db::Field *> m_names;
};

namespace staff {
// The staff print menu's commands: the absence or lateness table of a group.
void showAbsenceTable(int nature);
void showLatenessTable(int nature);
// What is said when a table is printed before a month is chosen.
QString chooseMonthMessage();
} // namespace staff
