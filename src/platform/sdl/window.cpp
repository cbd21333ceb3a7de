#include "platform/sdl/window.h"

#include "platform/sdl/mixerOutput.h"
#include "platform/files.h"
#include "platform/pacing.h"
#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include "platform/files.h"
#include "platform/store.h"
#include "platform/web/web.h"
#include "platform/widget.h"

#include <cstdio>
#include <string_view>

#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <filesystem>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

namespace platform::sdl {

namespace {
constexpr float kLongestFrame = 0.1f;  // a hitch (a drag of the window, a slow disk) counts as this much
constexpr float kBaseDpi = 160;        // what SDL reports nothing better than
bool g_open = false;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes a screenful of its own errors to stderr when a machine has no sound card, before SDL
// can tell us so. SDL loads the library by name; loading it first hands SDL the same copy, with
// its error handler already quietened. The handle stays open for the run, as SDL's does.
void silenceAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
#endif
}
} // namespace

struct Window::Impl {
    WindowOptions options;
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    std::string driver, rendererName;
    bool videoStarted = false, ttfStarted = false;
    bool hidden = false;
    bool accelerated = false;
    bool redrawNeeded = true;  // the window's pixels are not known to hold the last frame
    bool drawn = false;        // this frame was drawn and waits to be presented
    bool unforeseen = false;   // this frame drew a change the engine did not foresee
    std::uint64_t presented = 0;
    std::vector<SDL_Rect> drawnParts;  // scratch for present()
    FramePacer pacer;
    int pixelWidth = 0, pixelHeight = 0;
    // The game's part of the window: all of it, or a centred portrait strip in a wide window.
    SDL_Rect field{0, 0, 0, 0};
    // The first touch drives the pointer; later fingers are ignored until it lifts.
    std::string screenshotPath;
    bool screenshotSaved = false;

    ~Impl();
    bool startVideo();
    bool createWindow();
    bool createRenderer();
    void startSound();
    void updateSize();
    // Handles the events waiting; whether there were any.
    bool pollEvents();
    void waitUntil(double due);
    // The time of the frame that follows `elapsed` seconds after the last. A sleep had nothing due
    // in it but what ends it: its time goes to the clocks at once, and the frame after it runs one
    // frame's time, so that what it starts (a window opening on a tap) begins at its start rather
    // than a sleep's length into it.
    float frameTimeAfter(double elapsed, bool slept);
    void handle(const SDL_Event& e);
    void setHidden(bool h);
    Vec2 fromWindow(float x, float y) const;
    // A touch point (0..1 across the window) as the game sees it.
    Vec2 fromTouch(float x, float y) const {
        return {x * float(pixelWidth) - float(field.x), (1 - y) * float(pixelHeight)};
    }
    void drawFrame(Engine& e);
    void present();
    void saveScreenshot();
#ifdef __EMSCRIPTEN__
    double lastFrameAt = 0;  // seconds, on the page's clock
    void runInBrowser();
    void browserFrame();
    void leaveInBrowser();
    std::string answer;
    const char* query(std::string_view request);
    std::string pagePlace(const Object& o) const;
#endif
};

Window::Impl::~Impl() {
    if (engine) {
        engine->setRenderer(nullptr);
        engine->audio().setOutput(nullptr);  // back to silence before the mixer goes
    }
    painter.reset();
    if (ttfStarted) TTF_Quit();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_Quit();
    g_open = false;
}

bool Window::Impl::startVideo() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (!options.videoDriver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        videoStarted = true;
        return true;
    }
    std::string first = SDL_GetError();
    // No display: draw into memory instead.
    for (const char* name : {"offscreen", "dummy"}) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            videoStarted = true;
            return true;
        }
    }
    engine->warn("no video: " + first);
    return false;
}

bool Window::Impl::createWindow() {
    // Game controllers play too; without the subsystem the game plays on without them.
    if (!options.hidden) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = options.width, height = options.height;
    // Made as large as the display from the start: with no window manager to grant fullscreen
    // (Xvfb, kiosks) the window would otherwise keep its first size while SDL reports the
    // display's, and the game would be drawn for a screen it does not have.
    SDL_Rect display;
    if (options.fullscreen && SDL_GetDisplayBounds(0, &display) == 0) {
        x = display.x;
        y = display.y;
        width = display.w;
        height = display.h;
    }
    window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!window) {
        engine->warn(std::string("no window: ") + SDL_GetError());
        return false;
    }
    if (!createRenderer()) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) rendererName = info.name;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

