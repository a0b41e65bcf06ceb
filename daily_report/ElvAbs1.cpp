/*
 * Lists a pupil's absences in a read-only grid and lets the user add, change or delete them. New
 * and Change put the shared AbsEleves dataset into insert or edit state, run the absence dialog on
 * that pending record, then pass it to storeUnlessOverlapping, which posts or cancels it. Changing
 * or deleting an absence also removes notices from Avis by SQL, after which the open Avis dataset
 * is refreshed. Data1 must exist before the window is built, and DataModule1 before anything is
 * stored.
 */
#include "daily_report/ElvAbs1.h"

#include "daily_report/Data1.h"
#include "daily_report/DataModule1.h"
#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ScreenRoom.h"
#include "pupils/AbsEleve1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace daily_report {

TElvAbs1 *ElvAbs1 = nullptr;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TAbsEleve1::Sources absenceSources()
{
    TData1 &d = *Data1;
    TAbsEleve1::Sources sources;
    sources.absence = &d.S_AbsEleves;
    // Linked to the current class already.
    sources.timetable = &d.XTmp1;
    sources.prefers = &d.Prefers;
    // Reads Data1->today at each call rather than copying it, so a date function replaced later,
    // as tests do, is followed.
    sources.today = [] { return Data1->today(); };
    return sources;
}

} // namespace

bool overlapsStoredAbsence(db::Database &school, const QString &mat, const QDate &start,
                           const QDate &end, const QVariant &except)
{
    return pupils::overlapsStoredAbsence(school, mat, start, end, except);
}

TElvAbs1::TElvAbs1(QWidget *parent)
    : PupilWindow(parent)
{
    TData1 &d = *Data1;
    setObjectName(u("TElvAbs1"));
    setWindowTitle(u("غيابات التلميذ"));
    resize(QSize(1100, 760).boundedTo(ui::screenRoom(*this)));
    setContentStretch(3);

    contentLayout()->addWidget(new QLabel(u(" الغيابات"), this));
    DBGrid2 = new ui::DbGrid(this);
    DBGrid2->setObjectName(u("DBGrid2"));
    QList<ui::GridColumn> columns{{u("DateAbs"), u("التاريخ من"), 80},
                                  {u("DateFin"), u("التاريخ إلى"), 80},
                                  {u("NombreJ"), u("المدة"), 40}};
    for (int k = 1; k <= 8; ++k)
        columns << ui::GridColumn{u("C") + QString::number(k), QString::number(k), 60};
    columns << ui::GridColumn{u("Cose"), u("السبب"), 110}
            << ui::GridColumn{u("ABS"), u("المبرر"), 80};
    DBGrid2->setColumns(columns);
    DBGrid2->setDataSource(&d.S_AbsEleves);
    DBGrid2->setOptions(DBGrid2->options() | ui::DbGrid::RowSelect);
    // Changes go through the dialog alone; typing into the grid would reach the record without the
    // overlap check.
    DBGrid2->setReadOnly(true);
    addColorTarget(DBGrid2);
    contentLayout()->addWidget(DBGrid2, 1);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this,
            ui::guard([this] { ChangeClick(); }, this));

    auto *row = new QHBoxLayout;
    // Pointers to the member pointers, so the loop below fills New, Change and Delete themselves;
    // the object names are matched by position and must keep the same order.
    const std::pair<QPushButton **, const char *> buttons[] = {
        {&New, "جـديـــد"}, {&Change, "تغـــيير"}, {&Delete, "حــــذف"}};
    const char *names[] = {"New", "Change", "Delete"};
    int i = 0;
    for (const auto &[button, caption] : buttons) {
        *button = new QPushButton(u(caption), this);
        (*button)->setObjectName(QString::fromLatin1(names[i++]));
        addColorTarget(*button);
        row->addWidget(*button);
    }
    row->addStretch(1);
    contentLayout()->addLayout(row);
    connect(New, &QPushButton::clicked, this, ui::guard([this] { NewClick(); }, this));
    connect(Change, &QPushButton::clicked, this, ui::guard([this] { ChangeClick(); }, this));
    connect(Delete, &QPushButton::clicked, this, ui::guard([this] { DeleteClick(); }, this));

    // The hour columns titled with the options' hour labels.
    if (d.Prefers.isActive() && !d.Prefers.isEmpty()) {
        // Three columns (DateAbs, DateFin, NombreJ) come before the hours, so H1 titles column 3
        // and H8 column 10. A column added in front of C1 must shift this offset. Without an
        // options record the titles stay 1 to 8.
        for (int k = 0; k < 8; ++k)
            DBGrid2->column(3 + k).title = d.Prefers.field(u("H") + QString::number(k + 1)).asString();
        DBGrid2->updateColumns();
    }
    // showForClass tries again to open whichever of the two is not active by then.
    ui::runGuarded([&d] {
        d.AbsEleves.open();
        d.Avis.open();
    }, this);
}

