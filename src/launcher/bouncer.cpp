#include "launcher/bouncer.h"

#include "bubble/ball.h"
#include "level/layers.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace {
constexpr float kSlideTime = 0.3f;
constexpr float kDropTime = 0.3f;
// At a win the board drops at once: the sweep follows straight away.
constexpr float kDropAtWin = 0.00001f;
// Cells this close to the bubble are looked at; the one below must lie this close to the spot
// straight below-left and at least this much lower.
constexpr float kDropSearch = 0.5f;
constexpr float kDropReach = 0.9f;
constexpr float kDropAtLeast = 0.1f;
} // namespace

void bouncer::Initialize() {
    m_bouncing = false;
    engine().tweens().cancelAll(object());
}

void bouncer::bounceToCatapult(platform::Vec3 slot) {
    platform::Object& o = object();
    m_from = o.position();
    m_target = {slot.x, slot.y, m_from.z};
    m_bouncing = true;
    m_bounceStartedAt = engine().time().time();
    const platform::Ref<bouncer> self = platform::ref(this);
    engine().tweens().move(o, m_target, kSlideTime, {platform::Ease::Linear, 0, false, [self] {
                                                         if (bouncer* b = self.get()) {
                                                             b->m_bouncing = false;
                                                             b->newBall();
                                                         }
                                                     }});
    // The arriving bubble's own colour is checked at the end of the next move, not here.
    if (mainscript* controller = mainscript::Instance) controller->GetColorsInGame();
}

void bouncer::newBall() {
    if (ball* b = object().get<ball>()) b->newBall = true;
}

void bouncer::dropDown() {
    platform::Object& o = object();
    const platform::Vec3 here = o.position();
    const platform::Vec2 belowLeft{here.x - offset, here.y};
    for (platform::Collider* c :
         engine().physics().overlapCircle(here.xy(), kDropSearch, platform::layerBit(layers::Mesh))) {
        const platform::Vec3 cell = c->object().position();
        if (platform::distance(cell.xy(), belowLeft) > kDropReach || cell.y >= here.y - kDropAtLeast) continue;
        const platform::Vec3 to{cell.x, cell.y, here.z};
        const GameState status = GamePlay::GameStatus();
        if (status == GameState::Playing) engine().tweens().move(o, to, kDropTime);
        else if (status == GameState::Win) engine().tweens().move(o, to, kDropAtWin);
        return;
    }
}
