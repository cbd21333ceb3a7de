// The SDL window end to end: the game binary's screenshot command, and a gallery drawn in this
// process. Runs on the offscreen driver, or under Xvfb; skipped only when neither can draw.
#include "support/headless.h"
#include "support/placeholders.h"

#include "platform/gallery.h"
#include "platform/widget.h"
#include "platform/pacing.h"
#include "platform/sdl/window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string tempPng(const char* name) { return (fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".png")).string(); }

// Distinct colours in the image, counted on a coarse grid: a blank or one-colour frame has 1.
int distinctColours(const platform::Image& image) {
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            const std::uint8_t* p = image.at(x, y);
            std::uint32_t c = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    return int(seen.size());
}

bool hasColour(const platform::Image& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            if (p[0] == r && p[1] == g && p[2] == b) return true;
        }
    return false;
}

// The dummy driver with the software renderer: the fallback path, and no GL driver loaded (its
// leaks would be nameless once it is unloaded, beyond any suppression).
platform::sdl::WindowOptions inMemory() {
    platform::sdl::WindowOptions options;
    options.sound = false;
    options.vsync = false;
    options.videoDriver = "dummy";
    options.renderer = "software";
    return options;
}

TEST(WindowScreenshot, GalleryCommandSavesAPictureWithContent) {
    std::string png = tempPng("gallery");
    fs::remove(png);
    std::string args = std::string(" --gallery --no-sound --screenshot ") + png + " --frames 30";
    // The child's GL drivers are unloaded by the time a sanitizer build checks for leaks, so their
    // leaks show without names and no suppression can match them; the drawing test below keeps
    // the leak check on our own drawing code, with the software renderer.
    const std::string env = "ASAN_OPTIONS=detect_leaks=0 ";
    int rc = std::system((env + "SDL_VIDEODRIVER=offscreen " BUBBLES_BINARY + args + " 2>/dev/null").c_str());
    if (rc != 0 || !fs::exists(png))
        rc = std::system((env + "xvfb-run -a -s '-screen 0 1080x1920x24' " BUBBLES_BINARY + args + " 2>/dev/null").c_str());
    if (rc != 0 || !fs::exists(png)) GTEST_SKIP() << "neither the offscreen driver nor Xvfb could draw";
    platform::Image image = platform::sdl::readPng(png);
    fs::remove(png);
    // Every page of the scrolling gallery, one under the other.
    ASSERT_EQ(image.width, 540);
    ASSERT_GE(image.height, 960);
    ASSERT_EQ(image.height % 960, 0);
    EXPECT_GT(distinctColours(image), 3);  // background, title bar and anti-aliased text at least
}

// A player's start says nothing on the terminal; --verbose brings the development log back.
TEST(WindowScreenshot, APlainStartPrintsNothingAndVerbosePrintsTheLog) {
    const std::string out = tempPng("start") + ".txt", png = tempPng("start");
    auto run = [&](const char* extra) {
        fs::remove(out);
        const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen " BUBBLES_BINARY) +
                                " --window 540x960 --frames 3 --screenshot " + png + extra + " >" + out + " 2>&1";
        const int rc = std::system(cmd.c_str());
        std::ifstream in(out);
        std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(out);
        fs::remove(png);
        return std::make_pair(rc, printed);
    };
    const auto [rc, plain] = run("");
    if (rc != 0) GTEST_SKIP() << "the offscreen driver cannot draw here";
    EXPECT_EQ(plain, "");
    const auto [verboseRc, verbose] = run(" --verbose");
    EXPECT_EQ(verboseRc, 0);
    EXPECT_NE(verbose.find("aspect "), std::string::npos) << verbose;
}

TEST(WindowScreenshot, BadArgumentsFailWithoutAWindow) {
    EXPECT_NE(std::system(BUBBLES_BINARY " --screenshot x.png --window 0x0 2>/dev/null"), 0);
    EXPECT_NE(std::system(BUBBLES_BINARY " --frobnicate 2>/dev/null"), 0);
}

