/*
 * Lets the user edit the one scale row of Data1->BoujBar through edits bound to the data source
 * S_BoujBar. The constructor only builds the window; formActivate opens the dataset and puts its
 * row in edit or insert state. From there BitBtn1Click posts the row and BitBtn2Click cancels it,
 * while formCloseQuery and formClose settle a row still being edited when the window goes. The
 * dataset belongs to the shared data module and outlives the dialog, so its state is tested before
 * a post and before the cancel on closing.
 */
#include "staff/BoujBar1.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "shell/ClosingRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// One row of a group: the dataset field to edit and the text beside it. The field name also
// becomes the edit's object name.
struct Line
{
    const char *field;
    const char *caption;
};

} // namespace

TBoujBar1::TBoujBar1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("BoujBar1"));
    setWindowTitle(s("مقايس التقييم للحركة"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;

    // Builds one titled box with a caption and a bound edit per line, top to bottom in list order.
    // The box is a child of the dialog, and its labels and edits are children of the box, so Qt
    // deletes them with the window. The caller still has to put the returned box into a layout.
    const auto group = [&](const char *title, std::initializer_list<Line> lines) {
        auto *box = new QGroupBox(s(title), this);
        auto *grid = new QGridLayout(box);
        grid->setColumnStretch(0, 1);
        int row = 0;
        for (const Line &line : lines) {
            auto *label = new QLabel(s(line.caption), box);
            label->setMinimumWidth(330);
            auto *edit = new ui::DbEdit(&d.S_BoujBar, QString::fromLatin1(line.field), box);
            edit->setObjectName(QString::fromLatin1(line.field));
            edit->setFixedWidth(70);
            grid->addWidget(label, row, 0);
            // Some captions run over two lines; top alignment keeps the edit level with the first
            // of them instead of centring it.
            grid->addWidget(edit, row, 1, Qt::AlignTop);
            ++row;
        }
        return box;
    };

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *right = new QVBoxLayout;
    right->addWidget(group(" المؤهلات و الشهادات ",
                           {{"Dip1", "شهادة التبريز أو شهادة الماجستير"},
                            {"Dip2", "شهادة الدراسات المتخصصة ما بعد التدرج"},
                            {"Dip3", "شهادة مهندس دولة"},
                            {"Dip4", "شهادة الليسانس أو مهندس تطبيقي أو ما يعادلها"},
                            {"Dip5", "دراسات عليا جزئية"},
                            {"Dip6", "شهادة تقني سامي"},
                            {"Dip7", "شهادة الدولة لمستاشاري التوجيه المدرسي و المهني"},
                            {"Dip8", "شهادة البكالوريا أو ما يعادلها"},
                            {"Dip9", "شهادة التخرج من مؤسسة تكوينية متخصصة و في الرتبة الحالية"}}));
    right->addWidget(group(" الوضعية العائلية ",
                           {{"MarSans", "متزوج (ة) و ليس له(ها) أولاد"},
                            {"MarAvec", "متزوج (ة) و له(ها) أولاد"},
                            {"DivAvec", "مطلق(ة) أو أرمل(ة) و له(ها) أولاد"}}));
    auto *left = new QVBoxLayout;
    left->addWidget(group(" العلاوات و الإجازات ",
                          {{"Pdroit", "ذوو الحقوق"},
                           {"Ptitre", "وسام الإستحقاق التربوي"},
                           {"Pcadeau", "جائزة أحسن إنتاج أو بحث تربوي"}}));
    left->addWidget(group(" العقوبات ",
                          {{"Punis1", "العقوبة من الدرجة الأولى"},
                           {"Punis2", "العقوبة من الدرجة الثانية"},
                           {"Punis3", "العقوبة من الدرجة الثالثة"}}));
    left->addWidget(group(" الكفاءة المهنية ",
                          {{"AnsPA", "نقطة عن كل سنة من الأقدمية في الرتبة الحالية\nإبتداء من "
                                     "تاريخ التثبيت"},
                           {"AnsPP", "نقطة عن كل سنة من الأقدمية في الرتب الأخرى\nإبتداء من "
                                     "تاريخ التعيين"},
                           {"PrimStab", "نقطة عن كل سنة إبتداء من السنة الرابعة في نفس المنصب\n"
                                        "بصرف النظر عن النقل الإداري في إطار إمتصاص الفائض"},
                           {"Note", "تحسب كالآتي: ( النقطة الإدارية + نقطة بطاقة التقييم\nالكل "
                                    "على 2 ) + ( نقطة التفتيش مضروبة في 3 ) = المجموع"}}));
    // Takes the spare height of this column, so its boxes stay together at the top beside the
    // other one.
    left->addStretch(1);
    columns->addLayout(right, 1);
    columns->addLayout(left, 1);
    layout->addLayout(columns);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء  (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    layout->addLayout(buttons);
    connectButton(BitBtn1, [this] { BitBtn1Click(); }, ui::ModalResult::Ok);
    connectButton(BitBtn2, [this] { BitBtn2Click(); }, ui::ModalResult::Cancel);
}

void TBoujBar1::formActivate()
{
    db::Dataset &scale = Data1->BoujBar;
    if (!scale.isActive())
        scale.open();
    // A row already in edit or insert state is left alone, so an activation that finds one neither
    // appends a second row nor disturbs what was typed.
    if (scale.state() != db::State::Browse)
        return;
    // An empty scale has no row to edit, so one is appended; it reaches the table only if it is
    // posted, and cancelling drops it.
    if (scale.isEmpty())
        scale.append();
    else
        scale.edit();
}

void TBoujBar1::BitBtn1Click()
{
    // Has to come before the post, while the row is still open for changes, so that the bound
    // edits can hand over text they have not yet written to it.
    Data1->S_BoujBar.notifyUpdateData();
    db::Dataset &scale = Data1->BoujBar;
    // Posting is meant for a row being edited or inserted; in browse state there is nothing to
    // store and the click does no more.
    if (scale.state() == db::State::Edit || scale.state() == db::State::Insert)
        scale.post();
}

void TBoujBar1::BitBtn2Click()
{
    Data1->BoujBar.cancel();
}

// Settles the row while closing can still be refused; formClose comes too late for that and can
// only drop what remains.
bool TBoujBar1::formCloseQuery()
{
    return shell::storeUserRowsOnClose({&Data1->BoujBar}, *this);
}

// After OK has posted, the row is no longer in edit state and nothing happens here. The dataset is
// deliberately not closed, and the close action stays as the form set it.
void TBoujBar1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    db::Dataset &scale = Data1->BoujBar;
    if (scale.state() == db::State::Edit || scale.state() == db::State::Insert)
        scale.cancel();
}
