#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <array>

class QPushButton;
class QTabWidget;

namespace db {
class Database;
}

// The bonus scale "معايير تقييم منحة الأداء": one page per category (assistants, administrative
// staff, teachers), each over that category's row of AlocBar. OK stores the three pages in one
// transaction; cancel drops them; closed by its frame, the pages typed in are stored as by OK.
class TAlocBar1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TAlocBar1(db::Database &school, QWidget *parent = nullptr);
    ~TAlocBar1() override;

    // Shows the page of a category (1 teachers, 2 administrative staff, 3 assistants).
    void showCategory(int category);
    void okClick();
    void cancelClick();

    QTabWidget *PageControl1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "موافق (Entr)"
    QPushButton *BitBtn2 = nullptr; // "إلغاء (Esc)"

    // The rows of categories 1, 2 and 3.
    db::Table &scale(int category) { return *m_rows[size_t(category - 1)]; }

protected:
    bool formCloseQuery() override;
    void formClose(CloseAction &action) override;

private:
    QWidget *buildPage(int category);

    db::Database &m_school;
    std::array<std::unique_ptr<db::Table>, 3> m_rows;
    std::array<std::unique_ptr<db::DataSource>, 3> m_sources;
};
