// The certificate-exam registration request and information sheet, and the wish cards, as the
// pupil print dialog prints them.
#include "data/Data1.h"
#include "platform/report/Page.h"
#include "platform/report/Report.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Diag301.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class ExamCardsTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(1, 1);
        school->addLevel(4, 2);
        school->addClass(1, 1);
        school->addClass(4, 1);
        school->addClass(4, 2);
        school->database().execSql(
            u("update Societe set Nom=:n, Wilaya=:w, Commune=:c, Direct=:d"),
            {{"n", u("متوسطة الأمير")}, {"w", u("قسنطينة")}, {"c", u("الخروب")},
             {"d", u("بن صالح")}});
        school->database().execSql(u("update Prefers set Examant=:e"), {{"e", u("باتنة")}});
        // Class 4.1: codes in another order than the family names.
        pupil(u("سعدي"), u("أمين"), 1, 110,
              {{"Dtness", QDate(2010, 3, 7)}, {"Lieuness", u("وهران")}, {"Note5", 31},
               {"Adresse", u("حي النصر")}});
        pupil(u("بوزيد"), u("ليلى"), 1, 80,
              {{"Sex", u("أنثى")}, {"Ness", u("A")}, {"Dtness", QVariant()},
               {"AnnNess", 2009}, {"Lieuness", u("باتنة")}, {"Note5", 5},
               {"Adresse", u("شارع الحرية")}});
        pupil(u("حمدي"), u("ياسين"), 1, 90, {});
        pupil(u("زروقي"), u("نادية"), 1, QVariant(), {{"Sex", u("أنثى")}});
        pupil(u("عيسى"), u("رضا"), 2, QVariant(), {});
        // Another level's pupil with a results sheet: never offered.
        const QString other = school->addPupil({{"Nom", u("مالك")}});
        school->addResultsSheet(other);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void pupil(const QString &nom, const QString &prenom, int numClass, const QVariant &option,
               const testsupport::Row &more)
    {
        testsupport::Row row{{"Niv", 4}, {"NumClass", numClass}, {"Nom", nom},
                             {"Prenom", prenom}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        const QString mat = school->addPupil(row);
        school->addResultsSheet(mat, {{"N_DesisFinal", option}});
    }

    // Runs a menu entry; drive() works the dialog, then it is cancelled. The previews made.
    QList<QList<QStringList>> entry(const char *handler,
                                    const std::function<void(TSC_Diag301 &)> &drive,
                                    int previews)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel,
                           [&](QDialog &d) { drive(dynamic_cast<TSC_Diag301 &>(d)); });
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
        shell::mainCommands()->run(u(handler));
        QList<QList<QStringList>> pages;
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                pages << r.pages;
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
        }
        return pages;
    }

    static void atClass(int niv, int numClass)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{niv, numClass}));
    }

    static void atPupil(const char *nom)
    {
        ASSERT_TRUE(Data1->eleves.locate(u("Nom"), u(nom)));
    }

    // The datasets as every command leaves them.
    static void expectNeutral()
    {
        TData1 &d = *Data1;
        EXPECT_TRUE(d.Divs.filter().isEmpty());
        EXPECT_TRUE(d.Table1.filter().isEmpty());
        EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
    }

    static QString text(const QStringList &page) { return page.join(QLatin1Char('|')); }
};

