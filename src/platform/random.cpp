/*
 * Expands one 64-bit seed into two state words; each integer or float draw then maps the output of
 * nextBits() onto its range. Later values depend on how many draws came before.
 */
#include "platform/random.h"

namespace platform {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
} // namespace

void Random::setSeed(std::uint64_t seed) {
    m_seed = seed;
    std::uint64_t x = seed;
    m_state[0] = splitmix(x);
    m_state[1] = splitmix(x);
    // An all-zero state would make nextBits() return 0 forever.
    if (m_state[0] == 0 && m_state[1] == 0) m_state[1] = 1;
}

// xorshift128+
std::uint64_t Random::nextBits() {
    std::uint64_t s1 = m_state[0];
    const std::uint64_t s0 = m_state[1];
    m_state[0] = s0;
    s1 ^= s1 << 23;
    m_state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return m_state[1] + s0;
}

int Random::range(int min, int max) {
    // An empty range takes no draw, so the state does not advance.
    if (max <= min) return min;
    // Widening first keeps the subtraction from overflowing int when the range spans most of it.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // With span 10 the limit is 18446744073709551610, so the top six values are drawn again.
    do r = nextBits();
    while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(nextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

} // namespace platform
