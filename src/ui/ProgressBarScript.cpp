/*
 * Turns a score into the fill of a bar, with star marks along it and a marker at the fill's end.
 * Scores are measured against LevelData::star3: until it is positive, update keeps retrying the
 * marks and UpdateDisplay leaves the bar as it is.
 */
#include "ui/ProgressBarScript.h"

#include "level/LevelData.h"
#include "platform/runValue.h"
#include "platform/widget.h"

#include <algorithm>
#include <utility>

void ProgressBarScript::awake() {
    Instance = this;
    if (auto* fill = object().get<platform::ImageWidget>()) {
        // The fill set up in the scene is what IsFull compares with, so it is read before the bar
        // is emptied.
        m_maxWidth = fill->fillAmount;
        fill->filled = true;
        fill->fillAmount = 0;
    }
}

void ProgressBarScript::onStart() { m_marksPlaced = placeMarks(); }

void ProgressBarScript::update() {
    if (!m_marksPlaced) m_marksPlaced = placeMarks();
}

bool ProgressBarScript::placeMarks() {
    // False asks update to try again; it also keeps the divisions below from dividing by zero.
    if (LevelData::star3 <= 0) return false;
    platform::Object* frame = rectStar.get();
    auto* rect = frame ? frame->get<platform::Widget>() : nullptr;
    // With no widget to measure there is nothing to wait for, so the retries end.
    if (!rect) return true;
    const float w = rect->size.x;
    // With a width of 260, stars at 2100/2350/2600 and no offsets, the marks go to x 210 and 235.
    const std::pair<const char*, float> marks[] = {{"Star1", dstStar1 + w * float(LevelData::star1) / float(LevelData::star3)},
                                                   {"Star2", dstStar2 + w * float(LevelData::star2) / float(LevelData::star3)}};
    for (const auto& [name, x] : marks)
        if (platform::Object* mark = object().find(name))
            if (auto* widget = mark->get<platform::Widget>()) widget->setAnchoredPosition({x, widget->anchoredPosition().y});
    return true;
}

void ProgressBarScript::onDestroy() {
    // A newer bar may have taken the pointer already; then it stays.
    if (Instance == this) Instance = nullptr;
}

void ProgressBarScript::UpdateDisplay(float score) {
    auto* fill = object().get<platform::ImageWidget>();
    if (!fill || LevelData::star3 <= 0) return;
    // With star3 at 2600, a score of 1300 gives 0.5 and 3000 stays at 1.
    fill->fillAmount = std::clamp(score / float(LevelData::star3), 0.0f, 1.0f);
}

void ProgressBarScript::ResetBar() {
    if (auto* fill = object().get<platform::ImageWidget>()) fill->fillAmount = 0;
}

bool ProgressBarScript::IsFull() const {
    auto* fill = object().get<platform::ImageWidget>();
    return fill && fill->fillAmount >= m_maxWidth;
}

void FillFollower::onStart() {
    if (auto* w = object().get<platform::Widget>()) m_origin = w->anchoredPosition();
}

void FillFollower::lateUpdate() {
    platform::Object* bar = fillImage.get();
    auto* fill = bar ? bar->get<platform::ImageWidget>() : nullptr;
    auto* self = object().get<platform::ImageWidget>();
    if (!fill || !self) return;
    const float amount = fill->fillAmount;
    // Hidden by its colour, not by switching the object off: it must go on watching the bar.
    self->color.a = amount > min && amount < max ? 1.0f : 0.0f;
    // A fill 200 wide at 0.5 with offset.x 4 puts the marker 104 right of its origin.
    self->setAnchoredPosition({m_origin.x + fill->size.x * amount + offset.x, m_origin.y + offset.y});
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local ProgressBarScript* ProgressBarScript::Instance =
    platform::runValue<ProgressBarScript*>(nullptr, []() -> auto& { return Instance; });
