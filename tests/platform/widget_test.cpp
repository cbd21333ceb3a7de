/*
 * Checks widget layout and pointer input on a headless engine: canvas scaling, anchored
 * rectangles, hit testing and button taps. The fixture puts one canvas into the engine, and the
 * tests build widgets beneath it, feed in pointer positions or presses, run frames and then read
 * rectangles, hit state or event counts. Pointer input is handled when a frame runs, so a frame
 * comes between an input and its check. Screen coordinates start at the bottom left with y
 * pointing up.
 */
#include "support/headless.h"

#include "platform/widget.h"

namespace {

using platform::Rect;
using platform::Vec2;

struct Widgets : testsupport::HeadlessEngine {
    platform::Object& canvas = engine.create("Canvas");
    Widgets() { canvas.add<platform::Canvas>(); }

    // Builds an object under the parent, with one widget anchored to a single point. A test that
    // wants a stretched widget moves anchorMax afterwards.
    template <class W> W& add(const char* name, platform::Object& parent, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
        platform::Object& o = engine.create(name, &parent);
        W& w = o.add<W>();
        w.setAnchor(anchor);
        w.pivot = pivot;
        w.size = size;
        w.setAnchoredPosition(at);
        return w;
    }
    void screen(int w, int h) { engine.input().setScreen(w, h, 160); }
    void expectRect(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.width, want.width, 1e-3f);
        EXPECT_NEAR(got.height, want.height, 1e-3f);
    }
};

struct CanvasScale {
    const char* name;
    int width, height;
    // 0 follows the width ratio and 1 the height ratio, both against 540 by 960. Between them the
    // blend is geometric: ratios of 2 and 1 at 0.5 give the square root of 2, about 1.4142, and
    // not 1.5.
    float match;
    float scale;
};
struct CanvasScaling : ::testing::TestWithParam<CanvasScale> {};

TEST_P(CanvasScaling, BlendsWidthAndHeight) {
    const CanvasScale& c = GetParam();
    // The scale depends only on the arguments and the match value, so the canvas needs no engine
    // or object here.
    platform::Canvas canvas;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(c.width, c.height), c.scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling, ::testing::Values(
    CanvasScale{"ReferenceSize", 540, 960, 0.5f, 1},
    CanvasScale{"DoubleDensity", 1080, 1920, 0.5f, 2},
    CanvasScale{"WiderFollowsWidthOnly", 1080, 960, 0, 2},
    CanvasScale{"WiderFollowsHeightOnly", 1080, 960, 1, 1},
    CanvasScale{"WiderHalfAndHalfIsGeometric", 1080, 960, 0.5f, 1.4142135f},
    CanvasScale{"TabletHalfAndHalf", 768, 1024, 0.5f, 1.2316234f}),
    [](const auto& p) { return std::string(p.param.name); });

