/*
 * Keeps a table from window names to makers and runs the makers in one fixed order, whatever the
 * order of registration. Registration has to come before createStartWindows; a maker whose name is
 * not in the fixed list is stored but not run by it.
 */
#include "shell/StartWindows.h"

#include <QHash>

namespace shell {

namespace {

QHash<QString, WindowMaker> &makers()
{
    // A local static is built on first use, so registration does not depend on the order in which
    // globals are initialised.
    static QHash<QString, WindowMaker> table;
    return table;
}

} // namespace

QStringList startWindowOrder()
{
    // TNote_Lig1 twice: the second one is the window reached afterwards.
    return {QStringLiteral("TAdministratuer1"), QStringLiteral("Tclasse1"),
            QStringLiteral("TConfDiag1"),       QStringLiteral("TDataCalc1"),
            QStringLiteral("Tmatieres1"),       QStringLiteral("TOrChoix1"),
            QStringLiteral("TPauvre1"),         QStringLiteral("TPR_Dialog1"),
            QStringLiteral("TSC_Diag171"),      QStringLiteral("TSC_Dialog1"),
            QStringLiteral("TPR_Dialog21"),     QStringLiteral("TSC_Dialog41"),
            QStringLiteral("TNote_Lig1"),       QStringLiteral("Taffect1"),
            QStringLiteral("TBEF1"),            QStringLiteral("Tcarte1"),
            QStringLiteral("Televe1"),          QStringLiteral("TEntrees1"),
            QStringLiteral("TSorties1"),        QStringLiteral("THSup1"),
            QStringLiteral("TmatHor1"),         QStringLiteral("TNote_Lig1"),
            QStringLiteral("TNotes1"),          QStringLiteral("TPR_Pers_tab1"),
            QStringLiteral("TSC_Pers_tab1"),    QStringLiteral("THome1")};
}

void registerStartWindow(const QString &name, WindowMaker maker)
{
    // Registering a name again replaces its earlier maker.
    makers().insert(name, std::move(maker));
}

void unregisterStartWindow(const QString &name)
{
    makers().remove(name);
}

bool isStartWindowRegistered(const QString &name)
{
    return makers().contains(name);
}

void createStartWindows(const std::function<void()> &step)
{
    for (const QString &name : startWindowOrder()) {
        const auto it = makers().constFind(name);
        if (it == makers().cend())
            continue;
        // A name listed twice has its maker called twice, so the maker of TNote_Lig1 must cope
        // with a second call. step follows each call and not the skipped names: with only
        // TNote_Lig1 and THome1 registered it runs three times.
        it.value()();
        if (step)
            step();
    }
}

} // namespace shell

namespace shell {
std::function<void()> subjectCodeMigration;
} // namespace shell
