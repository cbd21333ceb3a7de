#include "play/Tutorial.h"

#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "ui/Windows.h"

namespace {
// The levels that bring something new, one page each in this order: the first steps, then each
// special bubble, obstacle and captive on the first level that holds it, alone or beside what the
// player already knows, then each boost on an easy level of its own (docs/levels.md lists the
// order).
constexpr int kPageLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 23, 30, 33, 37, 42};

// A level file cannot hold a boost (boosts come from the player's stock), so the level that
// introduces one gives it: one free boost the first time its page opens.
struct Gift {
    int level;
    BoostType boost;
};
constexpr Gift kGifts[] = {{23, BoostType::ColorBallBoost},
                           {30, BoostType::BombBallBoost},
                           {33, BoostType::FiveBallsBoost},
                           {37, BoostType::ThunderHBallBoost},
                           {42, BoostType::ThunderVBallBoost}};
} // namespace

int Tutorial::pageOf(int level) {
    for (std::size_t i = 0; i < std::size(kPageLevels); ++i)
        if (kPageLevels[i] == level) return int(i);
    return -1;
}

int Tutorial::pageOf(platform::Engine& engine, int level) {
    return engine.resources().shippedLevels() ? pageOf(level) : -1;
}

BoostType Tutorial::giftOf(int level) {
    for (const Gift& g : kGifts)
        if (g.level == level) return g.boost;
    return BoostType::None;
}

std::string Tutorial::seenKey(int level) { return "Tutorial" + std::to_string(level); }

bool Tutorial::openIfNew(platform::Engine& engine, int level) {
    if (pageOf(engine, level) < 0 || GamePlay::GameStatus() != GameState::Playing) return false;
    platform::Store& store = engine.store();
    if (store.getInt(seenKey(level)) != 0) return false;
    platform::Object* window = engine.findPath("Canvas/Tutorial");
    if (!window) return false;
    // Marked when shown, not when closed: leaving the level with the page open must not give
    // its boost a second time.
    store.setInt(seenKey(level), 1);
    if (const BoostType gift = giftOf(level); gift != BoostType::None && InitScript::Instance)
        InitScript::Instance->GiveBoost(gift, 1);
    store.flush();
    GamePlay::SetGameStatus(GameState::Tutorial);
    windows::showOnTop(*window);
    return true;
}

void Tutorial::onStart() {
    const int level = mainscript::Instance ? mainscript::Instance->currentLevel : 1;
    const int page = pageOf(engine(), level);
    if (page < 0) {
        GamePlay::SetGameStatus(GameState::Playing);
        object().setActive(false);
        return;
    }
    const auto i = std::size_t(page);
    if (platform::Object* o = label.get())
        if (auto* text = o->get<platform::Text>(); text && i < labels.size()) text->text = labels[i];
    if (platform::Object* o = picture.get())
        if (auto* image = o->get<platform::ImageWidget>(); image && i < pictures.size()) image->sprite = pictures[i];
}
