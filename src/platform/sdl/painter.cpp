#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxTextureSide = 2048;
constexpr std::uint64_t kEvictEvery = 240;   // frames
constexpr std::uint64_t kUnusedFor = 600;    // frames a texture may go undrawn before it is dropped
constexpr Color kNoCameraBackground = Color::hex(0x101018);

Uint8 byte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void tintTexture(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

SDL_Texture* makeTexture(SDL_Renderer* r, const Image& image) {
    if (image.empty()) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Density steps of sqrt(2): a texture is remade only when the shown size changes that much.
int densityBucket(float pixelsPerUnit) { return int(std::ceil(std::log2(std::max(pixelsPerUnit, 1.0f)) * 2)); }
float bucketDensity(int bucket) { return std::exp2(float(bucket) / 2); }
} // namespace

struct Painter::WorldView {
    Vec2 center;
    float ppu = 1;  // screen pixels per world unit
    float halfWidth = 0, halfHeight = 0;
    int width = 0, height = 0;
    SDL_FPoint toScreen(Vec2 w) const {
        return {(w.x - center.x) * ppu + float(width) / 2, float(height) / 2 - (w.y - center.y) * ppu};
    }
    bool visible(Vec2 at, float radius) const {
        return std::abs(at.x - center.x) <= halfWidth + radius && std::abs(at.y - center.y) <= halfHeight + radius;
    }
};

Painter::Painter(SDL_Renderer* renderer) : m_renderer(renderer) {}

Painter::~Painter() {
    for (auto& [k, t] : m_sprites) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : m_texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : m_fonts) TTF_CloseFont(f);
    if (m_dot) SDL_DestroyTexture(m_dot);
}

void Painter::setViewport(SDL_Rect viewport, std::string sides) {
    m_viewport = viewport;
    m_sides = std::move(sides);
}

void Painter::draw(Engine& engine) {
    ++m_frame;
    m_stats = {};
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    const bool boxed = m_viewport.w > 0 && m_viewport.w < outW;
    m_width = boxed ? m_viewport.w : outW;
    m_height = boxed ? m_viewport.h : outH;
    if (boxed) {
        drawSides(engine, outW, outH);
        SDL_RenderSetViewport(m_renderer, &m_viewport);
        const SDL_Rect clip{0, 0, m_viewport.w, m_viewport.h};
        SDL_RenderSetClipRect(m_renderer, &clip);
    }
    drawWorld(engine);
    drawWidgets(engine);
    if (boxed) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_RenderSetViewport(m_renderer, nullptr);
    }
    if (m_frame % kEvictEvery == 0) evict();
}

void Painter::drawSides(Engine& engine, int outputWidth, int outputHeight) {
    SDL_SetRenderDrawColor(m_renderer, 20, 24, 52, 255);
    SDL_RenderClear(m_renderer);
    const SpriteInfo* info = engine.sprites().find(m_sides);
    if (!info || info->size.x <= 0 || info->size.y <= 0) return;
    // One tile spans the wider side; tiles run down from the top, mirrored on the right.
    const int side = std::max(m_viewport.x, outputWidth - m_viewport.x - m_viewport.w);
    const float ppu = float(side) / info->size.x;
    Texture* t = spriteTexture(*info, ppu);
    if (!t) return;
    const float tileH = info->size.y * ppu;
    for (float y = 0; y < float(outputHeight); y += tileH) {
        const SDL_FRect left{float(m_viewport.x - side), y, float(side), tileH};
        const SDL_FRect right{float(m_viewport.x + m_viewport.w), y, float(side), tileH};
        SDL_RenderCopyF(m_renderer, t->texture, nullptr, &left);
        SDL_RenderCopyExF(m_renderer, t->texture, nullptr, &right, 0, nullptr, SDL_FLIP_HORIZONTAL);
    }
}

// ---- world -------------------------------------------------------------------------------------

