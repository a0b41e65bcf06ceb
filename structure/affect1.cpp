/*
 * Drives the window in which the classes of a subject are given to its teachers. Classes wait in a
 * pool, Affect2, and a double click or a button moves a row between it and Affect, which holds the
 * assignments. Affect also holds duty rows, counted from XTmp or entered by hand. The datasets
 * belong to Data1 and are shared, so prepare opens and registers them, formActivate sets their
 * order and filter, and formDeactivate puts these back. Handlers that write through SQL refresh or
 * reopen the datasets they changed, so that the grids follow.
 */
#include "structure/affect1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Conversions.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"
#include "structure/ServiceComputation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor, so it is null while no such window exists.
Taffect1 *affect1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Levels below 10 are classes; a duty row's level is 1000 x its kind.
bool isClassRow(qint64 niv)
{
    return niv < 10;
}

// The subject row's weekly hours at a level 1 to 4; empty for any other level.
QVariant subjectHours(db::Dataset &subjects, const QVariant &niv)
{
    // The level picks the column: level 3 reads A3. An empty hours field stays empty and does not
    // become 0, so the stored row shows that no figure was set.
    const qint64 level = niv.toLongLong();
    if (niv.isNull() || level < 1 || level > 4)
        return {};
    const db::Field &hours = subjects.field(s("A") + QString::number(level));
    return hours.isNull() ? QVariant() : QVariant(hours.asFloat());
}

// The duty kinds of the manual entry list, in its order.
const qint64 manualDuties[] = {1000, 2000, 3000, 4000, 5000, 6000, 8000, 9000};

// Rows of group 1 and group 2 get their own colours, and a darker one when current. A row without
// a group reads as 0 and keeps the grid's own style.
void paintGroups(const ui::GridCell &cell, ui::CellStyle &style)
{
    const qint64 group = cell.value(s("Groupe")).toLongLong();
    if (group != 1 && group != 2)
        return;
    if (cell.current)
        style.background = QColor(51, 123, 204);
    else if (group == 1)
        style.background = QColor(169, 235, 177);
    else
        style.background = QColor(255, 247, 175);
}

// Columns start read-only; a grid that allows typing has to release its columns one by one.
ui::GridColumn column(const char *field, const char *title, int width = 0)
{
    ui::GridColumn c{s(field), s(title), width};
    c.readOnly = true;
    return c;
}

} // namespace

Taffect1::Taffect1(QWidget *parent)
    : ui::Form(parent)
{
    affect1 = this;
    setObjectName(s("affect1"));
    setWindowTitle(s("خدمة الأساتذة"));
    setMdiChild(true);

    Query1.setName(s("Query1"));
    Query1.setDatabase(&Data1->Data);
    Query1.setSql(s("select sum(r_nombre) as r_nombre, sum(r_autre) as r_autre, "
                    "sum(maxdut) as maxdut, sum(realise) as realise, sum(hplus) as hplus, "
                    "sum(hmoin) as hmoin from Personns where nummat=:nummat"));
    // The :nummat parameter comes from the subjects' source, so the sums cover the staff of one
    // subject and not the whole table.
    Query1.setParamSource(&Data1->S_matieres);
    // These fields are not in the SELECT. Query1CalcFields works out total and maxnet from the
    // sums.
    Query1.addCalculatedField(s("Nom"), db::FieldType::Alpha, 10);
    Query1.addCalculatedField(s("total"), db::FieldType::Number);
    Query1.addCalculatedField(s("maxnet"), db::FieldType::Number);
    Query1.onCalcFields = [this](db::Dataset &totals) { Query1CalcFields(totals); };
    S_Query1.setDataset(&Query1);

    buildGrids();
    buildButtons();
}

// The hook is taken off before formDeactivate runs, because that method changes the order and
// filter of the subjects, and a scroll caused by this must not call back into a window being
// destroyed. Data1 is tested first since it may already be gone. The global pointer is cleared
// only if it still points to this window.
Taffect1::~Taffect1()
{
    db::runQuietly([&] {
        if (affect1 == this)
            affect1 = nullptr;
        if (Data1 && sharedView().isHooked()) {
            sharedView().unhook();
            formDeactivate();
        }
    });
}

