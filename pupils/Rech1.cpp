/*
 * Searches the pupils by moving a live table cursor rather than by filtering rows. Entering a box,
 * or typing in the grid, selects the index that fits the key; each edit then moves the cursor to
 * the nearest row in that order. The order has to be set before the search, since the key is
 * compared with the current index. Keys reach the handlers through eventFilter, which is installed
 * on the grid and the three boxes, and the dialog ends with a modal result while the cursor stays
 * on the chosen row.
 */
#include "pupils/Rech1.h"

#include "data/Data1.h"
#include "platform/db/DataSource.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Return is the main key and Enter the one on the numeric keypad.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TRech1::TRech1(QWidget *parent)
    : ui::Form(parent)
{
    build(Data1->S_ElevesTous);
}

TRech1::TRech1(db::DataSource &pupils, QWidget *parent)
    : ui::Form(parent)
{
    build(pupils);
}

// Shared by both constructors, which differ only in the data source.
void TRech1::build(db::DataSource &pupils)
{
    // Index orders and nearest-key searches are asked of a Table, so another kind of dataset is
    // refused here, before any widget is made.
    m_pupils = dynamic_cast<db::Table *>(pupils.dataset());
    if (!m_pupils)
        throw db::Error(s("The quick search needs a pupils table"));
    setObjectName(s("Rech1"));
    setWindowTitle(s("البحث السريع"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);

    auto *layout = new QVBoxLayout(this);
    auto *search = new QGroupBox(s(" بحث "), this);
    auto *boxes = new QHBoxLayout(search);
    // Takes the member pointer by reference, so the call both creates the box and fills the member
    // that eventFilter later compares with.
    const auto box = [&](QLineEdit *&edit, const char *name, const char *label) {
        auto *form = new QFormLayout;
        edit = new QLineEdit(search);
        edit->setObjectName(s(name));
        edit->installEventFilter(this);
        form->addRow(s(label), edit);
        boxes->addLayout(form);
    };
    box(Index4, "Index4", "رمز التلميذ");
    box(Index5, "Index5", "أبجدي");
    box(Index3, "Index3", "رقم التسجيل");
    layout->addWidget(search);

    DB3 = new ui::DbGrid(&pupils, this);
    DB3->setObjectName(s("DB3"));
    DB3->setColumns({{s("Mat"), s("رقم التلميذ"), 70},
                     {s("Ordre"), s("رقم التسجيل"), 70},
                     {s("Nom"), s("اللقب"), 130},
                     {s("Prenom"), s("الإسم"), 130},
                     {s("Class"), s("القسم"), 70}});
    DB3->setOptions(DB3->options() | ui::DbGrid::RowSelect);
    DB3->setReadOnly(true);
    DB3->installEventFilter(this);
    DB3->onDblClick = [this] { DB3DblClick(); };
    layout->addWidget(DB3, 1);

    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(s("موافق (Entr)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    SCButton2 = new QPushButton(s("إلغاء (Esc)"), this);
    SCButton2->setObjectName(s("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    // The action is empty because the modal result passed with it is what answers the dialog.
    connectButton(SCButton1, [] {}, ui::ModalResult::Ok);
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
    addColorTarget(DB3);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    resize(620, 460);

    // Typing searches; text set by code does not.
    connect(Index4, &QLineEdit::textEdited, this, ui::guard([this] { Index4Change(); }, this));
    connect(Index5, &QLineEdit::textEdited, this, ui::guard([this] { Index5Change(); }, this));
    connect(Index3, &QLineEdit::textEdited, this, ui::guard([this] { Index3Change(); }, this));
}

// Begins each activation in name order with the code and name boxes empty. clear does not emit
// textEdited, so the cursor is not moved by it.
void TRech1::formActivate()
{
    order("Nom");
    Index4->clear();
    Index5->clear();
}

void TRech1::order(const char *fields)
{
    m_pupils->setIndexFieldNames(s(fields));
}

void TRech1::Index4Enter()
{
    order("Mat");
}

void TRech1::Index5Enter()
{
    order("Nom");
}

void TRech1::Index3Enter()
{
    order("Ordre");
}

// The first row whose key in the current order is not less than the text.
void TRech1::nearest(const QString &text, bool number)
{
    if (!m_pupils->isActive())
        return;
    if (number && !text.isEmpty()) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        // A register number is digits only; anything else leaves the cursor where it is.
        if (!ok)
            return;
        // The key is passed as a number, so that 9 sorts before 10, which it would not do as text.
        m_pupils->findNearest({value});
        return;
    }
    m_pupils->findNearest({text});
}

void TRech1::Index4Change()
{
    nearest(Index4->text(), false);
}

void TRech1::Index5Change()
{
    nearest(Index5->text(), false);
}

void TRech1::Index3Change()
{
    nearest(Index3->text(), true);
}

// Returning true tells eventFilter to swallow the key, so that Enter does not travel further once
// the result is set.
bool TRech1::Index4KeyDown(int key)
{
    if (!isEnter(key))
        return false;
    setModalResult(ui::ModalResult::Ok);
    return true;
}

bool TRech1::DB3KeyDown(int key)
{
    // The cursor is about to leave the row that the typed text led to, so the text is dropped.
    // False is returned to let the grid make the move itself.
    if (pupils::isNavigationKey(key)) {
        Index4->clear();
        Index5->clear();
        return false;
    }
    if (isEnter(key)) {
        setModalResult(ui::ModalResult::Ok);
        return true;
    }
    return false;
}

void TRech1::DB3KeyPress(QChar key)
{
    // A null character empties the name typed so far and does not search.
    if (key.unicode() == 0) {
        Index5->clear();
        return;
    }
    // What is typed in the grid is a name: it searches the name order.
    order("Nom");
    // Each character extends the search: after "b", typing "e" looks for "be". setText does not
    // emit textEdited, so the search has to be called explicitly.
    Index5->setText(Index5->text() + key);
    Index5Change();
}

void TRech1::DB3DblClick()
{
    setModalResult(ui::ModalResult::Ok);
}

// Grid keys are tried as commands first and as text second. For the boxes, gaining focus selects
// the order and Enter accepts; other events, the focus event included, go on to the base class.
bool TRech1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DB3 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A return inside the guarded lambda leaves only the lambda, so the outcome is carried out
        // through this flag. It stays false if the handler fails before setting it.
        bool taken = false;
        ui::runGuarded([&] {
            if (DB3KeyDown(key->key())) {
                taken = true;
                return;
            }
            // DB3KeyDown has already dealt with navigation keys and returned false for them, so
            // they are stopped here from being typed. Keys without text, such as Shift alone, have
            // nothing to add.
            if (pupils::isNavigationKey(key->key()) || key->text().isEmpty())
                return;
            const QChar c = key->text().at(0);
            // Control characters other than null are left to the grid: Backspace, for instance, is
            // not printable and so does not reach the name box.
            if (c.unicode() == 0 || c.isPrint()) {
                DB3KeyPress(c);
                taken = true;
            }
        }, this);
        return taken;
    }
    if (watched == Index4 || watched == Index5 || watched == Index3) {
        // The order is set on focus, before the first character can arrive, so the first search
        // already runs on the right index.
        if (event->type() == QEvent::FocusIn) {
            ui::runGuarded([&] {
                if (watched == Index4)
                    Index4Enter();
                else if (watched == Index5)
                    Index5Enter();
                else
                    Index3Enter();
            }, this);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            bool taken = false;
            ui::runGuarded([&] { taken = Index4KeyDown(key->key()); }, this);
            if (taken)
                return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

namespace pupils {

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace pupils
