/*
 * Builds a fixed dialog of eight data-bound edits, fields H1 to H8 of the options record, in two
 * panels of four. The edits work straight on Data1->S_Prefers, so the dialog keeps no values of
 * its own: OK posts the record, Cancel drops what was not posted. Data1 must exist before the
 * dialog is made, because the edits bind to it in the constructor.
 */
#include "shell/Hor1.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

THor1::THor1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Hor1"));
    setWindowTitle(s("المواقيت"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);

    auto *layout = new QVBoxLayout(this);
    auto *panels = new QHBoxLayout;
    const auto panel = [&](const char *caption, int first) {
        auto *box = new QGroupBox(s(caption), this);
        auto *boxLayout = new QVBoxLayout(box);
        // Four fields from the given start: 1 gives H1 to H4, 5 gives H5 to H8. The object name
        // equals the field name.
        for (int h = first; h < first + 4; ++h) {
            const QString field = QStringLiteral("H%1").arg(h);
            auto *edit = new ui::DbEdit(&Data1->S_Prefers, field, box);
            edit->setObjectName(field);
            edit->setAlignment(Qt::AlignCenter);
            boxLayout->addWidget(edit);
        }
        panels->addWidget(box);
    };
    panel("الفترة الصباحية", 1);
    panel("الفترة المسائية", 5);
    layout->addLayout(panels);

    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(s("موافق (Entr)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    SCButton2 = new QPushButton(s("إلغاء (Esc)"), this);
    SCButton2->setObjectName(s("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    layout->addLayout(buttons);
    connectButton(SCButton1, [this] { BitBtn1Click(); }, ui::ModalResult::Ok);
    connectButton(SCButton2, [this] { BitBtn2Click(); }, ui::ModalResult::Cancel);
}

void THor1::BitBtn1Click()
{
    // Comes before the state test, so that what the bound edits still hold can reach the record
    // first. Without an edit or insert under way there is nothing to post.
    Data1->S_Prefers.notifyUpdateData();
    if (Data1->Prefers.state() == db::State::Edit || Data1->Prefers.state() == db::State::Insert)
        Data1->Prefers.post();
}

void THor1::BitBtn2Click()
{
    Data1->Prefers.cancel();
}
