#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// "بطاقة المتابعة و التوجيه": the fourth-year pupils, best admission key first, and the
// preparation of the follow-up card's tables ("تحظير"). Printing the card is not built here
// yet: its button stays disabled.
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
    void Edit1Change();  // the pupil's code
    void Edit2Change();  // the family name

    db::Query Query1; // the pupil list
    db::DataSource S_Query1;
    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BitBtn1 = nullptr; // prepare
    QPushButton *BitBtn2 = nullptr; // print
    QPushButton *BitBtn3 = nullptr; // close
};

namespace orientation {
// FicheSuivieClick.
void showFollowUpCard();
} // namespace orientation
