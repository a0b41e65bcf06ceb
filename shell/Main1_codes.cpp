// "Mots de Passe": the access-codes window, behind the director's code; what it changes is
// stored in one transaction once OK is pressed.
#include "shell/Main1.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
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

    // Nothing is locked while the window is open: other workstations go on saving. What is
    // typed is kept in the window and the school record's buffer, and written at OK in one
    // transaction.
    d.Personnels.setFilter(s("Nature=1"));
    d.Personnels.setIndexFieldNames(s("NumMat;NCL"));
    if (!d.Societe.isEditing())
        d.Societe.edit();

    const int result = Administratuer1 ? Administratuer1->showModal() : ui::ModalResult::Cancel;
    const auto dropEdits = [&d] {
        if (d.Societe.isEditing())
            d.Societe.cancel();
        if (d.Personnels.isEditing())
            d.Personnels.cancel();
    };
    if (result != ui::ModalResult::Ok) {
        dropEdits();
        return;
    }
    try {
        db::Transaction transaction(d.Data);
        if (match == accesscode::Match::Plain) {
            // The director's code of an older version is stored as a hash from now on.
            if (!d.Societe.isEditing())
                d.Societe.edit();
            d.Societe.field(s("Ncct")).setValue(accesscode::hash(*typed));
        }
        if (d.Societe.isEditing())
            d.Societe.post();
        if (d.Personnels.isEditing())
            d.Personnels.post();
        if (Administratuer1 && !Administratuer1->teacherCodes().isEmpty()) {
            // through a cursor of its own: the window's filters and rows are left as they are
            db::Table staff(&d.Data, s("personns"));
            staff.open();
            const QHash<qint64, QString> &codes = Administratuer1->teacherCodes();
            for (auto it = codes.constBegin(); it != codes.constEnd(); ++it) {
                if (!staff.locate(s("Mat"), it.key()))
                    continue; // removed meanwhile by another workstation
                staff.edit();
                staff.field(s("Passe")).setValue(it.value());
                staff.post();
            }
        }
        transaction.commit();
    } catch (...) {
        // A refused post leaves nothing behind: the whole window's changes go.
        dropEdits();
        throw;
    }
    if (Administratuer1 && !Administratuer1->teacherCodes().isEmpty())
        d.Personnels.refresh();
    // The login's own cursor reads the new codes.
    if (Societe.isActive()) {
        Societe.close();
        Societe.open();
    }
}
