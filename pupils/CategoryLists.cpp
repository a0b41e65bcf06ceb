/*
 * Prints the pupil lists behind a set of menu commands. The cursors of Data1 are shared with the
 * rest of the program, so the lists follow one pattern: Desactive, then filter, order or relink a
 * cursor, preview a report that reads it, and put the cursor back through withRestore.
 * registerCommands ties each command name to one of these functions with its filter, title and
 * column. Some pages come from makeReportForm, which can give nothing, and the commands for the
 * orphans and the needy exist only if their pages are there.
 */
#include "pupils/CategoryLists.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/DisabledTable.h"
#include "pupils/IndexCards.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Diag81.h"
#include "pupils/SC_Etat131.h"
#include "pupils/SC_Etat141.h"
#include "pupils/SC_Etat201.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

namespace pupils::categories {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Runs a print, then the restoring, also when the print fails.
void withRestore(const std::function<void()> &print, const std::function<void()> &restore)
{
    try {
        // The forms are local to the print function, so they are destroyed before restore changes
        // the cursors they read.
        print();
    } catch (...) {
        restore();
        // The exception goes on to the caller, so a failed print is still reported once the cursor
        // is back.
        throw;
    }
    // Outside the try block, so an exception thrown by restore itself does not run it a second
    // time.
    restore();
}

} // namespace

// The pupils cursor back as the detail of the classes, in code order, under the saved filter.
void restorePupils()
{
    TData1 &d = *Data1;
    d.eleves.setFilter(d.FiltreEleves);
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
    // The two link columns are the first two of the index set above, which leaves Mat to order the
    // pupils inside a class.
    d.eleves.setMasterSource(&d.S_classes, s("Niv;NumClass"));
}

// Every pupil of the school under one filter, in the given order.
void detachPupils(const QString &order, const QString &filter)
{
    TData1 &d = *Data1;
    // Without this the cursor would hold just the pupils of the current class.
    d.eleves.setMasterSource(nullptr);
    d.eleves.setIndexFieldNames(order);
    // Replaces the saved pupils filter instead of adding to it. A caller that wants FiltreEleves
    // to apply has to pass it, as needy does.
    d.eleves.setFilter(filter);
}

namespace {

// The results records of each level, best average first, under a decision.
void resultsList(const QString &title, const QString &filter, bool fourthOnly)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    // Divs leads the report, so this filter decides which levels appear: level 4 alone, or all of
    // them when the filter is empty.
    d.Divs.setFilter(fourthOnly ? s("niv=4") : QString());
    d.Table1.setIndexName(s("SMAG"));
    // Linked by level without the class, so the averages are ranked across all classes of a level.
    // The restoring step goes back to the link by level and class.
    d.Table1.setMasterSource(&d.S_Divs, s("Niv"));
    d.Table1.setFilter(filter);
    withRestore(
        [&] {
            TSC_Etat131 form;
            form.QuickRep2.setText(s("Titre"), title);
            form.QuickRep2.preview();
        },
        [&d] {
            // Index, link and filter were all changed above, so all three are set again. The
            // filters of Table1 and Divs end up empty, whatever they held before the list.
            d.Table1.setIndexFieldNames(s("Niv;NumClass;Mat"));
            d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
            d.Table1.setFilter(QString());
            d.Divs.setFilter(QString());
        });
}

void socialSecurityList(const QString &title, const QString &filter)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    d.ElevesTous.setIndexFieldNames(s("niv;numclass;mat"));
    d.ElevesTous.setFilter(filter);
    withRestore(
        [&] {
            TSC_Etat131 form;
            form.QuickRep4.setText(s("tit"), title);
            // QuickRep4 reads ElevesTous, not the eleves cursor, so restorePupils has no part here
            // and clearing the filter is enough.
            form.QuickRep4.preview();
        },
        [&d] { d.ElevesTous.setFilter(QString()); });
}

} // namespace