TEST_F(ExamCardsTest, TheTwoEntriesAreWired)
{
    for (const char *handler : {"inscClick", "N42Click"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
}

// One pupil: his request page, then the information sheet; his fields, the school's, the
// print date chosen in the dialog.
TEST_F(ExamCardsTest, RegistrationOfOnePupil)
{
    const auto pages = entry("inscClick",
                             [](TSC_Diag301 &d) {
                                 // Only the fourth year is offered.
                                 EXPECT_EQ(Data1->Divs.recordCount(), 1);
                                 EXPECT_EQ(Data1->Divs.field(u("Niv")).asInteger(), 4);
                                 d.DateTimePicker1->setDate(QDate(2025, 3, 2));
                                 atClass(4, 1);
                                 atPupil("سعدي");
                                 d.BitBtn1->click();
                                 EXPECT_TRUE(Data1->Table1.filter().isEmpty());
                             },
                             2);
    expectNeutral();
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(pages[0].size(), 1);
    const QStringList &request = pages[0][0];
    for (const char *expected :
         {"الجمهورية الجزائرية الديمقراطية الشعبية", "الديوان الوطني للإمتحانات و المسابقات",
          "طلب التسجيل في إمتحان شهادة التعليم المتوسط دورة جوان 2025", "إطار خاص بالإدارة",
          "قسنطينة", "متوسطة الأمير", "سعدي", "أمين", "07", "03", "2010", "وهران", "وهران",
          "حي النصر", "جزائرية", "ذكر", "التعليم عن بعد", "بطاقة الكفاءة أو عدم الكفاءة لاجتياز "
          "اختبار التربية البدنية والرياضية", "توقيع المترشح(ة)", "الخروب", "02/03/2025",
          "ختم و إمضاء رئيس المؤسسة", "بن صالح"})
        EXPECT_TRUE(request.contains(u(expected))) << expected;
    // The birth wilaya (31) as well as the birth place.
    EXPECT_EQ(request.count(u("وهران")), 2);
    EXPECT_FALSE(text(request).contains(u("ليلى")));

    ASSERT_EQ(pages[1].size(), 1);
    const QStringList &sheet = pages[1][0];
    for (const char *expected :
         {"خاص بالمترشحين الأحرار", "تكوين الملف", "2 - شهادة الميلاد",
          "للتعليم و التكوين عن بعد  (تقدم النسخة الأصلية للشهادة و لا تقبل النسخ المصورة)",
          "5 - تدفع رسوم الإمتحان  (2000 د.ج)  لدى المؤسسة التي تعينها مديرية التربية"})
        EXPECT_TRUE(sheet.contains(u(expected))) << expected;
}

// A pupil born in a known year only: the year box alone is filled.
TEST_F(ExamCardsTest, RegistrationWithTheBirthYearOnly)
{
    const auto pages = entry("inscClick",
                             [](TSC_Diag301 &d) {
                                 atClass(4, 1);
                                 atPupil("بوزيد");
                                 d.BitBtn1->click();
                             },
                             2);
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(pages[0].size(), 1);
    const QStringList &request = pages[0][0];
    const qsizetype day = request.indexOf(u("اليوم"));
    ASSERT_GE(day, 0);
    // Day and month boxes empty: the captions follow each other, then the year.
    EXPECT_EQ(request.mid(day, 4),
              (QStringList{u("اليوم"), u("الشهر"), u("السنة"), u("2009")}));
    EXPECT_TRUE(request.contains(u("باتنة")));
    EXPECT_TRUE(request.contains(u("أنثى")));
}

// A class: every request in family-name order, then as many identical sheets; the order of
// the results sheets is put back.
TEST_F(ExamCardsTest, RegistrationOfAClassInFamilyNameOrder)
{
    const auto pages = entry("inscClick",
                             [](TSC_Diag301 &d) {
                                 atClass(4, 1);
                                 d.Classe->setChecked(true);
                                 d.BitBtn1->click();
                                 EXPECT_EQ(Data1->Table1.indexFieldNames().toLower(),
                                           u("niv;numclass;mat"));
                             },
                             2);
    expectNeutral();
    ASSERT_EQ(pages.size(), 2);
    const QStringList names = {u("بوزيد"), u("حمدي"), u("زروقي"), u("سعدي")};
    ASSERT_EQ(pages[0].size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(pages[0][i].contains(names[i])) << i;
        for (int j = 0; j < names.size(); ++j) {
            if (j != i) {
                EXPECT_FALSE(pages[0][i].contains(names[j])) << i << " " << j;
            }
        }
        EXPECT_FALSE(pages[0][i].contains(u("عيسى")));
    }
    ASSERT_EQ(pages[1].size(), names.size());
    for (const QStringList &sheet : pages[1])
        EXPECT_EQ(sheet, pages[1][0]);
}

// Which option of each line is crossed out: the optional subject leaves "معني" on its own
// line only; the other kinds of preparation and both handicaps are always crossed out.
TEST_F(ExamCardsTest, OptionsCrossedOutByTheOptionalSubject)
{
    struct Case
    {
        const char *nom;
        // Lines 3 (Amazigh), 4 (plastic arts), 5 (music): is "معني" left?
        bool concerned[3];
    };
    const Case cases[] = {{"سعدي", {true, false, false}},
                          {"بوزيد", {false, true, false}},
                          {"حمدي", {false, false, true}},
                          {"زروقي", {false, false, false}}};
    for (const Case &c : cases) {
        entry("inscClick",
              [&](TSC_Diag301 &) {
                  atClass(4, 1);
                  atPupil(c.nom);
                  TData1 &d = *Data1;
                  d.Table1.setFilter(u("Mat=") + u("'") + d.eleves.field(u("Mat")).asString()
                                     + u("'"));
                  std::unique_ptr<report::Report> form =
                      pupils::makeReportForm(u("TSC_Etat111.QuickRep3"));
                  ASSERT_TRUE(form);
                  ASSERT_EQ(form->pageCount(), 1);
                  const report::Page &page = form->pages()[0];
                  // Each option with whether a slash crosses it, from the top of the page.
                  QList<std::pair<QString, bool>> options;
                  for (const report::PageItem &item : page.items) {
                      if (item.kind != report::PageItem::Kind::Text)
                          continue;
                      bool crossed = false;
                      for (const report::PageItem &line : page.items) {
                          if (line.kind == report::PageItem::Kind::Line
                              && item.rect.contains(line.rect.normalized().center())
                              && line.rect.normalized().height() > 1)
                              crossed = true;
                      }
                      options << std::pair{item.text, crossed};
                  }
                  const auto crossedOf = [&](const QString &option) {
                      QList<bool> out;
                      for (const auto &[t, crossed] : options) {
                          if (t == option)
                              out << crossed;
                      }
                      return out;
                  };
                  QList<bool> yes;
                  QList<bool> no;
                  for (bool concerned : c.concerned) {
                      yes << !concerned;
                      no << concerned;
                  }
                  EXPECT_EQ(crossedOf(u("معني")), yes) << c.nom;
                  EXPECT_EQ(crossedOf(u("غير معني")), no) << c.nom;
                  EXPECT_EQ(crossedOf(u("متمدرس")), QList<bool>{false});
                  for (const char *always : {"حـر", "خاص", "التعليم عن بعد", "مكفوف", "حركية"})
                      EXPECT_EQ(crossedOf(u(always)), QList<bool>{true}) << always;
                  d.Table1.setFilter(QString());
              },
              0);
    }
}

// The wish card: the dialog adapted; one pupil gives one card, a class of four two pages of
// two; the datasets left as before.
TEST_F(ExamCardsTest, WishCardsForAPupilAndForAClass)
{
    const auto pages = entry("N42Click",
                             [](TSC_Diag301 &d) {
                                 EXPECT_EQ(Data1->Divs.recordCount(), 1);
                                 EXPECT_EQ(d.Classe->text(), u("المستوى"));
                                 EXPECT_TRUE(d.DBLookupComboBox1->isHidden());
                                 EXPECT_EQ(Data1->Table1.masterSource(), &Data1->S_classes);
                                 d.DateTimePicker1->setDate(QDate(2025, 4, 20));
                                 atClass(4, 1);
                                 atPupil("سعدي");
                                 d.BitBtn1->click();
                                 EXPECT_TRUE(Data1->Table1.filter().isEmpty());
                                 d.Classe->setChecked(true);
                                 d.BitBtn1->click();
                             },
                             2);
    expectNeutral();
    ASSERT_EQ(pages.size(), 2);
    // One card: the pupil once, the heading once.
    ASSERT_EQ(pages[0].size(), 1);
    const QStringList &card = pages[0][0];
    EXPECT_EQ(card.count(u("الجمهورية الجزائرية الديمقراطية الشعبية")), 1);
    for (const char *expected :
         {"دورة جوان", "2025", "باتنة", "سعدي", "أمين", "4.م.1", "2010/03/07", "وهران",
          "معدل القبول =", "جذع مشترك علوم وتكنولوجية", "تكوين مهني", "ت.موسيقية", "20/04/2025",
          "إمضاء الولي", "فإنك ستوجه حسب رغبتك الثانية"})
        EXPECT_TRUE(card.contains(u(expected))) << expected;
    // Four cards over two pages.
    ASSERT_EQ(pages[1].size(), 2);
    EXPECT_EQ(pages[1][0].count(u("الجمهورية الجزائرية الديمقراطية الشعبية")), 2);
    EXPECT_EQ(pages[1][1].count(u("الجمهورية الجزائرية الديمقراطية الشعبية")), 2);
    for (const char *nom : {"بوزيد", "حمدي", "زروقي", "سعدي"}) {
        EXPECT_EQ(text(pages[1][0]).count(u(nom)) + text(pages[1][1]).count(u(nom)), 1) << nom;
    }
    EXPECT_FALSE(text(pages[1][0]).contains(u("عيسى")));
}

// Three cards: two on the first page, the third alone on the second, in its first column.
TEST_F(ExamCardsTest, ThreeWishCardsTakeTwoPages)
{
    entry("N42Click",
          [](TSC_Diag301 &) {
              atClass(4, 1);
              TData1 &d = *Data1;
              d.Table1.setFilter(u("N_DesisFinal>0"));
              ASSERT_EQ(d.Table1.recordCount(), 3);
              std::unique_ptr<report::Report> form =
                  pupils::makeReportForm(u("TSC_Etat361.QuickRep2"));
              ASSERT_TRUE(form);
              ASSERT_EQ(form->pageCount(), 2);
              const report::Page &last = form->pages()[1];
              EXPECT_EQ(last.texts().count(u("الجمهورية الجزائرية الديمقراطية الشعبية")), 1);
              // The first column stands at the start side: the right of the page.
              for (const report::PageItem &item : last.items)
                  EXPECT_GT(item.rect.left(), last.size.width() / 2) << item.text.toStdString();
              d.Table1.setFilter(QString());
          },
          0);
}

// The chooser closed without a card: nothing printed, the datasets given back all the same.
TEST_F(ExamCardsTest, WishCardChooserCancelled)
{
    EXPECT_TRUE(entry("N42Click",
                      [](TSC_Diag301 &) {
                          EXPECT_FALSE(Data1->Divs.filter().isEmpty());
                          EXPECT_EQ(Data1->Table1.masterSource(), &Data1->S_classes);
                      },
                      0)
                    .isEmpty());
    expectNeutral();
}

} // namespace
