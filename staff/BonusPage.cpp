/*
 * Shows and edits the current member's bonus points for one quarter, on top of the data module's
 * shared datasets. Months of the stored rows are boxes bound to S_Allocs; the other cells are
 * labels that refreshCells fills from the same row. Choosing a quarter re-binds the boxes to other
 * fields and does not move the row. Signals from S_Allocs keep the labels and buttons in step with
 * the row, whoever changed it. Preparing, editing the scale and printing act on the same data
 * module, so they refresh or restore what they touched.
 */
#include "staff/BonusPage.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/OwnSave.h"
#include "platform/ui/RowCancel.h"
#include "staff/AlocBar1.h"
#include "staff/BonusCells.h"
#include "staff/BonusPoints.h"
#include "staff/PR_Etat231.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// In the order of staff::BonusRow, because the row index is cast to that enum wherever fields are
// looked up.
const char *const rowCaptions[staff::BonusRowCount] = {
    "  الغيابات", "  التأخرات", "  المواظبة", "  الندوات", "  نشاط تربوي", "  التكوين",
    "  المبادرة", "المجمـــــــــــــــــــوع"};

// The rows typed in by month: absences, lateness, seminars, education and initiative. Punctuality,
// training and the total are only displayed.
bool storedRow(int row)
{
    return row == 0 || row == 1 || row == 3 || row == 4 || row == 6;
}

// Falls back to category 1 when there is no current member, so the scale dialog can still open on
// a page.
int currentCategory(TData1 &d)
{
    if (!d.Personnels.isActive() || d.Personnels.isEmpty())
        return 1;
    return staff::bonusCategory(int(d.Personnels.field(u("Nature")).asInteger()),
                                int(d.Personnels.field(u("Profess")).asInteger()));
}

} // namespace

