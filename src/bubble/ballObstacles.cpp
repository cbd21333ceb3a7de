// Bubbles that resist or react: chains and their joints, spiders turning their neighbours silver,
// and light objects next to the resting shot.
#include "bubble/ball.h"

#include "creatures/EffectManager.h"
#include "level/ColorBallScript.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "level/layers.h"

namespace {
constexpr double kChainStep = 0.1;
constexpr float kLightReach = 0.5f;
constexpr std::size_t kLightLookups = 10;
constexpr float kBurstDepth = -20;
constexpr int kLightScore = 10;

platform::Object* chainOf(const ball& b) { return b.object().find("chain"); }

void chainBurst(platform::Engine&, const ball& b) {
    if (EffectManager::instance) EffectManager::instance->ChainExplosion(b.object().position() + platform::Vec3{0, 0, kBurstDepth});
}

bool isSilver(const ball& b) {
    ColorBallScript* look = b.appearance();
    return look && look->IsSpiderActive();
}
} // namespace

void ball::startChainCheck() { start(CheckBallChain()); }

// The release spreads through touching chained bubbles of the shot's colour, one step at a time.
platform::Routine ball::CheckBallChain() {
    co_await platform::wait(kChainStep);
    for (ball* n : platform::live(nearBalls).snapshot()) {
        if (!n->isChainBall || !n->object().hasTag(object().tag())) continue;
        n->DestroyChain();
        n->OffChain();
        n->isChainBall = false;
        // On the released bubble, so the next step ends with it if it goes.
        if (n != this) n->start(n->CheckBallChain());
    }
}

void ball::DestroyChain() {
    for (ball* e : platform::live(nearBalls)) {
        if (e == this || !e->isChainBall || e->numberOfJoits != 0 || !e->object().hasTag(object().tag())) continue;
        if (platform::Object* chain = chainOf(*e)) chain->setActive(false);
        chainBurst(engine(), *e);
    }
}

void ball::OffChain() {
    isChainBall = false;
    chainBurst(engine(), *this);
    if (platform::Object* chain = chainOf(*this)) chain->setActive(false);
}

void ball::breakJoints() {
    for (ball* n : platform::live(nearBalls)) {
        if (n == this || !n->isChainBall || !n->object().hasTag(object().tag())) continue;
        platform::Object* chain = chainOf(*n);
        if (chain && chain->activeSelf()) {
            chain->setActive(false);
            n->numberOfJoits -= 1;
        }
        // The bubble stays chained: only a shot of its colour or its group sets it free.
        if (n->numberOfJoits == 0) {
            if (chain) chain->setActive(false);
            chainBurst(engine(), *n);
        }
    }
}

void ball::SpiderBallCheck() {
    std::vector<ball*> spiders;
    for (ball* n : platform::live(nearBalls))
        if (n->isSpiderBall && isSilver(*n)) spiders.push_back(n);
    if (ballSpecial()) return;
    for (ball* spider : spiders)
        for (ball* m : platform::live(spider->nearBalls))
            if (!m->ballSpecial() && !isSilver(*m))
                if (ColorBallScript* look = m->appearance()) look->SetSilver();
}

void ball::FindLight() {
    auto found = engine().physics().overlapCircle(object().position().xy(), kLightReach, layers::maskOf(layers::Ball));
    if (found.size() > kLightLookups) found.resize(kLightLookups);
    bool lit = false;
    for (platform::Collider* c : found) {
        platform::Object& o = c->object();
        if (!o.hasTag("light") || GamePlay::GameStatus() != GameState::Playing) continue;
        lit = true;
        if (ball* light = o.get<ball>()) {
            DestroySingle(*light, 0);
        } else {
            engine().remove(o);
            if (mainscript* m = mainscript::Instance) m->PopupScore(kLightScore, o.position());
        }
    }
    if (lit) DestroySingle(*this, 0);
}
