/*
 * Prints school certificates and pupil cards in three ways, by building the report directly, by
 * the pupil file's buttons and by the menu commands, and reads the result back as page texts. The
 * fixture puts five pupils in class 1/1 and one in class 1/2; the level and class cursors decide
 * whose documents come out. The state the tests share with the code is the certificate counter,
 * Num in Societe, which building a report only reads and which a print from the pupil file moves
 * past the numbers used. Report forms and button actions are registered before a print and taken
 * back in TearDown.
 */
#include "PupilsTest.h"

#include "data/PupilRules.h"

#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "pupils/CertificateDialog.h"
#include "pupils/PupilForms.h"
#include "pupils/SC_Dialog1.h"
#include "pupils/SC_Etat071.h"
#include "pupils/eleve1.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class CertificatesTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
        // The pupils are told apart by number: pupil 2 is "لقب2", "NOM2" and has Ordre 12, which
        // his card prints.
        for (int i = 1; i <= 5; ++i) {
            school->addPupil({{"Nom", u("لقب") + QString::number(i)},
                              {"Prenom", u("إسم")},
                              {"NomFr", u("NOM") + QString::number(i)},
                              {"PrenomFr", u("PRENOM")},
                              {"Ordre", 10 + i}});
        }
        // The one pupil of class 1/2: his name on a page means that the print went beyond the
        // current class.
        other = school->addPupil({{"NumClass", 2}, {"Nom", u("آخر")}});
        school->insert(u("charges"), {{"Nom", u("الكاتب العام")}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        atClass(1, 1);
    }

    void TearDown() override
    {
        // The forms and buttons given by a test go back, for the tests run after it.
        for (const char *page :
             {"TSC_Etat071.QuickRep1", "TSC_Etat071.QuickRep2", "TSC_Etat071.QuickRep3"})
            pupils::takeReportForm(u(page));
        // The actions are set on the class, not on one form, so they would outlast the form that
        // used them.
        Televe1::setAction(Televe1::Action::Certificate, {});
        Televe1::setAction(Televe1::Action::Card, {});
        PupilsTest::TearDown();
    }

    // The pupil file as its menu command opens it, on the first class.
    static Televe1 &openPupilFile()
    {
        shell::mainCommands()->run(u("Fichier06Click"));
        EXPECT_NE(eleve1, nullptr);
        // Chosen after the command has run, so the test does not depend on the class the opening
        // leaves current.
        atClass(1, 1);
        return *eleve1;
    }

    // Moves to the level first because the classes cursor is a detail of Divs, then to the class
    // by both keys; the pupils follow the class. A failed ASSERT_TRUE leaves this helper alone,
    // and the calling test goes on.
    static void atClass(int niv, int numClass)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{niv, numClass}));
    }

    // Stores the certificate counter through the data module's own record, so that both the open
    // field and the table hold it. An invalid QVariant empties the field, which is not the same as
    // storing 0.
    static void setNumber(const QVariant &num)
    {
        db::Table &societe = Data1->Societe;
        societe.edit();
        if (num.isValid())
            societe.field(u("Num")).setValue(num);
        else
            societe.field(u("Num")).clear();
        societe.post();
    }

    // Joins the texts of a page with "|" and the pages with "||". A search with bars on both
    // sides, such as "|40|", then matches a whole text and not a part of a longer one.
    static QString all(report::Report &page)
    {
        QStringList texts;
        for (const QStringList &p : page.pageTexts())
            texts << p.join(u("|"));
        return texts.join(u("||"));
    }

    // The certificate numbers printed, in print order: the text after each "الرقم :".
    static QStringList numbers(report::Report &page)
    {
        QStringList found;
        for (const QStringList &p : page.pageTexts()) {
            // Stopping one short keeps p[i + 1] in range; a caption that ends its page gives no
            // number.
            for (int i = 0; i + 1 < p.size(); ++i) {
                if (p[i] == u("الرقم :"))
                    found << p[i + 1].trimmed();
            }
        }
        return found;
    }

    QString other;
};

