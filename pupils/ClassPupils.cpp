// The class's pupils as the pupil file and the grade sheets browse them: order, search, groups.
#include "pupils/ClassPupils.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "pupils/Rech1.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(s(caption), parent);
    r->setObjectName(s(name));
    return r;
}

} // namespace

// The form is also the QObject parent, so this helper is destroyed with it and needs no other
// owner.
ClassPupils::ClassPupils(ui::Form *form, Options options)
    : QObject(form)
    , m_form(form)
    , m_options(std::move(options))
{
}

QGroupBox *ClassPupils::makeOrderBox(QWidget *parent)
{
    auto *sort = new QGroupBox(s(" ترتيب و بحث "), parent);
    auto *sortLayout = new QVBoxLayout(sort);
    KEY1 = radio("KEY1", "أبجدي", sort);
    KEY2 = radio("KEY2", "ر. التسجيل", sort);
    KEY3 = radio("KEY3", "الجنس", sort);
    KEY1->setChecked(true);
    for (QRadioButton *r : {KEY1, KEY2, KEY3})
        sortLayout->addWidget(r);
    // The clicked signal answers the user only; checking a radio from code does not reorder the
    // table.
    connect(KEY1, &QRadioButton::clicked, m_form, ui::guard([this] { orderBy(1); }, m_form));
    connect(KEY2, &QRadioButton::clicked, m_form, ui::guard([this] { orderBy(2); }, m_form));
    connect(KEY3, &QRadioButton::clicked, m_form, ui::guard([this] { orderBy(3); }, m_form));
    return sort;
}

void ClassPupils::makeSearchBoxes(QWidget *parent, const char *codeName, const char *nameName,
                                  const char *buttonName)
{
    codeBox = new QLineEdit(parent);
    codeBox->setObjectName(s(codeName));
    nameBox = new QLineEdit(parent);
    nameBox->setObjectName(s(nameName));
    searchButton = new QPushButton(s("بحث"), parent);
    searchButton->setObjectName(s(buttonName));
    m_form->addColorTarget(searchButton);
    // The event filter gives both boxes their Up/Down handling and empties them when they lose the
    // focus.
    for (QLineEdit *box : {codeBox, nameBox})
        box->installEventFilter(this);
    // textEdited fires for typing but not for setText or clear, so emptying a box from code starts
    // no search.
    connect(codeBox, &QLineEdit::textEdited, m_form, ui::guard([this] { searchCode(); }, m_form));
    connect(nameBox, &QLineEdit::textEdited, m_form, ui::guard([this] { searchName(); }, m_form));
    connect(searchButton, &QPushButton::clicked, m_form,
            ui::guard([this] { quickSearch(); }, m_form));
}

// Must run before a search box gets Up or Down, since searchKeyDown uses the grid without testing
// it for null.
void ClassPupils::followGrid(ui::DbGrid *pupils)
{
    grid = pupils;
    grid->installEventFilter(this);
    // Group 1 and group 2 rows in colours of their own, the selected row in a third.
    grid->onDrawColumnCell = [](const ui::GridCell &cell, ui::CellStyle &style) {
        const int group = cell.value(s("Groupe")).toInt();
        // Rows of another group keep the grid's own style, even when selected.
        if (group != 1 && group != 2)
            return;
        if (cell.current) {
            style.background = QColor(0, 0, 128);
            style.foreground = Qt::white;
        } else {
            style.background = group == 1 ? QColor(255, 255, 192) : QColor(192, 255, 192);
        }
    };
}

QHBoxLayout *ClassPupils::makeGroupViews(QWidget *parent)
{
    auto *groups = new QHBoxLayout;
    G0 = radio("G0", "كل القسم", parent);
    G1 = radio("G1", "فوج (أ)", parent);
    G2 = radio("G2", "فوج (ب)", parent);
    G0->setChecked(true);
    for (QRadioButton *r : {G0, G1, G2})
        groups->addWidget(r);
    connect(G0, &QRadioButton::clicked, m_form, ui::guard([this] { showGroup(0); }, m_form));
    connect(G1, &QRadioButton::clicked, m_form, ui::guard([this] { showGroup(1); }, m_form));
    connect(G2, &QRadioButton::clicked, m_form, ui::guard([this] { showGroup(2); }, m_form));
    return groups;
}

// Does nothing unless key is 1 to 3 and its radio is checked, so makeOrderBox has to come first.
// Key 2 takes orders[1], "Niv;NumClass;Ordre". Each order starts with level and class, which keeps
// a class's pupils together.
void ClassPupils::orderBy(int key)
{
    static const char *const orders[] = {"Niv;NumClass;Nom;PreNom", "Niv;NumClass;Ordre",
                                         "Niv;NumClass;Sex;Nom"};
    QRadioButton *radios[] = {KEY1, KEY2, KEY3};
    if (key >= 1 && key <= 3 && radios[key - 1]->isChecked())
        Data1->eleves.setIndexFieldNames(s(orders[key - 1]));
}