// A list with a variable column (QuickRep1) of every pupil under a filter.
void columnList(const QString &order, const QString &filter, const QString &title,
                const QString &heading, const QString &field)
{
    // The steps before withRestore are not covered by it: the restoring is guaranteed from the
    // print onwards.
    Main1->Desactive();
    detachPupils(order, filter);
    withRestore(
        [&] {
            TSC_Etat141 form;
            form.QuickRep1.setText(s("Titre1"), title);
            // The same report serves several lists: heading is the column's title and field the
            // pupil column shown under it, for example the reason for a sports exemption from
            // Disp.
            form.setVariableColumn(form.QuickRep1, heading, field);
            form.QuickRep1.preview();
        },
        &restorePupils);
}

namespace {

// A list with its pie against every pupil of the school (QuickRep2).
void pieList(const QString &filter, const QString &title, const QString &heading,
             const QString &field, const QString &inSlice, const QString &outSlice)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    detachPupils(s("Niv;NumClass;Mat"), filter);
    withRestore(
        [&] {
            TSC_Etat141 form;
            form.QuickRep2.setText(s("Titre2"), title);
            form.setVariableColumn(form.QuickRep2, heading, field);
            // Counted while the list's filter is on, so this is the number of pupils the report
            // prints.
            const int listed = d.eleves.recordCount();
            auto *pie = form.QuickRep2.element<report::Chart>(s("DBChart1"));
            pie->clear();
            pie->addPoint(0, inSlice, listed);
            // The second slice is the remainder. With 500 pupils in ElevesTous and 40 listed, the
            // slices are 40 and 460. This relies on ElevesTous being unfiltered, which is why the
            // lists that filter it clear the filter afterwards.
            pie->addPoint(0, outSlice, d.ElevesTous.recordCount() - listed);
            form.QuickRep2.preview();
        },
        &restorePupils);
}

// The repeaters of each class, by level (model 1 or 2).
void repeaters(bool model2)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    // Only the filter changes. The cursor stays the detail of the classes, so the report still
    // gets its pupils class by class, and putting the filter back is the whole restoring.
    d.eleves.setFilter(s("Redoublant='نعم'"));
    withRestore(
        [&] {
            TSC_Etat201 form;
            (model2 ? form.QuickRep4 : form.QuickRep2).preview();
        },
        [&d] { d.eleves.setFilter(d.FiltreEleves); });
}

void indexCards(const QString &filter)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    // Makes a chain of three cursors, from levels to classes to pupils, so that the cards come out
    // grouped by level and class.
    d.classes.setMasterSource(&d.S_Divs, s("Niv"));
    d.ElevesTous.setIndexFieldNames(s("Niv;NumClass"));
    d.ElevesTous.setMasterSource(&d.S_classes, s("Niv;NumClass"));
    d.ElevesTous.setFilter(filter);
    withRestore(
        [] {
            // Without a page nothing is previewed, but the restoring below still runs.
            if (std::unique_ptr<report::Report> cards = makeReportForm(s("TSC_Etat371.QuickRep3")))
                cards->preview();
        },
        [&d] {
            d.ElevesTous.setFilter(QString());
            // ElevesTous is normally read on its own; left linked, it would give pieList and
            // orphans the count of one class instead of the school.
            d.ElevesTous.setMasterSource(nullptr);
        });
}

// The orphans of each level, under the number of pupils of the school.
void orphans()
{
    TData1 &d = *Data1;
    Main1->Desactive();
    // Read again: pupils registered through the other pupil datasets count too.
    if (d.ElevesTous.isActive())
        d.ElevesTous.refresh();
    else
        d.ElevesTous.open();
    // Taken as a plain number before the page is made, because the page receives it as the text of
    // tt1.
    const int pupils = d.ElevesTous.recordCount();
    if (std::unique_ptr<report::Report> page = makeReportForm(
            s("TSC_Etat101.QuickRep4"), {{s("tt1"), QString::number(pupils)}}))
        page->preview();
}

