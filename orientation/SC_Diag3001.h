#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TSC_Etat171;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

// "بطاقة المتابعة و التوجيه": the fourth-year pupils, best admission key first, the
// preparation of the follow-up card's tables ("تحظير") and the card's print ("طباعة") for the
// selected pupil or the whole level, preliminary or final.
class TSC_Diag3001 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag3001(QWidget *parent = nullptr);
    ~TSC_Diag3001() override;

    // A row is drawn bold when the pupil was admitted on his admission average despite the
    // exam, red when his admission key is below 10.
    static void rowStyle(const QVariant &exam, const QVariant &admission, bool &bold, bool &red);

    void BitBtn1Click(); // "تحظير"
    void BitBtn2Click(); // "طباعة"
    void formActivate() override;
    void formClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Edit1Change();  // the pupil's code
    void Edit2Change();  // the family name
    void SearchClick();  // "بحث" or F2: the quick pupil search

    db::Query Query1; // the pupil list
    db::DataSource S_Query1;
    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Search = nullptr; // "بحث"
    QPushButton *BitBtn1 = nullptr; // prepare
    QPushButton *BitBtn2 = nullptr; // print
    QPushButton *BitBtn3 = nullptr; // close
    QRadioButton *Pupil = nullptr;    // "التلميـــــذ"
    QRadioButton *Level = nullptr;    // "المستوى"
    QRadioButton *Preliminary = nullptr; // "أولي"
    QRadioButton *Final = nullptr;    // "نهائي"
    ui::DateEdit *DateTimePicker1 = nullptr; // "تاريخ الطباعة"
    // The card, made with the dialog.
    std::unique_ptr<TSC_Etat171> card;
};

namespace orientation {
// FicheSuivieClick.
void showFollowUpCard();
} // namespace orientation
