/*
 * Runs the game's pop-up windows and the buttons on them. The same component sits on different
 * windows and tells them apart by the name of its object, so renaming a window changes what its
 * buttons do. Enabling a window prepares its offers and starts the opening tween, whose end calls
 * OnFinished; CloseMenu is the usual way out and decides what follows, such as the map, the
 * game-over window or the end of a pause. Lives, gems and boosts go through InitScript, moves
 * through LevelData, the game's state through GamePlay and the switches through the store. Since
 * CloseMenu has these effects, some handlers hide their window directly instead.
 */
#include "ui/AnimationManager.h"

#include "platform/runValue.h"
#include "level/ColorBallScript.h"
#include "level/LevelData.h"
#include "map/AutoOpenWindowPlay.h"
#include "play/GamePlay.h"
#include "play/TargetIcon.h"
#include "play/mainscript.h"
#include "platform/adverts.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"
#include "profile/AdsEvents.h"
#include "profile/InitScript.h"
#include "play/LevelBonusManager.h"
#include "platform/widget.h"
#include "services/Notice.h"
#include "services/SoundBase.h"
#include "services/TextManager.h"
#include "services/Windows.h"
#include "ui/BoostShop.h"
#include "ui/LoadLevelManager.h"

#include <cstdlib>
#include <string>

#include <algorithm>
#include <vector>

namespace {
// Numbers on this line go to PlayOneShotSound and those on the next to PlayOneShotSwish, so the 0
// in both does not clash.
constexpr int kClick = 0, kGameOverSound = 9, kStarSound = 5, kCoinsSound = 17;
constexpr int kOpenSwish = 0, kCloseSwish = 1;
constexpr float kOpenFrom = 0.8f, kOpenSeconds = 0.22f;
// In seconds, a little longer than the opening tween, so buttons wake only after the window has
// reached full size.
constexpr double kIgnoreTapsFor = 0.3;

// Without a SoundBase the call does nothing, so handlers can call it in any scene.
void sound(int index) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(index);
}
void swish(int index) {
    if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSwish(index);
}
bool inLevel(const platform::Engine& e) { return const_cast<platform::Engine&>(e).scene().name() == "game"; }

// Plain colour faces with or without their symbols, on every bubble there is.
void refreshSymbolFaces(platform::Engine& e) {
    for (ColorBallScript* look : e.findAll<ColorBallScript>(true)) {
        platform::SpriteRenderer* face = look->face();
        if (!face) continue;
        for (int c = 1; c <= 5; ++c) {
            const std::string plain = "ball_" + std::string(ballColorName(c));
            // Only a face showing one of the two variants of a colour is swapped; a bubble wearing
            // some other sprite keeps it.
            if (face->sprite == plain || face->sprite == plain + "_plain")
                face->sprite = look->faceName(static_cast<BallColor>(c));
        }
    }
}

// Flips a stored switch from what its "off" mark shows; returns the new value, 1 on and 0 off.
float flip(platform::Object& marker) {
    // The marker shows "off": if it is visible, the switch was off, so it gets hidden and 1 is
    // returned. The marker must therefore match the stored value before the first press.
    const bool wasOff = marker.activeSelf();
    marker.setActive(!wasOff);
    return wasOff ? 1.0f : 0.0f;
}
} // namespace

void AnimationManager::awake() { instance = this; }

void AnimationManager::onDisable() {
    // Undoes the hiding done in onEnable when no video was ready; the next opening decides afresh.
    if (platform::Object* video = object().find("Image/Video")) video->setActive(true);
}

void AnimationManager::onDestroy() {
    // Another manager may have taken over `instance` in its awake since; that one must stay
    // registered.
    if (instance == this) instance = nullptr;
}

