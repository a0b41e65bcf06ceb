// The honours dialogs' level list, distinctions, term and print date.
#include "grades/HonoursDialog.h"

#include "data/Data1.h"
#include "grades/HonoursControls.h"
#include "platform/ui/DbGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grades {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The level list enters the horizontal layout first, so whatever a derived dialog adds to m_layout
// stands beside it. The report form is kept as a plain pointer and has to live as long as the
// dialog uses it.
HonoursDialog::HonoursDialog(const char *name, const char *title, TSC_Etat191 *form,
                             QWidget *parent)
    : ui::Form(parent)
    , m_form(form)
{
    setObjectName(u(name));
    setWindowTitle(u(title));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    m_layout = new QHBoxLayout(this);
    DB1 = honours::levelGrid(this);
    m_layout->addWidget(DB1);
}

// Each pair holds the address of the caller's radio pointer, filled here, and the caption. No
// radio is checked, so a default choice is left to the caller.
QGroupBox *HonoursDialog::distinctionGroup(
    std::initializer_list<std::pair<QRadioButton **, const char *>> radios)
{
    auto *group = new QGroupBox(u("  الإجازات  "), this);
    auto *layout = new QVBoxLayout(group);
    int n = 0;
    for (const auto &[radio, caption] : radios) {
        const QByteArray name = "Radio" + QByteArray::number(++n);
        *radio = honours::radio(name.constData(), caption, group);
        layout->addWidget(*radio);
    }
    return group;
}

// The local array is copied into the members term() reads; they are null until this has run.
void HonoursDialog::addTermAndDate(QVBoxLayout *choices)
{
    QRadioButton *terms[3];
    choices->addWidget(honours::termGroup(this, terms));
    Trim1 = terms[0];
    Trim2 = terms[1];
    Trim3 = terms[2];
    DateTimePicker1 = honours::printDate(this, choices);
}

int HonoursDialog::term() const
{
    return honours::checkedTerm({Trim1, Trim2, Trim3});
}

// Both tables are shared through Data1, so a filter left on them would outlast the dialog.
void HonoursDialog::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    // Cleared only when set, so that the level chosen stays current.
    for (db::Table *t : {&d.Table1, &d.Divs2}) {
        if (!t->filter().isEmpty())
            t->setFilter(QString());
    }
}

} // namespace grades
