/*
 * Checks what the rest of the program takes for granted once the application is set up: locale,
 * number, date and colour text, fonts, error handling around events and the icon theme. The
 * fixture runs that setup once before the first test here, and the tests then read the resulting
 * global state or call the stateless-looking ui and db conversions directly. Refusals appear in
 * two forms: the parse functions give an invalid value, while the strTo functions throw an error
 * whose text is shown to the user.
 */
#include "UiTest.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Conversions.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QIcon>
#include <QLocale>

#include <functional>

using ApplicationTest = UiTest;

TEST_F(ApplicationTest, RightToLeftInArabicOfAlgeriaWithLatinDigitsAndMarksKeepingTheirPoint)
{
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    // A default-constructed QLocale takes the application's default locale, so these checks read
    // what the setup installed and not the machine's settings.
    const QLocale locale;
    EXPECT_EQ(locale.language(), QLocale::Arabic);
    EXPECT_EQ(locale.territory(), QLocale::Algeria);
    EXPECT_EQ(locale.firstDayOfWeek(), Qt::Saturday);
    EXPECT_FALSE(locale.weekdays().contains(Qt::Friday));
    EXPECT_FALSE(locale.weekdays().contains(Qt::Saturday));
    // No group separators, and Latin digits.
    EXPECT_EQ(locale.toString(1234567), "1234567");
    // The locale's decimal comma reaches no mark printed or exported: they keep "12.50".
    EXPECT_EQ(db::formatNumber(12.5, "00.00"), "12.50");
    // The mask pads to two integer digits and rounds to two decimals: 9.256 becomes 9.26, then
    // 09.26.
    EXPECT_EQ(db::formatNumber(9.256, "00.00"), "09.26");
    EXPECT_EQ(db::formatNumber(14.25, "0.00"), "14.25");
    // These three Qt conversions use the C locale whatever the default is, so text built with them
    // keeps the point. Using %L1 instead of %1 would bring the locale's comma back.
    EXPECT_EQ(QString::number(12.5, 'f', 2), "12.50");
    EXPECT_EQ(QVariant(12.5).toString(), "12.5");
    EXPECT_EQ(QString("%1").arg(12.5), "12.5");
}

