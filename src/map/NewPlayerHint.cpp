/*
 * Decides once, at start, from level 1's stored stars whether to hint, then animates ring and
 * arrow from one shared wave until a press ends it for good.
 */
#include "map/NewPlayerHint.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/store.h"

#include <cmath>

void NewPlayerHint::onStart() {
    m_hinting = engine().store().getInt("Level1Stars") == 0;
    if (platform::Object* a = arrow.get()) a->setActive(m_hinting);
}

void NewPlayerHint::stop() {
    m_hinting = false;
    if (platform::Object* a = arrow.get()) a->setActive(false);
    if (platform::Object* r = ring.get()) r->setLocalScale(1);
}

void NewPlayerHint::update() {
    if (!m_hinting) return;
    if (engine().input().pressed()) {
        stop();
        return;
    }
    m_time += engine().time().deltaTime();
    // Runs from 0 to 1 and back each period: at 0.55 of 1.1 seconds it is 1, the ring at 1.25.
    const float wave = 0.5f - 0.5f * std::cos(2 * platform::kPi * m_time / period);
    if (platform::Object* r = ring.get()) r->setLocalScale(1 + 0.25f * wave);
    if (platform::Object* a = arrow.get()) a->setLocalPosition({arrowAt.x, arrowAt.y + bob * wave, 0});
}
