#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace db {
class DataSource;
} // namespace db

namespace ui {
class DbEdit;
} // namespace ui

// The confirmation of a final registration, a final deletion or a reintegration: the code,
// the register number and one date of the record being confirmed, all three editable. Made at
// start and shared by the admissions and the departures, which bind it before each use.
class TConfDiag1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TConfDiag1(QWidget *parent = nullptr);
    ~TConfDiag1() override;

    // Binds the three edits to source, the date edit to dateField captioned dateCaption.
    void bind(db::DataSource *source, const QString &dateField, const QString &dateCaption);
    // As made: bound to the departures, date DateSortie captioned "تاريخ الدخول".
    void restoreDesign();

    ui::DbEdit *Mat = nullptr;
    ui::DbEdit *Ordre = nullptr;
    ui::DbEdit *DateEdit = nullptr;
    QLabel *DateLabel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

extern TConfDiag1 *ConfDiag1;

namespace pupils {
// The one confirmation dialog, made when the program start has not made it.
TConfDiag1 &confDiag();
} // namespace pupils
