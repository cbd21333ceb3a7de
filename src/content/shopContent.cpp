/*
 * Builds the shops, the notice line, the loading panel and the map's own windows from the pieces
 * in menuContent. The code here sets layout, words and prices, while the work of a press is passed
 * on to AnimationManager, BoostShop or RateUs. Components that must change a picture or text later
 * are handed Refs to it while the window is built. Child names such as "Caption", "Title", "Price"
 * and "Loading" are looked up during building, so renaming one means changing its lookup too.
 */
#include "content/shopContent.h"

#include "content/economyContent.h"
#include "content/menuContent.h"
#include "content/widgets.h"
#include "platform/engine.h"
#include "platform/widget.h"
#include "services/Notice.h"
#include "ui/AnimationManager.h"
#include "ui/BoostShop.h"
#include "profile/LifeShopTimer.h"
#include "ui/LoadLevelManager.h"
#include "ui/RateUs.h"

#include <string>

namespace content {

namespace {

using platform::Color;
using platform::Object;

constexpr Color kGold = Color::hex(0xffd64a);
constexpr platform::Vec2 kWide{300, 96};
constexpr platform::Vec2 kCloseSize{76, 76};
constexpr const char* kStoreAddress = "https://store.example/apps/bubbles";

// Boost shop prices in gems, by BoostType.
constexpr int kBoostPrices[] = {6, 8, 8, 7, 7};

// Plain dark text that takes no presses. It returns the text so that a caller can add a component
// to its object or keep a Ref to it, as the life timer and the boost description do.
platform::Text& inkText(Object& parent, const char* name, const std::string& value, platform::Vec2 at,
                        platform::Vec2 size, float fontSize) {
    auto& t = ui::ink(ui::text(parent, name, value, {{0.5f, 0.5f}, at, size}, fontSize));
    t.hitTarget = false;
    return t;
}

// The height must be the one given to window(), because the corner is worked out from it: 520 puts
// the button at y 240, 20 below the panel's top.
void closeButton(AnimationManager& c, float height) {
    onClick(ui::button(c.object(), "Close", "buttonClose", "", {{0.5f, 0.5f}, {200, height / 2 - 20}, kCloseSize}), c,
            [](AnimationManager& m) { m.CloseMenu(true); });
}

// The rewarded-video button at the window's foot, as "Image/Video": hidden while no video is ready.
void videoButton(AnimationManager& c, const char* caption, float fontSize) {
    Object& holder = ui::group(c.object(), "Image", {{0.5f, 0.5f}, {0, -160}, kWide});
    onClick(ui::button(holder, "Video", "button", caption, {{0.5f, 0.5f}, {0, 0}, kWide}, fontSize), c,
            [](AnimationManager& m) { m.ShowAds(); });
}

// A button with a gem and its price on the right.
platform::Button& priced(Object& parent, const char* name, const char* sprite, const char* caption, int price, float y) {
    auto& b = ui::button(parent, name, sprite, caption, {{0.5f, 0.5f}, {-30, y}, kWide}, 30);
    // The caption moves 34 to the left to clear the gem, which covers x 76 to 124 of a button that
    // ends at 150. This relies on ui::button having made a child called "Caption", as the result
    // is used at once.
    b.object().find("Caption")->get<platform::Widget>()->setAnchoredPosition({-34, 4});
    ui::image(b.object(), "Gem", "gem", {{0.5f, 0.5f}, {100, 10}, {48, 48}}).hitTarget = false;
    ui::text(b.object(), "Price", std::to_string(price), {{0.5f, 0.5f}, {100, -26}, {70, 30}}, 24, kGold).hitTarget =
        false;
    return b;
}

// A shop for gems or lives: the big icon under the ribbon and the player's count under it, named
// "Gems" or "Lifes" after what it sells.
AnimationManager& shopWindow(Object& canvas, const char* name, const char* title, float height, const char* icon) {
    AnimationManager& c = window(canvas, name, title, height);
    // Everything under the ribbon hangs from the height: 520 puts the icon at 130 and the count at
    // 40, while 560 gives 150 and 60.
    const float iconY = height / 2 - 130;
    ui::image(c.object(), "Icon", icon, {{0.5f, 0.5f}, {0, iconY}, {110, 110}}).hitTarget = false;
    // Any icon other than "gem" makes this a count of lives.
    counter(c.object(), std::string(icon) == "gem" ? "Gems" : "Lifes", icon, -40, iconY - 90);
    return c;
}

void buildGemsShop(Object& canvas) {
    constexpr float kHeight = 520;
    AnimationManager& c = shopWindow(canvas, "GemsShop", "Gems", kHeight, "gem");
    Object& w = c.object();
    // The amount comes from kRewardedGems, so the words follow the constant when it changes.
    inkText(w, "Note", "Watch a short video\nfor " + std::to_string(kRewardedGems) + " free gems.", {0, -40},
            {380, 80}, 26);
    videoButton(c, "Watch video", 30);
    closeButton(c, kHeight);
}

void buildLiveShop(Object& canvas) {
    constexpr float kHeight = 560;
    AnimationManager& c = shopWindow(canvas, "LiveShop", "Lives", kHeight, "heart");
    Object& w = c.object();
    inkText(w, "NextLife", "Next life", {-50, 20}, {160, 28}, 22);
    // The timer component sits on the text's own object; "FULL" is the text until it writes
    // another.
    inkText(w, "Timer", "FULL", {60, 20}, {90, 28}, 22).object().add<LifeShopTimer>();
    // The button shows kLifePrice, but the press hands BuyLife only the button's object and not
    // the price.
    auto& buy = priced(w, "BuyLife", "buttonOrange", "+1 life", kLifePrice, -40);
    const platform::Ref<Object> button = platform::ref(buy.object());
    onClick(buy, c, [button](AnimationManager& m) {
        if (Object* b = button.get()) m.BuyLife(*b);
    });
    videoButton(c, "Full lives: video", 26);
    closeButton(c, kHeight);
}

void buildBoostShop(Object& canvas) {
    constexpr float kHeight = 600;
    AnimationManager& c = window(canvas, "BoostShop", "Boost", kHeight);
    Object& w = c.object();
    // Icons, titles, descriptions and prices are parallel lists indexed by boost type: index 2 is
    // the bomb picture, "BOMB BUBBLE", its description and 8 gems. A new type needs an entry at
    // the same place in all four.
    auto& shop = w.add<BoostShop>();
    shop.icons = {"boostFiveBalls", "boostColorBall", "boostBomb", "boostThunderH", "boostThunderV"};
    shop.titles = {"FIVE MORE MOVES", "RAINBOW BUBBLE", "BOMB BUBBLE", "HORIZONTAL BUBBLE", "VERTICAL BUBBLE"};
    shop.descriptions = {"FIVE MORE BUBBLES TO\nSHOOT IN THIS LEVEL", "POP BUBBLE OF ANY\nCOLORS AROUND IT",
                         "POPS EVERY BUBBLE\nAROUND WHERE IT LANDS", "POP BUBBLE OF ANY COLOR\nIN HORIZONTAL LINE",
                         "POP BUBBLE OF ANY COLOR\nIN VERTICAL LINE"};
    shop.prices.assign(std::begin(kBoostPrices), std::end(kBoostPrices));
    // The ribbon carries the boost's own title in place of the window's.
    shop.title = platform::ref(*w.find("Title"));
    // Smaller than the 36 a window title starts with, because titles such as "HORIZONTAL BUBBLE"
    // are long for a field 330 wide.
    shop.title.get()->get<platform::Text>()->fontSize = 26;
    shop.icon = platform::ref(ui::image(w, "Icon", "boostColorBall", {{0.5f, 0.5f}, {0, 140}, {130, 130}}).object());
    shop.icon.get()->get<platform::Widget>()->hitTarget = false;
    shop.description = platform::ref(inkText(w, "Description", "", {0, 10}, {400, 90}, 24).object());
    // The first price is only a starting value; the Ref taken from "Price" below lets the shop
    // rewrite it for the boost on offer.
    auto& buy = priced(w, "Buy", "buttonOrange", "Buy", kBoostPrices[0], -130);
    shop.price = platform::ref(*buy.object().find("Price"));
    const platform::Ref<BoostShop> owner = platform::ref(shop);
    // Subscribed directly and not through onClick, because the purchase belongs to BoostShop and
    // not to the window's controller.
    buy.onClick.subscribe([owner] {
        if (BoostShop* s = owner.get()) s->BuyBoost();
    });
    closeButton(c, kHeight);
}

} // namespace

void buildShops(Object& canvas) {
    buildAdverts(canvas.engine());
    buildBoostShop(canvas);
    buildLiveShop(canvas);
    // Drawn over the other shops: it opens from them when gems are short.
    buildGemsShop(canvas);
    buildNotice(canvas);
}

// Neither the strip nor its line takes presses, so a notice on screen doesn't block what lies
// under it. It starts inactive, and the Notice component on the strip holds a Ref to the line
// whose text it shows.
void buildNotice(Object& canvas) {
    auto& back = ui::image(canvas, "Notice", "", {{0.5f, 0.5f}, {0, -300}, {440, 70}}, Color::hex(0x1d2b57, 0.88f));
    back.hitTarget = false;
    auto& line = ui::text(back.object(), "Line", "", {{0.5f, 0.5f}, {0, 0}, {420, 60}}, 26);
    line.hitTarget = false;
    auto& notice = back.object().add<Notice>();
    notice.label = platform::ref(line.object());
    back.object().setActive(false);
}

// Assembled by hand because it has no panel, ribbon or close button, which window() would bring or
// its callers add.
void buildLoadingWindow(Object& canvas) {
    Object& w = ui::group(canvas, "LoadLevelAsync", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
    ui::image(w, "Shade", "", {{0.5f, 0.5f}, {0, 0}, {2160, 3840}}, Color::hex(0x1d2b57, 0.92f));
    ui::text(w, "Loading", "Loading...", {{0.5f, 0.5f}, {0, 60}, {360, 60}}, 40).hitTarget = false;
    Object& mask = ui::image(w, "FillBarBackMask", "scoreBarFrame", {{0.5f, 0.5f}, {0, -20}, {360, 30}}).object();
    // Anchored and pivoted at the left, so the bar starts 8 units inside the frame and stays
    // pinned there. Its 344 units plus 8 on each side make up the frame's 360. It starts empty, as
    // fillAmount is 0.
    auto& fill = ui::image(mask, "FillBar", "scoreBarFill", {{0, 0.5f}, {8, 0}, {344, 20}, {0, 0.5f}});
    fill.filled = true;
    fill.fillAmount = 0;
    auto& controller = w.add<AnimationManager>();
    controller.PlayOnEnable = false;
    w.setActive(false);
    // The manager lives on the canvas and not on the panel, which starts inactive; it reaches the
    // panel, its text and the bar through Refs.
    auto& manager = canvas.add<LoadLevelManager>();
    manager.panel = platform::ref(w);
    manager.T_ = platform::ref(*w.find("Loading"));
    manager.fill = platform::ref(fill.object());
}

namespace {

// The pictures of "How to play": small boards of the game's own bubbles, a row each.
constexpr platform::Vec2 kPictureSize{150, 92};
// Six bubbles take 132 of a picture's 150 units, so a row of six fits with its margin of 4 on the
// left.
constexpr float kPictureBubble = 22;

Object& picture(Object& parent, const std::string& name, float y) {
    auto& frame = ui::image(parent, name, "", {{0.5f, 0.5f}, {-125, y}, kPictureSize}, Color::hex(0xcfe6f7));
    frame.hitTarget = false;
    return frame.object();
}

// The object is named after its sprite, so pieces of one kind in a picture share a name and can't
// be told apart by it. The size is a square box; preserveAspect keeps art of another shape from
// being stretched into it.
void piece(Object& frame, const char* sprite, platform::Vec2 at, float size, Color tint = Color::white()) {
    auto& w = ui::image(frame, sprite, sprite, {{0.5f, 0.5f}, at, {size, size}}, tint);
    w.hitTarget = false;
    w.preserveAspect = true;
}

// A row of bubbles along the top of a picture, from the left, one cell each.
void bubbleRow(Object& frame, const std::vector<const char*>& sprites, float y, float shift = 0) {
    // The centre of the first cell: -75 + 11 + 4 = -60 without a shift. Cell i then stands at -60
    // + 22i, and a null sprite leaves its cell empty without moving the rest.
    const float left = -kPictureSize.x / 2 + kPictureBubble / 2 + 4 + shift;
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i]) piece(frame, sprites[i], {left + kPictureBubble * float(i), y}, kPictureBubble);
}

// Both ends get a dot, so a count of 5 draws six. The count must be at least 1, since it divides.
void dots(Object& frame, platform::Vec2 from, platform::Vec2 to, int count) {
    // Dark on the light picture, where the game's white dots would vanish.
    for (int i = 0; i <= count; ++i)
        piece(frame, "aimDot", from + (to - from) * (float(i) / float(count)), 9, Color::hex(0x2f4f8f));
}

// Only the head turns; the base is added after it and so covers its lower end.
void cannon(Object& frame, float x, float degrees) {
    auto& head = ui::image(frame, "cannonHead", "cannonHead", {{0.5f, 0.5f}, {x, -30}, {20, 30}});
    head.hitTarget = false;
    head.object().setLocalRotation(degrees);
    piece(frame, "cannonBase", {x, -40}, 34);
}

void howToPlay(Object& w) {
    // One list of heights serves the words and the pictures, which keeps each line beside its
    // picture. Rows 100 apart leave 8 units between pictures 92 high.
    const float rows[] = {210, 110, 10, -90};
    const char* words[] = {"Hold to aim, let go\nto shoot", "Bank a shot off\nthe walls", "Three of a colour\npop",
                           "What hangs from\nnothing falls"};
    for (int i = 0; i < 4; ++i) inkText(w, ("Line" + std::to_string(i + 1)).c_str(), words[i], {75, rows[i]}, {250, 80}, 22);
    // Aiming: the dotted line from the cannon to the gap it fills.
    Object& aim = picture(w, "Aiming", rows[0]);
    bubbleRow(aim, {"ball_red", "ball_blue", "ball_green", nullptr, "ball_red", "ball_blue"}, 32);
    // Three and a half cells from the left edge plus the margin gives x 6, the centre of the empty
    // fourth cell. The dots end at y 20, just below the ghost's rim at 21.
    piece(aim, "ghost", {-kPictureSize.x / 2 + kPictureBubble * 3.5f + 4, 32}, kPictureBubble);
    dots(aim, {0, -18}, {-kPictureSize.x / 2 + kPictureBubble * 3.5f + 4, 20}, 5);
    cannon(aim, 0, 18);
    // A bank shot: off the right wall, into the far corner.
    Object& bank = picture(w, "BankShot", rows[1]);
    bubbleRow(bank, {nullptr, "ball_green", "ball_green", "ball_blue", "ball_blue", "ball_red"}, 32);
    auto& wall = ui::image(bank, "Wall", "", {{0.5f, 0.5f}, {kPictureSize.x / 2 - 3, 0}, {6, kPictureSize.y}}, Color::hex(0x6a7a9a));
    wall.hitTarget = false;
    // The two runs share the point (65, -4), where the path turns, 4 units short of the wall's
    // inner face at 69. The second run then ends near the empty first cell at x -60.
    dots(bank, {-10, -18}, {kPictureSize.x / 2 - 10, -4}, 4);
    dots(bank, {kPictureSize.x / 2 - 10, -4}, {-kPictureSize.x / 2 + kPictureBubble / 2 + 6, 28}, 6);
    cannon(bank, -10, -40);
    // Popping: a third red joins two, and the three burst.
    Object& pop = picture(w, "Popping", rows[2]);
    bubbleRow(pop, {"ball_blue", "ball_red", "ball_red", "ball_red", "ball_green", "ball_blue"}, 28);
    // These come to x -38 and 6, the outer two of the three reds in the row; the red below stands
    // under the right-hand one.
    for (float x : {-kPictureSize.x / 2 + kPictureBubble * 1.5f + 4, -kPictureSize.x / 2 + kPictureBubble * 3.5f + 4})
        piece(pop, "star", {x, 6}, 14);
    piece(pop, "ball_red", {-kPictureSize.x / 2 + kPictureBubble * 3.5f + 4, -22}, kPictureBubble);
    // Falling: the bubbles under a popped one drop.
    Object& fall = picture(w, "Falling", rows[3]);
    bubbleRow(fall, {"ball_blue", "ball_green", nullptr, nullptr, "ball_red", "ball_blue"}, 34);
    // Each lower bubble is fainter, 0.85, 0.6 and then 0.4, which suggests movement in a still
    // picture.
    piece(fall, "ball_yellow", {-8, 8}, kPictureBubble, Color{1, 1, 1, 0.85f});
    piece(fall, "ball_yellow", {10, -14}, kPictureBubble, Color{1, 1, 1, 0.6f});
    piece(fall, "ball_green", {-10, -34}, kPictureBubble, Color{1, 1, 1, 0.4f});
    // The goals, two by two: the icon the level shows and what it asks.
    inkText(w, "Goals", "Each level has a goal:", {0, -160}, {400, 30}, 22);
    const char* icons[] = {"bamboo", "panda", "smallpanda", "key"};
    const char* goals[] = {"Clear the top", "Rescue the creature", "Free the pandas", "Free the keys"};
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the half picks the row: "panda", at index 1, goes to
        // (30, -205), and "key", at index 3, to (30, -255). The words start 25 units right of the
        // icon's centre, just clear of its half width of 22.
        const float x = i % 2 ? 30.0f : -190.0f, y = i < 2 ? -205.0f : -255.0f;
        piece(w, icons[i], {x, y}, 44);
        inkText(w, ("Goal" + std::to_string(i + 1)).c_str(), goals[i], {x + 100, y}, {150, 44}, 18);
    }
}

} // namespace