// A corner badge pinned to the top right, with a stretched inset child, at two window sizes and
// when the badge is scaled down by a tween.
struct AnchorCase {
    const char* name;
    int width, height;
    float badgeScale;
    Rect badge;
    Rect inset;
};
struct Anchoring : Widgets, ::testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchoring, PlacesThroughTheParentChain) {
    const AnchorCase& c = GetParam();
    screen(c.width, c.height);
    // At 540 by 960 the badge's top right corner lies at (530, 940), so its rectangle starts at
    // (430, 890). Scaling by 0.5 keeps that corner in place and moves the start to (480, 915).
    auto& badge = add<platform::ImageWidget>("Badge", canvas, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
    badge.object().setLocalScale(c.badgeScale);
    // Once the anchors span the whole parent, the size is added to the parent's: -20 and -10 turn
    // 100 by 50 into 80 by 40, centred by the pivot.
    auto& inset = add<platform::Widget>("Inset", badge.object(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {-20, -10});
    inset.anchorMax = {1, 1};
    expectRect(badge.screenRect(), c.badge);
    expectRect(inset.screenRect(), c.inset);
}

INSTANTIATE_TEST_SUITE_P(Windows, Anchoring, ::testing::Values(
    AnchorCase{"ReferenceWindow", 540, 960, 1, {430, 890, 100, 50}, {440, 895, 80, 40}},
    AnchorCase{"DoubleWindowKeepsProportions", 1080, 1920, 1, {860, 1780, 200, 100}, {880, 1790, 160, 80}},
    AnchorCase{"ScaledAboutItsPivot", 540, 960, 0.5f, {480, 915, 50, 25}, {485, 917.5f, 40, 20}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Widgets, PointerOverWidgetSeesActiveHitTargetsOnly) {
    auto& panel = add<platform::ImageWidget>("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    auto& caption = add<platform::Text>("Caption", canvas, {0.5f, 0}, {0.5f, 0}, {0, 50}, {200, 60});
    caption.text = "not a hit target";
    struct Probe {
        Vec2 at;
        bool over;
    };
    // The panel covers 170..370 by 380..580. Its corner (170, 380) counts as inside and x = 169
    // does not. The last probe lies on the caption, which is no hit target.
    for (Probe p : {Probe{{270, 480}, true}, Probe{{170, 380}, true}, Probe{{169, 480}, false}, Probe{{270, 50}, false}}) {
        engine.input().pointerMove(p.at);
        frames(1);
        EXPECT_EQ(engine.pointerOverWidget(), p.over) << p.at.x << "," << p.at.y;
    }
    engine.input().pointerMove({270, 480});
    panel.object().setActive(false);
    frames(1);
    EXPECT_FALSE(engine.pointerOverWidget());
    // The panel is switched on again beneath an inactive canvas: being active itself is not enough
    // when a parent is not.
    canvas.setActive(false);
    panel.object().setActive(true);
    EXPECT_FALSE(engine.pointerOverWidget());
}

struct Tap {
    const char* name;
    Vec2 press, release;
    bool interactable;
    bool coverWithLaterSibling;
    // The press and release both arrive before a single frame, so the pressed state in between
    // cannot be observed.
    bool sameFrame;
    int presses, releases, clicks;
};
struct ButtonTaps : Widgets, ::testing::WithParamInterface<Tap> {
    int presses = 0, releases = 0, clicks = 0;
};

// The button fills (170..370, 380..580); its icon child is a hit target of its own.
TEST_P(ButtonTaps, ClickNeedsPressAndReleaseOverIt) {
    const Tap& c = GetParam();
    auto& face = add<platform::ImageWidget>("Play", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    // Covers 170..220 by 380..430 and has no button of its own, so a tap at (180, 390) must find
    // the button on its parent.
    add<platform::ImageWidget>("Icon", face.object(), {0, 0}, {0, 0}, {0, 0}, {50, 50});
    auto& button = face.object().add<platform::Button>();
    button.interactable = c.interactable;
    button.onPress.subscribe([this] { ++presses; });
    button.onRelease.subscribe([this] { ++releases; });
    button.onClick.subscribe([this] { ++clicks; });
    // Added last, so it lies on top. It spans 70..470 by 280..680 and has no button, so it
    // swallows the tap.
    if (c.coverWithLaterSibling) add<platform::ImageWidget>("Cover", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    frames(1);
    pressScreen(c.press);
    if (!c.sameFrame) {
        frames(1);
        // The expected press count doubles as the expected state: the button is held down exactly
        // in the cases where the press reached it.
        EXPECT_EQ(button.isPressed(), c.presses == 1);
    }
    releaseScreen(c.release);
    frames(1);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(releases, c.releases);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(button.isPressed());
}

INSTANTIATE_TEST_SUITE_P(Taps, ButtonTaps, ::testing::Values(
    Tap{"TapClicks", {270, 480}, {275, 470}, true, false, false, 1, 1, 1},
    Tap{"TapOnChildIconClicks", {180, 390}, {180, 390}, true, false, false, 1, 1, 1},
    Tap{"TapWithinOneFrameClicks", {270, 480}, {270, 480}, true, false, true, 1, 1, 1},
    Tap{"ReleaseOutsideOnlyReleases", {270, 480}, {10, 10}, true, false, false, 1, 1, 0},
    Tap{"PressOutsideDoesNothing", {10, 10}, {270, 480}, true, false, false, 0, 0, 0},
    Tap{"NotInteractableDoesNothing", {270, 480}, {270, 480}, false, false, false, 0, 0, 0},
    Tap{"CoveredByLaterSiblingDoesNothing", {270, 480}, {270, 480}, true, true, false, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Widgets, ButtonHiddenWhilePressedLosesThePress) {
    auto& face = add<platform::ImageWidget>("Close", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    auto& button = face.object().add<platform::Button>();
    int clicks = 0;
    button.onClick.subscribe([&] { ++clicks; });
    frames(1);
    pressScreen({270, 480});
    frames(1);
    // The button spends one whole frame hidden while pressed. Showing it again must not revive the
    // press, so the release over it is no click.
    face.object().setActive(false);
    frames(1);
    face.object().setActive(true);
    releaseScreen({270, 480});
    frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isPressed());
}

TEST_F(Widgets, ClickHandlerMayRemoveItsOwnWindow) {
    auto& window = add<platform::Widget>("Window", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {540, 960});
    auto& face = add<platform::ImageWidget>("Ok", window.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    auto& button = face.object().add<platform::Button>();
    platform::Ref<platform::Object> windowRef = platform::ref(window.object());
    // The handler removes the window that contains the very button raising the event, so the
    // button must get through its own raise.
    button.onClick.subscribe([&] { engine.remove(window.object()); });
    frames(1);
    pressScreen({270, 480});
    releaseScreen({270, 480});
    frames(1);
    // The reference turns false once its object is gone, which one frame is enough for.
    EXPECT_FALSE(windowRef);
    EXPECT_FALSE(engine.pointerOverWidget());
}

// A quick click (down and up in one frame) that closes its window leaves nothing under the pointer,
// yet the press is still known to have gone down on the button: what lay behind the window must not
// take it as its own tap. A later press on the empty screen is nobody's.
TEST_F(Widgets, APressKnowsItWentDownOnAButtonThatItsClickClosed) {
    auto& face = add<platform::ImageWidget>("Close", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    auto& button = face.object().add<platform::Button>();
    button.onClick.subscribe([&] { face.object().setActive(false); });
    frames(1);
    engine.input().pointerDown({270, 480});
    engine.input().pointerUp({270, 480});
    frames(1);
    EXPECT_FALSE(face.object().activeSelf());
    EXPECT_FALSE(engine.pointerOverWidget());
    EXPECT_TRUE(engine.pressBeganOverWidget());
    // The same point again, now with nothing there: the answer must belong to the latest press and
    // not linger from the one before.
    engine.input().pointerDown({270, 480});
    engine.input().pointerUp({270, 480});
    frames(1);
    EXPECT_FALSE(engine.pressBeganOverWidget());
}

} // namespace
