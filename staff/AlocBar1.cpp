/*
 * Edits the bonus scale through three filtered views of the one AlocBar table, each with its own
 * dataset, data source and page of bound boxes. The constructor opens the datasets before it
 * builds the pages, because the boxes are created on those sources. Typed values stay pending in
 * each dataset's row until okClick posts them together. cancelClick, formClose and the destructor
 * drop whatever is still pending, while closing by the frame first passes through formCloseQuery.
 */
#include "staff/AlocBar1.h"

#include "platform/db/Db.h"
#include "platform/ui/DbEdit.h"
#include "shell/ClosingRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The criteria boxes of a page: field and caption.
const char *const criteria[][2] = {
    {"inov", "المبادرة"},  {"form", "التكوين"},   {"ponc", "المواظبة"},  {"abs", "الغيابات"},
    {"retard", "التأخرات"}, {"conf", "الندوات"},   {"educ", "نشاط تربوي"},
};

// The order ties the texts to the data: line k of a page shows details[k - 1] beside the box for
// field Pk, so moving a text changes the field it describes.
const char *const details[11] = {
    " - غياب واحد",
    " - غيابان إثنان",
    " - تأخر واحد",
    " - تأخران إثنان",
    " - التغيب في ندوة تربوية واحدة في الشهر",
    " - المشاركة في النشاط التربوي للمؤسسة",
    " - التحضير الجدي للدروس",
    " - تشخيص و إثراء و تنويع التحضير التربوي +",
    " - إستعمال وسائل الإيضاح +",
    " - المشاركة في تجميل القسم +",
    " - المحافظة على جمال المؤسسة و محيط العمل والوسائل والتجهيزات",
};

// Page order: assistants, administrative staff, teachers.
constexpr int pageCategories[3] = {3, 2, 1};

} // namespace

TAlocBar1::TAlocBar1(db::Database &school, QWidget *parent)
    : ui::Form(parent)
    , m_school(school)
{
    setObjectName(u("AlocBar1"));
    setWindowTitle(u("معايير تقييم منحة الأداء"));
    for (int category = 1; category <= 3; ++category) {
        auto rows = std::make_unique<db::Table>(&school, u("AlocBar"));
        rows->setFilter(u("Nature=") + QString::number(category));
        rows->setFiltered(true);
        // A missing row is made for its category when the page is typed in.
        rows->onNewRecord = [category](db::Dataset &row) {
            row.field(u("Nature")).setAsInteger(category);
        };
        rows->open();
        // Category c sits at index c - 1 in both arrays. The source takes the raw pointer before
        // the move below; moving the unique_ptr does not move the table, so the pointer stays
        // good.
        m_sources[size_t(category - 1)] = std::make_unique<db::DataSource>(rows.get());
        m_rows[size_t(category - 1)] = std::move(rows);
    }

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u("PageControl1"));
    // The tabs must be added in the order of pageCategories, or showCategory would open another
    // category's page.
    PageControl1->addTab(buildPage(3), u("  معايير التقييم للمساعديين التربويين"));
    PageControl1->addTab(buildPage(2), u("  معايير التقييم للموظفين الإداريين"));
    PageControl1->addTab(buildPage(1), u("معايير التقييم للأساتذة"));
    layout->addWidget(PageControl1, 1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    connectButton(BitBtn1, [this] { okClick(); }, ui::ModalResult::Ok);
    connectButton(BitBtn2, [this] { cancelClick(); }, ui::ModalResult::Cancel);
    showCategory(1);
}

TAlocBar1::~TAlocBar1()
{
    for (auto &rows : m_rows) {
        // Each table has its own try, so a failure on one does not keep the others from closing
        // and no exception leaves the destructor.
        try {
            rows->cancel();
            rows->close();
        } catch (...) {
        }
    }
}

QWidget *TAlocBar1::buildPage(int category)
{
    db::DataSource *source = m_sources[size_t(category - 1)].get();
    auto *page = new QWidget(this);
    page->setObjectName(u("Page") + QString::number(category));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QGridLayout;
    int column = 0;
    for (const auto &criterion : criteria) {
        auto *caption = new QLabel(u(criterion[1]), page);
        caption->setAlignment(Qt::AlignCenter);
        top->addWidget(caption, 0, column);
        auto *box = new ui::DbEdit(source, u(criterion[0]), page);
        // The three pages hold the same fields, so the category is added to keep object names
        // apart: "inov1", "inov2", "inov3".
        box->setObjectName(u(criterion[0]) + QString::number(category));
        top->addWidget(box, 1, column);
        ++column;
    }
    layout->addLayout(top);
    auto *lines = new QGridLayout;
    for (int k = 1; k <= 11; ++k) {
        lines->addWidget(new QLabel(u(details[k - 1]), page), k, 0);
        auto *box = new ui::DbEdit(source, u("P") + QString::number(k), page);
        box->setObjectName(u("P") + QString::number(k) + u("_") + QString::number(category));
        lines->addWidget(box, k, 1);
        lines->addWidget(new QLabel(u("نقطة"), page), k, 2);
    }
    layout->addLayout(lines);
    layout->addWidget(
        new QLabel(u(" - في حالة الغيابات المرضية الأكثر من 7 أيام تسقط النقاط الثمانية"), page));
    layout->addStretch(1);
    return page;
}

void TAlocBar1::showCategory(int category)
{
    // Category 1 is found at index 2, the last tab. A number outside 1 to 3 matches nothing and
    // leaves the current page showing.
    for (int page = 0; page < 3; ++page) {
        if (pageCategories[page] == category)
            PageControl1->setCurrentIndex(page);
    }
}

void TAlocBar1::okClick()
{
    // Text still held in a box must reach its row before the rows are tested and posted below.
    for (auto &edit : findChildren<ui::DbEdit *>())
        edit->commit();
    // A post that throws leaves before commit is reached, so the pages are stored together or not
    // at all.
    db::Transaction transaction(m_school);
    for (auto &rows : m_rows) {
        if (rows->isEditing())
            rows->post();
    }
    transaction.commit();
}

void TAlocBar1::cancelClick()
{
    for (auto &rows : m_rows)
        rows->cancel();
}

bool TAlocBar1::formCloseQuery()
{
    // Closed by its frame, the pages typed in are stored together as «موافق» stores them;
    // refused, the dialog stays open. Pages left as read go with the close.
    QList<db::Dataset *> rows;
    for (auto &row : m_rows)
        rows << row.get();
    return shell::storeUserRowsOnClose(rows, *this);
}

void TAlocBar1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    // After okClick the edited rows are already posted, so this drops only what was left pending
    // by another way out.
    for (auto &rows : m_rows)
        rows->cancel();
}
