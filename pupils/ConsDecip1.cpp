/*
 * Edits the council records of table ConsDecip in a two-tab window and previews the statement of
 * the current pupil. The constructor adds the derived fields, builds the widgets and opens the
 * datasets last; from then on the current record drives the labels, the members query and, through
 * afterScroll, the shared level and class lists. The window works on datasets shared through
 * Data1: it takes Notes and Diciplin off their master source, and formClose links them back. That
 * release runs once, either from the closing of the window or from the destructor.
 */
#include "pupils/ConsDecip1.h"

#include "data/Data1.h"
#include "data/GradeLine.h"
#include "data/schema/Schema.h"
#include "platform/db/Error.h"
#include "platform/db/FilterLiteral.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbImage.h"
#include "platform/ui/DbLookupComboBox.h"
#include "pupils/SC_Etat511.h"
#include "shell/ClosingRows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Safe to call repeatedly, since an existing table is left as it is. The constructor calls it
// before ConsDecip is opened, because opening needs the table to be there. The layout named
// ConsDecip must exist in the schema, as its pointer is dereferenced unchecked.
void TConsDecip1::ensureTable()
{
    db::Database &school = Data1->Data;
    if (!school.tableExists(u("ConsDecip")))
        school.createTable(*schema::table(u("ConsDecip")));
}

// Gives one row per assignment, so a teacher with two subjects in the class appears twice. The
// joins are inner ones: an assignment whose teacher or subject has no matching row drops out. The
// column names pers and mats are the ones DBGrid1 shows, and niv and numclass are named after
// fields of the council record that feeds them.
QString TConsDecip1::membersSql()
{
    return u("select d1.numprof, d1.nummat, (:sir || d2.nom || '  ' || d2.prenom) as pers, "
             "(:teacher || d3.nomar) as mats from affect d1, personns d2, matieres d3 "
             "where d1.niv = :niv and d1.numclass = :numclass "
             "and d1.nummat <> 41 and d1.nummat <> 51 and d1.nummat <> 110 "
             "and d1.numprof = d2.mat and d1.nummat = d3.nummat order by d1.nummat");
}

