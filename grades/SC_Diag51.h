#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TSC_Etat181;
class TSC_Etat391;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

// "قائمة التلاميذ حسب المعدل": a level or one of its classes, a term, the order by average and
// the print date, for the lists by average, the results register and the first-years against
// their admission average. The command that makes it attaches the print of its own list to OK;
// OK prints and leaves the dialog open. form is the lists' report form; a command that prints
// on another form (BitBtn5Click) may give none.
class TSC_Diag51 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag51(TSC_Etat181 *form, QWidget *parent = nullptr);

    // The lists of the grades menu, each with its dialog adjustments and OK action.
    enum class List { TermAverage, GeneralAverage, AnnualStatement, ResultsRegister, FirstTerms };
    // The whole menu command: Desactive, the dialog and report form made, adjusted, shown
    // modally, then released.
    static void runCommand(List list);

    void setOkAction(std::function<void()> action);

    // The chosen term (1 to 3); true when the whole level prints.
    int term() const;
    bool wholeLevel() const;

    void NivsClick();
    void ClassesClick();
    void BitBtn1Click(); // term average
    void BitBtn2Click(); // general average
    void BitBtn3Click(); // annual averages statement
    void BitBtn4Click(); // results register
    void BitBtn6Click(); // average of the first two terms
    // The first-years of the class or the level against their admission average.
    void BitBtn5Click(TSC_Etat391 &form);

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DB2 = nullptr;
    QRadioButton *Nivs = nullptr;
    QRadioButton *Classes = nullptr;
    QGroupBox *Trims = nullptr;
    QRadioButton *Trim1 = nullptr;
    QRadioButton *Trim2 = nullptr;
    QRadioButton *Trim3 = nullptr;
    QCheckBox *MINdex = nullptr;
    ui::DateEdit *DateTimePicker1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    TSC_Etat181 *m_form;
    std::function<void()> m_ok;
};
