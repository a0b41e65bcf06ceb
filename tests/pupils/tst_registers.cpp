// The registers and the list of the pupils present on 1 October: who is on them, in what
// order, the renumbering in one transaction, and prints that write nothing.
#include "data/Data1.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/DLG1.h"
#include "pupils/Registers.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class RegistersTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(2, 1);
        school->database().execSql(u("update Prefers set DateEntree='2024-08-28'"));
        second = school->addPupil({{"Niv", 2}, {"Nom", u("بلعيد")}, {"Ordre", 9},
                                   {"DateEntree", QDate(2024, 9, 1)}, {"Pere", u("محمد")},
                                   {"Resp", u("محمد")}, {"CinPere", u("111")}});
        first = school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Nom", u("يحياوي")},
                                  {"Ordre", 7}, {"DateEntree", QDate(2024, 9, 3)},
                                  {"Resp", u("سعيد أحمد")}});
        other = school->addPupil({{"Niv", 1}, {"NumClass", 2}, {"Nom", u("تواتي")},
                                  {"Ordre", 8}, {"DateEntree", QDate(2024, 9, 1)}});
        admitted = school->addPupil({{"Niv", 1}, {"NumClass", 1}, {"Nom", u("زروقي")},
                                     {"Ordre", 1}, {"DateEntree", QDate(2024, 9, 1)}});
        school->insert(u("Entrees"), {{"Mat", admitted}, {"Niv", 1}, {"NumClass", 1},
                                      {"Nom", u("زروقي")}, {"Sys0", 0}, {"NumEntree", 1},
                                      {"DateEntree", QDate(2024, 10, 15)}});
        school->insert(u("Sorties"), {{"Mat", u("24/0090")}, {"Niv", 1}, {"NumClass", 1},
                                      {"Nom", u("خالدي")}, {"Sys0", 0}, {"Sys", 1},
                                      {"NumSortie", 1}, {"Ordre", 2},
                                      {"DateSortie", QDate(2024, 10, 20)},
                                      {"DateEntree", QDate(2024, 9, 1)},
                                      {"ObsSortie", u("تحويل")}});
        school->insert(u("Sorties"), {{"Mat", u("24/0091")}, {"Niv", 1}, {"NumClass", 2},
                                      {"Nom", u("سالمي")}, {"Sys0", 0}, {"Sys", 1},
                                      {"DateSortie", QDate(2024, 9, 20)},
                                      {"DateEntree", QDate(2024, 9, 1)}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    int ordre(const QString &mat)
    {
        return school->value(u("Eleves"), u("Ordre"), {{"Mat", mat}}).toInt();
    }

    // The dialog answered: renumber or not, then OK; the previews that follow answered.
    static void answerDialog(ui::ScriptedInteraction &script, bool renumber, int previews)
    {
        script.answerModal(ui::ModalResult::Ok, [renumber](QDialog &dialog) {
            auto &d = dynamic_cast<TDLG1 &>(dialog);
            EXPECT_TRUE(d.Non->isChecked());
            (renumber ? d.Oui : d.Non)->setChecked(true);
            d.BitBtn1->click();
        });
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
    }

    static QString text(const QStringList &page) { return page.join(u("|")); }

    QString second;
    QString first;
    QString other;
    QString admitted;
};

// The list of 1 October with renumbering: the entry dates recomputed (pupils 1 September,
// the departure the school start, the pupil admitted after 1 October his admission's date),
// numbers by entry date, level from the highest, class and name; the list leaves out the
// pupil who came after 1 October and keeps the one who left after it.
TEST_F(RegistersTest, ListOfOctoberWithRenumbering)
{
    ui::ScriptedInteraction script;
    answerDialog(script, true, 2);
    shell::mainCommands()->run(u("A42Click"));
    ASSERT_EQ(script.requests().size(), 3);

    EXPECT_EQ(school->value(u("Sorties"), u("Ordre"), {{"Mat", u("24/0090")}}).toInt(), 1);
    EXPECT_EQ(ordre(second), 2);
    EXPECT_EQ(ordre(first), 3);
    EXPECT_EQ(ordre(other), 4);
    EXPECT_EQ(ordre(admitted), 5);
    EXPECT_EQ(school->value(u("Sorties"), u("Ordre"), {{"Mat", u("24/0091")}}).toInt(), 0);
    EXPECT_EQ(school->value(u("Eleves"), u("DateEntree"), {{"Mat", first}}).toDate(),
              QDate(2024, 9, 1));
    EXPECT_EQ(school->value(u("Eleves"), u("DateEntree"), {{"Mat", admitted}}).toDate(),
              QDate(2024, 10, 15));
    EXPECT_EQ(school->value(u("Sorties"), u("DateEntree"), {{"Mat", u("24/0090")}}).toDate(),
              QDate(2024, 8, 28));
    // The guardian is printed in full, never rewritten.
    EXPECT_EQ(school->value(u("Eleves"), u("Resp"), {{"Mat", second}}).toString(), u("محمد"));

    const QString cover = text(script.requests()[1].pages.value(0));
    EXPECT_TRUE(cover.contains(u("قائمة التلاميذ الحاضرين في واحد أكتوبر")));
    QString list;
    for (const QStringList &page : script.requests()[2].pages)
        list += text(page);
    const QStringList names = {u("خالدي"), u("بلعيد"), u("يحياوي"), u("تواتي")};
    qsizetype at = -1;
    for (const QString &name : names) {
        const qsizetype next = list.indexOf(u("|") + name);
        EXPECT_GT(next, at) << name.toStdString();
        at = next;
    }
    EXPECT_FALSE(list.contains(u("زروقي"))) << list.toStdString();
    EXPECT_FALSE(list.contains(u("سالمي")));
    EXPECT_TRUE(list.contains(u("بلعيد  محمد"))) << list.toStdString();
    EXPECT_TRUE(list.contains(u("4 / 4")));
    EXPECT_TRUE(list.contains(u("أوقفت قائمة التلاميذ الحاضرين في أول أكنوبر عند التلميذ(ة) : ")
                              + u("تواتي")));
}

// Without renumbering nothing is written and the register follows the stored numbers; the
// departure after 1 October carries its exit remark.
TEST_F(RegistersTest, EntryRegisterWithoutRenumberingWritesNothing)
{
    ui::ScriptedInteraction script;
    answerDialog(script, false, 1);
    shell::mainCommands()->run(u("IMPELV03Click"));
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(ordre(second), 9);
    EXPECT_EQ(ordre(first), 7);
    EXPECT_EQ(school->value(u("Eleves"), u("DateEntree"), {{"Mat", first}}).toDate(),
              QDate(2024, 9, 3));
    EXPECT_EQ(school->value(u("Eleves"), u("Resp"), {{"Mat", second}}).toString(), u("محمد"));

    QString page;
    for (const QStringList &p : script.requests()[1].pages)
        page += text(p);
    EXPECT_TRUE(page.contains(u("سجل الدخول")));
    // By register number: 1 admitted, 2 the departure, 7, 8, 9.
    const QStringList names = {u("زروقي"), u("خالدي"), u("يحياوي"), u("تواتي"), u("بلعيد")};
    qsizetype at = -1;
    for (const QString &name : names) {
        const qsizetype next = page.indexOf(u("|") + name);
        EXPECT_GT(next, at) << name.toStdString();
        at = next;
    }
    // The exit remark on one line in a smaller type, or broken before its date.
    EXPECT_TRUE(page.contains(u("خروج رقم :  1  بتاريخ :  2024/10/20"))
                || page.contains(u("خروج رقم :  1  بتاريخ :|2024/10/20")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(u("سالمي")));
    EXPECT_TRUE(page.contains(u("5 / 5")));
}

TEST_F(RegistersTest, ExitRegisterListsTheDeparturesAfterOctober)
{
    ui::ScriptedInteraction script;
    script.answerPreview();
    shell::mainCommands()->run(u("IMPELV04Click"));
    ASSERT_EQ(script.requests().size(), 1);
    const QString page = text(script.requests()[0].pages.value(0));
    EXPECT_TRUE(page.contains(u("سجل الخروج")));
    EXPECT_TRUE(page.contains(u("خالدي")));
    EXPECT_TRUE(page.contains(u("تحويل")));
    EXPECT_FALSE(page.contains(u("سالمي")));
}

// The renumbering is one transaction: a failure half way leaves every number as it was.
TEST_F(RegistersTest, RenumberingIsAllOrNothing)
{
    int rows = 0;
    EXPECT_ANY_THROW(pupils::registers::renumber(
        Data1->Data, Main1->Octobre1, pupils::registers::Order::ClassAlphabetic, 2024, [&rows] {
            if (++rows == 3)
                throw std::runtime_error("stopped");
        }));
    EXPECT_EQ(ordre(second), 9);
    EXPECT_EQ(ordre(first), 7);
    EXPECT_EQ(school->value(u("Sorties"), u("Ordre"), {{"Mat", u("24/0090")}}).toInt(), 2);

    EXPECT_EQ(pupils::registers::renumber(Data1->Data, Main1->Octobre1,
                                          pupils::registers::Order::ClassRegimeAlphabetic, 2024),
              5);
}

TEST_F(RegistersTest, CommandsAreWired)
{
    for (const char *handler : {"IMPELV03Click", "IMPELV04Click", "A42Click", "A32Click",
                                "MenuItem5Click"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
}

} // namespace
