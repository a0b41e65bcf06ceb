/*
 * Runs the window on one month of overtime rows. Choosing a month filters HSup, the first button
 * has staff::prepareOvertime work out the rows and reads them again, the grid edits them and the
 * menu previews reports over them. The position in the month list is the state the actions start
 * from, through month(). Recalculating and printing first call checkBrowseMode, so that a row
 * still being edited is dealt with. HSup belongs to the shared Data1, so closing the window lifts
 * its filter and closes it.
 */
#include "staff/HSup1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "shell/ClosingRows.h"
#include "shell/Main1_commands.h"
#include "staff/OvertimeHours.h"
#include "staff/PR_Dialog71.h"
#include "staff/PR_Etat251.h"
#include "staff/PR_Etat631.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

QPointer<THSup1> HSup1;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Calendar order matters: month() takes the list position plus one as the month number, so
// position 0 is month 1.
const char *const monthNames[12] = {"جانفي", "فيفيري", "مارس",   "أفريل",  "ماي",    "جوان",
                                    "جويليا", "أوت",    "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};

// The quarter items: their months, month labels, and whether the year label is Ann1.
struct QuarterItem
{
    const char *caption;
    int months[3];
    const char *labels[3];
    bool firstYear;
};
// The position in this table is the quarter number that the menu hands to quarterStatement.
const QuarterItem quarterItems[4] = {
    {"أكتوبر - نوفمبر - ديسمبر", {10, 11, 12}, {"أكتوبر", "نوفمبر", "ديسمبر"}, true},
    {"جانفي - فيفري - مارس", {1, 2, 3}, {"جانفي", "فيفري", "مارس"}, false},
    {"أفريل - ماي - جوان", {4, 5, 6}, {"أفريل", "ماي", "جوان"}, false},
    {"جويليا - أوت - سبتمبر", {7, 8, 9}, {"جويليا", "أوت", "سبتمبر"}, false},
};

// Opens Societe when needed and leaves it open, so callers need not care about the order of
// opening.
int yearOf(const char *field)
{
    TData1 &d = *Data1;
    if (!d.Societe.isActive())
        d.Societe.open();
    return int(d.Societe.field(u(field)).asInteger());
}

} // namespace

THSup1::THSup1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("HSup1"));
    setWindowTitle(u("الساعات الإضافية"));
    setMdiChild(true);
    TData1 &d = *Data1;
    // The month's weeks and the week chosen, whatever ran while the window was behind.
    sharedView().watch(d.HSup);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    Mois = new QComboBox(this);
    Mois->setObjectName(u("Mois"));
    for (const char *name : monthNames)
        Mois->addItem(u(name));
    // Adding the first item to an empty combo box selects it, so the choice is taken back here.
    // formActivate relies on the negative index to recognise a new window.
    Mois->setCurrentIndex(-1);
    BitBtn1 = new QPushButton(u("  تحضير   "), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("طبـــاعـــــــة"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    bar->addWidget(Mois);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    bar->addStretch(1);
    layout->addLayout(bar);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);

    DBGrid1 = new ui::DbGrid(&d.S_HSup, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    QList<ui::GridColumn> columns;
    const auto column = [&](const char *field, const char *title, bool readOnly) {
        ui::GridColumn c;
        c.fieldName = u(field);
        c.title = u(title);
        c.readOnly = readOnly;
        columns.append(c);
    };
    column("Nom", "اللقب", true);
    column("Prenom", "الإسم", true);
    column("Matiere", "المادة", true);
    column("HPlus", "ممنوحة", true);
    column("Sm1", "الأسبوع.1", false);
    column("Sm2", "الأسبوع.2", false);
    column("Sm3", "الأسبوع.3", false);
    column("Sm4", "الأسبوع.4", false);
    column("Obs", "الملاحظة", false);
    DBGrid1->setColumns(columns);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    const auto item = [this](QMenu *menu, const char *caption, std::function<void()> run) {
        QAction *action = menu->addAction(u(caption));
        // With this as the connection's context, the handler is dropped when the window goes, so
        // the pointer captured by the menu lambdas is not used after that.
        connect(action, &QAction::triggered, this, ui::guard(std::move(run), this));
    };
    item(PopupMenu1, "  طباعة خارجية  ", [this] { externalLetter(); });
    item(PopupMenu1, "  طباعة داخلية  ", [this] { internalSheet(); });
    item(PopupMenu1, "الساعات الإضافية (طباعة فردية)", [this] { notices(); });
    item(PopupMenu1, "الكشف الشهري للساعات المنجزة", [this] { monthlyStatement(); });
    QMenu *quarters = PopupMenu1->addMenu(u("الكشف الشهري للساعات المنجزة"));
    // q is captured by value because the loop is long over when an item is chosen.
    for (int q = 0; q < 4; ++q)
        item(quarters, quarterItems[q].caption, [this, q] { quarterStatement(q); });

    // Connected after the list is filled and its index reset, so that those steps cannot run
    // MoisChange on a half-built window.
    ui::connectChooser(Mois, [this] { MoisChange(); }, this);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [this] { PopupMenu1->popup(QPoint(450, 120)); });
}

