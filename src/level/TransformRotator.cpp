/*
 * Adds a fixed step to the local angle, wrapping it so it stays bounded.
 */
#include "level/TransformRotator.h"

#include "platform/render.h"

void TransformRotator::awake() { m_pulse = object().name() == "switch (1)"; }

void TransformRotator::fixedUpdate() {
    object().setLocalRotation(platform::wrapDegrees(object().localRotation() + speed));
    if (!m_pulse) return;
    auto* sprite = object().get<platform::SpriteRenderer>();
    if (!sprite) return;
    float a = sprite->color.a + (m_fading ? -1.0f : 1.0f) / 128.0f;
    // Only the direction changes here: from 1, opacity falls to 0.1875 in 104 steps, then climbs.
    if (a < 0.19f) m_fading = false;
    if (a >= 1) {
        a = 1;
        m_fading = true;
    }
    sprite->color.a = a;
}
