// Staff documents: the work certificate and the school's document numbers.
#include "platform/report/Fit.h"
#include "platform/report/Output.h"
#include "shell/Main1_commands.h"
#include "data/Careers.h"
#include "data/StaffRules.h"
#include "shell/Main1.h"
#include "staff/PR_Etat301.h"
#include "staff/PR_Pers_tab1.h"
#include "staff/SC_Dialog41.h"
#include "staff/StaffDocuments.h"
#include "tests/staff/StaffTest.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace {

// Prints certificates, records of services, cards, mark lists and minutes as the office user does,
// and checks their texts and side effects. The fixture opens the teachers' file first, since the
// tests work on PR_Pers_tab1 and on the member current in Data1. Certificates go through the
// file's menu and a scripted dialog in print(); most other documents are main-window commands
// handed to run(), which also checks that the texts fit their boxes. Certificates and numbered
// records of services draw on one counter, Societe.Num, so the order of prints within a test
// decides the numbers expected.
class StaffDocumentsTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        school->database().execSql(
            u("update personns set Prenom=:p, LieuNet=:l, Nposentr=:n, Dpos=:d, Dposentr=:e, "
              "Position1=:s where Mat=:m"),
            {{"p", u("أحمد")}, {"l", u("البليدة")}, {"n", u("125/2015")},
             {"d", QDate(2005, 9, 1)}, {"e", QDate(2015, 9, 3)}, {"s", u("مرسم")},
             {"m", teacher}});
        // Gives the file a second teacher, so that printing all members yields two pages and
        // printing the selection yields one.
        second = school->addStaff({{"Nom", u("قاسم")}, {"Prenom", u("علي")}});
        // The clerk who prepares the documents; print() expects the dialog to propose this name,
        // and the records are signed with it.
        school->insert(u("charges"), {{"Nom", u("سعيد بن سالم")}});
        loginAsOffice();
        // Running the command is what opens the file that PR_Pers_tab1 points to, and it needs the
        // login made just before.
        shell::mainCommands()->run(u("Fichier04Click"));
        EXPECT_TRUE(PR_Pers_tab1);
        // Prints of the selection take the current member, so the tests rely on the teacher being
        // that one.
        EXPECT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
    }

    // Prints the certificates from the file's menu; the pages' texts, or nothing when refused.
    QList<QStringList> print(bool all, const QString &number = {})
    {
        QAction *entry = nullptr;
        // The entry is found by its visible text, so changing the menu's wording means changing it
        // here as well.
        for (QAction *a : PR_Pers_tab1->DataMenu->actions())
            if (a->text() == u("شهادة عمل"))
                entry = a;
        EXPECT_TRUE(entry && entry->isEnabled());
        ui::ScriptedInteraction script;
        // Only queued here: the action runs inside entry->trigger() below, when the dialog opens,
        // so capturing the locals by reference is sound.
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &dialog) {
            auto &d = static_cast<TPR_Dialog1 &>(dialog);
            // Noted before the number is overwritten, so the list holds what the dialog proposed
            // and not what was typed.
            offered << d.Number->text();
            EXPECT_EQ(d.preparer(), u("سعيد بن سالم"));
            (all ? d.All : d.Selection)->setChecked(true);
            if (!number.isEmpty())
                d.Number->setText(number);
            d.findChild<QPushButton *>(u("BitBtn1"))->click();
        });
        // Passing a number means a refusal is expected, so a message is queued in the preview's
        // place; without one the proposed number stands and a preview follows.
        if (number.isEmpty())
            script.answerPreview();
        else
            script.answerMessage();
        entry->trigger();
        // Replaced at each call, unlike offered, which grows from one print to the next within a
        // test.
        messages = script.texts();
        for (const ui::Request &r : script.requests())
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        return {};
    }

    // Runs a main-window command and returns its preview's pages; every text must fit its box.
    QList<QStringList> run(const char *handler)
    {
        // Must be alive before the command runs, or the preview's pages would not be recorded for
        // the fit check.
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u(handler));
        expectFits(recorder);
        for (const ui::Request &r : script.requests())
            if (r.kind == ui::Request::Kind::Preview)
                return r.pages;
        return {};
    }

    // Reports each misfit as its own non-fatal failure, so one run names all the texts that pass
    // their boxes.
    static void expectFits(const report::PreviewRecorder &recorder)
    {
        for (const QList<report::Page> &pages : recorder.previews())
            for (const report::Page &page : pages)
                for (const report::Misfit &m : report::misfits(page))
                    ADD_FAILURE() << m.describe(page).toStdString();
    }

    // Two career periods of the teacher, 9 y 11 m 30 d and 9 y 3 m 5 d.
    void addCareer()
    {
        // Teacher and clerk get the same dates and both marks, 15.5 and 17, so a document that
        // takes the wrong mark or date shows it.
        school->database().execSql(
            u("update personns set Cadre=:c, Bem=:b, Autre1=:a, DAutre1=:da, Note_ins=15.5, "
              "Note_adm=17, Drecrut=:r, Doff=:o where Mat in (:t, :k)"),
            {{"c", u("أستاذ التعليم المتوسط")}, {"b", QDate(1995, 6, 20)},
             {"a", u("شهادة الليسانس في الرياضيات")}, {"da", QDate(2002, 6, 30)},
             {"r", QDate(2004, 9, 1)}, {"o", QDate(2005, 9, 1)}, {"t", teacher}, {"k", clerk}});
        // The empty braces make an invalid date, stored below as a null Dfin: that period is still
        // open. Its 9, 3 and 5 are typed values the print is expected to replace.
        const struct
        {
            const char *school;
            QDate from, to;
            int years, months, days;
        } periods[] = {{"متوسطة ابن خلدون", {2005, 9, 1}, {2015, 8, 31}, 9, 11, 30},
                       {"متوسطة الأمير عبد القادر", {2015, 9, 1}, {}, 9, 3, 5}};
        for (const auto &p : periods)
            school->insert(u("carriere"),
                           {{"Mat", teacher}, {"Nature", 1}, {"Etablis", u(p.school)},
                            {"Comm", u("البليدة")}, {"Position", u("مرسم")}, {"Ddebut", p.from},
                            {"Dfin", p.to.isValid() ? QVariant(p.to) : QVariant()},
                            {"Annees", p.years}, {"Mois", p.months}, {"Jours", p.days}});
    }

    // The texts that follow caption on the page, up to n of them.
    static QStringList after(const QStringList &page, const QString &caption, int n)
    {
        // The caption must be one whole text. A missing one gives an empty list, and mid() returns
        // fewer than n texts near the page's end, so comparisons fail without reading out of
        // range.
        const int at = page.indexOf(caption);
        return at < 0 ? QStringList() : page.mid(at + 1, n);
    }

    // The stored value is the next number to give, not the last one given: after documents 1 and 2
    // it reads 3.
    qint64 counter() { return school->value(u("Societe"), u("Num")).toLongLong(); }

    static bool has(const QStringList &page, const QString &text)
    {
        // Joined with spaces, so a part of a longer text is found, as well as words laid out in
        // neighbouring texts.
        return page.join(u(" ")).contains(text);
    }

    int second = 0;
    QStringList offered;
    QStringList messages;
};

} // namespace

