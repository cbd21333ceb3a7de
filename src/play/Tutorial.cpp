#include "play/Tutorial.h"

#include "platform/runValue.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/store.h"
#include <algorithm>
#include "platform/sprites.h"
#include "platform/render.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "services/Windows.h"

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
    drawBoard(giftOf(level) != BoostType::None && i < pictures.size() ? pictures[i] : std::string());
}

void Tutorial::drawBoard(const std::string& corner) {
    platform::Object* frameObject = picture.get();
    auto* frame = frameObject ? frameObject->get<platform::ImageWidget>() : nullptr;
    mainscript* play = mainscript::Instance;
    platform::Object* balls = play ? play->Balls.get() : nullptr;
    if (!frame || !balls) return;
    for (platform::Object* old : frameObject->children()) engine().remove(*old);
    // Every picture of the board that is on the screen now, with its world place and size.
    struct Piece {
        std::string sprite;
        platform::Vec2 at, size;
        int order;
    };
    std::vector<Piece> pieces;
    const platform::Input& in = engine().input();
    std::vector<const platform::Object*> todo{balls};
    while (!todo.empty()) {
        const platform::Object* o = todo.back();
        todo.pop_back();
        for (const platform::Object* c : o->children())
            if (c->activeSelf()) todo.push_back(c);
        const auto* s = o->get<platform::SpriteRenderer>();
        if (!s || !s->enabled || s->sprite.empty() || !o->activeInHierarchy()) continue;
        const platform::SpriteInfo* info = engine().sprites().find(s->sprite);
        if (!info) continue;
        const platform::Vec2 screen = engine().worldToScreen(o->position().xy());
        if (screen.x < 0 || screen.y < 0 || screen.x > float(in.screenWidth()) || screen.y > float(in.screenHeight())) continue;
        const platform::Vec3 scale = o->lossyScale();
        pieces.push_back({s->sprite, o->position().xy(), {info->size.x * scale.x * s->pictureScale, info->size.y * scale.y * s->pictureScale},
                          s->order});
    }
    if (pieces.empty()) return;
    float left = pieces[0].at.x, right = left, bottom = pieces[0].at.y, top = bottom;
    for (const Piece& p : pieces) {
        left = std::min(left, p.at.x - p.size.x / 2);
        right = std::max(right, p.at.x + p.size.x / 2);
        bottom = std::min(bottom, p.at.y - p.size.y / 2);
        top = std::max(top, p.at.y + p.size.y / 2);
    }
    const platform::Vec2 box = frame->size * 0.92f;
    const float k = std::min(box.x / std::max(right - left, 1e-3f), box.y / std::max(top - bottom, 1e-3f));
    const platform::Vec2 middle{(left + right) / 2, (top + bottom) / 2};
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.order < b.order; });
    for (const Piece& p : pieces) {
        platform::Object& o = engine().create(p.sprite, frameObject);
        auto& w = o.add<platform::ImageWidget>();
        w.sprite = p.sprite;
        w.hitTarget = false;
        w.size = p.size * k;
        w.setAnchoredPosition((p.at - middle) * k);
    }
    if (corner.empty()) return;
    platform::Object& o = engine().create("Boost", frameObject);
    auto& w = o.add<platform::ImageWidget>();
    w.sprite = corner;
    w.hitTarget = false;
    w.preserveAspect = true;
    w.size = {frame->size.y * 0.45f, frame->size.y * 0.45f};
    w.setAnchoredPosition({frame->size.x / 2 - w.size.x * 0.45f, -frame->size.y / 2 + w.size.y * 0.45f});
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local bool Tutorial::opensInPlay =
    platform::runValue<bool>(false, []() -> auto& { return opensInPlay; });
