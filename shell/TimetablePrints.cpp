/*
 * Holds the two callbacks that preview the timetable sheets and the two menu commands that open
 * their windows. setTimetableSheets stores the callbacks and registers the commands in one call;
 * until then the preview functions do nothing.
 */
#include "shell/TimetablePrints.h"

#include "data/Data1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/Tmp11.h"
#include "shell/Tmp21.h"

namespace shell {

namespace {

std::function<void()> &classSheets()
{
    static std::function<void()> sheets;
    return sheets;
}

std::function<void()> &teacherSheets()
{
    static std::function<void()> sheets;
    return sheets;
}

void N1620Click()
{
    TTmp21 window(Main1);
    window.showModal();
}

void N1610Click()
{
    db::Table &staff = Data1->Personnels;
    // The staff table is shared, so its order is remembered here and put back once the window is
    // gone.
    const QString kept = staff.indexFieldNames();
    staff.setIndexFieldNames(QStringLiteral("NumMat;NCL"));
    {
        // The inner block destroys the window before the old order returns, so the window keeps
        // its order for its whole life.
        TTmp11 window(Main1);
        window.showModal();
    }
    staff.setIndexFieldNames(kept);
}

} // namespace

void setTimetableSheets(std::function<void()> classes, std::function<void()> teachers)
{
    classSheets() = std::move(classes);
    teacherSheets() = std::move(teachers);
    registerCommand(QStringLiteral("N1620Click"), N1620Click);
    registerCommand(QStringLiteral("N1610Click"), N1610Click);
}

void previewClassSheets()
{
    // An empty std::function throws when called, hence the test.
    if (classSheets())
        classSheets()();
}

void previewTeacherSheets()
{
    if (teacherSheets())
        teacherSheets()();
}

} // namespace shell
