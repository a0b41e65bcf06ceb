/*
 * Prints the documents of a generated demo school through the program's own command handlers and
 * checks what their previews hold. Set-up builds one school, database and main window in static
 * members that the suites share, and a global test environment drops them at the end. For each
 * test parameter, printAndCheck lets a scripted user run the document, takes the page texts from
 * the script's requests and the laid-out pages from a recorder, then checks page counts, figures,
 * headings, fit and the order in which the text copies out of a PDF.
 */
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "grades/Commands.h"
#include "orientation/Commands.h"
#include "platform/db/Database.h"
#include "platform/report/Bidi.h"
#include "platform/report/Fit.h"
#include "platform/report/Measure.h"
#include "platform/report/Output.h"
#include "platform/ui/Application.h"
#include "pupils/Commands.h"
#include "platform/ui/DbChoice.h"
#include "pupils/SC_Etat071.h"
#include "shell/AB1.h"
#include "shell/Commands.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "staff/Commands.h"
#include "staff/matHor1.h"
#include "structure/Commands.h"
#include "tests/support/CopiedText.h"
#include "tools/demo-school/DemoSchool.h"

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

// The database file lies inside work's folder, so work is made first and dropped last. A set main
// also tells SetUpTestSuite that the school is already there.
std::unique_ptr<testsupport::WorkDir> DemoPrints::work;
std::unique_ptr<db::Database> DemoPrints::database;
std::unique_ptr<TMain1> DemoPrints::main;

namespace {

const QString code = QStringLiteral("1111");

// A text that is a figure: a count, a mark or a share, but not a date or a pupil code.
bool isFigure(const QString &text)
{
    // The whole text must fit: "12.5", "85 %" and "3 - 4" match, while "20/05/2026" and "24/0153"
    // fail on the slash. One digit at least is needed, so a lone "%" or "-" is no figure.
    static const QRegularExpression figure(QStringLiteral("^[\\s%]*\\d[\\d.,%\\s-]*$"));
    return figure.match(text).hasMatch();
}

// The school and the program go when every suite has run.
class DemoEnvironment : public testing::Environment
{
public:
    void TearDown() override { DemoPrints::closeSchool(); }
};
// Registering from a static initializer puts the environment in place before the tests run.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto *environment = testing::AddGlobalTestEnvironment(new DemoEnvironment);

} // namespace

void DemoPrints::SetUpTestSuite()
{
    // The pupils' and the grades' documents share one school.
    if (main)
        return;
    ui::setUpApplication(*qApp);
    work = std::make_unique<testsupport::WorkDir>();
    const QString folder = work->filePath(QStringLiteral("DATA"));
    demoschool::generate(folder);
    database = std::make_unique<db::Database>(QStringLiteral("demo"), folder);
    database->open();
    // The stored hash is replaced by that of a known code, so that the sign-in dialog below can be
    // passed by typing that same code.
    database->execSql(QStringLiteral("update Societe set CemPasse=:c"),
                      {{QStringLiteral("c"), accesscode::hash(code)}});
    shell::registerCommands();
    pupils::registerCommands();
    pupils::giveCardAndCertificateForms();
    grades::registerCommands();
    orientation::registerCommands();
    structure::registerCommands();

    main = std::make_unique<TMain1>();
    // The answer is queued before showModal, which blocks until the dialog closes. The script
    // itself would answer Cancel, so the Ok demanded below has to come from the dialog's own
    // handling of the button click.
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &start = dynamic_cast<TAB1 &>(dialog);
        start.DBRadioGroup1->findChildren<QRadioButton *>().at(0)->click();
        start.edit1->setText(code);
        start.BitBtn1->click();
    });
    auto *start = new TAB1(Main1);
    const int result = start->showModal();
    delete start;
    ASSERT_EQ(result, ui::ModalResult::Ok);
    // A day of the third term of the demo school's year.
    shell::setToday(QDate(2026, 5, 20));
}

// Installs itself for its lifetime and keeps the interaction it replaces; nested ones must
// therefore go in reverse order, as locals do.
CautiousUser::CautiousUser()
{
    m_previous = ui::setInteraction(this);
}

CautiousUser::~CautiousUser()
{
    ui::setInteraction(m_previous);
}

