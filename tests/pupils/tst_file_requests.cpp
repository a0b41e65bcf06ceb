// The letters asking previous schools for the school files of pupils admitted here, and the
// summons of a pupil's parents.
#include "MovesTest.h"

#include "platform/ui/DateEdit.h"
#include "pupils/Entrees1.h"
#include "pupils/SC_Diag441.h"
#include "pupils/SC_Diag801.h"
#include "pupils/eleve1.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Prepares six admissions in mixed surname order: three from school 3, one from school 5, one with
// school 0 and one with none. The helpers open the admissions window on all of them, find a print
// button by its caption and run it through the years dialog to the preview.
class FileRequestsTest : public MovesTest
{
protected:
    void SetUp() override
    {
        MovesTest::SetUp();
        school->insert(u("Cem"), {{"Num", 3}, {"Label", u("متوسطة النور")}});
        school->insert(u("Cem"), {{"Num", 5}, {"Label", u("متوسطة الفتح")}});
        admission("زيتوني", "أمين", 3, 2, 1);
        admission("بلعيد", "سارة", 3, 3, 2);
        admission("حمدي", "علي", 3, 2, 2);
        admission("مراد", "نبيل", 5, 4, 1);
        // The last two admissions share the first name مدرسة, which appears in no school label, so
        // one search for that word tells whether either of them was printed.
        admission("بدون", "مدرسة", 0, 2, 1);
        admission("فارغ", "مدرسة", QVariant(), 2, 1);
    }

    // The previous school is a QVariant so that a null can be stored as well as a number. The
    // other fields are the same for all admissions.
    void admission(const char *nom, const char *prenom, const QVariant &from, int niv,
                   int numClass)
    {
        school->insert(u("Entrees"), {{"Niv", niv}, {"NumClass", numClass}, {"Nom", u(nom)},
                                      {"Prenom", u(prenom)}, {"DernierEts", from},
                                      {"Sys", 1}, {"Sys0", 0}, {"Valid", false},
                                      {"DateEntree", QDate(2024, 11, 15)}});
    }

    // RadioAll is chosen so that the view holds all six admissions whatever their dates. Later
    // tests count on that number.
    TEntrees1 &open()
    {
        EXPECT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(u("Scol05Click"));
        EXPECT_NE(Entrees1, nullptr);
        Entrees1->RadioAll->click();
        return *Entrees1;
    }

    // Searches the window's own list of print buttons. ADD_FAILURE is used because, unlike an
    // ASSERT, it is allowed in a function that returns a value; it reports the caption that was
    // not found.
    QPushButton *button(const char *caption)
    {
        for (QPushButton *b : Entrees1->printButtons) {
            if (b->text() == u(caption))
                return b;
        }
        ADD_FAILURE() << caption;
        return nullptr;
    }

    // The years dialog answered with two years (presets recorded), then the preview's pages.
    QList<QStringList> print(QPushButton *b, QStringList &presets)
    {
        // The proposed years are read before they are overwritten, so the caller can check both
        // what was offered and what was printed. The answers follow the order of the windows,
        // dialog then preview.
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &d) {
            auto &years = dynamic_cast<TSC_Diag801 &>(d);
            presets << years.Edit1->text() << years.Edit2->text();
            years.Edit1->setText(u("2023"));
            years.Edit2->setText(u("2024"));
        });
        script.answerPreview();
        b->click();
        // Request 0 is the dialog and request 1 the preview. With any other number of requests the
        // list is empty, so the caller's check on the page count fails before a page is read.
        return script.requests().size() == 2 ? script.requests()[1].pages
                                             : QList<QStringList>{};
    }
};

// One letter per previous school with admissions here, its pupils by surname; none for an
// empty or zero school.
TEST_F(FileRequestsTest, OneLetterPerPreviousSchool)
{
    open();
    QStringList presets;
    const QList<QStringList> pages = print(button("طلب ملف"), presets);
    // The proposed years are those of the current school year, 2024-2025. The letter must carry
    // the years typed in instead, hence the later search for 2023.
    EXPECT_EQ(presets, (QStringList{u("2024"), u("2025")}));
    // Two pages for schools 3 and 5. The admissions with a zero or empty school add none.
    ASSERT_EQ(pages.size(), 2);
    const QString first = pages[0].join(u("|"));
    const QString second = pages[1].join(u("|"));
    EXPECT_TRUE(first.contains(u("متوسطة النور")));
    EXPECT_TRUE(second.contains(u("متوسطة الفتح")));
    for (const QString &text : {u("طلب ملف مدرسي"), u("2023"), u("2024"), u("اللقب و الإسم")})
        EXPECT_TRUE(first.contains(text)) << text.toStdString();
    // The three pupils of school 3 in surname order, with their classes.
    const int a = int(pages[0].indexOf(u("بلعيد  سارة")));
    const int b = int(pages[0].indexOf(u("حمدي  علي")));
    const int c = int(pages[0].indexOf(u("زيتوني  أمين")));
    // indexOf gives -1 for a text that is not there. Once the first position is known to be 0 or
    // more, the two comparisons also prove that the other names were found.
    ASSERT_GE(a, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Each pupil's class is the text that follows his name on the page, so position a + 1 holds
    // the class of the first one.
    EXPECT_EQ(pages[0].at(a + 1), u("3.م.2"));
    EXPECT_EQ(pages[0].at(c + 1), u("2.م.1"));
    EXPECT_FALSE(first.contains(u("مراد")));
    EXPECT_TRUE(second.contains(u("مراد  نبيل")));
    EXPECT_TRUE(second.contains(u("4.م.1")));
    for (const QStringList &page : pages)
        EXPECT_FALSE(page.join(u("|")).contains(u("مدرسة")));
}

TEST_F(FileRequestsTest, CancellingTheYearsPrintsNothing)
{
    open();
    for (const char *caption : {"طلب ملف", "طلب فردي"}) {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel);
        button(caption)->click();
        // A single request means that the dialog was shown and no preview came after it.
        EXPECT_EQ(script.requests().size(), 1u) << caption;
    }
}