// The needy pupils by category, level, class and name, with their charts.
void needy()
{
    TData1 &d = *Data1;
    Main1->Desactive();
    // Both pages are made before the cursor is touched, so the early return below has nothing to
    // restore.
    std::unique_ptr<report::Report> list = makeReportForm(s("TSC_Etat101.QuickRep2"));
    std::unique_ptr<report::Report> charts = makeReportForm(s("TSC_Etat101.QuickRep3"));
    if (!list || !charts)
        return;
    d.eleves.close();
    d.eleves.open();
    d.eleves.first();
    // The category leads the order, so the list can be grouped by it before level and class.
    detachPupils(s("Pauv_cat;Niv;NumClass;nom;prenom"), d.FiltreEleves);
    withRestore(
        [&] {
            // Leaves its filter on the cursor after counting. Each filter stands in place of
            // FiltreEleves, so the counts are not narrowed by the saved filter.
            const auto count = [&d](const QString &filter) {
                d.eleves.setFilter(filter);
                return d.eleves.recordCount();
            };
            int categories[6];
            for (int k = 0; k < 6; ++k) {
                // Categories are numbered from 1 and the array from 0: k = 0 counts pauv_cat=1 and
                // k = 5 counts pauv_cat=6.
                categories[k] = count(s("Pauvre='نعم' and pauv_cat=") + QString::number(k + 1));
                d.eleves.setFilter(d.FiltreEleves);
            }
            const int others = count(s("Pauvre<>'نعم'"));
            d.eleves.setFilter(d.FiltreEleves);
            // The needy pupils stay for the print.
            const int needyCount = count(s("Pauvre='نعم'"));
            for (int k = 0; k < 6; ++k)
                list->setText(QStringLiteral("P%1").arg(k + 1), QString::number(categories[k]));
            auto *pie1 = charts->element<report::Chart>(s("DBChart1"));
            pie1->clear();
            // The first pie sets the needy against the others; the second splits the needy by
            // category, with the counts already shown in P1 to P6.
            pie1->addPoint(0, s("التلاميذ المعوزين"), needyCount);
            pie1->addPoint(0, s("الأطفال غير المعوزين"), others);
            const char *const names[6] = {
                "(1) الأطفال اليتامى",
                "(2) أبناء ضحايا الإرهاب",
                "(3) الأطفال المعوقين",
                "(4) أطفال العائلات المعوزة",
                "(5) الأطفال الذين لا يمارس أولياؤهم أي نشاط أو هم في الحد الأدنى في نظام "
                "التأمين على البطالة",
                "(6) التلاميذ الضين لا يتجاوز الدخل الشهري لأوليائهم 8000 د.ج",
            };
            auto *pie2 = charts->element<report::Chart>(s("DBChart2"));
            pie2->clear();
            for (int k = 0; k < 6; ++k)
                pie2->addPoint(0, s(names[k]), categories[k]);
            report::CompositeReport composite(s("قائمة التلاميذ  المعوزين"));
            // The composite gets plain pointers. Both reports stay owned by the outer unique_ptrs,
            // and the composite is destroyed first, at the end of this function.
            composite.add(list.get());
            composite.add(charts.get());
            composite.preview();
        },
        &restorePupils);
}

} // namespace