void AnimationManager::onEnable() {
    // A controller serving a group of buttons (the map's top bar) has no window to open.
    if (!windows::isWindow(object().name())) return;
    // Taps meant for what stood there before (quick taps at the end of a level) must not press the
    // window's buttons: a video the player never chose, a move bought by mistake.
    const double pressable = engine().time().time() + kIgnoreTapsFor;
    // Each button gets the same moment: opened at 10.0 on the engine's clock, the window takes
    // presses from 10.3.
    std::vector<platform::Button*> buttons;
    object().getAllInChildren(buttons, true);
    for (platform::Button* b : buttons) b->pressableFrom = pressable;
    if (PlayOnEnable) swish(kOpenSwish);
    else if (object().name() == "MenuPreGameOver") windows::showOnTop(object());
    // Asked once per opening and used for both video offers below, so a video that becomes ready
    // later shows up only when the window opens again.
    const bool videoReady = engine().adverts().rewardedVideoReady(platform::Adverts::Service::MobileNetwork);
    if (platform::Object* video = object().find("Image/Video")) video->setActive(videoReady);
    // Leaving gives back the life this level took; a level that took none (opened straight from
    // the command line) must not promise one.
    if (object().name() == "PanelQuit")
        if (platform::Object* note = object().find("Note"))
            if (auto* text = note->get<platform::Text>())
                text->text = engine().store().getInt(InitScript::kLevelTookLife) ? kQuitGivesLifeBack : kQuitTookNoLife;
    // The last-chance video once per window, and never after the level has had it.
    if (platform::Object* last = object().find("Offer/SecondChance"))
        last->setActive(videoReady && !secondChance && !(GamePlay::Instance && GamePlay::Instance->secondChance));
    // The window pops open from a little smaller, overshooting slightly.
    platform::Object& w = object();
    // A tween left from an earlier opening would fight over the scale and could call OnFinished a
    // second time.
    engine().tweens().cancelAll(w);
    w.setLocalScale(kOpenFrom);
    // The window may be destroyed before the tween ends, for example by a scene change, so the
    // callback holds a reference it can test instead of `this`.
    const platform::Ref<AnimationManager> self = platform::ref(this);
    engine().tweens().scale(w, {1, 1, 1}, kOpenSeconds,
                            {.ease = platform::Ease::OutBack, .local = true, .onComplete = [self] {
                                 if (AnimationManager* m = self.get()) m->OnFinished();
                             }});
    // Opened on its own, the loading window loads the level; the loading manager fills it itself.
    const bool managed = LoadLevelManager::instance && LoadLevelManager::instance->isLoading();
    // The isLoading test keeps the game scene from being loaded a second time beside the manager's
    // own load.
    if (w.name() == "LoadLevelAsync" && !managed && engine().hasScene("game")) start(followLoad());
}

// Draws 0 at once, then the current progress after each frame until the load reports that it is
// done.
platform::Routine AnimationManager::followLoad() {
    showLoadProgress(object(), 0);
    const std::shared_ptr<const platform::SceneLoad> progress = engine().loadSceneAsync("game");
    while (!progress->isDone()) {
        co_await platform::nextFrame();
        showLoadProgress(object(), progress->progress());
    }
}

// Called when the opening tween ends, so the stars of a won level start appearing only once the
// window stands at full size.
void AnimationManager::OnFinished() {
    if (object().name() == "MenuComplete") {
        const int score = mainscript::score;
        if (platform::Object* label = object().find("Image/Scores"))
            if (auto* t = label->get<platform::Text>()) t->text = std::to_string(score);
        TextManager::write("Scores", std::to_string(score));
        // Ends a star sequence still running from an earlier opening, which would otherwise mix
        // its sounds with the new one.
        stopRoutines();
        start(showStars(mainscript::Instance ? mainscript::Instance->stars : 0));
        return;
    }
    // The level-start window shows the goal of the level as the scene lists it, when it does.
    InitScript* profile = InitScript::Instance;
    if (object().name() != "MenuPlay" || !profile) return;
    const int level = engine().store().getInt("OpenLevel");
    // OpenLevel is used directly as the index: with 3 targets, levels 0 to 2 have one, and for
    // another level currentTarget keeps its old value.
    if (level >= 0 && level < int(profile->targets.size())) profile->currentTarget = profile->targets[std::size_t(level)];
}

// Each sound follows its star by kStarInterval. Two stars give star 1, wait, sound, star 2, wait,
// sound; none ends at once. A star missing from the window still takes its turn and its sound.
platform::Routine AnimationManager::showStars(int stars) {
    for (int i = 1; i <= stars; ++i) {
        if (platform::Object* star = object().find("Image/Star" + std::to_string(i))) {
            star->setActive(true);
            if (auto* pop = star->get<platform::Animator>()) pop->play("appear");
        }
        co_await platform::wait(kStarInterval);
        sound(kStarSound);
    }
}

// Windows are looked up directly under "Canvas"; callers must test the result, since a scene need
// not have each window.
platform::Object* AnimationManager::window(const char* name) const {
    return engine().findPath(std::string("Canvas/") + name);
}

