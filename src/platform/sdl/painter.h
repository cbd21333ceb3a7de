#pragma once
// Draws the engine's rendering model and widgets with an SDL renderer. Backend-internal.
//
// Textures are made from the sprite library at the density they are shown at (in steps of about
// 1.4x, so a scale tween does not remake them every frame) and from text with SDL2_ttf; both caches
// drop what has not been drawn for a few seconds.
#include "platform/engine.h"
#include "platform/widget.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace platform::sdl {

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears and draws one frame: the world through the main camera, then the canvases.
    void draw(Engine& engine);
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

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct WorldView;
    void drawWorld(Engine& engine);
    void drawSides(Engine& engine, int outputWidth, int outputHeight);
    void drawSprite(const WorldView& view, const Object& o, const SpriteRenderer& s, const SpriteInfo& info);
    void drawLine(const WorldView& view, const Object& o, const LineRenderer& line);
    void drawParticles(Engine& engine, const WorldView& view, const ParticleBurst& burst);
    void drawWidgets(Engine& engine);
    void drawWidgetTree(Engine& engine, const Object& o, const WidgetFrame& parent, Color tint);
    void drawImage(Engine& engine, const ImageWidget& image, const Rect& rect, Color tint);
    void drawText(const Text& text, const WidgetFrame& frame, Color tint);
    void drawPolyline(const std::vector<SDL_FPoint>& points, float width, SDL_Color color);

    Texture* spriteTexture(const SpriteInfo& info, float pixelsPerUnit);
    Texture* textTexture(const std::string& text, int pixelSize, bool bold, int outline, HAlign align);
    TTF_Font* font(bool bold, int pixelSize, int outline);
    SDL_Texture* dotTexture();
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
    std::unordered_map<std::string, Texture> m_texts;
    std::map<std::tuple<bool, int, int>, TTF_Font*> m_fonts;
    SDL_Texture* m_dot = nullptr;
    bool m_fontMissingReported = false;
    std::vector<std::string> m_missingSprites;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace platform::sdl