void Taffect1::buildGrids()
{
    TData1 &d = *Data1;
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    DBGrid5 = new ui::DbGrid(&d.S_matieres, this);
    DBGrid5->setObjectName(s("DBGrid5"));
    DBGrid5->setColumns({column("NomAr", "المــــــــــادة", 220), column("A1", "س.1.م", 55),
                         column("A2", "س.2.م", 55), column("A3", "س.3.م", 55),
                         column("A4", "س.4.م", 55), column("Poste", "المناصب", 65)});
    top->addWidget(DBGrid5, 3);

    auto *moves = new QVBoxLayout;
    SCButton5 = new QPushButton(s("إسناد"), this);
    SCButton5->setObjectName(s("SCButton5"));
    SCButton6 = new QPushButton(s("تراجع"), this);
    SCButton6->setObjectName(s("SCButton6"));
    moves->addStretch();
    moves->addWidget(SCButton5);
    moves->addWidget(SCButton6);
    moves->addStretch();
    top->addLayout(moves);

    AFFGrid2 = new ui::DbGrid(&d.S_affects2, this);
    AFFGrid2->setObjectName(s("AFFGrid2"));
    AFFGrid2->setColumns(
        {column("Class", "القسم", 90), column("Nombre", "العدد", 55), column("Heures", "سا", 45)});
    AFFGrid2->onDrawColumnCell = paintGroups;
    AFFGrid2->onDblClick = [this] { AFFGrid2DblClick(); };
    top->addWidget(AFFGrid2, 1);
    layout->addLayout(top, 2);

    auto *bottom = new QHBoxLayout;
    auto *teachers = new QVBoxLayout;
    DBGrid1 = new ui::DbGrid(&d.S_Query200, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    ui::GridColumn realise = column("realise", "س.منج", 60);
    realise.readOnly = false;
    QList<ui::GridColumn> teacherColumns = {
        column("mat", "الرمز", 55),      column("nom", "اللقب", 120),
        column("prenom", "الإسم", 120),  column("maxdut", "أ.خ.و", 55),
        column("r_nombre", "التعداد", 55), column("r_autre", "أخرى", 50),
        column("total", "مج.ت", 50),     column("Maxnet", "أ.خ.ص", 55),
        realise,                         column("hplus", "+", 45),
        column("hmoin", "-", 45)};
    // This loop has the last word on the flags: the teacher's number, names and the two calculated
    // columns stay locked, and the stored service figures can be typed in once BitBtn7Click has
    // opened the grid.
    for (ui::GridColumn &c : teacherColumns) {
        const QString name = c.fieldName;
        c.readOnly = name == QLatin1String("mat") || name == QLatin1String("nom")
                     || name == QLatin1String("prenom") || name == QLatin1String("total")
                     || name == QLatin1String("Maxnet");
    }
    DBGrid1->setColumns(teacherColumns);
    teachers->addWidget(DBGrid1, 1);

    DBGrid4 = new ui::DbGrid(&S_Query1, this);
    DBGrid4->setObjectName(s("DBGrid4"));
    // The first column is 295 wide because it spans three columns of the teachers grid, 55 + 120 +
    // 120. The widths after it repeat that grid's, so each sum stands under its own column; change
    // both lists together.
    QList<ui::GridColumn> totals = {column("Nom", "الإسم", 295),  column("maxdut", "أ.خ.و", 55),
                                    column("r_nombre", "التعداد", 55), column("r_autre", "أخرى", 50),
                                    column("total", "مج.ت", 50),     column("maxnet", "أ.خ.ص", 55),
                                    column("realise", "س.منج", 60),  column("hplus", "+", 45),
                                    column("hmoin", "-", 45)};
    DBGrid4->setColumns(totals);
    DBGrid4->setReadOnly(true);
    // One line without titles, its columns under the teachers grid's.
    DBGrid4->setOptions(ui::DbGrid::RowSelect | ui::DbGrid::Indicator | ui::DbGrid::Lines);
    DBGrid4->setFixedHeight(DBGrid4->verticalHeader()->defaultSectionSize() + 4);
    DBGrid4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teachers->addWidget(DBGrid4);
    bottom->addLayout(teachers, 3);

    AFFGrid = new ui::DbGrid(&d.S_affects, this);
    AFFGrid->setObjectName(s("AFFGrid"));
    AFFGrid->setColumns(
        {column("Class", "القسم", 90), column("Nombre", "العدد", 55), column("Heures", "سا", 45)});
    AFFGrid->onDrawColumnCell = paintGroups;
    AFFGrid->onDblClick = [this] { AFFGridDblClick(); };
    bottom->addWidget(AFFGrid, 1);
    layout->addLayout(bottom, 3);

    // These three grids are for choosing a row only: their data changes through the buttons and
    // double clicks, which keep the pool and the assignments in step.
    for (ui::DbGrid *grid : {DBGrid5, AFFGrid2, AFFGrid}) {
        grid->setReadOnly(true);
        grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
    }
    // The teachers grid in its design state.
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect | ui::DbGrid::Indicator);
    for (QWidget *target : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(AFFGrid),
                            static_cast<QWidget *>(AFFGrid2), static_cast<QWidget *>(DBGrid5)})
        addColorTarget(target);
}

