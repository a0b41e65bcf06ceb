/*
 * Builds the access-codes dialog in its constructor and holds what is typed there until OK.
 * writeCodes() then puts the hashes of the typed fields into the current Societe record without
 * posting it, while the teachers' hashes stay in m_teacherCodes for the caller to fetch through
 * teacherCodes(). The Personnels table serves as the teacher list, narrowed by a filter on the
 * chosen subject; formClose() sets the filter last saved in m_filter. Data1 must exist before the
 * window is constructed, since the grid, the subject list and the check boxes are bound to its
 * data sources there.
 */
#include "shell/Administratuer1.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Interaction.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAdministratuer1 *Administratuer1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The stored text is only tested here and never becomes part of the result.
QString stateText(const QString &stored)
{
    return accesscode::isSet(stored) ? s("(رمز مسجل)") : s("(بدون رمز)");
}

} // namespace

TAdministratuer1::TAdministratuer1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Administratuer1"));
    setWindowTitle(s("ADMINISTRATUER"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;

    auto *layout = new QVBoxLayout(this);
    auto *codesBox = new QGroupBox(s("  رمز العبور  "), this);
    auto *form = new QFormLayout(codesBox);
    const std::pair<const char *, const char *> fields[] = {
        {"Ncct", "المـــــــــــديــــــــــــــــــر :"},
        {"CemPasse", "المستشــار في التربيـــــة :"},
        {"RgfPasse", "الأمـــــــــانـــــــــــــــــــة :"},
        {"PasseNote", "الرمز الخاص بتغيير النقـاط :"}};
    // The field name doubles as the object name, and showStates() and writeCodes() later use it to
    // reach the column.
    for (const auto &[field, label] : fields) {
        CodeField code;
        code.fieldName = s(field);
        code.edit = new QLineEdit(codesBox);
        code.edit->setObjectName(s(field));
        code.edit->setEchoMode(QLineEdit::Password);
        code.edit->setPlaceholderText(s("رمز جديد"));
        code.edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        code.state = new QLabel(codesBox);
        auto *row = new QHBoxLayout;
        row->addWidget(code.edit, 1);
        row->addWidget(code.state);
        form->addRow(s(label), row);
        codes << code;
    }
    layout->addWidget(codesBox);

    auto *terms = new QGroupBox(s("  التسجيل النهائي النقاط  "), this);
    auto *termsRow = new QHBoxLayout(terms);
    const std::pair<const char *, const char *> termFields[] = {
        {"T1", "الفصل الأول"}, {"T2", "الفصل الثاني"}, {"T3", "الفصل الثالث"}};
    for (const auto &[field, caption] : termFields) {
        // Bound directly to a field of the Societe source, so writeCodes() has nothing to do for
        // the terms.
        auto *box = new ui::DbCheckBox(s(caption), &d.S_Societe, s(field), terms);
        box->setObjectName(s(field));
        termsRow->addWidget(box);
    }
    layout->addWidget(terms);

    auto *teachers = new QGroupBox(s("  الأستـــــــــــــــــــــــــاذة :  "), this);
    auto *teachersLayout = new QVBoxLayout(teachers);
    auto *subjectRow = new QHBoxLayout;
    subjectRow->addWidget(new QLabel(s("   المادة :"), teachers));
    DBLookupComboBox1 = new ui::DbLookupComboBox(teachers);
    DBLookupComboBox1->setObjectName(s("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(&d.S_Matieres2);
    DBLookupComboBox1->setKeyField(s("NumMat"));
    DBLookupComboBox1->setListField(s("NomAr"));
    subjectRow->addWidget(DBLookupComboBox1, 1);
    teachersLayout->addLayout(subjectRow);
    connect(DBLookupComboBox1, &ui::DbLookupComboBox::keyChosen, this,
            [this](const QVariant &) { DBLookupComboBox1Click(); });

    DBGrid1 = new ui::DbGrid(&d.S_Personnels, teachers);
    DBGrid1->setObjectName(s("DBGrid1"));
    ui::GridColumn name{s("NomPrenom"), s("اللقب و الإسم"), 260};
    name.readOnly = true;
    DBGrid1->setColumns({name});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    // The one column takes the grid's whole width.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // A teacher with a code of his own shows in green; the code itself never shows.
    DBGrid1->onDrawColumnCell = [this](const ui::GridCell &cell, ui::CellStyle &style) {
        // Both places are looked at because a code typed in this window is not yet in Passe. The
        // Mat key is the same staff number that setTeacherCode() inserts with.
        if (accesscode::isSet(cell.value(s("Passe")).toString())
            || m_teacherCodes.contains(cell.value(s("Mat")).toLongLong()))
            style.background = QColor(169, 235, 177);
    };
    teachersLayout->addWidget(DBGrid1, 1);
    auto *teacherRow = new QHBoxLayout;
    teacherRow->addWidget(new QLabel(s("الرمز الخاص"), teachers));
    teacherState = new QLabel(teachers);
    teacherState->setObjectName(s("teacherState"));
    teacherRow->addWidget(teacherState, 1);
    teacherCode = new QPushButton(s("رمز جديد"), teachers);
    teacherCode->setObjectName(s("teacherCode"));
    teacherRow->addWidget(teacherCode);
    teachersLayout->addLayout(teacherRow);
    connectButton(teacherCode, [this] { setTeacherCode(); });
    // With this as context object, Qt drops the connection when the window is destroyed, so a
    // longer-lived data source cannot call into it.
    connect(&d.S_Personnels, &db::DataSource::dataChanged, this,
            [this](db::Field *) { showStates(); });
    layout->addWidget(teachers, 1);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    connectButton(BitBtn1, [this] { writeCodes(); }, ui::ModalResult::Ok);
    // The handler is empty, so nothing is hashed into Societe; text left in the boxes is cleared
    // by the next formActivate().
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    for (QWidget *w : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(BitBtn2),
                       static_cast<QWidget *>(teacherCode), static_cast<QWidget *>(DBGrid1)}) {
        addColorTarget(w);
    }
    resize(560, 620);

    m_filter = d.Personnels.filter();
    if (d.Matieres2.isActive()) {
        // The first subject; the empty row 0 of the subject table is none.
        d.Matieres2.first();
        // With NumMat 0 followed by 10, the loop stops on 10. If only row 0 exists it runs to the
        // end, and no key is set below.
        while (!d.Matieres2.eof() && d.Matieres2.field(s("NumMat")).asInteger() == 0)
            d.Matieres2.next();
        if (!d.Matieres2.eof())
            DBLookupComboBox1->setKeyValue(d.Matieres2.field(s("NumMat")).value());
        filterOnSubject();
    }
}

TAdministratuer1::~TAdministratuer1()
{
    // TAB1::Creat() deletes the window through this global, and deleting null does nothing, so
    // clearing it lets a repeated opening run the same delete. A different instance leaves the
    // global alone.
    if (Administratuer1 == this)
        Administratuer1 = nullptr;
}

// Each activation starts blank: text in the boxes and the teachers' pending hashes are dropped. A
// caller therefore has to read teacherCodes() before the window is activated again.
void TAdministratuer1::formActivate()
{
    m_filter = Data1->Personnels.filter();
    filterOnSubject();
    for (CodeField &code : codes)
        code.edit->clear();
    m_teacherCodes.clear();
    // Needed after the clear even though filterOnSubject() also refreshes: that call still saw the
    // old pending codes, and it returns early when no subject is chosen.
    showStates();
}

void TAdministratuer1::formClose(CloseAction &action)
{
    // Hiding keeps the object and its m_teacherCodes, so the caller can still read them after the
    // dialog has closed.
    action = CloseAction::Hide;
    Data1->Personnels.setFilter(m_filter);
}

void TAdministratuer1::DBLookupComboBox1Click()
{
    filterOnSubject();
}

void TAdministratuer1::filterOnSubject()
{
    const QVariant key = DBLookupComboBox1->keyValue();
    // Without a chosen subject the filter in force stays as it is.
    if (!key.isValid() || key.isNull())
        return;
    // Subject 10 gives "NumMat=10 or NumMat2=10". Passing the key through a number means only an
    // integer can enter the filter text; a key that is not numeric becomes 0.
    const QString n = QString::number(key.toLongLong());
    Data1->Personnels.setFilter(s("NumMat=") + n + s(" or NumMat2=") + n);
    showStates();
}

void TAdministratuer1::showStates()
{
    TData1 &d = *Data1;
    for (CodeField &code : codes) {
        code.state->setText(d.Societe.isActive()
                                ? stateText(d.Societe.field(code.fieldName).asString())
                                : QString());
    }
    // A subject without teachers leaves no current row: the label goes blank and the button is
    // disabled, so no code can be asked for nobody.
    const bool teacher = d.Personnels.isActive() && !d.Personnels.isEmpty();
    QString teacherText;
    if (teacher) {
        // a code typed in this window counts as set, though it is stored only on OK
        teacherText = m_teacherCodes.contains(d.Personnels.field(s("Mat")).asInteger())
            ? s("(رمز مسجل)")
            : stateText(d.Personnels.field(s("Passe")).asString());
    }
    teacherState->setText(teacherText);
    teacherCode->setEnabled(teacher);
}

void TAdministratuer1::setTeacherCode()
{
    db::Table &staff = Data1->Personnels;
    if (staff.isEmpty())
        return;
    const auto code = ui::interaction().password(
        s("الرمز الخاص"), staff.field(s("NomPrenom")).asString() + s(" :"), this);
    // Cancelling keeps a code already typed for this teacher.
    if (!code)
        return;
    // Only the hash is kept. A second entry for the same staff number replaces the first.
    m_teacherCodes.insert(staff.field(s("Mat")).asInteger(), accesscode::hash(*code));
    showStates();
    // showStates() changes only the labels and the button; the row turns green when the grid
    // paints its cells again.
    DBGrid1->viewport()->update();
}

void TAdministratuer1::writeCodes()
{
    // A code typed here replaces the stored one; an empty field keeps it.
    db::Table &societe = Data1->Societe;
    for (CodeField &code : codes) {
        const QString typed = code.edit->text();
        // Emptied as soon as it is read: the window is hidden rather than destroyed, and the plain
        // code would otherwise remain in the box.
        code.edit->clear();
        if (typed.isEmpty())
            continue;
        // Edit mode is entered at the first filled field and shared by the others. With all four
        // empty this loop does not touch the record.
        if (!societe.isEditing())
            societe.edit();
        societe.field(code.fieldName).setValue(accesscode::hash(typed));
    }
}