int THSup1::month() const
{
    // No choice is index -1, which gives 0; December is index 11 and gives 12.
    return Mois->currentIndex() + 1;
}

void THSup1::formActivate()
{
    // A new window opens on the current month; later activations keep the user's choice.
    if (Mois->currentIndex() < 0) {
        Mois->setCurrentIndex(shell::today().month() - 1);
        MoisChange();
    }
}

bool THSup1::formCloseQuery()
{
    // A refused week is set aside by the close: the rest of its row is stored. A row holding
    // only the program's defaults is not.
    shell::storeUserRow(Data1->HSup);
    return true;
}

void THSup1::formClose(CloseAction &action)
{
    // the window goes whatever the restore meets
    action = CloseAction::Free;
    TData1 &d = *Data1;
    try {
        // Left in place, the month's filter would still be on the shared table for its next user.
        d.HSup.setFilter(QString());
        d.HSup.close();
    } catch (const db::Error &) {
    }
}

void THSup1::MoisChange()
{
    const int m = month();
    if (m < 1)
        return;
    TData1 &d = *Data1;
    if (!d.Prefers.isActive())
        d.Prefers.open();
    // An empty Prefers gives an invalid date, which is passed on to overtimePeriod as it is.
    const QDate schoolStart = d.Prefers.isEmpty() ? QDate()
                                                  : d.Prefers.field(u("DateEntree")).asDate();
    const staff::OvertimePeriod period = staff::overtimePeriod(m, yearOf("Ann1"), yearOf("Ann2"),
                                                               schoolStart);
    // the rows of the month first: a refused week keeps the month shown
    d.HSup.setFilter(u("Mois=") + QString::number(m));
    // Stored only after the filter has been accepted: if setFilter throws, both dates still belong
    // to the rows shown.
    m_start = period.start;
    m_end = period.end;
    if (!d.HSup.isActive())
        d.HSup.open();
}

void THSup1::BitBtn1Click()
{
    if (month() < 1)
        return;
    TData1 &d = *Data1;
    d.HSup.checkBrowseMode();
    // The preparation is handed the database, not the open table, so HSup has to be refreshed
    // below before the grid can show the result.
    staff::prepareOvertime(*d.HSup.database(), month());
    if (!d.Pers.isActive())
        d.Pers.open();
    else
        d.Pers.refresh();
    d.HSup.refresh();
    d.HSup.first();
}

QString THSup1::monthYear() const
{
    // With Ann1 2023 and Ann2 2024, September gives 2023 and August 2024. Month 0 would also give
    // Ann2, so both callers rule it out first.
    return QString::number(month() >= 9 ? yearOf("Ann1") : yearOf("Ann2"));
}