TEST_F(StaffDocumentsTest, CertificatesAreNumberedFromTheCounterAndNeverRepeat)
{
    // print() does not check the fit by itself, so this test records the pages and does it.
    report::PreviewRecorder recorder;
    const QList<QStringList> first = print(true);
    expectFits(recorder);
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(has(first[0], u("1 / 2024-2025")));
    EXPECT_TRUE(has(first[1], u("2 / 2024-2025")));
    // Two pages took the numbers 1 and 2, one for each member, which leaves 3 as the next.
    EXPECT_EQ(counter(), 3);

    const QList<QStringList> again = print(false);
    ASSERT_EQ(again.size(), 1);
    EXPECT_TRUE(has(again[0], u("3 / 2024-2025")));
    EXPECT_EQ(counter(), 4);
    // The first dialog offered 1 and the second 3, having read the moved counter. The outer
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(offered, (QStringList{u("1"), u("3")}));

    // The list is the file's again, on the same member.
    EXPECT_EQ(Data1->Personnels.filter(), PR_Pers_tab1->FiltreFichier);
    // Printing the selection narrows the list to one member; both teachers must be back
    // afterwards.
    EXPECT_EQ(Data1->Personnels.recordCount(), 2);
    EXPECT_EQ(Data1->Personnels.field(u("Mat")).asInteger(), teacher);
}

