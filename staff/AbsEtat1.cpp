/*
 * Shows and prints two monthly tables for one group of staff: absences and late arrivals. The
 * absence window computes its rows into a work table, made when the window opens and deleted when
 * it goes, and filters that table for each kind of printout. The lateness window has no table of
 * its own: it filters the shared Data1->Rdt, which showLatenessTable first detaches from its
 * master and links again afterwards. Both windows read staff names through a dataset of their own,
 * and neither prints before a month is chosen.
 */
#include "staff/AbsEtat1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "staff/MonthlyTables.h"
#include "staff/PR_Etat241.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Reads a calendar year from the school record, opening the record when needed, so the month list
// can be built whatever was open before.
int year(const char *field)
{
    TData1 &d = *Data1;
    if (!d.Societe.isActive())
        d.Societe.open();
    return int(d.Societe.field(u(field)).asInteger());
}

ui::GridColumn column(const char *field, const char *title)
{
    ui::GridColumn c;
    c.fieldName = u(field);
    c.title = u(title);
    c.readOnly = true;
    return c;
}

} // namespace

namespace staff {

QString chooseMonthMessage()
{
    return u("إختر الشهر من القائمة أولا");
}

} // namespace staff

// The order matters: the work table is made anew before m_rows opens it, and the lookup fields are
// declared while m_rows is still closed. m_staff is a second dataset on the table of Data1->Pers,
// so the names do not depend on how Pers is linked or filtered at the moment.
TAbsEtat1::TAbsEtat1(int nature, QWidget *parent)
    : ui::Form(parent)
    , m_nature(nature)
    , m_staff(Data1->Pers.database(), Data1->Pers.tableName())
    , m_rows(&db::Database::work(), staff::absenceWorkTable())
    , m_source(&m_rows)
{
    setObjectName(u("AbsEtat1"));
    setWindowTitle(u("جدول الغيابات"));
    TData1 &d = *Data1;
    staff::recreateAbsenceWorkTable(db::Database::work());
    m_staff.open();
    // Rows are ordered by member, then by nl within the member.
    m_rows.setIndexFieldNames(u("Mat;nl"));
    m_rows.addLookupField(u("NOM"), db::FieldType::Alpha, 60, &m_staff, u("Mat"), u("Mat"),
                          u("Nom"));
    m_rows.addLookupField(u("PRENOM"), db::FieldType::Alpha, 60, &m_staff, u("Mat"), u("Mat"),
                          u("Prenom"));
    m_rows.addLookupField(u("N_CCP"), db::FieldType::Alpha, 20, &m_staff, u("Mat"), u("Mat"),
                          u("N_ccp"));
    m_rows.addLookupField(u("Cadre"), db::FieldType::Alpha, 60, &m_staff, u("Mat"), u("Mat"),
                          u("Cadre"));
    m_rows.addLookupField(u("Position"), db::FieldType::Alpha, 20, &m_staff, u("Mat"), u("Mat"),
                          u("Position1"));
    m_rows.open();

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u("ComboBox1"));
    ComboBox1->addItems(staff::monthlyTableItems(year("Ann1"), year("Ann2")));
    // Qt selects the first item when a list is filled, so the choice is cleared after filling.
    // Index -1 is what print and ComboBox1Change take as no month chosen.
    ComboBox1->setCurrentIndex(-1);
    BitBtn1 = new QPushButton(u("طبــــاعــــــــــــــة"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("            إغــــــــــــــــــــلاق        (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    bar->addWidget(ComboBox1);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    bar->addStretch(1);
    layout->addLayout(bar);
    DBGrid1 = new ui::DbGrid(&m_source, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({column("NOM", "اللقب"), column("PRENOM", "الإسم"),
                         column("Debut", "التاريخ من"), column("Fin", "التاريخ إلى"),
                         column("Dure", "المدة"), column("Type", "نوع العطلة"),
                         column("Justif", "التبرير"), column("Dicision", "القرار")});
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);

    PopupMenu1 = new QMenu(this);
    const struct
    {
        const char *caption;
        Print item;
    } items[] = {{"إجمالي", Print::All},
                 {"عطل الأمومة و المرضية", Print::SickAndMaternity},
                 {"غيابات أخرى", Print::Other},
                 {"بكامل الراتب", Print::FullPay},
                 {"بدون راتب", Print::WithoutPay}};
    for (const auto &item : items) {
        // Copied for the lambda, which runs long after this loop and its local array are gone.
        const Print which = item.item;
        connect(PopupMenu1->addAction(u(item.caption)), &QAction::triggered, this,
                ui::guard([this, which] { print(which); }, this));
    }
    // This signal comes only from the user's choice, not from setCurrentIndex, and also when the
    // same month is picked again, which recomputes the table.
    connect(ComboBox1, &QComboBox::activated, this, ui::guard([this] { ComboBox1Change(); }, this));
    // The menu opens at the button's lower left corner; printing starts from its items, not from
    // the button.
    connectButton(BitBtn1, [this] { PopupMenu1->popup(BitBtn1->mapToGlobal(QPoint(0, BitBtn1->height()))); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    setCancelButton(BitBtn2);
}

// The table is closed before it is deleted. This is done here as well as in formClose, since a
// window can be destroyed without being closed, and nothing may be thrown out of a destructor.
TAbsEtat1::~TAbsEtat1()
{
    try {
        m_rows.close();
        db::Database::work().deleteTable(staff::absenceWorkTable());
    } catch (...) {
        // a table left over is made again by the next window
    }
}

// Refills the work table for the chosen month and shows the result. Callers check first that a
// month is chosen, as the index is passed on as it is. An empty options record gives a null start
// of school.
void TAbsEtat1::compute()
{
    TData1 &d = *Data1;
    if (!d.Prefers.isActive())
        d.Prefers.open();
    const QDate schoolStart = d.Prefers.isEmpty() ? QDate()
                                                  : d.Prefers.field(u("DateEntree")).asDate();
    const auto period = staff::absenceTablePeriod(ComboBox1->currentIndex(), year("Ann1"),
                                                  year("Ann2"), schoolStart);
    // Rows are read from the database of the absences and written to the work database. The
    // program's own date is used when it is valid, else the computer's.
    staff::fillAbsenceWorkTable(db::Database::work(), *d.Absences.database(), m_nature, period,
                                shell::today().isValid() ? shell::today() : QDate::currentDate(),
                                [this](int done, int total) {
                                    // The maximum goes first: a progress bar ignores a value
                                    // beyond its current range.
                                    ProgressBar1->setMaximum(total);
                                    ProgressBar1->setValue(done);
                                });
    ProgressBar1->setValue(0);
    // The table was filled behind the dataset's back, so m_rows has to read it again.
    m_rows.refresh();
}

void TAbsEtat1::ComboBox1Change()
{
    if (ComboBox1->currentIndex() < 0)
        return;
    compute();
}

// Prints one selection of the chosen month. The filter narrows the same rows the grid shows, so
// the one in force before is kept and put back on leaving, also when the report throws.
void TAbsEtat1::print(Print item)
{
    if (ComboBox1->currentIndex() < 0) {
        ui::interaction().warning(staff::chooseMonthMessage(), this);
        return;
    }
    TData1 &d = *Data1;
    const QString kept = m_rows.filter();
    const auto restore = db::quietGuard([&] {
        try {
            m_rows.setFilter(kept);
        } catch (const db::Error &) {
        }
    });
    // The kinds are compared with the stored text, so they must be spelled as in
    // TAbsDiag1::absenceKinds.
    const QString sick = u("Type='أمومة' Or type='مرضية'");
    const QString other = u("Type<>'أمومة' and type<>'مرضية'");
    m_rows.setFiltered(true);
    switch (item) {
    case Print::All:
        m_rows.setFilter(QString());
        break;
    case Print::SickAndMaternity:
        m_rows.setFilter(sick);
        break;
    case Print::Other:
        m_rows.setFilter(other);
        break;
    case Print::FullPay:
        m_rows.setFilter(u("Dicision='بكامل الراتب'"));
        break;
    case Print::WithoutPay:
        m_rows.setFilter(u("Dicision='بدون راتب'"));
        break;
    }
    // Computed again after the filter is set, so that the report holds the absences as stored now
    // and not as they were when the month was chosen.
    compute();
    if (!d.IMP.isActive())
        d.IMP.open();
    TPR_Etat241 form(d, &m_rows);
    form.setMonth(ComboBox1->currentText());
    form.setGroup(m_nature);
    switch (item) {
    case Print::All:
        form.QuickRep1.preview();
        break;
    case Print::SickAndMaternity:
        form.QuickRep3.setText(u("QRLabelKind"), u("عطل الأمومة و المرضية"));
        form.QuickRep3.preview();
        break;
    case Print::Other:
        form.QuickRep4.setText(u("QRLabelKind"), u("غيابات أخرى"));
        form.QuickRep4.preview();
        break;
    // Both pay selections share the sick leave layout, with the kind label emptied; only the
    // filter set above tells them apart.
    case Print::FullPay:
    case Print::WithoutPay:
        form.QuickRep3.setText(u("QRLabelKind"), QString());
        form.QuickRep3.preview();
        break;
    }
}

void TAbsEtat1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    try {
        m_rows.close();
    } catch (const db::Error &) {
    }
}

// Expects Data1->Rdt detached and filtered by group, as showLatenessTable leaves it. The grid is
// bound to that shared dataset, so what this window changes on it must be undone: the lookups in
// the destructor, the filter in formClose.
TRdtEtat1::TRdtEtat1(const QString &groupFilter, QWidget *parent)
    : ui::Form(parent)
    , m_group(groupFilter)
    , m_staff(Data1->Pers.database(), Data1->Pers.tableName())
{
    setObjectName(u("RdtEtat1"));
    setWindowTitle(u("جدول التأخرات"));
    TData1 &d = *Data1;
    m_staff.open();
    // The name fields that look into Data1->Pers are turned to this window's own staff dataset.
    // They are remembered in m_names because the destructor has to turn them back.
    for (db::Field *field : d.Rdt.fields()) {
        if (field->kind() == db::FieldKind::Lookup && field->lookupDataset == &d.Pers) {
            field->lookupDataset = &m_staff;
            m_names << field;
        }
    }
    // Rdt was opened with the old lookups, so it is read again through the new ones.
    if (d.Rdt.isActive())
        d.Rdt.refresh();
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u("ComboBox1"));
    ComboBox1->addItems(staff::monthlyTableItems(year("Ann1"), year("Ann2")));
    ComboBox1->setCurrentIndex(-1);
    BitBtn1 = new QPushButton(u("         إغــــــــــــــــــــلاق        (Esc)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("طبــــاعــــــــــــــة"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    bar->addWidget(ComboBox1);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    bar->addStretch(1);
    layout->addLayout(bar);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    DBGrid1 = new ui::DbGrid(&d.S_Rdt, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({column("Nom", "اللقب"), column("PreNom", "الإسم"),
                         column("Dretard", "التاريخ"), column("Dure", "المدة"),
                         column("Justif", "التبرير"), column("Dicision", "القرار")});
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    connect(ComboBox1, &QComboBox::activated, this, ui::guard([this] { ComboBox1Change(); }, this));
    connectButton(BitBtn1, [] {}, ui::ModalResult::Cancel);
    connectButton(BitBtn2, [this] { print(); });
    setCancelButton(BitBtn1);
}

TRdtEtat1::~TRdtEtat1()
{
    db::runQuietly([&] {
        if (!Data1)
            return;
        // m_staff is destroyed right after this body, and the shared fields would otherwise keep
        // pointing at it.
        for (db::Field *field : std::as_const(m_names))
            field->lookupDataset = &Data1->Pers;
    });
}

// Builds the whole filter anew from the group, so months never add up. For group 1 and a period
// from 1 to 31 October 2023 it gives: Nature=1 and DRetard>='01/10/2023' and
// DRetard<='31/10/2023'. Without a period the group alone remains, and every date is shown.
void TRdtEtat1::ComboBox1Change()
{
    const auto period = staff::latenessTablePeriod(ComboBox1->currentIndex(), year("Ann1"),
                                                   year("Ann2"));
    const auto literal = [](const QDate &day) {
        return QLatin1Char('\'') + day.toString(u("dd/MM/yyyy")) + QLatin1Char('\'');
    };
    QString filter = m_group;
    if (period) {
        filter += u(" and DRetard>=") + literal(period->first);
        // February: up to the 1st of March, excluded, so that a leap year's 29th is in.
        if (period->first.month() == 2)
            filter += u(" and DRetard<") + literal(period->last.addDays(1));
        else
            filter += u(" and DRetard<=") + literal(period->last);
    }
    Data1->Rdt.setFilter(filter);
}

void TRdtEtat1::print()
{
    if (ComboBox1->currentIndex() < 0) {
        ui::interaction().warning(staff::chooseMonthMessage(), this);
        return;
    }
    TData1 &d = *Data1;
    if (!d.IMP.isActive())
        d.IMP.open();
    // The report reads the shared dataset as the grid shows it, with the month's filter already
    // set by ComboBox1Change.
    TPR_Etat241 form(d, &d.Rdt);
    form.setMonth(ComboBox1->currentText());
    // The group number is read back from the filter text, so the comparison relies on the exact
    // spelling made in showLatenessTable. Any other text counts as group 1.
    form.setGroup(m_group == u("Nature=2") ? 2 : 1);
    form.QuickRep2.preview();
}

void TRdtEtat1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    TData1 &d = *Data1;
    try {
        // The filter is cleared before closing, so that the next user of the shared dataset does
        // not inherit this month and group.
        d.Rdt.setFilter(QString());
        d.Rdt.close();
    } catch (const db::Error &) {
    }
}

namespace staff {

void showAbsenceTable(int nature)
{
    TData1 &d = *Data1;
    // The data module's view is left detached and ordered by Mat, as the window reads its own.
    d.AbsPers.close();
    d.AbsPers.setMasterFields(QString());
    d.AbsPers.setMasterSource(nullptr, QString());
    d.AbsPers.setIndexFieldNames(u("Mat"));
    // The window lives on the stack: once showModal returns, its destructor deletes the work
    // table.
    TAbsEtat1 window(nature, Main1);
    window.showModal();
}

void showLatenessTable(int nature)
{
    TData1 &d = *Data1;
    // For nature 2 this is "Nature=2". It serves as the first filter, as the start of each month's
    // filter, and as the text print compares.
    const QString group = u("Nature=") + QString::number(nature);
    d.Rdt.close();
    // Without its master the dataset gives the late arrivals of all members, not only those of the
    // current one.
    d.Rdt.setMasterFields(QString());
    d.Rdt.setMasterSource(nullptr, QString());
    d.Rdt.setIndexFieldNames(u("Mat"));
    d.Rdt.open();
    d.Rdt.setFilter(group);
    // Declared before the window, so it runs after the window is destroyed and its lookups are
    // turned back. It leaves Rdt closed, linked to the current member by Mat and Nature.
    const auto relink = db::quietGuard([&] {
        try {
            d.Rdt.close();
            d.Rdt.setMasterSource(&d.S_Personnels, u("Mat;Nature"));
            d.Rdt.setIndexFieldNames(u("Mat;Nature;Num"));
        } catch (const db::Error &) {
        }
    });
    TRdtEtat1 window(group, Main1);
    window.showModal();
}

} // namespace staff
