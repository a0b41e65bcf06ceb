#pragma once

#include "platform/ui/Form.h"

#include <QDate>
#include <QPointer>

class QComboBox;
class QMenu;
class QPushButton;

namespace ui {
class DbGrid;
}

// The overtime window "الساعات الإضافية": one month of `HSup` at a time, prepared from the
// teachers' granted hours, their timetables and absences; the weekly figures and the remark can
// be corrected in the grid; the print menu gives the monthly sheet, the approval letter, the
// individual notices and the monthly and quarterly statements.
class THSup1 : public ui::Form
{
    Q_OBJECT

public:
    explicit THSup1(QWidget *parent = nullptr);

    // The month list's choice: the period and the filter of HSup.
    void MoisChange();
    // "  تحضير   ".
    void BitBtn1Click();
    // The print items.
    void internalSheet();   // "  طباعة داخلية  "
    void externalLetter();  // "  طباعة خارجية  "
    void notices();         // "الساعات الإضافية (طباعة فردية)"
    void monthlyStatement(); // "الكشف الشهري للساعات المنجزة"
    // Quarter 0: October-December, 1 January-March, 2 April-June, 3 July-September.
    void quarterStatement(int quarter);

    // Selected month 1..12, 0 when none.
    int month() const;
    QDate periodStart() const { return m_start; }
    QDate periodEnd() const { return m_end; }

    QComboBox *Mois = nullptr;
    QPushButton *BitBtn1 = nullptr; // "  تحضير   "
    QPushButton *BitBtn2 = nullptr; // "طبـــاعـــــــة"
    QMenu *PopupMenu1 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;

protected:
    void formActivate() override;
    bool formCloseQuery() override;
    void formClose(CloseAction &action) override;

private:
    // The year printed beside the month: Ann2 for January to August, Ann1 from September.
    QString monthYear() const;

    QDate m_start;
    QDate m_end;
};

extern QPointer<THSup1> HSup1;