// Must run after buildGrids, which creates the vertical layout that this row of buttons is added
// to.
void Taffect1::buildButtons()
{
    auto *row = new QHBoxLayout;
    // Stores the new button in the member passed by reference and also returns it, so that it can
    // go straight into a layout. Buttons added to the panel's layout are reparented to the panel
    // by Qt.
    const auto button = [this](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        addColorTarget(b);
        return b;
    };
    row->addWidget(button(SCButton110, "SCButton110", "تحديد الأقسام"));
    row->addWidget(button(SCButton8, "SCButton8", "حذف الأقسام/الأفواج"));
    row->addWidget(button(SCButton7, "SCButton7", "حذف إسناد المادة"));
    row->addWidget(button(SCButton4, "SCButton4", "حذف كل الإسناد"));
    QPalette red = SCButton4->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    SCButton4->setPalette(red);
    row->addWidget(button(SCButton2, "SCButton2", "تعديل التكليف"));
    row->addWidget(button(SCButton1, "SCButton1", "حساب الخدمة المنجزة"));

    auto *panel = new QGroupBox(this);
    panel->setObjectName(s("Panel1"));
    auto *panelLayout = new QHBoxLayout(panel);
    auto *titles = new QVBoxLayout;
    titles->addWidget(new QLabel(s("حساب الإستدراك"), panel));
    titles->addWidget(new QLabel(s("والحصص اللاسقة"), panel));
    panelLayout->addLayout(titles);
    panelLayout->addWidget(button(SCButton10, "SCButton10", "..."));
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(s("ComboBox1"));
    // The order of these items must match manualDuties, since SpeedButton9Click uses the item's
    // index there: the seventh item, index 6, stands for level 8000.
    ComboBox1->addItems({s("إستدراك"), s("دعم"), s("نشاط"), s("مكتبة"), s("صيانة"), s("تنسيق"),
                         s("إعلام آلي"), s("ت.نصاب")});
    panelLayout->addWidget(ComboBox1);
    SpinEdit1 = new ui::SpinEdit(panel);
    SpinEdit1->setObjectName(s("SpinEdit1"));
    SpinEdit1->setTextValue(s("1"));
    panelLayout->addWidget(SpinEdit1);
    panelLayout->addWidget(button(SCButton3, "SCButton3", "+"));
    row->addWidget(panel);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);

    // The two arrow-like actions share the double click handlers, so both ways of moving a class
    // follow the same checks.
    connectButton(SCButton5, [this] { AFFGrid2DblClick(); });
    connectButton(SCButton6, [this] { AFFGridDblClick(); });
    connectButton(SCButton110, [this] { SCButton110Click(); });
    connectButton(SCButton8, [this] { BitBtn3Click(); });
    connectButton(SCButton7, [this] { ToolButton7Click(); });
    connectButton(SCButton4, [this] { SpeedButton10Click(); });
    connectButton(SCButton2, [this] { BitBtn7Click(); });
    connectButton(SCButton1, [this] { ToolButton3Click(); });
    connectButton(SCButton10, [this] { SpeedButton6Click(); });
    connectButton(SCButton3, [this] { SpeedButton9Click(); });
}

