/*
 * Turns one 64-bit state into repeatable draws, whole, uniform, normal or yes/no, so the same seed
 * and the same order of calls give the same school.
 */
#include "tools/demo-school/Generator.h"

#include "data/Data1.h"

#include <cmath>

namespace demoschool::detail {

// A zero state would stay zero through every shift, so it is replaced.
Random::Random(quint64 seed)
    : m_state(seed ? seed : 0x9E3779B97F4A7C15ull)
{
}

quint64 Random::next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

int Random::range(int low, int high)
{
    // An empty or single-value range takes no draw and leaves the state as it was.
    if (high <= low)
        return low;
    return low + int(next() % quint64(high - low + 1));
}

double Random::uniform()
{
    // Keeps the top 53 bits, which a double holds exactly: from 0 up to, but not including, 1.
    return double(next() >> 11) / double(1ull << 53);
}

double Random::normal(double mean, double deviation)
{
    // Box-Muller; 1 - uniform() keeps the logarithm finite.
    const double u = 1.0 - uniform();
    const double v = uniform();
    return mean + deviation * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
}

bool Random::chance(double probability)
{
    return uniform() < probability;
}

double round2(double value)
{
    return TData1::Arrondi(value);
}

} // namespace demoschool::detail
