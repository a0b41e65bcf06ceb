// The staff summaries printed from the demo school: the pedagogical staffing table, the
// teachers' service sheet and the pedagogical distribution of the general report, and the
// cover of the official timetables.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "platform/db/Table.h"
#include "staff/Commands.h"
#include "structure/BackPage.h"
#include "structure/GeneralReport.h"

namespace {

using Script = ui::ScriptedInteraction;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The staff folder's commands, given before the demo school's program starts.
class StaffCommands : public testing::Environment
{
public:
    void SetUp() override { staff::registerCommands(); }
};
const auto *staffCommands = testing::AddGlobalTestEnvironment(new StaffCommands);

// The listed subject with the most teachers, as the hub leaves the subject list for a sheet.
int busiestSubject()
{
    return DemoPrints::count(
        "select p.Nummat from Personns p join Matieres m on m.NumMat = p.Nummat "
        "where p.Nature = 1 and m.\"Order\" <= 1 and m.NumMat > 0 "
        "group by p.Nummat order by count(*) desc, p.Nummat limit 1");
}

void serviceSheet(Script &script)
{
    db::Table &m = Data1->matieres;
    m.setFilter(u("Order<=1 and NumMat=") + QString::number(busiestSubject()));
    m.setFiltered(true);
    script.answerPreview();
    genreport::printServiceSheet(true);
    m.setFilter(QString());
}

void distribution(Script &script)
{
    script.answerPreview();
    genreport::printDistribution();
}

void cover(Script &script)
{
    script.answerPreview();
    BackPage page(4, false, {u("تطبيق المواقيت الرسمية في كل المستويات")});
    page.preview();
}

const Document documents[] = {
    {"StaffingTable", DemoPrints::command("IMPPers05Click"),
     {u("وضعيـــــة التأطيـــر التربـــوي"), u("المـــــــواد"), u("المجمـــــــــوع")},
     [](const Previews &p) {
         // The totals line's figures (a zero prints blank): the last two are every teacher
         // of a subject and the women among them.
         QStringList totals;
         for (const QString &text : DemoPrints::after(p[0].last(), u("المجمـــــــــوع"), 13)) {
             bool number = false;
             text.toInt(&number);
             if (!number)
                 break;
             totals << text;
         }
         ASSERT_GE(totals.size(), 3);
         const char *teachers = "select count(*) from Personns p join Matieres m "
                                "on m.NumMat = p.Nummat where p.Nature = 1 and p.Nummat > 0";
         EXPECT_EQ(totals[totals.size() - 2], QString::number(DemoPrints::count(teachers)));
         EXPECT_EQ(totals.last(),
                   QString::number(DemoPrints::count(
                       "select count(*) from Personns p join Matieres m on m.NumMat = "
                       "p.Nummat where p.Nature = 1 and p.Nummat > 0 and p.Sex = :f",
                       {{"f", u("أنثى")}})));
         // The open posts of every subject first.
         EXPECT_EQ(totals.first(),
                   QString::number(DemoPrints::count(
                       "select coalesce(sum(Poste), 0) from Matieres where NumMat > 0")));
     }},
    {"GeneralReportServiceSheet", serviceSheet,
     {u("خدمة الأساتذة"), u("المناصب"), u("الخدمة المؤداة أسبوعيا")},
     [](const Previews &p) {
         // Every teacher of the subject has his line.
         QString all;
         for (const QStringList &page : p[0])
             all += DemoPrints::joined(page);
         const int teachers = DemoPrints::count(
             "select count(*) from Personns where Nummat = :n or Nummat2 = :n",
             {{"n", busiestSubject()}});
         EXPECT_GT(teachers, 0);
         for (int k = 0; k < teachers; ++k) {
             const QString name = DemoPrints::text(
                 "select Nom from Personns where Nummat = :n or Nummat2 = :n "
                 "order by Mat limit 1 offset :k",
                 {{"n", busiestSubject()}, {"k", k}});
             EXPECT_TRUE(all.contains(name)) << name.toStdString();
         }
     },
     // The wrapped lines of the two long legends (grade, fewer than 20 pupils) are drawn
     // closer than their letters' height.
     1, true, 0, false},
    {"GeneralReportDistribution", distribution,
     {u("التوزيـــع التربــوي"), u("الإسم و اللقب"), u("سا.منجزة")},
     [](const Previews &p) {
         const int subjects = DemoPrints::count(
             "select count(*) from Matieres where \"Order\" <= 1 and NumMat > 0");
         EXPECT_GE(p[0].size(), subjects);
     },
     1, false},
    {"OfficialTimetablesCover", cover,
     {u("5.9.1"), u("APPLICATION DES HORAIRES OFFICIELS")}, {}, 1, false},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(StaffSummaries, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