TEST_F(ApplicationTest, DatesAreDayMonthYear)
{
    EXPECT_EQ(ui::formatDate(QDate(2024, 5, 12)), "12/05/2024");
    // A null date prints as nothing, so an empty date field stays blank.
    EXPECT_EQ(ui::formatDate(QDate()), "");
    struct Case
    {
        const char *text;
        QDate expected;
    };
    // The day comes first, so 1/2/2024 is the first of February. Spaces around the text are
    // dropped, and two-digit years fall in either century: 24 gives 2024, 87 gives 1987. Days that
    // do not exist, such as 29 February 2023, are refused and not rolled over to the next month,
    // as are other separators, year-first order and unfinished text.
    const Case cases[] = {
        {"12/05/2024", QDate(2024, 5, 12)}, {"1/2/2024", QDate(2024, 2, 1)},
        {" 03/09/24 ", QDate(2024, 9, 3)},  {"03/09/87", QDate(1987, 9, 3)},
        {"29/02/2023", QDate()},            {"31/04/2024", QDate()},
        {"2024/05/12", QDate()},            {"12-05-2024", QDate()},
        {"", QDate()},                      {"12/05/", QDate()},
    };
    // Two invalid QDate values compare equal, so the same check covers the refused texts.
    for (const Case &c : cases)
        EXPECT_EQ(ui::parseDate(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(ApplicationTest, ColourTextBothWays)
{
    // The interface colour of the forms: blue 224, green 234, red 235.
    const QColor interface = ui::colorFromText("14740203");
    // Red sits in the lowest byte, the reverse of QColor's argument order: 224 * 65536 + 234 * 256
    // + 235 = 14740203.
    EXPECT_EQ(interface, QColor(235, 234, 224));
    EXPECT_EQ(ui::colorToText(interface), "$00E0EAEB");
    EXPECT_EQ(ui::colorFromText("$00E0EAEB"), interface);
    EXPECT_EQ(ui::colorNumber(interface), 14740203);

    EXPECT_EQ(ui::colorFromText("clRed"), QColor(255, 0, 0));
    // Names are matched without regard to case.
    EXPECT_EQ(ui::colorFromText("CLNAVY"), QColor(0, 0, 128));
    EXPECT_EQ(ui::colorToText(QColor(255, 0, 0)), "clRed");
    // 4227072 is hexadecimal 408000, that is blue 64, green 128, red 0; it comes out as eight
    // hexadecimal digits, where pure red above comes out as its name.
    EXPECT_EQ(ui::colorToText(ui::colorFromNumber(4227072)), "$00408000");
    // A system colour is resolved through the application palette, so it follows the theme and has
    // no fixed value to compare with.
    EXPECT_EQ(ui::colorFromText("clBtnFace"), QApplication::palette().color(QPalette::Button));
    // clBtnFace written as a number, the form system colours take when stored.
    EXPECT_EQ(ui::colorFromText("-16777201"), QApplication::palette().color(QPalette::Button));

    // Refused by an invalid colour, not an exception: empty text, an unknown name, bad hexadecimal
    // digits, trailing letters, and a number above the 24 bits of a colour.
    for (const char *bad : {"", "clNoSuch", "$GG", "12abc", "$1FFFFFF"})
        EXPECT_FALSE(ui::colorFromText(bad).isValid()) << bad;
}

TEST_F(ApplicationTest, ConversionsRefuseWithTheRunTimeMessages)
{
    // Surrounding spaces are accepted, as in the date parser.
    EXPECT_EQ(ui::strToInt(" 12 "), 12);
    EXPECT_DOUBLE_EQ(ui::strToFloat("14.25"), 14.25);
    EXPECT_EQ(ui::strToDate("05/03/2011"), QDate(2011, 3, 5));
    struct Case
    {
        std::function<void()> call;
        const char *message;
    };
    // The message quotes the text as typed. A decimal comma is refused even though the locale uses
    // one, and nan is refused although Qt's own number parsing accepts it. An empty date is an
    // error here, while ui::parseDate just returns a null date.
    const Case cases[] = {
        {[] { ui::strToInt("3a"); }, "'3a' n'est pas une valeur entière correcte"},
        {[] { ui::strToInt(""); }, "'' n'est pas une valeur entière correcte"},
        {[] { ui::strToInt("1.5"); }, "'1.5' n'est pas une valeur entière correcte"},
        {[] { ui::strToFloat("12,5"); }, "'12,5' n'est pas une valeur en virgule flottante correcte"},
        {[] { ui::strToFloat("nan"); }, "'nan' n'est pas une valeur en virgule flottante correcte"},
        {[] { ui::strToDate(""); }, "'' n'est pas une date correcte"},
        {[] { ui::strToDate("31/02/2024"); }, "'31/02/2024' n'est pas une date correcte"},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // Reached only when the call returned normally, which means the bad text was accepted.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ui::ConversionError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(ApplicationTest, ScreensUseTheScreenFontAndReportsKeepTheirs)
{
    EXPECT_EQ(QApplication::font().family(), ui::screenFontFamily());
    // Without this difference, the screen and report checks below could not tell the two families
    // apart.
    EXPECT_NE(ui::screenFontFamily(), ui::defaultFontFamily());
    // The forms' Arabic and sans-serif faces become the screen face on screen only; serif and
    // fixed-width faces keep their substitutes.
    EXPECT_EQ(ui::screenFont("Traditional Arabic", 12).family(), ui::screenFontFamily());
    EXPECT_EQ(ui::screenFont("Tahoma", 12, true).family(), ui::screenFontFamily());
    EXPECT_TRUE(ui::screenFont("Tahoma", 12, true).bold());
    EXPECT_EQ(ui::screenFont("Times New Roman", 12).family(), "DejaVu Serif");
    // ui::font is the path for reports: the same face name gives the default family here and the
    // screen family above.
    EXPECT_EQ(ui::font("Traditional Arabic", 12).family(), ui::defaultFontFamily());
    // The face is installed: Qt does not fall back to another family.
    EXPECT_EQ(QFontInfo(ui::screenFont("Tahoma", 12)).family(), ui::screenFontFamily());
}

TEST_F(ApplicationTest, NothingEscapesAnEventDelivery)
{
    ui::ScriptedInteraction script;
    // The answer is queued before the delivery, since the error box opens during it.
    script.answerError();
    bool ran = false;
    // The exception must end inside deliver, which reports it and returns false. The ran flag
    // shows that false came from the throw and not from a callable that was never run.
    EXPECT_FALSE(ui::GuardedApplication::deliver([&]() -> bool {
        ran = true;
        throw db::Error("database is locked", 5);
    }));
    EXPECT_TRUE(ran);
    // The box shows the message alone; the code 5 passed with it does not appear.
    EXPECT_EQ(script.texts(ui::Request::Kind::Error), QStringList{"database is locked"});
    // db::Abort stops silently; a delivery that completes gives its own result.
    EXPECT_FALSE(ui::GuardedApplication::deliver([]() -> bool { db::abort(); }));
    EXPECT_TRUE(ui::GuardedApplication::deliver([] { return true; }));
}

TEST_F(ApplicationTest, TheToolbarPicturesComeFromTheIconTheme)
{
    // The theme name alone does not prove that its icons can be found, so some names are looked up
    // as well.
    EXPECT_EQ(QIcon::themeName(), "breeze");
    for (const char *name : {"application-exit", "go-home", "list-remove-user", "list-add-user"})
        EXPECT_TRUE(QIcon::hasThemeIcon(name)) << name;
}