TEST_F(StaffDocumentsTest, ANumberGivenAlreadyIsRefused)
{
    school->database().execSql(u("update Societe set Num=40"));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &d = static_cast<TPR_Dialog1 &>(dialog);
        EXPECT_EQ(d.Number->text(), u("40"));
        // One below the counter, so it counts as given already.
        d.Number->setText(u("39"));
        d.findChild<QPushButton *>(u("BitBtn1"))->click();
        // Still shown, the counter's number offered again.
        EXPECT_EQ(d.modalResult(), ui::ModalResult::None);
        // The refused text is replaced by the counter's 40, so a second OK would go through with a
        // free number.
        EXPECT_EQ(d.Number->text(), u("40"));
    }).answerMessage();
    staff::printWorkCertificate(PR_Pers_tab1, PR_Pers_tab1->FiltreFichier);
    // The message names both the refused number and the next free one.
    EXPECT_EQ(script.texts(), QStringList{u("الرقم 39 أعطي من قبل، الرقم الموالي هو 40")});
    EXPECT_EQ(counter(), 40);

    // Another workstation took numbers after the dialog was filled.
    EXPECT_THROW(
        {
            ui::ScriptedInteraction taken;
            taken.answerMessage();
            school->database().execSql(u("update Societe set Num=45"));
            staff::takeDocumentNumbers(*Data1, 40, 2);
        },
        db::Abort);
    // The caller still expects 40 but finds 45, so the call aborts after its message and takes no
    // number at all.
    EXPECT_EQ(counter(), 45);
    // When the expected number matches, the first of the block is returned and the counter moves
    // by its size: 45 and 46 are taken, 47 comes next.
    EXPECT_EQ(staff::takeDocumentNumbers(*Data1, 45, 2), 45);
    EXPECT_EQ(counter(), 47);
}

TEST_F(StaffDocumentsTest, TheCertificateSaysWhoAndSinceWhen)
{
    const QList<QStringList> pages = print(false);
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    for (const char *text : {"شهـــــــــادة عمــــــــل", "أحمد", "بن علي", "البليدة",
                             "125/2015", "01/09/2005", "03/09/2015", "مرسم", "سعيد بن سالم",
                             "سلمت إلى المعني بالأمر بطلب منه و للعمل بها وفقا للقانون"}) {
        // Uses has() and not a whole-text match, as some of these values are printed within longer
        // sentences.
        EXPECT_TRUE(has(page, u(text))) << text;
    }
}


TEST_F(StaffDocumentsTest, RecordsOfServicesTakeTheirNumbersFromTheSameCounter)
{
    school->database().execSql(u("update Societe set Num=7"));
    // The two teachers, a page each.
    const QList<QStringList> first = run("N1320Click");
    // N1320Click prints each teacher of the file, so two consecutive numbers are used, in page
    // order.
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(after(first[0], u("رقم :"), 1), QStringList{u("7")});
    EXPECT_EQ(after(first[1], u("رقم :"), 1), QStringList{u("8")});
    EXPECT_EQ(counter(), 9);
    // A certificate printed next goes on from there, and so does the next record.
    const QList<QStringList> certificate = print(false);
    // The certificate takes 9 in between; a counter kept apart for each document would give 7
    // again.
    ASSERT_EQ(certificate.size(), 1);
    EXPECT_EQ(after(certificate[0], u("رقم :"), 1), QStringList{u("9")});
    const QList<QStringList> again = run("N1310Click");
    ASSERT_EQ(again.size(), 1);
    // N1310Click covers the administrative staff, here the clerk alone, and goes on from the same
    // counter.
    EXPECT_EQ(after(again[0], u("رقم :"), 1), QStringList{u("10")});
    EXPECT_EQ(counter(), 11);
    // The page for exams carries no number and takes none.
    EXPECT_EQ(run("N129Click").size(), 2);
    // Two pages were printed and the counter has not moved.
    EXPECT_EQ(counter(), 11);
}