BonusPage::BonusPage(ui::Form *file)
    : QWidget(file)
    , m_file(file)
{
    setObjectName(u("BonusPage"));
    TData1 &d = *Data1;
    auto *layout = new QHBoxLayout(this);

    auto *table = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        MonthNames[size_t(k)] = new QLabel(this);
        MonthNames[size_t(k)]->setObjectName(u("MonthName") + QString::number(k + 1));
        MonthNames[size_t(k)]->setAlignment(Qt::AlignCenter);
        table->addWidget(MonthNames[size_t(k)], 0, k + 1);
    }
    auto *quarterHead = new QLabel(u("المجموع"), this);
    quarterHead->setAlignment(Qt::AlignCenter);
    table->addWidget(quarterHead, 0, 4);
    for (int row = 0; row < staff::BonusRowCount; ++row) {
        auto *caption = new QLabel(u(rowCaptions[row]), this);
        if (row == 2 || row == 5)
            caption->setStyleSheet(u("color: red"));
        if (row == 7)
            caption->setStyleSheet(u("background: yellow"));
        table->addWidget(caption, row + 1, 0);
        for (int column = 0; column < 4; ++column) {
            QWidget *cell;
            // The quarter column is a label even in a stored row, since its figure comes from the
            // month values and is not typed.
            if (storedRow(row) && column < 3) {
                // Made without a field name; showQuarter gives it one at the end of the
                // constructor and again at each change of quarter.
                auto *edit = new ui::DbEdit(&d.S_Allocs, QString(), this);
                cell = edit;
            } else {
                auto *label = new QLabel(this);
                label->setFrameShape(QFrame::StyledPanel);
                label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
                label->setAlignment(Qt::AlignCenter);
                cell = label;
            }
            cell->setObjectName(u("Cell") + QString::number(row) + QString::number(column));
            table->addWidget(cell, row + 1, column + 1);
            // Both kinds of cell share this array; the other methods tell them apart with
            // qobject_cast.
            m_cells[size_t(row)][size_t(column)] = cell;
        }
    }
    layout->addLayout(table, 3);

    auto *side = new QVBoxLayout;
    auto *box = new QGroupBox(u(" الثلاثي "), this);
    auto *boxLayout = new QVBoxLayout(box);
    Quarters = new QButtonGroup(this);
    const char *const ordinals[] = {"الأول", "الثاني", "الثالث", "الرابع"};
    for (int q = 1; q <= 4; ++q) {
        auto *choice = new QRadioButton(u(ordinals[q - 1]), box);
        choice->setObjectName(u("Quarter") + QString::number(q));
        // The button id is the quarter number itself, so idClicked can pass it straight to
        // showQuarter.
        Quarters->addButton(choice, q);
        boxLayout->addWidget(choice);
    }
    side->addWidget(box);
    const auto button = [&](QPushButton *&target, const char *name, const char *text) {
        target = new QPushButton(u(text), this);
        target->setObjectName(u(name));
        side->addWidget(target);
        m_file->addColorTarget(target);
    };
    button(Prepare, "Prepare", "   تحضير   ");
    button(Change, "Change", "   تغيير   ");
    button(Save, "Save", "   تسجيل   ");
    button(Cancel, "Cancel", "   إلغاء   ");
    button(Scale, "Scale", "معايير التقييم");
    button(Print, "Print", "طباعة");
    side->addStretch(1);
    layout->addLayout(side, 1);

    m_file->connectButton(Prepare, [this] { prepareClick(); });
    m_file->connectButton(Change, [this] { changeClick(); });
    m_file->connectButton(Save, [this] { saveClick(); });
    m_file->connectButton(Cancel, [this] { cancelClick(); });
    ui::setRowCancel(Cancel, Data1->Allocs);
    m_file->connectButton(Scale, [this] { scaleClick(); });
    m_file->connectButton(Print, [this] { printClick(); });
    // idClicked comes from a user's click and not from setChecked, so the setChecked call in
    // showQuarter does not call showQuarter again.
    connect(Quarters, &QButtonGroup::idClicked, this, [this](int q) { showQuarter(q); });
    connect(&d.S_Allocs, &db::DataSource::dataChanged, this, [this] { refreshCells(); });
    // The page is in edit while its row is: a row stored or dropped by anything else (the
    // window leaving the front, a move to another member) leaves it as its own save does.
    connect(&d.S_Allocs, &db::DataSource::stateChanged, this, [this] {
        if (Data1)
            setEditing(Data1->Allocs.isEditing());
        refreshCells();
    });

    // Needs the buttons and the quarter group made above. showQuarter then runs last, because it
    // fills the month names and cells.
    setEditing(false);
    Quarters->button(1)->setChecked(true);
    showQuarter(1);
}

void BonusPage::showQuarter(int quarter)
{
    m_quarter = qBound(1, quarter, 4);
    if (Quarters->checkedId() != m_quarter)
        Quarters->button(m_quarter)->setChecked(true);
    const QStringList names = staff::bonusMonthNames(m_quarter);
    for (int k = 0; k < 3; ++k)
        MonthNames[size_t(k)]->setText(names[k]);
    for (int row = 0; row < staff::BonusRowCount; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (auto *edit = qobject_cast<ui::DbEdit *>(m_cells[size_t(row)][size_t(column)])) {
                // A box always sits in a month column, where the list has exactly one name: for
                // quarter 3, row 0, column 1 it is "Abs8".
                edit->setFieldName(
                    staff::bonusCellFields(staff::BonusRow(row), m_quarter, column).value(0));
            }
        }
    }
    refreshCells();
}

QString BonusPage::cellText(int row, int column) const
{
    QWidget *cell = m_cells[size_t(row)][size_t(column)];
    if (auto *edit = qobject_cast<ui::DbEdit *>(cell))
        return edit->text();
    // The constructor makes only boxes and labels, so a cell that is not a DbEdit is a QLabel.
    return static_cast<QLabel *>(cell)->text();
}

