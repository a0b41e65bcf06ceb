/*
 * Exercises the scripted answers that replace real dialogs, and the guard that stands between a
 * handler's exceptions and the user. A test queues answers on a ScriptedInteraction; while it
 * lives, calls through ui::interaction() take the answers in order and are recorded as requests
 * that can be inspected afterwards. A call that finds no fitting answer reports a GoogleTest
 * failure and throws, and answers left over are reported when the script is destroyed. The guard
 * tests use the same script to see which exceptions reach an error box and with what text.
 */
#include "UiTest.h"

#include "platform/db/Error.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QPushButton>
#include <gtest/gtest-spi.h>

using ui::Button;
using ui::Request;

using InteractionTest = UiTest;

namespace {

// Counts the failures a block reports to GoogleTest, without failing the running test.
class CaughtFailures
{
public:
    // The reporter writes into m_results through a pointer, so m_results must stay declared before
    // it: it is then built first and destroyed last. Failures raised on other threads are not
    // intercepted.
    CaughtFailures()
        : m_reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                     &m_results)
    {
    }
    int count() const { return m_results.size(); }
    // The index must lie between 0 and count() - 1, as GoogleTest aborts the process on any other,
    // so callers check the count first.
    std::string message(int i) const { return m_results.GetTestPartResult(i).message(); }

private:
    ::testing::TestPartResultArray m_results;
    ::testing::ScopedFakeTestPartResultReporter m_reporter;
};

} // namespace