TEST_F(StaffDocumentsTest, TheRecordOfServicesListsTheCareerAndItsCarriedTotal)
{
    addCareer();
    const QList<QStringList> pages = run("N1320Click");
    ASSERT_EQ(pages.size(), 2);
    const QStringList &page = pages[0];
    // In a career row the municipality comes right after the school's name.
    EXPECT_EQ(after(page, u("متوسطة ابن خلدون"), 1), QStringList{u("البليدة")});
    for (const char *text : {"مجمــل الخدمــــات", "101", "أحمد بن علي", "أستاذ التعليم المتوسط",
                             "20/06/1995", "شهادة الليسانس في الرياضيات", "30/06/2002",
                             "01/09/2005", "31/08/2015", "متوسطة الأمير عبد القادر",
                             "سعيد بن سالم"})
        EXPECT_TRUE(page.contains(u(text))) << text;
    // 9 y 11 m 30 d, and the open period as long as it is on the day of printing (not the
    // 9 y 3 m 5 d typed): days carry into months, months into years.
    const data::Period open = data::careerPeriod(QDate(2015, 9, 1), {}, QDate::currentDate());
    // The columns are summed without carrying: the closed period's 11 months and, say, 5 open ones
    // go in as 16, and careerTotal turns them into years and months.
    const data::Period total = data::careerTotal(9 + open.years, 11 + open.months, 30 + open.days);
    // The three texts after the caption are years, months and days, in that order.
    EXPECT_EQ(after(page, u("المجموع :"), 3),
              (QStringList{QString::number(total.years), QString::number(total.months),
                           QString::number(total.days)}));
    // Printing also writes to the database: the open row's Annees, typed as 9, now holds the
    // length worked out for the day of printing.
    EXPECT_EQ(school->value(u("carriere"), u("Annees"), {{"Etablis", u("متوسطة الأمير عبد القادر")}})
                  .toInt(),
              open.years);
    // The other teacher's page shows none of those lines nor their total.
    EXPECT_FALSE(pages[1].contains(u("متوسطة ابن خلدون")));
    // A total carried over from the first page would show up here as a text of its own.
    EXPECT_FALSE(pages[1].contains(QString::number(total.years)));
    EXPECT_TRUE(pages[1].contains(u("مدير المؤسسة")));
}

TEST_F(StaffDocumentsTest, TheLastMarkIsTheInspectionsForTeachersTheAdministrativeOneOtherwise)
{
    addCareer();
    const struct
    {
        const char *command;
        const char *caption;
        const char *mark;
    } cases[] = {{"N1320Click", "نقطة التفتيش الأخيرة :", "15.50"},
                 {"N1310Click", "النقطة الإدارية الأخيرة :", "17.00"}};
    // Both members hold both marks, so the caption and the value together prove which one was
    // chosen. Marks are printed with two decimals: 15.5 becomes "15.50".
    for (const auto &c : cases) {
        const QList<QStringList> pages = run(c.command);
        ASSERT_FALSE(pages.isEmpty()) << c.command;
        EXPECT_EQ(after(pages[0], u(c.caption), 1), QStringList{u(c.mark)}) << c.command;
        // A member without career lines still gets the closing.
        EXPECT_TRUE(pages[0].contains(u("مدير المؤسسة"))) << c.command;
    }
}

