#include "shell/save1.h"

#include "data/Data1.h"
#include "platform/db/DataFolder.h"
#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/DataCopies.h"
#include "shell/Main1.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Tsave1::Tsave1(QWidget *parent)
    : YearDialog(s("save1"), s("Sauvegarde Des Données"), parent)
{
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
}

void Tsave1::formActivate()
{
    // Proposed once: what the user types stays when a message comes and goes.
    if (m_filled || !Data1 || !Data1->Societe.isActive())
        return;
    m_filled = true;
    Edit1->setText(Data1->Societe.field(s("Ann1")).displayText());
    Edit2->setText(Data1->Societe.field(s("Ann2")).displayText());
}

void Tsave1::BitBtn1Click()
{
    if (!checkTypedYear())
        return;
    const QString folder = shell::yearFolder(Main1->Memo1, Edit1->text(), Edit2->text());
    // A folder that cannot be made is the input/output error of the error box.
    if (!QDir().mkpath(sys::resolvePath(folder)))
        throw sys::Error(s("تعذر إنشاء المجلد %1").arg(folder));
    try {
        db::copyDataFolder(Main1->Memo1 + s("\\DATA"), folder);
    } catch (const std::exception &e) {
        // Every file or none reported copied: a file that could not be is a failure.
        ui::interaction().message(s("لا يمكن إتمام العملية") + s("\n") + ui::errorText(e),
                                  ui::Icon::Error, {ui::Button::Ok}, this);
        return;
    }
    ui::interaction().message(s("العملية تمت بنجاح"), ui::Icon::Confirmation, {ui::Button::Ok},
                              this);
    setModalResult(ui::ModalResult::Ok);
}

void Tsave1::formClose(CloseAction &)
{
    if (Data1 && Data1->Societe.isEditing())
        Data1->Societe.cancel();
}