TEST_F(CertificatesTest, CertificatesOfAClassAreNumberedFromTheStoredNumber)
{
    setNumber(120);
    report::Report page(u("QuickRep2"));
    TSC_Etat071::buildCertificates(page);
    EXPECT_EQ(page.pageCount(), 3); // two to a sheet
    // Five pupils counted from 120 end at 124, in the order of the pages.
    EXPECT_EQ(numbers(page), (QStringList{u("120"), u("121"), u("122"), u("123"), u("124")}));
    // A second layout of the same preview counts the same.
    page.prepare();
    EXPECT_EQ(numbers(page).first(), u("120"));
    EXPECT_EQ(numbers(page).last(), u("124"));
    // Printing does not advance the stored number.
    EXPECT_EQ(Data1->Societe.field(u("Num")).asInteger(), 120);
    // The table is read apart from the field, so an advance written to either one would show.
    EXPECT_EQ(school->value(u("Societe"), u("Num")).toInt(), 120);
}

TEST_F(CertificatesTest, WithoutANumberTheCertificatesCarryNone)
{
    setNumber(QVariant());
    report::Report page(u("QuickRep2"));
    TSC_Etat071::buildCertificates(page);
    // toInt() gives 0 for a text that is not a number, so whatever follows the caption passes
    // unless it is a positive number.
    const QStringList printed = numbers(page);
    // The label keeps its design text: nothing follows the caption but the pupil's code line.
    for (const QString &n : printed)
        EXPECT_FALSE(n.toInt() > 0) << n.toStdString();
    const QString text = all(page);
    EXPECT_TRUE(text.contains(u("شهادة مدرسية")));
    // The present tense, for a pupil still attending; the past-year and departed certificates
    // below print the past tense instead.
    EXPECT_TRUE(text.contains(u("يتـــــابــــع دراستــــه بالمـــؤسســــة")));
    EXPECT_TRUE(text.contains(u("NOM1  PRENOM")));
    EXPECT_FALSE(text.contains(u("تاريخ الخروج :")));
    EXPECT_FALSE(text.contains(u("آخر")));
}

TEST_F(CertificatesTest, InAPastYearARepeaterHasNoExitDate)
{
    // Written by SQL past the open Societe table, so the refresh below is needed before its fields
    // show 2019 and 2020. The exit date expected further down, 2020/06/30, falls in the second of
    // these years.
    school->database().execSql(u("update Societe set Ann1=2019, Ann2=2020"));
    Data1->Societe.refresh();
    Main1->ModeArchive = 1;
    Data1->eleves.first();
    // The codes are kept as text because the filter set for each certificate moves the cursor off
    // these pupils.
    const QString repeater = Data1->eleves.field(u("Mat")).asString();
    Data1->eleves.next();
    const QString promoted = Data1->eleves.field(u("Mat")).asString();
    // Decision 2 makes the pupil a repeater and 1 a promoted one; the exit date hangs on this
    // difference alone, since both are printed under the same year and mode.
    school->addResultsSheet(repeater, {{"N_DesConsProf", 2}});
    school->addResultsSheet(promoted, {{"N_DesConsProf", 1}});

    const auto certificateOf = [&](const QString &mat) {
        // Narrowed to one pupil, so that a text found in the report can belong to nobody else. The
        // usual pupils filter is put back before returning, or the next call would start from this
        // one.
        Data1->eleves.setFilter(u("Mat=") + db::filterLiteral(mat));
        report::Report page(u("QuickRep2"));
        TSC_Etat071::buildCertificates(page);
        const QString text = all(page);
        Data1->eleves.setFilter(Data1->FiltreEleves);
        return text;
    };
    const QString ofRepeater = certificateOf(repeater);
    EXPECT_TRUE(ofRepeater.contains(u("تـــــــابـــــع دراستــــه بالمـــؤسســــة")));
    EXPECT_FALSE(ofRepeater.contains(u("تاريخ الخروج :")));
    EXPECT_FALSE(ofRepeater.contains(u("2020/06/30")));
    const QString ofPromoted = certificateOf(promoted);
    EXPECT_TRUE(ofPromoted.contains(u("تاريخ الخروج :")));
    EXPECT_TRUE(ofPromoted.contains(u("2020/06/30")));
    EXPECT_TRUE(ofPromoted.contains(u("2019-2020")));
    Main1->ModeArchive = 0;
}

