/*
 * Decides whether a pressed boost is spent from the stock or offered for gems. ShowBooster
 * remembers the type in boosterType, and both PurchaseBooster forms buy that type, so they do
 * nothing until a boost has been chosen. Stock and gems live in InitScript; this panel only asks
 * it to change them.
 */
#include "profile/BoosterPanel.h"

#include "platform/engine.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "services/Notice.h"
#include "services/SoundBase.h"
#include "services/Windows.h"
#include "ui/AnimationManager.h"

namespace {
constexpr int kCoinsSound = 17;
void setText(const platform::Ref<platform::Object>& o, const std::string& value) {
    if (platform::Object* obj = o.get())
        if (auto* t = obj->get<platform::Text>()) t->text = value;
}
void setPicture(platform::Object* o, const std::string& sprite) {
    if (!o || sprite.empty()) return;
    if (auto* image = o->get<platform::ImageWidget>()) image->sprite = sprite;
}
} // namespace

// Larger packs cost less per boost: one is 19, three are 54 (18 each), five are 80 (16 each).
int BoosterPanel::packPrice(int boostNum) { return boostNum == 3 ? Boost3 : boostNum == 5 ? Boost5 : Boost1; }

void BoosterPanel::ShowBooster(BoostType type) {
    if (type == BoostType::None) return;
    boosterType = type;
    struct Words {
        const std::string *title, *description, *icon;
    };
    const Words words[] = {{&TitleMoreBall, &DescriptionMoreBall, &IconMoreBall},
                           {&TitleRainbow, &DescriptionRainbow, &IconRaimbow},
                           {&TitleBomb, &DescriptionBomb, &IconBomb},
                           {&TitleThunderHBall, &DescriptionThunderHBall, &IconThunderH},
                           {&TitleThunderVBall, &DescriptionThunderVBall, &IconThunderV}};
    // The type's numeric value picks the row, so the rows must keep the enum's order and a new
    // boost needs its own row. The None check above keeps that value out of the table.
    const Words& w = words[static_cast<int>(type)];
    setText(Title, *w.title);
    setText(Description, *w.description);
    setPicture(Icon.get(), *w.icon);
    for (platform::Object* pack : platform::live(boosterBuy)) setPicture(pack, *w.icon);
    InitScript* profile = InitScript::Instance;
    // The texts and pictures are already filled in by now, even when a stocked boost is spent and
    // the panel is not opened.
    if (profile && profile->stock(type) > 0) {
        profile->SpendBoost(type);
        return;
    }
    if (platform::Object* panel = boosterPanel.get()) windows::showOnTop(*panel);
}

void BoosterPanel::CancelBuyBooster() {
    // A boost already waiting in the launcher stays loaded: only the offer goes.
    if (platform::Object* panel = boosterPanel.get()) panel->setActive(false);
}

void BoosterPanel::PurchaseBooster(int BoostNum) {
    InitScript* profile = InitScript::Instance;
    const int price = packPrice(BoostNum);
    if (!profile || boosterType == BoostType::None) return;
    // An exact balance is enough: 54 gems buy the pack of three and leave none.
    if (profile->Gems() >= price) {
        profile->BuyBoost(boosterType, BoostNum, price);
        if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(kCoinsSound);
        // The pack is in the stock, not in play: the line says how to use it.
        const std::string what = BoostNum == 1 ? "1 " + std::string(boostSpokenName(boosterType))
                                               : std::to_string(BoostNum) + " " + std::string(boostSpokenName(boosterType, true));
        Notice::show(engine(), "Bought " + what + ": tap the boost to use one");
        return;
    }
    if (platform::Object* coins = buyCoinsPanel.get()) windows::showOnTop(*coins);
}

void BoosterPanel::PurchaseBooster() {
    if (boosterType == BoostType::None) return;
    // No gem check here: the panel's AnimationManager receives the type and the price of 6.
    if (platform::Object* panel = boosterPanel.get())
        if (AnimationManager* controller = panel->get<AnimationManager>()) controller->BuyBoost(boosterType, kSinglePrice);
}
