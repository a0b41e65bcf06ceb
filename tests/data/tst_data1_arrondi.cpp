#include "data/Data1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct Case
{
    double value;
    double rounded;
};

void expectAll(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(20) << c.value);
        EXPECT_EQ(TData1::Arrondi(c.value), c.rounded);
    }
}

// The rounding as the manual states it, through other means than the program's: printf's
// 18 significant digits, the cents cut from them by hand and read back by strtod.
double printedRound(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17e", std::fabs(x));
    const std::string digits = std::string(1, text[0]) + std::string(text + 2, 17);
    const int kept = std::atoi(std::strchr(text, 'e') + 1) + 3;
    if (kept >= 18)
        return x;
    std::string cents = kept > 0 ? digits.substr(0, size_t(kept)) : std::string("0");
    if (kept >= 0 && digits[size_t(kept)] >= '5') {
        size_t i = cents.size();
        while (i > 0 && cents[i - 1] == '9')
            cents[--i] = '0';
        if (i == 0)
            cents.insert(cents.begin(), '1');
        else
            ++cents[i - 1];
    }
    const double value = std::strtod((cents + "e-2").c_str(), nullptr);
    return value == 0 ? 0.0 : (x < 0 ? -value : value);
}

// Counts (and reports the first few of) the values either rounding gives otherwise than
// printedRound, to the bit.
int differingFromPrinted(const std::vector<double> &values)
{
    int differing = 0;
    for (const double v : values) {
        for (const double x : {v, -v}) {
            const double expected = printedRound(x);
            for (const double got : {TData1::Arrondi(x), TData1::ArrondiDigits(x)}) {
                if (std::memcmp(&got, &expected, sizeof got) != 0 && ++differing <= 5)
                    ADD_FAILURE() << std::setprecision(20) << x << ": " << got << " against "
                                  << expected;
            }
        }
    }
    return differing;
}

// v and its neighbours up to two ulps away on both sides.
void pushWithNeighbours(std::vector<double> &values, double v)
{
    const double up = std::nextafter(v, 1e300), down = std::nextafter(v, 0.0);
    values.insert(values.end(), {v, up, std::nextafter(up, 1e300), down,
                                 std::nextafter(down, 0.0)});
}

} // namespace

TEST(Arrondi, BothRoundingsMatchThePrintedDigitsAroundEveryHalf)
{
    std::vector<double> values;
    // every half cent up to 1000, as written and as reached by a division
    for (int halves = 1; halves < 200000; halves += 2) {
        pushWithNeighbours(values, halves / 200.0);
        pushWithNeighbours(values, halves * 0.005);
    }
    // halves at every scale up to the 18 digits, where the digits alone decide
    std::mt19937_64 random(7321);
    for (int digits = 4; digits <= 19; ++digits) {
        std::uniform_int_distribution<long long> pick(0, (long long)std::pow(10.0, digits - 3));
        for (int i = 0; i < 4000; ++i)
            pushWithNeighbours(values, (double(pick(random)) * 1000 + 5) / 1000);
    }
    // binary halves (exact ties), whole numbers and values with nothing to cut
    for (int eighths = 0; eighths < 40000; ++eighths)
        values.push_back(eighths / 8.0 + 1000 * (eighths % 7));
    for (double big : {999999.995, 1e6, 1e6 + 0.005, 4503599627370495.5, 9007199254740993.0,
                       1e15 + 0.125, 1e16 + 2, 1e17, 1e18, 1e300, 5e-3, 4.9999999e-3,
                       std::numeric_limits<double>::denorm_min(),
                       std::numeric_limits<double>::min()})
        pushWithNeighbours(values, big);
    EXPECT_EQ(differingFromPrinted(values), 0);
}

TEST(Arrondi, ExactHalvesGoAwayFromZero)
{
    expectAll({{12.875, 12.88}, {0.125, 0.13}, {10.125, 10.13}, {0.375, 0.38},
               {-12.875, -12.88}, {-0.125, -0.13}, {-10.125, -10.13}});
}