void buildMapWindows(Object& canvas) {
    {
        // Each block has its own kHeight, used for both the window and its close button so that
        // the two agree.
        constexpr float kHeight = 640;
        AnimationManager& c = window(canvas, "Info", "How to play", kHeight);
        howToPlay(c.object());
        closeButton(c, kHeight);
    }
    {
        constexpr float kHeight = 440;
        AnimationManager& c = window(canvas, "MenuSettings", "Settings", kHeight);
        settingSwitch(c.object(), c, "SoundOff", "iconSound", "Sound", -125, 10, &AnimationManager::SoundOff);
        settingSwitch(c.object(), c, "MusicOff", "iconMusic", "Music", 0, 10, &AnimationManager::MusicOff);
        settingSwitch(c.object(), c, "SymbolsOff", "iconSymbols", "Symbols", 125, 10, &AnimationManager::SymbolsOff);
        closeButton(c, kHeight);
    }
    {
        // The holder is not switched off here; only the panel inside it starts hidden. RateUs
        // therefore sits outside the part that is hidden and shown.
        Object& holder = ui::group(canvas, "RateUs", {{0.5f, 0.5f}, {0, 0}, {540, 960}});
        auto& rate = holder.add<RateUs>();
        rate.storeAddress = kStoreAddress;
        constexpr float kHeight = 460;
        AnimationManager& c = window(holder, "RatePanel", "Enjoying it?", kHeight);
        inkText(c.object(), "Text", "Tell others with a rating\nin the store.", {0, 60}, {400, 90}, 26);
        const platform::Ref<RateUs> owner = platform::ref(rate);
        // Makes one handler per answer, with 1 for "Rate" and 0 for "Later". The inner lambda
        // copies owner and r because rateWith itself is gone by the time a button is pressed.
        auto rateWith = [owner](int r) {
            return [owner, r](AnimationManager&) {
                if (RateUs* o = owner.get()) o->OnRateUsPressed(r);
            };
        };
        onClick(ui::button(c.object(), "Rate", "button", "Rate", {{0.5f, 0.5f}, {-100, -110}, {180, 86}}, 30), c,
                rateWith(1));
        onClick(ui::button(c.object(), "Later", "buttonOrange", "Later", {{0.5f, 0.5f}, {100, -110}, {180, 86}}, 30), c,
                rateWith(0));
    }
}

} // namespace content
