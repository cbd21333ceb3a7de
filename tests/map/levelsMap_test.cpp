// The level map as a player meets it: which levels are open, what each button shows, where the
// character stands, the start window that opens by itself after a level, touching levels, the
// camera's drag and bounds, and the level list.
#include "support/headless.h"

#include "content/content.h"
#include "content/loadingContent.h"
#include "map/AutoOpenWindowPlay.h"
#include "map/CustomLevel.h"
#include "map/LevelsMap.h"
#include "map/MapCamera.h"
#include "map/MapLevel.h"
#include "map/WaypointsMover.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/Windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Tests store the player's progress first and open the map afterwards, then read its state from
// the live scene objects.
struct MapScene : testsupport::HeadlessEngine {
    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine, false);
        // The daily reward has had its first opening: it would open over the map once the third
        // level has a star.
        engine.store().setInt("FirstLoginApp", 1);
    }
    // Position i in the list is level i + 1, so {0, 2} writes 0 to Level1Stars and 2 to
    // Level2Stars. Levels past the end of the list keep what the store already holds.
    void setStars(const std::vector<int>& stars) {
        for (std::size_t i = 0; i < stars.size(); ++i) engine.store().setInt("Level" + std::to_string(i + 1) + "Stars", stars[i]);
    }
    // Can be called again within a test to see the map with newly stored stars. References to
    // levels taken before that belong to the old scene and must be fetched anew.
    void open() {
        engine.openScene("map");
        frames(3);
    }
    // Valid only once open() has built the scene, as it dereferences the static instance.
    LevelsMap& map() { return *LevelsMap::_instance; }
    // GetLevel returns null for a number without a button, so n must be a level the folder holds.
    MapLevel& level(int n) { return *map().GetLevel(n); }
    platform::Object& character() { return map().WaypointsMover->object(); }
    // The level the character stands on, or 0.
    int characterOn() {
        // Goes by where the character really is, not by CharacterLevel, which can already name the
        // goal while the walk is still going on.
        for (MapLevel* l : map().GetMapLevels())
            if (platform::distance(l->pivot(), character().position().xy()) < 0.1f) return l->Number;
        return 0;
    }
    // Takes a path below Canvas, so "MenuPlay/Stars/Star1" works as well. A part that is on inside
    // a closed window counts as not shown, and so does a name that is not found.
    bool shown(const char* window) {
        platform::Object* w = engine.findPath(std::string("Canvas/") + window);
        return w && w->activeInHierarchy();
    }
    bool active(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }
    // Press and release fall in different frames, as with a real tap. The release converts the
    // world point afresh, so it still lands there if the camera moved in between.
    void tapWorld(platform::Vec2 world) {
        pressScreen(engine.worldToScreen(world));
        frames(1);
        releaseScreen(engine.worldToScreen(world));
        frames(2);
    }
    platform::Vec2 cameraAt() { return map().MapCamera->object().position().xy(); }
};

// Stands for the last level of the folder, whatever their number.
constexpr int kLastShipped = -1;
// Must not fall below the number of levels in the folder, or the "every level won" case would
// leave some of them closed.
constexpr int kMoreThanShipped = 999;
// An empty open list stands for "all levels open", because the cases are built before there is an
// engine to count the level files with.
struct Progress {
    const char* name;
    std::vector<int> stars;
    std::vector<int> open;  // every open level up to the last one
    int lastUnlocked;
};
// MapScene is already a test fixture, so the parameter comes in through the interface class and
// not through a second fixture base.
struct Unlocking : MapScene, ::testing::WithParamInterface<Progress> {};

