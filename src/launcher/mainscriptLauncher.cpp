// The play controller's launcher operations: making launcher bubbles, keeping the current one in a
// colour that is still on the board, and the swap.
#include "bubble/ball.h"
#include "launcher/LauncherSlot.h"
#include "launcher/bouncer.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/LevelData.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "services/SoundBase.h"

#include <algorithm>

namespace {
constexpr float kSwapTime = 0.3f;

Grid* slotCell(const platform::Ref<platform::Object>& slot) {
    platform::Object* o = slot.get();
    return o ? o->get<Grid>() : nullptr;
}
} // namespace

platform::Object* mainscript::createFirstBall(platform::Vec3 position) {
    if (LevelData::limitAmount <= 0) return nullptr;
    LevelData::limitAmount -= 1;
    // The board builder of "Creator", found once when the controller woke.
    ::creatorBall* builder = creatorBall.get();
    if (!builder) return nullptr;
    return builder->createBall(position, BallColor::random, true, 1);
}

void mainscript::SetColorsForNewBall() {
    ball* current = LauncherSlot::currentBall();
    if (!current || colorsDict.empty()) return;
    ColorBallScript* look = current->appearance();
    if (!look) return;
    const BallColor mine = look->mainColor;
    if (std::any_of(colorsDict.begin(), colorsDict.end(), [mine](const auto& entry) { return entry.second == mine; }))
        return;
    if (const std::optional<BallColor> drawn = drawColour(colorsDict, engine().random())) look->SetColor(*drawn);
}

void mainscript::ChangeBoost() {
    Grid* current = slotCell(boxCatapult);
    Grid* next = slotCell(boxSecond);
    ball* waiting = next ? next->busy.get() : nullptr;
    if (!current || !waiting) return;
    // Let go already: it leaves from the cannon, whatever is tapped in the 0.2 s before it does.
    if (ball* going = current->busy.get(); going && going->released()) return;
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(0);
    platform::Tweens& tweens = engine().tweens();
    ball* shooting = current->busy.get();
    if (shooting) {
        // No longer the one to fire: it stops following the cannon and rolls to the next slot.
        shooting->newBall = false;
        shooting->ResetParent();
        tweens.cancelAll(shooting->object());
        tweens.move(shooting->object(), next->object().position(), kSwapTime);
    }
    tweens.cancelAll(waiting->object());
    const platform::Ref<bouncer> mover = platform::ref(waiting->object().get<bouncer>());
    tweens.move(waiting->object(), current->object().position(), kSwapTime,
                {platform::Ease::Linear, 0, false, [mover] {
                     if (bouncer* b = mover.get()) b->newBall();
                 }});
    current->busy = platform::ref(waiting);
    next->busy = platform::ref(shooting);
}
