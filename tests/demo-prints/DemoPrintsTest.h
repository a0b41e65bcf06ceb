#pragma once

#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/WorkDir.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

class TMain1;
namespace db {
class Database;
}
namespace report {
struct Page;
}

// Answers whatever a command asks as a cautious user does: No, Cancel, nothing chosen, no print;
// a modal window is cancelled unseen.
class CautiousUser : public ui::Interaction
{
public:
    CautiousUser();
    ~CautiousUser() override;

protected:
    ui::Answer respond(ui::Request &request) override;

private:
    ui::Interaction *m_previous = nullptr;
};

// The pages of every preview a document opened, in order.
using Previews = QList<QList<QStringList>>;

// One printed document: how the user gets it (the dialogs answered, the command run or the
// button clicked, all through the script), what its first page must show, and a figure or two
// checked against the demo school itself.
struct Document
{
    const char *name; // the test's name
    std::function<void(ui::ScriptedInteraction &)> print;
    QStringList headings; // on the first page of the first preview
    std::function<void(const Previews &)> check = {};
    int previews = 1;
    // Every page shows a figure (a count, a mark, a share; a date is not one). A blank form
    // or an empty list says so.
    bool figures = true;
    // The last pages of the first preview that hold a chart alone, and so no text.
    int chartPages = 0;
    // Every text of every page inside its box and clear of the others (report::misfits).
    bool fits = true;
};

inline void PrintTo(const Document &document, std::ostream *os)
{
    *os << document.name;
}

// The demo school generated once for the program, the program logged in on it with every
// folder's commands registered, and today a day of its school year.
class DemoPrints : public testing::TestWithParam<Document>
{
public:
    static void SetUpTestSuite();
    static void closeSchool();

    static QString u(const char *text) { return QString::fromUtf8(text); }
    // A figure of the demo school, read directly.
    static int count(const char *sql, const QVariantMap &params = {});
    static QString text(const char *sql, const QVariantMap &params = {});
    // The menu command, its dialog (when given) shown modally and acted on, then the previews.
    static std::function<void(ui::ScriptedInteraction &)>
    command(const char *handler, ui::ScriptedInteraction::Action dialog = {},
            int previews = 1);
    // The staff commands registered, the official hours made, and the main window shown with
    // its show handler done (it puts the data in its neutral state once painted: a user's first
    // command comes after it, and so does the test's).
    static void mainWindowReady();
    // A page's texts joined by "|".
    static QString joined(const QStringList &page) { return page.join(QLatin1Char('|')); }
    // The n texts after the last text equal to caption on the page, or nothing.
    static QStringList after(const QStringList &page, const QString &caption, int n);
    // The pupil codes ("25/0123") printed in the preview.
    static int codes(const QList<QStringList> &pages);

protected:
    void TearDown() override;
    void printAndCheck();
    // No text of the previews wider than its box or drawn over another.
    static void expectFits(const QList<QList<report::Page>> &previews);
    // Every text of the first pages and the last, copied out of the PDF, reads as it prints.
    static void expectReadsAsPrinted(const QList<QList<report::Page>> &previews);

    static std::unique_ptr<testsupport::WorkDir> work;
    static std::unique_ptr<db::Database> database;
    static std::unique_ptr<TMain1> main;
};
