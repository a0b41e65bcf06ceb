// The school lists: a read-only grid edited in a panel, row 0 kept empty.
#include "shell/SchoolListWindow.h"

#include "platform/db/Db.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/RowCancel.h"
#include "shell/ClosingRows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Prepares only the window: the controls stay null until addList has run, so a derived class calls
// that before showCloseOnly or any click handler. The table must not be null, as it is kept by
// reference.
SchoolListWindow::SchoolListWindow(const char *objectName, const char *caption,
                                   db::Table *schools, db::DataSource *source,
                                   const char *tableName, QWidget *parent)
    : ui::Form(parent)
    , m_schools(*schools)
    , m_source(source)
    , m_tableName(s(tableName))
{
    setObjectName(s(objectName));
    setWindowTitle(s(caption));
    setPosition(Position::MainFormCenter);
}

void SchoolListWindow::addList(QVBoxLayout *layout)
{
    db::DataSource *source = m_source;
    auto *top = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(source, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Num"), s("الرمز"), 50}, {s("Label"), s("التسمية"), 300}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    addColorTarget(DBGrid1);
    top->addWidget(DBGrid1, 1);
    auto *buttons = new QVBoxLayout;
    // Creates a button in the member passed by reference and adds it to the column, so the order
    // of the calls below is the order on screen.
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
    // The panel's fields share the grid's source, so they work on the grid's current row and
    // nothing has to be copied between the two.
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
    // The handler does nothing; the modal result is what tells the picker's caller that a school
    // was chosen.
    connectButton(BtnConf, [this] { BtnConfClick(); }, ui::ModalResult::Ok);
    connectButton(BtnAnnul, [] {}, ui::ModalResult::Cancel);
    connectButton(BtnOk, [this] { BtnOkClick(); });
    connectButton(BtnCancel, [this] { BtnCancelClick(); });
    ui::setRowCancel(BtnCancel, m_schools);
}

// Hiding BtnConf also has a later effect: editing tests whether it is visible to decide if Enter
// and Esc go back to the picker's buttons.
void SchoolListWindow::showCloseOnly()
{
    BtnConf->hide();
    BtnAnnul->hide();
    BtnClose->show();
    // Enter and Esc belong to the panel's buttons.
    setDefaultButton(BtnOk);
    setCancelButton(BtnCancel);
}

// Switches between the list and the panel. While the panel is open the grid and the list's buttons
// are disabled, so the current row cannot be changed from the grid, nor the picker confirmed, with
// a school half edited.
void SchoolListWindow::editing(bool on)
{
    DBGrid1->setEnabled(!on);
    for (QPushButton *b : {BtnNew, BtnEdit, BtnDel, BtnClose, BtnConf, BtnAnnul})
        b->setEnabled(!on);
    PanelEdit->setVisible(on);
    if (on) {
        setDefaultButton(BtnOk);
        setCancelButton(BtnCancel);
    } else if (BtnConf->isVisibleTo(this)) {
        // Only a picker comes here, since showCloseOnly hides BtnConf; in the menu's window Enter
        // and Esc stay with the panel's buttons. isVisibleTo asks about the button relative to
        // this window, so the answer does not depend on the window itself being shown.
        setDefaultButton(BtnConf);
        setCancelButton(BtnAnnul);
    }
}

void SchoolListWindow::BtnNewClick()
{
    // The number after the highest one stored, whatever the grid shows and wherever it
    // stands: the lists keep no order of their own.
    db::Database &school = *m_schools.database();
    // With 0, 3 and 7 stored the new number is 8; the gaps are not filled. An empty table gives 0
    // through coalesce, so the first school gets 1 and number 0 stays free. The table's name is
    // placed in the text because SQL does not accept an identifier as a bound parameter.
    const qint64 last =
        school.scalar(s("select coalesce(max(Num), 0) from \"%1\"").arg(m_tableName))
            .toLongLong();
    editing(true);
    m_schools.insert();
    m_schools.field(s("Num")).setValue(last + 1);
}

void SchoolListWindow::BtnEditClick()
{
    // Without a row there is nothing to edit, so the panel is not opened.
    if (m_schools.isEmpty())
        return;
    editing(true);
    m_schools.edit();
}

void SchoolListWindow::BtnOkClick()
{
    // Stored first: a school the table refuses keeps the panel open on it.
    m_source->notifyUpdateData();
    m_schools.post();
    // Reached only when post returns normally; a refusal leaves the method by an exception, which
    // is why no result is tested here.
    editing(false);
}

// Drops the pending insert or edit. The number of a cancelled new school is not used up: with 7 as
// the highest stored, the next BtnNewClick offers 8 again.
void SchoolListWindow::BtnCancelClick()
{
    editing(false);
    m_schools.cancel();
}

void SchoolListWindow::BtnDelClick()
{
    db::Table &list = m_schools;
    if (list.isEmpty())
        return;
    const QString text = s("هل تريد فعلا حذف") + list.field(s("Label")).asString();
    // The row is removed only on an explicit OK; any other answer leaves the list as it was.
    if (ui::interaction().message(text, ui::Icon::Confirmation,
                                  {ui::Button::Ok, ui::Button::Cancel}, this)
        == ui::Button::Ok) {
        list.remove();
    }
}

void SchoolListWindow::BtnCloseClick()
{
    close();
}

void SchoolListWindow::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    // Comes before storeUserRow for the same reason as before the post in BtnOkClick: the row must
    // be up to date when it is dealt with.
    m_source->notifyUpdateData();
    // A «جديد» left empty holds only its number: no empty school is stored.
    storeUserRow(m_schools);
}

} // namespace shell
