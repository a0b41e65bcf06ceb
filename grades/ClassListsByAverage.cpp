/*
 * Previews the class list with either the admission or the transfer average. The choice sets both
 * the form's average column and the level filter on the shared classes3 table; last year's results
 * are then opened from a year folder before the preview starts.
 */
#include "grades/ClassListsByAverage.h"

#include "data/Data1.h"
#include "grades/SC_Etat151.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "shell/DataCopies.h"
#include "shell/Main1.h"


namespace grades {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void printClassListByAverage(ClassListAverage average)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    TSC_Etat151 form;
    const bool admission = average == ClassListAverage::Admission;
    if (admission)
        form.setAverageColumn(u("معدل القبول"), u("Madm7"), u("AVERAGE(eleves.Madm7)"));
    else
        form.setAverageColumn(u("معدل الإنتقال"), u("MA"), u("AVERAGE(eleves.MA)"));
    // Declared after the form, so it is destroyed before it and closePupils() still has a live
    // form, even when the error below is thrown. It also stands before the filter is set, so a
    // failing open() leaves no filter behind.
    const auto giveBack = db::quietGuard([&] {
        form.closePupils();
        d.classes3.setFilter(QString());
    });
    d.classes3.setFilter(admission ? u("Niv=1") : u("Niv>1"));
    d.classes3.setFiltered(true);
    if (!d.classes3.isActive())
        d.classes3.open();

    if (!d.Societe.isActive())
        d.Societe.open();
    const int ann1 = int(d.Societe.field(u("Ann1")).asInteger());
    const int ann2 = int(d.Societe.field(u("Ann2")).asInteger());
    const QString base = Main1->Memo1;
    try {
        // With Ann1 2023 and Ann2 2024 this tries the 2022 and 2023 folder first, then 2023 and
        // 2024; if both fail, the error names both pairs.
        form.openLastYear(shell::yearFolder(base, QString::number(ann1 - 1),
                                            QString::number(ann2 - 1)));
    } catch (const std::exception &) {
        // Without last year's folder, the folder of the current year pair.
        try {
            form.openLastYear(shell::yearFolder(base, QString::number(ann1),
                                                QString::number(ann2)));
        } catch (const std::exception &) {
            throw db::Error(u("تعذر قراءة نتائج السنة الدراسية الماضية: لا يوجد مجلد السنة %1-%2 "
                              "ولا مجلد السنة %3-%4")
                                .arg(ann1 - 1)
                                .arg(ann2 - 1)
                                .arg(ann1)
                                .arg(ann2));
        }
    }
    form.QuickRep5.preview();
}

} // namespace grades
