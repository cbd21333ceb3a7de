#include "profile/LIFESAddCounter.h"

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "profile/InitScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
platform::Text* textOf(const platform::Ref<platform::Object>& o, platform::Object& own) {
    platform::Object* target = o.get() ? o.get() : &own;
    return target->get<platform::Text>();
}

int lives() { return InitScript::Instance ? InitScript::Instance->Lifes() : InitScript::CapOfLife; }

} // namespace

double LIFESAddCounter::secondsAway(const std::string& left, const platform::DateTime& now) {
    const std::optional<platform::DateTime> at = platform::DateTime::fromText(left);
    return at ? double(now.secondsSince(*at)) : 0.0;
}

LIFESAddCounter::Settled LIFESAddCounter::settle(int lives, int cap, float restLifeTimer, double away, float total) {
    if (lives >= cap) return {lives, restLifeTimer, false};
    away = std::max(away, 0.0);
    const double left = restLifeTimer > 0 ? restLifeTimer : total;
    if (away < left - kCreditAt) return {lives, float(left - away), true};
    away -= left - kCreditAt;
    ++lives;
    // Each later life takes a whole countdown, as it does while the game runs.
    const double each = std::max(double(total) - kCreditAt, 1.0);
    const double more = std::min(std::floor(away / each), double(cap - lives));
    lives += int(more);
    away -= more * each;
    if (lives >= cap) return {lives, 0, false};
    return {lives, float(total - away), true};
}

std::string LIFESAddCounter::countdownText(float seconds) {
    const float s = std::max(seconds, 0.0f);
    const int minutes = int(std::floor(s / 60));
    const int rest = int(std::floor(s - 60.0f * float(minutes)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, rest);
    return buf;
}

double LIFESAddCounter::secondsAway() {
    const platform::DateTime now = engine().clock().now();
    if (!platform::DateTime::fromText(InitScript::DateOfExit)) InitScript::DateOfExit = now.toText();
    return secondsAway(InitScript::DateOfExit, now);
}

bool LIFESAddCounter::CheckPassedTime() {
    InitScript* profile = InitScript::Instance;
    if (!profile) return false;
    const double away = secondsAway();
    // Settled once: the next check measures from here.
    InitScript::DateOfExit = engine().clock().now().toText();
    const Settled s = settle(profile->Lifes(), InitScript::CapOfLife, InitScript::RestLifeTimer, away, TotalTimeForRestLife);
    if (s.lives != profile->Lifes()) profile->AddLife(s.lives - profile->Lifes());
    InitScript::RestLifeTimer = s.restLifeTimer;
    return s.running;
}

void LIFESAddCounter::ResetTimer() { InitScript::RestLifeTimer = TotalTimeForRestLife; }

void LIFESAddCounter::TimeCount(float tick) {
    if (InitScript::RestLifeTimer <= 0) ResetTimer();
    InitScript::RestLifeTimer -= tick;
    if (InitScript::RestLifeTimer <= kCreditAt && lives() < InitScript::CapOfLife) {
        if (InitScript::Instance) InitScript::Instance->AddLife(1);
        ResetTimer();
    }
}

void LIFESAddCounter::onEnable() {
    startTimer = false;
    m_counted = false;
}

void LIFESAddCounter::onDisable() { InitScript::DateOfExit = engine().clock().now().toText(); }

void LIFESAddCounter::onApplicationPause(bool paused) {
    if (paused) InitScript::DateOfExit = engine().clock().now().toText();
    else startTimer = m_counted = false;
}

void LIFESAddCounter::update() {
    if (!InitScript::Instance) return;
    if (lives() >= InitScript::CapOfLife) {
        // Nothing is owed at full lives: the first life spent counts down its whole time from the
        // moment it is spent, neither from when the player last left nor from a countdown that ran
        // on at the cap (either would hand the life straight back).
        InitScript::DateOfExit = engine().clock().now().toText();
        InitScript::RestLifeTimer = 0;
        startTimer = false;
    }
    if (!startTimer && lives() < InitScript::CapOfLife && CheckPassedTime()) startTimer = true;
    const double now = engine().time().time(), run = engine().time().runTime();
    const float tick = m_counted ? float(run - m_countedTo) : engine().time().deltaTime();
    m_countedTo = run;
    m_counted = true;
    if (startTimer) TimeCount(tick);
    if (!object().activeInHierarchy()) return;
    platform::Text* t = textOf(text, object());
    if (!t) return;
    if (lives() < InitScript::CapOfLife) {
        t->text = countdownText(InitScript::RestLifeTimer);
        InitScript::timeForReps = t->text;
        // The figure shows whole seconds: it next changes when the countdown passes the next one
        // down (the life is credited at one of them too).
        const float left = InitScript::RestLifeTimer;
        if (startTimer && left > 0) engine().wakeAt(t->object(), now + double(left - std::floor(left)));
    } else {
        t->text = "FULL";
    }
}
