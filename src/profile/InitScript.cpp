/*
 * Reads and writes the player's lives, gems and boost stocks in the store, and prepares the
 * level-start window when a level is chosen. On waking it loads the saved timer values, fills in
 * first-launch amounts and connects to the launcher, the map and the win callback. Spending and
 * giving then work as read, change, write and flush, with the boost fields refreshed afterwards.
 * Disabling or pausing saves the timer for the next waking. A level's life is tied to a mark in
 * the store, set when the life is spent and removed when it is given back.
 */
#include "profile/InitScript.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "map/LevelsMap.h"
#include "map/StarWindowPlayShow.h"
#include "level/Grid.h"
#include "play/GamePlay.h"
#include "play/LevelBonusManager.h"
#include "play/TargetIcon.h"
#include "play/mainscript.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/SoundBase.h"
#include "services/TextManager.h"

namespace {
constexpr int kCoinsSound = 17;
constexpr int kFiveMoreMoves = 5;
// On the map the level-start window is drawn over the level buttons and the map's own panels.
constexpr int kMenuPlayMapOrder = 11;

// One name serves both as the store key of a boost's stock and as the name of the text that shows
// it, so a changed name would lose saved stocks.
std::string key(BoostType t) { return std::string(boostTypeName(t)); }
} // namespace

int InitScript::Lifes() const { return engine().store().getInt("Lifes"); }
void InitScript::setLifes(int value) { engine().store().setInt("Lifes", value); }
int InitScript::Gems() const { return engine().store().getInt("Gems"); }
void InitScript::setGems(int value) { engine().store().setInt("Gems", value); }

// Text form of the platform clock's time, which the lives counter parses back to measure an
// absence.
std::string InitScript::now() const { return engine().clock().now().toText(); }

void InitScript::awake() {
    Instance = this;
    platform::Engine& e = engine();
    platform::Store& store = e.store();
    // Created only when no object of that name is found. The new object is given the exact name so
    // that later lookups find it.
    if (!e.find("LevelEditorBase") && e.resources().hasTemplate("LevelEditorBase"))
        if (platform::Object* settings = e.instantiate("LevelEditorBase", {})) settings->setName("LevelEditorBase");
    // Must come before the mark is first set, so that a life taken by a level is never written to
    // the file.
    store.keepInMemory(kLevelTookLife);
    if (e.scene().name() == "map") {
        store.remove(kLevelTookLife);
        if (platform::Object* menu = e.findPath("Canvas/MenuPlay")) menu->setActive(false);
    }
    // These class-wide values are overwritten from the store on each waking, so whatever must
    // survive a scene change has to be saved in onDisable first.
    RestLifeTimer = store.getFloat("RestLifeTimer");
    DateOfExit = store.getString("DateOfExit");
    // An unset flag reads as 0, which marks the first launch. The volumes are written here before
    // they are read below, so a new player starts with full sound.
    if (store.getInt("Lauched") == 0) {
        FirstTime = true;
        setLifes(CapOfLife);
        setGems(Gems() + kFirstLaunchGems);
        store.setInt("Lauched", 1);
        store.setFloat("Music", 1.0f);
        store.setFloat("Sound", 1.0f);
        store.flush();
    }
    if (platform::Object* music = e.find("Music"))
        if (auto* source = music->get<platform::AudioSource>()) source->volume = store.getFloat("Music");
    if (SoundBase::Instance) SoundBase::Instance->volume = store.getFloat("Sound");
    ReloadBoosts();
    // The launch clears the flag: the boost has left the launcher.
    m_launched = ball::onBallLaunched.connect([this] { BoostActivated = false; });
    // A level touched on the map opens its start window.
    m_levelSelected = LevelsMap::LevelSelected.connect([this](LevelReachedEventArgs args) { OnLevelClicked(nullptr, args); });
    // The win gives back the life the level cost.
    GamePlay::onLifeBack = [] {
        // The callback is class-wide and captures no object, so it looks up the current profile
        // when called.
        if (Instance) Instance->GiveLevelLifeBack();
    };
}

