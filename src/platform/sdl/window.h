#pragma once
// The SDL2 backend: a window (or an offscreen surface), its renderer, pointer input and sound.
// This header shows no SDL type, so the app can hold a window without seeing SDL.
//
// Drivers: the system's video driver when there is a display; with none, the offscreen driver,
// then the dummy driver, both with the software renderer. Renderer: the accelerated one when the GL
// driver runs on a graphics card; SDL's software renderer when GL would be drawn by the CPU
// (llvmpipe and its kin, as under Xvfb), where it costs about half the CPU time per frame. SDL is started by open() and shut down
// by the destructor; one Window per process, and the engine it opened on must outlive it.
#include "platform/engine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

struct WindowOptions {
    int width = 540;   // logical window size; the drawing surface may have more pixels (high dpi)
    int height = 960;
    bool fullscreen = false;
    bool sound = true;
    bool vsync = true;
    // An SDL render driver by name ("software", "opengl", "opengles2"...); empty chooses as above.
    std::string renderer;
    bool hidden = false;          // no visible window (screenshots, benchmarks)
    std::string videoDriver;      // empty: the system's choice; "offscreen" or "dummy" to draw in memory
    std::string title = "Bubbles";
    std::string sidesSprite = "screenSide";  // tiled down the sides beside the field
};

class Window {
public:
    explicit Window(WindowOptions options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its renderer and hooks them into the engine (drawing at frame step 7,
    // sound output, screen size). False, with one log line, when no window or renderer can be made
    // (or the renderer asked for is not on this machine: the line names those that are).
    bool open(Engine& engine);
    bool isOpen() const;
    const std::string& videoDriver() const;
    const std::string& rendererName() const;

    // Escape and the back key call Engine::back(); closing the window quits.
    // Runs frames until the engine is asked to quit or the window is closed: 60 a second, frame
    // time measured and clamped on hitches; nothing runs or is drawn while hidden or in the
    // background. Between frames the loop sleeps in the event wait, and a frame that would show
    // the same picture as the one on screen is neither drawn nor presented.
    void run();
    // Runs exactly `frames` frames of 1/60 s each (as fast as it can), then saves the last frame as a
    // PNG. False, with one log line, if the file could not be written.
    bool runAndScreenshot(int frames, const std::string& pngPath);
    // One frame of dt seconds: events, engine frame, present.
    void step(float dt);
    // Draws the engine's current state without running a frame (benchmarks).
    void drawOnly();
    // Where the game sees a mouse event at a point of the window (logical pixels, from the top
    // left): screen pixels of the game's field, from its bottom left.
    Vec2 windowToScreen(Vec2 windowPoint) const;
    // What the last drawn frame held.
    struct DrawStats {
        int sprites = 0;  // drawn
        int culled = 0;   // outside the view
        int widgets = 0;
        int texts = 0;
    };
    DrawStats lastFrameStats() const;
    // Each text of the last drawn frame as it was fitted to its rect: where its letters went and
    // its rect (screen pixels from the bottom left), its lines and its pixel size.
    struct DrawnText {
        Ref<Object> object;
        Rect drawn, box;
        std::string lines;
        int pixelSize = 0;
    };
    std::vector<DrawnText> lastFrameTexts() const;
    // Frames put on screen since the window opened; a still picture adds none.
    std::uint64_t presentedFrames() const;
    // The window's pixels as they are now (straight RGBA, rows top to bottom): with the software
    // renderer, what is on screen.
    Image shownPicture() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Reads a PNG file into straight RGBA (rows top to bottom); an empty image if it cannot be read.
Image readPng(const std::string& path);
// Writes straight RGBA as a PNG; false if the file could not be written.
bool writePng(const Image& image, const std::string& path);

} // namespace platform::sdl
