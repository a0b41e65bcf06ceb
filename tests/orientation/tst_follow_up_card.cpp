// The follow-up and guidance card printed from its dialog: the wish and decision rules, the
// final-orientation question, the candidate code read back from the guidance table, the whole
// level's order, and a print that shows what the preparation stored and writes nothing.
#include "data/Data1.h"
#include "orientation/FollowUp.h"
#include "orientation/FollowUpCard.h"
#include "orientation/GuidanceExport.h"
#include "orientation/SC_Diag3001.h"
#include "platform/db/Field.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

namespace {

namespace card = orientation::card;
using testsupport::Row;

TEST(FollowUpCardRules, Wish)
{
    struct Case
    {
        int wish;
        card::Wish expected;
    };
    const Case cases[] = {
        {11, {QStringLiteral("2"), QStringLiteral("1"), QString::fromUtf8("أ"), QStringLiteral("7")}},
        {12, {QStringLiteral("1"), QStringLiteral("2"), QString::fromUtf8("ع"), QStringLiteral("3")}},
        {13, {}},
        {0, {}},
    };
    for (const Case &c : cases) {
        const card::Wish w = card::wish(c.wish, QStringLiteral("7"), QStringLiteral("3"));
        EXPECT_EQ(w.scienceRank, c.expected.scienceRank) << c.wish;
        EXPECT_EQ(w.lettersRank, c.expected.lettersRank) << c.wish;
        EXPECT_EQ(w.stream, c.expected.stream) << c.wish;
        EXPECT_EQ(w.position, c.expected.position) << c.wish;
    }
}

TEST(FollowUpCardRules, Decision)
{
    struct Case
    {
        int code, finalChoice;
        bool finalCard;
        bool repeats, education, training, finalShown, proposals;
    };
    const Case cases[] = {
        {1, 12, true, false, false, false, true, true},
        {1, 12, false, false, false, false, false, true},
        {2, 12, true, true, false, false, false, false},
        {3, 13, true, false, true, false, false, false},
        {4, 14, true, false, false, true, false, false},
        {5, 11, true, false, false, false, false, false},
        {0, 0, true, false, false, false, false, true},
    };
    for (const Case &c : cases) {
        const card::Decision d = card::decision(c.code, c.finalChoice, c.finalCard);
        SCOPED_TRACE(testing::Message() << c.code << "/" << c.finalChoice << "/" << c.finalCard);
        EXPECT_EQ(d.repeats, c.repeats);
        EXPECT_EQ(d.vocationalEducation, c.education);
        EXPECT_EQ(d.vocationalTraining, c.training);
        EXPECT_EQ(d.finalShown, c.finalShown);
        EXPECT_EQ(d.proposalsShown, c.proposals);
    }
}

class FollowUpCardTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 1);
        school->addClass(4, 1);
        school->insert(u("Lycees"), {{"Num", 1}, {"Label", u("ثانوية الأمير عبد القادر")}});
        // Both wish letters first; the stored positions are stale: the weaker pupil first.
        good = pupil(u("أمين"), u("بلال"), 15, 11, 1, 14.5, 2);
        weak = pupil(u("بوزيد"), u("سمير"), 8, 11, 1, 16.0, 1);
        repeater = pupil(u("تواتي"), u("ليلى"), 9, 12, 2, 12.0, 3);
        // The guidance table as the export writes it.
        const QString table = orientation::guidance::tableFile();
        QDir().mkpath(QFileInfo(table).path());
        orientation::guidance::exportCandidates(school->database(), table, u("1901234"), 1, {});
        // Prepared as the dialog's "تحظير" does, before any print.
        orientation::followup::prepare(school->database(), QDate(2025, 4, 10));
        shell::setToday(QDate(2025, 4, 10));
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    static Row marks(double mark)
    {
        Row row{{"M3am", mark}};
        for (const char *family : {"A", "B", "D", "C"}) {
            for (int t = 1; t <= 3; ++t)
                row.insert(QString::fromLatin1(family) + QString::number(t), mark);
        }
        return row;
    }

    // A fourth-year pupil whose every mark is `mark`, with his wish, decision, admission key
    // and a stale stored letters position.
    QString pupil(const QString &nom, const QString &prenom, double mark, int wish,
                  int decision, double key, int staleNumL)
    {
        const QString mat = school->addPupil({{"Niv", 4}, {"Nom", nom}, {"Prenom", prenom},
                                              {"Ness", "D"}, {"Dtness", QDate(2010, 3, 5)}});
        for (int subject : {10, 20, 30, 40, 50, 60, 70})
            school->addGradeLine(mat, subject, marks(mark));
        Row sheet{{"N_ChoixEleve1", wish}, {"N_DesConsProf", decision}, {"M_Pass", key},
                  {"MA", mark}, {"M_BEF", mark}, {"NumL", staleNumL}, {"N_PreOrio", 11},
                  {"N_ChoixCons1", 11}, {"N_ChoixFinal", decision == 1 ? 12 : 0},
                  {"N_Lyce", decision == 1 ? 1 : 0}};
        for (int t = 1; t <= 3; ++t) {
            sheet.insert(QStringLiteral("SCoof%1").arg(t), 10);
            sheet.insert(QStringLiteral("Smcf%1").arg(t), 10 * mark);
        }
        school->addResultsSheet(mat, sheet);
        return mat;
    }

    struct Printed
    {
        QList<QStringList> first;  // page 1's pages
        QList<QStringList> second; // page 2's pages
        int requests = 0;
    };

    // The dialog's print for one pupil (or the level when mat is empty), the question answered.
    Printed print(const QString &mat, bool finalCard, ui::Button answer,
                  const QDate &printDate = {})
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            auto &w = dynamic_cast<TSC_Diag3001 &>(dialog);
            if (mat.isEmpty())
                w.Level->setChecked(true);
            else
                ASSERT_TRUE(w.Query1.locate(u("mat"), QVariantList{mat}));
            (finalCard ? w.Final : w.Preliminary)->setChecked(true);
            if (printDate.isValid())
                w.DateTimePicker1->setDate(printDate);
            script.answerMessage(answer);
            if (answer != ui::Button::Cancel)
                script.answerPreview().answerPreview();
            w.BitBtn2->click();
        });
        shell::mainCommands()->run(u("FicheSuivieClick"));
        EXPECT_EQ(script.remaining(), 0);
        Printed out;
        out.requests = int(script.requests().size());
        const QList<ui::Request> previews = [&] {
            QList<ui::Request> r;
            for (const ui::Request &q : script.requests())
                if (q.kind == ui::Request::Kind::Preview)
                    r << q;
            return r;
        }();
        if (previews.size() == 2) {
            out.first = previews[0].pages;
            out.second = previews[1].pages;
        }
        return out;
    }

    static QString joined(const QStringList &page) { return page.join(QLatin1Char('|')); }

    QString good, weak, repeater;
};