void InitScript::onStart() {
    // Only the play scene shows the stocks; the five extra moves have no text of their own.
    if (!TextManager::instance || !TextManager::instance->FindTextManager(key(BoostType::BombBallBoost))) return;
    for (BoostType t : {BoostType::BombBallBoost, BoostType::ColorBallBoost, BoostType::ThunderHBallBoost,
                        BoostType::ThunderVBallBoost})
        showStock(t, stock(t));
}

void InitScript::onDisable() {
    platform::Store& store = engine().store();
    store.setFloat("RestLifeTimer", RestLifeTimer);
    setLifes(Lifes());
    // Leaving a level is not leaving the game: the lives timer measures absence from the map.
    if (engine().scene().name() != "game") store.setString("DateOfExit", now());
    setGems(Gems());
    store.flush();
}

// Both handlers hold this object's pointer, so they are ended before it goes. The shared pointer
// and callback are cleared only if they are still this profile's: another one may already have
// taken over.
void InitScript::onDestroy() {
    m_launched.end();
    m_levelSelected.end();
    if (Instance == this) {
        Instance = nullptr;
        GamePlay::onLifeBack = nullptr;
    }
}

void InitScript::onApplicationPause(bool paused) {
    if (!paused) return;
    platform::Store& store = engine().store();
    // A timer of 0 or less means no countdown is set, and the stored one is then left as it was.
    // Unlike onDisable, a pause records the time of leaving in every scene, the game scene
    // included.
    if (RestLifeTimer > 0) store.setFloat("RestLifeTimer", RestLifeTimer);
    setLifes(Lifes());
    store.setString("DateOfExit", now());
    setGems(Gems());
    store.flush();
}

void InitScript::AddGems(int count) {
    setGems(Gems() + count);
    engine().store().flush();
}

void InitScript::SpendGems(int count) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(kCoinsSound);
    setGems(Gems() - count);
    engine().store().flush();
}

// The sum is held to the cap: with a cap of 5, 4 lives plus 3 gives 5.
void InitScript::AddLife(int count) {
    int lives = Lifes() + count;
    if (lives > CapOfLife) lives = CapOfLife;
    setLifes(lives);
    engine().store().flush();
}

void InitScript::SpendLife(int count) {
    if (Lifes() < 1) return;
    setLifes(Lifes() - count);
    engine().store().flush();
}

void InitScript::SpendLifeOnLevel() {
    // Returns before the mark is set, so a level that took no life cannot give one back.
    if (Lifes() < 1) return;
    SpendLife(1);
    engine().store().setInt(kLevelTookLife, 1);
}

void InitScript::GiveLevelLifeBack() {
    platform::Store& store = engine().store();
    if (store.getInt(kLevelTookLife) == 0) return;
    // The mark goes before the life is added, so a second call for the same level finds nothing to
    // return.
    store.remove(kLevelTookLife);
    AddLife(1);
}

void InitScript::RestoreLifes() {
    setLifes(CapOfLife);
    engine().store().flush();
}

void InitScript::BuyLifes() {
    setLifes(Lifes() + 1);
    engine().store().flush();
}

int InitScript::stock(BoostType boostType) const { return engine().store().getInt(key(boostType)); }

void InitScript::ReloadBoosts() {
    FiveBallsBoost = stock(BoostType::FiveBallsBoost);
    ColorBallBoost = stock(BoostType::ColorBallBoost);
    FireBallBoost = stock(BoostType::BombBallBoost);
    ThunderHBoost = stock(BoostType::ThunderHBallBoost);
    ThunderVBoost = stock(BoostType::ThunderVBallBoost);
}

void InitScript::showStock(BoostType boostType, int value) { TextManager::write(key(boostType), std::to_string(value)); }

// Adds to what is stored, so 2 in stock and a gift of 3 leaves 5, where BuyBoost with a count of 3
// would leave 3.
void InitScript::GiveBoost(BoostType boostType, int count) {
    if (boostType == BoostType::None) return;
    const int now = stock(boostType) + count;
    engine().store().setInt(key(boostType), now);
    showStock(boostType, now);
    engine().store().flush();
    ReloadBoosts();
}

void InitScript::BuyBoost(BoostType boostType, int count, int price) {
    if (boostType == BoostType::None) return;
    SpendGems(price);
    engine().store().setInt(key(boostType), count);
    showStock(boostType, count);
    engine().store().flush();
    ReloadBoosts();
}

