#include "platform/report/Measure.h"
#include "platform/ui/Fonts.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

QFont reportFont(qreal points, bool bold = false)
{
    QFont font = ui::font(QStringLiteral("Traditional Arabic"), points, bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

struct Case
{
    QString text;
    QFont font;
    qreal width; // mm
    bool wrap;
};

// Pairs of cases that differ in one thing only (width, size, weight, wrapping) and break
// differently, so that a cache keyed on less than all of it gives one the other's lines.
QList<Case> cases()
{
    const QString remark = QStringLiteral("نتائج حسنة يمكنه تحقيق الأفضل بمزيد من العمل والمثابرة");
    const QString subject = QStringLiteral("التربية العلمية و التكنولوجية");
    return {
        {remark, reportFont(7.5), 40, true},
        {remark, reportFont(7.5), 25, true},
        {remark, reportFont(12), 40, true},
        {subject, reportFont(7.5, true), 30, true},
        {subject, reportFont(7.5), 18, true},
        {subject, reportFont(7.5, true), 18, true},
        {subject, reportFont(7.5, true), 18, false},
        {QStringLiteral("المعدل العام\r\nللفصل الأول"), reportFont(7, true), 12, true},
        {QStringLiteral("المعدل العام\r\nللفصل الأول"), reportFont(7, true), 12, false},
        {QStringLiteral("سطر\rثان\n\nرابع"), reportFont(9), 60, false},
        {QStringLiteral("14.25"), reportFont(9), 11, true},
        {QString(), reportFont(9), 11, true},
        {QString(), reportFont(9), 11, false},
    };
}

} // namespace

TEST(LineBreaks, GiveWhatWrapTextGivesForEveryFontAndWidth)
{
    const QList<Case> all = cases();
    // The table has teeth: each pair it holds breaks differently.
    const auto broken = [](const Case &c) { return wrapText(c.text, c.font, c.width, c.wrap); };
    EXPECT_NE(broken(all[0]), broken(all[1])) << "width";
    EXPECT_NE(broken(all[0]), broken(all[2])) << "size";
    EXPECT_NE(broken(all[4]), broken(all[5])) << "weight";
    EXPECT_NE(broken(all[5]), broken(all[6])) << "wrapping";
    EXPECT_NE(broken(all[7]), broken(all[8])) << "wrapping of a text of two lines";

    LineBreaks breaks;
    // Forwards, then backwards (each answered from what was kept), then forwards again.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < all.size(); ++i) {
            const Case &c = all[round == 1 ? all.size() - 1 - i : i];
            EXPECT_EQ(breaks.lines(c.text, c.font, c.width, c.wrap), broken(c))
                << "round " << round << ": \"" << c.text.toStdString() << "\" "
                << c.font.pointSizeF() << " pt" << (c.font.bold() ? " bold" : "") << ", "
                << c.width << " mm" << (c.wrap ? ", wrapped" : "");
        }
    }
}

TEST(LineBreaks, KeepUpToTheirBoundThenBreakAfresh)
{
    const QList<Case> all = cases();
    for (const int most : {0, 2, 1000}) {
        LineBreaks breaks(most);
        for (int round = 0; round < 2; ++round) {
            for (const Case &c : all) {
                EXPECT_EQ(breaks.lines(c.text, c.font, c.width, c.wrap),
                          wrapText(c.text, c.font, c.width, c.wrap))
                    << "bound " << most << ", round " << round << ": " << c.text.toStdString();
            }
        }
        int wrapped = 0;
        for (const Case &c : all)
            wrapped += c.wrap ? 1 : 0;
        // Texts not wrapped are split again each time rather than kept.
        EXPECT_EQ(breaks.size(), std::min(most, wrapped)) << "bound " << most;
    }
}