TEST_F(FollowUpCardTest, FinalCardOfOnePupil)
{
    const Printed p = print(good, true, ui::Button::Yes);
    ASSERT_EQ(p.first.size(), 1);
    ASSERT_EQ(p.second.size(), 1);
    const QString one = joined(p.first[0]);
    // Letters first: "أ" and his position among the letters wishes, as prepared (the stale 2
    // gone).
    EXPECT_TRUE(one.contains(u("الترتيب حسب الرغبة|أ|/|1|الأولى في التوجيه النهائي")))
        << one.toStdString();
    EXPECT_TRUE(one.contains(u("علوم و تكنولوجيا|2|آداب.|1|"))) << one.toStdString();
    EXPECT_TRUE(one.contains(u("معدل السنة 4م :|15.00"))) << one.toStdString();
    EXPECT_TRUE(one.contains(u("معدل القبول :|"))) << one.toStdString();
    EXPECT_TRUE(one.contains(u("الرمز :|") + good)) << one.toStdString();
    // The third year, then periods 1 and 2 filled, 3 to 5 labelled and empty in April.
    EXPECT_TRUE(one.contains(u("م.السنوي|15.00|15.00"))) << one.toStdString();
    for (int trim = 1; trim <= 5; ++trim) {
        EXPECT_TRUE(one.contains(orientation::followup::periodLabel(trim)))
            << trim << one.toStdString();
    }
    EXPECT_TRUE(one.contains(orientation::followup::periodLabel(2) + u("|15.00")));
    EXPECT_FALSE(one.contains(orientation::followup::periodLabel(3) + u("|15.00")));

    const QString two = joined(p.second[0]);
    EXPECT_TRUE(two.contains(u("أمين|بلال|19012340001"))) << two.toStdString();
    EXPECT_TRUE(two.contains(u("مستشار التوجيه|جذع مشترك آداب|مجلس القسم|جذع مشترك آداب")))
        << two.toStdString();
    EXPECT_TRUE(two.contains(u("مقبول (ة) في السنة 1 ثانوي في جذع مشترك :|"
                               "جذع مشترك علوم و تكنولوجيا|مؤسسة الإستقبال :|"
                               "ثانوية الأمير عبد القادر|")))
        << two.toStdString();
    EXPECT_FALSE(two.contains(u("|x|"))) << two.toStdString();
    // The positions the preparation stored, over the whole level: 15, 9, 8.
    EXPECT_EQ(school->value(u("Notes"), u("NumL"), {{"Mat", good}}).toInt(), 1);
    EXPECT_EQ(school->value(u("Notes"), u("NumL"), {{"Mat", repeater}}).toInt(), 2);
    EXPECT_EQ(school->value(u("Notes"), u("NumL"), {{"Mat", weak}}).toInt(), 3);
}