// Placeholder art through the whole drawing path: sprite textures, images, text, a polyline and
// particles, at a window twice the reference size.
// The dummy driver with the software renderer: the fallback path, and no GL driver loaded (its
// leaks would be nameless once it is unloaded, beyond any suppression).
platform::sdl::WindowOptions silentWindow(int width, int height) {
    platform::sdl::WindowOptions options = inMemory();
    options.width = width;
    options.height = height;
    return options;
}

TEST(WindowDrawing, GalleryAndWorldShowTheirPictures) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    testsupport::addSolidSprite(engine.sprites(), "ball_red", 0xe02020);
    testsupport::addSolidSprite(engine.sprites(), "ball_green", 0x20c040);
    testsupport::addBeep(engine.sounds(), "pop", 0.1f);
    platform::sdl::Window window(inMemory());
    if (!window.open(engine)) GTEST_SKIP() << "no video driver";
    platform::registerGalleryScene(engine);
    engine.openScene("gallery");

    // A world sprite and an aim line over the gallery's camera, and a spent burst.
    platform::Object& ball = engine.create("Ball");
    ball.add<platform::SpriteRenderer>().sprite = "ball_green";
    ball.setPosition(platform::Vec2{0, -4});
    platform::Object& aim = engine.create("Aim");
    auto& line = aim.add<platform::LineRenderer>();
    line.points = {{-1, -4.5f}, {0, -3}, {1, -4.5f}};
    line.color = platform::Color::hex(0xffff00);
    line.width = 0.1f;
    auto& burst = aim.add<platform::ParticleBurst>();
    burst.play();

    std::string png = tempPng("drawing");
    ASSERT_TRUE(window.runAndScreenshot(3, png));
    platform::Image image = platform::sdl::readPng(png);
    if (const char* keep = std::getenv("KEEP_SCREENSHOT")) fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
    fs::remove(png);
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(hasColour(image, 0xe0, 0x20, 0x20)) << "gallery cell picture";
    EXPECT_TRUE(hasColour(image, 0x20, 0xc0, 0x40)) << "world sprite";
    EXPECT_TRUE(hasColour(image, 0xff, 0xff, 0x00)) << "aim line";
    EXPECT_GT(distinctColours(image), 6);
}

// A frame that would show what is on screen already is not presented; any change is, at once.
TEST(WindowDrawing, PresentsOnlyFramesThatChangeThePicture) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    testsupport::addSolidSprite(engine.sprites(), "ball_red", 0xe02020);
    platform::sdl::Window window(inMemory());
    if (!window.open(engine)) GTEST_SKIP() << "no video driver";
    engine.create("Main Camera").add<platform::Camera>().halfHeight = 5;
    platform::Object& ball = engine.create("Ball");
    ball.add<platform::SpriteRenderer>().sprite = "ball_red";
    platform::Object& canvas = engine.create("Canvas");
    canvas.add<platform::Canvas>();
    auto& label = engine.create("Score", &canvas).add<platform::Text>();
    label.text = "10";
    label.size = {200, 40};

    const float dt = platform::Engine::kHeadlessFrame;
    window.step(dt);
    const std::uint64_t first = window.presentedFrames();
    EXPECT_EQ(first, 1u);
    for (int i = 0; i < 10; ++i) window.step(dt);
    EXPECT_EQ(window.presentedFrames(), first) << "a still picture is not presented again";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"moved", [&] { ball.setPosition(platform::Vec2{0.5f, 0}); }},
        {"recoloured", [&] { ball.get<platform::SpriteRenderer>()->color = platform::Color::hex(0x808080); }},
        {"hidden", [&] { ball.setActive(false); }},
        {"text", [&] { label.text = "20"; }},
    };
    for (const Change& c : changes) {
        const std::uint64_t before = window.presentedFrames();
        c.apply();
        window.step(dt);
        EXPECT_EQ(window.presentedFrames(), before + 1) << c.what;
        window.step(dt);
        EXPECT_EQ(window.presentedFrames(), before + 1) << c.what << ", then still";
    }
}