// Has to run after the other modules have given their report forms, because the checks with
// hasReportForm are made once, here, and not when a command is chosen.
void registerCommands()
{
    using shell::registerCommand;
    // The results lists by decision.
    registerCommand(s("RenvoillesClick"), [] {
        resultsList(s("قائمة التلاميذ الذين أنهوا دراستهم"), s("N_DesConsProf=3"), false);
    });
    registerCommand(s("N74Click"), [] {
        // The two orientation lists, decisions 4 and 5, are limited to the fourth level; decisions
        // 3 and 2 are listed for every level.
        resultsList(s("قائمة التلاميذ الموجهين إلى التعليم المهني"), s("N_DesConsProf=4"), true);
    });
    registerCommand(s("N67Click"), [] {
        resultsList(s("قائمة التلاميذ الموجهين إلى التكوين المهني"), s("N_DesConsProf=5"), true);
    });
    registerCommand(s("Redoub9Click"), [] {
        resultsList(s("قائمة التلاميذ المعيدين للسنة"), s("N_DesConsProf=2"), false);
    });

    registerCommand(s("chefsclasseClick"), [] {
        TData1 &d = *Data1;
        Main1->Desactive();
        // Unlinked from the levels, the cursor runs through the classes of the whole school in one
        // list. The restoring step links it to Divs again.
        d.classes.setMasterSource(nullptr);
        withRestore(
            [] {
                TSC_Etat131 form;
                form.QuickRep3.preview();
            },
            [&d] { d.classes.setMasterSource(&d.S_Divs, s("Niv")); });
    });
    registerCommand(s("N33Click"), [] {
        socialSecurityList(s("قائمة التلاميذ المستفيدين من الضمان الإجتماعي"), s("n_secur<>''"));
    });
    registerCommand(s("N44Click"), [] {
        socialSecurityList(s("قائمة التلاميذ الغير مستفيدين من الضمان الإجتماعي"),
                           s("n_secur=''"));
    });

    registerCommand(s("FilsPersClick"), [] {
        columnList(s("Niv;NumClass;Mat"), s("FilsEnseg='نعم'"),
                   s("قائمة التلاميذ أبناء الموظفين في التعليم"), s("الإطار"), s("FoncFils"));
    });
    registerCommand(s("N2Click"), [] {
        columnList(s("Niv;NumClass;Nom"), s("Disponse='نعم'"),
                   s("قائمة التلاميذ المعفيين من الرياضة"), s("السبب"), s("Disp"));
    });
    registerCommand(s("viehorparentsClick"), [] {
        pieList(s("VieParents='لا'"), s("قائمة التلاميذ الذين لا يعيشون مع الأولياء"),
                s("السبب"), s("Cause"), s("لا يعيشون مع الأولياء"), s("يعيشون مع الأولياء"));
    });
    registerCommand(s("andicapesClick"), [] {
        pieList(s("Andicap='نعم'"), s("قائمة التلاميذ المعوقين"), s("نوع الإعاقة"),
                s("TypeAndicap"), s("التلاميذ المعوقين"), s("التلاميذ غير المعوقين"));
    });
    registerCommand(s("maladeClick"), [] {
        pieList(s("Malade='نعم'"), s("قائمة التلاميذ المرضى"), s("نوع المرض"), s("TypeMalade"),
                s("التلاميذ المرضى"), s("التلاميذ غير المرضى"));
    });
    registerCommand(s("bourseClick"), [] {
        Main1->Desactive();
        // Any value other than 'لا' is listed, unlike the filters above that ask for 'نعم'.
        detachPupils(s("Niv;NumClass;Mat"), s("Bourse<>'لا'"));
        withRestore(
            [] {
                TSC_Etat141 form;
                form.QuickRep3.preview();
            },
            &restorePupils);
    });

    registerCommand(s("RedoublantsClick"), [] { repeaters(false); });
    registerCommand(s("N9Click"), [] { repeaters(true); });
    registerCommand(s("listeparsysClick"), [] {
        Main1->Desactive();
        TSC_Etat201 form;
        // The dialog works on the form, so it is declared after it and destroyed before it.
        TSC_Diag81 dialog(&form, Main1);
        dialog.showModal();
    });

    // The index cards, on the page the staff tables form would carry.
    const QString cards = s("TSC_Etat371.QuickRep3");
    // A page already given under this name is kept; the one made here is used only when there is
    // none.
    if (!hasReportForm(cards))
        giveReportForm(cards, &makeIndexCards);
    registerCommand(s("N82Click"), [] { indexCards(s("Sex='ذكر'")); });
    registerCommand(s("N95Click"), [] { indexCards(s("Sex='أنثى'")); });

    registerCommand(s("N30Click"), &disabled::print);

    // The orphans and needy pages are the orientation side's.
    if (hasReportForm(s("TSC_Etat101.QuickRep4")))
        registerCommand(s("N21Click"), &orphans);
    else
        shell::unregisterCommand(s("N21Click"));
    // Both pages are required, because needy prints nothing when either is missing.
    if (hasReportForm(s("TSC_Etat101.QuickRep2")) && hasReportForm(s("TSC_Etat101.QuickRep3")))
        registerCommand(s("pauvresClick"), &needy);
    else
        shell::unregisterCommand(s("pauvresClick"));
}

} // namespace pupils::categories
