/*
 * SetBoost pauses play, remembers the type and fills the window from lists indexed by it. BuyBoost
 * reads that remembered type, so SetBoost must come first, and hands type and price to the
 * AnimationManager on the same object. While enabled in a level, update sets the pause again every
 * frame.
 */
#include "ui/BoostShop.h"

#include "play/GamePlay.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "services/Windows.h"
#include "ui/AnimationManager.h"

namespace {
// A negative type would become a huge index, so the one comparison rejects both ends.
template <class T> const T* entry(const std::vector<T>& list, BoostType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < list.size() ? &list[i] : nullptr;
}
void setText(const platform::Ref<platform::Object>& o, const std::string& value) {
    if (platform::Object* obj = o.get())
        if (auto* t = obj->get<platform::Text>()) t->text = value;
}
} // namespace

int BoostShop::priceOf(BoostType type) const {
    const int* p = entry(prices, type);
    return p ? *p : 0;
}

void BoostShop::SetBoost(BoostType type) {
    GamePlay::SetGameStatus(GameState::Pause);
    boostType = type;
    windows::showOnTop(object());
    // A type without an entry keeps the previous picture or words, while its price shows as 0.
    if (const std::string* s = entry(icons, type))
        if (platform::Object* o = icon.get())
            if (auto* image = o->get<platform::ImageWidget>()) image->sprite = *s;
    if (const std::string* s = entry(titles, type)) setText(title, *s);
    if (const std::string* s = entry(descriptions, type)) setText(description, *s);
    setText(price, std::to_string(priceOf(type)));
}

void BoostShop::BuyBoost() {
    if (AnimationManager* controller = object().get<AnimationManager>()) controller->BuyBoost(boostType, priceOf(boostType));
}

void BoostShop::update() {
    if (engine().scene().name() == "game") GamePlay::SetGameStatus(GameState::Pause);
}