namespace {
struct Item {
    int layer;
    int order;
    int kind;  // 0 sprite, 1 line, 2 particles
    const Object* object;
    const Component* component;
    const SpriteInfo* info;
};

void collect(const Object& o, const Engine& engine, std::vector<Item>& out) {
    if (!o.activeSelf() || o.get<Canvas>()) return;
    const SortingLayers& layers = engine.sortingLayers();
    for (auto& c : o.components()) {
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
            if (s->enabled && !s->sprite.empty())
                out.push_back({layers.indexOf(s->sortingLayer), s->order, 0, &o, s, nullptr});
        } else if (auto* l = dynamic_cast<const LineRenderer*>(c.get())) {
            if (l->enabled && l->points.size() >= 2)
                out.push_back({layers.indexOf(l->sortingLayer), l->order, 1, &o, l, nullptr});
        } else if (auto* p = dynamic_cast<const ParticleBurst*>(c.get())) {
            if (p->isPlaying()) out.push_back({layers.indexOf(p->sortingLayer), p->order, 2, &o, p, nullptr});
        }
    }
    for (Object* child : o.children()) collect(*child, engine, out);
}
} // namespace

void Painter::drawWorld(Engine& engine) {
    Camera* camera = engine.mainCamera();
    Color bg = camera ? camera->background : kNoCameraBackground;
    SDL_SetRenderDrawColor(m_renderer, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    // Clearing ignores the viewport: inside a letterbox only the game's own part is filled.
    if (m_viewport.w > 0) {
        const SDL_Rect all{0, 0, m_width, m_height};
        SDL_RenderFillRect(m_renderer, &all);
    } else {
        SDL_RenderClear(m_renderer);
    }
    if (!camera || m_height <= 0 || camera->halfHeight <= 0) return;

    WorldView view;
    view.center = camera->object().position().xy();
    view.width = m_width;
    view.height = m_height;
    view.halfHeight = camera->halfHeight;
    view.halfWidth = camera->halfWidth(m_width, m_height);
    view.ppu = float(m_height) / (2 * camera->halfHeight);

    std::vector<Item> items;
    for (Object* root : engine.roots()) collect(*root, engine, items);
    // Cull before sorting: most of a long board is off screen.
    std::erase_if(items, [&](Item& it) {
        if (it.kind != 0) return false;
        auto* s = static_cast<const SpriteRenderer*>(it.component);
        it.info = engine.sprites().find(s->sprite);
        if (!it.info) return true;
        Vec3 scale = it.object->lossyScale();
        float radius = 0.5f * Vec2{it.info->size.x * scale.x, it.info->size.y * scale.y}.length();
        bool culled = !view.visible(it.object->position().xy(), radius);
        m_stats.culled += culled;
        return culled;
    });
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });
    for (const Item& it : items) {
        switch (it.kind) {
        case 0: drawSprite(view, *it.object, *static_cast<const SpriteRenderer*>(it.component), *it.info); break;
        case 1: drawLine(view, *it.object, *static_cast<const LineRenderer*>(it.component)); break;
        default: drawParticles(engine, view, *static_cast<const ParticleBurst*>(it.component)); break;
        }
    }
}

