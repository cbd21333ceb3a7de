// Every word of every window as the SDL window draws it, at a phone's shape and a wide screen's:
// each text fits its own rect and its window's panel, wrapped or made smaller, never outside.
#include "content/content.h"
#include "play/BoostType.h"
#include "play/Tutorial.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "platform/sdl/window.h"
#include "profile/BoosterPanel.h"
#include "services/Windows.h"
#include "tools/PlayDriver.h"
#include "ui/BoostShop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Object;
using platform::Rect;

struct Shape {
    int width, height;
};

// Climbs from the object to its root, putting each parent's name in front, so C inside B inside A
// gives "A/B/C".
std::string pathOf(const Object& o) {
    std::string path = o.name();
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Members are built in the order declared and destroyed in reverse, so the engine exists before
// the driver is given it and outlives both driver and window. The window's options are made while
// the later members are still unbuilt, so options() must not read them.
struct TextFit : ::testing::TestWithParam<Shape> {
    platform::Engine engine{platform::Engine::headless()};
    platform::sdl::Window window{options()};
    tools::PlayDriver driver{engine};
    // Counts the texts compared, so that a test in which nothing was drawn fails instead of
    // passing with no checks made.
    int checked = 0;

    platform::sdl::WindowOptions options() const {
        platform::sdl::WindowOptions o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        o.sound = false;
        o.vsync = false;
        // SDL's dummy driver and software renderer need neither a display nor a graphics card.
        o.videoDriver = "dummy";
        o.renderer = "software";
        return o;
    }
    void SetUp() override {
        engine.setLogQuiet(true);
        content::registerAll(engine);
        // A skip during SetUp also keeps the test body from running, so the bodies can rely on an
        // open window.
        if (!window.open(engine)) GTEST_SKIP() << "no video driver";
    }

    // Draws a frame and checks each text drawn inside `w` against its rect and the panel of `w`.
    void checkDrawn(const Object& w, const std::string& what) {
        window.step(platform::Engine::kHeadlessFrame);
        const Object* panelObject = w.find("Panel");
        const platform::Widget* panel = panelObject ? panelObject->get<platform::Widget>() : nullptr;
        // Without a panel the full screen width is the limit. Only x and width of this rect are
        // used, so the huge height has no effect.
        const Rect outer = panel ? panel->screenRect() : Rect{0, 0, float(engine.input().screenWidth()), 1e6f};
        for (const platform::sdl::Window::DrawnText& t : window.lastFrameTexts()) {
            const Object* o = t.object.get();
            // The frame also holds texts from outside this window, and a text's object may be gone
            // by now; both are passed over.
            if (!o || !o->isDescendantOf(&w)) continue;
            ++checked;
            const std::string where = what + ": " + pathOf(*o) + " \"" + t.lines + "\"";
            constexpr float kSlack = 1;
            EXPECT_GE(t.drawn.x, t.box.x - kSlack) << where;
            EXPECT_LE(t.drawn.x + t.drawn.width, t.box.x + t.box.width + kSlack) << where;
            EXPECT_GE(t.drawn.x, outer.x - kSlack) << where << " leaves its panel";
            EXPECT_LE(t.drawn.x + t.drawn.width, outer.x + outer.width + kSlack) << where << " leaves its panel";
            // Height is checked only for text broken into several lines; a single line may be
            // taller than its rect.
            if (t.lines.find('\n') != std::string::npos) {
                EXPECT_LE(t.drawn.height, t.box.height + kSlack) << where;
            }
        }
    }

    // The window as the game opens it, with every alternative caption it holds shown too (the
    // goal texts of each mode lie one over the other: each must fit).
    void checkWindow(Object& w) {
        const std::string name = w.name();
        // RatePanel sits inside RateUs and is opened by its path. A window the driver cannot open
        // is shown directly.
        if (!driver.open(name == "RatePanel" ? "RateUs/RatePanel" : name)) windows::showOnTop(w);
        engine.frames(1);
        std::vector<Object*> shown;
        std::vector<Object*> stack{&w};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            for (Object* c : o->children()) {
                // Only hidden texts without children are switched on. Other hidden objects stay
                // hidden and their contents are not searched, because just active children go on
                // the stack.
                if (c->get<platform::Text>() && !c->activeSelf() && c->childCount() == 0) {
                    c->setActive(true);
                    shown.push_back(c);
                }
                if (c->activeSelf()) stack.push_back(c);
            }
        }
        // BoostType::None serves as the end of the range, so each type numbered below it is shown
        // and checked in turn. A window whose text depends on its state needs one drawing per
        // state.
        if (BoosterPanel* panel = w.get<BoosterPanel>())
            for (int b = 0; b < int(BoostType::None); ++b) {
                panel->ShowBooster(BoostType(b));
                engine.frames(1);
                checkDrawn(w, name + " " + std::string(boostTypeName(BoostType(b))));
            }
        else if (BoostShop* shop = w.get<BoostShop>())
            for (int b = 0; b < int(BoostType::None); ++b) {
                shop->SetBoost(BoostType(b));
                engine.frames(1);
                checkDrawn(w, name + " " + std::string(boostTypeName(BoostType(b))));
            }
        else if (Tutorial* tutorial = w.get<Tutorial>())
            for (const std::string& page : tutorial->labels) {
                if (Object* label = tutorial->label.get()) label->get<platform::Text>()->text = page;
                checkDrawn(w, name + " page");
            }
        else checkDrawn(w, name);
        // Puts the alternative captions back to hidden before the window closes, so that they do
        // not show in later checks.
        for (Object* o : shown) o->setActive(false);
        w.setActive(false);
        engine.frames(1);
    }

    void checkEveryWindow() {
        Object* canvas = engine.find("Canvas");
        ASSERT_NE(canvas, nullptr);
        // Windows are gathered before the first is opened, so opening one cannot disturb the walk
        // over the children. They are held as Refs and looked up again before use, since an
        // earlier window's check may have removed one.
        std::vector<platform::Ref<Object>> found;
        for (Object* c : canvas->children()) {
            // The loading window loads a scene when it opens; its one line is the HUD's font size.
            if (windows::isWindow(c->name()) && c->name() != "LoadLevelAsync") found.push_back(platform::ref(*c));
            for (Object* inner : c->children())
                if (c->name() == "RateUs" && windows::isWindow(inner->name())) found.push_back(platform::ref(*inner));
        }
        EXPECT_GT(found.size(), 3u);
        for (const platform::Ref<Object>& w : found)
            if (Object* o = w.get()) checkWindow(*o);
    }
};

TEST_P(TextFit, EveryTextOfEveryPlayWindowFitsItsPanel) {
    ASSERT_TRUE(driver.openLevel(1));
    checkEveryWindow();
    EXPECT_GT(checked, 60);
}

TEST_P(TextFit, EveryTextOfEveryMapWindowFitsItsPanel) {
    // Far enough on for the daily reward to be unlocked.
    for (int level = 1; level <= 3; ++level) engine.store().setInt("Level" + std::to_string(level) + "Stars", 1);
    // Levels 1 to 3 have a star each, so 4 is the next one. The values are stored before the map
    // opens.
    engine.store().setInt("OpenLevel", 4);
    driver.openMap();
    checkEveryWindow();
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextFit, ::testing::Values(Shape{540, 960}, Shape{1920, 1080}),
                         [](const auto& shape) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which "540x960" satisfies.
                             return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
                         });

} // namespace
