/*
 * Lets the user pick a distinction, an output and a term, and hands them to the honours print
 * functions, which do the actual work. The base dialog supplies the layout, the distinction group,
 * the term and date controls and the report form; the constructor adds the output choice and the
 * print buttons. Each print handler stores the print date first, then reads the controls and
 * starts its print. Closing the dialog also clears away the photo sheet.
 */
#include "grades/SC_Diag71.h"

#include "data/Data1.h"
#include "grades/Distinctions.h"
#include "grades/HonoursControls.h"
#include "grades/HonoursPrints.h"
#include "grades/SC_Etat191.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"
#include "shell/PrintDate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(u(caption), parent);
    b->setObjectName(u(name));
    return b;
}

} // namespace

using grades::honours::radio;

TSC_Diag71::TSC_Diag71(TSC_Etat191 *form, QWidget *parent)
    : HonoursDialog("SC_Diag71", "قائمة التلاميذ المجازين", form, parent)
{
    QHBoxLayout *layout = m_layout;
    auto *choices = new QVBoxLayout;
    // The group receives the addresses of the members and fills them in, so Radio1 to Radio4 can
    // be used only after this call.
    choices->addWidget(distinctionGroup({{&Radio1, "إمتياز"},
                                         {&Radio2, "تهنئة"},
                                         {&Radio3, "تشجيع"},
                                         {&Radio4, "لوحة شرف"}}));
    Radio4->setChecked(true);
    auto *kind = new QGroupBox(this);
    kind->setObjectName(u("Liste"));
    auto *kindLayout = new QHBoxLayout(kind);
    // These three have their own group box as parent, so checking one leaves the chosen
    // distinction alone.
    Liste1 = radio("Liste1", "قوائم", kind);
    Liste2 = radio("Liste2", "شهادات", kind);
    Liste3 = radio("Liste3", "صور", kind);
    Liste1->setChecked(true);
    for (QRadioButton *r : {Liste1, Liste2, Liste3})
        kindLayout->addWidget(r);
    choices->addWidget(kind);
    addTermAndDate(choices);
    layout->addLayout(choices);

    auto *buttons = new QVBoxLayout;
    SCButton1 = button("SCButton1", "طيـــاعــــة", this);
    auto *best = new QHBoxLayout;
    Edit1 = new QLineEdit(u("20"), this);
    Edit1->setObjectName(u("Edit1"));
    Edit1->setMaximumWidth(50);
    SpeedButton1 = button("SpeedButton1", "قائمة التلاميذ الأوائل", this);
    best->addWidget(SpeedButton1);
    best->addWidget(Edit1);
    SCButton3 = button("SCButton3", "جدول إحصاء النتائج المدرسية", this);
    SCButton2 = button("SCButton2", "إلغاء (Esc)", this);
    buttons->addWidget(SCButton1);
    buttons->addLayout(best);
    buttons->addWidget(SCButton3);
    buttons->addStretch(1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    for (QWidget *w : {SCButton1, SpeedButton1, SCButton3, SCButton2})
        addColorTarget(w);

    // The print buttons carry no modal result, unlike SCButton2, so a print doesn't close the
    // dialog.
    connectButton(SCButton1, [this] { ToolButton1Click(); });
    connectButton(SpeedButton1, [this] { SpeedButton1Click(); });
    connectButton(SCButton3, [this] { SCButton3Click(); });
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
}

// Tests the buttons from the highest code down: Radio1 gives 7, Radio2 6, Radio3 5. Radio4,
// checked by the constructor, is the fallback and gives 4. The order must match the captions given
// to distinctionGroup, since the code selects what printLevel prints.
int TSC_Diag71::code() const
{
    if (Radio1->isChecked())
        return 7;
    if (Radio2->isChecked())
        return 6;
    if (Radio3->isChecked())
        return 5;
    return 4;
}

void TSC_Diag71::ToolButton1Click()
{
    shell::storePrintDate(DateTimePicker1->date());
    using grades::honours::Output;
    // Liste1 is the fallback, so a list is printed unless certificates or photographs are checked.
    const Output output = Liste2->isChecked()   ? Output::Certificates
                          : Liste3->isChecked() ? Output::Photographs
                                                : Output::List;
    grades::honours::printLevel(*m_form, code(), term(), output);
}

void TSC_Diag71::SpeedButton1Click()
{
    // Spaces around the number are accepted: " 12 " gives 12. Empty text, letters or a number too
    // large for an int leave ok false; the message then quotes the text as typed, and the handler
    // returns before the print date is stored or anything is printed.
    bool ok = false;
    const int count = Edit1->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::interaction().error(u("'") + Edit1->text() + u("' ليس عددا صحيحا"), this);
        return;
    }
    shell::storePrintDate(DateTimePicker1->date());
    grades::honours::printBestPupils(*m_form, term(), count);
}

// Takes only the term: the distinction, the output and the report form play no part in the
// statistics.
void TSC_Diag71::SCButton3Click()
{
    shell::storePrintDate(DateTimePicker1->date());
    grades::honours::printStatistics(term());
}

void TSC_Diag71::formClose(CloseAction &action)
{
    // PH is closed before the sheet is dropped. If either step raises a database error, the rest
    // of the block is skipped, but the base class's formClose below still runs.
    try {
        m_form->PH.close();
        grades::distinctions::dropPhotoSheet(db::Database::work());
    } catch (const db::Error &) {
        // A sheet that cannot go now goes with the next print's.
    }
    HonoursDialog::formClose(action);
}