void Painter::drawSprite(const WorldView& view, const Object& o, const SpriteRenderer& s, const SpriteInfo& info) {
    Vec3 scale = o.lossyScale();
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    if (sx <= 0 || sy <= 0) return;
    Texture* t = spriteTexture(info, view.ppu * std::max(sx, sy));
    if (!t) return;
    float w = info.size.x * sx * view.ppu, h = info.size.y * sy * view.ppu;
    SDL_FPoint at = view.toScreen(o.position().xy());
    SDL_FPoint pivot{info.pivot.x * w, (1 - info.pivot.y) * h};
    SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, w, h};
    int flip = SDL_FLIP_NONE;
    if (s.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (s.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
    tintTexture(t->texture, s.color);
    SDL_RenderCopyExF(m_renderer, t->texture, nullptr, &dst, -double(o.rotation()), &pivot, SDL_RendererFlip(flip));
    ++m_stats.sprites;
}

void Painter::drawLine(const WorldView& view, const Object& o, const LineRenderer& line) {
    std::vector<SDL_FPoint> points;
    points.reserve(line.points.size());
    for (Vec3 p : line.points) points.push_back(view.toScreen(line.worldSpace ? p.xy() : o.transformPoint(p).xy()));
    drawPolyline(points, line.width * view.ppu, {byte(line.color.r), byte(line.color.g), byte(line.color.b), byte(line.color.a)});
}

// Thick lines as triangles with a one-pixel feather on each side (alpha to zero), and round joins,
// so they look smooth without multisampling.
void Painter::drawPolyline(const std::vector<SDL_FPoint>& points, float width, SDL_Color color) {
    constexpr float kFeather = 1.0f;
    constexpr int kJoinSegments = 10;
    const float inner = std::max(0.0f, width / 2 - kFeather / 2);
    const float outer = width / 2 + kFeather / 2;
    SDL_Color clear = color;
    clear.a = 0;
    m_vertices.clear();
    m_indices.clear();
    auto vertex = [&](float x, float y, SDL_Color c) {
        m_vertices.push_back({{x, y}, c, {0, 0}});
        return int(m_vertices.size()) - 1;
    };
    auto quad = [&](int a, int b, int c, int d) {  // a-b-c-d around
        m_indices.insert(m_indices.end(), {a, b, c, a, c, d});
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        SDL_FPoint a = points[i], b = points[i + 1];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-4f) continue;
        float nx = -dy / len, ny = dx / len;
        int a0 = vertex(a.x + nx * outer, a.y + ny * outer, clear), a1 = vertex(a.x + nx * inner, a.y + ny * inner, color);
        int a2 = vertex(a.x - nx * inner, a.y - ny * inner, color), a3 = vertex(a.x - nx * outer, a.y - ny * outer, clear);
        int b0 = vertex(b.x + nx * outer, b.y + ny * outer, clear), b1 = vertex(b.x + nx * inner, b.y + ny * inner, color);
        int b2 = vertex(b.x - nx * inner, b.y - ny * inner, color), b3 = vertex(b.x - nx * outer, b.y - ny * outer, clear);
        quad(a0, b0, b1, a1);
        quad(a1, b1, b2, a2);
        quad(a2, b2, b3, a3);
    }
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        SDL_FPoint c = points[i];
        int centre = vertex(c.x, c.y, color);
        int first = int(m_vertices.size());
        for (int k = 0; k < kJoinSegments; ++k) {
            float a = 2 * kPi * float(k) / kJoinSegments;
            vertex(c.x + std::cos(a) * inner, c.y + std::sin(a) * inner, color);
            vertex(c.x + std::cos(a) * outer, c.y + std::sin(a) * outer, clear);
        }
        for (int k = 0; k < kJoinSegments; ++k) {
            int in0 = first + 2 * k, out0 = in0 + 1;
            int in1 = first + 2 * ((k + 1) % kJoinSegments), out1 = in1 + 1;
            m_indices.insert(m_indices.end(), {centre, in0, in1});
            quad(in0, out0, out1, in1);
        }
    }
    if (!m_indices.empty())
        SDL_RenderGeometry(m_renderer, nullptr, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                           int(m_indices.size()));
}

void Painter::drawParticles(Engine& engine, const WorldView& view, const ParticleBurst& burst) {
    const SpriteInfo* info = burst.sprite.empty() ? nullptr : engine.sprites().find(burst.sprite);
    for (const ParticleBurst::Particle& p : burst.particles()) {
        float side = p.size * view.ppu;
        if (side < 0.5f || p.color.a <= 0 || !view.visible(p.position, p.size)) continue;
        SDL_Texture* tex = nullptr;
        if (info) {
            if (Texture* t = spriteTexture(*info, side / std::max(info->size.y, 1e-3f))) tex = t->texture;
        } else {
            tex = dotTexture();
        }
        if (!tex) continue;
        SDL_FPoint at = view.toScreen(p.position);
        SDL_FRect dst{at.x - side / 2, at.y - side / 2, side, side};
        tintTexture(tex, p.color);
        SDL_RenderCopyExF(m_renderer, tex, nullptr, &dst, -double(p.rotation), nullptr, SDL_FLIP_NONE);
    }
}