TEST_F(StaffDocumentsTest, TheRecordForExamsGivesDatesOfRecruitmentAndTenure)
{
    // The career is stored although the exam page omits it; otherwise the last check would pass
    // for lack of data.
    addCareer();
    const QList<QStringList> pages = run("N129Click");
    ASSERT_EQ(pages.size(), 2);
    const QStringList &page = pages[0];
    EXPECT_TRUE(page.contains(u("( خاص بالإمتحانات )")));
    // Drecrut and Doff are a year apart in addCareer(), so exchanging the two dates would be
    // noticed.
    EXPECT_EQ(after(page, u("تاريخ التوظيف :"), 1), QStringList{u("01/09/2004")});
    EXPECT_EQ(after(page, u("تاريخ الترسيم :"), 1), QStringList{u("01/09/2005")});
    EXPECT_EQ(after(page, u("اللقب :"), 1), QStringList{u("بن علي")});
    // Career lines belong to the normal page only.
    EXPECT_FALSE(page.contains(u("متوسطة ابن خلدون")));
}

TEST_F(StaffDocumentsTest, CardsFollowTheirKindAndOrder)
{
    // With subjects 5, 10 and 20 given to the three teachers, the expected order is that of
    // Nummat, not the order in which they were added.
    school->addStaff({{"Nom", u("عمراني")}, {"Prenom", u("ليلى")}, {"Nummat", 5}});
    school->database().execSql(u("update personns set Nummat=20 where Mat=:m"), {{"m", teacher}});
    school->database().execSql(u("update personns set Nummat=10 where Mat=:m"), {{"m", second}});
    const struct
    {
        const char *command;
        int nature;
        QStringList names; // in print order
    } cases[] = {{"N174Click", 1, {u("عمراني"), u("قاسم"), u("بن علي")}},
                 {"N1640Click", 2, {u("قاسمي")}}};
    for (const auto &c : cases) {
        const QList<QStringList> pages = run(c.command);
        ASSERT_EQ(pages.size(), 1) << c.command;
        QStringList names;
        // contains() compares whole texts, so "قاسم" is not taken for the beginning of "قاسمي".
        for (const QString &name : {u("بن علي"), u("قاسم"), u("عمراني"), u("قاسمي")})
            if (pages[0].contains(name))
                names << name;
        // Sorts the names by where they first stand on the page, which turns a mere presence check
        // into one of print order.
        std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
            return pages[0].indexOf(a) < pages[0].indexOf(b);
        });
        EXPECT_EQ(names, c.names) << c.command;
        // The title is printed once on each card, so counting it counts the cards.
        EXPECT_EQ(pages[0].count(u("بطاقة مهنية")), c.names.size()) << c.command;
        // The command also switches the file's kind, 1 for teachers and 2 for the other staff, and
        // the cards follow it.
        EXPECT_EQ(PR_Pers_tab1->NatureFichier, c.nature) << c.command;
    }
}

