// The orientation-group list printed from the demo school: the whole fourth year ranked.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "orientation/OrChoix1.h"
#include "orientation/PvOriont1.h"
#include "orientation/SC_Diag41.h"
#include "shell/Main1_commands.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The positions printed after the chosen score, in the order of the lines: 1, 2, 3 …
void consecutivePositions(const Previews &p, int column)
{
    static const QRegularExpression code(QStringLiteral("^\\d\\d/\\d{4}$"));
    int expected = 1;
    for (const QStringList &page : p[0]) {
        for (qsizetype i = 0; i < page.size(); ++i) {
            if (!code.match(page[i]).hasMatch() || i + column >= page.size())
                continue;
            EXPECT_EQ(page[i + column], QString::number(expected)) << page[i].toStdString();
            ++expected;
        }
    }
    EXPECT_EQ(expected - 1, DemoPrints::count("select count(*) from Notes where Niv = 4"));
}

// A stream ranking from the minutes window, the final orientation printed.
std::function<void(ui::ScriptedInteraction &)> ranking(QPushButton *TPvOriont1::*button)
{
    return [button](ui::ScriptedInteraction &script) {
        script.answerModal(ui::ModalResult::Ok, [button, &script](QDialog &dialog) {
            script.answerMessage(ui::Button::Yes).answerPreview();
            (dynamic_cast<TPvOriont1 &>(dialog).*button)->click();
        });
        shell::mainCommands()->run(QStringLiteral("bem5Click"));
    };
}

// A page of the minutes, the questions it asks answered Yes (the decisions printed, the
// statistics counted).
std::function<void(ui::ScriptedInteraction &)> minutes(QPushButton *TPvOriont1::*button)
{
    return [button](ui::ScriptedInteraction &script) {
        script.answerModal(ui::ModalResult::Ok, [button, &script](QDialog &dialog) {
            auto &window = dynamic_cast<TPvOriont1 &>(dialog);
            if (button == &TPvOriont1::SCButton4 || button == &TPvOriont1::SCButton5)
                script.answerMessage(ui::Button::Yes);
            script.answerPreview();
            (window.*button)->click();
        });
        shell::mainCommands()->run(QStringLiteral("bem5Click"));
    };
}

// As many lines as pupils who passed with that first wish.
void wishedAndPassed(const Previews &p, int stream)
{
    int lines = 0;
    for (const QStringList &page : p[0]) {
        for (const QString &text : page)
            lines += text.contains(QLatin1Char('.')) && text.length() <= 5 ? 1 : 0;
    }
    EXPECT_EQ(lines, DemoPrints::count("select count(*) from Notes where Niv = 4"
                                       " and N_DesConsProf = 1 and N_ChoixEleve1 = :s",
                                       {{QStringLiteral("s"), stream}}));
}

const Document documents[] = {
    // The final letters group: code, surname, first name, class, score, position.
    {"OrientationGroups",
     DemoPrints::command("GroupeOrioClick",
                         [](QDialog &dialog) {
                             auto &d = dynamic_cast<TSC_Diag41 &>(dialog);
                             d.BitBtn1->click();
                         }),
     {u("قائمة التلاميذ حسب مجموعات التوجيه"), u("التوجيه النهائي")},
     [](const Previews &p) { consecutivePositions(p, 5); }},
    // The pupils sent to the letters stream, by the letters score.
    {"PupilsOfTheLettersStream",
     DemoPrints::command("ParOrioClick",
                         [](QDialog &dialog) {
                             auto &chooser = dynamic_cast<TOrChoix1 &>(dialog);
                             chooser.activate();
                             ASSERT_TRUE(Data1->Oriont.locate(QStringLiteral("Num"), 11));
                             chooser.BitBtn1->click();
                         }),
     {u("قائمة التلاميذ الموجهين لشعبة"), u("المؤسسة الأصلية")},
     [](const Previews &p) {
         EXPECT_EQ(DemoPrints::codes(p[0]), 0) << "the list shows names, not codes";
         int lines = 0;
         for (const QStringList &page : p[0]) {
             for (qsizetype i = 1; i < page.size(); ++i)
                 lines += page[i] == DemoPrints::text("select Nom from Societe") ? 1 : 0;
         }
         // Each line names the school of origin; the heading does once more.
         EXPECT_EQ(lines - 1, DemoPrints::count("select count(*) from Notes where Niv = 4"
                                            " and N_ChoixFinal = 11"));
     }},
    // Every pupil with a stream as final orientation, stream by stream.
    {"StreamGroups", DemoPrints::command("ListeparOrioClick"),
     {u("قائمة التلاميذ حسب التوجيه"), u("جذع مشترك آداب")},
     [](const Previews &p) {
         EXPECT_EQ(DemoPrints::codes(p[0]),
                   DemoPrints::count("select count(*) from Notes where Niv = 4"
                                     " and N_ChoixFinal > 10"));
     }},
    {"LettersRanking", ranking(&TPvOriont1::SCButton1),
     {u("ترتيب التلاميذ الراغبين في الجذع المشترك آداب"), u("حسب معدل مجموعة التوجيه")},
     [](const Previews &p) { wishedAndPassed(p, 11); }},
    {"ScienceRanking", ranking(&TPvOriont1::SCButton2),
     {u("ترتيب التلاميذ الراغبين في الجذع المشترك علوم وتكنولوجيا"), u("التوجيه المسبق")},
     [](const Previews &p) { wishedAndPassed(p, 12); }},
    // The minutes of the fourth year's council: cover, pupils with their decisions,
    // statistics, members.
    {"MinutesCover", minutes(&TPvOriont1::SCButton3), {}, {}, 1, false},
    {"MinutesPupils", minutes(&TPvOriont1::SCButton4), {}},
    {"MinutesStatistics", minutes(&TPvOriont1::SCButton5), {}},
    {"MinutesMembers", minutes(&TPvOriont1::SCButton6), {}, {}, 1, false},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(OrientationRanking, DemoPrints, testing::ValuesIn(documents),
                         [](const testing::TestParamInfo<Document> &info) {
                             return std::string(info.param.name);
                         });
