/*
 * Edits two records of the data module in one window, through controls bound straight to their
 * fields. Most controls work on Prefers, while the signature check box works on Societe, so OK and
 * Cancel must each deal with both. OK first has the controls hand over their typed text, then
 * posts; Cancel drops the edits. Data1 must exist before the window is built, as the constructor
 * takes its data sources from it.
 */
#include "shell/Prefers1.h"

#include "data/Data1.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"

#include <QFormLayout>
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

// Posts only a record that is being edited or inserted; one the user did not touch is left alone.
void postIfEditing(db::Dataset &dataset)
{
    if (dataset.state() == db::State::Edit || dataset.state() == db::State::Insert)
        dataset.post();
}

} // namespace

TPrefers1::TPrefers1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Prefers1"));
    setWindowTitle(s("الإختيارات"));
    setBorder(Border::Fixed);
    setPosition(Position::ScreenCenter);
    TData1 &d = *Data1;
    db::DataSource *prefers = &d.S_Prefers;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    auto *noteMin = new ui::DbEdit(prefers, s("NoteMin"), this);
    noteMin->setObjectName(s("NoteMin"));
    top->addRow(s("تميز بخط في كشف النقاط كل علامة أفل < من :"), noteMin);
    auto *examant = new ui::DbEdit(prefers, s("Examant"), this);
    examant->setObjectName(s("Examant"));
    top->addRow(s("الديوان الوطني للإمتحانات والمسابقات فرع "), examant);
    // The one control here bound to the school record, and the reason the buttons below handle
    // Societe as well as Prefers.
    auto *clock = new ui::DbCheckBox(s("طباعة إمضاء الأستاذ في الكشف"), &d.S_Societe,
                                     s("Clock"), this);
    clock->setObjectName(s("Clock"));
    top->addRow(clock);
    layout->addLayout(top);

    auto *councils = new QGroupBox(s("  تاريخ مجالس الأقسام  "), this);
    auto *grid = new QGridLayout(councils);
    const char *terms[] = {" الفصل الأول ", " الفصل الثاني ", " الفصل الثالث "};
    const char *levels[] = {"السنة الأولى", "السنة الثانية", "السنة الثالثة", "السنة الرابعة"};
    for (int t = 0; t < 3; ++t)
        grid->addWidget(new QLabel(s(terms[t]), councils), 0, t + 1, Qt::AlignCenter);
    for (int n = 0; n < 4; ++n) {
        grid->addWidget(new QLabel(s(levels[n]), councils), n + 1, 0);
        for (int t = 0; t < 3; ++t) {
            // The field name is built from the level and the term, both counted from 1: n = 0 and
            // t = 2 give Consclass1emeT3, placed in row 1, column 3. Row 0 and column 0 hold the
            // headings. The twelve names must match fields of the options record, so another level
            // or term needs its fields there too.
            const QString field = QStringLiteral("Consclass%1emeT%2").arg(n + 1).arg(t + 1);
            auto *date = new ui::DbDateEdit(prefers, field, councils);
            date->setObjectName(field);
            grid->addWidget(date, n + 1, t + 1);
        }
    }
    layout->addWidget(councils);

    auto *dates = new QHBoxLayout;
    auto *entry = new QGroupBox(s("  تاريخ الدخول المدرسي  "), this);
    auto *entryLayout = new QVBoxLayout(entry);
    auto *dateEntree = new ui::DbDateEdit(prefers, s("DateEntree"), entry);
    dateEntree->setObjectName(s("DateEntree"));
    entryLayout->addWidget(dateEntree);
    dates->addWidget(entry);
    auto *holidays = new QFormLayout;
    auto *vac1 = new ui::DbDateEdit(prefers, s("Vac1"), this);
    vac1->setObjectName(s("Vac1"));
    holidays->addRow(s("عطلة الشتاء :"), vac1);
    auto *vac2 = new ui::DbDateEdit(prefers, s("Vac2"), this);
    vac2->setObjectName(s("Vac2"));
    holidays->addRow(s("عطلة الربيع :"), vac2);
    dates->addLayout(holidays);
    layout->addLayout(dates);

    auto *lower = new QHBoxLayout;
    auto *arond = new ui::DbRadioGroup(s("  الإشعارات تمضى من طرف  "),
                                       {s("المدير"), s("المستشار في التربية")}, prefers,
                                       s("Arond"), this);
    arond->setObjectName(s("Arond"));
    // Values pair with the choices by position: the first choice stores Vrai, the second Faux.
    // Reordering the captions alone would reverse the meaning of records already stored.
    arond->setValues({s("Vrai"), s("Faux")});
    lower->addWidget(arond);
    auto *elim = new QGroupBox(s("  العلامة الإقصائية  "), this);
    auto *elimLayout = new QFormLayout(elim);
    auto *elimVal = new ui::DbEdit(prefers, s("NoteElimVal"), elim);
    elimVal->setObjectName(s("NoteElimVal"));
    elimLayout->addRow(s("العلامة :"), elimVal);
    auto *elimOn = new ui::DbRadioGroup(QString(), {s("لا تطبق"), s("تطبق")}, prefers,
                                        s("NoteElimMoyene"), elim);
    elimOn->setObjectName(s("NoteElimMoyene"));
    // Same pairing by position: 0 goes with the first choice, the mark not applied, and 1 with the
    // second, the mark applied.
    elimOn->setValues({s("0"), s("1")});
    elimLayout->addRow(elimOn);
    lower->addWidget(elim);
    layout->addLayout(lower);

    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(s("موافق (Entr)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    SCButton2 = new QPushButton(s("إلغاء (Esc)"), this);
    SCButton2->setObjectName(s("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    connectButton(SCButton1, [this] { BitBtn4Click(); }, ui::ModalResult::Ok);
    connectButton(SCButton2, [this] { BitBtn5Click(); }, ui::ModalResult::Cancel);
}

void TPrefers1::BitBtn4Click()
{
    // Controls still holding typed text write it before the posts (updateData).
    Data1->S_Societe.notifyUpdateData();
    Data1->S_Prefers.notifyUpdateData();
    // The two posts are separate steps: an exception from the first leaves this method before
    // Prefers is posted.
    postIfEditing(Data1->Societe);
    postIfEditing(Data1->Prefers);
}

void TPrefers1::BitBtn5Click()
{
    // Both records are cancelled, since either may hold changes made in this window.
    Data1->Prefers.cancel();
    Data1->Societe.cancel();
}

void TPrefers1::formClose(CloseAction &action)
{
    // The window is freed once closed, so it has to be created with new, and a pointer to it must
    // not be used after closing.
    action = CloseAction::Free;
}
