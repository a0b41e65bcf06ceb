// The staff file's data page: personal and professional sub-pages.
#include "staff/PR_Pers_tab1.h"
#include "staff/PR_Dialog31.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Rows of caption and control, two pairs to a line, or as many as asked.
class Rows
{
public:
    // The grid becomes the layout of parent, which must not have one yet. Each pair takes two grid
    // columns, and only the odd ones, which hold the controls, stretch. pairs is later used as a
    // divisor, so it must be at least 1.
    explicit Rows(QWidget *parent, int pairs = 2)
        : m_grid(new QGridLayout(parent))
        , m_parent(parent)
        , m_pairs(pairs)
    {
        for (int c = 0; c < pairs; ++c)
            m_grid->setColumnStretch(c * 2 + 1, 1);
        // Close rows, so that a page keeps within a 768-high screen.
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setVerticalSpacing(1);
    }

    // Returns the control with its own type, so that callers can go on setting it up in the same
    // expression.
    template<typename Control>
    Control *add(const QString &caption, Control *control)
    {
        // Pairs fill a line before the next begins: with three pairs a line, the fifth control
        // (m_count 4) has its caption in row 1, column 2 and itself in column 3.
        const int column = (m_count % m_pairs) * 2;
        const int row = m_count / m_pairs;
        auto *label = new QLabel(caption, m_parent);
        // The buddy link is also how hideAdministrationData finds the caption of a control it has
        // hidden.
        label->setBuddy(control);
        m_grid->addWidget(label, row, column);
        m_grid->addWidget(control, row, column + 1);
        ++m_count;
        return control;
    }
    // Gives the widget a whole line. A line already begun is first counted as full: with three
    // pairs and m_count 4, the count goes up to 6, the widget fills row 2 across six columns, and
    // the count ends at 9, so the next pair starts row 3.
    void wide(QWidget *widget)
    {
        if (m_count % m_pairs)
            m_count += m_pairs - m_count % m_pairs;
        m_grid->addWidget(widget, m_count / m_pairs, 0, 1, m_pairs * 2);
        m_count += m_pairs;
    }
    QGridLayout *grid() const { return m_grid; }

private:
    QGridLayout *m_grid;
    QWidget *m_parent;
    int m_pairs;
    // Counts used pair positions, not widgets: a wide widget uses up a full line of them.
    int m_count = 0;
};

// The scroll area takes ownership of inner, which is why the two page builders can create their
// page without a parent. Being resizable, the area lets inner fill the room there is.
QWidget *scrolled(QWidget *inner, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(inner);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

QWidget *TPR_Pers_tab1::buildDataPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *switches = new QHBoxLayout;
    auto *personal = new QPushButton(u("   معلومات شخصية"), page);
    personal->setObjectName(u("PersonalButton"));
    auto *professional = new QPushButton(u("    معلومات مهنية"), page);
    professional->setObjectName(u("ProfessionalButton"));
    // Auto-exclusive buttons under one parent behave like radio buttons: checking one unchecks the
    // other. Neither is checked here.
    for (QPushButton *b : {personal, professional}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        addColorTarget(b);
        switches->addWidget(b);
    }
    switches->addStretch(1);
    layout->addLayout(switches);
    DataPages = new QStackedWidget(page);
    DataPages->setObjectName(u("DataPages"));
    // The order of these two calls sets the stack's indexes, personal 0 and professional 1, and
    // the buttons below pass the same numbers to showDataPage.
    DataPages->addWidget(scrolled(buildPersonalPage(), DataPages));
    DataPages->addWidget(scrolled(buildProfessionalPage(), DataPages));
    layout->addWidget(DataPages, 1);
    connect(personal, &QPushButton::clicked, this, [this] { showDataPage(0); });
    connect(professional, &QPushButton::clicked, this, [this] { showDataPage(1); });
    return page;
}