TEST_F(StaffDocumentsTest, TheCardTakesTheMembersPictureOrTheBlankOne)
{
    QImage blank(10, 10, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The blank picture is 10 by 10 and the member's 24 by 36, so the size alone tells which one
    // was used.
    Main1->Photo = blank;
    const QString folder = school->workDir().filePath(u("PHOTOS/PERSO"));
    QDir().mkpath(folder);
    // Takes the name from the same rule as the program, so the test does not repeat how picture
    // files are called.
    const QString file = folder + u("/") + data::staffPhotoName(1, teacher, true);
    const struct
    {
        const char *what;
        QByteArray contents; // empty: no file
        QSize expected;
    } cases[] = {{"no picture", {}, {10, 10}},
                 {"a picture", "jpeg", {24, 36}},
                 {"an unreadable file", "not a picture", {10, 10}}};
    for (const auto &c : cases) {
        // Clears what the previous case left, or the first and third cases could read an older
        // picture.
        QFile::remove(file);
        // "jpeg" is only a marker: a real image is drawn and saved. Other non-empty contents are
        // written as they stand, to make a file that cannot be decoded.
        if (c.contents == "jpeg") {
            QImage picture(24, 36, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(file, "JPG"));
        } else if (!c.contents.isEmpty()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.contents);
        }
        EXPECT_EQ(staff::memberPhoto(*Data1).size(), c.expected) << c.what;
    }
    // From the file, for the member shown alone, without a number line.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        auto &d = static_cast<TPR_Dialog1 &>(dialog);
        // Cards carry no number, so the field is disabled, and the counter is compared before and
        // after the print.
        EXPECT_FALSE(d.Number->isEnabled());
        d.findChild<QPushButton *>(u("BitBtn1"))->click();
    }).answerPreview();
    const qint64 before = counter();
    staff::printCards(PR_Pers_tab1, PR_Pers_tab1->FiltreFichier);
    ASSERT_EQ(script.requests().last().pages.size(), 1);
    EXPECT_EQ(script.requests().last().pages[0].count(u("بطاقة مهنية")), 1);
    EXPECT_EQ(counter(), before);
}

TEST_F(StaffDocumentsTest, MarksListOneRowPerMemberUnderItsCategory)
{
    // Just the clerk gets a mark with date and remark, which the row check at the end reads back.
    school->database().execSql(
        u("update personns set Cadre=:c, Note_adm=16.5, Date_adm=:d, Obs_adm=:o where Mat=:m"),
        {{"c", u("مقتصد")}, {"d", QDate(2024, 6, 1)}, {"o", u("جيد")}, {"m", clerk}});
    const struct
    {
        const char *command;
        const char *category;
        int rows;
    } cases[] = {{"N136Click", "الإطـــار : أساتذة التعليم الأساسي", 2},
                 {"N1350Click", "الإطـــار : الموظفين الإداريين", 1}};
    for (const auto &c : cases) {
        const QList<QStringList> pages = run(c.command);
        ASSERT_EQ(pages.size(), 1) << c.command;
        const QStringList &page = pages[0];
        EXPECT_TRUE(page.contains(u(c.category))) << c.command;
        EXPECT_TRUE(page.contains(u("2024/2025"))) << c.command;
        EXPECT_EQ(page.count(u("مدير التربية")), 1) << c.command;
        EXPECT_EQ(page.count(u("مدير المؤسسة")), 1) << c.command;
        // Counts the texts that hold each full name. The sum must equal the rows, so a member
        // listed twice or under the wrong category is caught.
        EXPECT_EQ(page.filter(u("بن علي أحمد")).size() + page.filter(u("قاسمي سعاد")).size()
                      + page.filter(u("قاسم علي")).size(),
                  c.rows)
            << c.command;
    }
    // The row reads name, frame, ..., mark, its date, remark.
    const QStringList staffPage = run("N1350Click")[0];
    // Reads the five texts after the name, so a column moved or left out changes the list; 16.5 is
    // expected as "16.50".
    const QStringList row = after(staffPage, u("قاسمي سعاد"), 5);
    EXPECT_EQ(row, (QStringList{u("مقتصد"), u("مرسم"), u("16.50"), u("01/06/2024"), u("جيد")}));
}

