// The boarding and half-board page: cells typed by hand for the print, kept for the run, and the
// remarks of the daily record.
#include "daily_report/Main1.h"

#include "daily_report/DataModule1.h"
#include "platform/ui/DbEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace daily_report {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QLabel *caption(const char *text, QWidget *parent)
{
    auto *label = new QLabel(u(text), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QLineEdit *TMain1::boardingCell(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumWidth(48);
    // A line of text high, no more: the less the page scrolls on a laptop under a taskbar.
    edit->setFixedHeight(edit->fontMetrics().height() + 6);
    m_boarding.insert(name.toLower(), edit);
    return edit;
}

QWidget *TMain1::buildBoardingPage()
{
    TDataModule1 &m = *DataModule1;
    auto *page = new QWidget(this);
    page->setObjectName(u("BoardingPage"));
    // Three columns: the blocks of cells at the sides and the remarks between them, so that the
    // whole page shows over the band on a 1280 x 800 or 1366 x 768 screen.
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    const auto tight = [](QGridLayout *grid) {
        grid->setContentsMargins(4, 2, 4, 4);
        grid->setSpacing(1);
    };

    // A remark in its box, in a cell of the page or of the pair beside the clinic's.
    const auto remark = [&](const char *title, const char *field, QGridLayout *into, int row,
                            int column) {
        auto *box = new QGroupBox(u(title), page);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(4, 2, 4, 4);
        auto *memo = new ui::DbMemo(&m.S_QUENIL, QString::fromLatin1(field), box);
        memo->setObjectName(QString::fromLatin1("Memo") + QString::fromLatin1(field));
        memo->setMinimumHeight(32);
        memo->setMaximumHeight(80);
        boxLayout->addWidget(memo);
        into->addWidget(box, row, column);
    };
    // Study rooms or dormitories: two blocks of five, numbers and absent, with their totals.
    const auto rooms = [&](const char *title, const char *numberCaption, const char *letter,
                           int row) {
        auto *box = new QGroupBox(u(title), page);
        auto *grid = new QGridLayout(box);
        tight(grid);
        const QString prefix = QString::fromLatin1(letter);
        for (int block = 0; block < 2; ++block) {
            const int top = block * 2;
            grid->addWidget(caption(numberCaption, box), top, 0);
            grid->addWidget(caption("عدد الغئبين :", box), top + 1, 0);
            for (int i = 1; i <= 5; ++i) {
                const int first = block * 10;
                grid->addWidget(boardingCell(prefix + QString::number(first + i), box), top, i);
                grid->addWidget(boardingCell(prefix + QString::number(first + 5 + i), box),
                                top + 1, i);
            }
            grid->addWidget(caption("المجموع", box), top, 6);
            grid->addWidget(boardingCell(prefix + QString::number((block + 1) * 100), box),
                            top + 1, 6);
        }
        layout->addWidget(box, row, 0);
    };
    layout->addWidget(caption("1  السهر على حضور الداخليين", page), 0, 0, 1, 3);
    rooms("1-1 في قاعات المذاكرة", "رقم القاعة :", "S", 1);
    remark("1-1-1 ملاحظات", "Obs5", layout, 1, 1);
    rooms("1-1 في المراقد", "رقم المرقد :", "T", 2);
    remark("1-2-1 ملاحظات", "Obs6", layout, 2, 1);

    auto *restaurant = new QGroupBox(u("1-3 في المطعم"), page);
    auto *meals = new QGridLayout(restaurant);
    tight(meals);
    const char *mealNames[] = {"الغداء", "العشاء", "الفطور"};
    for (int i = 0; i < 3; ++i)
        meals->addWidget(caption(mealNames[i], restaurant), 0, i + 1);
    meals->addWidget(caption("عدد الغائبين الداخليين :", restaurant), 1, 0);
    meals->addWidget(caption("عدد الغائبين نصف الداخليين :", restaurant), 2, 0);
    for (int i = 1; i <= 6; ++i) {
        meals->addWidget(boardingCell(u("g") + QString::number(i), restaurant), 1 + (i - 1) / 3,
                         1 + (i - 1) % 3);
    }
    layout->addWidget(restaurant, 1, 2);

    auto *tally = new QGroupBox(u("1-4 الحصيلة"), page);
    auto *sums = new QGridLayout(tally);
    tight(sums);
    sums->addWidget(caption("قاعات المذاكرة", tally), 0, 1, 2, 1);
    sums->addWidget(caption("المطعم", tally), 0, 2, 1, 2);
    sums->addWidget(caption("داخلي", tally), 1, 2);
    sums->addWidget(caption("ن.داخلي", tally), 1, 3);
    sums->addWidget(caption("المراقد", tally), 0, 4, 2, 1);
    const char *tallyRows[] = {"الحاضرون", "الغائبون", "المجموع"};
    for (int r = 0; r < 3; ++r) {
        sums->addWidget(caption(tallyRows[r], tally), 2 + r, 0);
        for (int c = 1; c <= 4; ++c)
            sums->addWidget(boardingCell(u("k") + QString::number(r * 4 + c), tally), 2 + r, c);
    }
    layout->addWidget(tally, 2, 2);

    auto *assistants = new QGroupBox(u("2 غيابات و تأخرات المساعدين التربويين :"), page);
    auto *lines = new QGridLayout(assistants);
    tight(lines);
    lines->addWidget(caption("اللقب و الإسم", assistants), 0, 0, 2, 1);
    lines->addWidget(caption("المطعم", assistants), 0, 1, 1, 2);
    lines->addWidget(caption("الغداء", assistants), 1, 1);
    lines->addWidget(caption("العشاء", assistants), 1, 2);
    lines->addWidget(caption("المذاكرة", assistants), 0, 3, 2, 1);
    lines->addWidget(caption("المراقد", assistants), 0, 4, 2, 1);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            QLineEdit *edit = boardingCell(u("N") + QString::number(r * 5 + c + 1), assistants);
            if (c == 0)
                edit->setMinimumWidth(160);
            lines->addWidget(edit, 2 + r, c);
        }
    }
    layout->addWidget(assistants, 3, 0);
    remark("3 العيادة", "Obs8", layout, 3, 1);
    // The last two remarks one over the other beside the clinic's.
    auto *last = new QGridLayout;
    last->setSpacing(4);
    remark("4 ملاحضات مختلفة :", "Obs9", last, 0, 0);
    remark("5 ملاحظات المدير :", "Obs10", last, 1, 0);
    layout->addLayout(last, 3, 2);
    // The remarks take the width left by the cells; what height is left goes below.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(4, 1);
    return page;
}

} // namespace daily_report
