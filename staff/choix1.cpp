/*
 * Edits the wished schools of one staff member in a grid whose eight columns are built in a loop,
 * four for each wish.
 */
#include "staff/choix1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QList<ui::GridColumn> columns()
{
    QList<ui::GridColumn> list;
    for (const char *wish : {"1", "2"}) {
        const QString k = QString::fromLatin1(wish);
        // The wish number ends the field names: 1 gives Num1, Code1, Nom1 and Comm1, and 2 gives
        // the same four ending in 2.
        list << ui::GridColumn{QStringLiteral("Num") + k, s("الرقم"), 45}
             << ui::GridColumn{QStringLiteral("Code") + k, s("رمز المؤسسة"), 80}
             << ui::GridColumn{QStringLiteral("Nom") + k, s("إسم المؤسسة المرغوب فيها"), 200}
             << ui::GridColumn{QStringLiteral("Comm") + k, s("البلدية"), 100};
    }
    return list;
}

} // namespace

Tchoix1::Tchoix1(QWidget *parent)
    : CodeTableWindow(s("choix1"), s("إختيارات"), &Data1->S_Choix, columns(),
                      s("         إغــــــــــــــــــــلاق       (Esc)"), {}, parent)
{
    // The choices follow the staff member the window was opened on, whatever the staff file
    // moved to meanwhile.
    sharedView().watch(Data1->Personnels, s("Mat;Nature"));
    sharedView().watch(Data1->Choix);
}

void Tchoix1::formClose(CloseAction &action)
{
    // The store comes first, while the window and its grid still exist.
    storePending();
    action = CloseAction::Free;
}
