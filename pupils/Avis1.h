#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The notices to parents: made when the window is created, it records the notices that have
// fallen due for every unjustified absence, then lists those dated today that have no outgoing
// number yet and prints the letter of the one chosen. Shown only when it lists something;
// freed when closed.
class TAvis1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TAvis1(QWidget *parent = nullptr);
    ~TAvis1() override;

    // Notices recorded by the creation.
    int generated() const { return m_generated; }
    bool isEmpty() const;

    void BitBtn1Click();

    db::Query Query1;
    db::DataSource S_Query1;
    db::Table Table1;
    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    void QueryCalcFields(db::Dataset &rows);
    int m_generated = 0;
};
