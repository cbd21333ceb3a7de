// The Rounded level's rescue: once the bubbles around the centre are gone, the centre bubble and
// its creature fly off the board.
#include "play/mainscript.h"

#include "bubble/ball.h"
#include "level/BallMeshRegister.h"
#include "play/GamePlay.h"
#include "platform/curve.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {
constexpr double kSettle = 0.5;
constexpr float kRescueX = 2.3f, kRescueY = 6;
constexpr float kFlightTime = 0.5f, kDipTime = 0.2f, kDip = 1;
constexpr float kRemoveAfter = 0.6f;
constexpr float kSpinPerSecond = -600;
} // namespace

void mainscript::CheckFreeChicken() {
    if (LevelData::mode != ModeGame::Rounded || GamePlay::GameStatus() != GameState::Playing) return;
    std::erase_if(m_rescueChecks, [this](platform::RoutineId id) { return !isRunning(id); });
    m_rescueChecks.push_back(start(FreeChickenRoutine()));
}

platform::Routine mainscript::FreeChickenRoutine() {
    co_await platform::endOfFrame();
    co_await platform::wait(kSettle);
    bool free = true;
    if (platform::Object* container = engine().find("-Ball"))
        for (platform::Object* o : container->children()) {
            if (o->hasTag("Ball") || o->hasTag("centerball")) continue;
            if (const ball* b = o->get<ball>(); b && !b->Destroyed()) free = false;
        }
    if (!free) {
        GetColorsInGame();
        // A win reached meanwhile (the last goal fell in the same sweep) keeps its sequence running.
        if (GamePlay::GameStatus() == GameState::WaitForTarget2) GamePlay::SetGameStatus(GameState::Playing);
        co_return;
    }
    platform::Object* centreObject = engine().findWithTag("centerball");
    ball* centre = centreObject ? centreObject->get<ball>() : nullptr;
    // A later check finds the centre gone or already on its way.
    if (!centre || centre->flyingToGoal() || centreObject->removing()) co_return;
    co_await rescueFlight(platform::ref(centre));
}

platform::Routine mainscript::rescueFlight(platform::Ref<ball> centreRef) {
    ball* centre = centreRef.get();
    if (!centre) co_return;
    platform::Object& o = centre->object();
    if (!centre->isAddTarget) {
        // Nothing counted the centre on its way out: its rescue is the level's goal.
        centre->isAddTarget = true;
        TargetCounter += 1;
        WriteTargetText();
    }
    centre->leaveBoard();
    o.setTag("Untagged");
    o.setParent(nullptr);
    std::vector<platform::SpriteRenderer*> sprites;
    o.getAllInChildren<platform::SpriteRenderer>(sprites, true);
    for (platform::SpriteRenderer* s : sprites) s->sortingLayer = "UI layer";
    const platform::Vec3 from = o.position();
    const platform::Curve x{{0, from.x}, {kFlightTime, kRescueX}};
    const platform::Curve y{{0, from.y}, {kDipTime, from.y - kDip, true}, {kFlightTime, kRescueY}};
    const double t0 = engine().time().time();
    const float turned = o.rotation();
    for (;;) {
        centre = centreRef.get();
        if (!centre) co_return;
        const float t = float(engine().time().time() - t0);
        centre->object().setPosition(platform::Vec3{x.evaluate(t), y.evaluate(t), from.z});
        centre->object().setRotation(turned + kSpinPerSecond * t);
        if (t >= kRemoveAfter) break;
        co_await platform::nextFrame();
    }
    if (BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*centre);
    else engine().remove(centre->object());
}
