/*
 * Independent components that share a few helpers and keep little state. The captions and the
 * tally read the store when started or enabled, and the follower copies its sprite every frame.
 * PlayAnimation runs as a routine whose id and frame index live in the object, so a stopped
 * animation resumes where it was. SoundParticle compares the burst's state with that of the
 * previous frame to notice its end.
 */
#include "ui/HudPieces.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "ui/SoundBase.h"

namespace {
constexpr float kFrameSeconds = 0.05f, kRestMin = 0.1f, kRestMax = 1.0f;
constexpr int kHitSound = 5;

// Sets whichever of the two components the object has, so callers need not know if it is a world
// sprite or a canvas image.
void setPicture(platform::Object& o, const std::string& sprite) {
    if (auto* r = o.get<platform::SpriteRenderer>()) r->sprite = sprite;
    if (auto* image = o.get<platform::ImageWidget>()) image->sprite = sprite;
}

std::string chosenLevel(platform::Engine& e) { return std::to_string(e.store().getInt("OpenLevel")); }
} // namespace

void LevelNameGetter::onStart() {
    if (auto* t = object().get<platform::Text>()) t->text = "LEVEL " + chosenLevel(engine());
}

void LoadLevelCurrent::onEnable() {
    auto* t = object().get<platform::Text>();
    if (!t) return;
    std::string text = format;
    // Works on a copy, so the placeholder in format survives for the next enabling; a format
    // without one is shown unchanged.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, chosenLevel(engine()));
    t->text = text;
}

void GameTally::onEnable() {
    int stars = 0, levels = 0;
    // Counting ends at the first number with no level text; a level without stored stars adds 0
    // but still counts towards the total.
    for (int n = 1; engine().resources().loadText("Levels/" + std::to_string(n)).has_value(); ++n, ++levels)
        stars += engine().store().getInt("Level" + std::to_string(n) + "Stars", 0);
    if (platform::Object* tally = object().find("Stars"))
        if (auto* t = tally->get<platform::Text>()) t->text = std::to_string(stars) + " of " + std::to_string(3 * levels) + " stars";
    // An average rounded down: 20 stars over 10 levels light 2, and 29 still light 2.
    const int gold = levels > 0 ? stars / levels : 0;
    for (int i = 1; i <= 3; ++i)
        if (platform::Object* star = object().find("Star" + std::to_string(i))) star->setActive(i <= gold);
}

void SpriteFollower::update() {
    platform::Object* from = source.get();
    platform::Object* to = follower.get();
    auto* r = from ? from->get<platform::SpriteRenderer>() : nullptr;
    if (r && to) setPicture(*to, r->sprite);
}

void RewardIcon::SetIconSprite(int i) {
    // An index outside the list leaves the present picture in place.
    if (i >= 0 && i < int(sprites.size())) setPicture(object(), sprites[std::size_t(i)]);
}

void AutoDestroy::onEnable() { start(hideLater()); }

platform::Routine AutoDestroy::hideLater() {
    co_await platform::wait(AutoTime);
    object().setActive(false);
}

void PlayerPrefsTools::DeleteAll() {
    engine().store().removeAll();
    engine().store().flush();
}

void PlayAnimation::onStart() { Anim(); }

void PlayAnimation::Anim() {
    // A second call while the routine runs is ignored, otherwise two routines would advance the
    // same frame index.
    if (isRunning(m_running)) return;
    m_running = start(run());
}

void PlayAnimation::show() {
    if (!SmallPandaAnimation.empty()) setPicture(object(), SmallPandaAnimation[std::size_t(m_frame)]);
}

platform::Routine PlayAnimation::run() {
    while (!SmallPandaAnimation.empty()) {
        co_await platform::wait(kFrameSeconds);
        // Checked after the wait, so switching off takes effect at the next step; Anim must be
        // called to start again.
        if (!CanAnimation) co_return;
        // With three sprites the index goes 1, 2, 0 and then rests; a single sprite rests after
        // every step.
        m_frame = (m_frame + 1) % int(SmallPandaAnimation.size());
        show();
        // Back at the first frame: a rest, so that a row of them does not blink in step.
        if (m_frame == 0) co_await platform::wait(engine().random().range(kRestMin, kRestMax));
    }
}

void SoundParticle::OnParticleCollision() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(kHitSound);
}

void SoundParticle::OnParticleSystemStopped() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(0);
}

void SoundParticle::update() {
    const auto* burst = object().get<platform::ParticleBurst>();
    const bool playing = burst && burst->isPlaying();
    // Fires once, on the change from playing to not playing; a burst that begins and ends between
    // two updates goes unnoticed.
    if (m_wasPlaying && !playing) OnParticleSystemStopped();
    m_wasPlaying = playing;
}