TEST_F(CertificatesTest, TheDialogShowsTheSharedCounterAndCancelKeepsIt)
{
    setNumber(55);
    // Another program took numbers since this one read the school record.
    school->database().execSql(u("update Societe set Num=60"));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &dialog = dynamic_cast<TSC_Dialog1 &>(d);
        // 60 and not 55: showing the dialog has read the school record again.
        EXPECT_EQ(Data1->Societe.field(u("Num")).asInteger(), 60);
        EXPECT_EQ(dialog.DBEdit1->text(), u("60"));
        dialog.Cancel->click();
    });
    TSC_Dialog1::instance().showModal();
    EXPECT_EQ(school->value(u("Societe"), u("Num")).toInt(), 60);

    // A number typed is stored, whichever button ends the dialog.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &dialog = dynamic_cast<TSC_Dialog1 &>(d);
        enter(dialog.DBEdit1);
        // With the whole text selected, 31 replaces the 60 in the box instead of being added to
        // it.
        dialog.DBEdit1->selectAll();
        type(dialog.DBEdit1, u("31"));
        dialog.Cancel->click();
    });
    TSC_Dialog1::instance().showModal();
    EXPECT_EQ(school->value(u("Societe"), u("Num")).toInt(), 31);
}

// The certificate dialog both programs share, as each one sets it.
class OptionDialog : public pupils::CertificateDialog
{
public:
    // Adds nothing to the base dialog, so the test sees what the options alone change.
    explicit OptionDialog(const Options &options)
        : CertificateDialog("OptionDialog", options, nullptr)
    {
    }
};

TEST_F(CertificatesTest, TheSharedDialogPlacesTheNumberAndKeepsOrDropsItOnCancel)
{
    struct Case
    {
        bool numberFirst;
        bool keepOnCancel;
        int stored; // after 31 is typed over 55 and Cancel clicked
    };
    // The two options change together. With the number below the preparer, Cancel keeps the typed
    // 31; with the number on top, Cancel drops it and 55 stays.
    for (const Case c : {Case{false, true, 31}, Case{true, false, 55}}) {
        SCOPED_TRACE(c.numberFirst ? "the daily report's" : "this program's");
        setNumber(55);
        pupils::CertificateDialog::Options options;
        options.school = &Data1->S_Societe;
        options.preparers = &Data1->S_Charges;
        options.numberFirst = c.numberFirst;
        options.keepOnCancel = c.keepOnCancel;
        OptionDialog dialog(options);
        auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
        ASSERT_TRUE(grid);
        int numberRow = -1, preparerRow = -1, span = 0;
        // getItemPosition also returns the column and both spans; just the row matters here, so
        // the other three share one variable.
        grid->getItemPosition(grid->indexOf(dialog.numberLabel), &numberRow, &span, &span, &span);
        grid->getItemPosition(grid->indexOf(dialog.preparerLabel), &preparerRow, &span, &span,
                              &span);
        EXPECT_EQ(numberRow < preparerRow, c.numberFirst);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
            auto &w = dynamic_cast<OptionDialog &>(d);
            enter(w.DBEdit1);
            w.DBEdit1->selectAll();
            type(w.DBEdit1, u("31"));
            w.Cancel->click();
        });
        dialog.showModal();
        EXPECT_EQ(school->value(u("Societe"), u("Num")).toInt(), c.stored);
        // A dropped number must be gone from the open record too, not merely be missing from the
        // table.
        EXPECT_EQ(Data1->Societe.field(u("Num")).asInteger(), c.stored);
    }
}