// The letter of the admission selected only, to its own school; the window's view and row
// come back.
TEST_F(FileRequestsTest, LetterForTheAdmissionSelected)
{
    // School 3 has three admissions, so the page must hold the selected pupil and leave out
    // زيتوني, who comes from the same school.
    TEntrees1 &w = open();
    ASSERT_TRUE(Data1->Entrees.locate(u("Nom"), u("حمدي")));
    QStringList presets;
    const QList<QStringList> pages = print(button("طلب فردي"), presets);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].join(u("|"));
    EXPECT_TRUE(text.contains(u("متوسطة النور")));
    EXPECT_TRUE(text.contains(u("حمدي  علي")));
    EXPECT_TRUE(text.contains(u("2.م.2")));
    EXPECT_FALSE(text.contains(u("زيتوني")));
    // Printing one letter must not leave the window narrowed to one record: the same row is
    // current, all six admissions are listed and the view button is unchanged.
    EXPECT_EQ(Data1->Entrees.field(u("Nom")).asString(), u("حمدي"));
    EXPECT_EQ(Data1->Entrees.recordCount(), 6);
    EXPECT_TRUE(w.RadioAll->isChecked());
}

// The summons of a girl's parents: two copies with the day, time, reason and number given,
// the day kept in the print-date record.
TEST_F(FileRequestsTest, SummonsOfTheParents)
{
    // The second pupil is in the same class, so a summons printed for the whole class and not for
    // the selected pupil would show his name.
    pupil(u("24/0007"), 2, 1, 7, 7,
          {{"Nom", u("قاسمي")}, {"Prenom", u("ليلى")}, {"Sex", u("أنثى")},
           {"Resp", u("قاسمي محمد")}});
    pupil(u("24/0008"), 2, 1, 8, 8, {{"Nom", u("آخر")}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::mainCommands()->run(u("Fichier06Click"));
    ASSERT_NE(eleve1, nullptr);
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Divs.locate(u("Niv"), 2));
    ASSERT_TRUE(d.classes.locate(u("Niv;NumClass"), QVariantList{2, 1}));
    ASSERT_TRUE(d.eleves.locate(u("Mat"), u("24/0007")));
    // The filter is kept to be compared after printing, because the list has to come back to the
    // same pupils and the same row.
    const QString filter = d.eleves.filter();

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dlg) {
        auto &s = dynamic_cast<TSC_Diag441 &>(dlg);
        EXPECT_EQ(s.windowTitle(), u("إستدعاء"));
        s.DateTimePicker1->setDate(QDate(2024, 12, 2));
        s.Edit2->setText(u("10:00"));
        s.Edit3->setText(u("كثرة الغيابات"));
        s.Edit1->setText(u("45"));
    });
    script.answerPreview();
    eleve1->b7->click();
    ASSERT_EQ(script.requests().size(), 2u);
    const QList<QStringList> pages = script.requests()[1].pages;
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    // Both copies are on one page, so each text is expected twice. The count compares whole texts,
    // not parts of them; the word for daughter follows from the sex stored for the pupil.
    EXPECT_EQ(page.count(u("إستدعاء")), 2);
    EXPECT_EQ(page.count(u("إبنتكم")), 2);
    EXPECT_EQ(page.count(u("45")), 2);
    EXPECT_EQ(page.count(u("10:00")), 2);
    EXPECT_EQ(page.count(u("كثرة الغيابات")), 2);
    EXPECT_EQ(page.count(u("قاسمي ليلى")), 2);
    EXPECT_EQ(page.count(u("02/12/2024")), 2);
    EXPECT_EQ(page.count(u("قاسمي محمد")), 2);
    EXPECT_FALSE(page.join(u("|")).contains(u("آخر")));
    // The day typed in the dialog, 2 December, is kept in the IMP record as well as printed.
    EXPECT_EQ(d.IMP.field(u("Datecoop2")).asDate(), QDate(2024, 12, 2));
    EXPECT_EQ(d.eleves.filter(), filter);
    EXPECT_EQ(d.eleves.field(u("Mat")).asString(), u("24/0007"));

    // Cancelled: nothing printed, nothing stored.
    ui::ScriptedInteraction cancelled;
    cancelled.answerModal(ui::ModalResult::Cancel);
    eleve1->b7->click();
    // Only the dialog was shown, and the stored day is still the one from the first printing.
    EXPECT_EQ(cancelled.requests().size(), 1u);
    EXPECT_EQ(d.IMP.field(u("Datecoop2")).asDate(), QDate(2024, 12, 2));
}

} // namespace