TEST_P(Unlocking, LevelOpensWhenTheOneBeforeHasAStarAndTheCharacterStandsOnTheNewest) {
    // A copy, because the placeholder for the last level is replaced below.
    Progress p = GetParam();
    setStars(p.stars);
    open();
    if (p.lastUnlocked == kLastShipped) p.lastUnlocked = content::shippedLevelCount(engine);
    for (MapLevel* l : map().GetMapLevels()) {
        SCOPED_TRACE(l->Number);
        const bool open = p.open.empty() || std::find(p.open.begin(), p.open.end(), l->Number) != p.open.end();
        EXPECT_EQ(l->IsLocked, !open);
        EXPECT_EQ(active(l->Lock), l->IsLocked);
        EXPECT_TRUE(l->object().find("Number")->activeSelf()) << "open or locked, a level shows its number";
    }
    // The newest level is the highest open number, not the count of open ones: with stars {1, 0,
    // 0, 3} the levels 1, 2 and 5 are open and the answer is 5.
    EXPECT_EQ(map().LastUnlockedLevel(), p.lastUnlocked);
    EXPECT_EQ(characterOn(), p.lastUnlocked);
    EXPECT_EQ(map().CharacterLevel->Number, p.lastUnlocked);
    EXPECT_TRUE(level(p.lastUnlocked).object().find("Eff_Rig_CurrentLevel")->activeSelf());
    EXPECT_FALSE(shown("MenuPlay")) << "the first visit opens nothing";
    // The camera starts on the newest level (as near as the bounds allow).
    EXPECT_NEAR(cameraAt().y, map().MapCamera->clamped(level(p.lastUnlocked).pivot()).y, 1e-3f);
}

// Level 1 has no level before it and is open even in a fresh store. In ThreeTwoNone level 3 opens
// through level 2's stars, and its own 0 keeps level 4 closed. The names become part of the test
// names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Stores, Unlocking,
                         ::testing::Values(Progress{"FreshStore", {}, {1}, 1},
                                           Progress{"ThreeTwoNone", {3, 2, 0}, {1, 2, 3}, 3},
                                           // Each level asks only the one before it: a star on level 4
                                           // opens level 5 and nothing between.
                                           Progress{"StarsWithAGap", {1, 0, 0, 3}, {1, 2, 5}, 5},
                                           Progress{"EveryLevelWon", std::vector<int>(kMoreThanShipped, 1), {}, kLastShipped}),
                         [](const auto& test) { return std::string(test.param.name); });

// The number of levels is taken from the folder, so adding a level file needs no change here.
TEST_F(MapScene, ThereIsOneButtonPerShippedLevelInOrderAlongThePath) {
    open();
    const std::vector<MapLevel*> levels = map().GetMapLevels();
    const int shipped = content::shippedLevelCount(engine);
    ASSERT_EQ(levels.size(), std::size_t(shipped)) << "one per file in the level folder";
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]->Number, int(i + 1));
    EXPECT_EQ(map().GetLevel(shipped + 1), nullptr);
    const auto& path = map().WaypointsMover->Waypoints;
    // The path must begin and end on a level, or the character would set off from, or stop at, a
    // spot beside the button.
    EXPECT_LT(platform::distance(path.front(), level(1).pivot()), 0.01f);
    EXPECT_LT(platform::distance(path.back(), level(shipped).pivot()), 0.01f);
}

