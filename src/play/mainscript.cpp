#include "play/mainscript.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "launcher/bouncer.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/Tutorial.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/AdsEvents.h"
#include "services/SoundBase.h"
#include "services/TextManager.h"
#include "ui/ProgressBarScript.h"

#include <algorithm>

namespace {
constexpr float kGameOverDelay = 0.7f;
constexpr float kArcadeDropEvery = 10;
constexpr float kRebindAfterDrop = 0.2f;
constexpr float kPopupLife = 1;
} // namespace

void mainscript::awake() {
    Instance = this;
    // The advert rules count the levels played in the run, replays included.
    ++LevelCounter::levelsCounted;
    currentLevel = engine().store().getInt("OpenLevel", 1);
    if (currentLevel < 1) currentLevel = 1;
    // The level map sets this when a level is chosen; a level opened straight away sets it here.
    LevelBonusManager::currentLevel = currentLevel;
    stage = 1;
    StopControl = false;
    // A level starts from its own board: the colours and the combo bonus of the level before do
    // not carry over (the first launcher bubbles draw from the colours known on the board).
    colorsDict.clear();
    doubleScore = 1;
    ColorBallScript::showSymbols = engine().store().getInt("Symbols", 1) != 0;
    animTable.clear();
    if (platform::Object* music = engine().find("Music"))
        if (auto* source = music->get<platform::AudioSource>()) source->volume = engine().store().getFloat("Music", 0);
    if (SoundBase::Instance) SoundBase::Instance->volume = engine().store().getFloat("Sound", 0);
    if (platform::Object* creator = engine().find("Creator")) creatorBall = platform::ref(creator->get<::creatorBall>());
}

void mainscript::onStart() {
    score = 0;
    noSound = engine().store().getInt("noSound", 0) == 1;
    GamePlay::SetGameStatus(GameState::Playing);
    if (LevelData::mode == ModeGame::Rounded && creatorBall)
        for (ball* b : platform::live(creatorBall->CreatedBalls))
            if (b->object().hasTag("centerball")) {
                centerBall = platform::ref(b);
                break;
            }
    TextManager::write("Scores", "0");
    if (Tutorial::opensInPlay) start(openTutorial());
}

platform::Routine mainscript::openTutorial() {
    // After every start of the scene: the Rounded board's build sets Playing, which would take
    // the Tutorial status back from under an open page.
    co_await platform::nextFrame();
    Tutorial::openIfNew(engine(), currentLevel);
}

void mainscript::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void mainscript::update() {
    if (auto* source = object().get<platform::AudioSource>()) source->volume = noSound ? 0.0f : 0.5f;
    ::creatorBall* builder = creatorBall.get();
    if (!builder || builder->levelFailed) return;
    if (ProgressBarScript::Instance) ProgressBarScript::Instance->UpdateDisplay(float(score));
    SetStarComplete();
}

// The end of every move runs on the physics step it happened on, not on the next frame: at 30
// frames a second a frame holds two steps, and a check run on the frame would let the board go on
// one step longer than at 60 or 120.
void mainscript::afterFixedStep() {
    ::creatorBall* builder = creatorBall.get();
    if (!builder || builder->levelFailed) return;

    // A resting shot waits for its colour check until the status lets it go on.
    if (ball* resting = checkBall.get(); resting && GamePlay::acceptsShots()) {
        checkBall.reset();
        resting->checkNearestColor();
        GetColorsInGame();
        SetColorsForNewBall();
    }
    if (builder->ballDestroy == BallDestroyType::Wait) {
        destroyAloneBall();
        builder->ballDestroy = BallDestroyType::None;
    }
    const double now = engine().time().time();
    if (arcadeMode && now > ArcadedropDownTime && GamePlay::GameStatus() == GameState::Playing) {
        ArcadedropDownTime = now + kArcadeDropEvery;
        dropDownTime = now + kRebindAfterDrop;
        dropDown();
    }
    if (dropDownTime != 0 && now > dropDownTime) {
        dropDownTime = 0;
        builder->getBallsForMesh();
    }
    if (TargetCounter >= TotalTargets) GamePlay::SetGameStatus(GameState::Win);
    // One pending check is enough: it decides 0.7 s after the launcher ran dry, like one a step.
    if (!Grid::stillHaveBalls && LevelData::limitAmountDisplay <= 0 && !isRunning(m_gameOverCheck))
        m_gameOverCheck = start(GameOverRoutine());
}

bool mainscript::moveSettled() const {
    if (checkBall || ball::shotOnItsWay()) return false;
    if (const ::creatorBall* builder = creatorBall.get(); builder && builder->ballDestroy != BallDestroyType::None)
        return false;
    if (std::any_of(m_rescueChecks.begin(), m_rescueChecks.end(), [this](platform::RoutineId id) { return isRunning(id); }))
        return false;
    const BallMeshRegister* all = BallMeshRegister::instance;
    if (!all) return true;
    return std::none_of(all->CreatedBalls.begin(), all->CreatedBalls.end(), [](const platform::Ref<ball>& r) {
        const ball* b = r.get();
        return b && (b->setTarget || b->stopedBall || b->findMesh || b->settling || (b->activeThunderV && !b->Destroyed()));
    });
}

