// The lists of pupils by category: who is on each list and in what order, the data module's
// cursors given back afterwards, and the table of disabled pupils worked out by hand.
#include "data/Data1.h"
#include "platform/report/Fit.h"
#include "platform/report/Output.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/DisabledTable.h"
#include "pupils/SC_Diag81.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class CategoryListsTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        for (int niv = 1; niv <= 4; ++niv) {
            school->addLevel(niv, 1);
            school->addClass(niv, 1);
        }
        school->addLevel(1, 2);
        school->addClass(1, 2, {{"Chef", u("24/0001")}});
        const auto pupil = [this](const char *nom, int niv, const testsupport::Row &more) {
            testsupport::Row row = more;
            row.insert(u("Nom"), u(nom));
            row.insert(u("Prenom"), u("زيد"));
            row.insert(u("Niv"), niv);
            return school->addPupil(row);
        };
        ahmed = pupil("أحمد", 1, {{"FilsEnseg", u("نعم")}, {"FoncFils", u("أستاذ")},
                                  {"Disponse", u("نعم")}, {"Disp", u("شهادة طبية")},
                                  {"n_secur", u("123456")}, {"Groupe", 1}});
        // Hidden by the saved pupils filter; the category lists still show him.
        bachir = pupil("بشير", 1, {{"Bourse", u("لا")}, {"Andicap", u("نعم")},
                                   {"TypeAndicap", u("مكفوف")}, {"VieParents", u("لا")},
                                   {"Cause", u("طلاق")}, {"Groupe", 100}, {"NumClass", 2}});
        djamila = pupil("جميلة", 2, {{"Sex", u("أنثى")}, {"Bourse", u("نعم")},
                                     {"TypeBourse", u("منحة كاملة")}, {"Redoublant", u("نعم")},
                                     {"Malade", u("نعم")}, {"TypeMalade", u("ربو")},
                                     {"Sys", 2}});
        dalila = pupil("دليلة", 4, {{"Sex", u("أنثى")}, {"Redoublant", u("نعم")}, {"Sys", 2}});
        karim = pupil("كريم", 3, {{"Bourse", u("لا")}, {"Sex", QVariant()}});
        // Decisions: end of studies, vocational education (levels 3 and 4), repeats.
        school->addResultsSheet(djamila, {{"N_DesConsProf", 3}, {"MA", 8.5}});
        school->addResultsSheet(dalila, {{"N_DesConsProf", 4}, {"MA", 7}});
        school->addResultsSheet(karim, {{"N_DesConsProf", 4}, {"MA", 9}});
        school->addResultsSheet(ahmed, {{"N_DesConsProf", 3}, {"MA", 9.75}});
        school->addResultsSheet(bachir, {{"N_DesConsProf", 2}, {"MA", 6}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // Runs a menu command whose preview is answered; the texts of its pages.
    QStringList print(const QString &handler)
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(handler);
        EXPECT_EQ(script.requests().size(), 1) << handler.toStdString();
        QStringList texts;
        if (!script.requests().isEmpty()) {
            for (const QStringList &page : script.requests()[0].pages)
                texts << page;
        }
        return texts;
    }

    // The names of the fixture found in the texts, in their printed order.
    QStringList names(const QStringList &texts)
    {
        QStringList found;
        for (const QString &t : texts) {
            for (const QString &name : {u("أحمد"), u("بشير"), u("جميلة"), u("دليلة"), u("كريم")}) {
                if (t == name || t.startsWith(name + u(" ")))
                    found << name;
            }
        }
        return found;
    }

    // The data module's pupils cursor as every list leaves it.
    void expectPupilsRestored(const QString &handler)
    {
        TData1 &d = *Data1;
        EXPECT_EQ(d.eleves.filter(), d.FiltreEleves) << handler.toStdString();
        EXPECT_EQ(d.eleves.masterSource(), &d.S_classes) << handler.toStdString();
        EXPECT_TRUE(d.Table1.filter().isEmpty()) << handler.toStdString();
        EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2) << handler.toStdString();
        EXPECT_TRUE(d.ElevesTous.filter().isEmpty()) << handler.toStdString();
        EXPECT_EQ(d.ElevesTous.masterSource(), nullptr) << handler.toStdString();
        EXPECT_EQ(d.classes.masterSource(), &d.S_Divs) << handler.toStdString();
        EXPECT_TRUE(d.Divs.filter().isEmpty()) << handler.toStdString();
    }

    QString ahmed, bachir, djamila, dalila, karim;
};

