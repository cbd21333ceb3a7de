/*
 * Writes a day's data and state into the card's linked objects, skipping a missing object or
 * component. Fill hides the tick, so SetBoardReceived must come after it for a collected day.
 */
#include "profile/DailyDetail.h"

#include "platform/widget.h"

namespace {
void setText(const platform::Ref<platform::Object>& o, const std::string& value) {
    if (platform::Object* obj = o.get())
        if (auto* t = obj->get<platform::Text>()) t->text = value;
}
void setShown(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.get()) obj->setActive(shown);
}
} // namespace

void DailyDetail::Fill(const DailyData& data) {
    setText(txtDay, data.day);
    setText(txtReward, std::to_string(data.reward));
    if (platform::Object* icon = goldIcon.get())
        if (auto* image = icon->get<platform::ImageWidget>(); image && !data.icon.empty()) image->sprite = data.icon;
    setShown(check, false);
}

void DailyDetail::SetBoardReceived(int index, bool tick) {
    // An index outside boards keeps the current background, but the tick below still follows its
    // argument.
    if (platform::Object* b = board.get(); b && index >= 0 && std::size_t(index) < boards.size())
        if (auto* image = b->get<platform::ImageWidget>()) image->sprite = boards[std::size_t(index)];
    setShown(check, tick);
}

void DailyDetail::SetHighlight(bool on) { setShown(highLight, on); }

// The check object's own active flag is the only record of the tick.
bool DailyDetail::ticked() const {
    const platform::Object* c = check.get();
    return c && c->activeSelf();
}