TConsDecip1::TConsDecip1(QWidget *parent)
    : ui::Form(parent)
    , ConsDecip(&Data1->Data, u("ConsDecip"))
    , S_ConsDecip(&ConsDecip)
    , Query1(&Data1->Data, membersSql())
    , S_Query1(&Query1)
{
    TData1 &d = *Data1;
    setObjectName(u("ConsDecip1"));
    setWindowTitle(u("المجلس التأديبي"));
    ensureTable();

    // Records run by council date, then by N within the same date.
    ConsDecip.setIndexFieldNames(u("Cdate;N"));
    // These five fields are read from ElevesTous through the pupil's Mat and are not stored in
    // ConsDecip. The label widgets and the statement find them by these names.
    for (const char *f : {"Nom", "PreNom", "AnnNess", "LieuNess", "Adresse"})
        ConsDecip.addLookupField(u(f), db::FieldType::Alpha, 100, &d.ElevesTous, u("Mat"),
                                 u("Mat"), u(f));
    ConsDecip.addLookupField(u("dtness"), db::FieldType::Date, 0, &d.ElevesTous, u("Mat"),
                             u("Mat"), u("DtNess"));
    ConsDecip.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    for (int t = 1; t <= 3; ++t) {
        ConsDecip.addCalculatedField(u("M%1").arg(t), db::FieldType::Number).displayFormat =
            u("0.00");
        ConsDecip.addCalculatedField(u("Ijaza%1").arg(t), db::FieldType::Alpha, 40);
    }
    ConsDecip.addCalculatedField(u("Punis"), db::FieldType::Alpha, 80);
    ConsDecip.addCalculatedField(u("Cose"), db::FieldType::Alpha, 100);
    ConsDecip.field(u("dtness")).displayFormat = u("yyyy/mm/dd");
    // Fills the calculated fields of one record from its Mat, Niv and Numclass. It captures only
    // the shared data module, so it does not depend on the widgets, which are built later.
    ConsDecip.onCalcFields = [&d](db::Dataset &c) {
        const QVariant mat = c.field(u("Mat")).value();
        c.field(u("Class")).setValue(data::classLabel(int(c.field(u("Niv")).asInteger()),
                                                     int(c.field(u("Numclass")).asInteger())));
        const QVariantList notes = d.Notes.lookup(u("Mat"), {mat},
                                                  u("M1;M2;M3;N_Ijaza1;N_Ijaza2;N_Ijaza3"))
                                       .toList();
        // The list holds three averages followed by three distinction numbers, so term t reads
        // positions t and t + 3: for t = 1, position 1 goes to M2 and position 4 to Ijaza2. The
        // size test skips the loop when the look-up does not give the six values asked for, as for
        // a pupil without a row in Notes.
        for (int t = 0; t < 3 && notes.size() == 6; ++t) {
            c.field(u("M%1").arg(t + 1)).setValue(notes.at(t));
            // A term without a distinction number leaves its Ijaza field unset; otherwise the
            // number is turned into its label through Titres.
            if (!notes.at(t + 3).isNull())
                c.field(u("Ijaza%1").arg(t + 1))
                    .setValue(d.Titres.lookup(u("Num"), {notes.at(t + 3)}, u("Label")));
        }
        // The first sanction row found for the pupil.
        const QVariantList sanction =
            d.Diciplin.lookup(u("Mat"), {mat}, u("NomPunis;Cose")).toList();
        // Two values mean that a row was found; otherwise Punis and Cose stay unset.
        if (sanction.size() == 2) {
            c.field(u("Punis")).setValue(sanction.at(0));
            c.field(u("Cose")).setValue(sanction.at(1));
        }
    };
    ConsDecip.afterScroll = [this](db::Dataset &) { afterScroll(); };
    // Only the two captions are bound by hand. The other parameters, niv and numclass, are left to
    // the parameter source below, so the members listed are those of the current record's class.
    Query1.setParam(u("sir"), u("السيد(ة) :  "));
    Query1.setParam(u("teacher"), u("أستاذ مادة  ال"));
    Query1.setParamSource(&S_ConsDecip);

    // The look-ups find any pupil while the window is open.
    m_notesLink = d.Notes.masterFields();
    // Both links are read before the master sources are cleared, because formClose needs them to
    // restore the tables as they were.
    m_disciplineLink = d.Diciplin.masterFields();
    d.Notes.setMasterSource(nullptr);
    d.Diciplin.setMasterSource(nullptr);
    d.Notes.open();
    d.Diciplin.open();

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u("تاريخ المجلس :"), this));
    top->addWidget(new ui::DbDateEdit(&S_ConsDecip, u("Cdate"), this));
    top->addWidget(new ui::DbNavigator(&S_ConsDecip, this));
    SCButton1 = new QPushButton(u("طباعــة"), this);
    SCButton1->setObjectName(u("SCButton1"));
    SCButton2 = new QPushButton(u("غلـــق"), this);
    SCButton2->setObjectName(u("SCButton2"));
    top->addWidget(SCButton1);
    top->addWidget(SCButton2);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    layout->addLayout(top);

    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);
    auto *first = new QWidget(PageControl1);
    auto *f = new QFormLayout(first);
    // Makes a combo that lists rows of one dataset and stores the chosen key in a field of the
    // council record. Eleve, for example, shows Mat, PreNom and Nom but writes only Mat.
    const auto combo = [this](db::DataSource *list, const char *key, const char *shown,
                              const char *field) {
        auto *c = new ui::DbLookupComboBox(this);
        c->setDataSource(&S_ConsDecip);
        c->setFieldName(u(field));
        c->setListSource(list);
        c->setKeyField(u(key));
        c->setListField(u(shown));
        return c;
    };
    Niveau = combo(&d.S_Divs, "Niv", "Label", "Niv");
    Classe = combo(&d.S_classes, "NumClass", "Class", "Numclass");
    Eleve = combo(&d.S_Eleves, "Mat", "Mat;PreNom;Nom", "Mat");
    f->addRow(u("المستــــــــــــوى :"), Niveau);
    f->addRow(u("القســـــم :"), Classe);
    f->addRow(u("رمز التلميــــــــــذ :"), Eleve);
    // The chosen level and class show their pupils.
    connect(Niveau, &ui::DbLookupComboBox::keyChosen, this,
            [&d](const QVariant &key) { d.Divs.locate(u("Niv"), key); });
    connect(Classe, &ui::DbLookupComboBox::keyChosen, this,
            [&d](const QVariant &key) { d.classes.locate(u("NumClass"), key); });
    const std::pair<const char *, const char *> identity[] = {
        {"اللقب :", "Nom"},           {"الإسم :", "PreNom"},
        {"تاريخ الإزدياد :", "dtness"}, {"سنة الإزدياد :", "AnnNess"},
        {"مكان الإزدياد :", "LieuNess"}, {"العنوان :", "Adresse"}};
    // Two to a row, so that the page stands whole on a laptop under a taskbar.
    for (int i = 0; i < 6; i += 2) {
        // Each pass uses two entries, so the array needs an even count. With i = 2, the caption of
        // dtness becomes the row's form label, while the caption of AnnNess sits inside the row
        // between the two values.
        auto *row = new QHBoxLayout;
        row->addWidget(new ui::DbLabel(&S_ConsDecip, u(identity[i].second), first), 1);
        row->addWidget(new QLabel(u(identity[i + 1].first), first));
        row->addWidget(new ui::DbLabel(&S_ConsDecip, u(identity[i + 1].second), first), 1);
        f->addRow(u(identity[i].first), row);
    }
    auto *terms = new QGroupBox(u("النقاط المحصل عليها خلال الفصلين الأخيرين"), first);
    auto *tl = new QFormLayout(terms);
    const char *const termNames[] = {"الفصل الأول :", "الفصل الثاني :", "الفصل الثالث :"};
    for (int t = 0; t < 3; ++t) {
        auto *row = new QHBoxLayout;
        // These boxes are plain edits filled by afterScroll, not bound to M1 to M3, because a zero
        // average has to appear blank.
        Moy[t] = new QLineEdit(terms);
        Moy[t]->setReadOnly(true);
        Ijaza[t] = new QLineEdit(terms);
        Ijaza[t]->setReadOnly(true);
        row->addWidget(Moy[t]);
        row->addWidget(new QLabel(u("ملاحضات :"), terms));
        row->addWidget(Ijaza[t]);
        tl->addRow(u(termNames[t]), row);
    }
    f->addRow(terms);
    auto *sanctions = new QGroupBox(u("العقوبات السابقة مع ذكر الأسباب :"), first);
    auto *sl = new QFormLayout(sanctions);
    sl->addRow(u("العقوبة :"), new ui::DbLabel(&S_ConsDecip, u("Punis"), sanctions));
    sl->addRow(u("السبب :"), new ui::DbLabel(&S_ConsDecip, u("Cose"), sanctions));
    f->addRow(sanctions);
    f->addRow(u("التقرير :"), new ui::DbMemo(&S_ConsDecip, u("Obs1"), first));
    f->addRow(u("ملاحظات السيد رئيس المؤسسة عن سيرة التلميذ :"),
              new ui::DbMemo(&S_ConsDecip, u("Obs2"), first));
    PageControl1->addTab(first, u("الصفحة الأولى"));

    auto *second = new QWidget(PageControl1);
    auto *g = new QFormLayout(second);
    g->addRow(new QLabel(u("تكوين مجلس التأديب :"), second));
    DBGrid1 = new ui::DbGrid(&S_Query1, second);
    DBGrid1->setColumns({{u("pers"), u("pers"), 220}, {u("mats"), u("mats"), 180}});
    DBGrid1->setReadOnly(true);
    g->addRow(DBGrid1);
    const std::pair<const char *, const char *> members[] = {
        {"رئيس المجلس", "Direct"},
        {"أمين(ة) المجلس", "Conselle"},
        {"رئيس جمعية أولياء التلاميذ", "Nassparent"}};
    // The names come from the school's own record and not from ConsDecip, so they are the same
    // whichever council record is current.
    for (const auto &[role, field] : members) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(u("السيد(ة) :"), second));
        row->addWidget(new ui::DbLabel(&d.S_Societe, u(field), second));
        row->addWidget(new QLabel(u(role), second));
        g->addRow(row);
    }
    g->addRow(u("الخلاصة و اقتراح العقوبة :"), new ui::DbMemo(&S_ConsDecip, u("Obs3"), second));
    g->addRow(u("الإجراءات المتخذة من طرف مدير المؤسسة :"),
              new ui::DbMemo(&S_ConsDecip, u("Obs4"), second));
    // This combo has no data source: a choice only moves the shared charges table to that row and
    // writes nothing to the council record.
    Charge = new ui::DbLookupComboBox(second);
    Charge->setListSource(&d.S_Charges);
    Charge->setKeyField(u("Num"));
    Charge->setListField(u("Nom"));
    connect(Charge, &ui::DbLookupComboBox::keyChosen, this,
            [&d](const QVariant &key) { d.charges.locate(u("Num"), key); });
    g->addRow(u("مساعد تربوي"), Charge);
    PageControl1->addTab(second, u("الصفحة الثانية"));

    connectButton(SCButton1, [this] { SCButton1Click(); });
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);

    // Opened only if needed; formClose does not close it again.
    if (!d.charges.isActive())
        d.charges.open();
    // ConsDecip opens before Query1, which takes its level and class from the current record. The
    // direct call to afterScroll then fills the boxes for the first record, whether or not opening
    // the table has already raised the event.
    ConsDecip.open();
    ConsDecip.first();
    Query1.open();
    afterScroll();
}

