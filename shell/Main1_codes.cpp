// "Mots de Passe": the access-codes window, behind the director's code, inside one transaction.
#include "shell/Main1.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"
#include "shell/AccessPrompt.h"
#include "shell/Administratuer1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void TMain1::Outils04Click()
{
    TData1 &d = *Data1;
    const auto typed = shell::askAccessCode(this);
    if (!typed)
        return;
    const accesscode::Match match =
        accesscode::check(d.Societe.field(s("Ncct")).asString(), *typed);
    if (match == accesscode::Match::No) {
        ui::interaction().message(s("كلمة المستعمل خاطئة"), ui::Icon::Error, {ui::Button::Ok},
                                  this);
        return;
    }

    db::Transaction transaction(d.Data);
    if (match == accesscode::Match::Plain) {
        // The director's code of an older version is stored as a hash from now on.
        d.Societe.edit();
        d.Societe.field(s("Ncct")).setValue(accesscode::hash(*typed));
    }
    d.Personnels.setFilter(s("Nature=1"));
    d.Personnels.setIndexFieldNames(s("NumMat;NCL"));
    if (!d.Societe.isEditing())
        d.Societe.edit();

    const int result = Administratuer1 ? Administratuer1->showModal() : ui::ModalResult::Cancel;
    try {
        if (result == ui::ModalResult::Ok) {
            d.Societe.post();
            if (d.Personnels.isEditing())
                d.Personnels.post();
            transaction.commit();
            // The login's own cursor reads the new codes.
            if (Societe.isActive()) {
                Societe.close();
                Societe.open();
            }
            return;
        }
    } catch (...) {
        // A refused post leaves nothing behind: the whole window's changes go.
        if (d.Societe.isEditing())
            d.Societe.cancel();
        if (d.Personnels.isEditing())
            d.Personnels.cancel();
        transaction.rollback();
        throw;
    }
    d.Societe.cancel();
    if (d.Personnels.isEditing())
        d.Personnels.cancel();
    transaction.rollback();
}
