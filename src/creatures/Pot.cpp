/*
 * Turns a bubble's contact with the pot into points, a sound, a splash and a short squash.
 * onContact() first hands the bubble over for destruction and stills it, then pays bonus(), the
 * figure update() keeps on the label. The squash runs beside this as a routine spread over frames.
 */
#include "creatures/Pot.h"

#include "creatures/soundWindow.h"

#include "bubble/ball.h"
#include "level/BallMeshRegister.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/widget.h"
#include "services/SoundBase.h"

#include <cmath>
#include <string>

namespace {
constexpr int kPotSoundsAtOnce = 3;
constexpr int kPopSound = 3;
constexpr float kSplashLife = 0.8f;
constexpr platform::Vec3 kScoreAbove{0, 1, 0};
constexpr float kSquashTime = 0.25f, kSquash = 0.14f;
} // namespace

int Pot::bonus() const { return score * mainscript::doubleScore; }

void Pot::update() {
    if (platform::Text* text = label.get()) text->text = std::to_string(bonus());
}

void Pot::onContact(const platform::Contact& contact) {
    if (!contact.otherRef) return;
    platform::Object& o = contact.other();
    // Bubbles are known by "ball" in their name; one already being removed is skipped, or a
    // further contact would pay for it again.
    if (o.name().find("ball") == std::string::npos || o.removing()) return;
    if (ball* b = o.get<ball>(); b && BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*b);
    else engine().remove(o);
    if (auto* body = o.get<platform::Rigidbody>()) body->setKinematic(true);
    if (auto* circle = o.get<platform::CircleCollider>()) circle->setEnabled(false);

    if (countSound(&mainscript::potSounds, kPotSoundsAtOnce) && SoundBase::Instance)
        SoundBase::Instance->PlayOneShotSound(kPopSound);
    if (platform::Object* s = engine().instantiate(splash, object().position(), bottom.get())) {
        s->setActive(true);
        s->setLocalPosition(splashAt);
        engine().remove(*s, kSplashLife);
    }
    if (mainscript* m = mainscript::Instance) m->PopupScore(bonus(), object().position() + kScoreAbove);
    // squash() takes the scale it finds as the rest size, so a second one begun midway would leave
    // the pot stretched for good.
    if (!isRunning(m_squash)) m_squash = start(squash());
}

platform::Routine Pot::squash() {
    // A bubble landing in it squashes the pot for a moment, wider and lower.
    const platform::Vec3 rest = object().localScale();
    const double t0 = engine().time().time();
    for (;;) {
        const float t = float(engine().time().time() - t0) / kSquashTime;
        if (t >= 1) break;
        // Half a sine wave: at t = 0.5 k is 0.14, so the pot is 1.14 times as wide and 0.86 times
        // as high.
        const float k = kSquash * std::sin(platform::kPi * t);
        object().setLocalScale(platform::Vec3{rest.x * (1 + k), rest.y * (1 - k), rest.z});
        co_await platform::nextFrame();
    }
    object().setLocalScale(rest);
}