// Who each list shows, in order, with its title and variable column.
TEST_F(CategoryListsTest, MembersAndOrder)
{
    struct Case
    {
        const char *handler;
        QStringList members;
        QStringList texts;
    };
    const QList<Case> cases = {
        // An empty grant passes, "لا" does not.
        {"bourseClick", {u("أحمد"), u("جميلة"), u("دليلة")}, {u("قائمة التلاميذ الممنوحين"), u("منحة كاملة")}},
        {"FilsPersClick", {u("أحمد")}, {u("قائمة التلاميذ أبناء الموظفين في التعليم"), u("الإطار"),
                                        u("أستاذ")}},
        {"N2Click", {u("أحمد")}, {u("قائمة التلاميذ المعفيين من الرياضة"), u("السبب"),
                                  u("شهادة طبية")}},
        // Group 100 is listed too.
        {"viehorparentsClick", {u("بشير")}, {u("قائمة التلاميذ الذين لا يعيشون مع الأولياء"),
                                             u("طلاق")}},
        {"andicapesClick", {u("بشير")}, {u("قائمة التلاميذ المعوقين"), u("نوع الإعاقة"), u("مكفوف")}},
        {"maladeClick", {u("جميلة")}, {u("قائمة التلاميذ المرضى"), u("ربو")}},
        {"N33Click", {u("أحمد")}, {u("قائمة التلاميذ المستفيدين من الضمان الإجتماعي"),
                                   u("123456")}},
        {"N44Click", {u("بشير"), u("جميلة"), u("كريم"), u("دليلة")},
         {u("قائمة التلاميذ الغير مستفيدين من الضمان الإجتماعي")}},
        // Every level, best average first within a level; levels from the highest.
        {"RenvoillesClick", {u("جميلة"), u("أحمد")}, {u("قائمة التلاميذ الذين أنهوا دراستهم"),
                                                     u("المعدل.ع"), u("8.50"), u("9.75")}},
        // Level 4 only.
        {"N74Click", {u("دليلة")}, {u("قائمة التلاميذ الموجهين إلى التعليم المهني")}},
        {"N67Click", {}, {u("قائمة التلاميذ الموجهين إلى التكوين المهني")}},
        {"Redoub9Click", {u("بشير")}, {u("قائمة التلاميذ المعيدين للسنة")}},
        {"RedoublantsClick", {u("دليلة"), u("جميلة")}, {u("قائمة التلاميذ المعيدين للسنة")}},
        {"N9Click", {u("دليلة"), u("جميلة")}, {u("م.السابق"), u("م.ع")}},
        // Index cards: a pupil without a sex is on neither.
        {"N82Click", {u("أحمد"), u("بشير")}, {u("1.م.1"), u("1.م.2")}},
        {"N95Click", {u("دليلة"), u("جميلة")}, {u("4.م.1"), u("2.م.1")}},
    };
    for (const Case &c : cases) {
        const QString handler = u(c.handler);
        ASSERT_TRUE(shell::isWired(handler)) << c.handler;
        const QStringList texts = print(handler);
        EXPECT_EQ(names(texts), c.members) << c.handler;
        for (const QString &t : c.texts)
            EXPECT_TRUE(texts.contains(t)) << c.handler << " " << t.toStdString();
        expectPupilsRestored(handler);
    }
}

// A long surname on the repeaters' lists takes a second line in its cell rather than run over
// the next one: no text of the page passes its box or another.
TEST_F(CategoryListsTest, ALongSurnameFitsItsCellOnTheRepeatersLists)
{
    const QString surname = u("بن دحمانك1ك2ك3ك4ك5");
    for (const QString &mat : {dalila, djamila})
        school->database().execSql(u("update Eleves set Nom=:n where Mat=:m"),
                                   {{"n", surname}, {"m", mat}});
    for (const char *handler : {"RedoublantsClick", "N9Click"}) {
        SCOPED_TRACE(handler);
        report::PreviewRecorder recorder;
        const QStringList texts = print(u(handler));
        ASSERT_EQ(recorder.previews().size(), 1);
        // Printed whole, on two lines of its cell.
        EXPECT_TRUE(texts.contains(u("بن")));
        EXPECT_TRUE(texts.contains(u("دحمانك1ك2ك3ك4ك5")));
        for (const report::Page &page : recorder.previews().first())
            for (const report::Misfit &m : report::misfits(page))
                ADD_FAILURE() << m.describe(page).toStdString();
    }
}