void BonusPage::refreshCells()
{
    TData1 &d = *Data1;
    // The stored months show as the page's other figures do; their fields exist once the
    // dataset was first opened.
    if (!m_formatted && d.Allocs.findField(staff::bonusField(0, 1))) {
        m_formatted = true;
        for (int c = 0; c < 5; ++c) {
            for (int m = 1; m <= 12; ++m) {
                if (db::Field *field = d.Allocs.findField(staff::bonusField(c, m)))
                    field->displayFormat = u("0.00");
            }
        }
        // Each box is given its own field name again now that the formats are set, without waiting
        // for the next change of quarter.
        for (auto *edit : findChildren<ui::DbEdit *>())
            edit->setFieldName(edit->fieldName());
    }
    for (int row = 0; row < staff::BonusRowCount; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Only labels are written here; the boxes get their text through S_Allocs, and a value
            // being typed is left alone.
            if (auto *label = qobject_cast<QLabel *>(m_cells[size_t(row)][size_t(column)]))
                label->setText(staff::bonusCellText(d.Allocs, staff::BonusRow(row), m_quarter,
                                                    column));
        }
    }
}

// Save and Cancel are the reverse of the other buttons. The quarter choices are locked during an
// edit because showQuarter would bind the boxes to other fields while the row is half typed. Scale
// is not touched and stays as it was.
void BonusPage::setEditing(bool editing)
{
    Save->setEnabled(editing);
    Cancel->setEnabled(editing);
    Change->setEnabled(!editing);
    Prepare->setEnabled(!editing);
    Print->setEnabled(!editing);
    for (QAbstractButton *choice : Quarters->buttons())
        choice->setEnabled(!editing);
}

// Works out the points of every listed member, asks before replacing stored points that differ,
// then stores them. Returns false when the list is closed or the user declines, in which case
// nothing has been stored.
bool BonusPage::prepareClick()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isActive())
        return false;
    QList<staff::BonusMember> members;
    const int mat = d.Personnels.field(u("Mat")).index();
    const int nature = d.Personnels.field(u("Nature")).index();
    const int profess = d.Personnels.field(u("Profess")).index();
    // Rows are read by index, with the field positions looked up once above, rather than by
    // stepping the shared list from member to member.
    for (int row = 0; row < d.Personnels.recordCount(); ++row) {
        members.append({d.Personnels.rowValue(row, mat).toLongLong(),
                        d.Personnels.rowValue(row, nature).toInt(),
                        d.Personnels.rowValue(row, profess).toInt()});
    }
    const int ann1 = int(d.Societe.field(u("Ann1")).asInteger());
    const int ann2 = int(d.Societe.field(u("Ann2")).asInteger());
    db::Database &school = *d.Allocs.database();
    // This first pass serves only to count the differing members for the question; its points are
    // not the ones stored.
    const QList<staff::BonusResult> results = staff::computeBonus(school, members, ann1, ann2);
    const auto differing = std::count_if(results.begin(), results.end(),
                                         [](const staff::BonusResult &r) { return r.differs; });
    // With no differing member the question is skipped and the points are stored at once.
    if (differing > 0
        && !ui::interaction().confirm(
            u("النقاط المسجلة لـ %1 من الموظفين تختلف عن نقاط التحضير (تعديل باليد أو غيابات و "
              "تأخرات سجلت بعد آخر تحضير). هل تريد تعويضها بنقاط التحضير ؟")
                .arg(differing),
            m_file))
        return false;
    // The member is remembered by his Mat value, not by row position, so he can be located again
    // after the store. An empty list gives a null value, which leads to first() below.
    const QVariant current = d.Personnels.isEmpty() ? QVariant()
                                                    : d.Personnels.field(u("Mat")).value();
    // Computed again under the write lock: what was stored while the question was open counts.
    staff::computeAndStoreBonus(school, members, ann1, ann2);
    d.Allocs.refresh();
    // The list stays on the member the user was on, his points shown.
    if (current.isNull() || !d.Personnels.locate(u("Mat"), current))
        d.Personnels.first();
    setEditing(false);
    refreshCells();
    return true;
}

void BonusPage::changeClick()
{
    TData1 &d = *Data1;
    // The dataset may still be closed here, and it has to be open before edit().
    if (!d.Allocs.isActive())
        d.Allocs.open();
    d.Allocs.edit();
    setEditing(true);
}

