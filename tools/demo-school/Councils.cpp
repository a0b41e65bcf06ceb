#include "tools/demo-school/Generator.h"

#include "data/Data1.h"
#include "data/ResultsSheet.h"
#include "grades/CouncilPreparation.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QScopeGuard>

#include <utility>

namespace demoschool::detail {

void holdCouncils(const QString &folder, Summary &summary)
{
    // The councils run as the grade sheets run them, through a data module of their own; one
    // the caller has open (on another school) is set aside meanwhile.
    TData1 *const inUse = std::exchange(Data1, nullptr);
    createData1();
    const auto release = qScopeGuard([inUse] {
        destroyData1();
        Data1 = inUse;
    });
    Data1->Data.setFolder(folder);
    Data1->Data.open();
    Data1->openStartupDatasets();
    for (int term = 1; term <= 3; ++term) {
        grades::CouncilOptions options;
        options.term = term;
        options.allLevels = true;
        options.subjectRemarks = true;
        options.councilRemarks = true;
        options.distinctions = true;
        options.preliminaryOrientation = term >= 2;
        options.decision = term == 3;
        options.finalOrientation = term == 3;
        grades::CouncilPreparation(*Data1).run(options);
        ++summary.councils;
    }
    // The promoted fourth-years go to the high school of their class's district.
    Data1->Data.execSql(QStringLiteral("update Notes set N_Lyce = 1 + (NumClass - 1) % 3 "
                                       "where Niv = 4 and N_DesConsProf = :promoted"),
                        {{QStringLiteral("promoted"), data::Promoted}});
}

} // namespace demoschool::detail
