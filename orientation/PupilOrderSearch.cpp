/*
 * Gives a window its order box and search box and carries out what they ask on the shared pupil
 * table Table1. The radios choose the index, the two boxes look up a code or a surname by its
 * beginning, and the quick search picks a pupil through a dialog and moves level, class and pupil
 * to him. Searching and order go together: using a box switches the table to the order that box
 * searches. The options fit the same code to differently arranged windows.
 */
#include "orientation/PupilOrderSearch.h"

#include "data/Data1.h"
#include "data/ExamMarks.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "pupils/Rech1.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace orientation {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(s(caption), parent);
    b->setObjectName(s(name));
    return b;
}

} // namespace

PupilOrderSearch::Options PupilOrderSearch::orientationWindow(const QString &searchLevels)
{
    Options options;
    // Starts in code order, and choosing that order does not jump to the first pupil, as
    // codeFromFirst is off.
    options.byName = false;
    options.codeFromFirst = false;
    options.searchLevels = searchLevels;
    options.keyInSearchBox = true;
    options.orderCaption = s(" ترتيب و بحث ");
    options.codeCaption = s("رمز ");
    options.codeBoxName = s("Edit1");
    options.nameBoxName = s("Edit2");
    return options;
}

PupilOrderSearch::PupilOrderSearch(ui::Form *form)
    : PupilOrderSearch(form, Options())
{
}

PupilOrderSearch::PupilOrderSearch(ui::Form *form, const Options &options)
    : QObject(form)
    , m_form(form)
    , m_options(options)
{
    // Both boxes are children of the form but in no layout yet; the owner places them.
    orderBox = new QGroupBox(options.orderCaption, form);
    auto *orderLayout = new QVBoxLayout(orderBox);
    RadioCode = new QRadioButton(s("رمز التلميذ"), orderBox);
    RadioCode->setObjectName(s("RadioCode"));
    RadioAlpha = new QRadioButton(s("أبجدي"), orderBox);
    RadioAlpha->setObjectName(s("RadioAlpha"));
    (options.byName ? RadioAlpha : RadioCode)->setChecked(true);
    orderLayout->addWidget(RadioCode);
    orderLayout->addWidget(RadioAlpha);

    searchBox = new QGroupBox(s("  بحث  "), form);
    searchLayout = new QGridLayout(searchBox);
    Index4 = new QLineEdit(searchBox);
    Index4->setObjectName(options.codeBoxName);
    Index5 = new QLineEdit(searchBox);
    Index5->setObjectName(options.nameBoxName);
    SpeedButton1 = button("SpeedButton1", "بحث", searchBox);
    searchLayout->addWidget(new QLabel(options.codeCaption, searchBox), 0, 0);
    searchLayout->addWidget(Index4, 0, 1);
    searchLayout->addWidget(new QLabel(s("أبجدي"), searchBox), 1, 0);
    searchLayout->addWidget(Index5, 1, 1);
    if (options.keyInSearchBox) {
        SpeedButton2 = button("SpeedButton2", "ترتيب أبجدي", searchBox);
        searchLayout->addWidget(SpeedButton2, 0, 2);
        searchLayout->addWidget(SpeedButton1, 1, 2);
    } else {
        // Here the key button belongs to the order box, and the search button goes on a row of its
        // own under the two fields.
        SpeedButton2 = button("SpeedButton2", "ترتيب أبجدي", orderBox);
        orderLayout->addWidget(SpeedButton2);
        searchLayout->addWidget(SpeedButton1, 2, 1);
    }
    form->addColorTarget(SpeedButton2);
    form->addColorTarget(SpeedButton1);
    // The filter supplies the focus and arrow key behaviour of the boxes, see eventFilter.
    for (QLineEdit *box : {Index4, Index5})
        box->installEventFilter(this);

    // Index 0 is RadioCode and 1 RadioAlpha, following the order of the list.
    ui::connectChooser({RadioCode, RadioAlpha}, [this](int i) {
        i == 0 ? orderByCode() : orderByName();
    }, form);
    connect(SpeedButton2, &QPushButton::clicked, this,
            ui::guard([this] { rebuildAlphabeticalKey(); }, form));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guard([this] { quickSearch(); }, form));
    // textEdited comes only from the user's typing, so clearing a box from code starts no search.
    connect(Index4, &QLineEdit::textEdited, this, ui::guard([this] { searchCode(); }, form));
    connect(Index5, &QLineEdit::textEdited, this, ui::guard([this] { searchName(); }, form));
}

void PupilOrderSearch::order(const char *fields)
{
    db::Table &pupils = Data1->Table1;
    pupils.setIndexFieldNames(s(fields));
    // Only an open table has a first row to go to; on a closed one the order is simply set for the
    // next opening.
    if (pupils.isActive())
        pupils.first();
}

void PupilOrderSearch::orderByCode()
{
    // Either way the table gets the code index; the option only decides whether the cursor goes
    // back to the first row.
    if (m_options.codeFromFirst)
        order(CodeOrder);
    else
        Data1->Table1.setIndexFieldNames(s(CodeOrder));
}