TEST_F(CertificatesTest, PupilFileCertificatesOfTheClassFromTheTypedNumber)
{
    // The forms are given before the file is opened, and its certificate button is then expected
    // to be enabled.
    pupils::giveCardAndCertificateForms();
    Televe1 &file = openPupilFile();
    ASSERT_TRUE(file.b5->isEnabled());
    // A pupil in the middle of the class, so that a cursor left on the first or last one after the
    // print is noticed.
    ASSERT_TRUE(Data1->eleves.locate(u("Nom"), u("لقب3")));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        auto &dialog = dynamic_cast<TSC_Dialog1 &>(d);
        // The dialog is one shared instance: the pupil file gives the radios these captions for
        // its own use, and the end of the test checks that they are put back.
        EXPECT_EQ(dialog.ch1->text(), u("التلميذ"));
        EXPECT_EQ(dialog.ch2->text(), u("كل القسم"));
        // The edit is left unposted when OK is clicked, and the print must still start from it: 7
        // for the first of five pupils, 11 for the last, and 12 stored afterwards.
        Data1->Societe.edit();
        Data1->Societe.field(u("Num")).setValue(7);
        dialog.ch2->setChecked(true);
        dialog.OK->click();
    });
    script.answerPreview();
    file.b5->click();
    // Request 0 is the dialog and request 1 the preview.
    ASSERT_EQ(script.requests().size(), 2u);
    const QList<QStringList> pages = script.requests()[1].pages;
    QStringList found;
    for (const QStringList &p : pages) {
        // The same search as numbers(), here on the pages the script recorded, as there is no
        // report object at hand.
        for (int i = 0; i + 1 < p.size(); ++i) {
            if (p[i] == u("الرقم :"))
                found << p[i + 1];
        }
    }
    EXPECT_EQ(found, (QStringList{u("7"), u("8"), u("9"), u("10"), u("11")}));
    EXPECT_TRUE(pages[0].join(u("|")).contains(u("الكاتب العام")));
    // The counter is stored past the numbers printed, for the next print of either program.
    EXPECT_EQ(school->value(u("Societe"), u("Num")).toInt(), 12);
    EXPECT_EQ(Data1->Societe.field(u("Num")).asInteger(), 12);
    // Back on the pupil, under the pupils filter, the radios with their own captions.
    EXPECT_EQ(Data1->eleves.field(u("Nom")).asString(), u("لقب3"));
    EXPECT_EQ(Data1->eleves.filter(), Data1->FiltreEleves);
    EXPECT_EQ(SC_Dialog1->ch1->text(), u("تحديد"));
    EXPECT_EQ(SC_Dialog1->ch2->text(), u("كل "));
}

// The preparer chosen in the list prints on the certificate: the rows of the preparers, written
// by plain SQL as an older version or another program writes them, are told apart by their
// numbers.
TEST_F(CertificatesTest, TheCertificatePrintsThePreparerChosen)
{
    // The fixture's own preparer goes first, which leaves three known rows and makes the key
    // presses below land on a known name.
    school->database().execSql(QStringLiteral("delete from charges"));
    for (const char *name : {"بن عمر فاطمة الزهراء", "سعيدي محمد الأمين", "قاسمي رشيد"})
        school->database().execSql(QStringLiteral("insert into charges (Nom) values (:n)"),
                                   {{QStringLiteral("n"), u(name)}});
    // The rows were written past the open table, so it has to read them again before the dialog
    // lists them.
    Data1->charges.refresh();
    pupils::giveCardAndCertificateForms();
    Televe1 &file = openPupilFile();
    ASSERT_TRUE(Data1->eleves.locate(u("Nom"), u("لقب3")));
    ui::ScriptedInteraction script;
    QString shown;
    script.answerModal(ui::ModalResult::Ok, [&shown](QDialog &d) {
        auto &dialog = dynamic_cast<TSC_Dialog1 &>(d);
        // The choice is made with clicks and keys as a user makes it, so the dialog must be shown
        // and active before they are sent.
        testsupport::showActive(&dialog);
        testsupport::click(dialog.DBLookupComboBox1);
        // From the first name, one step down reaches the second, and Return takes it.
        testsupport::key(Qt::Key_Down);
        testsupport::key(Qt::Key_Return);
        shown = dialog.DBLookupComboBox1->currentText();
        testsupport::click(dialog.OK);
    });
    script.answerPreview();
    file.b5->click();
    EXPECT_EQ(shown, u("سعيدي محمد الأمين"));
    ASSERT_EQ(script.requests().size(), 2u);
    const QString page = script.requests()[1].pages.value(0).join(u("|"));
    EXPECT_TRUE(page.contains(u("سعيدي محمد الأمين"))) << qPrintable(page);
    // The first preparer must be absent: his name here would mean that the choice changed the box
    // but not the record that is printed.
    EXPECT_FALSE(page.contains(u("بن عمر فاطمة الزهراء"))) << qPrintable(page);
}

