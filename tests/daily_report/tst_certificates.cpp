#include "daily_report/Dialog1.h"
#include "daily_report/ElvAbs1.h"
#include "daily_report/ElvSertef1.h"
#include "daily_report/Etat071.h"
#include "data/CertificateNumbers.h"
#include "platform/report/Report.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "tests/daily_report/QuenilTest.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using daily_report::Dialog1;

class CertificatesTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        school->database().execSql(QStringLiteral("DELETE FROM Divs"));
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->database().execSql(
            QStringLiteral("update Societe set Nom=:n, Commune=:c, Wilaya=:w, Direct=:d"),
            {{QStringLiteral("n"), u("متوسطة الأمير")}, {QStringLiteral("c"), u("بوفاريك")},
             {QStringLiteral("w"), u("البليدة")}, {QStringLiteral("d"), u("مراد سليماني")}});
        for (int i = 1; i <= 5; ++i) {
            pupils << school->addPupil({{"Nom", u("لقب") + QString::number(i)},
                                        {"Prenom", u("إسم")},
                                        {"NomFr", u("NOM") + QString::number(i)},
                                        {"PrenomFr", u("PRENOM")},
                                        {"Ordre", 10 + i}});
        }
        other = school->addPupil({{"NumClass", 2}, {"Nom", u("آخر")}});
    }

    void start()
    {
        ASSERT_EQ(startQuenil(), QString());
        ASSERT_NE(Dialog1, nullptr);
        ASSERT_TRUE(data().Divs.locate(QStringLiteral("Niv"), 1));
        ASSERT_TRUE(data().classes.locate(QStringLiteral("Niv;NumClass"), QVariantList{1, 1}));
    }

    void setCounter(const QVariant &num)
    {
        school->database().execSql(QStringLiteral("update Societe set Num=:n"),
                                   {{QStringLiteral("n"), num}});
    }

    QVariant counter() { return school->value(QStringLiteral("Societe"), QStringLiteral("Num")); }

    // One print through the dialog: the whole class or the current pupil.
    QList<QStringList> print(bool wholeClass, std::function<void(daily_report::TDialog1 &)> more = {})
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
            EXPECT_EQ(Dialog1->ch1->text(), u("التلميذ"));
            EXPECT_EQ(Dialog1->ch2->text(), u("كل القسم"));
            (wholeClass ? Dialog1->ch2 : Dialog1->ch1)->setChecked(true);
            if (more)
                more(*Dialog1);
            Dialog1->OK->click();
        });
        script.answerPreview();
        daily_report::printCertificates();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(Dialog1->ch1->text(), u("تحديد"));
        return script.requests().size() == 2 ? script.requests()[1].pages : QList<QStringList>{};
    }

    // The certificate numbers printed, in print order: the text after each "الرقم :".
    static QStringList numbers(const QList<QStringList> &pages)
    {
        QStringList found;
        for (const QStringList &page : pages) {
            for (int i = 0; i + 1 < page.size(); ++i) {
                if (page[i] == QString::fromUtf8("الرقم :"))
                    found << page[i + 1];
            }
        }
        return found;
    }

    static QStringList range(int first, int count)
    {
        QStringList all;
        for (int n = first; n < first + count; ++n)
            all << QString::number(n);
        return all;
    }

    QStringList pupils;
    QString other;
};

TEST_F(CertificatesTest, NumbersOfTwoPrintsFollowEachOtherFromTheCounter)
{
    setCounter(120);
    start();
    const QList<QStringList> first = print(true);
    EXPECT_EQ(first.size(), 3); // two to a sheet
    EXPECT_EQ(numbers(first), range(120, 5));
    EXPECT_EQ(counter().toInt(), 125);
    // A second print of the same class goes on after them.
    EXPECT_EQ(numbers(print(true)), range(125, 5));
    EXPECT_EQ(counter().toInt(), 130);
    // One pupil: one number.
    ASSERT_TRUE(data().eleves.locate(QStringLiteral("Mat"), pupils[2]));
    const QList<QStringList> one = print(false);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(numbers(one), QStringList{u("130")});
    EXPECT_TRUE(one[0].contains(u("لقب3")));
    EXPECT_FALSE(one[0].contains(u("لقب2")));
    EXPECT_EQ(counter().toInt(), 131);
    // The pupils are given back, on the pupil.
    EXPECT_EQ(data().eleves.recordCount(), 5);
    EXPECT_EQ(data().eleves.field(QStringLiteral("Mat")).asString(), pupils[2]);
    EXPECT_EQ(data().eleves.filter(), QString());
}

TEST_F(CertificatesTest, AnotherCopyPrintingInBetweenNeverGetsTheSameNumbers)
{
    setCounter(40);
    start();
    EXPECT_EQ(numbers(print(true)), range(40, 5));
    // Another copy of the program on the same school takes three.
    db::Database another(QStringLiteral("another"), school->dataFolder());
    another.open();
    EXPECT_EQ(data::takeCertificateNumbers(another, 3), std::optional<qint64>(45));
    // The dialog shows the counter as it stands, and this copy goes on after the other's.
    QString shown;
    EXPECT_EQ(numbers(print(true, [&](daily_report::TDialog1 &dialog) {
                  shown = dialog.DBEdit1->text();
              })),
              range(48, 5));
    EXPECT_EQ(shown, u("48"));
    EXPECT_EQ(counter().toInt(), 53);
}

