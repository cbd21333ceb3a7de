/*
 * Turns a level number into a mode by scanning the level's text, then shows that mode's sprite and
 * caption.
 */
#include "play/TargetIcon.h"

#include "level/levelReader.h"

#include "platform/engine.h"
#include "platform/widget.h"

#include <sstream>

int TargetIcon::modeOf(const std::string& levelText) {
    std::istringstream in(levelText);
    std::string line;
    int mode = 0;
    while (std::getline(in, line)) {
        if (line.rfind("MODE ", 0) != 0) continue;
        std::istringstream value(line.substr(5));
        int m = 0;
        // A value that does not parse keeps the earlier one: "MODE 3" followed by "MODE x" still
        // gives 3.
        if (value >> m) mode = m;
    }
    return mode;
}

void TargetIcon::SetTarget(int level) {
    std::optional<std::string> text = loadLevelText(engine().resources(), level);
    // A first read can come back empty while the file is being written by the level tools.
    if (!text || text->empty()) text = loadLevelText(engine().resources(), level);
    // A level with no text falls back to mode 0.
    SetIcon(text ? modeOf(*text) : 0);
}

void TargetIcon::SetIcon(int mode) {
    if (mode >= 0 && std::size_t(mode) < targets.size())
        if (auto* image = object().get<platform::ImageWidget>()) image->sprite = targets[std::size_t(mode)];
    // All captions go off first, so one from an earlier call cannot linger; a mode out of range
    // shows none and leaves the sprite as it was.
    for (platform::Object* caption : platform::live(textInfor)) caption->setActive(false);
    if (mode >= 0 && std::size_t(mode) < textInfor.size())
        if (platform::Object* caption = textInfor[std::size_t(mode)].get()) caption->setActive(true);
}