// ---- widgets -----------------------------------------------------------------------------------

void Painter::drawWidgets(Engine& engine) {
    for (Canvas* canvas : canvasesInDrawOrder(engine)) {
        WidgetFrame f = canvasFrame(*canvas, m_width, m_height);
        for (Object* child : canvas->object().children()) drawWidgetTree(engine, *child, f, Color::white());
    }
}

void Painter::drawWidgetTree(Engine& engine, const Object& o, const WidgetFrame& parent, Color tint) {
    if (!o.activeSelf()) return;
    WidgetFrame f = parent;
    if (const Widget* w = o.get<Widget>()) {
        f = w->layout(parent);
        if (const Button* b = o.get<Button>()) tint = tint * b->tint();
        bool onScreen = f.rect.x < float(m_width) && f.rect.x + f.rect.width > 0 && f.rect.y < float(m_height) &&
                        f.rect.y + f.rect.height > 0;
        if (onScreen) {
            if (auto* image = dynamic_cast<const ImageWidget*>(w)) drawImage(engine, *image, f.rect, tint);
            else if (auto* text = dynamic_cast<const Text*>(w)) drawText(*text, f, tint);
        }
    }
    for (Object* child : o.children()) drawWidgetTree(engine, *child, f, tint);
}

void Painter::drawImage(Engine& engine, const ImageWidget& image, const Rect& rect, Color tint) {
    Color c = image.color * tint;
    float fill = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (c.a <= 0 || fill <= 0 || rect.width <= 0 || rect.height <= 0) return;
    ++m_stats.widgets;
    const SpriteInfo* info = image.sprite.empty() ? nullptr : engine.sprites().find(image.sprite);
    if (!info) {
        if (!image.sprite.empty()) return;  // a missing picture draws nothing rather than a block
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        SDL_FRect r = toSdl({rect.x, rect.y, rect.width * fill, rect.height});
        SDL_RenderFillRectF(m_renderer, &r);
        return;
    }
    Rect shown = rect;
    if (image.preserveAspect && info->size.x > 0 && info->size.y > 0) {
        float k = std::min(rect.width / info->size.x, rect.height / info->size.y);
        shown.width = info->size.x * k;
        shown.height = info->size.y * k;
        shown.x = rect.x + (rect.width - shown.width) / 2;
        shown.y = rect.y + (rect.height - shown.height) / 2;
    }
    float ppu = std::max(shown.width / std::max(info->size.x, 1e-3f), shown.height / std::max(info->size.y, 1e-3f));
    Texture* t = spriteTexture(*info, ppu);
    if (!t) return;
    SDL_Rect src{0, 0, std::max(1, int(std::lround(float(t->width) * fill))), t->height};
    shown.width *= fill;
    SDL_FRect dst = toSdl(shown);
    tintTexture(t->texture, c);
    SDL_RenderCopyF(m_renderer, t->texture, &src, &dst);
}

void Painter::drawText(const Text& text, const WidgetFrame& frame, Color tint) {
    if (text.text.empty()) return;
    int px = int(std::lround(text.fontSize * frame.scale.y));
    if (px < 2) return;
    int outline = int(std::lround(text.outlineWidth * frame.scale.y));
    Texture* fill = textTexture(text.text, px, text.bold, 0, text.align);
    if (!fill) return;
    ++m_stats.texts;
    const Rect& r = frame.rect;
    float x = text.align == HAlign::Left    ? r.x
              : text.align == HAlign::Right ? r.x + r.width - float(fill->width)
                                            : r.x + (r.width - float(fill->width)) / 2;
    float top = float(m_height) - r.y - r.height;
    float y = text.verticalAlign == VAlign::Top      ? top
              : text.verticalAlign == VAlign::Bottom ? top + r.height - float(fill->height)
                                                     : top + (r.height - float(fill->height)) / 2;
    x = std::round(x);
    y = std::round(y);
    if (text.shadow) {
        SDL_FRect dst{x + text.shadowOffset.x * frame.scale.x, y - text.shadowOffset.y * frame.scale.y,
                      float(fill->width), float(fill->height)};
        tintTexture(fill->texture, text.shadowColor * Color{1, 1, 1, tint.a * text.color.a});
        SDL_RenderCopyF(m_renderer, fill->texture, nullptr, &dst);
    }
    if (outline > 0)
        if (Texture* o = textTexture(text.text, px, text.bold, outline, text.align)) {
            SDL_FRect dst{x - float(outline), y - float(outline), float(o->width), float(o->height)};
            tintTexture(o->texture, text.outlineColor * Color{1, 1, 1, tint.a * text.color.a});
            SDL_RenderCopyF(m_renderer, o->texture, nullptr, &dst);
        }
    SDL_FRect dst{x, y, float(fill->width), float(fill->height)};
    tintTexture(fill->texture, text.color * tint);
    SDL_RenderCopyF(m_renderer, fill->texture, nullptr, &dst);
}

