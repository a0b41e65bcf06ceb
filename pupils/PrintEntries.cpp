/*
 * Maps menu handlers to the report pages they need and runs them through one shared print dialog.
 * runPrintEntry works in a fixed order: it puts the main form in its neutral state, refreshes the
 * counts for the entries that use them, adapts the dialog and the shared tables, shows the dialog
 * modally, and then undoes the table changes. The handler's name is the key throughout, so its
 * spelling must agree between the list and the branches.
 */
#include "pupils/PrintEntries.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "pupils/SC_Diag301.h"
#include "shell/Main1.h"

#include <QLabel>
#include <QRadioButton>

#include <memory>

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Built on the first call and shared afterwards. The page names are the keys under which report
// forms are given in PupilForms.
const QList<PrintEntry> &printEntries()
{
    static const QList<PrintEntry> entries = {
        {"ListeParClasseClick", {s("TSC_Etat011.QuickRep3")}},
        {"N80Click", {s("TSC_Etat011.QuickRep3")}},
        {"N106Click", {s("TSC_Etat011.QuickRep3")}},
        {"certificatClick", {s("TSC_Etat071.QuickRep2")}},
        {"carteClick", {s("TSC_Etat071.QuickRep1")}},
        {"inscClick", {s("TSC_Etat111.QuickRep3"), s("TSC_Etat111.QuickRep5")}},
        {"N42Click", {s("TSC_Etat361.QuickRep2")}},
        {"MenuItem5Click", {s("TSC_Etat031.QuickRep3")}},
    };
    return entries;
}

void runPrintEntry(const QString &handler)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    // These three entries print the same page through the same OK action; they differ only in the
    // heading and field of the address column, which the first leaves at the dialog's own values.
    const bool lists = handler == s("ListeParClasseClick") || handler == s("N80Click")
                       || handler == s("N106Click");
    if (lists || handler == s("MenuItem5Click"))
        Main1->CalculeNormale();
    // The pointer owns the dialog although Main1 is its parent, so it is destroyed when this
    // function returns. The OK actions capture the raw pointer and must not be kept beyond that.
    std::unique_ptr<TSC_Diag301> dialog(new TSC_Diag301(Main1));
    TSC_Diag301 *w = dialog.get();
    if (lists) {
        w->Eleve->setText(s("القسم"));
        w->Classe->setText(s("المستوى"));
        if (handler == s("N80Click")) {
            w->addressHeading = s("المؤسسة الأصلية");
            w->addressField = s("NomDernierEts");
        } else if (handler == s("N106Click")) {
            w->addressHeading = s("الولي المكلف");
            w->addressField = s("Resp2");
        }
        w->bindOk([w] { w->BitBtn1Click(); });
    } else if (handler == s("certificatClick")) {
        // The casts give the list a single element type, since the four members are of different
        // widget classes.
        for (QWidget *c : {static_cast<QWidget *>(w->numberLabel),
                           static_cast<QWidget *>(w->DBEdit1),
                           static_cast<QWidget *>(w->preparerLabel),
                           static_cast<QWidget *>(w->DBLookupComboBox1)})
            c->setEnabled(true);
        w->bindOk([w] { w->BitBtn2Click(); });
    } else if (handler == s("carteClick")) {
        w->bindOk([w] { w->BitBtn3Click(); });
    } else if (handler == s("inscClick")) {
        d.Divs.setFilter(s("Niv=4"));
        w->bindOk([w] { w->BitBtn5Click(); });
    } else if (handler == s("N42Click")) {
        d.Divs.setFilter(s("Niv=4"));
        // Table1 now follows the class selected in S_classes instead of S_Classes2; the link is
        // put back after the dialog closes.
        d.Table1.setMasterSource(&d.S_classes, s("Niv;NumClass"));
        w->Classe->setText(s("المستوى"));
        w->preparerLabel->hide();
        w->DBLookupComboBox1->hide();
        w->bindOk([w] { w->BitBtn77Click(); });
    } else if (handler == s("MenuItem5Click")) {
        w->bindOk([w] { w->BitBtn99Click(); });
    }
    w->showModal();
    // These tables belong to the data module and outlive the dialog, so a filter or link left
    // behind would narrow what other users of them see.
    if (handler == s("inscClick")) {
        d.Table1.setFilter(QString());
        d.Divs.setFilter(QString());
    } else if (handler == s("N42Click")) {
        d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
        d.Divs.setFilter(QString());
    }
}

} // namespace pupils