void PupilOrderSearch::orderByName()
{
    order(NameOrder);
}

void PupilOrderSearch::rebuildAlphabeticalKey()
{
    TData1 &d = *Data1;
    // A mark or pick being typed is stored, not lost with the closing.
    d.Table1.checkBrowseMode();
    // The table is closed while the key is rebuilt directly in the database and reopened
    // afterwards, so the grid shows rows with the new key.
    d.Table1.close();
    data::rebuildAlphabeticalKey(d.Data);
    // The radio is set along with the index, so the box shows the order the table is reopened in.
    RadioAlpha->setChecked(true);
    d.Table1.setIndexFieldNames(s(NameOrder));
    d.Table1.open();
    d.Table1.first();
}

void PupilOrderSearch::searchCode()
{
    // Typing may begin while the other order is active, so radio and index are put right before
    // the lookup.
    if (!RadioCode->isChecked()) {
        RadioCode->setChecked(true);
        orderByCode();
    }
    db::Table &pupils = Data1->Table1;
    // The match is on the beginning: typing 12 goes to a code such as 1204. An emptied box leaves
    // the cursor where it is.
    if (pupils.isActive() && !Index4->text().isEmpty())
        pupils.locate(s("Mat"), Index4->text(), db::LocateOption::PartialKey);
}

void PupilOrderSearch::searchName()
{
    if (!RadioAlpha->isChecked()) {
        RadioAlpha->setChecked(true);
        orderByName();
    }
    db::Table &pupils = Data1->Table1;
    // Same rule as for the code, on the surname alone; first names play no part in the lookup.
    if (pupils.isActive() && !Index5->text().isEmpty())
        pupils.locate(s("Nom"), Index5->text(), db::LocateOption::PartialKey);
}

void PupilOrderSearch::quickSearch()
{
    TData1 &d = *Data1;
    db::Table &all = d.ElevesTous;
    // Empty search levels mean that the filter of ElevesTous is left alone, both here and at the
    // end.
    const bool limited = !m_options.searchLevels.isEmpty();
    if (limited) {
        if (!all.isActive())
            all.open();
        all.setFilter(m_options.searchLevels);
        all.setFiltered(true);
    }
    // Set up before the dialog, so the shared filter text is emptied on cancel, on an early return
    // and on an exception alike.
    const auto unfilter = db::quietGuard([&all, limited] {
        if (limited)
            all.setFilter(QString());
    });
    std::unique_ptr<TRech1> search(new TRech1(m_form));
    // Nothing moves unless the dialog was accepted and the list has a row to read.
    if (search->showModal() != ui::ModalResult::Ok || all.isEmpty())
        return;
    // The three values are taken before any cursor moves; the lookups below need all of them.
    const QVariant level = all.field(s("Niv")).value();
    const QVariant classNumber = all.field(s("NumClass")).value();
    const QVariant mat = all.field(s("Mat")).value();
    // A pupil of a level the window does not show has no class here: the grid stays.
    d.Divs2.locate(s("Niv"), level);
    // Level, class, pupil is the needed order: where Table1 is linked to the class row, it holds
    // only the current class, so the pupil can be found only after his class. When the class is
    // not found the pupil lookup is skipped.
    if (d.Classes2.locate(s("Niv;NumClass"), QVariantList{level, classNumber}))
        d.Table1.locate(s("Mat"), mat);
}

bool PupilOrderSearch::searchKeyDown(int key)
{
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    // The focus leaves the search box here, which also empties it through the FocusOut branch of
    // eventFilter.
    if (focusAfterMove)
        focusAfterMove->setFocus();
    // Moves the table's cursor by one row; a linked grid follows it.
    if (key == Qt::Key_Down)
        Data1->Table1.next();
    else
        Data1->Table1.prior();
    return true;
}

bool PupilOrderSearch::formKeyDown(QKeyEvent *event)
{
    // Plain F2 only: Shift, Ctrl or Alt with it is not taken, while the keypad flag is ignored.
    if (event->key() != Qt::Key_F2 || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    quickSearch();
    return true;
}

bool PupilOrderSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Index4 && watched != Index5)
        return QObject::eventFilter(watched, event);
    const bool code = watched == Index4;
    if (event->type() == QEvent::FocusIn) {
        // Entering a box selects the order it searches.
        QRadioButton *radio = code ? RadioCode : RadioAlpha;
        if (!radio->isChecked()) {
            // This calls order directly, so entering the code box goes to the first pupil even
            // when codeFromFirst is off.
            radio->setChecked(true);
            ui::runGuarded([&] { order(code ? CodeOrder : NameOrder); }, m_form);
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A box starts empty at each visit. The cursor stays on the pupil found, because clearing
        // does not emit textEdited.
        static_cast<QLineEdit *>(watched)->clear();
    } else if (event->type() == QEvent::KeyPress) {
        // Stays false if the move throws inside the guard, and the key then goes on to the edit
        // box as usual.
        bool taken = false;
        ui::runGuarded([&] { taken = searchKeyDown(static_cast<QKeyEvent *>(event)->key()); },
                       m_form);
        if (taken)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orientation