// A text widget keeps what it was last drawn with: each change of what it shows or how must still
// reach the screen, and a text put back as it was looks as it did.
TEST(WindowDrawing, ATextDrawnAgainShowsEachChangeOfIt) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    platform::sdl::Window window(inMemory());
    if (!window.open(engine)) GTEST_SKIP() << "no video driver";
    platform::Object& canvas = engine.create("Canvas");
    canvas.add<platform::Canvas>();
    auto& label = engine.create("Label", &canvas).add<platform::Text>();
    label.text = "Level 12";
    label.size = {400, 80};
    auto drawn = [&] {
        window.step(platform::Engine::kHeadlessFrame);
        const auto texts = window.lastFrameTexts();
        return texts.size() == 1 ? texts[0] : platform::sdl::Window::DrawnText{};
    };
    const auto first = drawn();
    ASSERT_EQ(first.lines, "Level 12");
    label.text = "Level 13";
    EXPECT_EQ(drawn().lines, "Level 13");
    label.fontSize = 40;
    EXPECT_EQ(drawn().pixelSize, 40);
    label.bold = true;
    EXPECT_GT(drawn().drawn.width, first.drawn.width * 40 / 28) << "bold letters are wider";
    label.size = {90, 80};
    EXPECT_EQ(drawn().lines, "Level\n13") << "a narrower rect breaks the line";
    label.text = "Level 12";
    label.fontSize = 28;
    label.bold = false;
    label.size = {400, 80};
    const auto back = drawn();
    EXPECT_EQ(back.lines, first.lines);
    EXPECT_EQ(back.pixelSize, first.pixelSize);
    EXPECT_EQ(back.drawn.width, first.drawn.width);
}

// With the software renderer a frame in which a few things moved is drawn again only around each
// of them: the window must end up as if drawn whole, blending and all, and what joins the scene
// later must show.
TEST(WindowDrawing, AFrameDrawnAgainInPartsLooksAsIfDrawnWhole) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    testsupport::addSolidSprite(engine.sprites(), "red", 0xe02020);
    testsupport::addSolidSprite(engine.sprites(), "green", 0x20c040);
    testsupport::addSolidSprite(engine.sprites(), "blue", 0x2040e0);
    testsupport::addSolidSprite(engine.sprites(), "yellow", 0xf0e020);
    platform::sdl::Window window(inMemory());
    if (!window.open(engine)) GTEST_SKIP() << "no video driver";
    engine.create("Main Camera").add<platform::Camera>().background = platform::Color::hex(0x303030);
    auto sprite = [&](const char* picture, platform::Vec2 at, int order) -> platform::Object& {
        platform::Object& o = engine.create(picture);
        auto& s = o.add<platform::SpriteRenderer>();
        s.sprite = picture;
        s.order = order;
        o.setPosition(at);
        return o;
    };
    // Far apart corners, each under a half-clear square that blends over it.
    platform::Object& red = sprite("red", {-2.5f, 3}, 0);
    platform::Object& green = sprite("green", {2.5f, -3}, 0);
    sprite("blue", {-2.2f, 3.3f}, 1).get<platform::SpriteRenderer>()->color = {1, 1, 1, 0.5f};
    sprite("blue", {2.2f, -3.3f}, 1).get<platform::SpriteRenderer>()->color = {1, 1, 1, 0.5f};
    const float dt = platform::Engine::kHeadlessFrame;
    window.step(dt);

    // What the window shows against the same scene drawn whole: the pixels that differ.
    auto differsFromWhole = [&] {
        const platform::Image parts = window.shownPicture();
        std::string png = tempPng("parts");
        EXPECT_TRUE(window.runAndScreenshot(1, png));  // the same scene, drawn whole
        const platform::Image whole = platform::sdl::readPng(png);
        fs::remove(png);
        EXPECT_FALSE(parts.empty());
        EXPECT_EQ(parts.width, whole.width);
        EXPECT_EQ(parts.height, whole.height);
        if (parts.rgba.size() != whole.rgba.size()) return -1;
        int differing = 0;
        for (std::size_t i = 0; i < parts.rgba.size(); i += 4)
            differing += !std::equal(&parts.rgba[i], &parts.rgba[i] + 3, &whole.rgba[i]);
        return differing;
    };
    red.setPosition(platform::Vec2{-2.37f, 3.11f});
    green.setPosition(platform::Vec2{2.61f, -2.93f});
    window.step(dt);
    EXPECT_EQ(differsFromWhole(), 0) << "two moved";

    // Things that appear and go away change the list of what is drawn, before and after the rest.
    platform::Object& yellow = sprite("yellow", {0, 0}, 0);
    window.step(dt);
    EXPECT_TRUE(hasColour(window.shownPicture(), 0xf0, 0xe0, 0x20)) << "made after the first frames";
    EXPECT_EQ(differsFromWhole(), 0) << "one appeared";
    engine.remove(red);
    engine.remove(green);
    window.step(dt);  // they go at the end of this frame
    sprite("yellow", {-1.5f, 2.5f}, 2);
    yellow.setPosition(platform::Vec2{0.4f, -0.3f});
    window.step(dt);
    EXPECT_EQ(differsFromWhole(), 0) << "two gone, one more, one moved";
}

