// The convocations to the practical exams printed from the demo school.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "orientation/SC_Diag901.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Every candidate of the subject of radio, with a centre and an hour; the dialog kept as a
// picture beside the PDFs when VK_DEMO_PRINTS names a folder.
ui::ScriptedInteraction::Action everyCandidate(QRadioButton *TSC_Diag901::*radio)
{
    return [radio](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag901 &>(dialog);
        (d.*radio)->click();
        d.Classe->click();
        d.t1->setText(u("متوسطة الإخوة بوشامة - العلمة"));
        d.t3->setText(u("08:00"));
        const QString keep = qEnvironmentVariable("VK_DEMO_PRINTS");
        if (!keep.isEmpty() && radio == &TSC_Diag901::Index1) {
            QDir().mkpath(keep);
            d.show();
            d.grab().save(QDir(keep).filePath(QStringLiteral("ConvocationsDialog.png")));
        }
        d.BitBtn1->click();
    };
}

// Two convocations to a sheet, each with the candidate's file number.
void twoToASheet(const Previews &p, const char *candidates)
{
    const int n = DemoPrints::count(candidates);
    ASSERT_GT(n, 2);
    EXPECT_EQ(p[0].size(), (n + 1) / 2);
    int numbered = 0;
    for (const QStringList &page : p[0]) {
        numbered += int(page.count(u("رقم التسجيل :")));
        EXPECT_EQ(DemoPrints::after(page, u("رقم التسجيل :"), 1).value(0).size(), 7);
    }
    EXPECT_EQ(numbered, n);
}

const Document documents[] = {
    {"PhysicalEducationConvocations",
     DemoPrints::command("N4Click", everyCandidate(&TSC_Diag901::Index1)),
     {u("إستــــــــدعــــــــــــــاء"), u("التربية البدنية والرياضية"), u("08:00")},
     [](const Previews &p) {
         twoToASheet(p, "select count(*) from Eleves where Niv = 4"
                        " and coalesce(Disponse, '') <> 'نعم'");
     }},
    {"MusicConvocations", DemoPrints::command("N4Click", everyCandidate(&TSC_Diag901::Index3)),
     {u("إستــــــــدعــــــــــــــاء"), u("التربية الموسيقية")},
     [](const Previews &p) {
         twoToASheet(p, "select count(*) from Notes where Niv = 4 and N_DesisFinal = 90");
     }},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Convocations, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
