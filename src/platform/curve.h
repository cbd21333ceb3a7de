#pragma once
// A curve over time through keys: cubic Hermite between keys, zero slope at a key unless it is
// smoothed (then the slope that passes smoothly through it), holding the end values outside.
#include <vector>

namespace platform {

class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        bool smoothed = false;
    };
    Curve() = default;
    Curve(std::initializer_list<Key> keys);
    void addKey(float time, float value, bool smoothed = false);
    float evaluate(float time) const;
    const std::vector<Key>& keys() const { return m_keys; }
    float duration() const { return m_keys.empty() ? 0 : m_keys.back().time; }

private:
    float slopeAt(std::size_t i) const;
    std::vector<Key> m_keys;
};

} // namespace platform