TEST_F(CertificatesTest, CardOfAPupilWithAndWithoutAPhoto)
{
    pupils::giveCardAndCertificateForms();
    Televe1 &file = openPupilFile();
    ASSERT_TRUE(Data1->eleves.locate(u("Nom"), u("لقب2")));
    const QString mat = Data1->eleves.field(u("Mat")).asString();
    ui::ScriptedInteraction script;
    script.answerPreview();
    file.b6->click();
    ASSERT_EQ(script.requests().size(), 1u);
    const QList<QStringList> pages = script.requests()[0].pages;
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].join(u("|"));
    // The code, surname, class, order number (10 + 2), school year and today's date, all looked
    // for in the text of one card.
    for (const QString &expected :
         {u("بطاقة التلميذ"), mat, u("لقب2"), u("1.م.1"), u("12"), u("2024-2025"),
          shell::today().toString(u("dd/MM/yyyy"))})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // The card button prints the current pupil alone, not his class.
    EXPECT_FALSE(text.contains(u("لقب1")));

    // The photo frame is empty without a file, filled with one.
    const auto photo = [&] {
        // With one pupil left by the filter, the image element holds his photo once the page is
        // prepared; it is read before the filter is put back.
        Data1->eleves.setFilter(u("Mat=") + db::filterLiteral(mat));
        report::Report page(u("QuickRep1"));
        TSC_Etat071::buildCards(page);
        page.prepare();
        const QImage image = page.element<report::Image>(u("QRImage1"))->image();
        Data1->eleves.setFilter(Data1->FiltreEleves);
        return image;
    };
    EXPECT_TRUE(photo().isNull());
    // The path is relative, so the folder is made under the current directory. The file takes the
    // name that data::pupilPhotoName derives from the pupil's code.
    QDir().mkpath(u("PHOTOS/ELEVES"));
    QImage picture(40, 50, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString name = data::pupilPhotoName(mat);
    // An empty name would leave just the folder as the path, and the save below could not succeed.
    ASSERT_FALSE(name.isEmpty());
    ASSERT_TRUE(picture.save(u("PHOTOS/ELEVES/") + name, "JPG"));
    EXPECT_FALSE(photo().isNull());
}

TEST_F(CertificatesTest, PrintDialogCertificatesCarryNoNumber)
{
    pupils::giveCardAndCertificateForms();
    EXPECT_TRUE(shell::isWired(u("certificatClick")));
    EXPECT_TRUE(shell::isWired(u("carteClick")));
    // A number is stored on purpose: its absence from the pages then shows that this print does
    // not use it, and not that there was none.
    setNumber(40);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto *ok = d.findChild<QPushButton *>(u("BitBtn1"));
        d.findChild<QRadioButton *>(u("Classe"))->setChecked(true);
        ok->click();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("certificatClick"));
    ASSERT_GE(script.requests().size(), 2u);
    const QList<QStringList> pages = script.requests()[1].pages;
    // The whole class is printed: five certificates, two to a sheet, take three pages.
    ASSERT_EQ(pages.size(), 3);
    const QString text = pages[0].join(u("|"));
    EXPECT_TRUE(text.contains(u("شهادة مدرسية")));
    // The first sheet holds two certificates, which would carry 40 and 41 if they were numbered.
    EXPECT_FALSE(text.contains(u("|40|")));
    EXPECT_FALSE(text.contains(u("|41|")));
    EXPECT_TRUE(text.contains(u("الكاتب العام")));
}