// With stars {0, 2, 0, 3} the levels 1, 3 and 5 are open, while 2, 4 and 6 are locked, so won and
// open occur in all four combinations.
TEST_F(MapScene, ButtonsShowTheStoredStarsInBothStylesAndHideLockedPictures) {
    setStars({0, 2, 0, 3});
    open();
    // A star is a slot with a picture as its child. An earned star has both on; an empty one keeps
    // the slot and turns the child off.
    auto filled = [](const platform::Ref<platform::Object>& star) { return star->activeSelf() && star->child(0)->activeSelf(); };
    // A locked, unwon level hides its picture by turning off the renderer. The object itself stays
    // active, so its state would tell nothing.
    auto picture = [](MapLevel& l) { return l.object().get<platform::SpriteRenderer>()->enabled; };
    // Level 1, not won: its picture, no stars, no lock.
    EXPECT_TRUE(picture(level(1)));
    // Without a single star not even empty slots are shown, unlike level 2, which shows its
    // missing third star as an empty slot.
    EXPECT_FALSE(level(1).Star1->activeSelf());
    EXPECT_FALSE(active(level(1).Lock));
    // Level 2 is locked, level 1 having no star, yet its two stars show: stars come from the
    // store, the lock from the level before.
    EXPECT_EQ(level(2).StarsCount, 2);
    EXPECT_TRUE(level(2).IsLocked);
    EXPECT_TRUE(filled(level(2).Star1));
    EXPECT_TRUE(filled(level(2).Star2));
    EXPECT_TRUE(level(2).Star3->activeSelf());
    EXPECT_FALSE(level(2).Star3->child(0)->activeSelf()) << "the third shows empty";
    // Level 3 is open (level 2 has stars) and shows its picture; level 6, locked and not won,
    // shows the lock instead.
    EXPECT_TRUE(picture(level(3)));
    EXPECT_FALSE(picture(level(6)));
    EXPECT_TRUE(active(level(6).Lock));
    EXPECT_FALSE(level(6).Star1->activeSelf());
    // Level 4, three stars.
    EXPECT_TRUE(filled(level(4).Star3));
    // The solid style keeps exactly the picture of the star count.
    for (int n : {1, 2, 4}) {
        MapLevel& l = level(n);
        const platform::Ref<platform::Object> solids[] = {l.SolidStars0, l.SolidStars1, l.SolidStars2, l.SolidStars3};
        // The index is the star count: level 1 keeps picture 0, level 2 picture 2 and level 4
        // picture 3. activeSelf is the right question here, because the whole SolidStars group is
        // still switched off and activeInHierarchy would be false for all four.
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(solids[i]->activeSelf(), i == l.StarsCount) << n << " " << i;
    }
    EXPECT_TRUE(level(1).object().find("Stars")->activeSelf());
    EXPECT_FALSE(level(1).object().find("SolidStars")->activeSelf()) << "one style at a time";
    map().StarsType = StarsType::Solid;
    // Applies the changed style to the buttons. After it the group is on as well, so the picture
    // can be checked with activeInHierarchy.
    map().UpdateMapLevels();
    EXPECT_FALSE(level(1).object().find("Stars")->activeSelf());
    EXPECT_TRUE(level(1).SolidStars0->activeInHierarchy());
}

// A player who has won nothing is shown where to begin until the first touch; a player who has
// won a level is not.
TEST_F(MapScene, ANewPlayerIsPointedAtTheFirstLevelUntilTheFirstTouch) {
    open();
    platform::Object* arrow = level(1).object().find("HintArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->activeInHierarchy());
    // Taken before time runs on, so that the bobbing is measured against the arrow's own starting
    // height.
    const float restY = arrow->localPosition().y;
    advance(0.5);
    EXPECT_GT(arrow->localPosition().y, restY + 0.05f) << "it bobs";
    // The touch need not hit a level: this point lies near the side of the screen.
    pressScreen({10, 480});
    frames(1);
    releaseScreen({10, 480});
    frames(1);
    EXPECT_FALSE(arrow->activeInHierarchy());

    // One star on level 1 and a newly opened map: the arrow is hidden from the start, without a
    // touch.
    setStars({1});
    open();
    EXPECT_FALSE(level(1).object().find("HintArrow")->activeInHierarchy());
}

TEST_F(MapScene, AfterAWinTheCharacterWalksToTheNewLevelAndItsWindowOpens) {
    // A static flag, set here so that the test does not depend on what ran before it.
    AutoOpenWindowPlay::openApp = true;  // the map was seen earlier in this run
    setStars({3, 3, 2, 1, 1});           // level 5 just won: level 6 is open
    // The level just played. The walk begins there and not on level 6, the newest.
    engine.store().setInt("OpenLevel", 5);
    open();
    EXPECT_EQ(characterOn(), 5) << "the walk starts on the level played";
    EXPECT_FALSE(shown("MenuPlay"));
    // One second is partway: the character is within 0.1 of no level, so characterOn gives 0.
    // After 2.1 seconds in all it has arrived, and the window opens only then.
    advance(1.0);
    EXPECT_EQ(characterOn(), 0) << "on the way";
    EXPECT_FALSE(shown("MenuPlay"));
    advance(1.1);
    EXPECT_EQ(characterOn(), 6);
    EXPECT_TRUE(shown("MenuPlay"));
    // OpenLevel has moved from the level played to the one the window would start.
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 6);
    EXPECT_EQ(engine.findPath("Canvas/MenuPlay/Title")->get<platform::Text>()->text, "Level 6");
}