void BonusPage::saveClick()
{
    TData1 &d = *Data1;
    // Puts text still held in a box into the row, so that storeRow stores what the user sees.
    for (auto *edit : findChildren<ui::DbEdit *>())
        edit->commit();
    // A new member's bonus is stored with him, the member first by the file's save.
    if (!db::storeRow(d.Allocs, ui::ownSaves(*m_file)))
        return;
    setEditing(false);
    refreshCells();
}

void BonusPage::cancelClick()
{
    TData1 &d = *Data1;
    d.Allocs.cancel();
    setEditing(false);
    refreshCells();
}

void BonusPage::scaleClick()
{
    TData1 &d = *Data1;
    // The dialog edits through its own tables on the same database, so the data module's Aloc_Bar
    // does not hold the new values until it is refreshed after the dialog closes.
    TAlocBar1 dialog(*d.Aloc_Bar.database(), m_file);
    dialog.showCategory(currentCategory(d));
    dialog.showModal();
    if (d.Aloc_Bar.isActive())
        d.Aloc_Bar.refresh();
}

// Previews the form of the current member only. The report reads the shared datasets, so they are
// narrowed to him and his category for the preview and put back afterwards.
void BonusPage::printClick()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isActive() || d.Personnels.isEmpty())
        return;
    TPR_Etat231 form(d);
    form.setQuarter(m_quarter, staff::bonusMonthNames(m_quarter));
    // Everything needed for putting back, and the member's own keys and category, is read before
    // any filter changes, while the current row is still his.
    const QString staffFilter = d.Personnels.filter();
    const QString scaleFilter = d.Aloc_Bar.filter();
    const bool scaleOpen = d.Aloc_Bar.isActive();
    const bool allocsOpen = d.Allocs.isActive();
    const QVariant mat = d.Personnels.field(u("Mat")).value();
    const QVariant nature = d.Personnels.field(u("Nature")).value();
    const int category = currentCategory(d);
    // Set up before the first change, so the cleanup also covers a failure while the datasets are
    // being opened or filtered. It puts the filters back, finds the member again and closes only
    // the datasets that were closed on entry.
    const auto restore = db::quietGuard([&] {
        try {
            d.Personnels.setFilter(staffFilter);
            d.Personnels.locate(u("Mat"), mat);
            d.Aloc_Bar.setFilter(scaleFilter);
            if (!scaleOpen)
                d.Aloc_Bar.close();
            if (!allocsOpen)
                d.Allocs.close();
        } catch (const db::Error &) {
            // the list shows what it can; the print is over
        }
    });
    d.Aloc_Bar.setFilter(u("Nature=") + QString::number(category));
    d.Aloc_Bar.setFiltered(true);
    if (!d.Aloc_Bar.isActive())
        d.Aloc_Bar.open();
    if (!d.Allocs.isActive())
        d.Allocs.open();
    // For Mat 57 and Nature 1 the filter reads "Mat=57 and Nature=1", leaving that member's row
    // for the report.
    d.Personnels.setFilter(u("Mat=") + QString::number(mat.toLongLong()) + u(" and Nature=")
                           + QString::number(nature.toLongLong()));
    // The form and the cleanup guard are both locals, so the narrowed filters last until preview
    // returns.
    form.QuickRep1.preview();
}

namespace staff {

// Prints the list of a whole group, unlike printClick, which prints one member. It filters the
// staff list by Nature alone, opens the datasets that are still closed, and uses the form's second
// report.
void printBonusList(int nature, int quarter)
{
    TData1 &d = *Data1;
    d.Personnels.setFilter(u("Nature=") + QString::number(nature));
    if (!d.Personnels.isActive())
        d.Personnels.open();
    if (!d.Allocs.isActive())
        d.Allocs.open();
    if (!d.IMP.isActive())
        d.IMP.open();
    TPR_Etat231 form(d);
    // The second argument is true only for nature 1, the teachers.
    form.setListQuarter(quarter, nature == 1);
    form.QuickRep2.preview();
}

} // namespace staff