// Stacks three sections: the person's boxes, the national service group and the certificates. The
// small lambdas make a bound control, name it after its field and place it in the grid that rows
// points to at that moment.
QWidget *TPR_Pers_tab1::buildPersonalPage()
{
    TData1 &d = *Data1;
    db::DataSource *src = &d.S_Personnels;
    auto *page = new QWidget;
    auto *sections = new QVBoxLayout(page);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(1);
    // The person's short boxes three pairs a line, the certificates with their long captions
    // two: two throughout would run past the room a laptop under a taskbar leaves.
    auto *person = new QWidget(page);
    sections->addWidget(person);
    // Rows is only a helper on the stack; the grid it creates belongs to the widget and outlives
    // it.
    Rows personRows(person, 3);
    auto *degrees = new QWidget(page);
    Rows degreeRows(degrees);
    // The lambdas capture this pointer by reference, so changing it further down sends later
    // controls to the certificates' grid without a second set of lambdas.
    Rows *rows = &personRows;
    const auto edit = [&](const char *caption, const char *field) {
        // The control is created under page, but adding it to the grid moves it under the widget
        // that owns that grid.
        auto *e = rows->add(u(caption), new ui::DbEdit(src, u(field), page));
        // The field name doubles as the object name, and hideAdministrationData searches by it.
        // Renaming a field here needs the same change in its list.
        e->setObjectName(u(field));
        return e;
    };
    const auto date = [&](const char *caption, const char *field) {
        auto *e = rows->add(u(caption), new ui::DbDateEdit(src, u(field), page));
        e->setObjectName(u(field));
        return e;
    };
    const auto choice = [&](const char *caption, const char *field, const QStringList &items) {
        auto *e = rows->add(u(caption), new ui::DbComboBox(items, src, u(field), page));
        e->setObjectName(u(field));
        return e;
    };
    auto *mat = edit("الرمز :", "Mat");
    mat->setReadOnly(true);
    guardLength(edit("اللقب", "Nom"), u("اللقب"), 60);
    guardLength(edit("الإسم", "Prenom"), u("الإسم"), 60);
    guardLength(edit("Nom et PréNom", "Nomfr"), u("Nom et PréNom"), 60);
    guardLength(edit("لقب الفتوة", "JF"), u("لقب الفتوة"), 60);
    choice("الجنس", "Sex", {u("ذكر"), u("أنثى")});
    auto *ness = rows->add(u("الإزدياد"), new ui::DbRadioGroup(QString(),
                                                               {u("تاريخ"), u("حكم")}, src,
                                                               u("Ness"), page));
    ness->setObjectName(u("Ness"));
    // These values pair with the two captions by position: D with the first, G with the second.
    ness->setValues({u("D"), u("G")});
    ness->setColumns(2);
    // No frame and no margins: the page keeps within a 768-high screen.
    ness->setFlat(true);
    ness->layout()->setContentsMargins(4, 0, 4, 0);
    BirthDate = date("تاريخ الإزدياد :", "DtNet");
    BirthYear = edit("السنة :", "AnnNet");
    guardLength(edit("مكان الإزدياد :", "LieuNet"), u("مكان الإزدياد"), 60);
    choice("الحالة العئلية", "SF", {u("أعزب/ة"), u("متزوج/ة"), u("مطلق/ة"), u("أرمل/ة")});
    edit("عدد الأولاد :", "NF");
    choice("الجنسية", "Natio", {u("جزائرية"), u("أجنبية")});
    guardLength(edit("العنوان الشخصي", "Adresse"), u("العنوان الشخصي"), 100);
    guardLength(edit("الهاتف", "Tel"), u("الهاتف"), 11);

    auto *service = new QGroupBox(u("الخدمة الوطنية"), page);
    auto *serviceRow = new QHBoxLayout(service);
    serviceRow->setContentsMargins(6, 2, 6, 2);
    auto *exempt = new ui::DbCheckBox(u("معفي"), src, u("Sn"), service);
    exempt->setObjectName(u("Sn"));
    serviceRow->addWidget(exempt);
    // clicked comes only from the user's action, not from a state set by code, so the handler does
    // not run merely because the box is set from another record.
    connect(exempt, &QAbstractButton::clicked, this,
            ui::guard([this] { DBCheckBox5Click(); }, this));
    for (const char *field : {"SnDu", "SnAu"}) {
        // The third letter tells the two fields apart: SnDu has D and gets the "from" caption,
        // SnAu has A and gets "to".
        auto *label = new QLabel(u(field[2] == 'D' ? "من" : "إلى"), service);
        auto *e = new ui::DbDateEdit(src, u(field), service);
        e->setObjectName(u(field));
        serviceRow->addWidget(label);
        serviceRow->addWidget(e);
        // Captions and date boxes go into one list, so that they can be handled together. These
        // captions have no buddy, unlike those made through Rows.
        ServiceDates << label << e;
    }
    sections->addWidget(service);
    sections->addWidget(degrees);
    // From here on the lambdas fill the certificates' grid, two pairs a line.
    rows = &degreeRows;

    date("إمتحان الممرنين", "Exmstage");
    date("شهادة التعليم المتوسط", "Bem");
    date("شهادة الباكالوريا", "Bac");
    date("شهادة الثقافة ع. و المهنية", "Cgp");
    date("شهاد الكفاءة العليا", "Ces");
    date("شهادة الكفاءة التربوية", "Cep");
    date("ش. ك. أ للتعليم المتوسط الجزء 1", "Capm1");
    date("ش. ك. أ للتعليم المتوسط الجزء 2", "Capm2");
    guardLength(edit("تلميذ بالمعهد التكنولوجي", "StageA"), u("تلميذ بالمعهد التكنولوجي"), 60);
    date("من ", "StageDu");
    date("إلى", "StageAu");
    guardLength(edit("شهادة إنهاء الدروس بالمعهد  : الإطار", "TitreInst"),
                u("شهادة إنهاء الدروس بالمعهد"), 40);
    date("التاريخ", "DateTitre");
    for (int k = 1; k <= 3; ++k) {
        // For k = 2 the fields are Autre2 and DAutre2. The byte arrays are named variables because
        // the lambdas take bare pointers into them, which must stay valid during the calls.
        const QByteArray field = "Autre" + QByteArray::number(k);
        const QByteArray day = "DAutre" + QByteArray::number(k);
        guardLength(edit(" شهادات أخرى ", field.constData()), u(" شهادات أخرى "), 100);
        date("في :", day.constData());
    }
    guardLength(edit("أقصى درجة جامعية", "Maxdip"), u("أقصى درجة جامعية"), 60);
    // The stretch takes the spare height, so the sections stay together at the top.
    sections->addStretch(1);
    return page;
}

