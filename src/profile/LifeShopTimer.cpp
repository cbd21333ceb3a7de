#include "profile/LifeShopTimer.h"

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "profile/LIFESAddCounter.h"

namespace {
platform::Text* textOf(const platform::Ref<platform::Object>& o, platform::Object& own) {
    platform::Object* target = o.get() ? o.get() : &own;
    return target->get<platform::Text>();
}
} // namespace

void LifeShopTimer::update() {
    platform::Text* me = textOf(Me, object());
    if (!me) return;
    if (platform::Object* ref = RefTimer.get()) {
        if (auto* source = ref->get<platform::Text>()) me->text = source->text;
        return;
    }
    const int have = InitScript::Instance ? InitScript::Instance->Lifes() : InitScript::CapOfLife;
    if (have >= InitScript::CapOfLife) {
        me->text = "FULL";
        return;
    }
    const double away = LIFESAddCounter::secondsAway(InitScript::DateOfExit, engine().clock().now());
    const LIFESAddCounter::Settled s =
        LIFESAddCounter::settle(have, InitScript::CapOfLife, InitScript::RestLifeTimer, away, LIFESAddCounter::kLifeSeconds);
    me->text = s.running ? LIFESAddCounter::countdownText(s.restLifeTimer) : "FULL";
}