TEST(WindowScreenshot, AnUnknownRendererNamesThoseThereAre) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    platform::sdl::WindowOptions options = inMemory();
    options.renderer = "no-such-renderer";
    platform::sdl::Window window(options);
    EXPECT_FALSE(window.open(engine));
    ASSERT_FALSE(engine.logLines().empty());
    EXPECT_NE(engine.logLines().back().find("no-such-renderer"), std::string::npos);
    EXPECT_NE(engine.logLines().back().find("software"), std::string::npos);
}

// A landscape window shows a portrait field in its middle: the game sees only the field, the
// pointer lands where it points on it, and the sides are drawn over.
TEST(WindowDrawing, AWideWindowCentresAPortraitFieldAndMapsThePointerIntoIt) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    testsupport::addSolidSprite(engine.sprites(), "screenSide", 0x3050a0);
    platform::sdl::Window window(silentWindow(1280, 720));
    if (!window.open(engine)) GTEST_SKIP() << "no video driver";
    EXPECT_EQ(engine.input().screenWidth(), 540);
    EXPECT_EQ(engine.input().screenHeight(), 720);
    const platform::Vec2 corner = window.windowToScreen({370, 720}), middle = window.windowToScreen({640, 360});
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
    EXPECT_FLOAT_EQ(middle.x, 270);
    EXPECT_FLOAT_EQ(middle.y, 360);

    platform::Object& camera = engine.create("Main Camera");
    camera.add<platform::Camera>().background = platform::Color::hex(0x20c040);
    std::string png = tempPng("field");
    ASSERT_TRUE(window.runAndScreenshot(1, png));
    platform::Image image = platform::sdl::readPng(png);
    fs::remove(png);
    ASSERT_EQ(image.width, 1280);
    auto colourAt = [&](int x, int y) {
        const std::uint8_t* p = image.at(x, y);
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    };
    for (int x : {0, 369, 911, 1279}) EXPECT_EQ(colourAt(x, 360), 0x3050a0u) << x;
    for (int x : {371, 640, 909}) EXPECT_EQ(colourAt(x, 360), 0x20c040u) << x;
}

} // namespace

namespace {
struct TimedQuit final : platform::Behaviour {
    int frames = 0;
    double firedAt = -1;
    float firedDelta = 0;
    void update() override { ++frames; }
    platform::Routine quitAfter(double seconds) {
        co_await platform::wait(seconds);
        firedAt = engine().time().time();
        firedDelta = engine().time().frameDeltaTime();
        engine().quit();
    }
};
} // namespace

// Left still, the window sleeps from half a second in until the timer the game set, rather than
// waking a dozen times a second; the frame the timer's end brings has the time slept counted
// already and runs one frame's time, so what it starts begins at its beginning.
TEST(WindowPacing, AStillSceneSleepsTillItsTimerAndTheFrameAfterIsOneFrameLong) {
    platform::Engine engine{platform::Engine::headless()};
    engine.setLogQuiet(true);
    platform::sdl::Window window(inMemory());
    if (!window.open(engine)) GTEST_SKIP() << "no video driver";
    auto& timed = engine.create("Timer").add<TimedQuit>();
    timed.start(timed.quitAfter(2));
    const auto started = std::chrono::steady_clock::now();
    window.run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(timed.firedAt, 2.0);
    EXPECT_GE(wall, 1.9);
    EXPECT_NEAR(timed.firedDelta, engine.config().frameTime, 1e-6);
    EXPECT_LE(timed.frames, platform::FramePacer::kStillFrames + 5);
}