TEST_F(MapScene, TheAutomaticOpeningCanBeSuppressedAndOpenedByHand) {
    AutoOpenWindowPlay::openApp = true;
    setStars({1});
    open();
    AutoOpenWindowPlay* opener = character().get<AutoOpenWindowPlay>();
    // The component sits on the character, so it exists only after open(), and the call must come
    // before the walk ends and the window opens.
    opener->PreventAutoOpen();
    // Longer than the 2.1 seconds within which the window opens when nothing holds it back.
    advance(2.5);
    EXPECT_EQ(characterOn(), 2);
    EXPECT_FALSE(shown("MenuPlay"));
    // Holding back the automatic opening does not block this one, and it stores the level to start
    // just the same.
    opener->ManualOpenWindowPlay();
    EXPECT_TRUE(shown("MenuPlay"));
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 2);
}

// Stars on levels 1 and 2 open levels 1 to 3, so level 4 is the first locked one.
TEST_F(MapScene, TouchingAnOpenLevelOpensItsWindowAndALockedOneDoesNothing) {
    setStars({2, 1});
    open();
    // The locked level goes first, while no window is open that could hide a wrong opening.
    tapWorld(level(4).pivot());
    EXPECT_FALSE(shown("MenuPlay"));
    EXPECT_NE(engine.logLines().back().find("Can't go to locked level number 4."), std::string::npos);
    tapWorld(level(2).pivot());
    EXPECT_TRUE(shown("MenuPlay"));
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 2);
    EXPECT_EQ(windows::top(engine)->name(), "MenuPlay");
    advance(2);
    EXPECT_EQ(characterOn(), 2) << "the character walks to the level touched";
    // Closing the window and starting the level through it spends a life and loads the level.
    const int lives = engine.store().getInt("Lifes");
    platform::Object* play = engine.findPath("Canvas/MenuPlay/Play");
    // The button belongs to the canvas and has a screen rectangle; tapWorld would treat the point
    // as a place on the map.
    const platform::Rect r = play->get<platform::Widget>()->screenRect();
    pressScreen({r.x + r.width / 2, r.y + r.height / 2});
    frames(1);
    releaseScreen({r.x + r.width / 2, r.y + r.height / 2});
    // Leaves time for the change from the map scene to the game scene.
    frames(10);
    EXPECT_EQ(engine.scene().name(), "game");
    EXPECT_EQ(engine.store().getInt("Lifes"), lives - 1);
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 2);
}

// Level 3 has no stored score and must show 0.
TEST_F(MapScene, TheLevelStartWindowShowsTheChosenLevelsStarsAndBestScore) {
    setStars({3, 1, 0});
    engine.store().setInt("Score1", 5400);
    engine.store().setInt("Score2", 1200);
    open();
    struct Case {
        int level, stars;
        const char* best;
    };
    // Level 3 comes between the two levels with a score on purpose: the 5400 and the three stars
    // shown for level 1 must be cleared, not left standing.
    for (const Case c : {Case{1, 3, "5400"}, Case{3, 0, "0"}, Case{2, 1, "1200"}}) {
        SCOPED_TRACE(c.level);
        tapWorld(level(c.level).pivot());
        ASSERT_TRUE(shown("MenuPlay"));
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(shown(("MenuPlay/Stars/Star" + std::to_string(i)).c_str()), i <= c.stars) << i;
        platform::Object* best = engine.findPath("Canvas/MenuPlay/Best/Slot/Score");
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->get<platform::Text>()->text, c.best);
        // Closed directly, so that the next tap reaches the map; the three seconds after it let
        // the character finish its walk.
        engine.findPath("Canvas/MenuPlay")->setActive(false);
        advance(3);
    }
}

