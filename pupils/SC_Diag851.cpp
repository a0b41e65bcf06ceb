/*
 * Offers six head-count reports and previews the chosen one. SCButton1Click checks for the first
 * three that the tables they read exist, has the counts computed where needed, refreshes Data1's
 * open cursors, then opens a query and previews its page. The queries and pages of the first five
 * belong to one TSC_Etat351 kept as long as the dialog, while the sixth is left to
 * printSeptemberMovement, which works on the entry and exit registers. Guards undo temporary
 * changes even when a preview throws.
 */
#include "pupils/SC_Diag851.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/db/FilterLiteral.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Interaction.h"
#include "pupils/HeadCounts.h"
#include "pupils/SC_Etat031.h"
#include "pupils/SC_Etat351.h"
#include "shell/Main1.h"

#include <QDate>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

namespace counts = pupils::headcounts;

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(u(caption), parent);
    r->setObjectName(u(name));
    return r;
}

// The first of the two years of the school year, taken from the school record on each call.
int firstYear()
{
    return int(Data1->Societe.field(u("Ann1")).asInteger());
}

// The data module's cursors over what a table wrote, read again.
void reread(std::initializer_list<db::Dataset *> datasets)
{
    // Closed datasets are skipped: they hold no rows to bring up to date.
    for (db::Dataset *dataset : datasets) {
        if (dataset->isActive())
            dataset->refresh();
    }
}

} // namespace

