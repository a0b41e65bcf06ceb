// The fourth-year lists of the exam's optional and practical tests: who is in each part, boys
// then girls, in name order, an empty part, the exempt pupils, the lists by optional subject,
// and the work table kept apart per workstation.
#include "OrientationTest.h"

#include "orientation/Convocations.h"
#include "orientation/OptionLists.h"
#include "platform/db/Db.h"
#include "pupils/SC_Etat141.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// Fourth year, classes 1 and 2, and a third-year class. Family names, with what decides:
//   أحمد   boy   4.2  not exempt  music (90)
//   بلال   boy   4.1  not exempt  art (80)            born 2010-05-03 in "وهران"
//   سعاد   girl  4.1  exempt      art (80)            reason "ربو"
//   زينب   girl  4.2  not exempt  computing (110)
//   كريم   sex empty, 4.1, exemption empty (nobody declared him exempt), music (90)
//   مراد   boy   4.1  not exempt  no results record
//   نادية  girl  4.1  not exempt  no optional subject
//   يوسف   boy   4.2  exempt      no optional subject reason "كسر"
//   هشام   boy   3.1  exempt      art (80)
class OptionListsTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addClass(3, 1);
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        pupil("أحمد", 4, 2, {}, 90);
        pupil("بلال", 4, 1,
              {{"Dtness", QDate(2010, 5, 3)}, {"Lieuness", u("وهران")}, {"Ordre", 412}}, 80);
        pupil("سعاد", 4, 1,
              {{"Sex", u("أنثى")}, {"Disponse", u("نعم")}, {"Disp", u("ربو")}}, 80);
        pupil("زينب", 4, 2, {{"Sex", u("أنثى")}}, 110);
        pupil("كريم", 4, 1, {{"Sex", QVariant()}, {"Disponse", QVariant()}}, 90);
        pupil("مراد", 4, 1, {}, std::nullopt);
        pupil("نادية", 4, 1, {{"Sex", u("أنثى")}}, QVariant());
        pupil("يوسف", 4, 2, {{"Disponse", u("نعم")}, {"Disp", u("كسر")}}, QVariant());
        pupil("هشام", 3, 1, {{"Disponse", u("نعم")}, {"Disp", u("ربو")}}, 80);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void pupil(const char *nom, int level, int numClass, testsupport::Row fields,
               const std::optional<QVariant> &optional)
    {
        fields.insert("Nom", u(nom));
        fields.insert("Prenom", u("نور"));
        fields.insert("Niv", level);
        fields.insert("NumClass", numClass);
        const QString mat = school->addPupil(fields);
        if (optional)
            school->addResultsSheet(mat, {{"N_DesisFinal", *optional}});
    }

    // The family names of the fixture a page prints, in the order printed.
    static QStringList names(const QStringList &page)
    {
        static const QStringList all{u("أحمد"), u("بلال"), u("سعاد"), u("زينب"), u("كريم"),
                                     u("مراد"), u("نادية"), u("يوسف"), u("هشام")};
        QStringList found;
        for (const QString &text : page) {
            if (all.contains(text))
                found << text;
        }
        return found;
    }

    // The command's previews, each one page; the work table gone afterwards, nothing written
    // to the shared data folder.
    QList<QStringList> print(const char *handler, int previews)
    {
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
        ui::ScriptedInteraction script;
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
        shell::mainCommands()->run(u(handler));
        QList<QStringList> pages;
        for (const ui::Request &r : script.requests()) {
            EXPECT_EQ(r.kind, ui::Request::Kind::Preview) << r.text.toStdString();
            EXPECT_EQ(r.pages.size(), 1) << handler;
            pages << (r.pages.isEmpty() ? QStringList() : r.pages[0]);
        }
        EXPECT_FALSE(db::Database::work().tableExists(u("EPS"))) << handler;
        EXPECT_EQ(school->count(u("EPS")), 0) << handler;
        return pages;
    }

    static void expectPupilsRestored()
    {
        TData1 &d = *Data1;
        EXPECT_EQ(d.eleves.masterSource(), &d.S_classes);
        EXPECT_EQ(d.eleves.filter(), d.FiltreEleves);
        EXPECT_EQ(d.eleves.indexFieldNames(), u("Niv;NumClass;Mat"));
    }
};