TEST_F(MapScene, ALevelGrowsUnderThePointerAndShrinksWhilePressed) {
    open();
    MapLevel& one = level(1);
    const platform::Vec2 on = engine.worldToScreen(one.pivot());
    // Moving without pressing: the pointer only hovers over the level.
    engine.input().pointerMove(on);
    frames(1);
    EXPECT_FLOAT_EQ(one.object().localScale().x, one.OverScale);
    pressScreen(on);
    frames(1);
    EXPECT_FLOAT_EQ(one.object().localScale().x, one.ClickScale);
    releaseScreen(on);
    frames(1);
    EXPECT_FLOAT_EQ(one.object().localScale().x, one.OverScale) << "still under the pointer";
    // Letting go on the level was a tap and opened its window, which has to be out of the way
    // before the pointer moves on.
    engine.findPath("Canvas/MenuPlay")->setActive(false);
    // 200 screen units away from the level, enough to leave it, so the scale returns to 1.
    engine.input().pointerMove(on + platform::Vec2{0, 200});
    frames(1);
    EXPECT_FLOAT_EQ(one.object().localScale().x, 1.0f);
}

// Three stars open levels 1 to 4 and put the character on 4. The two settings are tried in turn on
// the same map.
TEST_F(MapScene, TeleportingOrOnlySelectingChangeWhereTheCharacterGoes) {
    setStars({1, 1, 1});
    open();
    std::vector<int> reached;
    // The signal is static while the handler refers to a local vector, so the connection is ended
    // at the bottom of the test, before the vector goes away.
    platform::Connection s = LevelsMap::LevelReached.connect([&](LevelReachedEventArgs a) { reached.push_back(a.Number); });
    // With confirmation on, selecting a level opens its window and leaves the character where it
    // is.
    map().IsConfirmationEnabled = true;
    map().OnLevelSelected(2);
    advance(3);
    EXPECT_EQ(characterOn(), 4) << "touching only selects";
    EXPECT_TRUE(shown("MenuPlay"));
    engine.findPath("Canvas/MenuPlay")->setActive(false);
    map().IsConfirmationEnabled = false;
    map().TranslationType = TranslationType::Teleportation;
    // Teleporting places the character as a return to the map does: from the level before.
    map().OnLevelSelected(2);
    // CharacterLevel names the goal at once, while the figure itself still stands on level 1 and
    // needs about two seconds to get to 2.
    EXPECT_EQ(map().CharacterLevel->Number, 2);
    EXPECT_EQ(characterOn(), 1);
    advance(2.1);
    EXPECT_EQ(characterOn(), 2);
    map().OnLevelSelected(5);
    EXPECT_EQ(characterOn(), 2) << "a locked level is no place to go";
    // One entry: neither the selection under confirmation nor the locked level 5 reported an
    // arrival.
    EXPECT_EQ(reached, std::vector<int>{2});
    s.end();
}

