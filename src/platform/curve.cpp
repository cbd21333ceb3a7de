/*
 * Keeps keys sorted by time and blends the two around the asked time with the cubic Hermite basis.
 */
#include "platform/curve.h"

#include <algorithm>

namespace platform {

Curve::Curve(std::initializer_list<Key> keys) : m_keys(keys) {
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void Curve::addKey(float time, float value, bool smoothed) {
    Key k{time, value, smoothed};
    // Lands after keys of equal time, the same order the constructor's stable sort gives.
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Key& key) { return t < key.time; });
    m_keys.insert(at, k);
}

float Curve::slopeAt(std::size_t i) const {
    if (!m_keys[i].smoothed || m_keys.size() < 2) return 0;
    // A smoothed key takes the slope of the chord between its neighbours (one-sided at the ends).
    const Key& prev = m_keys[i == 0 ? 0 : i - 1];
    const Key& next = m_keys[i + 1 < m_keys.size() ? i + 1 : i];
    float dt = next.time - prev.time;
    // Neighbours (0, 0) and (3, 6) give the key between them a slope of 6 / 3 = 2.
    return dt > 0 ? (next.value - prev.value) / dt : 0;
}

float Curve::evaluate(float time) const {
    if (m_keys.empty()) return 0;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The time lies strictly between the first and last keys here, so the scan stops inside the
    // list.
    std::size_t i = 1;
    while (m_keys[i].time < time) ++i;
    const Key& a = m_keys[i - 1];
    const Key& b = m_keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Slopes are per unit of time while t runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * slopeAt(i - 1) + h01 * b.value + h11 * dt * slopeAt(i);
}

} // namespace platform