// Releases the datasets when the window is destroyed without having been closed; after a normal
// close, m_closed makes this call do nothing. The members are still alive here, since they are
// destroyed only after the destructor's body, and the call reaches this class's own formClose.
TConsDecip1::~TConsDecip1()
{
    db::runQuietly([&] {
        CloseAction action = CloseAction::Free;
        formClose(action);
    });
}

// Brings the shared level and class lists and the term boxes in line with the current record. An
// empty table has no record to follow, so nothing is moved.
void TConsDecip1::afterScroll()
{
    TData1 &d = *Data1;
    if (ConsDecip.isEmpty())
        return;
    const QVariant niv = ConsDecip.field(u("Niv")).value();
    d.Divs.locate(u("Niv"), niv);
    // The class is sought by level and number together, the same pair that membersSql uses to pick
    // the assignments.
    d.classes.locate(u("Niv;NumClass"), {niv, ConsDecip.field(u("Numclass")).value()});
    for (int t = 0; t < 3; ++t) {
        const db::Field &average = ConsDecip.field(u("M%1").arg(t + 1));
        // A zero average blanks the distinction as well, even if Ijaza holds a label for that
        // term.
        const bool shown = average.asFloat() != 0;
        Moy[t]->setText(shown ? average.displayText() : QString());
        Ijaza[t]->setText(shown ? ConsDecip.field(u("Ijaza%1").arg(t + 1)).asString()
                                : QString());
    }
}