// Readies the datasets before the window is activated. Datasets that are already open are left as
// they are, while Query1 is run again to get fresh sums. Clearing m_setUp makes the next
// formActivate do the full set-up, and forgetting the old view first keeps positions of an earlier
// use from coming back.
void Taffect1::prepare()
{
    TData1 &d = *Data1;
    for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.matieres),
                                 static_cast<db::Dataset *>(&d.Query200),
                                 static_cast<db::Dataset *>(&d.affects),
                                 static_cast<db::Dataset *>(&d.affects2),
                                 static_cast<db::Dataset *>(&d.ClassCount)}) {
        if (!dataset->isActive())
            dataset->open();
    }
    Query1.close();
    Query1.open();
    // The subjects, their assignments and the teachers, as the window left them whenever it
    // comes back (its own deactivation puts the subjects back in their neutral order).
    ui::SharedView &view = sharedView();
    view.forget();
    view.watch(d.matieres, s("NumMat"));
    // The teachers of the subject are read again whenever the subjects move or change order:
    // the teacher the user was on is found again by his number.
    view.watch(d.Query200, s("mat"));
    view.watch(d.affects);
    view.watch(d.Personnels, s("Mat"));
    m_setUp = false;
    m_teacher = QVariant();
}

void Taffect1::formShow()
{
    if (QMdiSubWindow *frame = subWindow(); frame && !frame->isMaximized())
        frame->showMaximized();
}

// Runs each time the window comes to the front. The first time after prepare it sets the order and
// filter and goes to the first subject; later it only hooks the scroll handler again and looks for
// the remembered teacher.
void Taffect1::formActivate()
{
    ComboBox1->setCurrentIndex(0);
    TData1 &d = *Data1;
    if (!d.matieres.isActive())
        return;
    // The hook sits on a dataset that can outlive the window, so the handler holds a guarded
    // pointer and does nothing once the window is gone.
    const QPointer<Taffect1> self(this);
    sharedView().hook(d.matieres.afterScroll, [self](db::Dataset &) {
        if (self)
            self->matieresAfterScroll();
    });
    // Back in front: the shared view gave back the subject and assignments it showed. The
    // subjects read again since (a write to them elsewhere) ran the teachers' query again: the
    // teacher the user was on is found again.
    if (m_setUp) {
        // The search runs only when the query stands on another teacher, which avoids a needless
        // move.
        if (!m_teacher.isNull() && d.Query200.isActive()
            && d.Query200.field(s("mat")).value() != m_teacher)
            d.Query200.locate(s("mat"), m_teacher);
        return;
    }
    m_setUp = true;
    d.matieres.setIndexFieldNames(s("NumMat"));
    // The subjects to assign: the empty reference row 0 is none (deactivation clears it).
    d.matieres.setFilter(s("NumMat<>0"));
    d.matieres.first();
}

// The teacher is noted before the subjects are touched, because changing their order or filter
// makes the teachers' query run again and lose its place. An empty or closed query leaves a null
// value, which formActivate skips.
void Taffect1::formDeactivate()
{
    TData1 &d = *Data1;
    // (Its handler on the subjects went with the window's shared view.)
    m_teacher = d.Query200.isActive() && !d.Query200.isEmpty() ? d.Query200.field(s("mat")).value()
                                                                : QVariant();
    if (!d.matieres.isActive())
        return;
    d.matieres.setIndexFieldNames(s("NO;NumMat"));
    d.matieres.setFilter(QString());
    d.affects.setFilter(QString());
}

// Narrows the assignments to the subject just reached: on subject 12 the filter becomes NumMat=12.
// formDeactivate lifts it again.
void Taffect1::matieresAfterScroll()
{
    TData1 &d = *Data1;
    d.affects.setFilter(s("NumMat=") + d.matieres.field(s("NumMat")).asString());
}

