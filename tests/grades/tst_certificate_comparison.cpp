// The annual averages of a fourth-level class against its certificate marks, subject by
// subject, from the certificate menu; figures worked out by hand.
#include "data/Data1.h"
#include "grades/SC_Diag201.h"
#include "platform/report/Fit.h"
#include "platform/report/Output.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/grades/GradesTest.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Seeds one fourth-level class whose three pupils cover the special cases: a plain pupil, one
// exempt from physical education, and one with gaps in his marks. Subject averages go through
// line(), which also writes the certificate mark unless it is negative. The tests open the
// comparison dialog from the menu command, print from inside it and read the captured page as a
// flat list of texts. after() picks the texts that follow a caption, so the expected lists depend
// on print order.
class CertificateComparisonTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(3, 1);
        school->addClass(3, 1);
        school->addLevel(4, 2, {{"Label", u("رابعة")}});
        school->addClass(4, 1);
        school->addClass(4, 2);

        const QString e = pupil("أحمد", "رضا");
        const QString f = pupil("بشير", "عادل", true);
        const QString g = pupil("توفيق", "مراد");
        line(e, 10, 12, 10);
        line(e, 60, 11, 12.75);
        line(e, 100, 14, 15);
        line(e, 110, 10, 8);
        line(e, 120, 15, 16);
        line(f, 10, 8, 9);
        line(f, 60, 10, 14);
        line(f, 100, 0, 0, 0);
        line(f, 110, 9, 10);
        // The negative mark leaves the pupil without a certificate line in subject 10; the
        // separate certificate() call for subject 60 below gives him the opposite gap, a
        // certificate mark without a yearly average.
        line(g, 10, 10, -1);
        line(g, 100, 12, 13);
        line(g, 110, 11, 12);
        certificate(g, 60, 9.5);
        school->addResultsSheet(e, {{"MA", 12}, {"M_BEF", 11}});
        school->addResultsSheet(f, {{"MA", 9.5}, {"M_BEF", 10}});
        school->addResultsSheet(g, {{"MA", 10}, {"M_BEF", 9}});
        // Another class of the level, not printed.
        const QString h = school->addPupil({{"Niv", 4}, {"NumClass", 2}, {"Nom", u("حميد")}});
        // Were this pupil counted, the yearly mean of subject 10 would be (12 + 8 + 10 + 19) / 4 =
        // 12.25 instead of 10.00.
        line(h, 10, 19, 19);
        school->addResultsSheet(h, {{"MA", 19}, {"M_BEF", 19}});
    }

    QString pupil(const char *nom, const char *prenom, bool exempt = false)
    {
        return school->addPupil({{"Niv", 4}, {"NumClass", 1}, {"Nom", u(nom)},
                                 {"Prenom", u(prenom)},
                                 {"Disponse", exempt ? u("نعم") : u("لا")}});
    }

    void certificate(const QString &mat, int subject, double mark, int coefficient = 1)
    {
        const QVariantMap p = {{"Mat", mat}};
        school->insert(u("BEF"), {{"Mat", mat}, {"Niv", 4}, {"NumClass", school->value(
                                      u("Eleves"), u("NumClass"), p)},
                                  {"Matiere", subject}, {"Note", mark},
                                  {"CoofBef", coefficient}});
    }

    // A yearly average and a certificate mark (none when negative); coefficient 0 for an
    // exempt pupil's physical education.
    void line(const QString &mat, int subject, double yearly, double mark, int coefficient = 1)
    {
        school->addGradeLine(mat, subject, {{"MA", yearly}, {"Coof3", coefficient}});
        // Zero is a real mark and is stored; only a negative value means no certificate line.
        if (mark >= 0)
            certificate(mat, subject, mark, coefficient);
    }

    static QStringList after(const QStringList &page, const QString &text, int n)
    {
        const int at = page.indexOf(text);
        // Texts are matched whole, not by substring. A missing caption comes back as a readable
        // one-item list, so the failed comparison names it.
        if (at < 0)
            return {u("<missing: ") + text + u(">")};
        return page.mid(at + 1, n);
    }

    static QStringList list(std::initializer_list<const char *> texts)
    {
        QStringList l;
        for (const char *t : texts)
            l.append(u(t));
        return l;
    }
};

