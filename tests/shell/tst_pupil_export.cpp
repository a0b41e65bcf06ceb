/*
 * Exports the pupil lists to real files and reads them back to check order, columns, headings and
 * error handling. The fixture fills level 2 with pupils whose averages set the expected orders,
 * and some tests call lx::exportList on it directly. The window tests log in, register the
 * commands and run EXCEL1Click, with an outer script for the window and an inner one for what its
 * buttons ask. Spreadsheet exports share one file name, so each result must be read before the
 * next export replaces it.
 */
#include "ShellTest.h"

#include "platform/office/Sheet.h"
#include "platform/office/Workbook.h"
#include "platform/sys/Archive.h"
#include "platform/sys/Paths.h"
#include "shell/Commands.h"
#include "shell/EXEL1.h"
#include "shell/Main1_commands.h"
#include "shell/PupilExport.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>

namespace lx = shell::pupilexport;
using lx::List;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Splits at spaces, so it suits only lists whose items contain none.
QStringList words(const char *text)
{
    return u(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Class 2.1: three pupils whose averages give a different order in every list; class 2.2: one
// pupil with a results record (born in a year only) and one without.
class PupilExportTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(2, 2);
        school->addClass(2, 1);
        school->addClass(2, 2);
        // An empty QVariant is a missing average, which is not the same as 0: the certificate and
        // admission orders depend on it.
        const struct
        {
            const char *nom;
            int numClass;
            QVariant m1, m2, m3, ma, bef, pass;
        } pupils[] = {
            {"بلقاسم", 1, 12, 8, 15, 11.5, 13, 10},
            {"زروقي", 1, 9, 14, 10, 13, QVariant(), 12},
            {"حمادي", 1, 15, 11, 9, 10, 11, QVariant()},
            {"عياشي", 2, 10, 10, 10, 10, 10, 10},
        };
        for (const auto &p : pupils) {
            // The code returned for the new pupil ties the results record to him.
            const QString mat = school->addPupil(
                {{"Niv", 2}, {"NumClass", p.numClass}, {"Nom", u(p.nom)}, {"Prenom", u("علي")}});
            school->addResultsSheet(mat, {{"M1", p.m1}, {"M2", p.m2}, {"M3", p.m3},
                                          {"MA", p.ma}, {"M_BEF", p.bef}, {"M_Pass", p.pass}});
        }
        // Leaves only a year of birth to show, which the column test expects as "2011".
        school->database().execSql(u("UPDATE Eleves SET Ness = 'P', AnnNess = 2011"
                                     " WHERE Nom = :n"),
                                   {{u("n"), u("عياشي")}});
        // Gets no results record on purpose, so that this name must be absent from the exported
        // lists.
        school->addPupil({{"Niv", 2}, {"NumClass", 2}, {"Nom", u("سعيدي")}});
    }

    // The names of the list's rows as the spreadsheet gives them back, and the running numbers.
    QStringList namesInFile(const QString &file, List list, QStringList *numbers = nullptr)
    {
        const office::Sheet sheet = office::Workbook::read(file).firstSheet();
        // The columns differ from list to list, so the positions of the name and the number are
        // looked up rather than fixed.
        const QStringList fields = lx::columns(list);
        const int nom = int(fields.indexOf(u("Nom")));
        const int no = int(fields.indexOf(u("NO")));
        // Row 1 is the one empty title line, row 2 the headings.
        EXPECT_TRUE(sheet.cell(0, 0).isEmpty());
        for (int c = 0; c < fields.size(); ++c)
            EXPECT_EQ(sheet.cell(1, c).toString(), lx::label(fields.at(c)));
        QStringList out;
        // Pupils start at index 2, after the title line and the headings; an extra line above
        // would fail the heading check first.
        for (int row = 2; row < sheet.rowCount(); ++row) {
            out << sheet.cell(row, nom).toString();
            if (numbers)
                *numbers << sheet.cell(row, no).toString();
        }
        return out;
    }
};