// Unlike the personal page, the edit and choice lambdas take the parent and the grid as arguments,
// because the subject and post groups have grids of their own inside the page's grid.
QWidget *TPR_Pers_tab1::buildProfessionalPage()
{
    TData1 &d = *Data1;
    db::DataSource *src = &d.S_Personnels;
    auto *page = new QWidget;
    // Three pairs a line: two would run past a 768-high screen.
    Rows rows(page, 3);
    const auto edit = [&](const char *caption, const char *field, QWidget *parent,
                          Rows &into) {
        auto *e = into.add(u(caption), new ui::DbEdit(src, u(field), parent));
        e->setObjectName(u(field));
        return e;
    };
    const auto date = [&](const char *caption, const char *field) {
        auto *e = rows.add(u(caption), new ui::DbDateEdit(src, u(field), page));
        e->setObjectName(u(field));
        return e;
    };
    const auto choice = [&](const char *caption, const char *field, const QStringList &items,
                            QWidget *parent, Rows &into) {
        auto *e = into.add(u(caption), new ui::DbComboBox(items, src, u(field), parent));
        e->setObjectName(u(field));
        return e;
    };
    guardLength(edit("آخر مؤسسة عمل بها :", "DerEts", page, rows), u("آخر مؤسسة عمل بها"), 40);
    edit(" رقم الترتيب ", "NCL", page, rows)->setPlaceholderText(QStringLiteral("Exp:1/6"));
    // Profess is matched with Num in the functions' list, while the list shows Nom. The object
    // name is not the field name here, so a search for "Profess" does not find this box.
    auto *function = rows.add(u(" الوظيفة "), new ui::DbLookupComboBox(page));
    function->setObjectName(u("DBLookupComboBox8"));
    function->setDataSource(src);
    function->setFieldName(u("Profess"));
    function->setListSource(&d.S_Foncs);
    function->setKeyField(u("Num"));
    function->setListField(u("Nom"));
    connect(function, &ui::DbLookupComboBox::keyChosen, this,
            ui::guard([this] { DBLookupComboBox8Click(); }, this));
    guardLength(edit(" الإطار الحالي ", "Cadre", page, rows), u("الإطار الحالي"), 60);

    SubjectGroup = new QGroupBox(page);
    SubjectGroup->setObjectName(u("SubjectGroup"));
    // This grid uses the default of two pairs a line, so the two subjects share the first line,
    // the two check boxes the second and the two decision numbers the third.
    Rows subjects(SubjectGroup);
    int n = 0;
    for (const char *field : {"Nummat", "Nummat2"}) {
        // n serves only to choose the caption; both boxes draw on the same list and differ in the
        // field they write to.
        auto *subject = subjects.add(u(n == 0 ? "المادة 1 :" : "المادة 2 :"),
                                     new ui::DbLookupComboBox(SubjectGroup));
        subject->setObjectName(u(field));
        subject->setDataSource(src);
        subject->setFieldName(u(field));
        subject->setListSource(&d.S_Matieres2);
        subject->setKeyField(u("NumMat"));
        subject->setListField(u("NomAr"));
        ++n;
    }
    for (const auto &[field, caption] : {std::pair{"Respclass", "أستاذ رئيسي"},
                                        std::pair{"Respmat", "أستاذ مسؤول على مادة"}}) {
        auto *box = new ui::DbCheckBox(u(caption), src, u(field), SubjectGroup);
        box->setObjectName(u(field));
        // The check box carries its own text, so the caption is left empty; the empty label still
        // takes its column and keeps the pairs aligned.
        subjects.add(QString(), box);
    }
    edit("رقم و تاريخ القرار :", "N_DesMat", SubjectGroup, subjects);
    edit("رقم و تاريخ القرار :", "N_DesClass", SubjectGroup, subjects);
    // Four controls are in place by now, so the group skips the rest of row 1 and fills row 2. The
    // post group then takes row 3, and the reception day starts row 4.
    rows.wide(SubjectGroup);

    PostGroup = new QGroupBox(page);
    PostGroup->setObjectName(u("PostGroup"));
    Rows post(PostGroup);
    edit(" منصب نوعي ", "Postcal", PostGroup, post);
    rows.wide(PostGroup);

    QStringList days{u("السبت"), u("الأحــد"), u("الإثنين"), u("الثلاثاء"), u("الأربعاء"),
                     u("الخميس")};
    QStringList hours;
    // Gives nine full-hour slots, from 08-09 to 16-17; the width of 2 with a zero fill makes 8
    // into 08.
    for (int h = 8; h < 17; ++h)
        hours << QStringLiteral("%1سا-%2سا").arg(h, 2, 10, QLatin1Char('0')).arg(h + 1, 2, 10,
                                                                              QLatin1Char('0'));
    // Adds five slots on the half hour, from 12:30-13:30 to 16:30-17:30. They follow the full
    // hours in the list and are not sorted in among them; their hours already have two digits, so
    // no padding is needed.
    for (int h = 12; h < 17; ++h)
        hours << QStringLiteral("%1:30سا-%2:30سا").arg(h).arg(h + 1);
    auto *day = choice(" يوم و ساعة الإستقبال ", "Drecep", days, page, rows);
    // Day and hour are not tied to their lists, unlike the other choices on this page.
    day->setListOnly(false);
    auto *hour = choice(" ", "Hrecep", hours, page, rows);
    hour->setListOnly(false);
    choice(" الوضعية ", "Position1",
           {u("مرسم"), u("متعاقد"), u("متربص"), u("مكلف"), u("مستخلف")}, page, rows);
    date("تاريخ أول تنصيب", "Dpos");
    date("تاريخ التسمية", "Dnomin");
    date("تاريخ التثبيت", "Doff");
    date("تاريخ التعيين بالمؤسسة", "Drecrut");
    date("تاريخ التنصيب بالمؤسسة", "Dposentr");
    edit("رقم محضر التنصيب", "Nposentr", page, rows);
    auto *kind = rows.add(u(" الصفة "), new ui::DbRadioGroup(QString(), {u("نهائية"), u("مؤقتة")},
                                                            src, u("Tposentre"), page));
    kind->setObjectName(u("Tposentre"));
    // The stored codes follow the order of the captions: 1 for the first, 2 for the second.
    kind->setValues({u("1"), u("2")});
    kind->setColumns(2);
    edit("الصنف", "Catig", page, rows);
    edit("القسم", "Class", page, rows);
    edit("الدرجة الحالية", "Echell", page, rows);
    date("تاريخ سريانها", "Dvalid1");
    edit("رقم ح.ج.ب", "N_ccp", page, rows);
    edit("المفتاح", "N_Cle", page, rows);
    edit("رقم التعاضدية", "N_coop", page, rows);
    edit("رقم الضمان الإجتماعي", "N_ass", page, rows);
    edit("رقم الميكانوقراف", "N_mic", page, rows);
    edit("العلامة الإدارية : العلامة :", "Note_adm", page, rows);
    date("التاريخ :", "Date_adm");
    edit("الملاحظة :", "Obs_adm", page, rows);
    auto *markHelp = rows.add(QString(), new QPushButton(u("مساعدة"), page));
    // This name is no field, but it is in the list of hideAdministrationData, so the button goes
    // when the marks do.
    markHelp->setObjectName(u("MarkHelp"));
    connect(markHelp, &QPushButton::clicked, this, ui::guard([this] { staff::markHelp(this); }, this));
    edit(" نقطة التفتيش ", "Note_ins", page, rows);
    date("التاريخ :", "Date_ins");
    edit("الملاحظة :", "Obs_ins", page, rows);
    edit("نقطة بطاقة التقييم", "EvalNote", page, rows);
    // rowCount() is one past the last row used, so the stretch falls on an empty row that takes
    // the spare height and keeps the filled rows close together.
    rows.grid()->setRowStretch(rows.grid()->rowCount(), 1);
    return page;
}

