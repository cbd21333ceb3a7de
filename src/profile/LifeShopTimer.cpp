/*
 * Keeps one text showing the time left until the next life, refreshed after the frame's updates.
 * With RefTimer set it mirrors that object's text; otherwise it works the figure out from
 * InitScript's lives, rest time and exit date through LIFESAddCounter. The settled result feeds
 * the text alone and is not stored back here.
 */
#include "profile/LifeShopTimer.h"

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "profile/LIFESAddCounter.h"

#include <limits>

namespace {
platform::Text* textOf(const platform::Ref<platform::Object>& o, platform::Object& own) {
    platform::Object* target = o.get() ? o.get() : &own;
    return target->get<platform::Text>();
}
} // namespace

void LifeShopTimer::lateUpdate() {
    platform::Text* me = textOf(Me, object());
    if (!me) return;
    if (platform::Object* ref = RefTimer.get()) {
        // The counter announced its change: the copy's follows it.
        if (auto* source = ref->get<platform::Text>(); source && source->text != me->text) {
            me->text = source->text;
            engine().wakeAt(me->object(), std::numeric_limits<double>::infinity());
        }
        // Returns even when RefTimer's object has no text, so a live reference rules out the
        // calculation below.
        return;
    }
    // With no InitScript instance the lives count as full, and the text reads FULL.
    const int have = InitScript::Instance ? InitScript::Instance->Lifes() : InitScript::CapOfLife;
    if (have >= InitScript::CapOfLife) {
        me->text = "FULL";
        return;
    }
    const double away = LIFESAddCounter::secondsAway(InitScript::DateOfExit, engine().clock().now());
    const LIFESAddCounter::Settled s =
        LIFESAddCounter::settle(have, InitScript::CapOfLife, InitScript::RestLifeTimer, away, LIFESAddCounter::kLifeSeconds);
    // With 0.4 s to the clock's next second and engine time 100, the wake is set for 100.4.
    me->text = s.running ? LIFESAddCounter::countdownText(s.restLifeTimer) : "FULL";
    // Counted from the time of leaving by the clock: the figure moves on with the clock's seconds.
    if (s.running) engine().wakeAt(me->object(), engine().time().time() + engine().clock().toNextSecond());
}