void TConsDecip1::SCButton1Click()
{
    // Pending input is posted first so that the statement shows it, and the bookmark is taken
    // after that, on the stored record.
    if (ConsDecip.isEditing())
        ConsDecip.post();
    const db::Bookmark here = ConsDecip.bookmark();
    // The filter keeps each council record with this Mat, so a pupil brought before the council
    // twice has both records in the statement.
    ConsDecip.setFilter(u("Mat=") + db::filterLiteral(ConsDecip.field(u("Mat")).asString()));
    ConsDecip.setFiltered(true);
    // The guard undoes the filter when the method ends, also when building or previewing the
    // statement throws. It lifts the filter before returning to the bookmark.
    const auto back = db::quietGuard([this, here] {
        ConsDecip.setFilter(QString());
        ConsDecip.setFiltered(false);
        ConsDecip.gotoBookmark(here);
    });
    // Declared after the guard, so it is destroyed first and the report never outlives the filter
    // it was built on. The preview must be over when preview returns, as both end with this
    // method.
    TSC_Etat511 form(*this);
    form.Statement.preview();
}

bool TConsDecip1::formCloseQuery()
{
    // A council record typed or picked is kept however the window is closed; refused, the
    // window stays on it. An empty new record goes with the close.
    return m_closed || shell::storeUserRowsOnClose({&ConsDecip}, *this);
}

// Setting m_closed before the work makes a second call return at once, so the master links are
// restored only once.
void TConsDecip1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    if (m_closed)
        return;
    m_closed = true;
    TData1 &d = *Data1;
    // Input still pending here was not stored by formCloseQuery, or the window is being destroyed
    // without that question; it is dropped before the table closes.
    if (ConsDecip.isEditing())
        ConsDecip.cancel();
    ConsDecip.close();
    Query1.close();
    // The pupil's records follow the current pupil again.
    d.Notes.setMasterSource(&d.S_Eleves, m_notesLink);
    d.Diciplin.setMasterSource(&d.S_Eleves, m_disciplineLink);
}