void InitScript::SpendBoost(BoostType boostType) {
    if (boostType == BoostType::None) return;
    platform::Store& store = engine().store();
    // Extra moves take effect at once and never occupy the launcher, so they send no waiting boost
    // back to its stock.
    const bool intoLauncher = boostType != BoostType::FiveBallsBoost;
    if (BoostActivated && intoLauncher && ActiveBoost != BoostType::None)
        store.setInt(key(ActiveBoost), stock(ActiveBoost) + 1);
    BoostActivated = true;
    if (intoLauncher) {
        mainscript* m = mainscript::Instance;
        platform::Object* slot = m ? m->boxCatapult.get() : nullptr;
        Grid* cell = slot ? slot->get<Grid>() : nullptr;
        if (ball* waiting = cell ? cell->busy.get() : nullptr) {
            m->boostType = boostType;
            waiting->SetBoost(boostType);
        }
        ActiveBoost = boostType;
    } else {
        // The limit and its displayed figure rise together, for example from 10 to 15 each.
        LevelData::limitAmount += kFiveMoreMoves;
        LevelData::limitAmountDisplay += kFiveMoreMoves;
    }
    // Read only after the waiting boost was returned. Choosing the same boost again with 2 in
    // stock goes to 3 and back to 2, so the swap costs nothing.
    const int left = stock(boostType) - 1;
    store.setInt(key(boostType), left);
    showStock(boostType, left);
    store.flush();
    ReloadBoosts();
}

// True means that a blocking window is currently shown, and OnLevelClicked turns the click away on
// true.
bool InitScript::WindowPlayCanOpen() const {
    for (platform::Object* w : platform::live(blockingWindows))
        if (w->activeInHierarchy()) return true;
    return false;
}

// Both guards come before anything is written, so an ignored click leaves the chosen level
// unchanged.
void InitScript::OnLevelClicked(platform::Object* /*sender*/, const LevelReachedEventArgs& args) {
    if (WindowPlayCanOpen()) return;
    platform::Engine& e = engine();
    platform::Object* menu = e.findPath("Canvas/MenuPlay");
    if (menu && menu->activeInHierarchy()) return;
    const int n = args.Number;
    if (StarWindowPlayShow* stars = starWindowPlayShow.get()) {
        stars->HideAllStar();
        // The star display counts from 0 while levels count from 1, so level 1 passes 0.
        stars->ShowStar(n - 1);
    }
    e.store().setInt("OpenLevel", n);
    LevelBonusManager::currentLevel = n;
    e.store().flush();
    openLevel = n;
    currentTarget = LevelData::GetTarget(n);
    // The choice is already stored and flushed here, so a scene without the window still records
    // the level and its target.
    if (!menu) return;
    if (platform::Object* title = menu->find("Title"))
        if (auto* text = title->get<platform::Text>()) text->text = "Level " + std::to_string(n);
    menu->setActive(true);
    if (TargetIcon* icon = menu->getInChildren<TargetIcon>()) icon->SetTarget(n);
    if (e.scene().name() == "map") menu->setSiblingIndex(kMenuPlayMapOrder);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local InitScript* InitScript::Instance =
    platform::runValue<InitScript*>(nullptr, []() -> auto& { return Instance; });
// First launch and RestoreLifes fill the lives up to this value, and the lives counter stops its
// countdown there.
thread_local int InitScript::CapOfLife = platform::runValue<int>(5, []() -> auto& { return CapOfLife; });
thread_local float InitScript::RestLifeTimer =
    platform::runValue<float>(0, []() -> auto& { return RestLifeTimer; });
thread_local std::string InitScript::DateOfExit =
    platform::runValue<std::string>({}, []() -> auto& { return DateOfExit; });
thread_local std::string InitScript::timeForReps =
    platform::runValue<std::string>({}, []() -> auto& { return timeForReps; });
thread_local int InitScript::openLevel = platform::runValue<int>(0, []() -> auto& { return openLevel; });
thread_local bool InitScript::FirstTime =
    platform::runValue<bool>(false, []() -> auto& { return FirstTime; });
