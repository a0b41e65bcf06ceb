/*
 * Drives the print dialog TSC_Diag301 through the menu entries that open it and checks the
 * previews that result. The real report forms are replaced by two small ones, registered by name
 * in SetUp and withdrawn in TearDown, so page contents depend on a few known columns. Each test
 * passes a lambda to entry(), which runs it while the dialog is open, then cancels the dialog and
 * returns the texts of the previewed pages. The lambdas and the checks work on the shared cursors
 * of Data1, so a test places the class, and sometimes the pupil, before it clicks print.
 */
#include "PupilsTest.h"

#include "platform/report/Band.h"
#include "platform/ui/DateEdit.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/PrintEntries.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Diag301.h"
#include "shell/Main1_commands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A class list as the print dialog drives it: one page per class of the classes cursor with
// the class heading, the code column T1/T2, the last column QRLabel53/QRDBText43, and the sex
// separator given as an option.
class StandInList : public report::Report
{
public:
    // The cursors are taken from Data1 during construction, so the form can be built only while
    // Data1 exists; the registered factory puts that off until a form is asked for.
    explicit StandInList(const pupils::ReportOptions &options)
        : Report(u("QuickRep3"))
    {
        using namespace report;
        setTitle(u("قائمة التلاميذ"));
        TData1 &d = *Data1;
        Band *master = addDetail(u("QRBand1"), 8, &d.classes);
        // This gives the level print its page count: level 1 has classes 1 and 2, hence two pages.
        master->setForceNewPage(true);
        master->addField(u("QRDBText1"), {0, 0, 40, 8}, u("Class"));
        // Keep this spelling. The class list test looks for رمز التلميذ, which this caption does
        // not contain, so the check proves that the print replaced the caption of T1.
        master->addLabel(u("T1"), {40, 0, 40, 8}, u("رمز التلمبذ"));
        master->addLabel(u("QRLabel53"), {80, 0, 40, 8}, u("العنوان"));
        // Puts the option on the page as an entry of its own, where a test can count it: "0" when
        // the order is not by sex, the code of the last girl when it is.
        master->addLabel(u("marker"), {120, 0, 40, 8}, options.value(u("marker")).toString());
        Band *rows = addSubDetail(u("QRSubDetail3"), 7, master, &d.eleves);
        // Bound to the code at first. Ordered by register number, the printed page must no longer
        // show the codes, so the print has to rebind this column by its name T2.
        rows->addField(u("T2"), {0, 0, 40, 7}, u("Mat"));
        rows->addField(u("QRDBText2"), {40, 0, 60, 7}, u("Nom"));
        // The N106Click entry must turn this column and its heading QRLabel53 from the address to
        // الولي المكلف; both are found by these names.
        rows->addField(u("QRDBText43"), {100, 0, 60, 7}, u("Adresse"));
    }
};

// A card page: one line per pupil of eleves.
class StandInCards : public report::Report
{
public:
    StandInCards()
        : Report(u("QuickRep1"))
    {
        setTitle(u("بطاقة التلميذ"));
        report::Band *rows = addDetail(u("QRBand1"), 7, &Data1->eleves);
        rows->addLabel(u("QRLabel1"), {0, 0, 40, 7}, u("بطاقة التلميذ"));
        rows->addField(u("QRDBText1"), {40, 0, 40, 7}, u("Mat"));
    }
};

class PrintDialogTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addLevel(2, 1);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addClass(2, 1);
        // In class 1/1 the three orders differ: by code 0001, 0002, 0003; by name 0002, 0001,
        // 0003; by Ordre 0002, 0003, 0001. A list sorted on the wrong key therefore shows.
        // Changing a name or number here can make two orders agree.
        add(u("24/0001"), 1, 1, u("ب"), u("ذكر"), 3);
        add(u("24/0002"), 1, 1, u("أ"), u("أنثى"), 1);
        add(u("24/0003"), 1, 1, u("ج"), u("أنثى"), 2);
        add(u("24/0004"), 1, 2, u("د"), u("ذكر"), 4);
        add(u("23/0001"), 2, 1, u("ه"), u("ذكر"), 5);
        pupils::giveReportForm(u("TSC_Etat011.QuickRep3"), [](const pupils::ReportOptions &o) {
            return std::make_unique<StandInList>(o);
        });
        pupils::giveReportForm(u("TSC_Etat071.QuickRep1"), [](const pupils::ReportOptions &) {
            return std::make_unique<StandInCards>();
        });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a login.
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    void TearDown() override
    {
        // The registrations are made through free functions and not held by the fixture, so they
        // are withdrawn here to keep them out of later tests.
        pupils::takeReportForm(u("TSC_Etat011.QuickRep3"));
        pupils::takeReportForm(u("TSC_Etat071.QuickRep1"));
        PupilsTest::TearDown();
    }

    void add(const QString &mat, int niv, int numClass, const QString &nom, const QString &sex,
             int ordre)
    {
        // The address is built from the name, for example شارع ب for the pupil ب, so finding شارع
        // on a page tells that the address column was printed.
        school->addPupil({{"Mat", mat},
                          {"Niv", niv},
                          {"NumClass", numClass},
                          {"Nom", nom},
                          {"Sex", sex},
                          {"Ordre", ordre},
                          {"Adresse", u("شارع ") + nom}});
    }

    // Runs a menu entry; drive() works the dialog, then it is cancelled. The previews made.
    using Preview = QList<QStringList>;
    // The result nests three levels: previews in the order made, the pages of each, and the texts
    // of each page. The argument previews is the number of prints that drive will start.
    QList<Preview> entry(const char *handler, const std::function<void(TSC_Diag301 &)> &drive,
                         int previews)
    {
        ui::ScriptedInteraction script;
        // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
        // passing a null pointer to drive.
        script.answerModal(ui::ModalResult::Cancel,
                           [&](QDialog &d) { drive(dynamic_cast<TSC_Diag301 &>(d)); });
        // These answers are queued before the command runs, because the prints happen inside run()
        // while the dialog is still open.
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
        shell::mainCommands()->run(u(handler));
        QList<Preview> pages;
        for (const ui::Request &r : script.requests()) {
            if (r.kind == ui::Request::Kind::Preview)
                pages << r.pages;
        }
        return pages;
    }

    static QString text(const QStringList &page) { return page.join(QLatin1Char('|')); }

    static void atClass(int niv, int numClass)
    {
        // A failed ASSERT returns from this helper alone; the calling lambda carries on from
        // wherever the cursors stand.
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{niv, numClass}));
    }
};

TEST_F(PrintDialogTest, EntriesAreWiredOnceTheirFormsAreGiven)
{
    // The lists, cards and certificates are the folder's own documents.
    for (const char *handler :
         {"ListeParClasseClick", "N80Click", "N106Click", "carteClick", "certificatClick"})
        EXPECT_TRUE(shell::isWired(u(handler))) << handler;
    // The exam registration cards come from another folder: not given here.
    EXPECT_FALSE(shell::isWired(u("inscClick")));
    // The entry needs both pages: with QuickRep5 taken back and QuickRep3 still given, it is no
    // longer wired.
    for (const char *page : {"TSC_Etat111.QuickRep3", "TSC_Etat111.QuickRep5"}) {
        pupils::giveReportForm(u(page), [](const pupils::ReportOptions &) {
            return std::make_unique<StandInCards>();
        });
    }
    EXPECT_TRUE(shell::isWired(u("inscClick")));
    pupils::takeReportForm(u("TSC_Etat111.QuickRep5"));
    EXPECT_FALSE(shell::isWired(u("inscClick")));
    // TearDown withdraws just the two forms given in SetUp, so this one has to be taken back here.
    pupils::takeReportForm(u("TSC_Etat111.QuickRep3"));
}

TEST_F(PrintDialogTest, ClassListForAClassAndForALevel)
{
    // The class: its pupils, by name, with their codes, the dialog kept open.
    auto pages = entry("ListeParClasseClick",
                       [](TSC_Diag301 &d) {
                           // The radio buttons change meaning with the entry. For lists, Eleve
                           // prints a class and Classe a level; for cards, Eleve prints one pupil
                           // and Classe his class.
                           EXPECT_EQ(d.Eleve->text(), u("القسم"));
                           EXPECT_EQ(d.Classe->text(), u("المستوى"));
                           atClass(1, 1);
                           d.BitBtn1->click();
                           EXPECT_TRUE(d.isVisible());
                       },
                       1);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), 1);
    const QString page = text(pages[0][0]);
    EXPECT_TRUE(page.contains(u("1.م.1")));
    EXPECT_TRUE(page.contains(u("رمز التلميذ")));
    EXPECT_TRUE(page.indexOf(u("24/0002")) < page.indexOf(u("24/0001")));
    EXPECT_TRUE(page.indexOf(u("24/0001")) < page.indexOf(u("24/0003")));
    EXPECT_FALSE(page.contains(u("24/0004")));
    EXPECT_TRUE(page.contains(u("شارع ب")));

    // The level: one page per class, each with its own pupils; the class kept.
    pages = entry("ListeParClasseClick",
                  [](TSC_Diag301 &d) {
                      atClass(1, 2);
                      d.Classe->setChecked(true);
                      d.BitBtn1->click();
                      // The report's master band runs over this same classes cursor, so printing
                      // the level has to bring it back to class 2 and leave no filter behind.
                      EXPECT_EQ(Data1->classes.field(u("Numclass")).asInteger(), 2);
                      EXPECT_TRUE(Data1->classes.filter().isEmpty());
                  },
                  1);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), 2);
    EXPECT_TRUE(text(pages[0][0]).contains(u("24/0001")));
    EXPECT_FALSE(text(pages[0][0]).contains(u("24/0004")));
    EXPECT_TRUE(text(pages[0][1]).contains(u("1.م.2")));
    EXPECT_TRUE(text(pages[0][1]).contains(u("24/0004")));
    EXPECT_FALSE(text(pages[0][1]).contains(u("23/0001")));
}

