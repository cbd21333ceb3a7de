// Boost bubbles and the board's blasts; obstacles and captives. The rules of each land with the
// boosts and obstacles work; until then a boost face does nothing more than a plain shot.
#include "bubble/ball.h"

#include "level/layers.h"
#include "platform/engine.h"

void ball::SetBoost(BoostType) {}
void ball::DestroyAround(ball&) {}
void ball::DestroyGridThunderBall() {}
void ball::ThunderVBall() {}
void ball::DestroyGridFireBall() {}
void ball::startChainCheck() {}
void ball::OffChain() {
    isChainBall = false;
    if (platform::Object* chain = object().find("chain")) chain->setActive(false);
}
void ball::DestroyChain() {}
void ball::SpiderBallCheck() {}
void ball::FindLight() {}
void ball::Win() {}

void ball::FlyToTarget() {
    setEnabled(false);
    object().setLayer(layers::Falling);
    engine().remove(object(), 0.6f);
}

bool ball::onMessage(std::string_view message) {
    if (message == "DestroyGridFireBall") {
        DestroyGridFireBall();
        return true;
    }
    return false;
}
