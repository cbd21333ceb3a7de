#include "play/Tutorial.h"

#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/widget.h"

namespace {
constexpr int kFirstLevels = 8;
// Levels after the first ones that bring in something new, in page order from page 8.
constexpr int kNewThings[] = {11, 15, 17, 26, 41};
} // namespace

int Tutorial::pageOf(int level) {
    if (level >= 1 && level <= kFirstLevels) return level - 1;
    for (std::size_t i = 0; i < std::size(kNewThings); ++i)
        if (kNewThings[i] == level) return kFirstLevels + int(i);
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