namespace {
// What the GL driver of the current context calls itself; empty when there is none.
std::string currentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    if (!SDL_GL_GetCurrentContext()) return {};
    if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
        if (const unsigned char* text = getString(kGlRenderer)) return reinterpret_cast<const char*>(text);
    return {};
}

// What the GL driver calls itself, from a throwaway context; empty when there is no GL.
std::string glRendererName() {
#ifdef __EMSCRIPTEN__
    return {};  // the page's one canvas is the window: a probe would take it over; WebGL is the card's
#endif
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        name = currentGlRenderer();
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

// GL drawn by the CPU: every frame costs its threads far more than SDL's own software renderer.
bool drawnByTheCpu(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

// On Linux, GL reaches a graphics card through a render node; with none, GL would be Mesa drawing on
// the CPU, and asking it (loading LLVM) would cost some 80 MiB for nothing.
bool gpuRenderNode(const std::string& videoDriver) {
    if (videoDriver != "x11" && videoDriver != "wayland" && videoDriver != "offscreen" && videoDriver != "KMSDRM")
        return true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

std::string renderDriverNames() {
    std::string names;
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    }
    return names;
}
} // namespace

namespace {
SDL_Renderer* softwareRenderer(SDL_Window* window) {
    // The window's own pixels (shared memory under X11), not a texture of a GL renderer that SDL
    // would otherwise probe for, loading the GL driver just to ask it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
} // namespace

bool Window::Impl::createRenderer() {
#ifdef __EMSCRIPTEN__
    const Uint32 vsync = 0;  // the browser paces the frames itself (runInBrowser)
#else
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
#endif
    std::string wanted = options.renderer;
    if (!wanted.empty()) {
        int index = -1;
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n && index < 0; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && wanted == info.name) index = i;
        }
        if (index < 0) {
            engine->warn("no renderer named \"" + wanted + "\"; this machine has: " + renderDriverNames());
            return false;
        }
        renderer = wanted == "software" ? softwareRenderer(window) : SDL_CreateRenderer(window, index, vsync);
        if (!renderer) engine->warn("renderer \"" + wanted + "\" could not start: " + SDL_GetError());
        accelerated = renderer && wanted != "software";
        return renderer != nullptr;
    }
    // The dummy driver draws only with the software renderer; the offscreen one may lack EGL.
    if (driver != "dummy" && gpuRenderNode(driver) && !drawnByTheCpu(glRendererName())) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        accelerated = renderer != nullptr;
    }
    if (!renderer) renderer = softwareRenderer(window);
    if (!renderer) engine->warn(std::string("no renderer: ") + SDL_GetError());
    return renderer != nullptr;
}

void Window::Impl::startSound() {
    if (!options.sound) return;
    if (engine->logQuiet()) silenceAlsa();
    std::unique_ptr<MixerOutput> output;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) output = std::make_unique<MixerOutput>();
    if (!output || !output->isOpen()) {
        engine->log(std::string("sound: ") + SDL_GetError());
        engine->warn("no sound device, playing silently");
        return;
    }
    engine->audio().setOutput(std::move(output));
}

void Window::Impl::updateSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
    pixelWidth = w;
    pixelHeight = h;
    int logicalW = 0, logicalH = 0;
    SDL_GetWindowSize(window, &logicalW, &logicalH);
    float density = logicalW > 0 ? float(w) / float(logicalW) : 1;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    float dpi = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi * density
                                                                                                      : kBaseDpi * density;
    // A window wider than the game's widest screen shows it in its middle, the sides decorated.
    Input& in = engine->input();
    in.setWindow(w, h, dpi);
    field = SDL_Rect{in.fieldLeft(), 0, in.screenWidth(), h};
    painter->setViewport(in.screenWidth() < w ? field : SDL_Rect{0, 0, 0, 0}, options.sidesSprite);
}