// "No" to the question: the proposals, not the final stream nor the school; a preliminary
// card keeps the averages' captions without their values.
TEST_F(FollowUpCardTest, PreliminaryWithoutFinalOrientation)
{
    const Printed p = print(good, false, ui::Button::No);
    ASSERT_EQ(p.first.size(), 1);
    ASSERT_EQ(p.second.size(), 1);
    const QString one = joined(p.first[0]);
    EXPECT_TRUE(one.contains(u("معدل السنة 4م :|معدل ش.ت.م :|معدل القبول :|الترتيب")))
        << one.toStdString();
    const QString two = joined(p.second[0]);
    EXPECT_TRUE(two.contains(u("مستشار التوجيه|جذع مشترك آداب"))) << two.toStdString();
    EXPECT_TRUE(two.contains(u("مقبول (ة) في السنة 1 ثانوي في جذع مشترك :|مؤسسة الإستقبال :|")))
        << two.toStdString();
    EXPECT_FALSE(two.contains(u("ثانوية الأمير عبد القادر"))) << two.toStdString();
}

// A repeating pupil: the repeat box ticked, no proposals, whatever the answer.
TEST_F(FollowUpCardTest, RepeatingPupil)
{
    const Printed p = print(repeater, true, ui::Button::Yes);
    ASSERT_EQ(p.second.size(), 1);
    const QString two = joined(p.second[0]);
    EXPECT_TRUE(two.contains(u("x|يعيد (تعيد) السنة الرابعة متوسط|يوجه (توجه) إلى التعليم المهني|"
                               "يوجه (توجه) إلى التكوين المهني")))
        << two.toStdString();
    EXPECT_TRUE(two.contains(u("مستشار التوجيه|مجلس القسم|"))) << two.toStdString();
    // Sciences first: "ع" and the sciences position.
    const QString one = joined(p.first[0]);
    EXPECT_TRUE(one.contains(u("الترتيب حسب الرغبة|ع|/|"))) << one.toStdString();
}

