/*
 * Prints class lists, group lists and absence statements from a small school database and checks
 * them in two ways. Most tests drive the real commands and buttons under a scripted interaction,
 * which records the preview, and then search the page texts joined with bars. Where rules and row
 * heights matter, the report form is laid out directly and its items are measured. Both ways read
 * the shared Data1 cursors and filters, so pupils must be stored before login, and the pupil file
 * opened, before a test moves a cursor, sorts or picks a group.
 */
#include "PupilsTest.h"

#include "platform/report/Page.h"
#include "platform/report/Report.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Diag301.h"
#include "pupils/eleve1.h"
#include "shell/Main1_commands.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Each test starts from one level with two classes. Pupils are left to the tests, because
// numbering, counts and filler rows depend on exactly who is enrolled.
class ClassListTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the lines below already use school.
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
        // The commune and the director's name are set to known values because the printed pages
        // are searched for them.
        school->database().execSql(u("update Societe set Commune=:c, Direct=:d"),
                                   {{"c", u("بئر مراد رايس")}, {"d", u("بن يوسف")}});
    }

    void pupil(const QString &mat, int numClass, const QString &nom, const QString &sex,
               const testsupport::Row &more = {})
    {
        // The address repeats the name after a prefix, so a search for a name with contains() also
        // hits the address cell of the same row, while startsWith() hits the name cell alone.
        testsupport::Row row{{"Mat", mat},   {"Niv", 1},
                             {"NumClass", numClass}, {"Nom", nom},
                             {"Prenom", u("علي")},  {"Sex", sex},
                             {"Adresse", u("حي ") + nom}};
        // Extra columns go in after the defaults, so a test states just what matters to it, such
        // as Ordre, Groupe or Sys.
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        school->addPupil(row);
    }

    Televe1 &openPupilFile()
    {
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(u("Fichier06Click"));
        return *eleve1;
    }

    // The page texts of the one preview that run() makes.
    static QList<QStringList> previewOf(const std::function<void()> &run)
    {
        // The answer must be queued before run() is called, as the preview is requested inside it.
        // Without a preview the result is an empty list, which callers meet with a size check or
        // value(0).
        ui::ScriptedInteraction script;
        script.answerPreview();
        run();
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        }
        return {};
    }

    // The laid-out pages of a list of the current class, as its callers leave the cursors.
    static QList<report::Page> listPages(const char *page)
    {
        TData1 &d = *Data1;
        // The current class number is read before the filter is applied: on class 1 the filter
        // becomes "Niv=1 and NumClass=1". The level is fixed at 1, the one level SetUp creates.
        d.classes.setFilter(u("Niv=1 and NumClass=")
                            + QString::number(d.classes.field(u("NumClass")).asInteger()));
        std::unique_ptr<report::Report> form = pupils::makeReportForm(u(page));
        // Layout has to happen while the filter still stands; it is cleared afterwards so that
        // later steps see all classes again.
        const QList<report::Page> pages = form->pages();
        d.classes.setFilter(QString());
        return pages;
    }

    // With a bar between texts, one search string can check neighbouring cells and their order,
    // and "|03|" matches a whole cell instead of part of a longer number.
    static QString joined(const QStringList &page) { return page.join(QLatin1Char('|')); }
};

TEST_F(ClassListTest, TheFormsAreGivenAndOfferedToTheirCallers)
{
    EXPECT_TRUE(pupils::hasReportForm(u("TSC_Etat011.QuickRep3")));
    EXPECT_TRUE(pupils::hasReportForm(u("TSC_Etat011.QuickRep2")));
    EXPECT_TRUE(pupils::hasReportForm(u("TSC_Etat01G1.QuickRep3")));
    for (const char *entry : {"ListeParClasseClick", "N80Click", "N106Click"})
        EXPECT_TRUE(shell::isWired(u(entry))) << entry;
    Televe1 &w = openPupilFile();
    EXPECT_TRUE(w.b4->isEnabled());
    EXPECT_TRUE(w.SCButton8->isEnabled());
}