// Each list through the work table: its title, the boys' page, then the girls' page, each in
// family-name order; a pupil without a sex with the girls; "none" for an empty part.
TEST_F(OptionListsTest, ListsThroughTheWorkTable)
{
    const struct
    {
        const char *handler;
        const char *title;
        QStringList boys;
        QStringList girls;
    } lists[] = {
        // Every fourth-year pupil of the pupils table nobody declared exempt (كريم's exemption
        // is empty: he is convened, so he is listed), results record or not.
        {"disponseClick", "قائمة التلاميذ المعنيين بالرياضة", {u("أحمد"), u("بلال"), u("مراد")},
         {u("زينب"), u("كريم"), u("نادية")}},
        {"N6Click", "قائمة التلاميذ المعنيين بالتربية التشكيلية", {u("بلال")}, {u("سعاد")}},
        {"N7Click", "قائمة التلاميذ المعنيين بالتربية الموسيقية", {u("أحمد")}, {u("كريم")}},
        // Not taught in the fourth year (no coefficient): both parts empty.
        {"MenuItem74Click", "قائمة التلاميذ المعنيين باللغة الأمازيغية", {}, {}},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.handler);
        const QList<QStringList> pages = print(list.handler, 2);
        ASSERT_EQ(pages.size(), 2);
        for (int part = 0; part < 2; ++part) {
            const QStringList &page = pages[part];
            EXPECT_TRUE(page.contains(u(list.title)));
            EXPECT_TRUE(page.contains(part == 0 ? u("ذكور") : u("إناث")));
            EXPECT_FALSE(page.contains(part == 0 ? u("إناث") : u("ذكور")));
            const QStringList &expected = part == 0 ? list.boys : list.girls;
            EXPECT_EQ(names(page), expected) << part;
            EXPECT_EQ(page.contains(TSC_Etat141::nothingText()), expected.isEmpty()) << part;
            // The running number of the last line, none on an empty page.
            EXPECT_EQ(page.contains(QString::number(expected.size())), !expected.isEmpty());
        }
    }
    expectPupilsRestored();
}

// A line: number, family name, first name, birth date, birthplace, class.
// One rule for the physical-education test: the list sent to the examiners names exactly the
// pupils the convocations call, an empty exemption included.
TEST_F(OptionListsTest, PhysicalEducationListNamesThePupilsConvened)
{
    db::Table convened(&school->database(), u("Eleves"));
    convened.setIndexFieldNames(u("Nom;Prenom"));
    convened.setFilter(orientation::convocations::listFilter(
        orientation::convocations::Subject::PhysicalEducation));
    convened.setFiltered(true);
    convened.open();
    QStringList called;
    for (convened.first(); !convened.eof(); convened.next())
        called << convened.field(u("Nom")).asString();
    EXPECT_EQ(called, (QStringList{u("أحمد"), u("بلال"), u("زينب"), u("كريم"), u("مراد"),
                                   u("نادية")}));

    const QList<QStringList> pages = print("disponseClick", 2);
    ASSERT_EQ(pages.size(), 2);
    QStringList listed = names(pages[0]) + names(pages[1]);
    std::sort(listed.begin(), listed.end());
    std::sort(called.begin(), called.end());
    EXPECT_EQ(listed, called);
}