// A build without a map scene goes straight to the game scene.
void AnimationManager::LoadMap(platform::Engine& engine) {
    LoadLevelManager::LoadLevel(engine, engine.hasScene("map") ? "map" : "game");
}

void AnimationManager::Play() {
    sound(kClick);
    const std::string& name = object().name();
    InitScript* profile = InitScript::Instance;
    if (name == "MenuPreGameOver") {
        // Exactly kContinueGems is enough. The gems are taken here because BuyMoreBall itself
        // charges nothing; with too few, or without a profile, the gem shop opens instead.
        if (profile && profile->Gems() >= kContinueGems) {
            profile->SpendGems(kContinueGems);
            BuyMoreBall();
        } else {
            BuyGems();
        }
    } else if (name == "MenuPlay" || name == "MenuGameOver") {
        retry(name == "MenuPlay");
    } else if (name == "PlayMain") {
        LoadMap(engine());
    }
}

void AnimationManager::Restart() {
    sound(kClick);
    retry(false);
}

// Starts the level for one life. With no life left, or no profile, the life shop opens and nothing
// is loaded.
void AnimationManager::retry(bool fromLevelStart) {
    InitScript* profile = InitScript::Instance;
    if (!profile || profile->Lifes() < 1) {
        BuyLifeShop();
        return;
    }
    profile->SpendLifeOnLevel();
    LoadLevelManager::LoadLevel(engine(), "game");
    // The window must not go through CloseMenu here: on MenuGameOver that would ask for the map
    // right after the game scene was requested.
    if (!fromLevelStart) return;
    ++countRateUs;
    CloseMenu(true);
}

// `useSound` decides more than the swish: closing MenuPreGameOver with it means the player gives
// up, and the game-over window follows. Without it the window just goes away.
void AnimationManager::CloseMenu(bool useSound) {
    const std::string& name = object().name();
    if (useSound && name == "MenuPreGameOver") ShowGameOver();
    if (name == "MenuComplete" || name == "MenuGameOver") LoadMap(engine());
    // A window closed over the pause window (the quit question) leaves the game paused under it.
    platform::Object* pause = window("PanelPauseMenu");
    // The pause window is still active while it closes itself, so it has to be left out here;
    // otherwise the game would stay paused after it.
    const bool stillPaused = pause && pause != &object() && pause->activeSelf();
    if (inLevel(engine()) && GamePlay::GameStatus() == GameState::Pause && !stillPaused)
        GamePlay::SetGameStatus(GameState::WaitAfterClose);
    if (useSound) swish(kCloseSwish);
    object().setActive(false);
}

// On MenuComplete this leads to the map, through CloseMenu.
void AnimationManager::Next() {
    sound(kClick);
    CloseMenu(true);
}

void AnimationManager::BuyMoreBall() {
    // The count and its displayed copy grow by the same amount so that they stay in step.
    LevelData::limitAmount += kContinueMoves;
    LevelData::limitAmountDisplay += kContinueMoves;
    GamePlay::SetGameStatus(GameState::WaitAfterClose);
    if (platform::Object* character = engine().find("LauncherCharacter"))
        if (auto* animator = character->get<platform::Animator>()) animator->setTrigger("more_balls");
    // Hidden directly, because CloseMenu(true) on MenuPreGameOver would bring up the game-over
    // window.
    object().setActive(false);
    // The check that found the moves gone must not end the level it has just been given back.
    if (mainscript* m = mainscript::Instance) m->StopAllCoroutine();
}

// The counterpart of BuyMoreBall for a watched video: its own number of moves and no launcher
// animation. No gems are taken.
void AnimationManager::GoOnFailed() {
    LevelData::limitAmount += kVideoContinueMoves;
    LevelData::limitAmountDisplay += kVideoContinueMoves;
    GamePlay::SetGameStatus(GameState::WaitAfterClose);
    object().setActive(false);
    // As with moves bought: the pending check must not end the level the video has given back.
    if (mainscript* m = mainscript::Instance) m->StopAllCoroutine();
}

// Takes the place of the current window. The level for the target icon comes from the store, with
// 1 when none is stored.
void AnimationManager::ShowGameOver() {
    sound(kGameOverSound);
    if (platform::Object* over = window("MenuGameOver")) {
        windows::showOnTop(*over);
        if (TargetIcon* icon = over->getInChildren<TargetIcon>())
            icon->SetTarget(engine().store().getInt("OpenLevel", 1));
    }
    TextManager::write("ScoreGameOver", std::to_string(mainscript::score));
    object().setActive(false);
}

