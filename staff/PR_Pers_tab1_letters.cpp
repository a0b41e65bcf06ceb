// The staff file's letters and orders for its current member.
#include "staff/PR_Pers_tab1.h"

#include "data/Data1.h"
#include "staff/PR_Etat421.h"
#include "staff/PR_Etat631.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

void TPR_Pers_tab1::absenceLetter(int page)
{
    TData1 &d = *Data1;
    // The key is read before forCurrentMember runs, so that the same absence can be found again
    // afterwards. With the dataset closed or empty it stays an invalid QVariant, and again() then
    // does nothing.
    const QVariant num = d.Absences.isActive() && !d.Absences.isEmpty()
                             ? d.Absences.field(u("Num")).value()
                             : QVariant();
    const auto again = [&] {
        if (num.isValid())
            d.Absences.locate(u("Num"), num);
    };
    forCurrentMember([&] {
        if (page == 0) {
            TPR_Etat421 form(d);
            form.setAbsence(num);
            form.QuickRep1.preview();
            return;
        }
        TPR_Etat631 form(d);
        form.setAbsence(num);
        report::Report *pages[] = {&form.QuickRep2, &form.QuickRep3, &form.QuickRep4};
        // Callers must pass 0 or 2 to 4: page 3 gives index 1, hence QuickRep3.
        pages[page - 2]->preview();
    });
    // The file shows the absence it showed before.
    again();
}

void TPR_Pers_tab1::latenessDeduction()
{
    TData1 &d = *Data1;
    if (!d.Retards.isActive() || d.Retards.isEmpty())
        return;
    const qint64 num = d.Retards.field(u("Num")).asInteger();
    forCurrentMember([&] {
        const QString saved = d.Retards.filter();
        // The filter narrows the dataset to one lateness: num 12 gives "Num=12". The old filter
        // goes back after the preview and also on an exception, which is then passed on.
        d.Retards.setFilter(u("Num=") + QString::number(num));
        try {
            TPR_Etat421 form(d);
            form.QuickRep3.preview();
        } catch (...) {
            d.Retards.setFilter(saved);
            throw;
        }
        d.Retards.setFilter(saved);
    });
}

void TPR_Pers_tab1::fileRequest()
{
    TData1 &d = *Data1;
    if (!d.Personnels.isActive() || d.Personnels.isEmpty())
        return;
    QString salutation = u("السيد :");
    // Any value but the female one keeps the first salutation. For a woman, only the single status
    // gives the third form; an empty SF counts as not single and gives the second.
    if (d.Personnels.field(u("Sex")).asString() == u("أنثى"))
        salutation = d.Personnels.field(u("SF")).asString() != u("أعزب/ة") ? u("السيدة :")
                                                                          : u("الآنسة :");
    forCurrentMember([&] {
        TPR_Etat421 form(d);
        form.setSalutation(salutation);
        form.QuickRep2.preview();
    });
}
