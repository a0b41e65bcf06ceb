/*
 * Edits the seven memo fields M1 to M7 of the current daily record through the data source
 * S_QUENIL. While the window is active it listens to that source's state changes, and each change
 * decides which buttons can be pressed. Storing and cancelling act on the QUENIL table itself, and
 * printing goes to printFacilities. DataModule1 must exist before the window is built, because the
 * constructor takes the address of its source.
 */
#include "daily_report/AUTRES1.h"

#include "daily_report/DataModule1.h"
#include "daily_report/Etat401.h"
#include "platform/db/Db.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace daily_report {

// Null until the maker in Commands.cpp builds the window, and null again after its remover has
// run.
TAUTRES1 *AUTRES1 = nullptr;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Open is tested first, so a closed table counts as not being typed in and is neither posted nor
// cancelled.
bool typing(db::Dataset &record)
{
    return record.isActive() && record.isEditing();
}

} // namespace

TAUTRES1::TAUTRES1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("TAUTRES1"));
    setWindowTitle(u("AUTRES1"));
    setPosition(Position::MainFormCenter);
    resize(760, 640);
    auto *layout = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    const char *captions[] = {"الحجرات :", "المخابر :",    "الورشات :", "الساحة :",
                              "المراحض :", "التجهيزات :", "أخرى :"};
    // Box i edits field M(i + 1): the first caption goes with M1 and the seventh with M7, so the
    // order of the captions decides which field a text lands in.
    for (int i = 0; i < 7; ++i) {
        const QString field = u("M") + QString::number(i + 1);
        auto *caption = new QLabel(u(captions[i]), this);
        caption->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        M[i] = new ui::DbMemo(&DataModule1->S_QUENIL, field, this);
        M[i]->setObjectName(field);
        boxes->addWidget(caption, i, 0);
        boxes->addWidget(M[i], i, 1);
    }
    layout->addLayout(boxes, 1);

    auto *row = new QHBoxLayout;
    const std::pair<QPushButton **, const char *> buttons[] = {
        {&OK, "موافق"}, {&Cancel, "ألغاء"}, {&Print, "طبــاعــة"}, {&Close, "إغــــلاق"}};
    // Same order as the table above, since i advances once per button.
    const char *names[] = {"OK", "Cancel", "Print", "Close"};
    int i = 0;
    for (const auto &[button, caption] : buttons) {
        *button = new QPushButton(u(caption), this);
        (*button)->setObjectName(QString::fromLatin1(names[i++]));
        addColorTarget(*button);
        row->addWidget(*button);
    }
    layout->addLayout(row);
    connect(OK, &QPushButton::clicked, this, ui::guard([this] { OKClick(); }, this));
    connect(Cancel, &QPushButton::clicked, this, ui::guard([this] { CancelClick(); }, this));
    connect(Print, &QPushButton::clicked, this, ui::guard([this] { PrintClick(); }, this));
    connectButton(Close, [this] { close(); });
    // Esc closes it as it closes every window: while typing, not until stored or discarded.
    setCancelButton(Close);
    // Both stay off until formActivate reads the record's real state.
    OK->setEnabled(false);
    Cancel->setEnabled(false);
}

TAUTRES1::~TAUTRES1()
{
    unwatch();
}

void TAUTRES1::unwatch()
{
    // The handler captures this window, so it must not stay in the source after the window is
    // gone. The data module is tested because the destructor may run without one.
    if (DataModule1)
        DataModule1->S_QUENIL.onStateChange = nullptr;
}

void TAUTRES1::formActivate()
{
    // Set again at each activation because formClose clears it. The direct call that follows
    // brings the buttons in line with a state reached before the handler was in place.
    DataModule1->S_QUENIL.onStateChange = [this](db::DataSource &) { stateChanged(); };
    stateChanged();
}

void TAUTRES1::formClose(CloseAction &)
{
    // Unhooked before the post, so that the state change of the post no longer reaches a closing
    // window.
    unwatch();
    // Closed by its frame while typing: what was typed is kept.
    db::Table &record = DataModule1->QUENIL;
    if (typing(record))
        record.post();
}

void TAUTRES1::stateChanged()
{
    const bool editing = typing(DataModule1->QUENIL);
    OK->setEnabled(editing);
    Cancel->setEnabled(editing);
    Print->setEnabled(!editing);
    Close->setEnabled(!editing);
}

void TAUTRES1::OKClick()
{
    db::Table &record = DataModule1->QUENIL;
    // This public handler checks the state for itself instead of relying on the button being
    // disabled.
    if (typing(record))
        record.post();
}

void TAUTRES1::CancelClick()
{
    db::Table &record = DataModule1->QUENIL;
    if (typing(record))
        record.cancel();
}

void TAUTRES1::PrintClick()
{
    printFacilities();
}

} // namespace daily_report