// Also the way out when gems are short: Play, BuyLife and BuyBoost all end here then.
void AnimationManager::BuyGems() {
    sound(kClick);
    if (platform::Object* shop = window("GemsShop")) windows::showOnTop(*shop);
}

void AnimationManager::BuyLifeShop() {
    sound(kClick);
    InitScript* profile = InitScript::Instance;
    // With lives at the cap there is nothing to sell, so a notice appears in place of the shop.
    // Without a profile the shop still opens.
    if (profile && profile->Lifes() >= InitScript::CapOfLife) {
        Notice::show(engine(), "Lives are full");
        return;
    }
    if (platform::Object* shop = window("LiveShop")) windows::showOnTop(*shop);
}

// The price is what the button's "Price" label says, so the label must begin with the number: "12"
// costs 12 gems, and text without leading digits reads as 0.
void AnimationManager::BuyLife(platform::Object& button) {
    InitScript* profile = InitScript::Instance;
    int price = 0;
    if (platform::Object* tag = button.find("Price"))
        if (auto* t = tag->get<platform::Text>()) price = std::atoi(t->text.c_str());
    if (profile && profile->Gems() >= price) {
        profile->SpendGems(price);
        profile->BuyLifes();
        CloseMenu(true);
    } else {
        BuyGems();
    }
}

void AnimationManager::OpenBoostShop(BoostType boostType) {
    sound(kClick);
    if (platform::Object* w = window("BoostShop"))
        if (BoostShop* shop = w->get<BoostShop>()) shop->SetBoost(boostType);
}

void AnimationManager::BuyBoost(BoostType boostType, int price) {
    InitScript* profile = InitScript::Instance;
    if (!profile || profile->Gems() < price) {
        BuyGems();
        return;
    }
    // The price goes along with the purchase, so no SpendGems is needed here. The boost is added
    // to the stock and spent in the next line, which puts it in play at once.
    profile->BuyBoost(boostType, 1, price);
    profile->SpendBoost(boostType);
    sound(kCoinsSound);
    Notice::show(engine(), boostType == BoostType::FiveBallsBoost
                               ? std::string("Bought five more moves")
                               : "Bought 1 " + std::string(boostSpokenName(boostType)) + ": it is your next shot");
    // Bought from the shop, the boost is in play: the shop gives the level back.
    if (object().name() == "BoostShop" || object().name() == "BoosterPanel") CloseMenu(true);
}

// Boost buttons count only while the level is being played; in a pause or behind a result window a
// press does nothing, not even click.
void AnimationManager::useBoost(BoostType boostType) {
    if (GamePlay::GameStatus() != GameState::Playing) return;
    sound(kClick);
    InitScript* profile = InitScript::Instance;
    if (!profile) return;
    // The stock is reloaded before it is read, so the choice between spending and shopping rests
    // on current numbers.
    profile->ReloadBoosts();
    if (profile->stock(boostType) < 1) {
        if (platform::Object* w = window("BoostShop"))
            if (BoostShop* shop = w->get<BoostShop>()) shop->SetBoost(boostType);
        return;
    }
    profile->SpendBoost(boostType);
}

void AnimationManager::FiveBallsBoost() { useBoost(BoostType::FiveBallsBoost); }
void AnimationManager::ColorBallBoost() { useBoost(BoostType::ColorBallBoost); }
// The button's name and the boost differ: what is spent is a BombBallBoost.
void AnimationManager::FireBallBoost() { useBoost(BoostType::BombBallBoost); }

void AnimationManager::OnCompleteScenePressed(const std::string& scene) {
    // A replay starts the level anew: it takes a life as Play does (the win has just given back
    // the one the level took), and a win or a quit gives it back as after any start.
    if (scene == "game") {
        InitScript* profile = InitScript::Instance;
        // Checked before the bonus below, so a replay without lives ends in the life shop and
        // changes nothing else. Without a profile the replay costs no life.
        if (profile && profile->Lifes() < 1) {
            BuyLifeShop();
            return;
        }
        if (profile) profile->SpendLifeOnLevel();
    }
    LevelBonusManager* bonus = LevelBonusManager::instance;
    const int level = LevelBonusManager::currentLevel;
    // A special stage whose bonus has not been received yet shows the bonus first. The chosen
    // scene is not loaded on this path; `reload` records that it was a replay, whose life is
    // already spent.
    if (bonus && bonus->CheckStageSpecial() && !bonus->CheckBonusReceived(level)) {
        if (scene == "game") LevelBonusManager::reload = true;
        bonus->VisibleBonusScene(true);
        if (platform::Object* complete = window("MenuComplete")) complete->setActive(false);
        return;
    }
    LoadLevelManager::LoadLevel(engine(), scene);
}