TEST_F(PupilExportTest, EachListReadsBackInItsOrder)
{
    // Averages sort upwards. For the first term 9, 12, 15 gives زروقي, بلقاسم, حمادي; for terms 1
    // and 2 together the sums 20, 23, 26 give بلقاسم, زروقي, حمادي.
    const struct
    {
        List list;
        const char *classOrder;
    } cases[] = {
        {List::ByName, "بلقاسم حمادي زروقي"},
        {List::ByTerm1, "زروقي بلقاسم حمادي"},
        {List::ByTerm2, "بلقاسم حمادي زروقي"},
        {List::ByTerm3, "حمادي زروقي بلقاسم"},
        {List::ByYear, "حمادي بلقاسم زروقي"},
        {List::ByTerms12, "بلقاسم زروقي حمادي"},
        // An empty average comes first.
        {List::ByCertificate, "زروقي حمادي بلقاسم"},
        {List::ByAdmission, "حمادي بلقاسم زروقي"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(lx::orderField(c.list).toStdString());
        QStringList numbers;
        // The braces hold the level and the class; an empty class, as further down, means the
        // whole level.
        const QString file = lx::exportList(school->database(), {2, 1}, c.list);
        EXPECT_EQ(file, QDir(sys::resolvePath(u("D:\\"))).filePath(u("ELEVES.xlsx")));
        EXPECT_EQ(namesInFile(file, c.list, &numbers), words(c.classOrder));
        // The running number follows the sorted order, not the order in which the pupils were
        // added.
        EXPECT_EQ(numbers, words("1 2 3"));
        // The level: class by class, each in the same order; the pupil without a results
        // record in none.
        EXPECT_EQ(namesInFile(lx::exportList(school->database(), {2, {}}, c.list), c.list),
                  words(c.classOrder) + words("عياشي"));
    }
}

TEST_F(PupilExportTest, TheColumnsShowTheRowsAsTheListsWriteThem)
{
    const office::Sheet sheet
        = office::Workbook::read(lx::exportList(school->database(), {2, {}}, List::ByYear))
              .firstSheet();
    // MA M3 M2 M1 Redoublant Class DateNess Prenom Nom Ordre NO.
    const QStringList last = {u("10"), u("10"), u("10"), u("10"), u("لا"), u("2.م.2"),
                              u("2011"), u("علي"), u("عياشي"), u("4"), u("4")};
    QStringList got;
    // Row 5 is the fourth pupil: title 0, headings 1, the three of class 2.1 in rows 2 to 4, then
    // عياشي. His number is 4, so numbering goes on across classes.
    for (int c = 0; c < last.size(); ++c)
        got << sheet.cell(5, c).toString();
    EXPECT_EQ(got, last);
    // A full birth date as year/month/day.
    EXPECT_TRUE(QRegularExpression(u("^\\d{4}/\\d{2}/\\d{2}$"))
                    .match(sheet.cell(2, 6).toString())
                    .hasMatch())
        << sheet.cell(2, 6).toString().toStdString();

    // The certificate list shows the certificate average it is sorted by.
    const QStringList certificate = lx::columns(List::ByCertificate);
    EXPECT_EQ(certificate.first(), u("M_BEF"));
    EXPECT_FALSE(certificate.contains(u("M12")));
    EXPECT_EQ(lx::columns(List::ByName).size(), 13);
    EXPECT_EQ(lx::columns(List::ByAdmission).mid(0, 3), words("M_Pass M_BEF MA"));
}

TEST_F(PupilExportTest, TheWordListIsALandscapeDocumentInNameOrder)
{
    const QString file = lx::exportList(school->database(), {2, {}}, List::WordByName);
    EXPECT_EQ(QFileInfo(file).fileName(), u("ELEVES.docx"));
    // A .docx is a zip archive whose main text is in word/document.xml, so it is unpacked to be
    // searched.
    const QString folder = school->workDir().filePath(u("docx"));
    sys::extractArchive(file, folder);
    QFile document(folder + u("/word/document.xml"));
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(document.readAll());
    EXPECT_TRUE(xml.contains(u("w:orient=\"landscape\"")));
    qsizetype at = 0;
    for (const QString &name : words("بلقاسم حمادي زروقي عياشي")) {
        // Each search starts where the previous name was found. A name that is missing, or stands
        // only earlier, gives -1 and fails, which proves the order as well as the presence.
        const qsizetype found = xml.indexOf(name, at);
        ASSERT_GT(found, at) << name.toStdString();
        at = found;
    }
    EXPECT_FALSE(xml.contains(u("سعيدي")));
    EXPECT_TRUE(xml.contains(u("العنوان")));
}

TEST_F(PupilExportTest, TheWindowExportsTheChosenClassOrLevelAndOpensTheFile)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    EXPECT_TRUE(shell::isWired(u("EXCEL1Click")));
    // Declared outside the action because the inner script, which holds the requests, is gone when
    // the window closes.
    QStringList opened;
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &window = dynamic_cast<TEXEL1 &>(dialog);
        EXPECT_TRUE(window.Classe->isChecked());
        EXPECT_EQ(window.TrimsItems->checkedId(), 0);
        // The export takes its level and class from the current rows of the data module, so these
        // are placed on class 2.1 first.
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 2));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), {2, 1}));
        // Takes the requests made by the buttons while the window is open. Three files open; the
        // fourth fails to, which brings a message: five requests in all.
        ui::ScriptedInteraction inner;
        inner.answerOpenDocument().answerOpenDocument().answerOpenDocument();
        inner.answerOpenDocument(false).answerMessage();
        // The class by the second term's average, twice: one empty title line each time.
        window.TrimsItems->button(1)->click();
        window.SCSpeedButton2->click();
        window.SCSpeedButton2->click();
        // A title line added again by the second export would push the headings down and fail the
        // checks in namesInFile.
        EXPECT_EQ(namesInFile(lx::spreadsheetFile(), List::ByTerm2),
                  words("بلقاسم حمادي زروقي"));
        // The level by name.
        window.Niv->click();
        window.SCSpeedButton1->click();
        EXPECT_EQ(namesInFile(lx::spreadsheetFile(), List::ByName),
                  words("بلقاسم حمادي زروقي عياشي"));
        // No program to open the word-processor file: the user is told where it is.
        window.SCSpeedButton6->click();
        for (const ui::Request &r : inner.requests()) {
            if (r.kind == ui::Request::Kind::OpenDocument)
                opened << QFileInfo(r.text).fileName();
        }
        ASSERT_EQ(inner.requests().size(), 5);
        // As the user writes it, read left to right in the sentence.
        EXPECT_EQ(inner.requests().at(4).text,
                  u("تم حفظ القائمة في الملف ") + QChar(0x2066) + u("D:\\ELEVES.docx")
                      + QChar(0x2069) + u(" ولكن تعذر فتحه"));
        window.SCSpeedButton10->click();
    });
    shell::mainCommands()->run(u("EXCEL1Click"));
    // The failed attempt counts as well, hence the .docx at the end.
    EXPECT_EQ(opened, words("ELEVES.xlsx ELEVES.xlsx ELEVES.xlsx ELEVES.docx"));
}