platform::Routine mainscript::GameOverRoutine() {
    // The level is decided once the last shot's consequences are over: the goal items it knocked
    // loose have been counted, and a goal they reach wins. The launcher is dry meanwhile, so nothing
    // more can be shot; something that starts during the wait (a blast beside the shot, a rescue
    // check) is waited for too.
    do {
        while (!moveSettled()) co_await platform::nextFixedStep();
        co_await platform::wait(kGameOverDelay);
    } while (!moveSettled());
    if (LevelData::limitAmountDisplay > 0) co_return;
    if (creatorBall && !platform::live(creatorBall->CreatedBalls).empty() &&
        GamePlay::GameStatus() == GameState::Playing)
        GamePlay::SetGameStatus(GameState::GameOver);
}

void mainscript::PopupScore(int value, platform::Vec3 position) {
    score += value;
    TextManager::write("Scores", std::to_string(score));
    platform::Object* label = engine().instantiate(popupScore, position);
    if (!label) return;
    if (auto* text = label->getInChildren<platform::Text>(true)) text->text = std::to_string(value);
    if (platform::Object* canvas = engine().find("CanvasScore")) label->setParent(canvas);
    // Scaled after the parent is set, so the 1 is relative to the canvas.
    label->setLocalScale(1);
    engine().remove(*label, kPopupLife);
}

// A value of 0 or less ends the combo and undoes its effects. Sounds follow the count up to a
// limit: combo 1 plays index 0, combo 6 and above index 5. From 6 on, rain and the double score
// stay until the combo ends.
void mainscript::setComboCount(int value) {
    m_comboCount = value;
    if (value <= 0) {
        sendBugsAway();
        if (platform::Object* rain = rainEffect.get()) rain->setActive(false);
        doubleScore = 1;
        return;
    }
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotCombo(std::clamp(value - 1, 0, 5));
    CreateBug(lastBall, value);
    if (value >= 6) {
        if (platform::Object* rain = rainEffect.get()) rain->setActive(true);
        doubleScore = 2;
    }
}

void mainscript::GetColorsInGame() {
    colorsDict.clear();
    if (!creatorBall) return;
    // A tag names at most one plain colour; once all five are listed nothing more can change.
    constexpr int kPlainColours = 5;
    bool listed[kPlainColours + 1] = {};
    std::string_view names[kPlainColours + 1];
    for (int c = 1; c <= kPlainColours; ++c) names[c] = ballColorName(c);
    int k = 0;
    for (ball* b : platform::live(creatorBall->CreatedBalls)) {
        if (k == kPlainColours) break;
        const std::string& tag = b->object().tag();
        if (tag.empty()) continue;
        for (int c = 1; c <= kPlainColours; ++c) {
            const std::string_view name = names[c];
            if (tag.size() != name.size() || tag[0] != name[0] || tag != name) continue;
            if (!listed[c]) colorsDict[k++] = static_cast<BallColor>(c);
            listed[c] = true;
            break;
        }
    }
}

void mainscript::dropDown() {
    dropingDown = true;
    // Bouncers on other layers stay put; the existing bubbles are told to move before the new row
    // is created at index 0.
    for (bouncer* mover : engine().findAll<bouncer>())
        if (mover->object().layer() == layers::Ball) mover->dropDown();
    if (::creatorBall* builder = creatorBall.get()) builder->createRow(0);
}

void mainscript::destroyAllballs() {
    // Loops over a copy of the children, because destroying a bubble may change the container's
    // own list. The centre bubble is spared for the rescue that CheckFreeChicken may start.
    if (platform::Object* container = Balls.get())
        for (platform::Object* o : std::vector<platform::Object*>(container->children()))
            if (!o->hasTag("centerball"))
                if (ball* b = o->get<ball>()) destroy(*b);
    CheckFreeChicken();
}

void mainscript::SwitchLianaBoost() {
    ElectricBoost = !ElectricBoost;
    if (platform::Object* liana = ElectricLiana.get()) liana->setActive(ElectricBoost);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local mainscript* mainscript::Instance =
    platform::runValue<mainscript*>(nullptr, []() -> auto& { return Instance; });
thread_local int mainscript::score = platform::runValue<int>(0, []() -> auto& { return score; });
thread_local int mainscript::doubleScore = platform::runValue<int>(1, []() -> auto& { return doubleScore; });
thread_local int mainscript::stage = platform::runValue<int>(1, []() -> auto& { return stage; });
thread_local bool mainscript::StopControl =
    platform::runValue<bool>(false, []() -> auto& { return StopControl; });
thread_local bool mainscript::ElectricBoost =
    platform::runValue<bool>(false, []() -> auto& { return ElectricBoost; });
thread_local platform::Vec3 mainscript::lastBall =
    platform::runValue<platform::Vec3>({}, []() -> auto& { return lastBall; });
thread_local std::map<int, BallColor> mainscript::colorsDict =
    platform::runValue<std::map<int, BallColor>>({}, []() -> auto& { return colorsDict; });
