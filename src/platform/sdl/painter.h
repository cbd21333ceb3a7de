#pragma once
// Draws the engine's rendering model and widgets with an SDL renderer. Backend-internal.
//
// Textures are made from the sprite library at the density they are shown at (in steps of about
// 1.4x, so a scale tween does not remake them every frame) and from text with SDL2_ttf; both caches
// drop what has not been drawn for a few seconds. The software renderer's copies at the exact size
// drawn are held to a budget in bytes, those drawn longest ago going first.
//
// A frame is first recorded as a list of draw commands, then played to the renderer. A frame whose
// list equals the last one played shows nothing new: the window need not draw or present it, which
// is what lets a still screen cost next to nothing.
#include "platform/engine.h"
#include "platform/widget.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform::sdl {

class Painter {
public:
    // `keepPicture`: with an accelerated renderer, keep the picture in a texture and draw again only
    // what changed (see m_target); the software renderer always draws only what changed.
    explicit Painter(SDL_Renderer* renderer, bool keepPicture = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears and draws one frame: the world through the main camera, then the canvases.
    void draw(Engine& engine) {
        record(engine);
        play(true);
    }
    // Records what a frame would draw; true when it differs from the last frame played (or when
    // nothing was played yet).
    bool record(Engine& engine);
    // Draws the last recorded frame: `whole`, or (with the software renderer) only where it
    // differs from the frame played before, the rest of the window still showing that one.
    void play(bool whole);
    // Whether every difference of the last recorded frame from the last one played is one the
    // engine foresaw (Engine::changeForeseen of the object drawn); false when nothing was played.
    bool changeForeseen(const Engine& engine) const;
    // The parts of the window drawn since the last call, when only parts were (software renderer):
    // all the window needs to send to the screen. False when the whole window must go.
    bool takeDrawnParts(std::vector<SDL_Rect>& parts);
    // The part of the output the game is drawn in (the whole output when w is 0); the rest, at the
    // sides, shows the sprite `sides` tiled down them.
    void setViewport(SDL_Rect viewport, std::string sides);

    struct Stats {
        int sprites = 0;
        int culled = 0;
        int widgets = 0;
        int texts = 0;
    };
    const Stats& stats() const { return m_stats; }
    // Each text drawn in the last recorded frame: where its letters went (screen pixels, origin at
    // the bottom left, as widget rects), its own rect, and the lines and size it was fitted to.
    struct DrawnText {
        Ref<Object> object;
        Rect drawn, box;
        std::string lines;
        int pixelSize = 0;
    };
    const std::vector<DrawnText>& drawnTexts() const { return m_drawnTexts; }

private:
    struct Texture {
        // With the software renderer a sprite's own texture is made only when it is drawn as it
        // is: most are drawn from their exact-size copies, and a third copy of each picture would
        // only take memory.
        mutable SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t serial = 0;  // never reused, unlike the address of a remade texture
        // Kept for the software renderer's exact-size copies. A sprite drawn at one size only lets
        // its picture go once that copy is made, and paints it again (the same pixels) from
        // `source` at `density` should another size or its own texture be asked for; from then on
        // the picture is kept.
        mutable std::shared_ptr<const Image> pixels;
        const SpriteInfo* source = nullptr;
        float density = 0;
        mutable int copies = 0;
        mutable std::uint64_t pictureUsed = 0;  // the frame `pixels` was last copied from
        bool opaque = false;                  // every pixel's alpha is full (software renderer only)
    };
    // One renderer call. Plain values only, so two frames compare field by field.
    struct Command {
        enum Kind : std::uint8_t { Copy, CopyEx, Geometry, Fill } kind = Copy;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        bool hasSource = false;
        bool opaque = false;  // of the texture: a plain copy needs no blending
        std::uint8_t flip = SDL_FLIP_NONE;
        SDL_Color tint{255, 255, 255, 255};
        SDL_Rect source{};
        SDL_FRect target{};
        SDL_FPoint pivot{};
        double angle = 0;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        const Object* owner = nullptr;  // the object it draws, if any; not compared
        bool operator==(const Command& other) const;  // its vertices aside
    };
    struct Frame {
        SDL_Color clear{0, 0, 0, 255};
        // A letterboxed frame: the commands before `sideCommands` tile the sides in output
        // coordinates, the rest draw inside `viewport` (w 0: no letterbox, the whole output).
        SDL_Rect viewport{0, 0, 0, 0};
        std::size_t sideCommands = 0;
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool operator==(const Frame& other) const;
        // The same clear, letterbox and counts of commands and vertices: commands pair up by index.
        bool sameSetting(const Frame& other) const;
        SDL_FRect bounds(const Command& c) const;  // in output pixels, of what it may touch
        // Command i draws what command j of `other` drew, in the same place and way.
        bool samePicture(std::size_t i, const Frame& other, std::size_t j) const;
    };
    // The parts of the picture to draw again, when drawing only parts is right and pays: one
    // around each place that changed, those that touch or nearly so merged.
    bool changedParts(std::vector<SDL_Rect>& parts) const;
    int m_playedWidth = 0, m_playedHeight = 0;
    // An accelerated renderer's back buffer keeps nothing from one frame to the next: the picture may
    // be kept in a texture of the output's size instead, drawn again only where it changed and copied
    // whole to the window, which costs a GL drawn by the CPU far less than the whole picture. (A
    // graphics card gains nothing from it, and GL drawing into a texture settles an edge that falls
    // exactly between two pixel rows on the other row.)
    SDL_Texture* m_target = nullptr;
    int m_targetWidth = 0, m_targetHeight = 0;
    bool m_keepsPicture = false;  // asked for, and the renderer can draw into textures
    // The kept picture at the output's size: made (or made again) when it is missing or the size
    // changed, and then `fresh` (every pixel must be drawn). Null when it cannot be made.
    SDL_Texture* keptPicture(bool& fresh);
    // Plays commands [from, to); with `within`, only those that may touch it.
    void playCommands(const Frame& f, std::size_t from, std::size_t to, const SDL_Rect* within = nullptr);
    void playPart(const SDL_Rect& part, bool covered);
    void copy(const Texture& t, const SDL_Rect* source, const SDL_FRect& target, Color tint);
    void copyEx(const Texture& t, const SDL_FRect& target, Color tint, double angle, SDL_FPoint pivot, int flip);
    struct WorldView;
    // One thing to draw in the world, in the order of the tree walk.
    struct Item {
        int layer;
        int order;
        int kind;
        const Object* object;
        const Component* component;
        const SpriteInfo* info;
    };
    // A sprite, line or particle burst in the tree, drawn or not.
    struct Drawable {
        const Object* object;
        const Component* component;
        int kind;
        // A sprite's picture as last looked up by its name: the name rarely changes, and a
        // lookup by name for every sprite of every frame is most of what an idle frame costs.
        std::string spriteName = {};
        const SpriteInfo* info = nullptr;
    };
    void findDrawables(const Object& o);
    // What the world shows this frame, not yet culled or sorted.
    void collect(Engine& engine, std::vector<Item>& out);
    std::vector<Drawable> m_drawables;
    std::uint64_t m_drawablesVersion = ~0ull;
    std::vector<Item> m_items;
    void drawWorld(Engine& engine);
    void recordSides(Engine& engine, int outputWidth, int outputHeight);
    void drawSprite(const WorldView& view, const Object& o, const SpriteRenderer& s, const SpriteInfo& info);
    void drawLine(const WorldView& view, const Object& o, const LineRenderer& line);
    void drawParticles(Engine& engine, const WorldView& view, const ParticleBurst& burst);
    void drawWidgets(Engine& engine);
    void drawWidgetTree(Engine& engine, const Object& o, const WidgetFrame& parent, Color tint);
    void drawImage(Engine& engine, const ImageWidget& image, const Rect& rect, Color tint);
    void drawText(const Text& text, const WidgetFrame& frame, Color tint);
    void drawPolyline(const std::vector<SDL_FPoint>& points, float width, SDL_Color color);

    Texture* spriteTexture(const SpriteInfo& info, float pixelsPerUnit);
    // The software renderer blends a texture shown at its own size much faster than one it has to
    // scale on the way (a scratch surface and a filtered stretch for every copy, every frame): this
    // is `t` scaled once to exactly width x height, kept while it is drawn.
    // The renderer's texture of `t`, made from its pixels the first time it is needed.
    SDL_Texture* shownTexture(const Texture& t);
    // Whether `t` has a picture of its own to copy from, and that picture (painted again if let go).
    static bool hasPixels(const Texture& t) { return t.pixels || t.source; }
    const Image& pixelsOf(const Texture& t) const;
    const Texture* sizedTexture(const Texture& t, int width, int height);
    Texture* textTexture(const std::string& text, int pixelSize, bool bold, int outline, HAlign align);
    // A text as it fits its rect: broken into lines at spaces where a line is wider than the
    // rect, and made smaller until every line fits its width and the lines its height (a single
    // line may stand taller than a low rect).
    struct Fit {
        std::string lines;
        int pixelSize = 0;
    };
    const Fit& fitText(const std::string& text, int pixelSize, bool bold, int width, int height);
    TTF_Font* font(bool bold, int pixelSize, int outline);
    const Texture* dotTexture();
    void evict();
    // Rect with the origin at the bottom left (ours) to SDL's, top left.
    SDL_FRect toSdl(const Rect& r) const { return {r.x, float(m_height) - r.y - r.height, r.width, r.height}; }

    SDL_Renderer* m_renderer;
    int m_width = 0, m_height = 0;
    SDL_Rect m_viewport{0, 0, 0, 0};
    std::string m_sides;
    std::uint64_t m_frame = 0;
    Stats m_stats;
    std::map<std::pair<std::string, int>, Texture> m_sprites;
    std::map<std::tuple<std::uint64_t, int, int>, Texture> m_sized;  // by source serial and size
    std::size_t m_sizedBytes = 0;  // of the pixels of m_sized
    void trimSized();
    static std::size_t bytesOf(const Texture& t) { return std::size_t(t.width) * std::size_t(t.height) * 4; }
    bool m_software = false;
    std::unordered_map<std::string, Texture> m_texts;
    std::unordered_map<std::string, Fit> m_fits;
    // What a text widget was last drawn with, and what it asked for then.
    struct TextMemo {
        // An empty text is never drawn: a memo not made yet matches no text.
        std::string text;
        struct Asked {
            int pixelSize = 0, width = 0, height = 0;
            float outline = 0;
            bool bold = false;
            HAlign align = HAlign::Center;
            bool operator==(const Asked&) const = default;
        } asked;
        Fit fit;
        int outline = 0;
        Texture* fill = nullptr;
        Texture* outlined = nullptr;
    };
    std::unordered_map<const Text*, TextMemo> m_textMemos;
    std::vector<DrawnText> m_drawnTexts;
    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0, outline = 0;
        bool missing = false;
    };
    OpenFont m_fonts[2];  // regular, bold
    bool m_fontMissingReported = false;
    std::vector<std::string> m_missingSprites;
    Frame m_frameRecorded, m_framePlayed;
    const Object* m_source = nullptr;  // of the commands being recorded
    bool m_played = false;
    // What was drawn since the window last presented: nothing, parts, or the whole window.
    enum class Drawn { Nothing, Parts, Whole } m_drawn = Drawn::Nothing;
    std::vector<SDL_Rect> m_drawnParts;
    std::vector<SDL_Rect> m_parts;  // scratch for play()
    std::uint64_t m_nextSerial = 0;
    Texture m_dotTexture;
};

} // namespace platform::sdl
