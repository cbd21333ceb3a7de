// One drawn frame of a play screen: a long board of which about a third is in view, an aim line,
// and a HUD of images and changing texts. Uses the OpenGL renderer when a display is there (run
// under xvfb-run), else the offscreen driver and whatever renderer it can make.
#include "platform/sdl/window.h"
#include "platform/widget.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kColumns = 11;
constexpr int kRows = 70;             // 770 bubbles
constexpr float kSpacing = 0.45f;     // 22 rows of the 10-unit-high view: about 250 in view
constexpr float kBubble = 0.5f;

// Registers a recipe for the picture, not pixels: draw makes the image at the resolution it is
// asked for. It outlives this call, so it holds the colour by value.
void addBubbleSprite(platform::SpriteLibrary& library, const std::string& name, unsigned rgb) {
    platform::SpriteInfo info;
    info.name = name;
    info.size = {kBubble, kBubble};
    info.draw = [rgb](float ppu) {
        // The side follows the pixels per unit: 72 gives 36 pixels. It is never below 2, so the
        // radius is at least one pixel.
        int side = std::max(2, int(std::lround(ppu * kBubble)));
        platform::Image image(side, side);
        float r = float(side) / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Measured from the pixel's centre, hence the half, so the disc is symmetric in
                // the image.
                float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
                // Opacity falls from full to none over the outermost pixel of the radius. A pixel
                // centre half a pixel inside the rim gets 0.5, stored as alpha 127.
                float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                std::uint8_t* p = image.at(x, y);
                p[0] = std::uint8_t(rgb >> 16);
                p[1] = std::uint8_t(rgb >> 8);
                p[2] = std::uint8_t(rgb);
                p[3] = std::uint8_t(edge * 255);
            }
        return image;
    };
    library.add(std::move(info));
}

// Members are destroyed in reverse order, so the window goes before the engine it was opened on.
// score points at a widget in the engine and stays null until open() has succeeded.
struct Scene {
    platform::Engine engine{platform::Engine::headless()};
    std::unique_ptr<platform::sdl::Window> window;
    platform::Text* score = nullptr;

    bool open() {
        engine.setLogQuiet(true);
        const char* colours[] = {"ball_red", "ball_blue", "ball_green", "ball_yellow", "ball_violet"};
        const unsigned rgb[] = {0xe03030, 0x3070e0, 0x30c050, 0xe0d030, 0xa040d0};
        for (int i = 0; i < 5; ++i) addBubbleSprite(engine.sprites(), colours[i], rgb[i]);
        platform::sdl::WindowOptions options;
        // Waiting for the display's refresh would otherwise set the frame time.
        options.vsync = false;
        options.sound = false;
        if (!std::getenv("DISPLAY")) options.videoDriver = "offscreen";
        window = std::make_unique<platform::sdl::Window>(options);
        // Nothing has been put in the scene at this point, so a caller must not draw or use score
        // after false.
        if (!window->open(engine)) return false;

        engine.create("Main Camera").add<platform::Camera>().halfHeight = 5;
        platform::Object& board = engine.create("-Ball");
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                platform::Object& b = engine.create("ball", &board);
                auto& s = b.add<platform::SpriteRenderer>();
                // One column on moves the index by 3 modulo 5, so bubbles side by side in a row
                // never share a sprite.
                s.sprite = colours[(row * 7 + col * 3) % 5];
                s.sortingLayer = "MiddleGround";
                float x = (float(col) - 5) * kSpacing + (row % 2 ? kSpacing / 2 : 0);
                // Row 0 is at y = -5 and row 69 at 26.05, far above a view 10 units high, which
                // leaves the renderer many bubbles to cull.
                b.setPosition(platform::Vec2{x, -5 + float(row) * kSpacing});
            }
        platform::Object& aim = engine.create("AimLine");
        auto& line = aim.add<platform::LineRenderer>();
        // A sine curve from y = -4 to 3.8, so the line has 39 segments that bend rather than one
        // straight stroke.
        for (int i = 0; i < 40; ++i) line.points.push_back({std::sin(float(i) * 0.1f) * 2, -4 + float(i) * 0.2f});
        line.width = 0.06f;

        platform::Object& canvas = engine.create("Canvas");
        canvas.add<platform::Canvas>();
        for (int i = 0; i < 10; ++i) {
            platform::Object& o = engine.create("Icon", &canvas);
            auto& image = o.add<platform::ImageWidget>();
            image.sprite = colours[i % 5];
            image.setAnchor({0, 1});
            image.size = {44, 44};
            image.setAnchoredPosition({30 + 50 * float(i), -40});
        }
        const char* labels[] = {"Moves", "Target", "Level 12", "Best", "Combo x3"};
        for (int i = 0; i < 5; ++i) {
            platform::Object& o = engine.create(labels[i], &canvas);
            auto& t = o.add<platform::Text>();
            t.text = labels[i];
            t.setAnchor({0.5f, 0});
            t.size = {300, 40};
            t.outlineWidth = 2;
            // Labels 40 high are placed 45 apart, so they don't cover each other.
            t.setAnchoredPosition({0, 40 + 45 * float(i)});
        }
        platform::Object& s = engine.create("Scores", &canvas);
        // Kept so that the benchmark can change this text before each timed frame.
        score = &s.add<platform::Text>();
        score->setAnchor({0.5f, 1});
        score->size = {300, 60};
        score->fontSize = 40;
        score->bold = true;
        score->setAnchoredPosition({0, -100});
        return true;
    }
};

void BM_PlayScreenFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("no window could be opened");
        // The loop must not run after a failed open: score is still null.
        return;
    }
    scene.window->drawOnly();  // warm-up: textures and fonts are made here
    int points = 0;
    for (auto _ : state) {
        points += 10;
        scene.score->text = std::to_string(points);  // a fresh text texture every frame, as in play
        scene.window->drawOnly();
    }
    // These figures are from the last frame alone. The bubbles do not move, so their share is the
    // same in each frame.
    auto stats = scene.window->lastFrameStats();
    state.counters["sprites"] = stats.sprites;
    state.counters["culled"] = stats.culled;
    // Names the driver and renderer in the result, since times from different ones cannot be
    // compared.
    state.SetLabel(scene.window->videoDriver() + "/" + scene.window->rendererName());
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace
