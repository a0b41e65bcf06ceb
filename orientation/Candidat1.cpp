/*
 * Takes a school code and a term from the user and hands both to the guidance export. The window
 * opens with a term derived from today's month and the code of the school record, and looks for
 * the export folder once it is visible. The export button checks the code, stores it if it
 * changed, and only then writes the table. A refused code or a failed export ends in a message and
 * leaves the window open for another try.
 */
#include "orientation/Candidat1.h"

#include "data/Data1.h"
#include "orientation/GuidanceExport.h"
#include "platform/db/Field.h"
#include "platform/sys/Machine.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TCandidat1::TCandidat1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Candidat1"));
    setWindowTitle(s("تحويل قائمة المترشحين لـ ش.ت.م نحو الوافي"));
    setLayoutDirection(Qt::RightToLeft);
    setPosition(Position::ScreenCenter);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(s("تحويل قائمة المترشحين لـ ش.ت.م نحو الوافي"), this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(s("  رمز المؤسسة :  "), this));
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(40);
    codeRow->addWidget(Edit1);
    layout->addLayout(codeRow);

    auto *terms = new QGroupBox(s("  الفصل  "), this);
    auto *termRow = new QHBoxLayout(terms);
    const char *const names[3] = {"الأول", "الثاني", "الثالث"};
    for (int t = 0; t < 3; ++t) {
        Terms[t] = new QRadioButton(s(names[t]), terms);
        termRow->addWidget(Terms[t]);
    }
    layout->addWidget(terms);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("   تحويل   "), this);
    BitBtn2 = new QPushButton(s("غلــــق (Esc)"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // Names are typed in Arabic here.
    sys::setKeyboardLayout(s("00000401"));
    setTerm(orientation::guidance::termForMonth(QDate::currentDate().month()));
    // The code box stays blank when the school table is not open yet; BitBtn1Click opens the table
    // itself before it compares or stores the code.
    if (Data1 && Data1->Societe.isActive())
        Edit1->setText(Data1->Societe.field(s("Dorigin")).asString());
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

void TCandidat1::formShow()
{
    // The office learns of a missing guidance folder before filling the window, not after; but
    // once the window stands on the screen: a message box run while it is being shown leaves
    // it an empty frame that answers nothing.
    QTimer::singleShot(0, this, ui::guard([this] {
        // The zero timer runs from the event loop, so the window may already have been closed by
        // then; no message is shown over a closed window.
        if (!isVisible())
            return;
        namespace g = orientation::guidance;
        const QString missing = g::folderError(g::tableFile());
        if (!missing.isEmpty())
            ui::interaction().error(missing, this);
    }, this));
}

int TCandidat1::term() const
{
    // Index 0 to 2 becomes term 1 to 3: the second button checked gives t = 1 and returns 2. With
    // no button checked the answer is 1.
    for (int t = 0; t < 3; ++t) {
        if (Terms[t]->isChecked())
            return t + 1;
    }
    return 1;
}

void TCandidat1::setTerm(int term)
{
    // Out-of-range terms are pulled to the nearest one: 0 checks the first button, 7 the third.
    // Radio buttons under one parent exclude each other, so the previous choice clears itself.
    Terms[std::clamp(term, 1, 3) - 1]->setChecked(true);
}

void TCandidat1::BitBtn1Click()
{
    namespace g = orientation::guidance;
    const QString code = Edit1->text().trimmed();
    const QString refused = g::schoolCodeError(code);
    if (!refused.isEmpty()) {
        ui::interaction().information(refused, this);
        Edit1->setFocus();
        return;
    }
    TData1 &d = *Data1;
    if (!d.Societe.isActive())
        d.Societe.open();
    // The record is written only when the trimmed code differs from the stored one. This comes
    // before the export, so a new code stays stored even if the export then fails.
    if (d.Societe.field(s("Dorigin")).asString() != code) {
        d.Societe.edit();
        d.Societe.field(s("Dorigin")).setValue(code);
        d.Societe.post();
    }
    try {
        g::exportCandidates(d.Data, g::tableFile(), code, term(),
                            sys::Settings::current().tablePassword());
    } catch (const g::ExportError &e) {
        ui::interaction().error(e.message(), this);
        return;
    }
    ui::interaction().information(s("لقد تمت عملية التحويل بنجاح"), this);
}

namespace orientation {

void exportCandidates()
{
    if (!Data1)
        return;
    Main1->Desactive();
    TCandidat1 window(Main1);
    window.showModal();
}

} // namespace orientation