// The whole level: a card each, by decreasing stored admission key; Table1 given back.
TEST_F(FollowUpCardTest, WholeLevelByAdmissionKey)
{
    TData1 &d = *Data1;
    db::DataSource *master = d.Table1.masterSource();
    const QString order = d.Table1.indexFieldNames();
    const Printed p = print({}, true, ui::Button::Yes);
    ASSERT_EQ(p.first.size(), 3);
    ASSERT_EQ(p.second.size(), 3);
    const QStringList expected{weak, good, repeater}; // keys 16, 14.5, 12
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(joined(p.first[i]).contains(u("الرمز :|") + expected[i])) << i;
        EXPECT_TRUE(joined(p.second[i]).contains(QStringLiteral("1901234000%1").arg(
            i == 0 ? 2 : i == 1 ? 1 : 3)))
            << i << joined(p.second[i]).toStdString();
    }
    EXPECT_EQ(d.Table1.masterSource(), master);
    EXPECT_EQ(d.Table1.indexFieldNames(), order);
    EXPECT_TRUE(d.Table1.filter().isEmpty());
}

// The picker's date on the card: today when the dialog opens, the date chosen once changed.
TEST_F(FollowUpCardTest, PrintDate)
{
    const Printed today = print(good, true, ui::Button::Yes);
    ASSERT_EQ(today.second.size(), 1);
    EXPECT_TRUE(joined(today.second[0]).contains(u("التاريخ :|10/04/2025")))
        << joined(today.second[0]).toStdString();
    const Printed chosen = print(good, true, ui::Button::Yes, QDate(2025, 6, 24));
    ASSERT_EQ(chosen.second.size(), 1);
    EXPECT_TRUE(joined(chosen.second[0]).contains(u("التاريخ :|24/06/2025")))
        << joined(chosen.second[0]).toStdString();
    EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 6, 24));
}

// A print writes nothing, whatever changed since the preparation: prepared in June (periods 3
// to 5 filled), a mark changed since, printed in April, every table stays byte for byte and
// the cards show the prepared figures.
TEST_F(FollowUpCardTest, PrintingWritesNothing)
{
    orientation::followup::prepare(school->database(), QDate(2025, 6, 10));
    school->database().execSql(u("UPDATE Note_Lig SET A1 = 4, B1 = 4, C1 = 4 WHERE Mat = :m"),
                               {{u("m"), good}});
    const QByteArray before = school->dump();
    struct Case
    {
        const char *what;
        QString mat;
        bool finalCard;
        ui::Button answer;
        int cards;
    };
    const Case cases[] = {
        {"one pupil, final, yes", good, true, ui::Button::Yes, 1},
        {"one pupil, preliminary, no", good, false, ui::Button::No, 1},
        {"the whole level", {}, true, ui::Button::Yes, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Printed p = print(c.mat, c.finalCard, c.answer);
        ASSERT_EQ(p.first.size(), c.cards);
        EXPECT_TRUE(school->dump() == before);
        if (!c.mat.isEmpty()) {
            // Term 1 as prepared (15, not the 4 typed since), and the June periods kept.
            const QString one = joined(p.first[0]);
            EXPECT_TRUE(one.contains(orientation::followup::periodLabel(1) + u("|15.00")))
                << one.toStdString();
            EXPECT_TRUE(one.contains(orientation::followup::periodLabel(3) + u("|15.00")))
                << one.toStdString();
        }
    }
}

// Cancel prints nothing and changes nothing.
TEST_F(FollowUpCardTest, CancelPrintsNothing)
{
    const QByteArray before = school->dump();
    const Printed p = print(good, true, ui::Button::Cancel);
    EXPECT_TRUE(p.first.isEmpty());
    EXPECT_EQ(p.requests, 2); // the dialog and the question
    EXPECT_TRUE(school->dump() == before);
    EXPECT_TRUE(Data1->Table1.filter().isEmpty());
}

// Without the guidance table the code prints empty and the card prints otherwise.
TEST_F(FollowUpCardTest, NoGuidanceTable)
{
    QFile::remove(orientation::guidance::tableFile());
    const Printed p = print(good, true, ui::Button::Yes);
    ASSERT_EQ(p.second.size(), 1);
    const QString two = joined(p.second[0]);
    EXPECT_FALSE(two.contains(u("1901234"))) << two.toStdString();
    EXPECT_TRUE(two.contains(u("أمين|بلال|الجذع"))) << two.toStdString();
}

} // namespace