TEST_F(OptionListsTest, LineOfTheList)
{
    const QStringList page = print("N6Click", 2).value(0);
    const qsizetype at = page.indexOf(u("بلال"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(page.value(at - 1), u("1"));
    EXPECT_EQ(page.value(at + 2), u("2010/05/03"));
    EXPECT_EQ(page.value(at + 3), u("وهران"));
    EXPECT_EQ(page.value(at + 4), u("4.م.1"));
    for (const char *heading : {"الرقم", "اللقب", "الإسم", "تاريخ الإزدياد", "مكان الإزدياد", "القسم"})
        EXPECT_TRUE(page.contains(u(heading))) << heading;
}

// Taught in the fourth year, the Amazigh list takes every fourth-year pupil with a results
// record, whatever his optional subject; the subjects' filter is cleared afterwards.
TEST_F(OptionListsTest, AmazighWhenTaught)
{
    school->addSubject(120, 1);
    Data1->matieres.refresh();
    const QList<QStringList> pages = print("MenuItem74Click", 2);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(names(pages[0]), (QStringList{u("أحمد"), u("بلال"), u("يوسف")}));
    EXPECT_EQ(names(pages[1]), (QStringList{u("زينب"), u("سعاد"), u("كريم"), u("نادية")}));
    EXPECT_FALSE(pages[0].contains(TSC_Etat141::nothingText()));
    EXPECT_TRUE(Data1->matieres.filter().isEmpty());
}

// A work table left behind (a list stopped by a crash) and one list after another: each starts
// from an empty table.
TEST_F(OptionListsTest, EachListStartsEmpty)
{
    db::Database &work = db::Database::work();
    orientation::optionlists::recreateWorkTable(work);
    work.execSql(u("insert into EPS (Num, NOM) values (1, 'هشام')"));
    EXPECT_EQ(names(print("N7Click", 2).value(0)), QStringList{u("أحمد")});
    EXPECT_EQ(names(print("N6Click", 2).value(0)), QStringList{u("بلال")});
}

// The exempt fourth-year pupils, boys and girls together, by class, with the reason; the pupils
// cursor back on its class afterwards.
TEST_F(OptionListsTest, ExemptFromPhysicalEducation)
{
    const QStringList page = print("N114Click", 1).value(0);
    EXPECT_TRUE(page.contains(u("قائمة التلاميذ المعفيين من الرياضة")));
    EXPECT_TRUE(page.contains(u("السبب")));
    EXPECT_EQ(names(page), (QStringList{u("سعاد"), u("يوسف")}));
    EXPECT_EQ(page.value(page.indexOf(u("يوسف")) + 3), u("كسر"));
    expectPupilsRestored();
}

// Four pages: art boys, art girls, music boys, music girls, each under the subject's name;
// a pupil of another optional subject or level in none.
TEST_F(OptionListsTest, ByOptionalSubject)
{
    school->addSubject(80, 0, {{"NomAr", u("التربية التشكيلية")}});
    school->addSubject(90, 0, {{"NomAr", u("التربية الموسيقية")}});
    Data1->matieres.refresh();
    const QList<QStringList> pages = print("N85Click", 4);
    ASSERT_EQ(pages.size(), 4);
    const struct
    {
        const char *subject;
        const char *sex;
        QStringList pupils;
    } expected[] = {{"التربية التشكيلية", "ذكور", {u("بلال")}},
                    {"التربية التشكيلية", "إناث", {u("سعاد")}},
                    {"التربية الموسيقية", "ذكور", {u("أحمد")}},
                    {"التربية الموسيقية", "إناث", {u("كريم")}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].contains(u("قائمة التلاميذ حسب المادة الإختيارية")));
        EXPECT_TRUE(pages[i].contains(u(expected[i].subject)));
        EXPECT_TRUE(pages[i].contains(u(expected[i].sex)));
        EXPECT_EQ(names(pages[i]), expected[i].pupils);
    }
    // Number, code, registration number, names, birth date, class.
    const qsizetype at = pages[0].indexOf(u("بلال"));
    ASSERT_GE(at, 3);
    EXPECT_EQ(pages[0].mid(at - 3, 3), (QStringList{u("1"), u("24/0002"), u("412")}));
    EXPECT_EQ(pages[0].value(at + 2), u("2010/05/03"));
    EXPECT_EQ(pages[0].value(at + 3), u("4.م.1"));
    EXPECT_TRUE(Data1->matieres.filter().isEmpty());
}

// A print that fails on its boys' page: the error box, no girls' page, no work table left
// behind and the pupils cursor back on its class.
class FailingPreview : public ui::ScriptedInteraction
{
protected:
    ui::Answer respond(ui::Request &request) override
    {
        const ui::Answer answer = ScriptedInteraction::respond(request);
        if (request.kind == ui::Request::Kind::Preview)
            throw db::Error(QStringLiteral("تعذرت الطباعة"));
        return answer;
    }
};

TEST_F(OptionListsTest, FailedPrintLeavesNothingBehind)
{
    for (const char *handler : {"disponseClick", "N7Click"}) {
        SCOPED_TRACE(handler);
        FailingPreview script;
        script.answerPreview().answerError();
        shell::mainCommands()->run(u(handler));
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(script.texts(ui::Request::Kind::Preview).size(), 1);
        EXPECT_FALSE(db::Database::work().tableExists(u("EPS")));
        expectPupilsRestored();
    }
}

// Another workstation printing a list meanwhile: its work table is in its own working folder,
// so neither list takes the other's lines, and neither is in the shared data folder.
class TwoWorkstations : public ui::ScriptedInteraction
{
public:
    std::function<void(int)> onPreview;

protected:
    ui::Answer respond(ui::Request &request) override
    {
        const ui::Answer answer = ScriptedInteraction::respond(request);
        if (request.kind == ui::Request::Kind::Preview && onPreview)
            onPreview(++m_previews);
        return answer;
    }

private:
    int m_previews = 0;
};

TEST_F(OptionListsTest, TwoWorkstationsDoNotShareTheWorkTable)
{
    QTemporaryDir otherFolder;
    ASSERT_TRUE(otherFolder.isValid());
    const QString here = QDir::currentPath();
    std::unique_ptr<TSC_Etat141> other;
    QStringList otherPage;
    TwoWorkstations script;
    script.answerPreview().answerPreview();
    script.onPreview = [&](int preview) {
        // The other workstation fills its list while this one shows its boys' page, and
        // shows it once this one has filled its girls' page.
        if (preview == 1) {
            ASSERT_TRUE(QDir::setCurrent(otherFolder.path()));
            other = std::make_unique<TSC_Etat141>();
            orientation::optionlists::recreateWorkTable(*other->Table1.database());
            other->Table1.open();
            other->Table1.append();
            other->Table1.field(u("NOM")).setValue(u("هشام"));
            other->Table1.post();
            ASSERT_TRUE(QDir::setCurrent(here));
            EXPECT_EQ(school->count(u("EPS")), 0);
        } else if (other) {
            other->Table1.refresh();
            otherPage = other->QuickRep5.pageTexts().value(0);
        }
    };
    shell::mainCommands()->run(u("disponseClick"));
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(names(script.requests()[1].pages.value(0)),
              (QStringList{u("زينب"), u("كريم"), u("نادية")}));
    EXPECT_EQ(names(otherPage), QStringList{u("هشام")});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Table1.recordCount(), 1);
    other->Table1.close();
    EXPECT_FALSE(db::Database::work().tableExists(u("EPS")));
    EXPECT_TRUE(other->Table1.database()->tableExists(u("EPS")));
}

} // namespace