void TElvAbs1::showForClass()
{
    TData1 &d = *Data1;
    if (!d.AbsEleves.isActive())
        d.AbsEleves.open();
    if (!d.Avis.isActive())
        d.Avis.open();
    if (d.eleves.isActive())
        d.eleves.first();
    showModal();
}

int TElvAbs1::showAbsenceDialog()
{
    // Made anew for each call and destroyed on return; owned by the parent alone, each dialog
    // would stay until this window is destroyed.
    std::unique_ptr<TAbsEleve1> dialog(new TAbsEleve1(absenceSources(), this));
    return dialog->showModal();
}

void TElvAbs1::NewClick()
{
    TData1 &d = *Data1;
    if (!d.eleves.isActive() || d.eleves.isEmpty())
        return;
    db::Table &absences = d.AbsEleves;
    // The record is inserted before the dialog opens because the dialog works on the dataset's
    // pending record; every way out must therefore post or cancel it.
    absences.insert();
    absences.field(u("DateAbs")).setAsDate(d.today());
    absences.field(u("TP")).setAsInteger(0);
    if (showAbsenceDialog() != ui::ModalResult::Ok) {
        absences.cancel();
        return;
    }
    // A new absence has no stored row of its own to leave out, hence the null value.
    storeUnlessOverlapping({});
}

void TElvAbs1::ChangeClick()
{
    TData1 &d = *Data1;
    db::Table &absences = d.AbsEleves;
    // Nothing to change: an edit here would append a new absence.
    if (!absences.isActive() || absences.isEmpty())
        return;
    absences.edit();
    if (showAbsenceDialog() == ui::ModalResult::Ok) {
        // The absence's own number is passed as the exception: without it, absence 12 with only
        // its cause changed would clash with its own stored row. A refusal has already cancelled
        // the edit, so nothing is left to do.
        if (!storeUnlessOverlapping(absences.field(u("NumAbs")).value()))
            return;
    } else {
        absences.cancel();
    }
    // Reached after a cancelled dialog too, and then judges the absence by its stored values.
    dropUnsentNotices();
}

// Posts the pending record and returns true, or cancels it, tells the user and returns false.
// Either way the dataset is no longer left in edit by this call.
bool TElvAbs1::storeUnlessOverlapping(const QVariant &except)
{
    db::Table &absences = Data1->AbsEleves;
    // Checked and stored under the write lock, so that another workstation cannot store an
    // overlapping absence of the pupil in between.
    db::Database &school = DataModule1->SchoolData;
    db::Transaction transaction(school);
    if (overlapsStoredAbsence(school, absences.field(u("Mat")).asString(),
                              absences.field(u("DateAbs")).asDate(),
                              absences.field(u("DateFin")).asDate(), except)) {
        absences.cancel();
        // Nothing was written; the commit ends the transaction before the message opens, so other
        // workstations do not wait on the lock while the user reads it.
        transaction.commit();
        ui::interaction().information(u("لا يمكنك تسجيل الغياب مرتين"), this);
        return false;
    }
    absences.post();
    transaction.commit();
    return true;
}

// Works on the current absence, so it must run after the post or cancel. An end date or the
// justified mark is enough on its own: an open absence marked justified loses its unnumbered
// notices, an open unjustified one keeps them. Notices with a NumAvis stay.
void TElvAbs1::dropUnsentNotices()
{
    TData1 &d = *Data1;
    db::Table &absences = d.AbsEleves;
    if (absences.isEmpty())
        return;
    // Notices not sent yet are withdrawn once the pupil is back or excused.
    if (absences.field(u("DateFin")).isNull()
        && absences.field(u("ABS")).asString() != u("مبرر"))
        return;
    DataModule1->SchoolData.execSql(
        u("delete from Avis where Mat=:mat and Numabs=:numabs "
          "and (NumAvis is null or NumAvis='')"),
        {{u("mat"), absences.field(u("Mat")).value()},
         {u("numabs"), absences.field(u("NumAbs")).value()}});
    if (d.Avis.isActive())
        d.Avis.refresh();
}

void TElvAbs1::DeleteClick()
{
    TData1 &d = *Data1;
    db::Table &absences = d.AbsEleves;
    if (!absences.isActive() || absences.isEmpty())
        return;
    const QString question = u("هل تريد فعلا الحذف") + u(" \"\"  ");
    if (!ui::interaction().confirm(question, this))
        return;
    // The absence and its notices go together.
    db::Database &school = DataModule1->SchoolData;
    db::Transaction transaction(school);
    // Unlike dropUnsentNotices, this takes numbered notices as well. It runs before remove()
    // because Mat and NumAbs are read from the current record, which is gone afterwards.
    school.execSql(u("delete from Avis where Mat=:mat and Numabs=:numabs"),
                   {{u("mat"), absences.field(u("Mat")).value()},
                    {u("numabs"), absences.field(u("NumAbs")).value()}});
    absences.remove();
    transaction.commit();
    // The notices were deleted by SQL, outside the Avis dataset, which would otherwise still show
    // them.
    if (d.Avis.isActive())
        d.Avis.refresh();
}

} // namespace daily_report
