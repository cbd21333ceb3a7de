/*
 * Builds the level map from code: the camera and the stacked screens, a button for each level
 * along the path, the character that walks it, and the canvas with its bar and windows.
 * buildMapScene calls the helpers in an order that matters, since later steps take references to
 * earlier objects or find them by name, so renaming an object can break a lookup elsewhere. World
 * positions come from maplayout, while the canvas uses reference pixels. Click handlers that hold
 * a platform::Ref test it on use and do nothing when the object is gone.
 */
#include "content/mapScene.h"

#include "content/economyContent.h"
#include "content/loadingContent.h"
#include "content/mapLayout.h"
#include "content/menuContent.h"
#include "content/shopContent.h"
#include "content/widgets.h"
#include "editor/LevelEditor.h"
#include "map/AutoOpenWindowPlay.h"
#include "map/CustomLevel.h"
#include "map/LevelsMap.h"
#include "map/MapCamera.h"
#include "map/MapLevel.h"
#include "map/NewPlayerHint.h"
#include "map/StarWindowPlayShow.h"
#include "map/WaypointsMover.h"
#include "play/BoostKeys.h"
#include "play/TargetIcon.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/InitScript.h"
#include "screen/BottomSize.h"
#include "screen/CanvasScalerRule.h"
#include "screen/CameraSize.h"
#include "screen/ScreenSafeHelper.h"
#include "platform/audio.h"
#include "services/SoundBase.h"
#include "ui/AnimationManager.h"
#include "ui/BackKey.h"
#include "ui/BackgroundMusic.h"
#include "ui/Counter.h"
#include "ui/Offlineleadboard.h"
#include "ui/RateUs.h"

#include <algorithm>
#include <string>

