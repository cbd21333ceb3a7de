/*
 * Holds the level's status and plays the sequences that follow a win, a loss or a closed window.
 * Requests enter through SetGameStatus and reach change on the current Instance, which tells
 * statusHook, starts the matching routine and then stores the status. The routines call
 * SetGameStatus in turn, so change must cope with being entered from a routine it started.
 */
#include "play/GamePlay.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "level/LevelData.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "services/SoundBase.h"
#include "services/TextManager.h"

namespace {
constexpr double kGrace = 0.5;
constexpr float kFallingCleanUp = 5;

void characterTrigger(platform::Engine& e, const char* trigger) {
    if (platform::Object* character = e.find("LauncherCharacter"))
        if (auto* animator = character->get<platform::Animator>()) animator->setTrigger(trigger);
}

void playSound(int index) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(index);
}

platform::Object* window(platform::Engine& e, const char* name) {
    return e.findPath(std::string("Canvas/") + name);
}
} // namespace

void GamePlay::awake() { Instance = this; }

void GamePlay::onDestroy() {
    // Only the current instance clears the pointer, so a GamePlay that awoke later keeps its place
    // when an older one is destroyed.
    if (Instance == this) Instance = nullptr;
}

void GamePlay::SetGameStatus(GameState value) {
    // Without an instance the request is dropped, not kept for later.
    if (Instance) Instance->change(value);
}

void GamePlay::change(GameState value) {
    if (value == gameStatus) {
        // Closing another window while the grace period runs starts one more; the first keeps going.
        if (value == GameState::WaitAfterClose) start(gracePeriod());
        return;
    }
    // The hook hears the requested value while gameStatus still holds the old one. It also gets
    // Tutorial when the switch below turns that into Playing.
    if (statusHook) statusHook(value);
    switch (value) {
    case GameState::GameOver:
        stopRoutines();
        start(LoseAction());
        break;
    case GameState::Win:
        stopRoutines();
        // WinAction puts the status back to Win at its end, which comes through here again;
        // winStarted keeps the sequence from starting twice.
        if (!winStarted) start(WinAction());
        break;
    case GameState::WaitAfterClose:
        start(gracePeriod());
        break;
    case GameState::Tutorial:
        // Tutorial is entered only from Playing; from another status the result is Playing.
        if (gameStatus != GameState::Playing) value = GameState::Playing;
        break;
    default:
        break;
    }
    gameStatus = value;
}

platform::Routine GamePlay::gracePeriod() {
    co_await platform::wait(kGrace);
    // When two periods overlap, say from closings at 0 and 0.3 s, the first sets Playing at 0.5 s
    // and the second, at 0.8 s, finds the status unchanged and does nothing.
    SetGameStatus(GameState::Playing);
}

platform::Routine GamePlay::WinAction() {
    characterTrigger(engine(), "win");
    onWinBegin.raise();
    winStarted = true;
    if (onLifeBack) onLifeBack();
    if (platform::Object* music = engine().find("Music")) music->setActive(false);
    playSound(8);
    co_await platform::wait(1.0);

    for (platform::Object* o : engine().findAllWithTag("Ball")) {
        // Removal covers tagged objects without a ball component too, as the loop further down
        // waits until no object tagged Ball is left.
        engine().remove(*o, kFallingCleanUp);
        if (ball* b = o->get<ball>()) b->StartFall();
    }
    // The child list is copied first, so the loop stays valid if StartFall or remove changes it.
    if (platform::Object* container = engine().find("-Ball"))
        for (platform::Object* o : std::vector<platform::Object*>(container->children()))
            if (ball* b = o->get<ball>()) {
                b->StartFall();
                engine().remove(*o, kFallingCleanUp);
            }
    co_await platform::wait(2.0);

    while (!engine().findAllWithTag("Ball").empty()) co_await platform::wait(0.1);

    // Stored only once the tagged balls are gone, and before the window opens with the score.
    if (mainscript::Instance) mainscript::Instance->StoreResult();
    const GameState remembered = gameStatus;
    SetGameStatus(GameState::ShowAdAfterWin);
    if (platform::Object* complete = window(engine(), "MenuComplete")) {
        complete->setActive(true);
        // Its score text has just registered: give it the final score.
        TextManager::write("Scores", std::to_string(mainscript::score));
    }
    co_await platform::wait(0.1);
    // Restoring Win makes change call stopRoutines while this routine is running. Such a stop
    // takes effect when the routine next returns, so onWinEnd is still raised, but a wait added
    // after this line would not resume.
    SetGameStatus(remembered);
    onWinEnd.raise();
}

platform::Routine GamePlay::LoseAction() {
    characterTrigger(engine(), "lose");
    co_await platform::wait(0.2);
    if (gameStatus == GameState::Win) co_return;
    onLose.raise();
    playSound(14);
    co_await platform::wait(1.0);
    // The offer depends on limitAmount being used up; with some left, the loss ends after its
    // event and sound.
    if (LevelData::limitAmount <= 0) {
        platform::Object* offer = window(engine(), "MenuPreGameOver");
        if (offer) offer->setActive(true);
        platform::Object* panel = offer ? offer->child(3) : nullptr;
        // Once true, secondChance is not cleared here. An unset rewardedVideoReady counts as no
        // video, so the advert child is hidden and the other one moved. Children are picked by
        // index, so reordering them in the window breaks this.
        if (!secondChance) secondChance = !(rewardedVideoReady && rewardedVideoReady());
        if (panel) {
            if (secondChance)
                if (platform::Object* other = panel->child(2)) other->setLocalPosition({-2, -187, 0});
            if (platform::Object* advert = panel->child(3)) advert->setActive(!secondChance);
        }
        co_await platform::wait(0.1);
    }
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local GamePlay* GamePlay::Instance =
    platform::runValue<GamePlay*>(nullptr, []() -> auto& { return Instance; });
// This hook and the two below start empty, and calling an empty std::function throws, so each is
// tested before its call.
thread_local std::function<void(GameState)> GamePlay::statusHook =
    platform::runValue<std::function<void(GameState)>>({}, []() -> auto& { return statusHook; });
thread_local std::function<void()> GamePlay::onLifeBack =
    platform::runValue<std::function<void()>>({}, []() -> auto& { return onLifeBack; });
thread_local std::function<bool()> GamePlay::rewardedVideoReady =
    platform::runValue<std::function<bool()>>({}, []() -> auto& { return rewardedVideoReady; });