TEST(Arrondi, HalvesHeldJustBelowGoDown)
{
    // Read with 18 significant digits these lie below the half: 9.99499999999999922...
    expectAll({{9.995, 9.99}, {1.005, 1.0}, {2.675, 2.67}, {-9.995, -9.99}, {-1.005, -1.0},
               {-2.675, -2.67}});
}

TEST(Arrondi, EighteenDigitsNotFifteen)
{
    // 0.285 is 0.284999999999999976 and 1.115 is 1.11499999999999999 to eighteen digits;
    // fifteen or seventeen digits would read a half and round up.
    expectAll({{0.285, 0.28}, {1.115, 1.11}, {-0.285, -0.28}});
}

TEST(Arrondi, HalvesHeldJustAboveGoUp)
{
    // 0.005 is 0.00500000000000000010..., 8.345 is 8.34500000000000064...
    expectAll({{0.005, 0.01}, {8.345, 8.35}, {99.995, 100.0}, {123456.785, 123456.79},
               {-0.005, -0.01}, {-8.345, -8.35}});
}

TEST(Arrondi, OrdinaryValues)
{
    expectAll({{14, 14}, {14.25, 14.25}, {13.333333, 13.33}, {16.666666, 16.67},
               {99.999, 100.0}, {9.999, 10.0}, {0.994, 0.99}, {12.5, 12.5}, {-14, -14},
               {-13.333333, -13.33}, {-16.666666, -16.67}, {-99.999, -100.0},
               {1234.5678, 1234.57}});
}

TEST(Arrondi, TinyAndZero)
{
    expectAll({{0, 0}, {0.004, 0}, {0.0049, 0}, {1e-20, 0}, {-0.004, 0}, {-1e-20, 0}});
    // A small negative value gives a plain zero, which shows as "0.00", not "-0.00".
    EXPECT_FALSE(std::signbit(TData1::Arrondi(-0.004)));
    EXPECT_FALSE(std::signbit(TData1::Arrondi(-0.0)));
}

TEST(Arrondi, HugeValuesUnchanged)
{
    expectAll({{1e17, 1e17}, {123456789012345678.0, 123456789012345678.0}, {-1e18, -1e18},
               {1e300, 1e300}});
}

TEST(Arrondi, TheFastPathAgreesWithTheDigitsEverywhere)
{
    // Marks and averages as the grade arithmetic makes them, halves and their neighbours one
    // ulp away, and values spread over every scale the fast path takes.
    std::mt19937_64 random(20250921);
    std::uniform_real_distribution<double> spread(0, 1);
    std::vector<double> values;
    for (int thousandths = 0; thousandths <= 200000; ++thousandths) {
        const double v = thousandths / 1000.0;
        values.push_back(v);
        values.push_back(std::nextafter(v, 0.0));
        values.push_back(std::nextafter(v, 1e9));
        values.push_back(v / 3);
        values.push_back(v / 7 * 4);
    }
    for (int i = 0; i < 300000; ++i) {
        const double scale = std::pow(10.0, int(spread(random) * 13) - 6); // 1e-6 .. 1e6
        values.push_back(spread(random) * scale);
    }
    for (double half : {0.005, 1.005, 9.995, 123456.785, 999999.995, 2.675, 0.285})
        values.push_back(half);
    int differing = 0;
    for (const double v : values) {
        for (const double x : {v, -v}) {
            const double fast = TData1::Arrondi(x);
            const double digits = TData1::ArrondiDigits(x);
            if (std::memcmp(&fast, &digits, sizeof fast) != 0 && ++differing <= 5)
                ADD_FAILURE() << std::setprecision(20) << x << ": " << fast << " against "
                              << digits;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(Arrondi, NotFiniteUnchanged)
{
    EXPECT_TRUE(std::isnan(TData1::Arrondi(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(TData1::Arrondi(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}