namespace {

// Every print walks the month's rows from the first and leaves the grid where it was.
template<typename Print>
void printing(Print print)
{
    TData1 &d = *Data1;
    d.HSup.checkBrowseMode();
    if (!d.IMP.isActive())
        d.IMP.open();
    // Stays unset when HSup is closed or empty, as there is no row to return to.
    std::optional<db::Bookmark> bookmark;
    if (d.HSup.isActive() && !d.HSup.isEmpty())
        bookmark = d.HSup.bookmark();
    // Declared after the bookmark and therefore destroyed before it, so the reference it holds is
    // still valid when print returns or throws.
    const auto back = db::quietGuard([&] {
        if (bookmark)
            d.HSup.gotoBookmark(*bookmark);
    });
    print();
}

} // namespace

void THSup1::internalSheet()
{
    if (month() < 1)
        return;
    printing([this] {
        TPR_Etat251 form(*Data1);
        form.QuickRep1.setText(u("QRLabelMonth"), Mois->currentText() + u(" ") + monthYear());
        form.QuickRep1.preview();
    });
}

void THSup1::externalLetter()
{
    // Needs no chosen month, since no month label is set on this letter.
    printing([] {
        TPR_Etat251 form(*Data1);
        form.QuickRep2.preview();
    });
}

void THSup1::monthlyStatement()
{
    if (month() < 1)
        return;
    printing([this] {
        TPR_Etat251 form(*Data1);
        form.QuickRep3.setText(u("QRLabelMonth"), Mois->currentText() + u(" ") + monthYear());
        form.QuickRep3.preview();
    });
}

void THSup1::quarterStatement(int quarter)
{
    // Out-of-range numbers are pulled to the nearest quarter: -1 becomes 0 and 7 becomes 3.
    const QuarterItem &item = quarterItems[qBound(0, quarter, 3)];
    TData1 &d = *Data1;
    d.HSup.checkBrowseMode();
    // Each row of the month takes the teacher's totals of the quarter's three months.
    db::Database &school = *d.HSup.database();
    {
        // The three updates are committed together; an exception in one of them leaves the block
        // before the commit is reached.
        db::Transaction transaction(school);
        const int shown = month();
        for (int k = 0; k < 3; ++k) {
            // With February shown and quarter 0, the first pass writes into M1 of each February
            // row the same teacher's October total. The inner coalesce counts an empty week as 0,
            // so 2, null, 3 and 1 give 6; the outer one gives 0 when he has no October row. The
            // subquery must yield a single value, so it counts on one row per teacher and month.
            school.execSql(
                u("update HSup set M%1=coalesce((select coalesce(h.Sm1,0)+coalesce(h.Sm2,0)+"
                  "coalesce(h.Sm3,0)+coalesce(h.Sm4,0) from HSup h where h.MatProf=HSup.MatProf "
                  "and h.Mois=:q), 0) where Mois=:m")
                    .arg(k + 1),
                {{u("q"), item.months[k]}, {u("m"), shown}});
        }
        transaction.commit();
    }
    // The updates went straight to the database, so the open table is read again before the report
    // walks it.
    d.HSup.refresh();
    printing([&] {
        TPR_Etat251 form(*Data1);
        QStringList labels;
        for (const char *label : item.labels)
            labels << u(label);
        form.setQuarterLabels(labels, QString::number(item.firstYear ? yearOf("Ann1")
                                                                     : yearOf("Ann2")));
        form.QuickRep4.preview();
    });
}

void THSup1::notices()
{
    TPR_Dialog71 dialog(this);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    // The dialog is closed but still alive on the stack while this runs, so its two texts can be
    // read through the reference.
    printing([&] {
        TPR_Etat631 form(*Data1);
        form.setDecision(dialog.Edit1->text(), dialog.Edit2->text());
        form.QuickRep1.preview();
    });
}
