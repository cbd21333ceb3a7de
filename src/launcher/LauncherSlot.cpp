/*
 * Each frame a slot reads its object's name and moves bubbles along the queue: an empty next slot
 * makes one, an empty current slot takes it over, and a fired bubble is let go. The slots meet
 * only through the `busy` references of their Grids, so a hand-over sets one and clears the other
 * in the same step. When a win begins, both slots pass their bubble to Win, and refill then turns
 * the rest of the allowance into won bubbles.
 */
#include "launcher/LauncherSlot.h"

#include "bubble/ball.h"
#include "launcher/bouncer.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {
// The extra slot keeps a bubble only while it is still close.
constexpr float kFirstSlotReach = 2;
// A new bubble rolls in from the left into the next slot.
constexpr float kRollInFrom = 0.8f;
constexpr float kRollInTime = 0.25f;

// None when the slot is gone, carries no Grid or is empty, so callers need a single null test.
ball* slotBubble(const platform::Ref<platform::Object>& slot) {
    platform::Object* o = slot.get();
    Grid* g = o ? o->get<Grid>() : nullptr;
    return g ? g->busy.get() : nullptr;
}
} // namespace

ball* LauncherSlot::currentBall() { return mainscript::Instance ? slotBubble(mainscript::Instance->boxCatapult) : nullptr; }
ball* LauncherSlot::waitingBall() { return mainscript::Instance ? slotBubble(mainscript::Instance->boxSecond) : nullptr; }

void LauncherSlot::onStart() {
    Grid::stillHaveBalls = true;
    if (GamePlay* status = GamePlay::Instance) {
        // Kept so that onDestroy unsubscribes from the very object subscribed to here, whatever
        // Instance holds by then.
        m_status = platform::ref(status);
        m_win = status->onWinBegin.subscribe([this] { handOverAtWin(); });
    }
}

void LauncherSlot::onDestroy() {
    if (GamePlay* status = m_status.get()) status->onWinBegin.unsubscribe(m_win);
}

void LauncherSlot::update() {
    Grid* self = object().get<Grid>();
    if (!self) return;
    const std::string& role = object().name();
    if (role == "boxCatapult") {
        if (ball* b = self->busy.get()) {
            if (b->setTarget || !b->ballShoot) self->busy.reset();  // fired: the slot is free again
        } else {
            pullFromNext(*self);
        }
    } else if (role == "boxSecond") {
        if (!self->busy) refill(*self);
    } else if (role == "boxFirst") {
        if (ball* b = self->busy.get();
            b && platform::distance(b->object().position(), object().position()) > kFirstSlotReach)
            self->busy.reset();
    }
}

// Expects an empty current slot. stillHaveBalls turns false only when the next slot is empty too
// and the allowance is used up; with allowance left it keeps its value while refill makes a
// bubble.
void LauncherSlot::pullFromNext(Grid& self) {
    platform::Object* nextSlot = self.boxSecond.get();
    Grid* next = nextSlot ? nextSlot->get<Grid>() : nullptr;
    if (ball* b = next ? next->busy.get() : nullptr) {
        // The roll-in ends at the next slot's position, so it must not run alongside the slide to
        // this one.
        engine().tweens().cancelAll(b->object());  // its roll-in, if still going
        if (GamePlay::GameStatus() == GameState::Win) b->Win();
        else if (bouncer* mover = b->object().get<bouncer>()) mover->bounceToCatapult(object().position());
        self.busy = platform::ref(b);
        next->busy.reset();
        Grid::stillHaveBalls = true;
    } else if (LevelData::limitAmount <= 0) {
        Grid::stillHaveBalls = false;
    }
}

void LauncherSlot::refill(Grid& self) {
    const GameState status = GamePlay::GameStatus();
    // In other states an empty slot stays empty and no allowance is spent.
    if (status != GameState::Playing && status != GameState::Win && status != GameState::WaitForTarget2) return;
    mainscript* controller = mainscript::Instance;
    if (!controller) return;
    const bool won = status == GameState::Win;
    platform::Vec3 at = object().position();
    if (won)
        if (platform::Object* current = self.boxCatapult.get()) at = current->position();
    platform::Object* made = controller->createFirstBall(at);
    ball* b = made ? made->get<ball>() : nullptr;
    self.busy = platform::ref(b);
    if (b && won) {
        b->Win();
        // Emptied at once so that the following update makes another: an allowance of 3 is used up
        // in three updates.
        self.busy.reset();
    } else if (b) {
        // With the slot at x = 1 the bubble starts at 0.2 and reaches 1 after 0.25 s.
        made->setPosition(at + platform::Vec3{-kRollInFrom, 0, 0});
        platform::TweenOptions rollIn;
        rollIn.ease = platform::Ease::OutQuad;
        engine().tweens().move(*made, at, kRollInTime, rollIn);
    }
    // Raised even when no bubble was made, for example with the allowance at 0.
    Grid::onCreateBall.raise();
}

void LauncherSlot::handOverAtWin() {
    const std::string& role = object().name();
    if (role != "boxCatapult" && role != "boxSecond") return;
    Grid* self = object().get<Grid>();
    if (!self) return;
    if (ball* b = self->busy.get()) {
        engine().tweens().cancelAll(b->object());
        b->Win();
    }
    self->busy.reset();
}
