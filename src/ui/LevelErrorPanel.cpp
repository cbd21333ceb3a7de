/*
 * Polls the board builder each frame and, once it reports a failed level, blocks the game, fills
 * in the title and the wrapped message, and then shows the window. The window's own active flag
 * tells later frames that the texts are already written.
 */
#include "ui/LevelErrorPanel.h"

#include "level/creatorBall.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/widget.h"

namespace {
constexpr std::size_t kLineWidth = 34;
}

std::string LevelErrorPanel::wrap(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t start = 0;
    while (text.size() - start > width) {
        // The separator stays on the line it ends; spaces are then trimmed but a '/' is kept, so
        // with width 4 "ab/cdef" becomes "ab/" and "cdef". A longer word is cut at the width,
        // which must be at least 1 for the loop to advance.
        std::size_t cut = text.find_last_of(" /", start + width - 1);
        cut = cut == std::string::npos || cut < start ? start + width : cut + 1;
        std::string line = text.substr(start, cut - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
        start = cut;
        while (start < text.size() && text[start] == ' ') ++start;
    }
    return out + text.substr(start);
}

void LevelErrorPanel::update() {
    const creatorBall* builder = creatorBall::Instance;
    if (!builder || !builder->levelFailed) return;
    // Comes before the window check, so a scene without the window is blocked too.
    if (GamePlay::GameStatus() != GameState::BlockedGame) GamePlay::SetGameStatus(GameState::BlockedGame);
    platform::Object* w = window.get();
    if (!w || w->activeSelf()) return;
    auto write = [](platform::Ref<platform::Object>& at, std::string text) {
        if (platform::Object* o = at.get())
            if (auto* t = o->get<platform::Text>()) t->text = std::move(text);
    };
    if (const mainscript* m = mainscript::Instance)
        write(title, "Level " + std::to_string(m->currentLevel) + " cannot be played");
    write(message, wrap(builder->loadError, kLineWidth));
    w->setActive(true);
}
