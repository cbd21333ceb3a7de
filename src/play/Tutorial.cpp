#include "play/Tutorial.h"

#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/widget.h"

namespace {
// The levels that bring something new, one page each in this order: the first steps, then each
// special bubble, obstacle and captive on the first level that holds it, alone or beside what the
// player already knows (docs/levels.md lists the order).
constexpr int kPageLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18};
} // namespace

int Tutorial::pageOf(int level) {
    for (std::size_t i = 0; i < std::size(kPageLevels); ++i)
        if (kPageLevels[i] == level) return int(i);
    return -1;
}

void Tutorial::onStart() {
    const int level = mainscript::Instance ? mainscript::Instance->currentLevel : 1;
    const int page = pageOf(level);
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
