#include "pupils/SchoolList.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "pupils/Movements.h"
#include "pupils/Rech1.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

namespace pupils {

SchoolList::SchoolList(const Design &design, QWidget *parent)
    : ui::Form(parent)
    , m_schools(*design.schools)
    , m_source(design.source)
    , m_tableName(s(design.tableName))
{
    setObjectName(s(design.objectName));
    setWindowTitle(s(design.caption));
    setPosition(Position::MainFormCenter);
    db::DataSource *source = m_source;

    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(s("Edit1"));
    Edit1->setReadOnly(true);
    auto *searchLabel = new QLabel(s("بحث :"), this);
    search->addWidget(searchLabel);
    search->addWidget(Edit1, 1);
    layout->addLayout(search);
    searchLabel->setVisible(design.search);
    Edit1->setVisible(design.search);

    auto *top = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(source, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Num"), s("الرمز"), 50}, {s("Label"), s("التسمية"), 300}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    if (design.search)
        DBGrid1->installEventFilter(this);
    addColorTarget(DBGrid1);
    top->addWidget(DBGrid1, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        addColorTarget(b);
        buttons->addWidget(b);
    };
    button(BtnNew, "BtnNew", "جديد");
    button(BtnEdit, "BtnEdit", "تغيير");
    button(BtnDel, "BtnDel", "حذف");
    button(BtnClose, "BtnClose", "غلق");
    button(BtnAnnul, "BtnAnnul", "إلغاء (Esc)");
    button(BtnConf, "BtnConf", "موافق (Entr)");
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top, 1);

    for (const char *note : {"يجب ترك التسجيل رقم 0", "فارغا غير مستعمل"}) {
        auto *label = new QLabel(s(note), this);
        label->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
        layout->addWidget(label);
    }

    PanelEdit = new QWidget(this);
    PanelEdit->setObjectName(s("PanelEdit"));
    auto *panel = new QFormLayout(PanelEdit);
    auto *num = new ui::DbEdit(source, s("Num"), PanelEdit);
    num->setObjectName(s("Num"));
    panel->addRow(s("الرقم :"), num);
    auto *label = new ui::DbEdit(source, s("Label"), PanelEdit);
    label->setObjectName(s("Label"));
    panel->addRow(s("التسمية :"), label);
    auto *panelButtons = new QHBoxLayout;
    BtnOk = new QPushButton(s("تسجيل (Entr)"), PanelEdit);
    BtnOk->setObjectName(s("BtnOk"));
    BtnCancel = new QPushButton(s("إلغاء (Esc)"), PanelEdit);
    BtnCancel->setObjectName(s("BtnCancel"));
    panelButtons->addWidget(BtnOk);
    panelButtons->addWidget(BtnCancel);
    panel->addRow(panelButtons);
    PanelEdit->hide();
    layout->addWidget(PanelEdit);

    connectButton(BtnNew, [this] { BtnNewClick(); });
    connectButton(BtnEdit, [this] { BtnEditClick(); });
    connectButton(BtnDel, [this] { BtnDelClick(); });
    connectButton(BtnClose, [this] { BtnCloseClick(); });
    connectButton(BtnConf, [] {}, ui::ModalResult::Ok);
    connectButton(BtnAnnul, [] {}, ui::ModalResult::Cancel);
    connectButton(BtnOk, [this] { BtnOkClick(); });
    connectButton(BtnCancel, [this] { BtnCancelClick(); });
    showCloseOnly();
    resize(560, 460);
}

void SchoolList::showCloseOnly()
{
    BtnConf->hide();
    BtnAnnul->hide();
    BtnClose->show();
    // Enter and Esc belong to the panel's buttons.
    setDefaultButton(BtnOk);
    setCancelButton(BtnCancel);
}

void SchoolList::showPicker(const QVariant &num)
{
    BtnClose->hide();
    BtnConf->show();
    BtnAnnul->show();
    setDefaultButton(BtnConf);
    setCancelButton(BtnAnnul);
    db::Table &list = m_schools;
    if (!list.isActive())
        list.open();
    if (num.isNull() || !list.locate(s("Num"), num))
        list.first();
}

QVariant SchoolList::chosenNumber() const
{
    db::Table &list = m_schools;
    if (!list.isActive() || list.isEmpty())
        return {};
    return list.field(s("Num")).value();
}

void SchoolList::editing(bool on)
{
    DBGrid1->setEnabled(!on);
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDel, BtnClose, BtnConf, BtnAnnul})
        b->setEnabled(!on);
    PanelEdit->setVisible(on);
    if (on) {
        setDefaultButton(BtnOk);
        setCancelButton(BtnCancel);
    } else if (BtnConf->isVisibleTo(this)) {
        setDefaultButton(BtnConf);
        setCancelButton(BtnAnnul);
    }
}

void SchoolList::BtnNewClick()
{
    db::Table &list = m_schools;
    // The number after the last one given: the list keeps no order of its own.
    const qint64 last = moves::highest(Data1->Data, m_tableName, s("Num"));
    editing(true);
    list.insert();
    list.field(s("Num")).setValue(last + 1);
}

void SchoolList::BtnEditClick()
{
    if (m_schools.isEmpty())
        return;
    editing(true);
    m_schools.edit();
}

void SchoolList::BtnOkClick()
{
    m_source->notifyUpdateData();
    m_schools.post();
    editing(false);
}

void SchoolList::BtnCancelClick()
{
    editing(false);
    m_schools.cancel();
}

void SchoolList::BtnDelClick()
{
    db::Table &list = m_schools;
    if (list.isEmpty())
        return;
    const QString text = s("هل تريد فعلا حذف") + list.field(s("Label")).asString();
    if (ui::interaction().message(text, ui::Icon::Confirmation,
                                  {ui::Button::Ok, ui::Button::Cancel}, this)
        == ui::Button::Ok) {
        list.remove();
    }
}

void SchoolList::BtnCloseClick()
{
    close();
}

void SchoolList::DBGrid1KeyDown(int key)
{
    if (isNavigationKey(key))
        Edit1->clear();
}

void SchoolList::DBGrid1KeyPress(QChar key)
{
    if (key.unicode() == 0) {
        Edit1->clear();
        return;
    }
    Edit1->setText(Edit1->text() + key);
    // Letters compared as typed: the first school whose name begins with the text.
    m_schools.locate(s("Label"), Edit1->text(), db::LocateOption::PartialKey);
}

bool SchoolList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        bool taken = false;
        ui::runGuarded([&] {
            DBGrid1KeyDown(key->key());
            if (isNavigationKey(key->key()) || key->text().isEmpty())
                return;
            const QChar c = key->text().at(0);
            if (c.unicode() == 0 || c.isPrint()) {
                DBGrid1KeyPress(c);
                taken = true;
            }
        }, this);
        return taken;
    }
    return ui::Form::eventFilter(watched, event);
}

void SchoolList::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    m_source->notifyUpdateData();
    const db::State state = m_schools.state();
    if (state == db::State::Edit || state == db::State::Insert)
        m_schools.post();
}

} // namespace pupils
