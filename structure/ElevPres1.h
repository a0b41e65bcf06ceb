#pragma once

#include "platform/ui/Form.h"

#include <QDate>

class QPushButton;

namespace ui {
class DbEdit;
} // namespace ui

// The pupils' movement in early November (the back of the pupils present): present at the
// end of October, entered and left between 1 and 15 November, by regime. The figures may be
// overwritten before printing; they are kept in the work table eleve.
class TElevPres1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TElevPres1(QWidget *parent = nullptr);
    ~TElevPres1() override;

    // Counts the movement into the one row of eleve (today: the day the present pupils are
    // counted on).
    static void prepare(const QDate &today);

    void BitBtn1Click();

    // 3: A3, 4: A4; any other value prints nothing.
    int ModeFormat = 0;

    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QList<ui::DbEdit *> edits;

protected:
    void formClose(CloseAction &action) override;
};
