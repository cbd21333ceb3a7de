/*
 * Both captions read the level number from "OpenLevel" in the store; one is fixed at start, the
 * other rebuilt on each enabling.
 */
#include "ui/LevelCaptions.h"

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"

namespace {
std::string chosenLevel(platform::Engine& e) { return std::to_string(e.store().getInt("OpenLevel")); }
} // namespace

void LevelNameGetter::onStart() {
    if (auto* t = object().get<platform::Text>()) t->text = "LEVEL " + chosenLevel(engine());
}

void LoadLevelCurrent::onEnable() {
    auto* t = object().get<platform::Text>();
    if (!t) return;
    std::string text = format;
    // Only the first placeholder is replaced, and in a copy, so format stays reusable.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, chosenLevel(engine()));
    t->text = text;
}
