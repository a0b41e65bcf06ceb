// The lists of the exam's optional and practical tests printed from the demo school.
#include "tests/demo-prints/DemoPrintsTest.h"

#include <QRegularExpression>

namespace {

// Compares lists printed from menu commands with SQL counts, reading the text captured in their
// previews. Each row of the documents table joins a command to expected headings and a check, and
// the suite at the end runs the DemoPrints tests on every row. Lists split by sex share
// boysThenGirls, which takes the boys' preview first and the girls' second. The number of previews
// given to the command must agree with the row's last number and with the indexes the check reads.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The lines of a preview: one fourth-year class label each.
int lines(const QList<QStringList> &pages)
{
    // The anchors make a text count only when it is a class label and nothing else: "4.م.2" adds
    // one line, a heading that merely contains it adds none.
    static const QRegularExpression label(QStringLiteral("^4\\.م\\.\\d+$"));
    int n = 0;
    for (const QStringList &page : pages) {
        n += int(std::count_if(page.begin(), page.end(),
                               [](const QString &t) { return label.match(t).hasMatch(); }));
    }
    return n;
}

// The fourth-year pupils with a results record under a condition, boys or girls.
int withResults(const char *condition, bool boys)
{
    // The condition is pasted into the SQL and must use the aliases e and n. The join leaves out
    // pupils without a Notes row. An empty or null Sex counts as a girl, so the two halves
    // together cover every joined pupil.
    const QString sql = u("select count(*) from Eleves e, Notes n where e.Mat = n.Mat and "
                          "e.Niv = 4 and ")
                        + u(condition)
                        + (boys ? u(" and e.Sex = 'ذكر'") : u(" and coalesce(e.Sex, '') <> 'ذكر'"));
    return DemoPrints::count(sql.toUtf8().constData());
}

// Two previews, boys then girls, each with as many lines as the pupils counted.
std::function<void(const Previews &)> boysThenGirls(const std::function<int(bool)> &count)
{
    return [count](const Previews &p) {
        // Without these two guards, empty previews would agree with a count of zero and the test
        // would prove nothing.
        EXPECT_GT(count(true), 0);
        EXPECT_GT(count(false), 0);
        EXPECT_EQ(lines(p[0]), count(true));
        EXPECT_EQ(lines(p[1]), count(false));
        EXPECT_TRUE(p[0][0].contains(u("ذكور")));
        EXPECT_TRUE(p[1][0].contains(u("إناث")));
    };
}

const Document documents[] = {
    {"PhysicalEducation", DemoPrints::command("disponseClick", {}, 2),
     {u("قائمة التلاميذ المعنيين بالرياضة"), u("مكان الإزدياد")}, boysThenGirls([](bool boys) {
         // Counted from Eleves alone, unlike withResults, so a pupil without a Notes row is still
         // expected in the list.
         return DemoPrints::count(boys ? "select count(*) from Eleves where Niv = 4 and "
                                         "Disponse = 'لا' and Sex = 'ذكر'"
                                       : "select count(*) from Eleves where Niv = 4 and "
                                         "Disponse = 'لا' and coalesce(Sex, '') <> 'ذكر'");
     }),
     2},
    {"PlasticArts", DemoPrints::command("N6Click", {}, 2),
     {u("قائمة التلاميذ المعنيين بالتربية التشكيلية")},
     boysThenGirls([](bool boys) { return withResults("n.N_DesisFinal = 80", boys); }), 2},
    {"Music", DemoPrints::command("N7Click", {}, 2),
     {u("قائمة التلاميذ المعنيين بالتربية الموسيقية")},
     boysThenGirls([](bool boys) { return withResults("n.N_DesisFinal = 90", boys); }), 2},
    // Taught in the demo school's fourth year: every pupil with a results record.
    {"Amazigh", DemoPrints::command("MenuItem74Click", {}, 2),
     {u("قائمة التلاميذ المعنيين باللغة الأمازيغية")},
     boysThenGirls([](bool boys) { return withResults("1 = 1", boys); }), 2},
    {"ExemptFromPhysicalEducation", DemoPrints::command("N114Click"),
     {u("قائمة التلاميذ المعفيين من الرياضة"), u("السبب")},
     [](const Previews &p) {
         const int exempt = DemoPrints::count(
             "select count(*) from Eleves where Niv = 4 and Disponse = 'نعم'");
         EXPECT_GT(exempt, 0);
         EXPECT_EQ(DemoPrints::codes(p[0]), exempt);
     }},
    {"ByOptionalSubject", DemoPrints::command("N85Click", {}, 4),
     {u("قائمة التلاميذ حسب المادة الإختيارية"), u("التربية التشكيلية"), u("ذكور")},
     [](const Previews &p) {
         // The previews come by subject, then by sex: 80 boys, 80 girls, 90 boys, 90 girls.
         EXPECT_EQ(lines(p[0]), withResults("n.N_DesisFinal = 80", true));
         EXPECT_EQ(lines(p[1]), withResults("n.N_DesisFinal = 80", false));
         EXPECT_EQ(lines(p[2]), withResults("n.N_DesisFinal = 90", true));
         EXPECT_EQ(lines(p[3]), withResults("n.N_DesisFinal = 90", false));
         EXPECT_TRUE(p[2][0].contains(u("التربية الموسيقية")));
         EXPECT_TRUE(p[3][0].contains(u("إناث")));
     },
     4},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(OptionLists, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