// Level 3 is open, so a plain tap at the same point would have opened its window.
TEST_F(MapScene, DraggingAcrossALevelMovesTheMapWithoutChoosingIt) {
    setStars({1, 1, 1});
    open();
    const platform::Vec2 start = cameraAt();
    const platform::Vec2 on = engine.worldToScreen(level(3).pivot());
    pressScreen(on);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        // Screen y grows upward, so the negative steps pull the map down: 20 units a frame, 200 in
        // all, with the release at 220.
        engine.input().pointerMove(on + platform::Vec2{0, -20.0f * float(i)});
        frames(1);
    }
    releaseScreen(on + platform::Vec2{0, -220});
    frames(1);
    EXPECT_FALSE(shown("MenuPlay"));
    const float dragged = cameraAt().y;
    EXPECT_GT(dragged, start.y + 1) << "pulling the map down shows what lies above";
    advance(1);
    // The drift is given one second to show and a second one to die out. The later comparison
    // allows 0.01, so a map still gliding would fail.
    EXPECT_GT(cameraAt().y, dragged) << "the map drifts on after the finger lifts";
    const float drifted = cameraAt().y;
    advance(1);
    EXPECT_NEAR(cameraAt().y, drifted, 0.01f) << "and comes to rest";
}

// The bounds apply to the edges of the view, not to its centre: half the view's size is taken off
// or added before comparing.
TEST_F(MapScene, TheCameraNeverShowsPastTheEndsOfTheMap) {
    open();
    MapCamera& camera = *map().MapCamera;
    const platform::Camera& lens = *camera.object().get<platform::Camera>();
    const float half = lens.halfHeight;
    // One height far below the map, one far above it and one in between. The margin of 1e-3 covers
    // float rounding.
    for (float y : {-100.0f, 0.0f, 1000.0f}) {
        camera.SetPosition({3, y});
        const platform::Vec2 at = cameraAt();
        EXPECT_GE(at.y - half, camera.Bounds.y - 1e-3f) << y;
        EXPECT_LE(at.y + half, camera.Bounds.y + camera.Bounds.height + 1e-3f) << y;
        // The width of the view follows from the window's shape, so it needs the screen size; the
        // height does not.
        const float halfWidth = lens.halfWidth(engine.input().screenWidth(), engine.input().screenHeight());
        EXPECT_GE(at.x - halfWidth, camera.Bounds.x - 1e-3f);
        EXPECT_LE(at.x + halfWidth, camera.Bounds.x + camera.Bounds.width + 1e-3f);
    }
    // A drag far past the bottom stops at the bottom.
    camera.SetPosition({0, 10});
    const platform::Vec2 mid{270, 480};
    pressScreen(mid);
    frames(1);
    // 30 steps of 60 units pull the map up by 1800.
    for (int i = 1; i <= 30; ++i) {
        engine.input().pointerMove(mid + platform::Vec2{0, 60.0f * float(i)});
        frames(1);
    }
    releaseScreen(mid + platform::Vec2{0, 1800});
    advance(2);
    EXPECT_NEAR(cameraAt().y - half, camera.Bounds.y, 1e-3f);
}

// The map drawn to its top shows its last level clear of the top bar, to be touched as any other,
// at every window shape.
TEST_F(MapScene, TheLastLevelStandsClearOfTheTopBarAndOpensOnATouch) {
    const int last = content::shippedLevelCount(engine);
    // One star on each level but the last opens the last one and leaves it unwon.
    setStars(std::vector<int>(std::size_t(last - 1), 1));
    open();
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{540, 960}, Shape{390, 844}, Shape{1280, 720}, Shape{768, 1024}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        engine.input().setWindow(shape.width, shape.height, 1);
        // Lets the canvas and the camera take up the new window size before positions are read.
        frames(2);
        map().MapCamera->SetPosition({0, 1e6f});  // dragged as far up as it goes
        frames(1);
        const platform::Vec2 at = toScreen(level(last).pivot());
        // No widget at that point means that a touch there goes to the map and not to the bar.
        EXPECT_EQ(platform::widgetAt(engine, at), nullptr) << "under the top bar at " << at.x << "," << at.y;
        tapWorld(level(last).pivot());
        EXPECT_TRUE(shown("MenuPlay"));
        EXPECT_EQ(engine.store().getInt("OpenLevel"), last);
        // Closed so that the next shape starts from an uncovered map.
        engine.findPath("Canvas/MenuPlay")->setActive(false);
        advance(1);
    }
}