namespace {
std::optional<Key> playingKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_s: return Key::S;
    default: return std::nullopt;
    }
}

// A, B and X as Return, Escape and Tab; the pad as the arrows.
std::optional<Key> controllerKey(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::Return;
    case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_X: return Key::Tab;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}

// The left stick held over a third of its way to a side is that arrow held.
void stickMoved(Input& in, SDL_GameControllerAxis axis, Sint16 value) {
    constexpr int kDeadZone = 32767 / 3;
    auto hold = [&in](Key key, bool down) {
        if (down == in.held(key)) return;
        if (down) in.keyDown(key);
        else in.keyUp(key);
    };
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        hold(Key::Left, value < -kDeadZone);
        hold(Key::Right, value > kDeadZone);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        hold(Key::Up, value < -kDeadZone);
        hold(Key::Down, value > kDeadZone);
    }
}
} // namespace

Vec2 Window::Impl::fromWindow(float x, float y) const {
    int lw = 0, lh = 0;
    SDL_GetWindowSize(window, &lw, &lh);
    float sx = lw > 0 ? float(pixelWidth) / float(lw) : 1, sy = lh > 0 ? float(pixelHeight) / float(lh) : 1;
    return {x * sx - float(field.x), float(pixelHeight) - y * sy};
}

void Window::Impl::setHidden(bool h) {
    if (hidden == h) return;
    hidden = h;
    engine->setApplicationPaused(h);
}

