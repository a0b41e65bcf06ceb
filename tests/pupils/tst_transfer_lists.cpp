// "قائمة التحويلات" of the admissions and departures windows: the rows of the period the
// window shows, in its order.
#include "MovesTest.h"

#include "pupils/Entrees1.h"
#include "pupils/Sorties1.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Both tests insert their rows before login, open the register by its menu command and press its
// first print button. print() hands back the previewed pages and printed() cuts them down to the
// known names, so that only the choice and order of rows are compared.
class TransferListsTest : public MovesTest
{
protected:
    // The names of the rows printed, in order, among names.
    static QStringList printed(const QList<QStringList> &pages, const QStringList &names)
    {
        QStringList out;
        for (const QStringList &page : pages) {
            for (const QString &text : page) {
                // Matches a whole text, so a row counts only when its name is printed as one item,
                // "Nom Prenom" with a space between. Headings and other cells drop out.
                if (names.contains(text))
                    out << text;
            }
        }
        return out;
    }

    QList<QStringList> print(QPushButton *button)
    {
        // Has to stand before the click, because the preview it answers opens during the click.
        ui::ScriptedInteraction script;
        script.answerPreview();
        button->click();
        // Without a preview there is no last request to take; the empty list makes the caller's
        // comparison fail instead.
        return script.requests().isEmpty() ? QList<QStringList>{}
                                           : script.requests().last().pages;
    }
};

TEST_F(TransferListsTest, ArrivalsOfThePeriodShown)
{
    const auto admission = [&](const char *nom, const QVariant &number, const QDate &date) {
        school->insert(u("Entrees"), {{"Niv", 2}, {"NumClass", 1}, {"Nom", u(nom)},
                                      {"Prenom", u("سليم")}, {"Sys", 1}, {"Sys0", 0},
                                      {"Valid", false}, {"NumEntree", number},
                                      {"DateEntree", date}});
    };
    admission("قبلي", QVariant(), QDate(2024, 9, 20));
    // Entry 2 is inserted before entry 1, so a list left in insertion order fails the check on the
    // first view.
    admission("ثاني", 2, QDate(2024, 11, 15));
    admission("أول", 1, QDate(2024, 10, 3));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::mainCommands()->run(u("Scol05Click"));
    ASSERT_NE(Entrees1, nullptr);
    QPushButton *list = Entrees1->printButtons.at(0);
    EXPECT_EQ(list->text(), u("قائمة التحويلات"));
    ASSERT_TRUE(list->isEnabled());
    const QStringList names{u("قبلي سليم"), u("أول سليم"), u("ثاني سليم")};

    // November: the view after 1 October, by entry number.
    ASSERT_TRUE(Entrees1->RadioAfter->isChecked());
    QList<QStringList> pages = print(list);
    // Stops the test here when nothing was printed, since pages[0] below needs a page.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u("قائمة التحويلات - دخول")));
    EXPECT_EQ(printed(pages, names), (QStringList{u("أول سليم"), u("ثاني سليم")}));

    Entrees1->RadioBefore->click();
    EXPECT_EQ(printed(print(list), names), QStringList{u("قبلي سليم")});
    Entrees1->RadioAll->click();
    // Only the number of rows is checked: the place of the row without an entry number is left
    // open.
    EXPECT_EQ(printed(print(list), names).size(), 3);
}

TEST_F(TransferListsTest, DeparturesOfThePeriodShownAndAnEmptyOne)
{
    const auto departure = [&](const char *nom, int number, const QDate &date) {
        school->insert(u("Sorties"), {{"Mat", u("24/0009")}, {"Niv", 1}, {"NumClass", 1},
                                      {"Nom", u(nom)}, {"Prenom", u("ياسين")}, {"Sys", 1},
                                      {"Sys0", 0}, {"Valid", false}, {"NumSortie", number},
                                      {"DateSortie", date}});
    };
    // Number 3 goes in before number 1, against the order expected in print. The three rows share
    // their code and class, so they differ only by name, number and date.
    departure("ثالث", 3, QDate(2024, 11, 18));
    departure("أول", 1, QDate(2024, 10, 2));
    departure("قبلي", 0, QDate(2024, 9, 25));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::mainCommands()->run(u("Scol6Click"));
    ASSERT_NE(Sorties1, nullptr);
    QPushButton *list = Sorties1->printButtons.at(0);
    EXPECT_EQ(list->text(), u("قائمة التحويلات"));
    const QStringList names{u("قبلي ياسين"), u("أول ياسين"), u("ثالث ياسين")};

    ASSERT_TRUE(Sorties1->RadioAfter->isChecked());
    QList<QStringList> pages = print(list);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u("قائمة التحويلات - خروج")));
    EXPECT_EQ(printed(pages, names), (QStringList{u("أول ياسين"), u("ثالث ياسين")}));

    // No departure before 1 October once this one goes: one page with its heading only.
    Sorties1->RadioBefore->click();
    // Printing the September row first shows that the empty list further down comes from the
    // deletion, not from a view that never has rows.
    EXPECT_EQ(printed(print(list), names), QStringList{u("قبلي ياسين")});
    // Number 0 belongs to the September row alone. The SQL goes past the Data1 dataset, which has
    // to be refreshed before the next print.
    school->database().execSql(u("delete from Sorties where NumSortie = 0"));
    Data1->Sorties.refresh();
    Sorties1->RadioBefore->click();
    pages = print(list);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u("قائمة التحويلات - خروج")));
    EXPECT_TRUE(printed(pages, names).isEmpty());
}

} // namespace