TEST_F(MapScene, TheMapStaysStillWhileTheLevelStartWindowIsOpen) {
    setStars({1});
    open();
    tapWorld(level(1).pivot());
    ASSERT_TRUE(shown("MenuPlay"));
    // Taken after the tap, so that only the drag below could change it.
    const platform::Vec2 start = cameraAt();
    pressScreen({270, 300});
    for (int i = 1; i <= 10; ++i) {
        // Ten steps down, 300 units in all, more than the drag that moves the open map in another
        // test. The comparison at the end is exact: not even a small drift is allowed.
        engine.input().pointerMove({270, 300 - 30.0f * float(i)});
        frames(1);
    }
    releaseScreen({270, 0});
    advance(1);
    EXPECT_EQ(cameraAt(), start);
}

// Stars {3, 1} open levels 1 to 3 here too, so 4 is the first with a lock.
TEST_F(MapScene, TheLevelListLocksAndOpensLevelsLikeTheMap) {
    setStars({3, 1});
    open();
    engine.findPath("Canvas/LevelList")->setActive(true);
    frames(1);
    // The buttons in the grid are named by their level number.
    auto button = [&](int n) { return engine.findPath("Canvas/LevelList/Grid/" + std::to_string(n))->get<CustomLevel>(); };
    EXPECT_FALSE(button(1)->lockIcon->activeSelf());
    EXPECT_FALSE(button(3)->lockIcon->activeSelf());
    EXPECT_TRUE(button(4)->lockIcon->activeSelf());
    // stars counts from 0: level 1's third star is stars[2], and level 2 with its single star has
    // stars[0] on and stars[1] off.
    EXPECT_TRUE(button(1)->stars[2]->activeSelf());
    EXPECT_FALSE(button(2)->stars[1]->activeSelf());
    EXPECT_TRUE(button(2)->stars[0]->activeSelf());
    // The rectangle is read at the moment of the tap, as the list may have been closed and opened
    // since the last one.
    auto tap = [&](int n) {
        const platform::Rect r = button(n)->object().get<platform::Widget>()->screenRect();
        pressScreen({r.x + r.width / 2, r.y + r.height / 2});
        frames(1);
        releaseScreen({r.x + r.width / 2, r.y + r.height / 2});
        frames(2);
    };
    // The list stays open after this tap, which is what the Escape below closes.
    tap(4);
    EXPECT_FALSE(shown("MenuPlay")) << "a locked level does not open";
    engine.back();
    EXPECT_FALSE(shown("LevelList")) << "Escape closes the list first";
    EXPECT_FALSE(engine.quitRequested());
    engine.findPath("Canvas/LevelList")->setActive(true);
    advance(0.35);  // a window that has just opened takes no taps
    tap(3);
    EXPECT_TRUE(shown("MenuPlay"));
    // Choosing a level swaps one window for the other.
    EXPECT_FALSE(shown("LevelList"));
    EXPECT_EQ(engine.store().getInt("OpenLevel"), 3);
    EXPECT_EQ(engine.findPath("Canvas/MenuPlay/Title")->get<platform::Text>()->text, "Level 3");
}

} // namespace

// ---- keys ---------------------------------------------------------------------------------------

namespace {
// Down and up get a frame each, so two presses of the same key in a row count as two and not as
// one held key.
struct MapKeys : MapScene {
    void key(platform::Key k) {
        engine.input().keyDown(k);
        frames(1);
        engine.input().keyUp(k);
        frames(1);
    }
    // Gives up quietly after 300 frames. Callers must still check that the window is shown.
    void waitFor(const char* window) {
        for (int i = 0; i < 300 && !shown(window); ++i) frames(1);
    }
};
} // namespace