// Only Ok lets the caller go on; any other answer returns false and the caller leaves its data
// alone.
bool Taffect1::confirmed(const QString &text)
{
    return ui::interaction().message(text, ui::Icon::Confirmation,
                                      {ui::Button::Ok, ui::Button::Cancel}, this)
           == ui::Button::Ok;
}

// Rebuilds the pool of the current subject: its old rows are deleted, then one row is added for
// each class not yet assigned. With classes 1, 2 and 3 counted and class 2 already in Affect, the
// pool ends with 1 and 3. Rows of other subjects are not touched.
void Taffect1::SCButton110Click()
{
    TData1 &d = *Data1;
    if (!d.matieres.isActive() || d.matieres.isEmpty())
        return;
    const QVariant code = d.matieres.field(s("NumMat")).value();
    const QVariant order = d.matieres.field(s("Order")).value();
    // The classes as the pupils table holds them now, read before anything is deleted.
    d.ClassCount.close();
    d.ClassCount.open();
    QList<std::pair<QVariant, QVariant>> classes;
    for (d.ClassCount.first(); !d.ClassCount.eof(); d.ClassCount.next())
        classes.append({d.ClassCount.field(s("Niv")).value(),
                        d.ClassCount.field(s("NumClass")).value()});

    // The deletion and the new rows are committed together, after the last insert has passed, so a
    // half-built pool is not committed.
    db::Transaction transaction(d.Data);
    d.Data.execSql(s("delete from affect2 where NumMat=:NumMat"), {{s("NumMat"), code}});
    for (const auto &[niv, numClass] : classes) {
        // A class already given to a teacher in this subject row stays out of the pool.
        const QVariantMap key{{s("m"), code}, {s("o"), order}, {s("n"), niv}, {s("c"), numClass}};
        if (d.Data.scalar(s("SELECT COUNT(*) FROM Affect WHERE NumMat = :m AND \"Order\" = :o "
                            "AND Niv = :n AND NumClass = :c"),
                          key)
                .toInt()
            > 0)
            continue;
        // The key's names serve the insert as well, so only the hours are added. No group is
        // written, so a rebuilt row stands for the whole class.
        QVariantMap row = key;
        row.insert(s("h"), subjectHours(d.matieres, niv));
        d.Data.execSql(s("INSERT INTO Affect2 (NumMat, \"Order\", Niv, NumClass, Heures) "
                         "VALUES (:m, :o, :n, :c, :h)"),
                       row);
    }
    transaction.commit();
    // The rows were written by SQL, behind the dataset, so it has to be read again.
    d.affects2.refresh();
    AFFGrid2->show();
}

// Gives the current pool row to the current teacher. The assignment is posted before the pool row
// is removed, and both belong to one transaction, so a post that fails leaves the class in the
// pool.
void Taffect1::AFFGrid2DblClick()
{
    TData1 &d = *Data1;
    db::Dataset &pool = d.affects2;
    // Nothing is stored without a class or a teacher.
    if (!pool.isActive() || pool.isEmpty() || !d.Query200.isActive() || d.Query200.isEmpty()
        || d.Query200.field(s("mat")).isNull())
        return;
    const QVariant niv = pool.field(s("Niv")).value();
    db::Transaction transaction(d.Data);
    db::Dataset &rows = d.affects;
    rows.append();
    rows.field(s("NumProf")).setValue(d.Query200.field(s("mat")).value());
    for (const char *name : {"NumMat", "Order", "Niv", "NumClass", "Groupe"})
        rows.field(s(name)).setValue(pool.field(s(name)).value());
    // The hours are taken from the subject's present figure and not from the pool row, which may
    // have been written before that figure changed.
    rows.field(s("Heures")).setValue(subjectHours(d.matieres, niv));
    rows.post();
    pool.remove();
    transaction.commit();
}

