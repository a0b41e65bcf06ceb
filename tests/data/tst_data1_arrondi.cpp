#include "data/Data1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>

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

} // namespace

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

TEST(Arrondi, NotFiniteUnchanged)
{
    EXPECT_TRUE(std::isnan(TData1::Arrondi(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(TData1::Arrondi(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}
