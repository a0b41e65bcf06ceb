#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1_commands.h"
#include "staff/PR_Dialog81.h"
#include "staff/PR_Etat321.h"
#include "staff/PR_Etat331.h"
#include "staff/PR_Etat341.h"
#include "staff/PR_Etat411.h"
#include "staff/StaffLists.h"
#include "structure/PR_Dialog91.h"

#include <QLineEdit>

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

void openStaff(TData1 &d)
{
    for (db::Dataset *dataset :
         std::initializer_list<db::Dataset *>{&d.Personnels, &d.Societe, &d.IMP}) {
        if (!dataset->isActive())
            dataset->open();
    }
}

// Runs print with the staff list filtered, then gives the list its filter back; the order set
// stays until the data module's neutral state.
void withFilter(const QString &filter, const QString &order, const std::function<void()> &print)
{
    TData1 &d = *Data1;
    openStaff(d);
    const QString saved = d.Personnels.filter();
    d.Personnels.setFilter(filter);
    if (!order.isEmpty())
        d.Personnels.setIndexFieldNames(order);
    try {
        print();
    } catch (...) {
        d.Personnels.setFilter(saved);
        throw;
    }
    d.Personnels.setFilter(saved);
}

void alphabetical(int nature, const QString &order)
{
    withFilter(u("Nature=") + QString::number(nature), order, [nature] {
        TPR_Etat341 form(*Data1, nature == 1);
        form.preview();
    });
}

void designations(bool classes)
{
    withFilter(classes ? u("Nature=1 and RespClass='True'") : u("Nature=1 and RespMat='True'"),
               {}, [classes] {
                   TPR_Etat331 form(*Data1, classes);
                   form.QuickRep3.preview();
               });
}

void designationsBySubject(bool classes)
{
    TData1 &d = *Data1;
    openStaff(d);
    TPR_Etat331 form(d, classes);
    db::Query &rows = classes ? form.Query2 : form.Query1;
    rows.open();
    (classes ? form.QuickRep5 : form.QuickRep4).preview();
    rows.close();
}

// The five statuses, in their order, in the work table the status lists group by.
void fillPositions(TData1 &d)
{
    d.Positions.close();
    db::Database &database = *d.Positions.database();
    db::Transaction transaction(database);
    database.execSql(u("delete from Positions"));
    const char *const labels[] = {"مرسم", "متعاقد", "متربص", "مكلف", "مستخلف"};
    for (int n = 1; n <= 5; ++n)
        database.execSql(u("insert into Positions (Num, Label) values (:n, :l)"),
                         {{"n", n}, {"l", u(labels[n - 1])}});
    transaction.commit();
    d.Positions.open();
}

void byStatus(int nature)
{
    TData1 &d = *Data1;
    openStaff(d);
    fillPositions(d);
    const QString order = nature == 1 ? u("Position1;nom;prenom") : u("Position1;Profess;nom;prenom");
    withFilter(u("Nature=") + QString::number(nature), order, [&d, nature] {
        d.Personnels.setMasterSource(&d.S_Positions, u("Label"));
        try {
            TPR_Etat321 form(d, nature == 1);
            form.QuickRep1.preview();
        } catch (...) {
            d.Personnels.setMasterSource(nullptr);
            throw;
        }
        d.Personnels.setMasterSource(nullptr);
    });
}

void receptionHours(bool byDay)
{
    TData1 &d = *Data1;
    openStaff(d);
    storeReceptionDays(d);
    TPR_Etat321 form(d, true);
    form.Query2.setSql(
        u("select P.mat, P.nom, P.prenom, P.nummat, P.Drecep, P.Hrecep, P.Jour, P.NCL, "
          "(select M.NomAr from Matieres M where M.NumMat = P.nummat order by M.\"Order\" "
          "limit 1) as Matiere from Personns P where P.nature=1 ")
        + (byDay ? u("Order by P.Jour, P.Hrecep, P.nummat, P.NCL, P.nom, P.prenom")
                 : u("Order by P.NumMat, P.NCL, P.Nom, P.PreNom")));
    form.Query2.open();
    form.QuickRep3.preview();
    form.Query2.close();
}

