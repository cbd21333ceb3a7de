#include "ui/Counter.h"

#include "level/LevelData.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string Counter::shortest(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(value));
    return buf;
}

void Counter::update() {
    auto* label = object().get<platform::Text>();
    if (!label) return;
    const std::string& name = object().name();
    if (name == "Moves") label->text = shortest(LevelData::limitAmountDisplay);
    // Straight from the store, like the profile: a change anywhere shows on the next frame.
    else if (name == "Lifes") label->text = std::to_string(engine().store().getInt("Lifes"));
    else if (name == "Gems") label->text = std::to_string(engine().store().getInt("Gems"));
    else if (name == "Level" && mainscript::Instance)
        label->text = "LEVEL " + std::to_string(mainscript::Instance->currentLevel);
}

void ProgressBarScript::awake() {
    Instance = this;
    if (auto* fill = object().get<platform::ImageWidget>()) {
        m_maxWidth = fill->fillAmount;
        fill->filled = true;
        fill->fillAmount = 0;
    }
}

void ProgressBarScript::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ProgressBarScript::UpdateDisplay(float score) {
    auto* fill = object().get<platform::ImageWidget>();
    if (!fill || LevelData::star3 <= 0) return;
    fill->fillAmount = std::clamp(score / float(LevelData::star3), 0.0f, 1.0f);
}

void ProgressBarScript::ResetBar() {
    if (auto* fill = object().get<platform::ImageWidget>()) fill->fillAmount = 0;
}

bool ProgressBarScript::IsFull() const {
    auto* fill = object().get<platform::ImageWidget>();
    return fill && fill->fillAmount >= m_maxWidth;
}
