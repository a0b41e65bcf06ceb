#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace db {
class DataSource;
class Table;
} // namespace db

namespace ui {
class DbGrid;
} // namespace ui

// The quick pupil search: any pupil of the school by code, family name or register number.
// It leaves the all-pupils cursor on the chosen pupil and returns OK or Cancel; the caller
// reads the pupil from that cursor. QUENIL gives it its own cursor.
class TRech1 : public ui::Form
{
    Q_OBJECT

public:
    // Over the data module's ElevesTous.
    explicit TRech1(QWidget *parent = nullptr);
    // Over another all-pupils cursor and its data source (QUENIL's).
    TRech1(db::DataSource &pupils, QWidget *parent = nullptr);

    void Index4Enter();
    void Index5Enter();
    void Index3Enter();
    void Index4Change();
    void Index5Change();
    void Index3Change();
    // Enter in any of the three boxes closes with OK.
    bool Index4KeyDown(int key);
    // Navigation keys empty the code and name boxes; Enter closes with OK.
    bool DB3KeyDown(int key);
    // A character typed in the grid goes to the name box and searches.
    void DB3KeyPress(QChar key);
    void DB3DblClick();

    // The cursor searched: ElevesTous.
    db::Table &pupils() const { return *m_pupils; }

    ui::DbGrid *DB3 = nullptr;
    QLineEdit *Index4 = nullptr;
    QLineEdit *Index5 = nullptr;
    QLineEdit *Index3 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(db::DataSource &pupils);
    void order(const char *fields);
    void nearest(const QString &text, bool number);

    db::Table *m_pupils = nullptr;
};

namespace pupils {
// Keys that move the cursor of a grid rather than type into a search box.
bool isNavigationKey(int key);
} // namespace pupils
