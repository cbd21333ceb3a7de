/*
 * Rewrites one HUD number every frame, with the object's name choosing the source: level data for
 * moves, the store for lives and gems, the running game for the level. The moves branch also feeds
 * a second text and then checks whether to warn. GetTarget and GetPlus only build strings for
 * callers and change nothing.
 */
#include "ui/Counter.h"

#include "level/LevelData.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/render.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "services/SoundBase.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdio>

namespace {
constexpr int kAlertSound = 12;
}

// %g drops trailing zeros and keeps six significant digits: 25.0 gives "25", 2.5 stays "2.5", but
// 1000000 would give "1e+06".
std::string Counter::shortest(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(value));
    return buf;
}

std::string Counter::GetTarget() const {
    Target goal = static_cast<Target>(LevelData::mode);
    if (engine().scene().name() == "map") {
        if (!InitScript::Instance) return {};
        goal = InitScript::Instance->currentTarget;
    }
    if (goal == Target::Top) return "Clear the top";
    if (goal == Target::Cherry) return "Rescue the Big Cherry Monster";
    return {};
}

std::string Counter::GetPlus(int boostCount) { return boostCount <= 0 ? "+" : std::to_string(boostCount); }

void Counter::warnOfFewMoves() {
    // Tests the real amount, not limitAmountDisplay, which the label shows; the two are separate
    // values.
    if (LevelData::limitAmount > kFewMoves || GamePlay::GameStatus() != GameState::Playing) return;
    auto* clip = object().get<platform::Animator>();
    // Called every frame, so a clip still running must block the restart, or the sound would
    // repeat each frame.
    if (!clip || clip->isPlaying()) return;
    clip->play(alertClip);
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(kAlertSound);
}

void Counter::update() {
    auto* label = object().get<platform::Text>();
    if (!label) return;
    const std::string& name = object().name();
    if (name == "Moves") {
        label->text = shortest(LevelData::limitAmountDisplay);
        if (platform::Object* copy = T.get())
            if (auto* t = copy->get<platform::Text>()) t->text = label->text;
        warnOfFewMoves();
    }
    // Straight from the store, like the profile: a change anywhere shows on the next frame.
    else if (name == "Lifes") label->text = std::to_string(engine().store().getInt("Lifes"));
    else if (name == "Gems") label->text = std::to_string(engine().store().getInt("Gems"));
    else if (name == "Level" && mainscript::Instance)
        label->text = "LEVEL " + std::to_string(mainscript::Instance->currentLevel);
}