TEST_F(StaffDocumentsTest, MinutesLeaveOutFunctionsOutsideTheOfficeForAdministrativeStaff)
{
    // Function 5 is among those listed. Together with the secretary, function 13, the clerk makes
    // the two rows expected for the administrative staff.
    school->database().execSql(u("update personns set Profess=5 where Mat=:m"), {{"m", clerk}});
    const struct
    {
        const char *name;
        int profess;
        bool listed;
    } staffRows[] = {{"حارس", 1, false}, {"كاتبة", 13, true}, {"عون أمن", 14, false}};
    for (const auto &r : staffRows)
        school->addStaff({{"Nature", 2}, {"Nom", u(r.name)}, {"Prenom", u("س")},
                          {"Profess", r.profess}});
    db::Table &imp = Data1->IMP;
    // edit() needs an open table, and a command run earlier may have opened it or not.
    if (!imp.isActive())
        imp.open();
    imp.edit();
    // Fixes the print date, so the counts below do not depend on the day the test runs: two rows
    // and the closing give three.
    imp.field(u("DateImp")).setValue(QDate(2024, 9, 2));
    imp.post();
    const struct
    {
        const char *command;
        const char *title;
        const char *dateColumn;
        int rows;
    } cases[] = {{"N123Click", "محضر الدخول الخاص بالموظفين الإداريين", "تاريخ الدخول", 2},
                 {"N105Click", "محضر الخروج الخاص بالموظفين الإداريين", "تاريخ الخروج", 2},
                 {"N125Click", "محضر الدخول الخاص بالأساتذة", "تاريخ الدخول", 2},
                 {"N121Click", "محضر الخروج الخاص بالأساتذة", "تاريخ الخروج", 2}};
    for (const auto &c : cases) {
        const QList<QStringList> pages = run(c.command);
        ASSERT_EQ(pages.size(), 1) << c.command;
        const QStringList &page = pages[0];
        EXPECT_TRUE(page.contains(u(c.title))) << c.command;
        EXPECT_TRUE(page.contains(u(c.dateColumn))) << c.command;
        // The print date on every row and once more in the closing.
        EXPECT_EQ(page.count(u("02/09/2024")), c.rows + 1) << c.command;
        // The excluded functions matter only for the administrative minutes. Comparing as
        // QByteArray compares the characters, where two const char pointers would compare
        // addresses.
        if (QByteArray(c.command) == "N123Click" || QByteArray(c.command) == "N105Click") {
            for (const auto &r : staffRows)
                EXPECT_EQ(page.contains(u(r.name) + u(" س")), r.listed) << c.command << r.name;
            EXPECT_TRUE(page.contains(u("قاسمي سعاد"))) << c.command;
        }
    }
}

TEST_F(StaffDocumentsTest, TheClerksListDeletesAndTheNextClerkSigns)
{
    school->insert(u("charges"), {{"Nom", u("فاطمة زهراء")}});
    // Makes sure the command has a handler before it is run, so a missing one fails here and not
    // as an unanswered dialog.
    ASSERT_TRUE(shell::isWired(u("Fichier1213Click")));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &dialog) {
        auto &list = dynamic_cast<TSC_Dialog41 &>(dialog);
        db::Table &charges = Data1->charges;
        ASSERT_EQ(charges.recordCount(), 2);
        ASSERT_TRUE(charges.locate(u("Nom"), u("سعيد بن سالم")));
        // Deletes the current clerk, which is why he is located first.
        list.BitBtn2->click();
        EXPECT_EQ(charges.recordCount(), 1);
        // A clerk typed in is stored by OK.
        charges.append();
        charges.field(u("Nom")).setValue(u("مراد حداد"));
        // The appended row is still unsaved at this point; the OK button has to post it before the
        // dialog closes.
        list.BitBtn1->click();
    });
    shell::mainCommands()->run(u("Fichier1213Click"));
    // Two clerks at the start, one deleted and one typed in: two again, so the next lines check
    // which ones they are.
    EXPECT_EQ(school->count(u("charges")), 2);
    EXPECT_EQ(school->count(u("charges"), {{"Nom", u("سعيد بن سالم")}}), 0);
    EXPECT_EQ(school->count(u("charges"), {{"Nom", u("مراد حداد")}}), 1);
    // The records of services sign with the clerk now current.
    ASSERT_TRUE(Data1->charges.locate(u("Nom"), u("فاطمة زهراء")));
    const QList<QStringList> pages = run("N1310Click");
    ASSERT_EQ(pages.size(), 1);
    // The signature follows the clerk current in the table, not the first stored or the last
    // added.
    EXPECT_EQ(after(pages[0], u("أنجزت هذه الوثيقة من طرف :"), 1), QStringList{u("فاطمة زهراء")});
}
