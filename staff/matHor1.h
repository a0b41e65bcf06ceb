#pragma once

#include "platform/ui/Form.h"

#include <QVariant>

class QAction;
class QPushButton;

namespace db {
class Field;
} // namespace db

namespace ui {
class DbGrid;
} // namespace ui

// "توزيع المواقيت الرسمية": the official weekly hours and service figures of each subject,
// their weekly totals, and the teacher responsible for each subject. Made at start, kept for
// the whole run.
class TmatHor1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TmatHor1(QWidget *parent = nullptr);
    ~TmatHor1() override;

    // Called by the command: while the window is open, a head named in matieres.resp is
    // marked in the staff table and the one he replaces loses the mark (unless he heads
    // another subject).
    void hook();
    // Ctrl+Shift+F2: locks or unlocks the level hours and the head column.
    void Action1Execute();
    bool columnsLocked() const;

    ui::DbGrid *DBGrid1 = nullptr; // the subjects
    ui::DbGrid *DBGrid2 = nullptr; // "المجموع الأسبوعي"
    QAction *Action1 = nullptr;
    QPushButton *SCButton1 = nullptr;

    // The read-only subject column's colour, also that of the locked columns.
    static QColor lockedColor();

protected:
    void formShow() override;
    void formActivate() override;
    void formClose(CloseAction &action) override;
};

extern TmatHor1 *matHor1;