// The reverse of AFFGrid2DblClick: a class goes back to the pool, whereas a duty row is simply
// deleted because the pool holds classes only. Does nothing without a current row or without the
// user's consent.
void Taffect1::AFFGridDblClick()
{
    TData1 &d = *Data1;
    db::Dataset &rows = d.affects;
    if (!rows.isActive() || rows.isEmpty())
        return;
    if (!confirmed(s("هل تريد فعلا حذف :  ") + rows.field(s("Class")).asString()))
        return;
    // The values are copied out first, as they are needed for the pool's statements and the row
    // itself is about to go.
    QVariantMap row;
    for (const char *name : {"NumMat", "Order", "Niv", "NumClass", "Groupe", "Heures"})
        row.insert(s(name), rows.field(s(name)).value());

    db::Transaction transaction(d.Data);
    if (isClassRow(row.value(s("Niv")).toLongLong())) {
        // The pool holds a class and group once; when it is there already it keeps its row.
        const int held =
            d.Data
                .scalar(s("SELECT COUNT(*) FROM Affect2 WHERE NumMat = :NumMat "
                          "AND \"Order\" = :Order AND Niv = :Niv AND NumClass = :NumClass "
                          "AND IFNULL(Groupe, 0) = IFNULL(:Groupe, 0)"),
                        row)
                .toInt();
        // A pool row that cannot be written keeps the assignment: the class is never lost.
        if (held == 0) {
            d.Data.execSql(s("INSERT INTO Affect2 (NumMat, \"Order\", Niv, NumClass, Groupe, "
                             "Heures) VALUES (:NumMat, :Order, :Niv, :NumClass, :Groupe, "
                             ":Heures)"),
                           row);
        }
    }
    // The assignment goes only after its class is known to be in the pool.
    rows.remove();
    transaction.commit();
    d.affects2.refresh();
}

// Replaces the duty rows of Affect with counts taken from the timetable in XTmp. Rows entered by
// hand through SpeedButton9Click have levels of 1000 and up too, so they are deleted here as well.
// Deletion and rebuilding share one transaction.
void Taffect1::SpeedButton6Click()
{
    TData1 &d = *Data1;
    db::Database &data = d.Data;
    {
        db::Transaction transaction(data);
        data.execSql(s("delete from affect where Niv>=1000"));

        struct Counts
        {
            // Indexed directly by the kind, 1 to 9, so ten places are needed and place 0 stays
            // unused.
            qint64 byKind[10] = {};
        };
        QHash<qint64, Counts> counted;
        // A teacher can turn up under more than one subject, so his counts are kept after the
        // first reading. The reference returned is good only until the next call, because an
        // insertion can move the entries of the hash.
        const auto countsOf = [&](qint64 teacher) -> const Counts & {
            auto found = counted.find(teacher);
            if (found != counted.end())
                return *found;
            // For kind 1, group 2 is left out of the count: a slot split between groups 1 and 2
            // counts once, not twice.
            Counts counts;
            // Catch-up lessons: each slot once for the whole class and once for group 1.
            counts.byKind[1] =
                data.scalar(s("SELECT COUNT(*) FROM (SELECT ProfMat, G, Num FROM XTmp "
                              "WHERE TP = 1 AND ProfMat = :mat GROUP BY ProfMat, G, Num) "
                              "WHERE G = 0 OR G = 1"),
                            {{s("mat"), teacher}})
                    .toLongLong();
            // The TP values listed here are used as indexes into byKind, so a kind added to the
            // list must stay below 10.
            db::Query kinds(&data, s("SELECT TP, COUNT(*) AS Rows FROM XTmp WHERE ProfMat = :mat "
                                     "AND TP IN (2, 3, 4, 5, 6, 8, 9) GROUP BY TP"));
            kinds.setParam(s("mat"), teacher);
            kinds.open();
            for (kinds.first(); !kinds.eof(); kinds.next())
                counts.byKind[kinds.field(0).asInteger()] = kinds.field(1).asInteger();
            return *counted.insert(teacher, counts);
        };

        db::Query subjects(&data, s("SELECT NumMat, \"Order\" AS Ord, P6 FROM Matieres "
                                    "WHERE \"Order\" = 1 ORDER BY NumMat"));
        subjects.open();
        for (subjects.first(); !subjects.eof(); subjects.next()) {
            const qint64 code = subjects.field(0).asInteger();
            // The empty reference row is no subject.
            if (code == 0)
                continue;
            // A teacher belongs to the subject in either of two ways: his Nummat equals the
            // subject's P6, or his Nummat2 equals its code.
            db::Query teachers(&data, s("SELECT Mat FROM personns WHERE Nummat = :p6 "
                                        "OR Nummat2 = :code ORDER BY rowid"));
            teachers.setParam(s("p6"), subjects.field(2).value());
            teachers.setParam(s("code"), code);
            teachers.open();
            for (teachers.first(); !teachers.eof(); teachers.next()) {
                const qint64 teacher = teachers.field(0).asInteger();
                const Counts &counts = countsOf(teacher);
                for (int kind : {1, 2, 3, 4, 5, 6, 8, 9}) {
                    // A kind without lessons gets no row at all, not a row with 0 hours.
                    if (counts.byKind[kind] <= 0)
                        continue;
                    const QVariantMap row{{s("t"), teacher},
                                          {s("niv"), 1000 * kind},
                                          {s("m"), code},
                                          {s("o"), subjects.field(1).value()},
                                          {s("h"), double(counts.byKind[kind])}};
                    // The update comes first and the insert follows only when it changed no row,
                    // so a teacher met twice under one subject still has one row per kind. A count
                    // of 3 for kind 2 is stored as level 2000 with 3 hours.
                    if (data.execSql(s("UPDATE Affect SET Heures = :h, \"Order\" = :o "
                                       "WHERE NumProf = :t AND Niv = :niv AND NumClass = 0 "
                                       "AND NumMat = :m"),
                                     row)
                        == 0) {
                        // N continues from the highest number in use; IFNULL makes it start at 1
                        // when the table is empty.
                        data.execSql(s("INSERT INTO Affect (NumProf, Niv, NumClass, NumMat, "
                                       "\"Order\", N, Heures) VALUES (:t, :niv, 0, :m, :o, "
                                       "(SELECT IFNULL(MAX(N), 0) + 1 FROM Affect), :h)"),
                                     row);
                    }
                }
            }
        }
        transaction.commit();
    }
    d.affects.refresh();
    d.matieres.setFilter(QString());
    d.matieres.first();
    if (d.Query200.isActive())
        d.Query200.first();
}