// The two Rights at level 3 must be lost and not counted: from 3, Left then leads to 2. Had they
// moved the choice on to 5, Left would have ended on 4.
TEST_F(MapKeys, TheArrowsPickAnOpenLevelAndReturnOpensIt) {
    setStars({3, 1});  // levels 1 to 3 open, the character on 3
    open();
    key(platform::Key::Right);
    key(platform::Key::Right);
    EXPECT_FALSE(shown("MenuPlay"));
    key(platform::Key::Left);
    key(platform::Key::Return);
    waitFor("MenuPlay");
    ASSERT_TRUE(shown("MenuPlay"));
    EXPECT_EQ(engine.findPath("Canvas/MenuPlay/Title")->get<platform::Text>()->text, "Level 2")
        << "no arrow goes past the newest open level";
}

TEST_F(MapKeys, EscapeAsksBeforeLeavingTheGame) {
    open();
    engine.back();
    frames(2);
    ASSERT_TRUE(shown("PanelLeaveGame"));
    EXPECT_EQ(engine.findPath("Canvas/PanelLeaveGame/Title")->get<platform::Text>()->text, "Leave the game?");
    EXPECT_FALSE(engine.quitRequested());
    // The same key that asked the question answers it with Stay, so pressing Escape twice does not
    // leave the game.
    engine.back();  // Escape again: Stay
    // The window may take some frames to go; the loop ends as soon as it has, and the check after
    // it catches one that stays.
    for (int i = 0; i < 60 && shown("PanelLeaveGame"); ++i) frames(1);
    EXPECT_FALSE(shown("PanelLeaveGame"));
    EXPECT_FALSE(engine.quitRequested());
    engine.back();
    // The same wait as in the level list test: a window that has just opened is not ready to be
    // used.
    advance(0.35);
    // Leave, chosen with the arrows (the first button) and pressed with Return.
    key(platform::Key::Right);
    key(platform::Key::Return);
    EXPECT_TRUE(engine.quitRequested());
}

// The Return that presses a window's button is spent on it: the map under the window does not
// take it as well and open a level again.
TEST_F(MapKeys, ReturnOnAWindowsButtonIsNotTakenByTheMapToo) {
    open();
    // No arrow was pressed, so Return takes the level the character is on.
    key(platform::Key::Return);
    waitFor("MenuPlay");
    ASSERT_TRUE(shown("MenuPlay"));
    advance(0.35);
    // A reference to the live button: its scale rises above 1 while the keys have it chosen, which
    // is how the loop below can tell.
    const platform::Object& close = *engine.findPath("Canvas/MenuPlay/Close");
    // Walks on until Close is chosen, so the test does not depend on the order of the buttons.
    // Eight presses are the limit, and the check after the loop tells a failed search from a
    // failed press.
    for (int i = 0; i < 8 && close.localScale().x <= 1; ++i) key(platform::Key::Down);
    ASSERT_GT(close.localScale().x, 1) << "Close never chosen";
    key(platform::Key::Return);
    // Thirty frames give a window wrongly opened by the same Return time to appear.
    frames(30);
    EXPECT_FALSE(shown("MenuPlay")) << "Close pressed with Return closes the start window";

    // The question before leaving the game: Stay, pressed with Return, leaves the map as it was.
    engine.back();
    // Return must wait until the question takes input, or it would not press Stay.
    advance(0.35);
    ASSERT_TRUE(shown("PanelLeaveGame"));
    const platform::Object& stay = *engine.findPath("Canvas/PanelLeaveGame/Stay");
    for (int i = 0; i < 8 && stay.localScale().x <= 1; ++i) key(platform::Key::Right);
    ASSERT_GT(stay.localScale().x, 1) << "Stay never chosen";
    key(platform::Key::Return);
    frames(30);
    EXPECT_FALSE(shown("PanelLeaveGame"));
    EXPECT_FALSE(shown("MenuPlay")) << "the Return that pressed Stay opened a level";
    // Stay was pressed and not Leave.
    EXPECT_FALSE(engine.quitRequested());
}
