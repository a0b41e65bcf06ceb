/*
 * Shows levels and classes in two grids and counts, per class, the pupils whose average improved,
 * held or worsened against a reference. A set-up function filters or links the tables and stores
 * the mode; rebuildQueries then writes the three counting statements for that mode and the checked
 * term. The counts reach the Classes table as lookup fields, so the queries must be open before
 * it. Changing the term or printing runs the same rebuilding again.
 */
#include "grades/Stat71.h"

#include "data/Data1.h"
#include "grades/Distinctions.h"
#include "grades/EvolutionRules.h"
#include "grades/SC_Etat811.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

namespace evolution = grades::evolution;

// Indexed by the term less one; the fourth entry is the general average.
const char *const termCaptions[4] = {"الفصل الأول", "الفصل الثاني", "الفصل الثالث",
                                     "المعدل العام"};

} // namespace

TStat71::TStat71(QWidget *parent)
    : ui::Form(parent)
    , Divs(&Data1->Data, u("Divs"))
    , Classes(&Data1->Data, u("Classes"))
    , Query6(&Data1->Data)
    , Query7(&Data1->Data)
    , Query8(&Data1->Data)
    , Query1(&Data1->Data)
    , S_Divs(&Divs)
    , S_Classes(&Classes)
{
    setObjectName(u("Stat71"));
    setWindowTitle(u("تطور المعدلات"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);

    Divs.setName(u("Divs"));
    Divs.setIndexFieldNames(u("Niv"));
    Classes.setName(u("Classes"));
    Classes.setIndexFieldNames(u("Niv;Numclass"));
    Classes.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    Classes.addCalculatedField(u("TOTAL"), db::FieldType::Long);
    const QString key = u("Niv;Numclass");
    // The order fixes the field names: Total0 comes from Query1, the repeaters, and Total1 to
    // Total3 from the improved, kept and worsened counts. Swapping two entries would swap those
    // figures for whoever reads the fields.
    db::Query *counts[4] = {&Query1, &Query6, &Query7, &Query8};
    for (int k = 0; k < 4; ++k) {
        Classes.addLookupField(QStringLiteral("Total%1").arg(k), db::FieldType::Long, 0,
                               counts[k], key, key, u("total"));
    }
    Classes.onCalcFields = [this](db::Dataset &c) { ClassesCalcFields(c); };
    // This statement depends on neither term nor mode, so it is set once and rebuildQueries merely
    // reopens it.
    Query1.setSql(evolution::repeatersSql());
    for (const auto &[name, value] : evolution::repeatersParams().asKeyValueRange())
        Query1.setParam(name, value);

    auto *layout = new QVBoxLayout(this);
    auto *terms = new QGroupBox(this);
    terms->setObjectName(u("RadioGroup1"));
    auto *termsLayout = new QHBoxLayout(terms);
    for (int t = 0; t < 4; ++t) {
        Trim[t] = new QRadioButton(u(termCaptions[t]), terms);
        Trim[t]->setObjectName(QStringLiteral("Trim%1").arg(t + 1));
        termsLayout->addWidget(Trim[t]);
        // A change of term signals twice, once for the button released and once for the one
        // checked; only the second rebuilds. While ModeStat is empty no set-up has run, so
        // preselecting a term does not touch the queries.
        connect(Trim[t], &QRadioButton::toggled, this, ui::guard([this](bool on) {
                    if (on && !ModeStat.isEmpty())
                        rebuildQueries();
                }, this));
    }
    layout->addWidget(terms);

    auto *grids = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(&S_Divs, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({{u("Label"), u("المستوى"), 140}});
    DBGrid2 = new ui::DbGrid(&S_Classes, this);
    DBGrid2->setObjectName(u("DBGrid2"));
    DBGrid2->setColumns({{u("Class"), u("القسم"), 80}});
    for (ui::DbGrid *grid : {DBGrid1, DBGrid2}) {
        // Adds row selection to the options the grid already has. The selected level matters for
        // the repeaters, whose classes follow it.
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
        grid->setReadOnly(true);
        grids->addWidget(grid);
        addColorTarget(grid);
    }
    layout->addLayout(grids);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("طباعة"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("غلـــق (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

TStat71::~TStat71()
{
    // Classes is closed first because its lookup fields read from the four queries.
    db::runQuietly([&] {
        Classes.close();
        for (db::Dataset *set : {static_cast<db::Dataset *>(&Query1), static_cast<db::Dataset *>(&Query6),
                                 static_cast<db::Dataset *>(&Query7),
                                 static_cast<db::Dataset *>(&Query8),
                                 static_cast<db::Dataset *>(&Divs)})
            set->close();
    });
}

// Works out the fields that are not stored: the class label, and TOTAL as the sum of the six head
// counts. Counts of 10, 5, 1, 12, 4 and 0 give 32.
void TStat71::ClassesCalcFields(db::Dataset &c)
{
    const int level = int(c.field(u("Niv")).asInteger());
    c.field(u("Class")).setAsString(
        evolution::classLabel(level, int(c.field(u("Numclass")).asInteger())));
    qint64 total = 0;
    for (const char *head : {"NgI", "NgDI", "NgE", "NfI", "NfDI", "NfE"})
        total += c.field(u(head)).asInteger();
    c.field(u("TOTAL")).setValue(total);
}

// termOfMonth counts from 1 and the buttons from 0. Called before the set-up, this only marks the
// button; called after it, a change of term rebuilds the queries.
void TStat71::preselectTerm(int month)
{
    Trim[grades::distinctions::termOfMonth(month) - 1]->setChecked(true);
}

// Falls back to the first term when no button is checked, so termCaption always has a valid index.
int TStat71::term() const
{
    for (int t = 0; t < 4; ++t) {
        if (Trim[t]->isChecked())
            return t + 1;
    }
    return 1;
}

QString TStat71::termCaption() const
{
    return u(termCaptions[term() - 1]);
}

// Both tables are held to level 1 by their own filters, so any link to the level list left by
// setUpRepeaters is removed. The mode is set before rebuilding, which reads it to choose the
// reference.
void TStat71::setUpFirstYear()
{
    Divs.setFilter(u("Niv=1"));
    Divs.setFiltered(true);
    Classes.setMasterSource(nullptr);
    Classes.setFilter(u("Niv=1"));
    Classes.setFiltered(true);
    Divs.open();
    ModeStat = u("Madm7");
    rebuildQueries();
}

// The averages are refreshed first, since the counts opened at the end compare against them. The
// filters of the first-year mode are lifted and the classes linked to the level selected in Divs.
void TStat71::setUpRepeaters(const QString &previousYearFolder)
{
    // Last year's general average of the repeaters, when that year's folder is there.
    evolution::refreshRepeaterAverages(Data1->Data, previousYearFolder);
    Divs.setFiltered(false);
    Divs.setFilter({});
    Classes.setFiltered(false);
    Classes.setFilter({});
    Classes.setMasterSource(&S_Divs, u("Niv"));
    Divs.open();
    ModeStat = u("AMA");
    rebuildQueries();
}

// Classes is closed before its lookup sources change and reopened after all four are open, so that
// its rows pick up the new counts. Any mode other than "AMA" compares with the admission average.
void TStat71::rebuildQueries()
{
    using evolution::Band;
    const evolution::Reference reference = ModeStat == QLatin1String("AMA")
                                               ? evolution::Reference::PreviousYear
                                               : evolution::Reference::Admission;
    const std::pair<db::Query *, Band> bands[] = {
        {&Query6, Band::Improved}, {&Query7, Band::Kept}, {&Query8, Band::Worsened}};
    Classes.close();
    for (const auto &[query, band] : bands) {
        query->close();
        query->setSql(evolution::bandSql(band, term(), reference));
        for (const auto &[name, value] : evolution::bandParams(reference).asKeyValueRange())
            query->setParam(name, value);
        query->open();
    }
    // Same statement, but reopening reads the repeaters afresh.
    Query1.close();
    Query1.open();
    Classes.open();
}

// Rebuilds first so that the page prints current counts; without a report set, that is all it
// does. Only the first-year page is given the term's caption.
void TStat71::BitBtn1Click()
{
    rebuildQueries();
    if (!m_report)
        return;
    if (ModeStat == QLatin1String("Madm7")) {
        m_report->QuickRep1.setText(u("Trim"), termCaption());
        m_report->QuickRep1.preview();
    } else {
        m_report->QuickRep2.preview();
    }
}