void Window::Impl::handle(const SDL_Event& e) {
    Input& in = engine->input();
    switch (e.type) {
    case SDL_QUIT: engine->quit(); break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: setHidden(true); break;
    case SDL_APP_DIDENTERFOREGROUND:
        setHidden(false);
        redrawNeeded = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            redrawNeeded = true;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: updateSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setHidden(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: setHidden(false); break;
        default: break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: redrawNeeded = true; break;  // the picture the painter kept is gone
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (const std::optional<Key> key = playingKey(e.key.keysym.sym)) in.keyDown(*key);
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            engine->back();
        } else if (e.key.keysym.sym >= SDLK_SPACE && e.key.keysym.sym < 127) {
            in.keyDown(char(e.key.keysym.sym));
        }
        break;
    case SDL_KEYUP:
        if (const std::optional<Key> key = playingKey(e.key.keysym.sym)) in.keyUp(*key);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const std::optional<Key> key = controllerKey(SDL_GameControllerButton(e.cbutton.button))) {
            if (e.type == SDL_CONTROLLERBUTTONUP) in.keyUp(*key);
            else if (*key == Key::Escape) engine->back();
            else in.keyDown(*key);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        stickMoved(in, SDL_GameControllerAxis(e.caxis.axis), e.caxis.value);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            in.pointerDown(fromWindow(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            in.pointerUp(fromWindow(float(e.button.x), float(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.pointerMove(fromWindow(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_FINGERDOWN:
        in.touchDown(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        in.touchMove(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        in.touchUp(e.tfinger.fingerId, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
    default: break;
    }
}

bool Window::Impl::pollEvents() {
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handle(e);
        any = true;
    }
    return any;
}

float Window::Impl::frameTimeAfter(double elapsed, bool slept) {
    if (!slept) return std::clamp(float(elapsed), 0.0f, kLongestFrame);
    const float dt = std::min(float(pacer.period()), float(std::max(0.0, elapsed)));
    engine->passIdle(elapsed - double(dt));
    return dt;
}

// Sleeps in the event wait until `due` (seconds on the performance counter; infinity: until an
// event), handling what comes. SDL's wait blocks on the display connection. At the full rate the
// frame runs when its time is up, seeing the input as it would after a poll; when idle, the first
// event starts it at once.
void Window::Impl::waitUntil(double due) {
    const double freq = double(SDL_GetPerformanceFrequency());
    constexpr double kLongestWait = 1e6;  // milliseconds SDL is asked to wait at once
    for (;;) {
        const double now = double(SDL_GetPerformanceCounter()) / freq;
        // Whole milliseconds, rounded up: a frame starts up to one late, never spinning for it.
        const double left = std::ceil((due - now) * 1000);
        if (left <= 0 || engine->quitRequested()) return;
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, int(std::min(left, kLongestWait)))) continue;
        handle(e);
        if (pacer.idle()) {
            pacer.wake(now);
            return;
        }
    }
}

void Window::Impl::drawFrame(Engine& e) {
    unforeseen = false;
    if (hidden) return;
    const bool changed = painter->record(e);
    if (!changed && !redrawNeeded && screenshotPath.empty()) return;  // the screen shows it already
    unforeseen = !changed || !painter->changeForeseen(e);
    // After an expose or a resize, and for a screenshot, every pixel is drawn.
    painter->play(redrawNeeded || !screenshotPath.empty());
    drawn = true;
    redrawNeeded = false;
    if (!screenshotPath.empty()) saveScreenshot();  // before present: the back buffer is undefined after
}

void Window::Impl::present() {
    if (hidden || !drawn) return;
    // The software renderer draws straight into the window's pixels: when only parts of them were
    // drawn again, only those parts are sent to the screen.
    if (painter->takeDrawnParts(drawnParts) && SDL_RenderFlush(renderer) == 0 &&
        SDL_UpdateWindowSurfaceRects(window, drawnParts.data(), int(drawnParts.size())) == 0) {
        drawn = false;
        ++presented;
        return;
    }
    SDL_RenderPresent(renderer);
    drawn = false;
    ++presented;
}

Image Window::shownPicture() const {
    const Impl& w = *m_impl;
    Image out(w.pixelWidth, w.pixelHeight);
    if (out.empty() || SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w.pixelWidth * 4) != 0)
        return {};
    return out;
}

void Window::Impl::saveScreenshot() {
    std::string path = std::exchange(screenshotPath, {});
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
        IMG_SavePNG(s, path.c_str()) == 0) {
        screenshotSaved = true;
    } else {
        engine->warn("screenshot not saved to " + platform::printable(path, 200) + ": " + SDL_GetError());
    }
    SDL_FreeSurface(s);
}

// ---- Window ------------------------------------------------------------------------------------

Window::Window(WindowOptions options) : m_impl(std::make_unique<Impl>()) { m_impl->options = std::move(options); }

Window::~Window() = default;

bool Window::open(Engine& engine) {
    assert(!g_open && "one SDL window per process");
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // Pictures, their copies and the canvases they are painted on come and go by the megabyte.
    // glibc would raise its threshold for mapping such blocks apart after the first is freed, and
    // from then on keep them in its heaps (a painting thread's among them) when freed: a window
    // that once opened would hold its megabytes for the rest of the run. Kept at a fixed size,
    // every large block goes back to the system when freed.
    constexpr int kMapApartBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMapApartBytes);
#endif
    Impl& w = *m_impl;
    w.engine = &engine;
    w.pacer = FramePacer(double(engine.config().frameTime));
    if (!w.startVideo()) return false;
    g_open = true;
    if (!w.createWindow()) return false;
    if (TTF_Init() == 0) w.ttfStarted = true;
    else engine.warn(std::string("no fonts: ") + TTF_GetError());
    // A GL drawn by the CPU (asked for by name) pays for every pixel of every frame: the painter
    // keeps the picture and draws again only what changed.
    const bool cpuGl = w.accelerated && (w.rendererName == "opengl" || w.rendererName == "opengles2") &&
                       drawnByTheCpu(currentGlRenderer());
    w.painter = std::make_unique<Painter>(w.renderer, cpuGl);
    w.updateSize();
    w.startSound();
    engine.setRenderer([this](Engine& e) { m_impl->drawFrame(e); });
    return true;
}

bool Window::isOpen() const { return m_impl->renderer != nullptr; }
const std::string& Window::videoDriver() const { return m_impl->driver; }
const std::string& Window::rendererName() const { return m_impl->rendererName; }

void Window::step(float dt) {
    Impl& w = *m_impl;
    w.pollEvents();
    if (w.engine->quitRequested()) return;
    w.engine->frame(dt);
    w.present();
}

void Window::drawOnly() {
    Impl& w = *m_impl;
    w.painter->draw(*w.engine);
    w.drawn = true;
    w.present();
}

std::uint64_t Window::presentedFrames() const { return m_impl->presented; }

Vec2 Window::windowToScreen(Vec2 windowPoint) const { return m_impl->fromWindow(windowPoint.x, windowPoint.y); }

Window::DrawStats Window::lastFrameStats() const {
    if (!m_impl->painter) return {};
    const Painter::Stats& s = m_impl->painter->stats();
    return {s.sprites, s.culled, s.widgets, s.texts};
}

#ifdef __EMSCRIPTEN__
// A page may not block: the browser calls a frame whenever it is about to paint (60 a second, or
// the screen's own rate), and calls none while the page is hidden. run() never returns; the
// engine and this window live on, as the frame needs them.
void Window::Impl::runInBrowser() {
    // Leaving the page or hiding it may be the player's last act: what the store holds is copied
    // to the browser now, not only at the end of the next frame, which may never come.
    emscripten_set_visibilitychange_callback(this, false,
        [](int, const EmscriptenVisibilityChangeEvent* e, void* data) -> EM_BOOL {
            if (e->hidden) static_cast<Impl*>(data)->engine->store().flush();
            return false;
        });
    emscripten_set_beforeunload_callback(this, [](int, const void*, void* data) -> const char* {
        static_cast<Impl*>(data)->engine->store().flush();
        return nullptr;
    });
    EM_ASM({ Module.gameWindow = $0; }, this);
    lastFrameAt = emscripten_get_now() / 1000 - double(engine->config().frameTime);
    pacer.restart(lastFrameAt);
    emscripten_set_main_loop_arg([](void* data) { static_cast<Impl*>(data)->browserFrame(); }, this, 0, true);
}

// The page's frames come at the screen's rate whatever the game does: once the pacer slows down, a
// page frame with no event before the next thing is due passes without a game frame, as the
// desktop window's sleep would, and the time of a sleep goes to the clocks at once.
void Window::Impl::browserFrame() {
    const bool events = pollEvents();
    if (engine->quitRequested()) return leaveInBrowser();
    const double t = emscripten_get_now() / 1000;
    if (hidden) {
        lastFrameAt = t;
        pacer.restart(t);
        return;
    }
    if (pacer.idle() && !events && t < pacer.due()) return;
    const float dt = frameTimeAfter(t - lastFrameAt, pacer.asleep());
    if (events) pacer.wake(t);
    lastFrameAt = t;
    engine->frame(dt);
    present();
    pacer.frameDone(t, emscripten_get_now() / 1000, unforeseen, engine->activity(), engine->time().time());
    if (engine->quitRequested()) leaveInBrowser();
}

// Where an object shows on the page, as "x":..,"y":.. in CSS pixels from the canvas' top left.
std::string Window::Impl::pagePlace(const Object& o) const {
    Vec2 screen;
    if (auto* w = o.get<Widget>()) {
        const Rect r = w->screenRect();
        screen = {r.x + r.width / 2, r.y + r.height / 2};
    } else {
        screen = engine->worldToScreen(o.position().xy());
    }
    // The window-to-screen mapping is a scale and a shift on each axis: undone from two points.
    const Vec2 origin = fromWindow(0, 0), unit = fromWindow(1, 1);
    const float x = (screen.x - origin.x) / (unit.x - origin.x), y = (screen.y - origin.y) / (unit.y - origin.y);
    char place[96];
    std::snprintf(place, sizeof place, "\"x\":%.1f,\"y\":%.1f", double(x), double(y));
    return place;
}

// What the page's smoke test asks of the running game, as a player would see it: "scene" (and the
// screen's size as the game has it), "at PATH" (where an object or widget is on the page and its
// text), "tagged TAG" (where the active objects of a tag are), "int KEY" (a stored number). The
// answer is JSON, valid until the next question.
const char* Window::Impl::query(std::string_view request) {
    const std::size_t space = request.find(' ');
    const std::string_view verb = request.substr(0, space);
    const std::string arg(space == std::string_view::npos ? std::string_view{} : request.substr(space + 1));
    if (verb == "scene") {
        const Input& in = engine->input();
        answer = "{\"scene\":" + jsonText(engine->scene().name()) + ",\"width\":" + std::to_string(in.screenWidth()) +
                 ",\"height\":" + std::to_string(in.screenHeight()) + "}";
    } else if (verb == "int") {
        answer = "{\"value\":" + std::to_string(engine->store().getInt(arg, -1)) + "}";
    } else if (verb == "at") {
        Object* o = engine->findPath("Canvas/" + arg);
        if (!o) o = engine->findPath(arg);
        if (!o) o = engine->find(arg);
        auto* text = o ? o->get<Text>() : nullptr;
        answer = !o ? "{\"found\":false}"
                    : std::string("{\"found\":true,\"active\":") + (o->activeInHierarchy() ? "true" : "false") + "," +
                          pagePlace(*o) + ",\"text\":" + jsonText(text ? text->text : "") + "}";
    } else if (verb == "tagged") {
        answer = "{\"objects\":[";
        for (const Object* o : engine->findAllWithTag(arg))
            answer += (answer.back() == '[' ? "{" : ",{") + pagePlace(*o) + "}";
        answer += "]}";
    } else {
        answer = "{\"error\":\"unknown question\"}";
    }
    return answer.c_str();
}

// A page cannot close itself: the game stops, its store kept, and the page says goodbye and
// offers to play again.
void Window::Impl::leaveInBrowser() {
    engine->store().flush();
    emscripten_cancel_main_loop();
    web::showGoodbye();
}
#endif

std::vector<Window::DrawnText> Window::lastFrameTexts() const {
    std::vector<DrawnText> out;
    if (!m_impl->painter) return out;
    for (const Painter::DrawnText& t : m_impl->painter->drawnTexts()) out.push_back({t.object, t.drawn, t.box, t.lines, t.pixelSize});
    return out;
}

void Window::run() {
    Impl& w = *m_impl;
#ifdef __EMSCRIPTEN__
    w.runInBrowser();
    return;
#endif
    const double freq = double(SDL_GetPerformanceFrequency());
    auto now = [freq] { return double(SDL_GetPerformanceCounter()) / freq; };
    double last = now();
    w.pacer.restart(last);
    const float period = float(w.pacer.period());
    float dt = period;
    while (!w.engine->quitRequested()) {
        w.pollEvents();
        if (w.engine->quitRequested()) break;
        if (w.hidden) {
            // Nothing runs in the background (the game was told it is paused): wait for the
            // event that brings the window back.
            SDL_Event e;
            if (SDL_WaitEvent(&e)) w.handle(e);
            last = now();
            w.pacer.restart(last);
            dt = period;
            continue;
        }
        const double started = now();
        w.engine->frame(dt);
        w.present();
        // Vsync may be missing (Xvfb, some drivers), faster than 60 Hz, or not waited for at all
        // when nothing was presented: the pacer keeps the period.
        w.pacer.frameDone(started, now(), w.unforeseen, w.engine->activity(), w.engine->time().time());
        const bool asleep = w.pacer.asleep();
        w.waitUntil(w.pacer.due());
        const double t = now();
        dt = w.frameTimeAfter(t - last, asleep);
        last = t;
    }
}

bool Window::runAndScreenshot(int frames, const std::string& pngPath) {
    Impl& w = *m_impl;
    frames = std::max(frames, 1);
    w.screenshotSaved = false;
    for (int i = 0; i < frames && !w.engine->quitRequested(); ++i) {
        if (i == frames - 1) w.screenshotPath = pngPath;
        step(w.engine->config().frameTime);
    }
    if (!w.screenshotSaved) {
        // Quit early or hidden on the last frame: draw what there is.
        w.screenshotPath = pngPath;
        bool wasHidden = std::exchange(w.hidden, false);
        w.drawFrame(*w.engine);
        w.drawn = false;  // saved, not shown
        w.hidden = wasHidden;
    }
    w.screenshotPath.clear();
    return w.screenshotSaved;
}

Image readPng(const std::string& path) {
    Image out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    out = Image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch,
                    std::size_t(rgba->w) * 4, out.at(0, y));
    SDL_FreeSurface(rgba);
    return out;
}

bool writePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace platform::sdl

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* bubbles_query(platform::sdl::Window::Impl* window, const char* request) {
    return window->query(request);
}
#endif