TEST_F(CertificateComparisonTest, ComparisonOfAFourthLevelClass)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    int levels = 0;
    bool statementHidden = false;
    bool periodLocked = false;
    // Runs while the dialog is open: the print button is clicked inside it, so the preview's
    // answer has to be queued before the command runs.
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag201 &>(dialog);
        levels = Data1->Divs.recordCount();
        statementHidden = d.BitBtn1->isHidden() && !d.BitBtn2->isHidden();
        periodLocked = d.Periode[3]->isChecked() && !d.PeriodeBox->isEnabled();
        ASSERT_TRUE(Data1->classes.locate(u("NumClass"), 1));
        d.BitBtn2->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("tab1Click"));
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(levels, 1);
    EXPECT_TRUE(statementHidden);
    EXPECT_TRUE(periodLocked);
    // The dialog saw one level of the four, so its filter has to be gone once it closes.
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
    EXPECT_EQ(Data1->Divs.recordCount(), 4);

    ASSERT_EQ(script.requests()[1].pages.size(), 1);
    const QStringList &page = script.requests()[1].pages[0];
    EXPECT_TRUE(page.contains(u("جدول مقارنة النتائج السنوية مع نتائج ش.ت.أ حسب المادة")));
    EXPECT_FALSE(page.contains(u("حميد")));
    EXPECT_FALSE(page.contains(u("ل.أمازيغية")));

    // Columns from the right, yearly then certificate: mathematics, sciences, technology,
    // Arabic, Islamic, history, civic, French, English, drawing, music, physical education,
    // computing, general.
    EXPECT_EQ(after(page, u("عـدد التلاميـذ الحاصلين فـوق 10 :"), 28),
              list({"2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                    "2", "2", "0", "0", "0", "0", "0", "0", "2", "2", "2", "2", "2", "2"}));
    // The share is taken over the three pupils of the class, not over the marks present: the one
    // certificate mark of at least 10 in mathematics gives 1 / 3 = 33.33%, though only two pupils
    // have a mark.
    const QStringList percents = after(page, u("النسبـــــــــة :"), 28);
    ASSERT_EQ(percents.size(), 28);
    EXPECT_EQ(percents.mid(0, 2), list({"66.67%", "33.33%"}));
    EXPECT_EQ(percents.mid(14, 2), list({"66.67%", "66.67%"}));
    // (12 + 8 + 10) / 3 and (10 + 9) / 2; French (11 + 10) / 2 and the marks as they are,
    // (12.75 + 14 + 9.5) / 3; physical education weighted (14 + 12) / 2 and (15 + 13) / 2;
    // computing; the general averages.
    EXPECT_EQ(after(page, u("معــدل القســم :"), 10),
              list({"10.00", "9.50", "10.50", "12.08", "13.00", "14.00", "10.00", "10.00",
                    "10.50", "10.00"}));

    // Mat, names, then yearly and certificate marks of the subjects the pupil has.
    EXPECT_EQ(after(page, u("أحمد"), 9),
              list({"رضا", "12.00", "10.00", "11.00", "12.75", "14.00", "15.00", "10.00",
                    "08.00"}));
    // Index 0 is the first name and 1 to 4 the mathematics and French pairs, so 5 and 6 are the
    // physical education columns.
    const QStringList exempt = after(page, u("بشير"), 9);
    EXPECT_EQ(exempt.mid(5, 2), list({"معفي(ة)", "معفي(ة)"}));
    // No certificate mark in mathematics: the yearly average alone.
    EXPECT_EQ(after(page, u("توفيق"), 3), list({"مراد", "10.00", "09.50"}));
}

// A long surname takes a second line in its cell rather than run over the first name's.
TEST_F(CertificateComparisonTest, ALongSurnameFitsItsCell)
{
    school->database().execSql(u("update Eleves set Nom=:n where Nom=:o"),
                               {{"n", u("بن دحمانك1ك2ك3ك4ك5")}, {"o", u("توفيق")}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    // The script's request is read for its texts; the recorder supplies the page layout that the
    // misfit check works on.
    report::PreviewRecorder recorder;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        ASSERT_TRUE(Data1->classes.locate(u("NumClass"), 1));
        dynamic_cast<TSC_Diag201 &>(dialog).BitBtn2->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("tab1Click"));
    ASSERT_EQ(recorder.previews().size(), 1);
    ASSERT_EQ(recorder.previews()[0].size(), 1);
    const report::Page &page = recorder.previews()[0][0];
    const QStringList texts = script.requests()[1].pages[0];
    // Printed whole, on two lines of its cell.
    EXPECT_TRUE(texts.contains(u("بن")));
    EXPECT_TRUE(texts.contains(u("دحمانك1ك2ك3ك4ك5")));
    // Matches either half of the surname; a negative index is turned away before it reaches
    // page.items.
    const auto isName = [&](int item) {
        return item >= 0
               && (page.items[item].text == u("بن") || page.items[item].text.contains(u("دحمان")));
    };
    // Only misfits that involve the surname fail the test; others on the page are passed over.
    for (const report::Misfit &m : report::misfits(page)) {
        if (isName(m.item) || isName(m.other))
            ADD_FAILURE() << m.describe(page).toStdString();
    }
}

} // namespace