void AnimationManager::ShowAds() {
    sound(kClick);
    const std::string& name = object().name();
    if (name == "GemsShop") AdsEvents::Request(RewardedAdsType::GetGems);
    else if (name == "LiveShop") AdsEvents::Request(RewardedAdsType::GetLifes);
    else if (name == "MenuPreGameOver") AdsEvents::Request(RewardedAdsType::GetGoOn);
    // MenuPreGameOver stays open: closing it with sound would show the game-over window while the
    // player is still earning the chance to go on.
    if (name != "MenuPreGameOver") CloseMenu(true);
}

void AnimationManager::OnSecondChancePressed() {
    if (secondChance) return;
    // Set before the request, so a second press cannot ask for another video; onEnable also hides
    // the offer once this is set.
    secondChance = true;
    AdsEvents::Request(RewardedAdsType::GetSecondChance);
}

void AnimationManager::Info() {
    sound(kClick);
    const std::string& scene = engine().scene().name();
    // Does nothing beyond the click during a level.
    if (scene != "map" && scene != "menu") return;
    if (platform::Object* w = window("Info")) windows::showOnTop(*w);
}

// The same button opens and closes the panel, judged by whether it is active now.
void AnimationManager::ShowSettings(platform::Object& panel) {
    sound(kClick);
    if (panel.activeSelf()) panel.setActive(false);
    else windows::showOnTop(panel);
}

void AnimationManager::SoundOff(platform::Object& marker) {
    sound(kClick);
    // Despite the method's name this works both ways: 1 when the sound comes back on, 0 when it
    // goes off. The value is applied at once and then stored for later runs.
    const float volume = flip(marker);
    if (SoundBase::Instance) SoundBase::Instance->volume = volume;
    engine().store().setFloat("Sound", volume);
    engine().store().flush();
}

void AnimationManager::MusicOff(platform::Object& marker) {
    sound(kClick);
    const float volume = flip(marker);
    // A scene may have no "Music" object; the choice is stored all the same.
    if (platform::Object* music = engine().find("Music"))
        if (auto* source = music->get<platform::AudioSource>()) source->setVolume(volume);
    engine().store().setFloat("Music", volume);
    engine().store().flush();
}

void AnimationManager::SymbolsOff(platform::Object& marker) {
    sound(kClick);
    const bool on = flip(marker) > 0;
    // Changed before the refresh, which asks ColorBallScript for the new face names.
    ColorBallScript::showSymbols = on;
    refreshSymbolFaces(engine());
    engine().store().setInt("Symbols", on ? 1 : 0);
    engine().store().flush();
}

// Outside the game scene this ends the program. Inside it the level's life is given back first,
// and then the map is loaded.
void AnimationManager::Quit() {
    sound(kClick);
    if (!inLevel(engine())) {
        engine().quit();
        return;
    }
    if (InitScript* profile = InitScript::Instance) profile->GiveLevelLifeBack();
    LoadMap(engine());
}

void AnimationManager::ReturnMap() { LoadMap(engine()); }

// Loads the map straight through the engine, without LoadLevelManager, and does nothing when there
// is no map scene.
void AnimationManager::OnReturnMainMenu() {
    if (engine().hasScene("map")) engine().loadSceneAsync("map");
}

void AnimationManager::L() {
    if (engine().hasScene("game")) engine().loadScene("game");
}

void AnimationManager::PlayTutorial() { GamePlay::SetGameStatus(GameState::Playing); }

void AnimationManager::OnQuickLevelPress() { AutoOpenWindowPlay::openApp = false; }

void AnimationManager::PlaySoundButton() { sound(kClick); }

// `windowName` is the name under "Canvas"; an unknown one gives just the click.
void AnimationManager::Open(const char* windowName) {
    sound(kClick);
    if (platform::Object* w = window(windowName)) windows::showOnTop(*w);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local AnimationManager* AnimationManager::instance =
    platform::runValue<AnimationManager*>(nullptr, []() -> auto& { return instance; });
// Grows only in retry, and only for starts from MenuPlay; restarts and retries after a loss do not
// count.
thread_local int AnimationManager::countRateUs =
    platform::runValue<int>(0, []() -> auto& { return countRateUs; });
