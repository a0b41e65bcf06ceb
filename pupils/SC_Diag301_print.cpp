// The print handlers of the pupil print dialog: each previews one page of a report form for
// the current pupil, class or level.
#include "pupils/SC_Diag301.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/PupilForms.h"

#include <QRadioButton>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Describes the class under the cursor, so it must be called before the cursor moves. For level 2
// and class 3 it gives "Niv=2 and NumClass=3".
QString levelAndClassFilter(TData1 &d)
{
    return s("Niv=") + QString::number(d.classes.field(s("Niv")).asInteger())
           + s(" and NumClass=") + QString::number(d.classes.field(s("Numclass")).asInteger());
}

} // namespace

// Makes a fresh form, adapts the elements of the two pages that need it, then previews. The form
// is destroyed on return, so changed texts and fields do not carry over to the next print.
void TSC_Diag301::preview(const QString &page, const QVariantMap &options)
{
    std::unique_ptr<report::Report> form = pupils::makeReportForm(page, options);
    if (!form)
        return;
    if (page == s("TSC_Etat011.QuickRep3")) {
        // The code column: the register number under the register-number order.
        if (Index4->isChecked()) {
            form->setText(s("T1"), s("ر.التسجيل"));
            if (auto *code = form->element<report::FieldText>(s("T2")))
                code->setField(s("Ordre"));
        } else {
            form->setText(s("T1"), s("رمز التلميذ"));
            if (auto *code = form->element<report::FieldText>(s("T2")))
                code->setField(s("Mat"));
        }
        // With no address field set by the opener, the last column keeps the heading and field of
        // the report's own design.
        if (!addressField.isEmpty()) {
            form->setText(s("QRLabel53"), addressHeading);
            if (auto *address = form->element<report::FieldText>(s("QRDBText43")))
                address->setField(addressField);
        }
    } else if (page == s("TSC_Etat071.QuickRep2")) {
        // Certificates of this dialog carry no number; the preparer is the one chosen.
        if (auto *number = form->element(s("t1")))
            number->setVisible(false);
        // The name is taken from the current row of charges, and the text is blank when the table
        // is closed or has no rows.
        db::Table &charges = Data1->charges;
        form->setText(s("t2"), charges.isActive() && !charges.isEmpty()
                                   ? charges.field(s("Nom")).asString()
                                   : QString());
    }
    form->preview();
}

void TSC_Diag301::printPupil(const QString &page)
{
    TData1 &d = *Data1;
    db::Table &e = d.eleves;
    // With no current pupil there is nothing to filter on or return to, so the page is previewed
    // with the table as it stands.
    if (!e.isActive() || e.isEmpty()) {
        preview(page);
        return;
    }
    // The number is copied before filtering because it is needed again afterwards to find the
    // pupil in the full list.
    const QString mat = e.field(s("Mat")).asString();
    e.setFilter(s("Mat=") + db::filterLiteral(mat));
    // The filter and cursor are restored whether the preview succeeds or throws; the exception is
    // then passed on so the caller still learns of the failure.
    try {
        preview(page);
    } catch (...) {
        e.setFilter(d.FiltreEleves);
        e.locate(s("Mat"), mat);
        throw;
    }
    e.setFilter(d.FiltreEleves);
    e.locate(s("Mat"), mat);
}