TEST_F(PupilExportTest, AFileThatCannotBeWrittenIsAnError)
{
    // A folder stands where the file goes.
    ASSERT_TRUE(QDir().mkpath(lx::spreadsheetFile()));
    // A folder bearing the file's own name makes the write fail whatever rights the user running
    // the tests has.
    EXPECT_THROW(lx::exportList(school->database(), {2, 1}, List::ByName), std::exception);
    // The failed export must not have removed or replaced what stood there.
    EXPECT_TRUE(QFileInfo(lx::spreadsheetFile()).isDir());
}

// From the window: the user is told in Arabic which file could not be saved, and nothing is
// opened.
TEST_F(PupilExportTest, TheWindowTellsWhichFileCouldNotBeWritten)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    shell::registerCommands();
    ASSERT_TRUE(QDir().mkpath(lx::spreadsheetFile()));
    ASSERT_TRUE(QDir().mkpath(lx::documentFile()));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &window = dynamic_cast<TEXEL1 &>(dialog);
        ui::ScriptedInteraction inner;
        // Only two messages are expected; an attempt to open a file would break the count or the
        // kind checked below.
        inner.answerMessage().answerMessage();
        window.SCSpeedButton1->click();
        window.SCSpeedButton6->click();
        ASSERT_EQ(inner.requests().size(), 2);
        const char *files[] = {"ELEVES.xlsx", "ELEVES.docx"};
        for (int i = 0; i < 2; ++i) {
            const ui::Request &r = inner.requests().at(i);
            EXPECT_EQ(r.kind, ui::Request::Kind::Message);
            EXPECT_EQ(r.icon, ui::Icon::Error);
            // Only the start is compared, so the message may go on after the file name.
            EXPECT_TRUE(r.text.startsWith(u("تعذر حفظ الملف «%1»").arg(u(files[i]))))
                << r.text.toStdString();
        }
        window.SCSpeedButton10->click();
    });
    shell::mainCommands()->run(u("EXCEL1Click"));
    // Shows that the window did open, and so that the checks inside the action were run.
    EXPECT_EQ(script.remaining(), 0);
}

} // namespace