// Picks the answer that commits to least: Yes/No/Cancel gives No, Ok/Cancel gives Cancel, a lone
// Ok gives Ok. Modal dialogs are cancelled untouched, and other requests get a default Answer.
ui::Answer CautiousUser::respond(ui::Request &request)
{
    ui::Answer answer;
    if (request.kind == ui::Request::Kind::Message) {
        for (ui::Button b : {ui::Button::No, ui::Button::Cancel, ui::Button::Ok}) {
            if (request.buttons.contains(b)) {
                answer.button = b;
                break;
            }
        }
        // None of the three was offered, for instance a lone Yes: the first button is taken.
        if (answer.button == ui::Button::None && !request.buttons.isEmpty())
            answer.button = request.buttons.first();
    } else if (request.kind == ui::Request::Kind::Modal) {
        answer.result = ui::ModalResult::Cancel;
    }
    return answer;
}

// For tests that need the main window shown. A failed ASSERT leaves only this function, so a
// caller that must stop has to check for the failure itself.
void DemoPrints::mainWindowReady()
{
    staff::registerCommands();
    if (!matHor1)
        matHor1 = new TmatHor1(Main1);
    ASSERT_TRUE(ui::mainWindow());
    QCoreApplication::processEvents();
    QDeadlineTimer deadline(5000);
    // The flag is awaited by running the event loop; WaitForMoreEvents sleeps between events
    // instead of spinning.
    while (!shell::mainCommands()->showHandled() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(shell::mainCommands()->showHandled());
}

// Takes things down in reverse order of their making: the window before the database, and the
// database before the folder that holds its file. The null date takes back the day fixed in
// set-up.
void DemoPrints::closeSchool()
{
    shell::setToday(QDate());
    main.reset();
    destroyData1();
    database.reset();
    work.reset();
}

void DemoPrints::TearDown()
{
    // Each document starts from the neutral state, as a menu command does.
    if (Main1)
        Main1->Desactive();
}

// A NULL result comes back as 0, so a sum over no rows and a true zero look the same.
int DemoPrints::count(const char *sql, const QVariantMap &params)
{
    return database->scalar(QString::fromUtf8(sql), params).toInt();
}

QString DemoPrints::text(const char *sql, const QVariantMap &params)
{
    return database->scalar(QString::fromUtf8(sql), params).toString();
}

// Nothing runs here: the returned function does the work when a document is printed. The answers
// are queued before the handler is run, since it asks for them while running. The handler's name
// is kept as a bare pointer, so it must outlive the function, as a literal does.
std::function<void(ui::ScriptedInteraction &)>
DemoPrints::command(const char *handler, ui::ScriptedInteraction::Action dialog, int previews)
{
    return [handler, dialog, previews](ui::ScriptedInteraction &script) {
        if (dialog)
            script.answerModal(ui::ModalResult::Cancel, dialog);
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
        shell::mainCommands()->run(QString::fromLatin1(handler));
    };
}

// Searches from the end, so a repeated caption means its last place: in {Total, 5, Total, 7, 8},
// one text after "Total" is 7. Near the page's end fewer than n texts come back, and none if the
// caption is missing.
QStringList DemoPrints::after(const QStringList &page, const QString &caption, int n)
{
    const qsizetype at = page.lastIndexOf(caption);
    return at < 0 ? QStringList() : page.mid(at + 1, n);
}

// Counts texts that are a code and nothing else, such as "24/0153". A code printed twice counts
// twice.
int DemoPrints::codes(const QList<QStringList> &pages)
{
    static const QRegularExpression code(QStringLiteral("^\\d\\d/\\d{4}$"));
    int n = 0;
    for (const QStringList &page : pages)
        n += int(std::count_if(page.begin(), page.end(),
                               [](const QString &t) { return code.match(t).hasMatch(); }));
    return n;
}

void DemoPrints::printAndCheck()
{
    const Document &document = GetParam();
    Previews previews;
    // Must exist before the document is printed, and outlives the script because its pages are
    // read further down.
    report::PreviewRecorder recorder;
    {
        ui::ScriptedInteraction script;
        document.print(script);
        for (const ui::Request &request : script.requests()) {
            if (request.kind == ui::Request::Kind::Preview)
                previews << request.pages;
        }
    }
    ASSERT_EQ(previews.size(), document.previews);
    for (int p = 0; p < previews.size(); ++p) {
        ASSERT_FALSE(previews[p].isEmpty()) << "preview " << p + 1;
        // Only the first preview may end in chart pages, which must hold no text. With 5 pages and
        // 2 charts, pages 1 to 3 need text and pages 4 and 5 must have none; at least one text
        // page has to come before the charts.
        const int charts = p == 0 ? document.chartPages : 0;
        ASSERT_GT(previews[p].size(), charts);
        for (int page = 0; page < previews[p].size(); ++page) {
            const QStringList &texts = previews[p][page];
            if (page >= previews[p].size() - charts) {
                EXPECT_TRUE(texts.isEmpty()) << "page " << page + 1 << " holds more than a chart";
                continue;
            }
            EXPECT_FALSE(texts.isEmpty()) << "preview " << p + 1 << " page " << page + 1;
            if (document.figures) {
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), isFigure))
                    << "preview " << p + 1 << " page " << page + 1 << ": "
                    << joined(texts).toStdString();
            }
        }
    }
    // Relies on the document expecting at least one preview; the checks above have shown that its
    // first page exists. A heading must equal a whole text of that page, not just a part of one.
    const QStringList &first = previews[0][0];
    for (const QString &heading : document.headings)
        EXPECT_TRUE(first.contains(heading)) << heading.toStdString() << " not in "
                                             << joined(first).toStdString();
    if (document.check)
        document.check(previews);
    if (document.fits)
        expectFits(recorder.previews());
    expectReadsAsPrinted(recorder.previews());
    // VK_DEMO_PRINTS=<folder> keeps each document as PDF, for looking at.
    const QString keep = qEnvironmentVariable("VK_DEMO_PRINTS");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        for (int p = 0; p < recorder.previews().size(); ++p) {
            report::writePdf(recorder.previews()[p],
                             QDir(keep).filePath(QStringLiteral("%1-%2.pdf")
                                                     .arg(QString::fromLatin1(document.name))
                                                     .arg(p + 1)));
        }
    }
}