TSC_Diag851::TSC_Diag851(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("SC_Diag851"));
    setWindowTitle(u("تعداد التلاميذ"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    RadioButton1 = radio("RadioButton1", "الوضعية قبل إنعقاد مجالس نهاية السنة", this);
    RadioButton2 = radio("RadioButton2", "الوضعية بعد إنعقاد مجالس نهاية السنة", this);
    RadioButton3 = radio("RadioButton3", "حوصلة تعداد التلاميذ بعد إنعقاد مجالس نهاية السنة", this);
    RadioButton4 = radio("RadioButton4", "تعداد التلاميذ المتوقع إستقباله", this);
    RadioButton5 = radio("RadioButton5", "تعداد التلاميذ الوضعية في 30 سبتمبر", this);
    RadioButton6 = radio("RadioButton6", "حـــركــــــة سبتمبـــــــر", this);
    RadioButton1->setChecked(true);
    for (QRadioButton *r :
         {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6})
        layout->addWidget(r);
    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(u("طباعــــــة"), this);
    SCButton1->setObjectName(u("SCButton1"));
    SCButton2 = new QPushButton(u("غـلـــــــــق (Esc)"), this);
    SCButton2->setObjectName(u("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    setDefaultButton(SCButton1);
    setCancelButton(SCButton2);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    connectButton(SCButton1, [this] { SCButton1Click(); });
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
    // Made once here, so its source, its list of missing tables and its problem text stay the same
    // for every print of this dialog.
    m_form = std::make_unique<TSC_Etat351>();
}

// Defined here because destroying the unique_ptr needs the complete type of TSC_Etat351, which
// this source file includes.
TSC_Diag851::~TSC_Diag851() = default;

void TSC_Diag851::formShow()
{
    // What the chosen folder lacks is told once, when the dialog opens.
    if (!m_told && !m_form->problem.isEmpty())
        ui::interaction().error(m_form->problem, this);
    // Set on the first showing whether or not there was a problem, so showing the dialog again
    // does not repeat the message.
    m_told = true;
}

void TSC_Diag851::SCButton1Click()
{
    TData1 &d = *Data1;
    TSC_Etat351 &f = *m_form;
    const QString schema = f.source.schema;
    // A table that reads what the folder lacks is not printed.
    const auto readable = [&](const QStringList &tables) {
        // Stops at the first missing table and shows the message once, even when several are
        // missing; the caller then returns before computing anything.
        for (const QString &t : tables) {
            if (f.missing.contains(t)) {
                ui::interaction().error(f.problem, this);
                return false;
            }
        }
        return true;
    };
    // Opens the query, previews the page that reads it, then closes it again through the guard,
    // also when the preview throws.
    const auto print = [](db::Query &query, const counts::Sql &sql, report::Report &page) {
        TSC_Etat351::openQuery(query, sql);
        const auto close = db::quietGuard([&query] { query.close(); });
        page.preview();
    };
    if (RadioButton1->isChecked()) {
        if (!readable({u("Divs"), u("Classes"), u("Eleves")}))
            return;
        // The year that ended is only read; the current classes keep the recount.
        if (!f.source.archive) {
            // The counts are stored before the cursors are reread and the query opened, so both
            // see the new figures. For an archive this is skipped and only the query runs on its
            // schema.
            counts::storeTable01(d.Data);
            reread({&d.classes, &d.Classes2});
        }
        print(f.Table01, counts::table01(schema), f.QuickRep1);
    } else if (RadioButton2->isChecked()) {
        if (!readable({u("Divs"), u("Classes"), u("Eleves"), u("Notes")}))
            return;
        if (!f.source.archive) {
            // Same order of steps as the first report, with Notes needed in addition.
            counts::storeTable02(d.Data);
            reread({&d.classes, &d.Classes2});
        }
        print(f.Table02, counts::table02(schema), f.QuickRep2);
    } else if (RadioButton3->isChecked()) {
        if (!readable({u("Eleves"), u("Eleves7"), u("Notes")}))
            return;
        // Runs for an archive as well, unlike the two steps above: it takes the schema to work
        // from and the level cursors are reread afterwards.
        counts::summarise(d.Data, schema);
        reread({&d.Divs, &d.Divs2});
        print(f.Table03, counts::table03(), f.QuickRep3);
    } else if (RadioButton4->isChecked()) {
        // Takes no schema, so the choice of an archive does not affect this report.
        counts::expectedIntake(d.Data);
        reread({&d.classes, &d.Classes2});
        print(f.Table04, counts::table04(), f.QuickRep4);
    } else if (RadioButton5->isChecked()) {
        // The class head counts describe every present pupil again afterwards.
        const auto recount = db::quietGuard([] { Main1->CalculeNormale(); });
        // The guard above is tied to this branch, so the recount runs after the preview has ended,
        // by return or by exception.
        print(f.Table05, counts::table05(firstYear()), f.QuickRep5);
    } else if (RadioButton6->isChecked()) {
        pupils::printSeptemberMovement();
    }
}

namespace pupils {

void runHeadCounts()
{
    Main1->Desactive();
    TSC_Diag851 dialog(Main1);
    dialog.showModal();
}

// Previews the entries and then the exits dated before 1 October of the first year. It borrows
// Data1's register tables, so their filter, filtered flag and open state are saved first and put
// back on leaving.
void printSeptemberMovement()
{
    TData1 &d = *Data1;
    TSC_Etat031 form;
    // 1 October compared as a date, the literal quoted by the filter layer.
    const QString cut = db::filterLiteral(QDate(firstYear(), 10, 1).toString(u("dd/MM/yyyy")));
    // One register's state before the print, enough to undo the changes made below.
    struct View
    {
        db::Table *table;
        QString filter;
        bool filtered;
        bool active;
    };
    QList<View> views;
    for (db::Table *t : {&d.Entrees, &d.Sorties})
        views.append({t, t->filter(), t->isFiltered(), t->isActive()});
    // The registers get back the view they had.
    const auto restore = db::quietGuard([&views] {
        for (const View &v : views) {
            v.table->setFilter(v.filter);
            v.table->setFiltered(v.filtered);
            // A register that was closed before is closed again; one that was open stays open
            // under its former filter.
            if (!v.active)
                v.table->close();
        }
    });
    // The comparison is strict: for a first year of 2023 the limit is 01/10/2023, so 30 September
    // is included and 1 October is not.
    d.Entrees.setFilter(u("DateEntree<") + cut);
    d.Sorties.setFilter(u("DateSortie<") + cut);
    // Runs after the states were saved and the guard was set up, so a failure to open either
    // register still restores both.
    for (const View &v : views) {
        v.table->setFiltered(true);
        v.table->open();
        v.table->first();
    }
    // Both previews run while the filters are in force; the guard was declared after the form, so
    // the registers are restored before the form is destroyed.
    form.QuickRep1.preview();
    form.QuickRep2.preview();
}

} // namespace pupils