TEST_F(CertificatesTest, MenuEntriesOpenThePrintDialogOnTheirOwnRegistration)
{
    // Nothing but the folder's own registration (the fixture's): both entries do something.
    struct Case
    {
        const char *handler;
        bool numberBox;      // "الرقم :", its box, "أنجزت من طرف :" and the preparer list
        const char *title;   // printed on the document
    };
    // The certificate enables the number box and the preparer list, while the card leaves both
    // disabled.
    const Case cases[] = {{"certificatClick", true, "شهادة مدرسية"},
                          {"carteClick", false, "بطاقة التلميذ"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handler);
        ASSERT_TRUE(shell::isWired(u(c.handler)));
        atClass(1, 1);
        ASSERT_TRUE(Data1->eleves.locate(u("Nom"), u("لقب4")));
        ui::ScriptedInteraction script;
        // Starts as the opposite of what is expected, so a dialog that never opened fails the
        // comparison after the run.
        bool numberBox = !c.numberBox;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            numberBox = d.findChild<QWidget *>(u("DBEdit1"))->isEnabled();
            EXPECT_EQ(d.findChild<QWidget *>(u("DBLookupComboBox1"))->isEnabled(), c.numberBox);
            d.findChild<QRadioButton *>(u("Eleve"))->setChecked(true);
            d.findChild<QPushButton *>(u("BitBtn1"))->click();
            // Back on the chosen pupil for the next print.
            EXPECT_EQ(Data1->eleves.field(u("Nom")).asString(), u("لقب4"));
        });
        script.answerPreview();
        shell::mainCommands()->run(u(c.handler));
        ASSERT_EQ(script.requests().size(), 2u);
        EXPECT_EQ(script.requests()[0].window, u("SC_Diag301"));
        EXPECT_EQ(numberBox, c.numberBox);
        // The chosen pupil's document, his alone.
        const QList<QStringList> pages = script.requests()[1].pages;
        ASSERT_EQ(pages.size(), 1);
        const QString text = pages[0].join(u("|"));
        EXPECT_TRUE(text.contains(u(c.title)));
        EXPECT_TRUE(text.contains(u("لقب4")));
        EXPECT_FALSE(text.contains(u("لقب3")));
    }
}

TEST_F(CertificatesTest, DepartedPupilsCertificateStartsAtOne)
{
    school->insert(u("Sorties"), {{"Mat", u("20/0009")},
                                  {"Niv", 1},
                                  {"NumClass", 1},
                                  {"Nom", u("راحل")},
                                  {"Prenom", u("إسم")},
                                  {"NumSortie", 3},
                                  {"DateSortie", QDate(2024, 11, 5)}});
    // A second departed pupil, whose name must not appear: the print keeps to the record the
    // cursor is on.
    school->insert(u("Sorties"), {{"Mat", u("20/0010")}, {"Nom", u("ثان")}, {"NumSortie", 4}});
    // Closed and opened again so that the table reads the two rows just inserted.
    Data1->Sorties.close();
    Data1->Sorties.open();
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("20/0009")));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Ok);
    script.answerPreview();
    pupils::printDepartedCertificate();
    ASSERT_EQ(script.requests().size(), 2u);
    // Number 1 printed, the counter past it.
    EXPECT_EQ(school->value(u("Societe"), u("Num")).toInt(), 2);
    const QList<QStringList> pages = script.requests()[1].pages;
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0].join(u("|"));
    // Caption and number are matched together with the closing bar, so 1 counts as a whole text
    // and 10 or 11 would not pass.
    EXPECT_TRUE(text.contains(u("الرقم :|1|"))) << text.toStdString();
    // The exit date is the pupil's own DateSortie, printed with the year first, not a date worked
    // out from the school year.
    EXPECT_TRUE(text.contains(u("2024/11/05")));
    EXPECT_TRUE(text.contains(u("تـــــــابـــــع دراستــــه بالمـــؤسســــة")));
    EXPECT_FALSE(text.contains(u("ثان")));
    // The print has to leave the departed pupils as it found them, on the same record and without
    // a filter.
    EXPECT_EQ(Data1->Sorties.field(u("Mat")).asString(), u("20/0009"));
    EXPECT_TRUE(Data1->Sorties.filter().isEmpty());

    // Cancelled: nothing prints.
    ui::ScriptedInteraction cancelled;
    cancelled.answerModal(ui::ModalResult::Cancel);
    pupils::printDepartedCertificate();
    // The dialog is the single request; a preview would have made it two.
    EXPECT_EQ(cancelled.requests().size(), 1u);
}

} // namespace
