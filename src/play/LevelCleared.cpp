/*
 * Compares the final score with the level's three thresholds each time the window is enabled,
 * showing the first star at once and leaving the others to delayed routines.
 */
#include "play/LevelCleared.h"

#include "level/LevelData.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "services/SoundBase.h"

namespace {
constexpr int kStarSound = 10;
constexpr double kSecondStar = 0.7, kThirdStar = 1.2, kSoundAfter = 0.4;

void appear(platform::Object* star) {
    if (!star) return;
    star->setActive(true);
    if (auto* anim = star->get<platform::Animator>()) anim->play("appear");
}

void starSound() {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(kStarSound);
}
} // namespace

void LevelCleared::onEnable() {
    const int s = mainscript::score;
    const bool a1 = s >= LevelData::star1;
    // Each star also requires the one before, so a row never has a gap.
    const bool a2 = a1 && s >= LevelData::star2;
    const bool a3 = a2 && s >= LevelData::star3;
    if (a1) {
        starSound();
        appear(star1.get());
    }
    if (a2) start(laterStar(star2, kSecondStar));
    if (a3) start(laterStar(star3, kThirdStar));
}

// The sound trails the star by 0.4 s: the second shows at 0.7 and sounds at about 1.1, the third
// at 1.2 and 1.6.
platform::Routine LevelCleared::laterStar(platform::Ref<platform::Object> star, double delay) {
    co_await platform::wait(delay);
    appear(star.get());
    co_await platform::wait(kSoundAfter);
    starSound();
}
