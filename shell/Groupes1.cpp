/*
 * Runs the window that splits classes into two groups, shows the selected class with its counts
 * and prints a level. The class cursor of Data1 is the master: the two pupil tables and the six
 * count queries take level and class number from its current row, and a hook on its afterScroll
 * calls After. formActivate opens the lookups before the pupil tables that read them, then sets
 * the hook once; formClose or the destructor takes it off. AmSuiteClick leaves the dealing to
 * formGroups, which writes by SQL, so the tables on screen are read again afterwards.
 */
#include "shell/Groupes1.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "shell/DataCopies.h"
#include "shell/GEtat1.h"
#include "shell/Main1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Closes and opens the set so that its rows are fetched again; without it, changes written from
// elsewhere or a new class would not reach a set that is already open.
void reopen(db::Dataset &dataset)
{
    dataset.close();
    dataset.open();
}

// arg puts a group test in %1 and a second test in %2, while :niv and :numclass stay parameters.
// Q1 thus ends in "Groupe=1 and Sex='ذكر'". The two tests are pasted in as SQL text, so they have
// to be literals written in this code.
const char *const countSql = "select Count(Mat) as nb from \"eleves.DB\""
                             " where niv=:niv and numclass=:numclass and %1 and %2";

} // namespace

TGroupes1::TGroupes1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Groupes1"));
    setWindowTitle(s("تشكسل الأفواج"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;

    ElevesG1.setName(s("ElevesG1"));
    ElevesG2.setName(s("ElevesG2"));
    Sience.setName(s("Sience"));
    Phisic.setName(s("Phisic"));
    for (db::Query *lookup : {&Sience, &Phisic})
        lookup->setDatabase(&d.Data);
    // "Groupe<>2" also keeps the pupils with group 0, such as those of a class not dealt yet, so
    // they stay in view and can be placed by hand.
    const std::pair<db::Table *, const char *> grids[] = {{&ElevesG1, "Groupe<>2"},
                                                          {&ElevesG2, "Groupe=2"}};
    for (const auto &[table, filter] : grids) {
        table->setDatabase(&d.Data);
        table->setTableName(s("Eleves"));
        // The index begins with the two master fields, so the pupils of one class lie together,
        // sorted by Nom and then PreNom.
        table->setIndexFieldNames(s("Niv;NumClass;Nom;PreNom"));
        table->setMasterSource(&d.S_classes, s("Niv;NumClass"));
        table->setFilter(s(filter));
        table->setFiltered(true);
        // MSC is looked up for each pupil, not stored with him: it is the MA of the Sience line
        // whose Mat equals his own. MPH does the same through Phisic.
        table->addLookupField(s("MSC"), db::FieldType::Number, 0, &Sience, s("Mat"), s("Mat"),
                              s("MA"))
            .displayFormat = s("0.00");
        table->addLookupField(s("MPH"), db::FieldType::Number, 0, &Phisic, s("Mat"), s("Mat"),
                              s("MA"))
            .displayFormat = s("0.00");
        table->field(s("Madm7")).displayFormat = s("0.00");
    }
    S_ElevesG1.setDataset(&ElevesG1);
    S_ElevesG2.setDataset(&ElevesG2);
    // A posted row whose Groupe was changed belongs to the other filter, so the other table is
    // read again to show the pupil there. Each handler reopens the opposite table, not the one
    // that is still inside its own post.
    ElevesG1.afterPost = [this](db::Dataset &) { reopen(ElevesG2); };
    ElevesG2.afterPost = [this](db::Dataset &) { reopen(ElevesG1); };

    const std::pair<db::Query *, std::pair<const char *, const char *>> counts[] = {
        {&Q1, {"Groupe=1", "Sex='ذكر'"}},          {&Q2, {"Groupe=1", "Sex<>'ذكر'"}},
        {&Q3, {"Groupe=2", "Sex='ذكر'"}},          {&Q4, {"Groupe=2", "Sex<>'ذكر'"}},
        {&Q5, {"Groupe=1", "redoublant='نعم'"}}, {&Q6, {"Groupe=2", "redoublant='نعم'"}},
    };
    for (const auto &[query, condition] : counts) {
        query->setDatabase(&d.Data);
        query->setSql(s(countSql).arg(s(condition.first), s(condition.second)));
        // Level and class number come from the current row of classes, so a count holds for one
        // class and has to be run again when the row changes.
        query->setParamSource(&d.S_classes);
    }

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(&d.S_Divs, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Label"), s("المستوى"), 110, true}});
    DBGrid2 = new ui::DbGrid(&d.S_classes, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({{s("Class"), s("القسم"), 90, true}});
    top->addWidget(DBGrid1);
    top->addWidget(DBGrid2);

    // The counts of the class.
    auto *panel = new QGroupBox(this);
    auto *totals = new QGridLayout(panel);
    const auto number = [panel](const char *name) {
        auto *label = new QLabel(s("0"), panel);
        label->setObjectName(s(name));
        label->setMinimumWidth(30);
        return label;
    };
    G1Boys = number("G1Boys");
    G1Girls = number("G1Girls");
    G1Repeaters = number("G1Repeaters");
    G2Boys = number("G2Boys");
    G2Girls = number("G2Girls");
    G2Repeaters = number("G2Repeaters");
    TotalG1 = number("TotalG1");
    TotalG2 = number("TotalG2");
    TotalClass = number("TotalClass");
    const char *rowCaptions[] = {"ذكور :", "إناث :", "معيدين :"};
    // The first index is the group, the second the row of rowCaptions. Group 2 (g = 1) gets its
    // captions in column 2 and its numbers in column 3, which leaves columns 4 and 5 to the
    // totals.
    QLabel *byRow[2][3] = {{G1Boys, G1Girls, G1Repeaters}, {G2Boys, G2Girls, G2Repeaters}};
    for (int g = 0; g < 2; ++g) {
        for (int i = 0; i < 3; ++i) {
            totals->addWidget(new QLabel(s(rowCaptions[i]), panel), i, g * 2);
            totals->addWidget(byRow[g][i], i, g * 2 + 1);
        }
    }
    const std::pair<const char *, QLabel *> sums[] = {{"مجموع الفوج (1)", TotalG1},
                                                      {"مجموع الفوج (2)", TotalG2},
                                                      {"مجموع القسم", TotalClass}};
    int row = 0;
    for (const auto &[caption, label] : sums) {
        totals->addWidget(new QLabel(s(caption), panel), row, 4);
        totals->addWidget(label, row, 5);
        ++row;
    }
    top->addWidget(panel, 1);
    layout->addLayout(top);

    auto *lists = new QHBoxLayout;
    // Groupe is the one column with false as its fourth value and with a list of choices, 1 and 2:
    // a pupil changes group through it. Both grids share these columns, so he can be moved either
    // way.
    const QList<ui::GridColumn> columns = {
        {s("Mat"), s("رمز التلميذ"), 70, true},
        {s("Nom"), s("اللقب"), 110, true},
        {s("Prenom"), s("الإسم"), 110, true},
        {s("Groupe"), s("الفوج"), 45, false, true, {s("1"), s("2")}},
        {s("MSC"), {}, 50, true},
        {s("MPH"), {}, 50, true},
        {s("Madm7"), {}, 50, true},
    };
    DBGrid3 = new ui::DbGrid(&S_ElevesG1, this);
    DBGrid3->setObjectName(s("DBGrid3"));
    DBGrid4 = new ui::DbGrid(&S_ElevesG2, this);
    DBGrid4->setObjectName(s("DBGrid4"));
    for (ui::DbGrid *grid : {DBGrid3, DBGrid4}) {
        grid->setColumns(columns);
        lists->addWidget(grid);
    }
    layout->addLayout(lists, 1);

    auto *buttons = new QHBoxLayout;
    SCButton3 = new QPushButton(s("تشكيل الأفواج"), this);
    SCButton3->setObjectName(s("SCButton3"));
    SCButton2 = new QPushButton(s("طباعة"), this);
    SCButton2->setObjectName(s("SCButton2"));
    SCButton1 = new QPushButton(s("غلـــــــــــــــق (Esc)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    for (QPushButton *b : {SCButton3, SCButton2, SCButton1}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    layout->addLayout(buttons);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(s("ProgressBar1"));
    // The same scale as the values formGroups reports, which AmSuiteClick passes straight to
    // setValue.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    for (ui::DbGrid *grid : {DBGrid1, DBGrid2, DBGrid3, DBGrid4})
        addColorTarget(grid);

    connectButton(SCButton3, [this] { AmSuiteClick(); });
    connectButton(SCButton2, [this] { SpeedButton2Click(); });
    connectButton(SCButton1, [this] { BitBtn4Click(); });
    resize(1060, 620);
}

TGroupes1::~TGroupes1()
{
    db::runQuietly([&] {
        // The hook's lambda holds a pointer to this window, so it must leave the class cursor
        // before the window is gone. The lookup queries are closed last, after the pupil tables
        // whose MSC and MPH read them.
        unhook();
        for (db::Dataset *set : {static_cast<db::Dataset *>(&ElevesG1),
                                 static_cast<db::Dataset *>(&ElevesG2),
                                 static_cast<db::Dataset *>(&Q1), static_cast<db::Dataset *>(&Q2),
                                 static_cast<db::Dataset *>(&Q3), static_cast<db::Dataset *>(&Q4),
                                 static_cast<db::Dataset *>(&Q5), static_cast<db::Dataset *>(&Q6),
                                 static_cast<db::Dataset *>(&Sience),
                                 static_cast<db::Dataset *>(&Phisic)})
            set->close();
    });
}

QString TGroupes1::previousYearFolder() const
{
    TData1 &d = *Data1;
    // With Ann1 = 2026 and Ann2 = 2027 the folder is the one for 2025 and 2026. Without a main
    // window the base folder is passed as an empty text.
    const qint64 ann1 = d.Societe.field(s("Ann1")).asInteger();
    const qint64 ann2 = d.Societe.field(s("Ann2")).asInteger();
    return shell::yearFolder(Main1 ? Main1->Memo1 : QString(), QString::number(ann1 - 1),
                             QString::number(ann2 - 1));
}

void TGroupes1::openLookups()
{
    // Rebuilt before each opening: last year's folder follows the school year.
    for (db::Query *lookup : {&Sience, &Phisic})
        lookup->close();
    // Cleared first, so that a failure in previousYearSchema leaves it empty instead of naming the
    // schema of an earlier call. SpeedButton2Click hands it to TGEtat1, where empty means no
    // averages.
    m_schema.clear();
    m_schema = shell::groups::previousYearSchema(Data1->Data, previousYearFolder());
    const char *const lookupSql = "SELECT Mat,MA FROM %1.\"Note_Lig\" where Matiere=%2";
    // A schema name cannot be bound as an SQL parameter, so it goes into the text itself. The two
    // queries differ only in the subject number.
    Sience.setSql(s(lookupSql).arg(m_schema, s("20")));
    Phisic.setSql(s(lookupSql).arg(m_schema, s("30")));
    Sience.open();
    Phisic.open();
}

void TGroupes1::reopenGroups()
{
    reopen(ElevesG1);
    reopen(ElevesG2);
}

int TGroupes1::count(db::Query &query)
{
    reopen(query);
    // A Count without grouping gives one row even for a class with no pupils, so nb can be read
    // without testing for the end.
    return int(query.field(s("nb")).asInteger());
}

void TGroupes1::After()
{
    // The totals are the row counts of the two tables, 0 for a closed one, while the six labels
    // below come from their own queries. TotalG1 therefore takes in pupils of group 0 and G1Boys
    // does not: a class of 30 not dealt yet shows 30 in the first and 0 in the second.
    const int one = ElevesG1.isActive() ? ElevesG1.recordCount() : 0;
    const int two = ElevesG2.isActive() ? ElevesG2.recordCount() : 0;
    TotalG1->setText(QString::number(one));
    TotalG2->setText(QString::number(two));
    TotalClass->setText(QString::number(one + two));
    const std::pair<db::Query *, QLabel *> shown[] = {{&Q1, G1Boys},  {&Q2, G1Girls},
                                                     {&Q3, G2Boys},  {&Q4, G2Girls},
                                                     {&Q5, G1Repeaters}, {&Q6, G2Repeaters}};
    for (const auto &[query, label] : shown)
        label->setText(QString::number(count(*query)));
}

void TGroupes1::formActivate()
{
    TData1 &d = *Data1;
    // Last year's averages when its folder can be read; the grids show none otherwise.
    try {
        openLookups();
    } catch (const db::Error &) {
    } catch (const std::runtime_error &) {
    }
    reopenGroups();
    // The window can be activated many times. Without this test the second activation would save
    // the window's own lambda as the previous handler, and unhook would put that back instead of
    // the original one.
    if (!m_hooked) {
        m_previousAfterScroll = d.classes.afterScroll;
        d.classes.afterScroll = [this, previous = m_previousAfterScroll](db::Dataset &set) {
            // The handler found on the cursor still runs, ahead of the counts, so what already
            // followed the class goes on following it.
            if (previous)
                previous(set);
            After();
        };
        m_hooked = true;
        if (!d.classes.isActive())
            d.classes.open();
        d.classes.first();
    }
    // Called directly as well, because a later activation moves no cursor and would otherwise
    // leave the old counts on the labels.
    After();
}

// A second call does nothing, so formClose and the destructor can both use it; nor does it touch
// the cursor once Data1 is gone. The saved handler is put back outright, so hooks laid on this
// cursor have to come off in the reverse order of their setting.
void TGroupes1::unhook()
{
    if (!m_hooked || !Data1)
        return;
    Data1->classes.afterScroll = m_previousAfterScroll;
    m_previousAfterScroll = nullptr;
    m_hooked = false;
}

bool TGroupes1::formCloseQuery()
{
    // A refused group is set aside by the close: the rest of its row is stored.
    for (db::Table *grid : {&ElevesG1, &ElevesG2}) {
        if (grid->isActive())
            grid->checkBrowseMode();
    }
    return true;
}

void TGroupes1::formClose(CloseAction &action)
{
    for (db::Table *grid : {&ElevesG1, &ElevesG2}) {
        if (grid->isActive())
            grid->checkBrowseMode();
    }
    unhook();
    // Free destroys the window after the close, and its alternation with it: the next window
    // starts again with group 1 first.
    action = CloseAction::Free;
}

void TGroupes1::AmSuiteClick()
{
    TData1 &d = *Data1;
    for (db::Table *grid : {&ElevesG1, &ElevesG2}) {
        // An edit still open in a grid is settled before the formation rewrites Groupe for the
        // whole school.
        if (grid->isActive())
            grid->checkBrowseMode();
    }
    const auto reset = db::quietGuard([this] { ProgressBar1->setValue(0); });
    // An exception leaves the method here and skips the refreshes below; the formation was not
    // committed then, so there is nothing new to show.
    shell::groups::formGroups(d.Data, previousYearFolder(), alternation,
                              [this](int value) { ProgressBar1->setValue(value); });
    // What the formation wrote, in the cursors that show pupils.
    for (db::Table *set : {&d.eleves, &d.ElevesTous}) {
        if (set->isActive())
            set->refresh();
    }
    reopenGroups();
    After();
}

void TGroupes1::SpeedButton2Click()
{
    TData1 &d = *Data1;
    try {
        // Run again so that m_schema fits the school year at the time of printing. If it fails,
        // the list is still printed.
        openLookups();
    } catch (const db::Error &) {
    } catch (const std::runtime_error &) {
    }
    // 0 stands for no level, when Divs is closed or empty; nothing is printed then.
    const int level = d.Divs.isActive() && !d.Divs.isEmpty()
                          ? int(d.Divs.field(s("Niv")).asInteger())
                          : 0;
    if (level == 0)
        return;
    for (db::Table *set : {&d.Societe, &d.IMP}) {
        if (!set->isActive())
            set->open();
    }
    TGEtat1 form(d.Data, level, m_schema);
    form.preview();
}

void TGroupes1::BitBtn4Click()
{
    close();
}