TEST_F(CertificatesTest, TakingNumbers)
{
    struct Case
    {
        QVariant stored;
        int count;
        std::optional<qint64> first;
        QVariant after;
    };
    const Case cases[] = {
        {120, 30, 120, 150},
        {1, 1, 1, 2},
        {QVariant(), 5, std::nullopt, QVariant()}, // no counter: no numbers, nothing stored
        {7, 0, 7, 7},                              // nothing to print: nothing taken
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString() + " " + std::to_string(c.count));
        setCounter(c.stored);
        EXPECT_EQ(data::takeCertificateNumbers(school->database(), c.count), c.first);
        EXPECT_EQ(counter(), c.after);
    }
}

TEST_F(CertificatesTest, WithoutACounterTheCertificatesCarryNoNumber)
{
    setCounter(QVariant());
    start();
    const QList<QStringList> pages = print(true);
    ASSERT_EQ(pages.size(), 3);
    for (const QString &n : numbers(pages))
        EXPECT_FALSE(n.toInt() > 0) << n.toStdString();
    EXPECT_TRUE(counter().isNull());
}

TEST_F(CertificatesTest, TheCertificateReadsThePupilTheSchoolAndThePreparer)
{
    school->database().execSql(
        QStringLiteral("update Eleves set Ness='A', AnnNess=2011, Lieuness=:l where Mat=:m"),
        {{QStringLiteral("l"), u("البليدة")}, {QStringLiteral("m"), pupils[0]}});
    school->insert(QStringLiteral("charges"), {{"Num", 1}, {"Nom", u("الكاتب العام")}});
    school->insert(QStringLiteral("charges"), {{"Num", 2}, {"Nom", u("المستشار")}});
    setCounter(9);
    start();
    ASSERT_TRUE(data().eleves.locate(QStringLiteral("Mat"), pupils[0]));
    const QList<QStringList> pages = print(false, [](daily_report::TDialog1 &dialog) {
        emit dialog.DBLookupComboBox1->keyChosen(2);
    });
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].join(u("|"));
    for (const QString &expected :
         {u("الجمهورية الجزائرية الديمقراطية الشعبية"), u("وزارة التربية الوطنية"),
          u("مديريـــة التربيـــة"), u("البليدة"), u("متوسطة الأمير"), u("بوفاريك"),
          u("شهادة مدرسية"), u("الرقم :|9|2024-2025"), u("رمز التلميذ :|") + pupils[0],
          u("اللقب :|لقب1"), u("الإسم :|إسم"), u("تاريخ الإزدياد :|2011|البليدة"),
          u("يتـــــابــــع دراستــــه بالمـــؤسســــة"), u("السنة الدراسية :|2024-2025"),
          u("القسم :|1.م.1"), u("رقم التسجيل :|11"), u("أنجزت من طرف :|المستشار"),
          u("المــــــديــــر"), u("مراد سليماني"), u("الكتابة السابقة للإسم و اللقب :"),
          u("NOM1  PRENOM"),
          u("في :|") + QDate::currentDate().toString(u("yyyy/MM/dd"))})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
}

TEST_F(CertificatesTest, NoPreparerLeavesTheLineEmpty)
{
    start();
    ASSERT_TRUE(data().charges.isEmpty());
    const QList<QStringList> pages = print(false);
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    const qsizetype at = page.indexOf(u("أنجزت من طرف :"));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(at + 1 == page.size() || page[at + 1] != u("الكاتب العام"));
}

TEST_F(CertificatesTest, ANumberTypedIsStoredOnOkAndDroppedOnCancel)
{
    setCounter(10);
    start();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &) {
        daily_report::DataModule1->Societe.edit();
        daily_report::DataModule1->Societe.field(QStringLiteral("Num")).setValue(500);
        Dialog1->Cancel->click();
    });
    daily_report::printCertificates();
    EXPECT_EQ(script.requests().size(), 1); // nothing printed
    EXPECT_EQ(counter().toInt(), 10);
    EXPECT_FALSE(daily_report::DataModule1->Societe.isEditing());

    EXPECT_EQ(numbers(print(false, [](daily_report::TDialog1 &) {
                  daily_report::DataModule1->Societe.edit();
                  daily_report::DataModule1->Societe.field(QStringLiteral("Num")).setValue(500);
              })),
              QStringList{u("500")});
    EXPECT_EQ(counter().toInt(), 501);
}

TEST_F(CertificatesTest, TheWindowsPrintAndCloseAfterwards)
{
    setCounter(1);
    start();
    ASSERT_TRUE(main().SCButton8->isEnabled());
    ui::ScriptedInteraction script;
    // The certificates window: print, then it closes (its modal answer is the close).
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &) {
        ASSERT_TRUE(daily_report::ElvSertef1->SCButton1->isEnabled());
        daily_report::ElvSertef1->SCButton1->click();
    });
    script.answerModal(ui::ModalResult::Ok, [](QDialog &) { Dialog1->OK->click(); });
    script.answerPreview();
    main().SCButton8->click();
    ASSERT_EQ(script.requests().size(), 3);
    EXPECT_EQ(script.requests()[0].window, u("TElvSertef1"));
    EXPECT_EQ(script.requests()[1].window, u("TDialog1"));
    EXPECT_EQ(numbers(script.requests()[2].pages), QStringList{u("1")});

    // From the absences window, the dialog cancelled: no print, and the window closes too.
    ui::ScriptedInteraction fromAbsences;
    fromAbsences.answerModal(ui::ModalResult::Cancel, [](QDialog &) {
        daily_report::ElvAbs1->SCButton1->click();
    });
    fromAbsences.answerModal(ui::ModalResult::Cancel);
    main().SpeedButton8->click();
    ASSERT_EQ(fromAbsences.requests().size(), 2);
    EXPECT_EQ(fromAbsences.requests()[1].window, u("TDialog1"));
    EXPECT_EQ(counter().toInt(), 2);
}

} // namespace
