/*
 * Builds a form of boxes bound to the shared school record and lets the state of that record drive
 * the buttons. Activation hooks a handler on the data source, and each state change then decides
 * which buttons are enabled and what Esc does. Typed values and the pasted signature stay pending
 * in the record until they are posted or cancelled. The hook captures the window, so it has to be
 * removed before the window goes, on closing and again in the destructor.
 */
#include "shell/societe1.h"

#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbImage.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Tsociete1::Tsociete1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("societe1"));
    setWindowTitle(s("بطاقة المؤسسة"));
    setBorder(Border::NoTitleButtons);
    setPosition(Position::MainFormCenter);
    db::DataSource *source = &Data1->S_Societe;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The field name is also the object name, so renaming a field here changes both.
    const auto edit = [&](const char *label, const char *field) {
        auto *box = new ui::DbEdit(source, s(field), this);
        box->setObjectName(s(field));
        form->addRow(s(label), box);
    };
    edit("تسمية المؤسسة :", "Nom");
    edit("البلدية :", "Commune");
    edit("الدائرة :", "Daira");
    edit("الولاية :", "Wilaya");
    edit("الرمز الجغرافي للبلدية :", "Code_postal");
    Syst = new ui::DbComboBox({s("خارجي"), s("ن.داخلي"), s("داخلي")}, source, s("Syst"), this);
    Syst->setObjectName(s("Syst"));
    form->addRow(s("النظــــــــــــــام :"), Syst);
    edit("رمز المؤسسة :", "Code_Ets");
    edit("رقم التعريف الوطني :", "ID_Nat");
    edit("رمز الإحصاء التربوي :", "ID_Stat");
    Signature = new ui::DbImage(source, s("Signature"), this);
    Signature->setObjectName(s("Signature"));
    Signature->setMinimumSize(180, 70);
    // The box needs the keyboard focus to receive Ctrl+V, and a click gives it; the key press then
    // passes through eventFilter.
    Signature->setFocusPolicy(Qt::ClickFocus);
    Signature->setToolTip(s("ألصق صورة الإمضاء (Ctrl+V)"));
    Signature->installEventFilter(this);
    form->addRow(s("إمضاء المدير :"), Signature);
    edit("السيد(ة) مدير(ة) المؤسسة", "Direct");
    edit("السيد(ة) الناظر", "Direduc");
    edit("السيد(ة) المشرف العام للتربية", "Conselle");
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("تسجيل (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    BitBtn4 = new QPushButton(s("خروج (Esc)"), this);
    BitBtn4->setObjectName(s("BitBtn4"));
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn4}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    layout->addLayout(buttons);
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn4);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [this] { BitBtn2Click(); });
    connectButton(BitBtn4, [this] { BitBtn4Click(); });
}

Tsociete1::~Tsociete1()
{
    // A window destroyed without being closed would leave the data source calling a dead object.
    // No error may leave a destructor, hence the quiet run.
    db::runQuietly([&] {
        unhook();
    });
}

void Tsociete1::formActivate()
{
    // The hook reports later changes only, so the buttons are set once by hand for the state the
    // record already has.
    Data1->S_Societe.onStateChange = [this](db::DataSource &) { S_SocieteStateChange(); };
    S_SocieteStateChange();
}

void Tsociete1::S_SocieteStateChange()
{
    const bool browsing = Data1->Societe.state() == db::State::Browse
                          || Data1->Societe.state() == db::State::Inactive;
    BitBtn1->setEnabled(!browsing);
    BitBtn2->setEnabled(!browsing);
    BitBtn4->setEnabled(browsing);
    // Esc cancels the pending changes while there are any, else leaves the card.
    setCancelButton(browsing ? BitBtn4 : BitBtn2);
}

void Tsociete1::BitBtn1Click()
{
    Data1->Societe.edit();
    Data1->Societe.post();
}

// The buttons are not touched here: they follow the record's state through the hook.
void Tsociete1::BitBtn2Click()
{
    Data1->Societe.cancel();
}

void Tsociete1::BitBtn4Click()
{
    close();
}

void Tsociete1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    unhook();
}

void Tsociete1::unhook()
{
    // The data module may already be gone when the destructor runs. Clearing the hook twice does
    // no harm.
    if (Data1)
        Data1->S_Societe.onStateChange = nullptr;
}

bool Tsociete1::eventFilter(QObject *watched, QEvent *event)
{
    // The signature is pasted into its box, as picture boxes take a picture.
    if (watched == Signature && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            // Qt does not expect exceptions out of an event handler, so a database error is dealt
            // with here. Returning true keeps the key press from going further.
            ui::runGuarded([this] { pasteSignature(); }, this);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void Tsociete1::pasteSignature()
{
    // A clipboard without a picture gives a null image, and the record is then left as it was, not
    // even put in edit state.
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name to take it from; whatever was copied
    // is stored as PNG.
    image.save(&buffer, "PNG");
    // The record must be in edit state before the field is set. The signature is saved with the
    // other fields by BitBtn1Click, or dropped by BitBtn2Click.
    Data1->Societe.edit();
    Data1->Societe.field(s("Signature")).setValue(bytes);
}