namespace content {

namespace {

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::Vec2;

constexpr Color kInk = Color::hex(0x3a3050);
constexpr Color kGold = Color::hex(0xffd64a);
// kBarReach is how far the bar's backing goes on upwards past the bar itself: 96 + 400 = 496
// pixels in all.
constexpr float kTopBarHeight = 96, kBarReach = 400;
// World units: the top bar's height at the camera's width (7.96 units for 540 reference pixels), a
// notch's, and a level's button with its stars above.
constexpr float kRoomAboveLastLevel = (kTopBarHeight + 50) * maplayout::kViewWidth / 540 + 0.9f;
// The lives and the gems in the top bar, each with its buy button after the count.
constexpr float kGemsX = 230, kPlusSize = 44, kLifesPlusX = 166, kGemsPlusX = 352;
constexpr float kStarScale = 0.5f, kPadlockScale = 0.7f;
// The character stands beside its level's button, clear of its number and of the next level.
constexpr platform::Vec2 kCharacterBeside{0.5f, -0.3f};
constexpr float kCharacterScale = 0.85f;
// A step in height, not along the curve. Levels lie 1.6 units apart in height, so about 16
// waypoints lead from one to the next.
constexpr float kWaypointStep = 0.1f;

// The position is relative to the parent, and a scale set on the parent acts on the child too. A
// higher order draws over a lower one in the same sorting layer.
Object& sprite(Object& parent, const std::string& name, const char* picture, Vec2 at, int order,
               const char* layer = "Default") {
    Object& o = parent.engine().create(name, &parent);
    o.setLocalPosition({at.x, at.y, 0});
    auto& s = o.add<platform::SpriteRenderer>();
    s.sprite = picture;
    s.order = order;
    s.sortingLayer = layer;
    return o;
}

// The object is named by its number alone, and buildMapScene finds level 1 by that name. The
// marker's name is looked up there as well, for the new player's hint. Orders run from 1 for the
// marker, under the button, up to 7 for the full stars.
MapLevel& buildLevel(Object& parent, int number) {
    Object& o = sprite(parent, std::to_string(number), "levelButton", maplayout::levelPosition(number), 2);
    Object& marker = sprite(o, "Eff_Rig_CurrentLevel", "mapCurrentLevel", {0, 0}, 1);
    marker.setActive(false);
    Object& label = o.engine().create("Number", &o);
    label.add<MapLevelNumber>();
    auto& level = o.add<MapLevel>();
    level.Number = number;
    // The locked look: a grey button with its number on it and a small padlock on its corner.
    Object& lock = sprite(o, "Lock", "levelButtonLocked", {0, 0}, 2);
    sprite(lock, "Padlock", "lock", {0.26f, -0.24f}, 5).setLocalScale(kPadlockScale);
    level.Lock = platform::ref(lock);
    level.PathPivot = platform::ref(o);
    // Each star slot is an empty star with a full one as its child, drawn one order higher so that
    // it covers the empty one. The child shares the slot's position and its half scale. The
    // MapLevel gets the slot, not the full star.
    Object& stars = o.engine().create("Stars", &o);
    const Vec2 starPlaces[] = {{-0.32f, 0.4f}, {0, 0.5f}, {0.32f, 0.4f}};
    platform::Ref<Object>* slots[] = {&level.Star1, &level.Star2, &level.Star3};
    for (int i = 0; i < 3; ++i) {
        Object& star = sprite(stars, "Star" + std::to_string(i + 1), "starEmpty", starPlaces[i], 6);
        star.setLocalScale(kStarScale);
        sprite(star, "Full", "star", {0, 0}, 7);
        *slots[i] = platform::ref(star);
    }
    // Four alternative pictures in one spot below the button, one for each result from 0 to 3
    // stars. The index picks both the field and the picture: n = 2 fills SolidStars2 with
    // "mapStars2".
    Object& solid = o.engine().create("SolidStars", &o);
    platform::Ref<Object>* solids[] = {&level.SolidStars0, &level.SolidStars1, &level.SolidStars2, &level.SolidStars3};
    for (int n = 0; n <= 3; ++n)
        *solids[n] = platform::ref(sprite(solid, "SolidStars" + std::to_string(n), ("mapStars" + std::to_string(n)).c_str(),
                                          {0, -0.52f}, 6));
    return level;
}

// Samples the path from the first level's height up to the last level's. For three levels that is
// from -6.4 to -3.2, about 32 steps.
std::vector<Vec2> pathWaypoints(int levels) {
    std::vector<Vec2> points;
    const float from = maplayout::levelPosition(1).y, to = maplayout::levelPosition(std::max(levels, 1)).y;
    for (float y = from; y < to; y += kWaypointStep) points.push_back(maplayout::pathAt(y));
    // The loop stops below the last height, so the end is added exactly and the path finishes on
    // the last level's button. With one level the loop adds nothing and this is the only point.
    points.push_back(maplayout::levelPosition(std::max(levels, 1)));
    return points;
}

// The x given is the icon's, measured from the bar's left edge; the count follows 70 pixels to its
// right. Only the text object carries the plain name, the icon's has "Icon" added.
void counter(Object& parent, const char* name, const char* icon, float x) {
    ui::image(parent, std::string(name) + "Icon", icon, {{0, 0.5f}, {x, 0}, {58, 58}}).hitTarget = false;
    auto& count = ui::text(parent, name, "0", {{0, 0.5f}, {x + 70, 0}, {80, 50}}, 34, kGold);
    count.hitTarget = false;
    count.object().add<Counter>();
}

// The list window has to exist already, because the Levels button keeps a reference to it. The
// buttons wired through onClick share the one AnimationManager on the bar.
void buildTopBar(Object& canvas, Object& list) {
    // Anchor and pivot are both at the top centre, so the bar hangs down 96 pixels from the
    // canvas's top edge.
    Object& bar = ui::group(canvas, "TopBar", {{0.5f, 1}, {0, 0}, {540, kTopBarHeight}, {0.5f, 1}});
    bar.add<ScreenSafeHelper>().tallScreen = true;
    // Opaque, and reaching far up and to the sides: the path never shows through or above it,
    // whatever the screen's shape or notch.
    ui::image(bar, "Backing", "", {{0.5f, 0}, {0, 0}, {2160, kTopBarHeight + kBarReach}, {0.5f, 0}}, Color::hex(0x1d2b57))
        .hitTarget = true;
    ui::image(bar, "Edge", "", {{0.5f, 0}, {0, 0}, {2160, 4}, {0.5f, 1}}, Color::hex(0x0f1836)).hitTarget = false;
    counter(bar, "Lifes", "heart", 50);
    counter(bar, "Gems", "gem", kGemsX);
    AnimationManager& shops = bar.add<AnimationManager>();
    onClick(ui::button(bar, "BuyLifes", "iconPlus", "", {{0, 0.5f}, {kLifesPlusX, 0}, {kPlusSize, kPlusSize}}), shops,
            [](AnimationManager& m) { m.BuyLifeShop(); });
    onClick(ui::button(bar, "BuyGems", "iconPlus", "", {{0, 0.5f}, {kGemsPlusX, 0}, {kPlusSize, kPlusSize}}), shops,
            [](AnimationManager& m) { m.BuyGems(); });
    auto& levels = ui::button(bar, "Levels", "button", "Levels", {{1, 0.5f}, {-90, 0}, {150, 62}}, 26);
    // Read once, while the scene is built: switching it later neither adds nor removes the button
    // in a map that is already there.
    if (BoostKeys::enabled) {
        // A designer's way into the level editor, on the level last chosen; under the Levels
        // button, since the bar holds the buy buttons.
        ui::button(bar, "Edit", "buttonOrange", "Edit", {{1, 0.5f}, {-90, -82}, {100, 56}}, 22).onClick.subscribe([e = &bar.engine()] {
            // The stored number is read at the click, so the editor opens on the latest choice. A
            // missing entry gives 1, and a zero or negative one is raised to 1.
            editor::openEditor(*e, std::max(1, e->store().getInt("OpenLevel", 1)));
        });
    }
    const platform::Ref<Object> window = platform::ref(list);
    // A level picked from the list is played as one chosen on the map: on the way back the
    // character walks on to the next level and its start window opens.
    onClick(levels, shops, [window](AnimationManager& m) {
        // Raised at each opening, because windows built after the list stand behind it in the
        // canvas's order of children and would otherwise stay last.
        if (Object* w = window.get()) {
            m.PlaySoundButton();
            w->setActive(true);
            w->setAsLastSibling();
        }
    });
}

// Bottom left, as the pause button stands in a level: settings and the information panel.
void buildMapButtons(Object& canvas) {
    Object& group = ui::group(canvas, "MapButtons", {{0, 0}, {0, 0}, {200, 100}, {0, 0}});
    AnimationManager& c = group.add<AnimationManager>();
    onClick(ui::button(group, "SettingsButton", "iconSettings", "", {{0, 0}, {52, 52}, {76, 76}}), c, [](AnimationManager& m) {
        // Looked up at the click, so the settings window may be built after this button. If there
        // is none, the tap does nothing.
        if (Object* panel = m.engine().findPath("Canvas/MenuSettings")) m.ShowSettings(*panel);
    });
    onClick(ui::button(group, "InfoButton", "iconInfo", "", {{0, 0}, {140, 52}, {76, 76}}), c,
            [](AnimationManager& m) { m.Info(); });
}

// The rating request answers by opening the level-start window of the character's level, and
// holds back the one the map would open by itself.
void wireRating(Object& canvas, AutoOpenWindowPlay& opener) {
    // Finds the request by name under the canvas, so whatever builds it must have run before this
    // call. Without it nothing is wired and the map opens its window as usual.
    RateUs* rate = canvas.find("RateUs") ? canvas.find("RateUs")->get<RateUs>() : nullptr;
    if (!rate) return;
    const platform::Ref<AutoOpenWindowPlay> open = platform::ref(opener);
    rate->suppressAutoOpen = [open] {
        if (AutoOpenWindowPlay* o = open.get()) o->PreventAutoOpen();
    };
    rate->openLevelStart = [open] {
        AutoOpenWindowPlay* o = open.get();
        InitScript* profile = InitScript::Instance;
        // Read when the request answers, not when it is wired: the LevelsMap is created later in
        // buildMapScene. If there is no map or no character level yet, the opener's own
        // currentLevel is used instead.
        const MapLevel* at = LevelsMap::_instance ? LevelsMap::_instance->CharacterLevel.get() : nullptr;
        if (o && profile) profile->OnLevelClicked(&o->object(), {at ? at->Number : o->currentLevel});
    };
}

// Builds the level-start window and fills in the star references of the StarWindowPlayShow passed
// in, which buildMapScene has already given to the profile.
void buildMenuPlay(Object& canvas, StarWindowPlayShow& starShow) {
    constexpr float kHeight = 620;
    AnimationManager& c = window(canvas, "MenuPlay", "Level 1", kHeight);
    Object& w = c.object();
    Object& stars = ui::group(w, "Stars", {{0.5f, 0.5f}, {0, 180}, {360, 120}});
    for (int i = 0; i < 3; ++i) {
        // The middle star stands 14 pixels higher: the places are (-110, 0), (0, 14) and (110, 0).
        // The full star takes the same place as its empty slot and starts hidden.
        const Vec2 at{float(i - 1) * 110, i == 1 ? 14.0f : 0.0f};
        ui::image(stars, "Slot" + std::to_string(i + 1), "starEmpty", {{0.5f, 0.5f}, at, {96, 96}}).hitTarget = false;
        auto& full = ui::image(stars, "Star" + std::to_string(i + 1), "star", {{0.5f, 0.5f}, at, {96, 96}});
        full.hitTarget = false;
        full.object().setActive(false);
    }
    // These lookups are dereferenced unchecked and rely on the names the loop above has just
    // given: "Star1" to "Star3", where the empty ones are "Slot1" to "Slot3".
    starShow.star1 = platform::ref(*stars.find("Star1"));
    starShow.star2 = platform::ref(*stars.find("Star2"));
    starShow.star3 = platform::ref(*stars.find("Star3"));
    auto& goalLabel = ui::ink(ui::text(w, "GoalLabel", "GOAL", {{0.5f, 0.5f}, {0, 95}, {200, 34}}, 24));
    goalLabel.hitTarget = false;
    auto& goal = ui::image(w, "Goal", "bamboo", {{0.5f, 0.5f}, {0, 20}, {110, 110}});
    goal.hitTarget = false;
    goal.preserveAspect = true;
    auto& icon = goal.object().add<TargetIcon>();
    // Kept in the same order as the captions below. A further goal needs an entry in both lists
    // and a higher loop bound.
    icon.targets = {"bamboo", "panda", "smallpanda", "key"};
    // The first two are the goal texts the game gives those modes; the others say what to free.
    const char* captions[] = {"Clear the top", "Rescue the Big Cherry Monster", "Free the pandas", "Free the keys"};
    for (int i = 0; i < 4; ++i) {
        auto& t = ui::text(w, std::string("Caption") + std::to_string(i), captions[i], {{0.5f, 0.5f}, {0, -65}, {400, 44}}, 28, kInk);
        t.outlineWidth = 0;
        t.hitTarget = false;
        // The captions lie on top of each other, so only one may be active. The first one matches
        // the "bamboo" picture the goal starts with.
        t.object().setActive(i == 0);
        icon.textInfor.push_back(platform::ref(t.object()));
    }
    // The best score of the chosen level, empty while the window is closed.
    Object& best = ui::group(w, "Best", {{0.5f, 0.5f}, {0, -112}, {300, 34}});
    ui::ink(ui::text(best, "Caption", "BEST", {{0.5f, 0.5f}, {-55, 0}, {100, 34}}, 24)).hitTarget = false;
    Object& slot = ui::group(best, "Slot", {{0.5f, 0.5f}, {45, 0}, {140, 34}});
    ui::text(slot, "Score", "", {{0.5f, 0.5f}, {0, 0}, {140, 34}}, 26, kGold).hitTarget = false;
    best.add<Offlineleadboard>();
    auto& play = ui::button(w, "Play", "button", "Play", {{0.5f, 0.5f}, {0, -180}, {290, 100}}, 40);
    // Not a hit target, so a tap on the heart still counts for the Play button under it.
    ui::image(play.object(), "Heart", "heart", {{0.5f, 0.5f}, {108, 6}, {46, 46}}).hitTarget = false;
    onClick(play, c, [](AnimationManager& m) { m.Play(); });
    onClick(ui::button(w, "Close", "buttonClose", "", {{0.5f, 0.5f}, {200, kHeight / 2 - 20}, {76, 76}}), c,
                  [](AnimationManager& m) { m.CloseMenu(true); });
}

// Builds the window and its paging controls and returns the window's root for the top bar. The
// level buttons themselves are made by CustomLevelMap, through the makeButton function set here.
Object& buildLevelList(Object& canvas, int levels) {
    constexpr float kHeight = 820;
    AnimationManager& c = window(canvas, "LevelList", "Levels", kHeight);
    Object& w = c.object();
    Object& grid = ui::group(w, "Grid", {{0.5f, 0.5f}, {0, 20}, {440, 600}});
    auto& list = grid.add<CustomLevelMap>();
    list.howManyLevels = levels;
    // Four columns by five rows, as makeButton lays them out; a larger page would run on below the
    // fifth row, towards the page number.
    list.perPage = 20;
    // From here on this name hides the window() helper used above.
    const platform::Ref<Object> window = platform::ref(w);
    list.makeButton = [window](Object& parent, int number, int slot) -> CustomLevel& {
        const int col = slot % 4, row = slot / 4;
        // The slot is counted from 0 within the page. Slot 6 is column 2, row 1, at (55, 122); the
        // last, slot 19, is column 3, row 4, at (165, -232).
        const Vec2 at{-165 + 110 * float(col), 240 - 118 * float(row)};
        auto& b = ui::button(parent, std::to_string(number), "levelButton", std::to_string(number), {{0.5f, 0.5f}, at, {92, 92}}, 34);
        Object& o = b.object();
        auto& lock = ui::image(o, "Lock", "lock", {{0.5f, 0.5f}, {0, 0}, {70, 70}});
        lock.hitTarget = false;
        auto& level = o.add<CustomLevel>();
        for (int i = 0; i < 3; ++i) {
            auto& star = ui::image(o, "Star" + std::to_string(i + 1), "star", {{0.5f, 0.5f}, {float(i - 1) * 28, -50}, {30, 30}});
            star.hitTarget = false;
            level.stars.push_back(platform::ref(star.object()));
        }
        level.lockIcon = platform::ref(lock.object());
        // Relies on ui::button naming its text child "Caption"; the result is dereferenced without
        // a check.
        level.label = platform::ref(*o.find("Caption"));
        level.openPicture = "levelButton";
        level.lockedPicture = "levelButtonLocked";
        level.list = window;
        return level;
    };
    auto& page = ui::text(w, "Page", "1 / 1", {{0.5f, 0.5f}, {0, -330}, {160, 44}}, 30, kInk);
    page.outlineWidth = 0;
    page.hitTarget = false;
    list.pageText = platform::ref(page.object());
    // The paging handlers hold a reference rather than the component itself, so a click after the
    // list is gone does nothing.
    const platform::Ref<CustomLevelMap> pages = platform::ref(list);
    ui::button(w, "Previous", "buttonOrange", "<", {{0.5f, 0.5f}, {-150, -330}, {110, 70}}, 36).onClick.subscribe([pages] {
        if (CustomLevelMap* l = pages.get()) l->PreviousPage();
    });
    ui::button(w, "Next", "buttonOrange", ">", {{0.5f, 0.5f}, {150, -330}, {110, 70}}, 36).onClick.subscribe([pages] {
        if (CustomLevelMap* l = pages.get()) l->NextPage();
    });
    onClick(ui::button(w, "Close", "buttonClose", "", {{0.5f, 0.5f}, {200, kHeight / 2 - 20}, {76, 76}}), c,
                  [](AnimationManager& m) { m.CloseMenu(true); });
    return w;
}

void buildMapScene(Engine& e) {
    // At least one level is laid out even when no level file is found, so the path, the camera's
    // start and the hint have a level 1 to use.
    const int levels = std::max(shippedLevelCount(e), 1);
    // Rounded up: 10 levels need one screen, 11 need two.
    const int screens = maplayout::screensFor(levels);

    Object& cameraObject = e.create("Main Camera");
    // The camera starts over level 1, at about (1.90, -6.4), and 10 units back from the map's
    // plane.
    cameraObject.setPosition(platform::Vec3{maplayout::levelPosition(1), -10});
    auto& camera = cameraObject.add<platform::Camera>();
    camera.background = Color::hex(0x3a8a2a);
    cameraObject.add<CameraSize>();
    auto& mapCamera = cameraObject.add<MapCamera>();
    // A child of the camera, so it stays in place in the view while the map scrolls.
    Object& bottom = sprite(cameraObject, "BottomDecoration", "mapBottom", {0, 0}, 10, "Foreground");
    bottom.add<BottomSize>();
    // The last level stands on the top edge of the last screen: the map goes on above it far enough
    // to show it and its stars below the top bar (and a notch), into the start of the next theme.
    mapCamera.Bounds = {-maplayout::kScreenWidth / 2, -maplayout::kScreenHeight / 2, maplayout::kScreenWidth,
                        maplayout::kScreenHeight * float(screens) + kRoomAboveLastLevel};

    Object& map = e.create("Map");
    // One screen more than the levels need, to fill the room above the last level. The themes
    // repeat after five: Screen6 shows mapScreen_1 again.
    for (int i = 0; i <= screens; ++i)
        sprite(map, "Screen" + std::to_string(i + 1), ("mapScreen_" + std::to_string(i % maplayout::kThemes + 1)).c_str(),
               {0, maplayout::screenCentreY(i)}, 0, "Background");
    Object& buttons = e.create("Level", &map);
    for (int n = 1; n <= levels; ++n) buildLevel(buttons, n);
    // The hint goes on the first level's button and borrows that button's own current-level marker
    // as its ring; the arrow is made for it here.
    if (Object* first = buttons.find("1")) {
        auto& hint = first->add<NewPlayerHint>();
        hint.ring = platform::ref(*first->find("Eff_Rig_CurrentLevel"));
        hint.arrow = platform::ref(sprite(*first, "HintArrow", "hintArrow", hint.arrowAt, 8, "Foreground"));
    }

    Object& character = e.create("Character", &map);
    auto& mover = character.add<WaypointsMover>();
    mover.Waypoints = pathWaypoints(levels);
    character.add<AutoOpenWindowPlay>();
    // Only the figure is moved aside. The character object itself stays on the path, where the
    // mover's waypoints and the level positions lie.
    sprite(character, "Figure", "mapCharacter", kCharacterBeside, 0, "Foreground").setLocalScale(kCharacterScale);
    character.setPosition(maplayout::levelPosition(1));

    Object& sound = e.create("Sound");
    sound.add<SoundBase>();
    // Its own calm loop, under the settings' Music switch like the play scene's.
    Object& music = e.create("Music");
    music.add<platform::AudioSource>().clip = "mapMusic";
    music.add<BackgroundMusic>();
    Object& canvasObject = e.create("Canvas");
    canvasObject.add<platform::Canvas>();
    canvasObject.add<CanvasScalerRule>();
    canvasObject.add<BackKey>();
    // Built before the top bar, which takes a reference to it.
    Object& list = buildLevelList(canvasObject, levels);
    buildTopBar(canvasObject, list);
    buildMapButtons(canvasObject);
    auto& profile = e.create("InitScript").add<InitScript>();
    auto& starShow = buttons.add<StarWindowPlayShow>();
    profile.starWindowPlayShow = platform::ref(starShow);
    buildMenuPlay(canvasObject, starShow);
    // Moves the list behind MenuPlay in the order of children. The windows built from here on
    // still come after it.
    list.setAsLastSibling();
    buildMapWindows(canvasObject);
    // Comes after the windows, since it looks for "RateUs" on the canvas, and needs the
    // AutoOpenWindowPlay already added to the character.
    wireRating(canvasObject, *character.get<AutoOpenWindowPlay>());
    buildLoading(canvasObject);
    buildLeaveGame(canvasObject);

    // Created once the buttons, the mover and the camera are there, as it takes references to the
    // last two.
    auto& levelsMap = e.create("LevelsMap").add<LevelsMap>();
    levelsMap.IsGenerated = true;
    levelsMap.WaypointsMover = platform::ref(mover);
    levelsMap.MapCamera = platform::ref(mapCamera);

    // The shops, then the lives countdown and the daily reward, which open over the map.
    buildShops(canvasObject);
    // Needs the bar made by buildTopBar and its exact name; the lookup is dereferenced unchecked.
    buildMapEconomy(canvasObject, *canvasObject.find("TopBar"));
}

} // namespace

// Builds nothing itself: it hands the engine the builder under the name "map", the name a scene
// change has to use.
void registerMapScene(Engine& engine) { engine.registerScene("map", buildMapScene); }

} // namespace content