// Group 2 gives "GROUPE=2". The same text goes to the table and to FiltreEleves, which the pupil
// file's class list reads to choose its report. The callback comes last so that it sees the rows
// already filtered.
void ClassPupils::showGroup(int group)
{
    const QString filter = group == 0 ? s("GROUPE<>100") : s("GROUPE=") + QString::number(group);
    Data1->eleves.setFilter(filter);
    Data1->FiltreEleves = filter;
    if (m_options.groupShown)
        m_options.groupShown();
}

// Compares the exact text showGroup writes, so the two must change together. With a different
// filter the radios stay as they are.
void ClassPupils::checkGroupShown()
{
    const QString filter = Data1->eleves.filter();
    if (filter == s("GROUPE=1"))
        G1->setChecked(true);
    else if (filter == s("GROUPE=2"))
        G2->setChecked(true);
    else if (filter == s("GROUPE<>100"))
        G0->setChecked(true);
}

// An empty box or a closed table leaves the current row alone.
void ClassPupils::search(QLineEdit *box, const char *field)
{
    db::Table &e = Data1->eleves;
    if (e.isActive() && !box->text().isEmpty())
        e.locate(s(field), box->text(), db::LocateOption::PartialKey);
}

void ClassPupils::searchCode()
{
    search(codeBox, "Mat");
}

void ClassPupils::searchName()
{
    search(nameBox, "Nom");
}

bool ClassPupils::searchKeyDown(int key)
{
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    // Moving the focus out of the box also empties it, through the FocusOut branch of eventFilter.
    grid->setFocus();
    if (key == Qt::Key_Down)
        Data1->eleves.next();
    else
        Data1->eleves.prior();
    return true;
}

bool ClassPupils::gridKeyDown(int key)
{
    if (isNavigationKey(key)) {
        codeBox->clear();
        nameBox->clear();
    }
    return false;
}

// Typing "e" when the box holds "B" searches for "Be". setText emits no textEdited, so the search
// is called here directly.
void ClassPupils::gridKeyPress(QChar key)
{
    if (m_options.nulClearsName && key.unicode() == 0) {
        nameBox->clear();
        return;
    }
    nameBox->setText(nameBox->text() + key);
    searchName();
}

void ClassPupils::quickSearch()
{
    searchAndGoTo(m_form);
}

// The search window leaves ElevesTous on the chosen pupil, and that row supplies the keys. The
// moves go from the outside in: level, class, then the pupil by code.
void ClassPupils::searchAndGoTo(QWidget *parent)
{
    TData1 &d = *Data1;
    std::unique_ptr<TRech1> search(new TRech1(parent));
    if (search->showModal() != ui::ModalResult::Ok)
        return;
    // A failure leaves the window on the class it was on.
    try {
        const QVariant level = d.ElevesTous.field(s("Niv")).value();
        const QVariant classNumber = d.ElevesTous.field(s("NumClass")).value();
        d.Divs.locate(s("Niv"), level);
        d.classes.locate(s("Niv;NumClass"), QVariantList{level, classNumber});
        d.eleves.locate(s("Mat"), d.ElevesTous.field(s("Mat")).value());
    } catch (const db::Error &) {
    }
}

// Returning true consumes the event, so the watched widget never sees that key. Grid typing goes
// to the name box, arrows in a search box go to the grid, and the rest falls through to the base
// class.
bool ClassPupils::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        bool taken = false;
        ui::runGuarded([&] {
            // Runs for every key, and empties the boxes only for navigation keys, which then go on
            // to the grid.
            gridKeyDown(key->key());
            // A key such as Shift alone carries no text, and at(0) below needs at least one
            // character. This return leaves only the lambda, with taken still false.
            if (isNavigationKey(key->key()) || key->text().isEmpty())
                return;
            const QChar c = key->text().at(0);
            // NUL is not printable, so it needs its own test to reach gridKeyPress.
            if ((m_options.nulClearsName && c.unicode() == 0) || c.isPrint()) {
                gridKeyPress(c);
                taken = true;
            }
        }, m_form);
        return taken;
    }
    if (watched == codeBox || watched == nameBox) {
        // The focus event itself is not consumed; the box still handles it after being emptied.
        if (event->type() == QEvent::FocusOut) {
            ui::runGuarded([&] { static_cast<QLineEdit *>(watched)->clear(); }, m_form);
        } else if (event->type() == QEvent::KeyPress) {
            bool taken = false;
            ui::runGuarded([&] { taken = searchKeyDown(static_cast<QKeyEvent *>(event)->key()); },
                           m_form);
            if (taken)
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pupils