// Runs print over the subjects filtered to subjects, each with its teachers (Query200) by
// number of classes; the subjects' filter and the teachers' query are given back afterwards.
void withSubjectTeachers(TData1 &d, const QString &subjects, const std::function<void()> &print)
{
    const QString savedFilter = d.matieres.filter();
    const QString savedSql = d.Query200.sql();
    auto restore = [&d, &savedFilter, &savedSql] {
        d.Query200.close();
        d.Query200.setSql(savedSql);
        d.matieres.setFilter(savedFilter);
        d.Query200.open();
    };
    try {
        d.matieres.setFilter(subjects);
        d.Query200.close();
        // The subject's values stay bound parameters of the query; only the order is added.
        d.Query200.addSql(u("Order by NumMat,NCL"));
        d.Query200.open();
        print();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void openSubjects(TData1 &d)
{
    openStaff(d);
    for (db::Dataset *dataset : std::initializer_list<db::Dataset *>{&d.matieres, &d.Prefers}) {
        if (!dataset->isActive())
            dataset->open();
    }
}

// The subjects of the timetable (Order 1), in the school's order of them.
void assignedClasses()
{
    TData1 &d = *Data1;
    openSubjects(d);
    withSubjectTeachers(d, u("Order<=1"), [&d] {
        TPR_Etat321 form(d, true);
        form.QuickRep2.preview();
    });
}

// The subject chosen in the subjects' list (its row: a code may have a row per order), its
// teachers and their week grid.
void bySubject()
{
    TData1 &d = *Data1;
    openSubjects(d);
    QVariant numMat;
    QVariant order;
    {
        TPR_Dialog91 chooser;
        if (chooser.showModal() != ui::ModalResult::Ok || d.matieres.eof())
            return;
        numMat = d.matieres.field(u("NumMat")).value();
        order = d.matieres.field(u("Order")).value();
    }
    // The reference row (no code, or code 0) is no subject: its list would be an empty page.
    if (numMat.isNull() || numMat.toInt() == 0) {
        ui::interaction().information(u("لم يتم إختيار أية مادة"));
        return;
    }
    QString subjects = u("NumMat=") + QString::number(numMat.toInt());
    if (!order.isNull())
        subjects += u(" and Order=") + QString::number(order.toInt());
    withSubjectTeachers(d, subjects, [&d] {
        TPR_Etat331 form(d, false);
        form.QuickRep1.preview();
    });
}

void classSupervisors()
{
    TData1 &d = *Data1;
    openStaff(d);
    TPR_Etat411 form(d);
    form.Rows.open();
    form.preview();
    form.Rows.close();
}

void blankList()
{
    TPR_Dialog81 dialog;
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    TData1 &d = *Data1;
    openStaff(d);
    // The blank list leaves its filter on the staff list.
    d.Personnels.setFilter(u("Nature=1"));
    TPR_Etat411 form(d, dialog.Edit1->text(), dialog.Edit2->text());
    form.preview();
}

} // namespace

int receptionDay(const QString &word)
{
    static const char *const days[] = {"السبت", "الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس"};
    QString plain = word.trimmed();
    plain.remove(QChar(0x0640)); // the tatweel that stretches "الأحــد"
    for (int n = 1; n <= 6; ++n)
        if (plain == u(days[n - 1]))
            return n;
    return 0;
}

void storeReceptionDays(TData1 &d)
{
    // A day word that is none of the six leaves no day, so the teacher never sorts under a
    // day he no longer receives on.
    db::Database &database = *d.Personnels.database();
    QString cases;
    QVariantMap params{{"tatweel", QString(QChar(0x0640))}};
    static const char *const days[] = {"السبت", "الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس"};
    for (int n = 1; n <= 6; ++n) {
        cases += u(" when :d%1 then %1").arg(n);
        params.insert(u("d%1").arg(n), u(days[n - 1]));
    }
    db::Transaction transaction(database);
    database.execSql(u("update personns set Jour = case trim(replace(Drecep, :tatweel, ''))")
                         + cases + u(" else null end where nature=1"),
                     params);
    transaction.commit();
    if (d.Personnels.isActive() && d.Personnels.state() == db::State::Browse)
        d.Personnels.refresh();
}

void registerListCommands()
{
    shell::registerCommand(u("N186Click"), [] { alphabetical(1, u("NumMat;Nom;Prenom")); });
    shell::registerCommand(u("N185Click"), [] { bySubject(); });
    shell::registerCommand(u("N168Click"), [] { alphabetical(2, u("Nom;Prenom")); });
    shell::registerCommand(u("N166Click"), [] { alphabetical(2, u("Profess;Nature;Mat")); });
    shell::registerCommand(u("N184Click"), [] { designations(false); });
    shell::registerCommand(u("N182Click"), [] { designations(true); });
    shell::registerCommand(u("N214Click"), [] { designationsBySubject(false); });
    shell::registerCommand(u("N213Click"), [] { designationsBySubject(true); });
    shell::registerCommand(u("N180Click"), [] { byStatus(1); });
    shell::registerCommand(u("N165Click"), [] { byStatus(2); });
    shell::registerCommand(u("N177Click"), [] { receptionHours(false); });
    shell::registerCommand(u("N176Click"), [] { receptionHours(true); });
    shell::registerCommand(u("N170Click"), [] { blankList(); });
    shell::registerCommand(u("N179Click"), [] { assignedClasses(); });
    shell::registerCommand(u("N171Click"), [] { classSupervisors(); });
}

} // namespace staff