// Works on finished pages, so DataPages must be built first. It hides the controls by object name,
// then their captions, then the national service group. A name that matches nothing is passed over
// silently, so the list must follow the names the two builders give. Nothing is removed: the
// controls stay bound to their fields.
void TPR_Pers_tab1::hideAdministrationData()
{
    static const char *const fields[] = {
        "Sn",      "SnDu",    "SnAu",    "Exmstage", "Bem",      "Bac",      "Cgp",
        "Ces",     "Cep",     "Capm1",   "Capm2",    "StageA",   "StageDu",  "StageAu",
        "TitreInst", "DateTitre", "Autre1", "DAutre1", "Autre2", "DAutre2", "Autre3",
        "DAutre3", "Maxdip",  "N_ccp",   "N_Cle",    "N_coop",   "N_ass",    "N_mic",
        "Note_adm", "Date_adm", "Obs_adm", "MarkHelp", "Note_ins", "Date_ins", "Obs_ins",
        "EvalNote"};
    // Keeps what was hidden so that one pass over the labels is enough for all the captions.
    QSet<QWidget *> hidden;
    for (const char *field : fields) {
        for (QWidget *w : DataPages->findChildren<QWidget *>(u(field))) {
            w->hide();
            hidden.insert(w);
        }
    }
    for (QLabel *label : DataPages->findChildren<QLabel *>()) {
        // A label without a buddy gives a null pointer, which is never in the set, so it stays as
        // it is.
        if (hidden.contains(label->buddy()))
            label->hide();
    }
    // The national service's box holds nothing else.
    if (QWidget *service = DataPages->findChild<QWidget *>(u("Sn")))
        service->parentWidget()->hide();
}
