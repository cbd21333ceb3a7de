/*
 * Spawns a creature for a random landing point and steers it there by setting its velocity anew at
 * each fixed step. CreateCharacterFall sets scale, target and layer on the new object; onStart
 * hides both looks and appear shows the falling one after a delay. Once m_landed is set, the
 * steering stops for good.
 */
#include "creatures/CharacterFall.h"

#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <cmath>

namespace {
constexpr float kSpread = 1;         // how far from its landing point a creature may stand
constexpr float kShowFallAfter = 0.2f;
constexpr float kLandedSq = 0.1f;    // squared distance at which it has landed
constexpr float kSwing = 30;         // degrees

void show(platform::Ref<platform::Object>& look, bool shown) {
    if (platform::Object* o = look.get()) o->setActive(shown);
}
} // namespace

void mainscript::CreateCharacterFall(platform::Vec3 position) {
    if (pointCharacterFalls.empty()) return;
    platform::Object* o = engine().instantiate(characterFall, position);
    if (!o) return;
    const CharacterFallPoint& p =
        pointCharacterFalls[std::size_t(engine().random().range(0, int(pointCharacterFalls.size())))];
    o->setLocalScale(platform::Vec3{p.scale.x, p.scale.y, 1});
    if (CharacterFall* c = o->get<CharacterFall>()) {
        if (platform::Object* spot = p.point.get()) c->SetTarget(spot->position().xy());
        c->SetLayer(p.layer);
    }
}

void CharacterFall::SetTarget(platform::Vec2 point) {
    // Only x is spread, by up to one unit, so creatures sharing a point stand at the same height.
    target = {point.x + engine().random().range(-kSpread, kSpread), point.y};
}

void CharacterFall::onStart() {
    show(character_anim_ground, false);
    show(character_anim_fall, false);
    start(appear());
}

platform::Routine CharacterFall::appear() {
    co_await platform::wait(kShowFallAfter);
    // A creature that lands within the delay already shows its standing look; without this test
    // both looks would be visible.
    if (!m_landed) show(character_anim_fall, true);
}

void CharacterFall::fixedUpdate() {
    if (m_landed) return;
    auto* body = object().get<platform::Rigidbody>();
    angle += engine().time().fixedDeltaTime();
    const platform::Vec2 to = target - object().position().xy();
    if (to.x * to.x + to.y * to.y < kLandedSq) {
        m_landed = true;
        if (body) body->setVelocity({0, 0});
        show(character_anim_fall, false);
        show(character_anim_ground, true);
        return;
    }
    // The seconds are used as radians, so a full swing of 30 degrees each way takes about 6.3
    // seconds.
    if (platform::Object* fall = character_anim_fall.get()) fall->setRotation(std::sin(angle) * kSwing);
    // It faces where it goes: its pictures look left at a positive scale.
    platform::Vec3 s = object().localScale();
    if (to.x != 0) s.x = (to.x > 0 ? -1.0f : 1.0f) * std::abs(s.x);
    object().setLocalScale(s);
    if (!body) return;
    // The length cannot be zero here, since closer than the landing distance has already returned.
    body->setVelocity(to / to.length() * speed);
    body->addForce(engine().physics().gravity() * gravityForce);
}
