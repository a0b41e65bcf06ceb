// The optional-subject windows' panel that sets one subject for many pupils.
#include "pupils/SubjectPanel.h"

#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Works for widget classes whose constructor takes a text and a parent, here the radios and
// buttons. The parent owns the result, so callers keep plain pointers.
template<typename Widget>
Widget *named(const char *name, const char *caption, QWidget *parent)
{
    auto *w = new Widget(s(caption), parent);
    w->setObjectName(s(name));
    return w;
}

} // namespace

// Must run before subject(), which reads the radio pointers set here. Sharing Panel1 as parent
// makes the three radios exclude one another.
void SubjectPanel::makeSubjectPanel(ui::Form *form, const char *forWhom)
{
    Panel1 = new QGroupBox(form);
    Panel1->setObjectName(s("Panel1"));
    firstLine = new QLabel(s("تعيين المادة التالية كمادة إختيارية"), Panel1);
    secondLine = new QLabel(s(forWhom), Panel1);
    R1 = named<QRadioButton>("R1", "التربية التشكيلية", Panel1);
    R2 = named<QRadioButton>("R2", "التربية الموسيقية", Panel1);
    R3 = named<QRadioButton>("R3", "معفي", Panel1);
    R1->setChecked(true);
    BtnApply = named<QPushButton>("BtnApply", "تطبيق", Panel1);
    BtnHide = named<QPushButton>("BtnHide", "إلغاء", Panel1);
    form->addColorTarget(BtnApply);
    form->addColorTarget(BtnHide);
    Panel1->hide();
}

// R3 needs no test: with neither R1 nor R2 checked, the result is an invalid QVariant rather than
// 0.
QVariant SubjectPanel::subject() const
{
    if (R1->isChecked())
        return 80;
    if (R2->isChecked())
        return 90;
    return QVariant();
}

} // namespace pupils
