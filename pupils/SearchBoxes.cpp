// The code and name search boxes over a class's pupils.
#include "pupils/SearchBoxes.h"

#include "platform/db/Db.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

SearchBoxes::SearchBoxes(ui::Form *form, QWidget *parent, db::Table &pupils)
    : QObject(form)
    , m_form(form)
    , m_pupils(pupils)
{
    // Both boxes and the button are made as children of parent, but SearchBoxes itself belongs to
    // the form, so the object names and the layout are the parent's matter while the filter lives
    // as long as the form.
    Edit1 = new QLineEdit(parent);
    Edit1->setObjectName(s("Edit1"));
    Edit2 = new QLineEdit(parent);
    Edit2->setObjectName(s("Edit2"));
    SpeedButton1 = new QPushButton(s("بحث"), parent);
    SpeedButton1->setObjectName(s("SpeedButton1"));
    codeCaption = new QLabel(s("رمز "), parent);
    nameCaption = new QLabel(s("أبجدي"), parent);
    for (QLineEdit *box : {Edit1, Edit2})
        box->installEventFilter(this);
    // textEdited is emitted for what the user types and not for clear(), so emptying a box when
    // the focus leaves it starts no search.
    connect(Edit1, &QLineEdit::textEdited, form, ui::guard([this] { searchCode(); }, form));
    connect(Edit2, &QLineEdit::textEdited, form, ui::guard([this] { searchName(); }, form));
}

void SearchBoxes::enterCode()
{
    if (codeOrder)
        codeOrder->setChecked(true);
    // Level and class stay in front of the code, so the pupils of one class remain together and
    // are ordered by code within it.
    m_pupils.setIndexFieldNames(s("Niv;NumClass;Mat"));
}

void SearchBoxes::enterName()
{
    if (nameOrder)
        nameOrder->setChecked(true);
    m_pupils.setIndexFieldNames(s("Niv;NumClass;Nom"));
}

void SearchBoxes::search(QLineEdit *box, const char *field)
{
    // An empty box moves nothing: deleting the last letter leaves the cursor on the pupil found
    // before. With PartialKey, "12" stops at a code such as 1204.
    if (m_pupils.isActive() && !box->text().isEmpty())
        m_pupils.locate(s(field), box->text(), db::LocateOption::PartialKey);
}

void SearchBoxes::searchCode()
{
    search(Edit1, "Mat");
}

void SearchBoxes::searchName()
{
    search(Edit2, "Nom");
}

bool SearchBoxes::keyDown(int key)
{
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    // Giving the grid the focus takes it from the box, whose FocusOut then empties it in
    // eventFilter.
    if (grid)
        grid->setFocus();
    if (key == Qt::Key_Down)
        m_pupils.next();
    else
        m_pupils.prior();
    return true;
}

bool SearchBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Edit1 && watched != Edit2)
        return QObject::eventFilter(watched, event);
    const bool code = watched == Edit1;
    if (event->type() == QEvent::FocusIn) {
        ui::runGuarded([&] { code ? enterCode() : enterName(); }, m_form);
    } else if (event->type() == QEvent::FocusOut) {
        static_cast<QLineEdit *>(watched)->clear();
    } else if (event->type() == QEvent::KeyPress) {
        // It stays false unless keyDown returns true, so a key that was not handled still reaches
        // the box.
        bool taken = false;
        ui::runGuarded([&] { taken = keyDown(static_cast<QKeyEvent *>(event)->key()); }, m_form);
        if (taken)
            return true;
    }
    // Focus events go on to the box as well, since QLineEdit needs them for its own cursor and
    // selection.
    return QObject::eventFilter(watched, event);
}

SearchGroup makeSearchGroup(ui::Form *form, const std::function<void()> &codeTyped,
                            const std::function<void()> &nameTyped,
                            const std::function<void()> &search)
{
    SearchGroup g;
    g.box = new QGroupBox(s("  بحث  "), form);
    auto *layout = new QGridLayout(g.box);
    g.Edit1 = new QLineEdit(g.box);
    g.Edit1->setObjectName(s("Edit1"));
    g.Edit2 = new QLineEdit(g.box);
    g.Edit2->setObjectName(s("Edit2"));
    g.Index6 = new QPushButton(s("بحث"), g.box);
    g.Index6->setObjectName(s("Index6"));
    layout->addWidget(new QLabel(s("رمز التلميذ"), g.box), 0, 0);
    layout->addWidget(g.Edit1, 0, 1);
    layout->addWidget(new QLabel(s("أبجدي"), g.box), 1, 0);
    layout->addWidget(g.Edit2, 1, 1);
    layout->addWidget(g.Index6, 0, 2, 2, 1);
    // Here the form is the filter, so the form's own eventFilter receives the focus and key events
    // that SearchBoxes handles for itself.
    for (QLineEdit *box : {g.Edit1, g.Edit2})
        box->installEventFilter(form);
    QObject::connect(g.Edit1, &QLineEdit::textEdited, form, ui::guard(codeTyped, form));
    QObject::connect(g.Edit2, &QLineEdit::textEdited, form, ui::guard(nameTyped, form));
    QObject::connect(g.Index6, &QPushButton::clicked, form, ui::guard(search, form));
    return g;
}

} // namespace pupils