// Enters a duty by hand for the current teacher and subject. When the assignments in view already
// hold this kind, its hours are replaced and not added to: 2 entered over 3 gives 2.
void Taffect1::SpeedButton9Click()
{
    TData1 &d = *Data1;
    if (!d.Query200.isActive() || d.Query200.isEmpty() || d.Query200.field(s("mat")).isNull()
        || !d.matieres.isActive() || d.matieres.isEmpty())
        return;
    const int item = ComboBox1->currentIndex();
    // Covers both an empty selection, index -1, and an item that has no entry in manualDuties.
    if (item < 0 || item >= int(std::size(manualDuties)))
        return;
    const qint64 kind = manualDuties[item];
    // A text that is no number stops here, before the row is touched.
    const double hours = ui::strToFloat(SpinEdit1->textValue());

    db::Dataset &rows = d.affects;
    bool found = false;
    // Stopping at the match leaves the dataset on that row, which is the one edit() then opens.
    for (rows.first(); !rows.eof(); rows.next()) {
        if (rows.field(s("Niv")).asInteger() == kind) {
            found = true;
            break;
        }
    }
    if (found)
        rows.edit();
    else
        rows.append();
    rows.field(s("NumProf")).setValue(d.Query200.field(s("mat")).value());
    rows.field(s("NumMat")).setValue(d.matieres.field(s("NumMat")).value());
    rows.field(s("Order")).setValue(d.matieres.field(s("Order")).value());
    rows.field(s("Niv")).setAsInteger(kind);
    // Duty rows carry class number 0, the same value that SpeedButton6Click writes and searches
    // for.
    rows.field(s("NumClass")).setAsInteger(0);
    rows.field(s("Heures")).setAsFloat(hours);
    rows.post();
}

