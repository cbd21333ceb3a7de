#pragma once
// The one random generator of the game. Nothing else draws random numbers, so a seed replays a game
// exactly. The mapping from bits to ranges is our own, the same on every compiler and library.
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return m_seed; }

    // Integer in [min, max): the upper end is never drawn. Returns min when max <= min.
    int range(int min, int max);
    // Float in [min, max]: both ends can be drawn.
    float range(float min, float max);
    // Float in [0, 1].
    float value();
    // True with the given probability.
    bool chance(float probability) { return value() < probability; }

    std::uint64_t nextBits();

private:
    std::uint64_t m_seed = 1;
    std::uint64_t m_state[2] = {};
};

} // namespace platform
