/*
 * Builds one of two class list reports for the class on the current row, and gives the program
 * three report forms. giveClassListForms gives the forms not yet known, then binds
 * classListOfPupilFile to the pupil file. When run, that function picks the report by the pupil
 * filter text kept in Data1, narrows the classes table to one class for the preview, then puts the
 * level and class rows back.
 */
#include "pupils/ClassLists.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Etat011.h"
#include "pupils/SC_Etat01G1.h"
#include "pupils/eleve1.h"
#include "shell/Main1.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The pupil file's class list: the whole class, or the group shown, numbered by register.
void classListOfPupilFile(Televe1 &)
{
    TData1 &d = *Data1;
    if (!d.classes.isActive() || d.classes.isEmpty())
        return;
    Main1->GCalculeNormale();
    const QVariant level = d.classes.field(u("Niv")).value();
    const QVariant classNumber = d.classes.field(u("Numclass")).value();
    // Spaces and case are ignored, so "Groupe <> 100" also counts as the whole class, while
    // "GROUPE=1" picks the group form.
    const bool wholeClass = d.FiltreEleves.simplified().remove(QLatin1Char(' ')).toUpper()
                            == u("GROUPE<>100");
    std::unique_ptr<report::Report> list =
        wholeClass ? TSC_Etat011::QuickRep3() : TSC_Etat01G1::QuickRep3();
    list->setText(u("T1"), u("ر.التسجيل"));
    if (auto *code = list->element<report::FieldText>(u("T2")))
        code->setField(u("Ordre"));
    // Level and class number were read before filtering, so both rows can be found again once the
    // filter is cleared.
    const auto restore = [&] {
        d.classes.setFilter(QString());
        d.Divs.locate(u("Niv"), level);
        d.classes.locate(u("Niv;NumClass"), QVariantList{level, classNumber});
    };
    d.classes.setFilter(u("Niv=") + QString::number(level.toLongLong()) + u(" and NumClass=")
                        + QString::number(classNumber.toLongLong()));
    try {
        list->preview();
    } catch (...) {
        // A failed preview must not leave the classes table narrowed to one class.
        restore();
        throw;
    }
    restore();
}

} // namespace

namespace pupils {

void giveClassListForms()
{
    // Giving a form registers the commands again, which come back here.
    static bool giving = false;
    if (giving)
        return;
    giving = true;
    if (!hasReportForm(u("TSC_Etat011.QuickRep3")))
        giveReportForm(u("TSC_Etat011.QuickRep3"), &TSC_Etat011::QuickRep3);
    if (!hasReportForm(u("TSC_Etat011.QuickRep2")))
        giveReportForm(u("TSC_Etat011.QuickRep2"), &TSC_Etat011::QuickRep2);
    if (!hasReportForm(u("TSC_Etat01G1.QuickRep3")))
        giveReportForm(u("TSC_Etat01G1.QuickRep3"), &TSC_Etat01G1::QuickRep3);
    giving = false;
    Televe1::setAction(Televe1::Action::ClassList, &classListOfPupilFile);
}

} // namespace pupils