TEST_F(ClassListTest, ALevelPrintsEachClassOnItsOwnPagesWithItsOwnNumbersAndCounts)
{
    // The Ordre values 7, 3 and 9 differ from the expected 01 and 02, so a list printing the
    // stored number instead of its own count would fail.
    pupil(u("24/0001"), 1, u("بلقاسم"), u("ذكر"), {{"Ordre", 7}, {"ReClass", u("1.م.2")}});
    pupil(u("24/0002"), 1, u("أحمد"), u("أنثى"), {{"Ordre", 3}});
    pupil(u("24/0003"), 2, u("جمال"), u("ذكر"), {{"Ordre", 9}, {"Sys", 2}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    QList<QStringList> texts;
    ui::ScriptedInteraction script;
    // The callback works the dialog while it is open, so its answer is queued before the
    // preview's. An ASSERT failing inside it leaves the lambda, not the test.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TSC_Diag301 &>(dialog);
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 1));
        // The cursor is put on class 1, yet two pages are expected below: the list has to go
        // through the classes of the level, not stop at the current one.
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{1, 1}));
        w.Classe->setChecked(true);
        w.BitBtn1->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("ListeParClasseClick"));
    for (const ui::Request &r : script.requests()) {
        if (r.kind == ui::Request::Kind::Preview)
            texts = r.pages;
    }
    ASSERT_EQ(texts.size(), 2);
    const QString first = joined(texts[0]);
    const QString second = joined(texts[1]);
    for (const QString &page : {first, second}) {
        EXPECT_TRUE(page.contains(u("قائمة التلاميذ"))) << page.toStdString();
        EXPECT_TRUE(page.contains(u("السنة الدراسية :|2024-2025"))) << page.toStdString();
        // The string runs from the column headings straight into "01", so it also proves that the
        // first pupil follows the heading row on both pages.
        EXPECT_TRUE(page.contains(u("|الرقم|رمز التلميذ|اللقب و الإسم|معيد|صفة|تاريخ الإزدياد|"
                                    "مكان الإزدياد|الولى|المهنة|العنوان|01|")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(u("بـــــ :|بئر مراد رايس"))) << page.toStdString();
        EXPECT_TRUE(page.contains(u("المـــــــديــــــــــــــــر|"))) << page.toStdString();
        EXPECT_TRUE(page.endsWith(u("بن يوسف"))) << page.toStdString();
    }
    // Class 1: two pupils by name, a girl and a boy, the repeater's former class.
    EXPECT_TRUE(first.contains(u("1.م.1"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("01|24/0002|أحمد   علي"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("02|24/0001|بلقاسم   علي|1.م.2|خ"))) << first.toStdString();
    // A third number here would mean that the pupil of class 2 had slipped into class 1.
    EXPECT_FALSE(first.contains(u("|03|")));
    // Head counts of the class, two digits: girls, boys, totals.
    EXPECT_TRUE(first.contains(u("الإناث :|01|00|00|01|00|00|00"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("الذكور :|01|00|00|01|00|00|00"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("المجموع :|02|00|00|02|00|00|00"))) << first.toStdString();
    // Class 2 counts from 01 again, with its own half-board boy.
    EXPECT_TRUE(second.contains(u("1.م.2"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("01|24/0003|جمال   علي"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("الذكور :|00|01|00|01|00|00|00"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("المجموع :|00|01|00|01|00|00|00"))) << second.toStdString();
}

TEST_F(ClassListTest, OrderedBySexOneRuleSeparatesTheLastGirlFromTheFirstBoy)
{
    pupil(u("24/0001"), 1, u("بلقاسم"), u("ذكر"));
    pupil(u("24/0002"), 1, u("أحمد"), u("أنثى"));
    pupil(u("24/0003"), 1, u("جمال"), u("ذكر"));
    pupil(u("24/0004"), 1, u("دليلة"), u("أنثى"));
    Televe1 &w = openPupilFile();
    // Collects the heights of thick horizontal lines on the first page. Pieces of one rule drawn
    // at the same height count once; the sort is needed because std::unique drops adjacent
    // duplicates only.
    const auto thickRules = [](const QList<report::Page> &pages) {
        QList<qreal> tops;
        for (const report::PageItem &item : pages.value(0).items) {
            if (item.kind == report::PageItem::Kind::Line && item.penWidth > 0.5
                && qFuzzyCompare(item.rect.top(), item.rect.bottom()))
                tops << item.rect.top();
        }
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        return tops;
    };
    // By name: none.
    EXPECT_TRUE(thickRules(listPages("TSC_Etat011.QuickRep3")).isEmpty());
    // By sex: one, between the two girls and the two boys.
    w.KEY3->click();
    const QList<report::Page> pages = listPages("TSC_Etat011.QuickRep3");
    const QList<qreal> rules = thickRules(pages);
    ASSERT_EQ(rules.size(), 1);
    // Finds the lowest edge of the girls' cells and the highest edge of the boys'. The start
    // values 0 and 1000 give way to the first match.
    qreal girlBottom = 0;
    qreal boyTop = 1000;
    for (const report::PageItem &item : pages[0].items) {
        if (item.kind != report::PageItem::Kind::Text)
            continue;
        if (item.text.contains(u("أحمد")) || item.text.contains(u("دليلة")))
            girlBottom = std::max(girlBottom, item.rect.bottom());
        if (item.text.contains(u("بلقاسم")) || item.text.contains(u("جمال")))
            boyTop = std::min(boyTop, item.rect.top());
    }
    // The rule may touch either row, so 0.01 is allowed for rounding. Together the two checks also
    // require both girls to be printed above both boys.
    EXPECT_GE(rules[0], girlBottom - 0.01);
    EXPECT_LE(rules[0], boyTop + 0.01);
    // The pupil file numbers by register.
    const QList<QStringList> texts = previewOf([&] { w.b4->click(); });
    EXPECT_TRUE(joined(texts.value(0)).contains(u("ر.التسجيل")));
    EXPECT_TRUE(joined(texts.value(0)).contains(u("|3|")));
}

TEST_F(ClassListTest, AGroupListFillsThePageTo29RuledRowsAndNamesItsGroup)
{
    // Twelve pupils in group 1 and one in group 2 make 13 in the class, so the numbers 12 and 13
    // tell a group list from a class list. The padded codes run from 24/0001 to 24/0012.
    for (int i = 1; i <= 12; ++i) {
        pupil(QStringLiteral("24/%1").arg(i, 4, 10, QLatin1Char('0')), 1,
              u("تلميذ") + QString::number(i), u("ذكر"), {{"Groupe", 1}, {"Ordre", i}});
    }
    pupil(u("24/0050"), 1, u("آخر"), u("ذكر"), {{"Groupe", 2}});
    Televe1 &w = openPupilFile();

    // The whole class: a class list, no group label.
    QList<QStringList> texts = previewOf([&] { w.b4->click(); });
    ASSERT_EQ(texts.size(), 1);
    EXPECT_FALSE(joined(texts[0]).contains(u("(أ)")));
    EXPECT_TRUE(joined(texts[0]).contains(u("|13|")));

    // Group A: its twelve pupils, then 17 empty rows ruled across the whole width.
    w.G1->click();
    texts = previewOf([&] { w.b4->click(); });
    ASSERT_EQ(texts.size(), 1);
    const QString page = joined(texts[0]);
    EXPECT_TRUE(page.contains(u("الفوج :|(أ)"))) << page.toStdString();
    EXPECT_TRUE(page.contains(u("|12|"))) << page.toStdString();
    EXPECT_FALSE(page.contains(u("|13|")));
    EXPECT_FALSE(page.contains(u("آخر")));
    // The filter of the group and the current class are given back.
    EXPECT_EQ(Data1->classes.filter(), QString());
    EXPECT_EQ(Data1->classes.field(u("NumClass")).asInteger(), 1);
    // The same group list is laid out again for its geometry, as the preview yields texts without
    // positions. The group chosen with G1 is still in force.
    const QList<report::Page> pages = listPages("TSC_Etat01G1.QuickRep3");
    ASSERT_EQ(pages.size(), 1);
    qreal lastPupil = 0;
    for (const report::PageItem &item : pages[0].items) {
        // Matching the start of the text leaves out the address cells and the heading that merely
        // contains the word.
        if (item.kind == report::PageItem::Kind::Text && item.text.startsWith(u("تلميذ")))
            lastPupil = std::max(lastPupil, item.rect.bottom());
    }
    int fullRows = 0;
    qreal fillerBottom = 0;
    for (const report::PageItem &item : pages[0].items) {
        // The margin of 0.1 leaves out the line closing the last pupil's row, and the width test
        // leaves out short lines. What remains is one line per empty row: 29 - 12 = 17.
        if (item.kind == report::PageItem::Kind::Line && item.rect.top() > lastPupil + 0.1
            && qFuzzyCompare(item.rect.top(), item.rect.bottom())
            && item.rect.width() > 190) {
            ++fullRows;
            fillerBottom = std::max(fillerBottom, item.rect.top());
        }
    }
    EXPECT_EQ(fullRows, 17);
    // Each filler row as tall as a pupil's row.
    EXPECT_NEAR(fillerBottom - lastPupil, 17 * 7, 0.5);
}

TEST_F(ClassListTest, AnAbsenceStatementPrintsItsTableOnTheNextPage)
{
    pupil(u("24/0001"), 1, u("بلقاسم"), u("ذكر"));
    pupil(u("24/0002"), 1, u("أحمد"), u("أنثى"));
    // From 1 to 3 October counts as 3 days, both ends included, which is the "3" expected beside
    // the subject in the printed row.
    school->addAbsence(u("24/0002"), {{"DateAbs", QDate(2024, 10, 1)},
                                      {"DateFin", QDate(2024, 10, 3)},
                                      {"C1", u("رياضيات")},
                                      {"Cose", u("مرض")}});
    // The hours are given recognisable texts so that the table's headings can be found on the page
    // even when it has no absence rows.
    school->database().execSql(u("update Prefers set H1='08-09', H7='16-17'"));
    Televe1 &w = openPupilFile();
    // The pupil without absences: title and pupil, then an empty table on the next page.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u("24/0001")));
    QList<QStringList> texts = previewOf([&] { w.SCButton8Click(); });
    ASSERT_EQ(texts.size(), 2);
    const QString first = joined(texts[0]);
    EXPECT_TRUE(first.contains(u("الجمهورية الجزائرية الديمقراطية الشعبية")));
    EXPECT_TRUE(first.contains(u("كشف الغياب")));
    EXPECT_TRUE(first.contains(u("24/0001"))) << first.toStdString();
    EXPECT_TRUE(first.contains(u("بلقاسم  علي"))) << first.toStdString();
    EXPECT_FALSE(first.contains(u("مدة الغياب")));
    const QString second = joined(texts[1]);
    EXPECT_TRUE(second.contains(u("مدة الغياب"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("08-09"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("16-17"))) << second.toStdString();
    EXPECT_TRUE(second.contains(u("المــــــديــــر|بن يوسف"))) << second.toStdString();
    // The cause belongs to the other pupil's absence; finding it here would mean the table wasn't
    // limited to the current pupil.
    EXPECT_FALSE(second.contains(u("مرض")));
    // The pupil with one: its row, the days counted.
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u("24/0002")));
    texts = previewOf([&] { w.SCButton8Click(); });
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(joined(texts[1]).contains(u("3|رياضيات"))) << joined(texts[1]).toStdString();
    EXPECT_TRUE(joined(texts[1]).contains(u("مرض")));
    // Back on the pupil, under the pupils filter.
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), u("24/0002"));
    EXPECT_EQ(Data1->eleves.filter(), Data1->FiltreEleves);
}

} // namespace
