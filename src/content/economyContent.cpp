#include "content/economyContent.h"

#include "content/menuContent.h"
#include "content/widgets.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "profile/AdsEvents.h"
#include "profile/BoosterButton.h"
#include "profile/BoosterPanel.h"
#include "profile/DailyReward.h"
#include "profile/LIFESAddCounter.h"
#include "profile/LifeShopTimer.h"
#include "services/TextManager.h"
#include "ui/AnimationManager.h"

#include <iterator>
#include <string>

namespace content {

namespace {

using platform::Color;
using platform::Object;
using platform::Vec2;

constexpr Color kGold = Color::hex(0xffd64a);
constexpr Color kGreen = Color::hex(0x2f9e2f);
constexpr Vec2 kCloseSize{76, 76};
// The boost buttons stand in a column at the right edge, above the wallet, and outside the reach
// of a finger aiming from in front of the cannon at any angle a shot can take.
// The boost column stands in the bottom right corner above the pots, below the lowest row any board
// reaches (a deep board's lowest row or a Rounded board's ring) on screens of every shape.
constexpr float kBoostSize = 52, kBoostGap = 56, kBoostColumnBottom = 104;
// One interstitial after every third level won in a run.
constexpr int kInterstitialEvery = 3;

platform::Text& inkText(Object& parent, const char* name, const std::string& value, Vec2 at, Vec2 size, float fontSize) {
    auto& t = ui::ink(ui::text(parent, name, value, {{0.5f, 0.5f}, at, size}, fontSize));
    t.hitTarget = false;
    return t;
}

// The boost's stock on its button, named like the boost: the profile keeps it up to date. A
// small round mark on the button's lower right corner, gone while the stock is empty, so that it
// never hides the boost's own picture.
void stockBadge(Object& button, BoostType type) {
    // Hidden until the profile writes a stock above 0.
    auto& badge = ui::image(button, "Badge", "badgeCount", {{1, 0}, {-7, 7}, {24, 24}}, Color{1, 1, 1, 0});
    badge.hitTarget = false;
    auto& count = ui::text(badge.object(), std::string(boostTypeName(type)), "", {{0.5f, 0.5f}, {0, 1}, {22, 22}}, 15, kGold);
    count.hitTarget = false;
    count.outlineWidth = 0;
    auto& stock = count.object().add<TextObject>();
    stock.nameText = std::string(boostTypeName(type));
    stock.useForBooster = true;
}

void packButton(Object& panel, BoosterPanel& controller, int count, float x) {
    auto& b = ui::button(panel, "Pack" + std::to_string(count), "buttonOrange", "", {{0.5f, 0.5f}, {x, -110}, {120, 150}});
    auto& icon = ui::image(b.object(), "Icon", "boostColorBall", {{0.5f, 0.5f}, {0, 30}, {64, 64}});
    icon.hitTarget = false;
    controller.boosterBuy.push_back(platform::ref(icon.object()));
    ui::text(b.object(), "Count", "x" + std::to_string(count), {{0.5f, 0.5f}, {0, -14}, {100, 30}}, 24).hitTarget = false;
    ui::image(b.object(), "Gem", "gem", {{0.5f, 0.5f}, {-26, -48}, {30, 30}}).hitTarget = false;
    ui::text(b.object(), "Price", std::to_string(BoosterPanel::packPrice(count)), {{0.5f, 0.5f}, {14, -48}, {60, 30}}, 22,
             kGold)
        .hitTarget = false;
    const platform::Ref<BoosterPanel> owner = platform::ref(controller);
    b.onClick.subscribe([owner, count] {
        if (BoosterPanel* p = owner.get()) p->PurchaseBooster(count);
    });
}

// A day card: background, label, gem and reward, the highlight behind it and the tick over it.
DailyDetail& dayCard(Object& parent, const DailyData& data, int index) {
    const int col = index % 3, row = index / 3;
    auto& back = ui::image(parent, "Day" + std::to_string(index + 1), "button",
                           {{0.5f, 0.5f}, {float(col - 1) * 122, 150 - float(row) * 112}, {112, 102}});
    Object& card = back.object();
    auto& detail = card.add<DailyDetail>();
    detail.board = platform::ref(card);
    detail.boards = {"button", "buttonPressed"};
    auto& glow = ui::image(card, "HighLight", "glow", {{0.5f, 0.5f}, {0, 0}, {150, 140}});
    glow.hitTarget = false;
    glow.object().setSiblingIndex(0);
    detail.highLight = platform::ref(glow.object());
    detail.txtDay = platform::ref(ui::text(card, "Day", data.day, {{0.5f, 0.5f}, {0, 30}, {110, 28}}, 20).object());
    detail.goldIcon = platform::ref(ui::image(card, "Gold", "gem", {{0.5f, 0.5f}, {-20, -12}, {36, 36}}).object());
    detail.txtReward =
        platform::ref(ui::text(card, "Reward", std::to_string(data.reward), {{0.5f, 0.5f}, {20, -12}, {56, 32}}, 24, kGold).object());
    auto& tick = ui::text(card, "Check", "\u2713", {{0.5f, 0.5f}, {30, -34}, {40, 40}}, 34, kGreen);
    tick.outlineWidth = 2;
    tick.hitTarget = false;
    detail.check = platform::ref(tick.object());
    for (Object* o : {detail.txtDay.get(), detail.goldIcon.get(), detail.txtReward.get()})
        o->get<platform::Widget>()->hitTarget = false;
    return detail;
}

} // namespace

void buildAdverts(platform::Engine& e) {
    if (AdsEvents::created) return;
    auto& hook = e.create("AdsEvents").add<AdsEvents>();
    hook.rewardedGems = kRewardedGems;
    hook.adsEvents = {{GameState::Win, AdType::NetworkInterstitial, kInterstitialEvery}};
}

void buildBoosters(Object& canvas) {
    constexpr float kHeight = 560;
    AnimationManager& c = window(canvas, "BoosterPanel", "Boost", kHeight);
    Object& w = c.object();
    auto& panel = w.add<BoosterPanel>();
    panel.boosterPanel = platform::ref(w);
    if (Object* inner = w.find("Panel")) inner->setName("Booster_Panel");
    panel.Title = platform::ref(*w.find("Title"));
    panel.Title.get()->get<platform::Text>()->fontSize = 26;
    panel.IconBomb = "boostBomb";
    panel.IconRaimbow = "boostColorBall";
    panel.IconMoreBall = "boostFiveBalls";
    panel.IconThunderH = "boostThunderH";
    panel.IconThunderV = "boostThunderV";
    auto& icon = ui::image(w, "Icon", "boostColorBall", {{0.5f, 0.5f}, {-110, 120}, {120, 120}});
    icon.hitTarget = false;
    panel.Icon = platform::ref(icon.object());
    panel.Description = platform::ref(inkText(w, "Description", "", {70, 120}, {230, 150}, 22).object());
    for (int n : {1, 3, 5}) packButton(w, panel, n, float(n == 1 ? -140 : n == 3 ? 0 : 140));
    panel.Boost1Price = platform::ref(*w.find("Pack1/Price"));
    panel.Boost3Price = platform::ref(*w.find("Pack3/Price"));
    // Short of gems, the gem shop (built with the shops, above this panel) opens over it.
    panel.buyCoinsPanel = platform::ref(*canvas.find("GemsShop"));
    const platform::Ref<BoosterPanel> owner = platform::ref(panel);
    auto& close = ui::button(w, "Close", "buttonClose", "", {{0.5f, 0.5f}, {200, kHeight / 2 - 20}, kCloseSize});
    close.onClick.subscribe([owner] {
        if (BoosterPanel* p = owner.get()) p->CancelBuyBooster();
    });
    inkText(w, "Note", "Packs fill your stock:\ntap the boost again to use it.", {0, -225}, {400, 56}, 20);

    const BoostType column[] = {BoostType::ColorBallBoost, BoostType::BombBallBoost, BoostType::ThunderHBallBoost,
                                BoostType::ThunderVBallBoost, BoostType::FiveBallsBoost};
    const char* pictures[] = {"boostColorBall", "boostBomb", "boostThunderH", "boostThunderV", "boostFiveBalls"};
    Object& buttons = ui::group(canvas, "Boosts", {{1, 0}, {-8, kBoostColumnBottom}, {kBoostSize, 5 * kBoostGap}, {1, 0}});
    for (int i = 0; i < 5; ++i) {
        auto& b = ui::button(buttons, std::string(boostTypeName(column[i])) + "Button", pictures[i], "",
                             {{0.5f, 0}, {0, kBoostGap * float(i) + kBoostSize / 2}, {kBoostSize, kBoostSize}});
        auto& booster = b.object().add<BoosterButton>();
        booster.boostType = column[i];
        booster.boosterPanel = owner;
        stockBadge(b.object(), column[i]);
        const platform::Ref<BoosterButton> press = platform::ref(booster);
        b.onClick.subscribe([press] {
            if (BoosterButton* p = press.get()) p->OnPressed();
        });
    }
    // Under the windows: a window's backdrop covers the column.
    buttons.setSiblingIndex(0);
}

void buildMapEconomy(Object& canvas, Object& topBar) {
    // The lives countdown under the lives.
    auto& timer = ui::text(topBar, "LifeTimer", "FULL", {{0, 0.5f}, {120, -30}, {90, 26}}, 18);
    timer.hitTarget = false;
    timer.object().add<LIFESAddCounter>();
    if (Object* shopTimer = canvas.find("LiveShop/Timer"))
        if (auto* copy = shopTimer->get<LifeShopTimer>()) copy->RefTimer = platform::ref(timer.object());

    // The daily button under the top bar's lives, with the time to the next day under it.
    auto& daily = ui::button(topBar, "DailyButton", "buttonOrange", "Daily", {{0, 0.5f}, {64, -86}, {104, 50}}, 22);
    auto& remain = ui::text(daily.object(), "Remain", "", {{0.5f, 0.5f}, {0, -36}, {110, 22}}, 16);
    remain.outlineWidth = 2;
    remain.outlineColor = Color::hex(0x1d2b57);
    remain.hitTarget = false;
    auto& badge = ui::image(daily.object(), "Badge", "badgeDot", {{1, 1}, {-4, -4}, {28, 28}});
    badge.hitTarget = false;
    ui::text(badge.object(), "Mark", "!", {{0.5f, 0.5f}, {0, 1}, {28, 28}}, 20).hitTarget = false;
    badge.object().setActive(false);

    constexpr float kHeight = 700;
    AnimationManager& c = window(canvas, "DailyReward", "Daily bonus", kHeight);
    c.PlayOnEnable = true;
    Object& w = c.object();
    Object& holder = canvas.engine().create("DailyRewardController");
    auto& reward = holder.add<DailyReward>();
    for (int i = 0; i < int(std::size(kDailyGems)); ++i) {
        reward.dailyDatas.push_back({"Day " + std::to_string(i + 1), "gem", kDailyGems[i]});
        reward.dailyDetails.push_back(platform::ref(dayCard(w, reward.dailyDatas.back(), i)));
    }
    auto& update = inkText(w, "UpdateTime", "", {0, -200}, {420, 34}, 24);
    reward.txtUpdateTime = platform::ref(update.object());
    reward.txtRemainTimeInMenu = platform::ref(remain.object());
    auto& collect = ui::button(w, "Collect", "button", "Collect", {{0.5f, 0.5f}, {0, -270}, {190, 80}}, 28);
    auto& doubled = ui::button(w, "CollectDouble", "buttonOrange", "x2 Video", {{0.5f, 0.5f}, {106.27f, -270}, {190, 80}}, 26);
    reward.btnCollect = platform::ref(collect.object());
    reward.btnCollectDouble = platform::ref(doubled.object());
    // Spent or locked, both buttons turn grey: they can do nothing then.
    reward.buttonCollect = {"button", "buttonGrey"};
    reward.buttonCollectDouble = {"buttonOrange", "buttonGrey"};
    reward.collectXWithVideo = -106.27f;
    reward.dailyScene = platform::ref(w);
    reward.buttonDailyBonus = platform::ref(daily.object());
    reward.badge = platform::ref(badge.object());
    auto& gold = ui::group(w, "eff_gold", {{0.5f, 0.5f}, {0, 0}, {10, 10}});
    gold.setActive(false);
    reward.effect_gold = platform::ref(gold);
    const platform::Ref<DailyReward> owner = platform::ref(reward);
    collect.onClick.subscribe([owner] {
        if (DailyReward* r = owner.get()) r->OnDailyRewardPressed();
    });
    doubled.onClick.subscribe([owner] {
        if (DailyReward* r = owner.get()) r->OnDailyDoubleRewardPressed();
    });
    daily.onClick.subscribe([owner] {
        if (DailyReward* r = owner.get()) r->OpenDailyBonus();
    });
    // The window's close button closes it through the daily reward's own routine.
    auto& close = ui::button(w, "Close", "buttonClose", "", {{0.5f, 0.5f}, {200, kHeight / 2 - 20}, kCloseSize});
    close.onClick.subscribe([owner] {
        if (DailyReward* r = owner.get()) r->OnClosePressed();
    });
}

} // namespace content