// ---- caches ------------------------------------------------------------------------------------

Painter::Texture* Painter::spriteTexture(const SpriteInfo& info, float pixelsPerUnit) {
    int bucket = densityBucket(pixelsPerUnit);
    auto key = std::make_pair(info.name, bucket);
    auto it = m_sprites.find(key);
    if (it == m_sprites.end()) {
        if (!info.draw) return nullptr;
        float density = bucketDensity(bucket);
        float side = std::max(info.size.x, info.size.y) * density;
        if (side > kMaxTextureSide) density *= kMaxTextureSide / side;
        Image image = info.draw(density);
        Texture t;
        t.texture = makeTexture(m_renderer, image);
        if (!t.texture) {
            if (std::find(m_missingSprites.begin(), m_missingSprites.end(), info.name) == m_missingSprites.end()) {
                m_missingSprites.push_back(info.name);
                if (Engine::exists()) Engine::current().log("sprite \"" + info.name + "\" drew no picture");
            }
            return nullptr;
        }
        t.width = image.width;
        t.height = image.height;
        it = m_sprites.emplace(key, t).first;
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

TTF_Font* Painter::font(bool bold, int pixelSize, int outline) {
    auto key = std::make_tuple(bold, pixelSize, outline);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
    if (!f) {
        if (!std::exchange(m_fontMissingReported, true) && Engine::exists())
            Engine::current().log(std::string("font not loaded: ") + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    m_fonts[key] = f;
    return f;
}

Painter::Texture* Painter::textTexture(const std::string& text, int pixelSize, bool bold, int outline, HAlign align) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(outline) + char('0' + int(align));
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        TTF_Font* f = font(bold, pixelSize, outline);
        if (!f) return nullptr;
        TTF_SetFontWrappedAlign(f, align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
        // Rendered white and tinted when drawn, so a colour change reuses the texture.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (!s) return nullptr;
        Texture t;
        t.texture = SDL_CreateTextureFromSurface(m_renderer, s);
        t.width = s->w;
        t.height = s->h;
        SDL_FreeSurface(s);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        it = m_texts.emplace(std::move(key), t).first;
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

SDL_Texture* Painter::dotTexture() {
    if (m_dot) return m_dot;
    constexpr int kSide = 64;
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = (float(x) + 0.5f) / kSide * 2 - 1, dy = (float(y) + 0.5f) / kSide * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            std::uint8_t* p = image.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(std::min(1.0f, a * 1.6f) * 255);
        }
    m_dot = makeTexture(m_renderer, image);
    return m_dot;
}

void Painter::evict() {
    auto stale = [this](const Texture& t) { return m_frame - t.lastUsed > kUnusedFor; };
    for (auto it = m_sprites.begin(); it != m_sprites.end();)
        if (stale(it->second)) {
            SDL_DestroyTexture(it->second.texture);
            it = m_sprites.erase(it);
        } else {
            ++it;
        }
    for (auto it = m_texts.begin(); it != m_texts.end();)
        if (stale(it->second)) {
            SDL_DestroyTexture(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
}

} // namespace platform::sdl