// Empties the pool for the current subject only. Classes already given to teachers stay in Affect,
// and SCButton110Click can fill the pool again.
void Taffect1::BitBtn3Click()
{
    TData1 &d = *Data1;
    if (!d.matieres.isActive() || d.matieres.isEmpty())
        return;
    if (!confirmed(s("هل تريد فعلا حذف الأقسام/الأفواج")))
        return;
    d.Data.execSql(s("delete from affect2 where NumMat=:NumMat"),
                   {{s("NumMat"), d.matieres.field(s("NumMat")).value()}});
    d.affects2.refresh();
}

void Taffect1::reopenAssignments()
{
    TData1 &d = *Data1;
    d.affects.close();
    d.affects.open();
}

// Deletes the subject's rows for all its teachers, duty rows included. They are not put back in
// the pool; SCButton110Click rebuilds it, and then finds these classes free.
void Taffect1::ToolButton7Click()
{
    TData1 &d = *Data1;
    if (!d.matieres.isActive() || d.matieres.isEmpty())
        return;
    if (!confirmed(s("هل تريد فعلا حذف إسناد المادة")))
        return;
    AFFGrid->hide();
    // The guard is set before the deletion, so the assignments are reopened and the grid is shown
    // again even when the statement fails.
    const auto showAgain = db::quietGuard([this] {
        reopenAssignments();
        AFFGrid->show();
    });
    d.Data.execSql(s("delete from affect where NumMat=:NumMat"),
                   {{s("NumMat"), d.matieres.field(s("NumMat")).value()}});
}

// Clears the assignments of all subjects, not just the current one. The pool is left as it is.
void Taffect1::SpeedButton10Click()
{
    if (!confirmed(s("هل تريد فعلا حذف كل الإسناد")))
        return;
    TData1 &d = *Data1;
    d.affects.close();
    // Whatever happens, the grid shows what the table holds.
    const auto reopen = db::quietGuard([&d] { d.affects.open(); });
    d.Data.emptyTable(s("Affect"));
}

// Switches the teachers grid between choosing rows and typing in cells. Row selection has to go
// while typing, so that a single cell can be entered, and the read-only flag always follows
// m_editing.
void Taffect1::BitBtn7Click()
{
    m_editing = !m_editing;
    ui::DbGrid::Options options = DBGrid1->options();
    if (m_editing) {
        options &= ~(ui::DbGrid::RowSelect | ui::DbGrid::Indicator);
        options |= ui::DbGrid::Editing;
    } else {
        options |= ui::DbGrid::RowSelect | ui::DbGrid::Indicator;
    }
    DBGrid1->setOptions(options);
    DBGrid1->setReadOnly(!m_editing);
}

// Recomputes the service figures and shows them. Pending typing must be posted before the
// computation, which would otherwise miss it, and the datasets are read again only after the
// commit.
void Taffect1::ToolButton3Click()
{
    TData1 &d = *Data1;
    // A figure typed into the teachers grid is stored first.
    if (d.Query200.isActive())
        d.Query200.checkBrowseMode();
    {
        db::Transaction transaction(d.Data);
        // The step in the main window is skipped when that window does not exist; otherwise it
        // comes before the service computation, inside the same transaction.
        if (Main1)
            Main1->CalculeNormale();
        structure::computeService(d.Data);
        transaction.commit();
    }
    d.Personnels.setFilter(s("nature=1"));
    d.ElevesTous.setFilter(QString());
    for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.matieres),
                                 static_cast<db::Dataset *>(&d.affects),
                                 static_cast<db::Dataset *>(&d.Personnels)}) {
        if (dataset->isActive())
            dataset->refresh();
    }
    if (d.matieres.isActive())
        d.matieres.first();
    if (d.Query200.isActive())
        d.Query200.refresh();
    // The sums are queried last, from the newly stored figures.
    Query1.close();
    Query1.open();
}

// With r_nombre 4, r_autre 6 and maxdut 90, total is 10 and maxnet is 80. Both come from the sums
// of the row, so the line agrees with the teachers added up above it.
void Taffect1::Query1CalcFields(db::Dataset &totals)
{
    const double total =
        totals.field(s("r_nombre")).asFloat() + totals.field(s("r_autre")).asFloat();
    totals.field(s("total")).setAsFloat(total);
    totals.field(s("maxnet")).setAsFloat(totals.field(s("maxdut")).asFloat() - total);
}