// Gathers the misfits of all pages before failing, so that one run shows the full extent.
void DemoPrints::expectFits(const QList<QList<report::Page>> &previews)
{
    QStringList found;
    for (int p = 0; p < previews.size(); ++p) {
        for (int n = 0; n < previews[p].size(); ++n) {
            const report::Page &page = previews[p][n];
            for (const report::Misfit &m : report::misfits(page))
                found << QStringLiteral("preview %1 page %2: %3").arg(p + 1).arg(n + 1).arg(
                    m.describe(page));
        }
    }
    // The first few say where to look; the count says how far there is to go.
    EXPECT_TRUE(found.isEmpty()) << found.size() << " misfits\n"
                                 << found.mid(0, 12).join(QLatin1Char('\n')).toStdString();
}

// Writes sample pages to a PDF, extracts their text with pdftotext and looks for each printed text
// as one unbroken run. Where the tool is not installed the check is passed over.
void DemoPrints::expectReadsAsPrinted(const QList<QList<report::Page>> &previews)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QStringList found;
    for (int p = 0; p < previews.size(); ++p) {
        // The first pages and the last show every kind of line a document has.
        const QList<report::Page> &all = previews[p];
        QList<int> numbers;
        for (int n = 0; n < std::min<qsizetype>(all.size(), 3); ++n)
            numbers << n;
        // Ten pages give indexes 0, 1, 2 and 9. With three or fewer the last page is already
        // listed and must not be added twice.
        if (all.size() > 3)
            numbers << int(all.size()) - 1;
        QList<report::Page> pages;
        for (int n : numbers)
            pages << all[n];
        const QString path = work->filePath(QStringLiteral("order.pdf"));
        ASSERT_TRUE(report::writePdf(pages, path));
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                    path, QStringLiteral("-")});
        ASSERT_TRUE(process.waitForFinished(60000));
        // pdftotext ends each page with a form feed, so piece i belongs to pages[i]. Should a
        // piece be missing, value(i) below gives an empty text and the page's items are reported.
        const QStringList copied = QString::fromUtf8(process.readAllStandardOutput())
                                       .split(QLatin1Char('\f'));
        for (int i = 0; i < pages.size(); ++i) {
            const QString page = testsupport::lettersAndDigits(copied.value(i));
            for (const report::PageItem &item : pages[i].items) {
                if (item.kind != report::PageItem::Kind::Text)
                    continue;
                const QString text = testsupport::lettersAndDigits(item.text);
                // Both sides are compared through lettersAndDigits; an item left empty by it has
                // nothing to look for. In the report, numbers[i] leads back from the sample to the
                // document's own page: the fourth sample of ten pages is page 10.
                if (!text.isEmpty() && !page.contains(text))
                    found << QStringLiteral("preview %1 page %2: %3")
                                 .arg(p + 1)
                                 .arg(numbers[i] + 1)
                                 .arg(report::withoutBidiMarks(item.text));
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.size() << " texts copied out of order\n"
                                 << found.mid(0, 12).join(QLatin1Char('\n')).toStdString();
}

TEST_P(DemoPrints, Prints)
{
    printAndCheck();
}
