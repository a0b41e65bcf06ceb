#include "tools/demo-school/Generator.h"

#include "data/Data1.h"
#include "data/ResultsSheet.h"
#include "grades/CouncilPreparation.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QFileInfo>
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

void writeLastYear(const QString &folder, int year)
{
    // Beside the school's folder, named by last year's pair ("2024-2025"), as the year
    // folders are: the school as it stands, dated a year earlier. An existing one is kept.
    const QString lastYear = QFileInfo(folder).dir().filePath(
        QStringLiteral("%1-%2").arg(year - 1).arg(year));
    if (QFileInfo::exists(QDir(lastYear).filePath(QStringLiteral("school.db"))))
        return;
    {
        db::Database school(QStringLiteral("DemoSchoolYear"), folder);
        school.open();
        school.copyTo(lastYear);
    }
    db::Database copy(QStringLiteral("DemoSchoolLastYear"), lastYear);
    copy.open();
    copy.execSql(QStringLiteral("update Societe set Ann1 = :a1, Ann2 = :a2"),
                 {{QStringLiteral("a1"), year - 1}, {QStringLiteral("a2"), year}});
}

} // namespace demoschool::detail