TEST_F(PrintDialogTest, RegisterNumbersSexSeparatorAndTheLastColumn)
{
    // By register number: the column shows it under its heading.
    auto pages = entry("N106Click",
                       [](TSC_Diag301 &d) {
                           atClass(1, 1);
                           // Index4 orders by register number and Index3, used below, by sex.
                           d.Index4->click();
                           d.BitBtn1->click();
                       },
                       1);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(text(pages[0][0]).contains(u("ر.التسجيل")));
    EXPECT_FALSE(text(pages[0][0]).contains(u("24/0001")));
    EXPECT_TRUE(text(pages[0][0]).contains(u("الولي المكلف")));
    EXPECT_FALSE(text(pages[0][0]).contains(u("شارع")));
    // Not by sex: no separator.
    EXPECT_EQ(pages[0][0].count(u("0")), 1);

    // By sex: the code of the class's last girl goes to the list.
    pages = entry("ListeParClasseClick",
                  [](TSC_Diag301 &d) {
                      // The girls of class 1/1 are أ (24/0002) and ج (24/0003), so the last one,
                      // whose code is passed as the separator, is 24/0003.
                      atClass(1, 1);
                      d.Index3->click();
                      d.BitBtn1->click();
                  },
                  1);
    ASSERT_EQ(pages.size(), 1);
    // Once as the separator, once on her row.
    EXPECT_EQ(pages[0][0].count(u("24/0003")), 2) << text(pages[0][0]).toStdString();
    // Counting in a QStringList compares whole entries, so the code is found once, on her row, and
    // a longer text holding it would not add to the count.
    EXPECT_EQ(pages[0][0].count(u("24/0002")), 1);
}

TEST_F(PrintDialogTest, CardsForAPupilAndForAClass)
{
    auto pages = entry("carteClick",
                       [](TSC_Diag301 &d) {
                           atClass(1, 1);
                           // If this fails, the lambda ends before a print is started, and the
                           // check on the number of previews fails as well.
                           ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u("24/0003")));
                           d.BitBtn1->click();
                           // Back on him, under the pupils filter in force.
                           EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), u("24/0003"));
                           // The single card shows no other pupil of the class, so the print
                           // narrows the cursor and must then put back the filter kept in
                           // FiltreEleves.
                           EXPECT_EQ(Data1->eleves.filter(), Data1->FiltreEleves);
                           d.Classe->setChecked(true);
                           d.BitBtn1->click();
                       },
                       2);
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(pages[0].size(), 1);
    EXPECT_TRUE(text(pages[0][0]).contains(u("24/0003")));
    EXPECT_FALSE(text(pages[0][0]).contains(u("24/0001")));
    ASSERT_EQ(pages[1].size(), 1);
    for (const char *m : {"24/0001", "24/0002", "24/0003"})
        EXPECT_TRUE(text(pages[1][0]).contains(u(m))) << m;
    EXPECT_FALSE(text(pages[1][0]).contains(u("24/0004")));
}

TEST_F(PrintDialogTest, ThePrintDateIsStoredBeforeEachPrintAndOnClose)
{
    entry("carteClick",
          [](TSC_Diag301 &d) {
              // Opening the dialog already stores today's date, before a print or a change.
              EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate::currentDate());
              d.DateTimePicker1->setDate(QDate(2025, 3, 2));
              atClass(1, 1);
              d.BitBtn1->click();
              EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 3, 2));
              // Changed after the last print, so the 9 March found below can come only from
              // closing the dialog, even though it is closed with Cancel.
              d.DateTimePicker1->setDate(QDate(2025, 3, 9));
          },
          1);
    EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 3, 9));
}

TEST_F(PrintDialogTest, OrdersAndTheSearchBoxesFollowTheClass)
{
    entry("carteClick",
          [](TSC_Diag301 &d) {
              EXPECT_EQ(Data1->eleves.indexFieldNames(), u("Niv;NumClass;Nom;PreNom"));
              atClass(1, 1);
              // Entering the code box also selects the matching order, Index1; leaving it empties
              // the text.
              enter(d.Edit1);
              EXPECT_TRUE(d.Index1->isChecked());
              type(d.Edit1, u("24/0002"));
              EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), u("24/0002"));
              leave(d.Edit1);
              EXPECT_TRUE(d.Edit1->text().isEmpty());
              enter(d.Edit2);
              type(d.Edit2, u("ج"));
              EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), u("24/0003"));
              // A name after every name of the class stays in the class.
              type(d.Edit2, u("ي"));
              // In the order by class and name, the records after ج belong to class 1/2, starting
              // with د (24/0004). A plain nearest match for ي would leave the class, so the search
              // has to stop at its last pupil, 24/0003.
              EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), u("24/0003"));
          },
          0);
}

} // namespace