// The two scope buttons mean something wider here than in the other handlers: the first prints the
// current class, the second the whole level.
void TSC_Diag301::BitBtn1Click()
{
    TData1 &d = *Data1;
    storePrintDate();
    if (d.classes.isEmpty())
        return;
    if (Eleve->isChecked()) {
        // The class.
        QVariantMap options{{s("marker"), s("0")}};
        // The filter text is built from the current class before it is applied, which leaves that
        // one class for the report to go through.
        d.classes.setFilter(levelAndClassFilter(d));
        // The marker makes sense only when girls and boys are sorted apart, so it is sought under
        // the order set by Index3Click; letter case in the field names is ignored.
        if (d.eleves.indexFieldNames().compare(s("Niv;NumClass;Sex;Nom"), Qt::CaseInsensitive)
            == 0) {
            // The last girl of the class: the list draws a rule above the first boy.
            d.eleves.setFilter(s("sex='أنثى'"));
            // In a class without girls the marker keeps its starting value "0".
            if (!d.eleves.isEmpty()) {
                d.eleves.last();
                options[s("marker")] = d.eleves.field(s("Mat")).asString();
            }
            // Must come before the preview, or the list would contain the girls alone.
            d.eleves.setFilter(d.FiltreEleves);
        }
        try {
            preview(s("TSC_Etat011.QuickRep3"), options);
        } catch (...) {
            d.classes.setFilter(QString());
            throw;
        }
        d.classes.setFilter(QString());
        return;
    }
    // The level: every class of it, then back to the class that was current.
    const QVariantList current{d.classes.field(s("Niv")).value(),
                               d.classes.field(s("Numclass")).value()};
    try {
        preview(s("TSC_Etat011.QuickRep3"), {{s("marker"), s("0")}});
    } catch (...) {
        d.classes.setFilter(QString());
        d.classes.locate(s("Niv;NumClass"), current);
        throw;
    }
    d.classes.setFilter(QString());
    // Removing the filter may move the cursor, so the class is found again by the level and number
    // saved before the preview.
    d.classes.locate(s("Niv;NumClass"), current);
}

// Previews the certificate for one pupil or for the current selection of pupils. Pending changes
// to the school record are cancelled first, so the print does not save them.
void TSC_Diag301::BitBtn2Click()
{
    TData1 &d = *Data1;
    storePrintDate();
    // A number typed in the box is dropped.
    if (d.Societe.state() != db::State::Browse && d.Societe.isActive())
        d.Societe.cancel();
    if (Eleve->isChecked())
        printPupil(s("TSC_Etat071.QuickRep2"));
    else
        preview(s("TSC_Etat071.QuickRep2"));
}

void TSC_Diag301::BitBtn3Click()
{
    storePrintDate();
    if (Eleve->isChecked())
        printPupil(s("TSC_Etat071.QuickRep1"));
    else
        preview(s("TSC_Etat071.QuickRep1"));
}

// Previews two pages one after the other. Both read Table1, so one pupil is selected by filtering
// that table rather than eleves, which is why printPupil is not used.
void TSC_Diag301::BitBtn5Click()
{
    TData1 &d = *Data1;
    storePrintDate();
    if (Eleve->isChecked()) {
        const QString mat = d.eleves.isEmpty() ? QString() : d.eleves.field(s("Mat")).asString();
        d.Table1.setFilter(s("Mat=") + db::filterLiteral(mat));
        try {
            preview(s("TSC_Etat111.QuickRep3"));
            preview(s("TSC_Etat111.QuickRep5"));
        } catch (...) {
            d.Table1.setFilter(QString());
            throw;
        }
        d.Table1.setFilter(QString());
        return;
    }
    // For a whole class the pages are printed in name order; Table1 is left in Mat order
    // afterwards, also when a preview fails.
    d.Table1.setIndexFieldNames(s("niv;numclass;nom"));
    try {
        preview(s("TSC_Etat111.QuickRep3"));
        preview(s("TSC_Etat111.QuickRep5"));
    } catch (...) {
        d.Table1.setIndexFieldNames(s("niv;numclass;mat"));
        throw;
    }
    d.Table1.setIndexFieldNames(s("niv;numclass;mat"));
}

void TSC_Diag301::BitBtn77Click()
{
    TData1 &d = *Data1;
    storePrintDate();
    if (Eleve->isChecked()) {
        const QString mat = d.eleves.isEmpty() ? QString() : d.eleves.field(s("Mat")).asString();
        d.Table1.setFilter(s("Mat=") + db::filterLiteral(mat));
    }
    try {
        preview(s("TSC_Etat361.QuickRep2"));
    } catch (...) {
        d.Table1.setFilter(QString());
        throw;
    }
    // Clears the filter in both cases; when no single pupil was chosen there was none set here to
    // remove.
    d.Table1.setFilter(QString());
}

// printPupil narrows eleves to the current pupil and restores it, while preview leaves the table's
// present filter and order in force.
void TSC_Diag301::BitBtn99Click()
{
    storePrintDate();
    if (Eleve->isChecked())
        printPupil(s("TSC_Etat031.QuickRep3"));
    else
        preview(s("TSC_Etat031.QuickRep3"));
}