TEST_F(InteractionTest, ScriptAnswersInOrderAndRecords)
{
    ui::ScriptedInteraction script;
    // Eight answers for the eight calls below. The order matters: each call takes the next answer,
    // and its kind must match.
    script.answerMessage(Button::No)
        .answerMessage(Button::Yes)
        .answerInput("2024")
        .cancelPassword()
        .answerOpenFile("/tmp/liste.xls")
        .answerPrint(false)
        .answerPreview()
        .answerOpenDocument();

    QWidget window;
    window.setObjectName("Televe1");
    // The queued No becomes false. confirm() is a message with the buttons Yes and No, which is
    // how r[0] shows it.
    EXPECT_FALSE(ui::interaction().confirm("هل تريد فعلا حذف", &window));
    EXPECT_EQ(ui::interaction().message("هل تريد طباعة التوجيه النهائي ؟", ui::Icon::Confirmation,
                                        {Button::Yes, Button::No, Button::Cancel}),
              Button::Yes);
    EXPECT_EQ(ui::interaction().input("السنة", "أدخل السنة", "2023"), QString("2024"));
    // A cancelled prompt gives nullopt, which callers can tell apart from an empty password.
    EXPECT_EQ(ui::interaction().password("Tpasse1", "كلمة السر"), std::nullopt);
    EXPECT_EQ(ui::interaction().openFileName("فتح", "/tmp", "*.xls"), "/tmp/liste.xls");
    EXPECT_FALSE(ui::interaction().print(nullptr));
    bool shown = false;
    // The preview's callback is not run under the script; the title and the pages are recorded
    // instead, two pages of one line each here.
    ui::interaction().preview("قائمة الأفواج", {{"page 1"}, {"page 2"}}, [&] { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_TRUE(ui::interaction().openDocument("/tmp/a.docx"));

    const QList<Request> &r = script.requests();
    // Stops the test before r[0] to r[7] are read from a list that is too short.
    ASSERT_EQ(r.size(), 8);
    EXPECT_EQ(r[0].kind, Request::Kind::Message);
    EXPECT_EQ(r[0].icon, ui::Icon::Confirmation);
    EXPECT_EQ(r[0].text, "هل تريد فعلا حذف");
    EXPECT_EQ(r[0].buttons, (QList<Button>{Button::Yes, Button::No}));
    EXPECT_EQ(r[0].window, "Televe1");
    EXPECT_EQ(r[1].buttons.size(), 3);
    // A request holds what the caller proposed, not what was answered: the default is 2023
    // although input() returned 2024.
    EXPECT_EQ(r[2].value, "2023");
    EXPECT_EQ(r[4].filter, "*.xls");
    EXPECT_EQ(r[6].kind, Request::Kind::Preview);
    EXPECT_EQ(r[6].title, "قائمة الأفواج");
    EXPECT_EQ(r[6].pages, (QList<QStringList>{{"page 1"}, {"page 2"}}));
    EXPECT_EQ(r[7].text, "/tmp/a.docx");
    EXPECT_EQ(script.remaining(), 0);
}

TEST_F(InteractionTest, ArabicButtonCaptions)
{
    EXPECT_EQ(ui::buttonText(Button::Yes), "نعم");
    EXPECT_EQ(ui::buttonText(Button::No), "لا");
    EXPECT_EQ(ui::buttonText(Button::Ok), "موافق");
    EXPECT_EQ(ui::buttonText(Button::Cancel), "إلغاء");
}

TEST_F(InteractionTest, UnansweredCallFailsTheTestInsteadOfBlocking)
{
    // Declared outside the inner block so that it is still intercepting when the script's
    // destructor runs.
    CaughtFailures failures;
    bool thrown = false;
    {
        ui::ScriptedInteraction script;
        try {
            // Nothing is queued, so the call throws at once where a real box would wait for a
            // user.
            ui::interaction().information("تمت عملية التحظير بنجاح");
        } catch (const ui::InteractionFailure &) {
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
    // A wrong count returns here, before message(0) is read.
    ASSERT_EQ(failures.count(), 1);
    EXPECT_NE(failures.message(0).find("unanswered message"), std::string::npos);
    EXPECT_NE(failures.message(0).find("تمت عملية التحظير بنجاح"), std::string::npos);
}

TEST_F(InteractionTest, WrongKindOrButtonAndUnusedStepsFail)
{
    CaughtFailures failures;
    {
        ui::ScriptedInteraction script;
        // A mismatched answer is still used up. The first call meets the input answer, the second
        // meets Yes, and the error box is left over for the destructor, which makes three failures
        // in that order.
        script.answerInput("x").answerMessage(Button::Yes).answerError();
        EXPECT_THROW(ui::interaction().information("a"), ui::InteractionFailure);
        // Yes is not among the buttons offered.
        EXPECT_THROW(ui::interaction().information("b"), ui::InteractionFailure);
        // The error box is never asked for.
    }
    ASSERT_EQ(failures.count(), 3);
    EXPECT_NE(failures.message(0).find("expected a input prompt"), std::string::npos);
    EXPECT_NE(failures.message(1).find("not offered"), std::string::npos);
    EXPECT_NE(failures.message(2).find("never asked for: a error box"), std::string::npos);
}

// The guard catches the InteractionFailure inside the click, so it never travels through Qt's
// signal code. It must not show it in an error box either, since that would be a second unanswered
// request.
TEST_F(InteractionTest, UnansweredCallInsideAClickedHandlerIsReportedNotShown)
{
    CaughtFailures failures;
    {
        ui::ScriptedInteraction script;
        QPushButton button;
        bool after = false;
        QObject::connect(&button, &QPushButton::clicked, ui::guard([&] {
                             ui::interaction().confirm("?");
                             after = true;
                         }));
        // click() emits the signal synchronously, so the handler has already ended when the next
        // line runs.
        button.click();
        EXPECT_FALSE(after);
        // Only the unanswered confirmation: no error box was asked for on top.
        EXPECT_EQ(script.requests().size(), 1);
    }
    EXPECT_EQ(failures.count(), 1);
}

TEST_F(InteractionTest, GuardShowsEscapedErrorsAndSwallowsAbort)
{
    ui::ScriptedInteraction script;
    // Two answers for three failing calls: db::abort() ends its handler silently and asks for no
    // box.
    script.answerError().answerError();
    QWidget window;
    window.setObjectName("TNotes1");

    EXPECT_FALSE(ui::runGuarded([] { throw db::Error("Key violation"); }, &window));
    EXPECT_FALSE(ui::runGuarded([] { throw std::runtime_error("'3x' n'est pas une date correcte"); }));
    EXPECT_FALSE(ui::runGuarded([] { db::abort(); }));
    // True means the callable ran to its end; a swallowed abort still gives false, so callers can
    // tell that the work stopped.
    EXPECT_TRUE(ui::runGuarded([] {}));

    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[0].kind, Request::Kind::Error);
    EXPECT_EQ(script.requests()[0].text, "Key violation");
    EXPECT_EQ(script.requests()[0].window, "TNotes1");
    EXPECT_EQ(script.requests()[1].text, "'3x' n'est pas une date correcte");
}

// What is not one of the layers' errors (a library's logic error, anything thrown that is no
// exception) has no text for the user: the box says in Arabic that the operation failed.
TEST_F(InteractionTest, GuardSaysInArabicWhatHasNoTextForTheUser)
{
    ui::ScriptedInteraction script;
    script.answerError().answerError();
    // A std::out_of_range is a logic error, so its what() text is withheld, whereas the
    // std::runtime_error of the previous test is shown word for word.
    EXPECT_FALSE(ui::runGuarded([] { throw std::out_of_range("vector::_M_range_check"); }));
    EXPECT_FALSE(ui::runGuarded([] { throw 42; }));
    const QString unexpected = QString::fromUtf8("حدث خطأ غير متوقع فلم تتم العملية");
    EXPECT_EQ(script.texts(Request::Kind::Error), QStringList({unexpected, unexpected}));
    // Running out of memory has a wording of its own, although std::bad_alloc is not one of the
    // layers' errors either.
    EXPECT_EQ(ui::errorText(std::bad_alloc()),
              QString::fromUtf8("الذاكرة غير كافية لإتمام العملية"));
}

TEST_F(InteractionTest, GuardPassesSignalArgumentsWhenWanted)
{
    QPushButton button;
    // Without this the button would never emit toggled, and checked would stay false.
    button.setCheckable(true);
    bool checked = false;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::toggled, ui::guard([&](bool on) { checked = on; }));
    // clicked also carries a bool, but this handler takes no parameter: the guard accepts both
    // forms and drops the argument nobody wants.
    QObject::connect(&button, &QPushButton::clicked, ui::guard([&] { ++clicks; }));
    button.click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(clicks, 1);
}