// The class delegates, by class, with the girls and boys of each class.
TEST_F(CategoryListsTest, Delegates)
{
    Main1->CalculeNormale();
    const QStringList texts = print(u("chefsclasseClick"));
    EXPECT_TRUE(texts.contains(u("قائمة التلاميذ مندوبي الأقسام")));
    const qsizetype at = texts.indexOf(u("1.م.2"));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(texts.mid(at, 6).join(u("|")).contains(u("أحمد"))) << texts.mid(at, 6).join(u("|")).toStdString();
    EXPECT_EQ(texts.indexOf(u("4.م.1")) > at, true);
    expectPupilsRestored(u("chefsclasseClick"));
}

// The list by regime: the regime chosen in the dialog, its pupils only, and the level counts.
TEST_F(CategoryListsTest, ByRegime)
{
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &d = dynamic_cast<TSC_Diag81 &>(dialog);
        EXPECT_TRUE(d.regimes[0]->isChecked());
        d.regimes[1]->setChecked(true);
        d.SCButton1->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("listeparsysClick"));
    ASSERT_EQ(script.requests().size(), 2);
    QStringList texts;
    for (const QStringList &page : script.requests()[1].pages)
        texts << page;
    EXPECT_TRUE(texts.contains(u("نصف داخلي")));
    EXPECT_EQ(names(texts), (QStringList{u("دليلة"), u("جميلة")}));
    const qsizetype level = texts.indexOf(u("مجمــــوع المستوى :"));
    ASSERT_GE(level, 0);
    EXPECT_EQ(texts.value(level + 1), u("1"));
    EXPECT_EQ(texts.value(texts.lastIndexOf(u("المجمــــوع")) + 1), u("2"));
    expectPupilsRestored(u("listeparsysClick"));
}

// The disabled pupils by level, sex and kind: counts of a fixture worked out by hand.
TEST_F(CategoryListsTest, DisabledTable)
{
    const auto disabled = [this](int niv, const char *sex, const char *kind) {
        school->addPupil({{"Niv", niv}, {"Sex", u(sex)}, {"Andicap", u("نعم")},
                          {"TypeAndicap", u(kind)}});
    };
    disabled(4, "ذكر", "م حركيا");
    disabled(4, "أنثى", "م حركيا");
    disabled(2, "أنثى", "مكفوف");
    disabled(2, "ذكر", "");         // no kind: nowhere
    disabled(3, "ذكر", "مكفوفين");  // spelled otherwise: nowhere
    school->addPupil({{"Niv", 3}, {"Andicap", u("لا")}, {"TypeAndicap", u("مكفوف")}});
    // bachir of the fixture: level 1, boy, visual.
    ASSERT_TRUE(shell::isWired(u("N30Click")));
    const QStringList texts = print(u("N30Click"));
    EXPECT_TRUE(texts.contains(u("جدول تعداد التلاميذ المعوقين")));
    const qsizetype visual = texts.indexOf(u("إعاقة بصرية"));
    const qsizetype motor = texts.indexOf(u("إعاقة حركية"));
    const qsizetype total = texts.indexOf(u("المجمــــــــــــــــــــــوع"));
    ASSERT_GE(visual, 0);
    ASSERT_GT(motor, visual);
    ASSERT_GT(total, motor);
    const auto row = [&](qsizetype at) { return texts.mid(at + 1, 15).join(u(" ")); };
    EXPECT_EQ(row(visual), u("0 1 1 1 0 1 0 0 0 0 0 0 1 1 2"));
    EXPECT_EQ(row(motor), u("0 0 0 0 0 0 0 0 0 1 1 2 1 1 2"));
    EXPECT_EQ(row(total), u("0 1 1 1 0 1 0 0 0 1 1 2 2 2 4"));
}

} // namespace
