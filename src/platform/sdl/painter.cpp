#include "platform/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::sdl {

namespace {
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxTextureSide = 2048;
constexpr std::uint64_t kEvictEvery = 240;   // frames
constexpr std::uint64_t kUnusedFor = 600;    // frames a texture may go undrawn before it is dropped
// Exact-size copies kept beside those the frame draws. A window's panel that zooms in makes a copy
// a frame, some hundreds of kilobytes each: counted in copies, they would pile up by the megabyte.
constexpr std::size_t kSizedBytes = std::size_t(4) << 20;
constexpr std::size_t kMostFits = 4096;     // fitted texts remembered; a countdown makes a new one a second
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kNoCameraBackground = Color::hex(0x101018);
// Behind the side tiles of a letterboxed window.
constexpr SDL_Color kSides{20, 24, 52, 255};

// Adding 0.5 before the cut rounds to nearest: 0.5 becomes 128, and values outside 0 to 1 end at 0
// or 255.
Uint8 byte(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_Color toSdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }
bool same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same(const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; }
bool same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return same(a.position, b.position) && same(a.color, b.color) && same(a.tex_coord, b.tex_coord);
}

// The surface only borrows the image's pixels, so the image has to outlive it; the texture has its
// own copy by the time the surface is freed. An empty image or an SDL failure gives null, which
// callers must check.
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

bool fullyOpaque(const Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return !image.rgba.empty();
}

// Destroys and forgets the textures of a cache that `drop` picks.
template <class Cache, class Drop> void dropTextures(Cache& cache, Drop drop) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (drop(it->second)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Density steps of sqrt(2): a texture is remade only when the shown size changes that much.
int densityBucket(float pixelsPerUnit) { return int(std::ceil(std::log2(std::max(pixelsPerUnit, 1.0f)) * 2)); }
float bucketDensity(int bucket) { return std::exp2(float(bucket) / 2); }
} // namespace

// The camera's view for one frame. World y grows upwards and screen y downwards, hence the
// subtraction in toScreen: at 800 by 600 pixels, 60 per unit and centred on the origin, the point
// (1, 2) lands on (460, 180).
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

Painter::Painter(SDL_Renderer* renderer, bool keepPicture) : m_renderer(renderer) {
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
    m_software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_keepsPicture = keepPicture && known && !m_software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

Painter::~Painter() {
    for (auto& [k, t] : m_sprites)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : m_texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : m_sized) SDL_DestroyTexture(t.texture);
    for (OpenFont& f : m_fonts)
        if (f.font) TTF_CloseFont(f.font);
    if (m_dotTexture.texture) SDL_DestroyTexture(m_dotTexture.texture);
    if (m_target) SDL_DestroyTexture(m_target);
}

SDL_Texture* Painter::keptPicture(bool& fresh) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    fresh = !m_target || w != m_targetWidth || h != m_targetHeight;
    if (!fresh) return m_target;
    if (m_target) SDL_DestroyTexture(m_target);
    m_target = w > 0 && h > 0 ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    if (m_target) {
        SDL_SetTextureBlendMode(m_target, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_target, SDL_ScaleModeNearest);
    } else {
        m_keepsPicture = false;  // drawn whole into the window from now on
    }
    m_targetWidth = w;
    m_targetHeight = h;
    return m_target;
}

void Painter::setViewport(SDL_Rect viewport, std::string sides) {
    m_viewport = viewport;
    m_sides = std::move(sides);
}

bool Painter::Command::operator==(const Command& b) const {
    // The serial names the texture; its address may belong to a newer one.
    return kind == b.kind && serial == b.serial && hasSource == b.hasSource && flip == b.flip && same(tint, b.tint) &&
           same(target, b.target) && angle == b.angle && same(pivot, b.pivot) && firstVertex == b.firstVertex &&
           vertexCount == b.vertexCount && firstIndex == b.firstIndex && indexCount == b.indexCount &&
           (!hasSource || same(source, b.source));
}

bool Painter::Frame::sameSetting(const Frame& o) const {
    return same(clear, o.clear) && commands.size() == o.commands.size() && vertices.size() == o.vertices.size() &&
           indices == o.indices && sideCommands == o.sideCommands && same(viewport, o.viewport);
}

bool Painter::Frame::operator==(const Frame& o) const {
    if (!sameSetting(o)) return false;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!(commands[i] == o.commands[i])) return false;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!same(vertices[i], o.vertices[i])) return false;
    return true;
}

SDL_FRect Painter::Frame::bounds(const Command& c) const {
    switch (c.kind) {
    case Command::CopyEx: {
        // Turned about the pivot: within the circle through the farthest corner.
        const float px = c.target.x + c.pivot.x, py = c.target.y + c.pivot.y;
        const float dx = std::max(c.pivot.x, c.target.w - c.pivot.x), dy = std::max(c.pivot.y, c.target.h - c.pivot.y);
        const float r = std::sqrt(dx * dx + dy * dy);
        return {px - r, py - r, 2 * r, 2 * r};
    }
    case Command::Geometry: {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < c.vertexCount; ++i) {
            const SDL_FPoint& p = vertices[std::size_t(c.firstVertex + i)].position;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return x1 < x0 ? SDL_FRect{0, 0, 0, 0} : SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    }
    default: return c.target;
    }
}

namespace {
// Filtering and rounding reach a pixel or so past a picture's rectangle.
constexpr float kBleed = 2;
// Two parts are drawn as one when that draws at most this many pixels more (about 48 by 48).
constexpr std::int64_t kMergeWaste = 2304;
// At most this many separate parts are drawn.
constexpr std::size_t kMostParts = 24;

bool touches(const SDL_FRect& r, const SDL_Rect& part) {
    return r.x - kBleed < float(part.x + part.w) && r.x + r.w + kBleed > float(part.x) &&
           r.y - kBleed < float(part.y + part.h) && r.y + r.h + kBleed > float(part.y);
}

std::int64_t pixels(const SDL_Rect& r) { return std::int64_t(r.w) * r.h; }

// What drawing two parts as one draws in vain: the pixels of their union that neither holds, less
// what they share (drawn twice when they are drawn apart).
std::int64_t mergeWaste(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return pixels(both) - pixels(a) - pixels(b);
}

// Parts are drawn as one where that draws little more than the two would: each part costs a pass
// over the commands, but one around a long diagonal trail (the aim line's dots) would draw most of
// the screen. Past kMostParts (a falling board, the dots of a moving aim line) each of kMostParts
// bands across the picture first takes the parts whose middle lies in it, which keeps the work in
// step with the number of parts.
void mergeNear(std::vector<SDL_Rect>& parts, int height) {
    if (parts.size() > kMostParts) {
        SDL_Rect bands[kMostParts];
        bool used[kMostParts] = {};
        for (const SDL_Rect& p : parts) {
            const std::size_t k = std::min(kMostParts - 1, std::size_t(std::max(0, (p.y + p.h / 2) * int(kMostParts) / height)));
            if (used[k]) SDL_UnionRect(&bands[k], &p, &bands[k]);
            else bands[k] = p;
            used[k] = true;
        }
        parts.clear();
        for (std::size_t k = 0; k < kMostParts; ++k)
            if (used[k]) parts.push_back(bands[k]);
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size();) {
            if (mergeWaste(parts[i], parts[j]) > kMergeWaste) {
                ++j;
                continue;
            }
            SDL_UnionRect(&parts[i], &parts[j], &parts[i]);
            parts.erase(parts.begin() + std::ptrdiff_t(j));
            j = i + 1;  // it grew: those passed over may fit it now
        }
}
} // namespace

bool Painter::changedParts(std::vector<SDL_Rect>& parts) const {
    const Frame &now = m_frameRecorded, &was = m_framePlayed;
    // Letterboxed frames are drawn whole, and so is the first after a change of size or of the clear.
    if (!(m_software || m_target) || !m_played || now.viewport.w > 0 || m_width != m_playedWidth || m_height != m_playedHeight ||
        !same(now.clear, was.clear) || now.sideCommands != was.sideCommands)
        return false;
    parts.clear();
    auto add = [&](const SDL_FRect& r) {
        if (r.w <= 0 && r.h <= 0) return;
        const int left = std::max(0, int(std::floor(r.x - kBleed))), top = std::max(0, int(std::floor(r.y - kBleed)));
        const int right = std::min(m_width, int(std::ceil(r.x + r.w + kBleed)));
        const int bottom = std::min(m_height, int(std::ceil(r.y + r.h + kBleed)));
        if (right > left && bottom > top) parts.push_back({left, top, right - left, bottom - top});
    };
    // The commands of the two frames pair up from the front and from the back for as long as they
    // draw for the same object in the same way; a pair whose pictures differ changed both places,
    // and what lies between the pairs, in either frame, appeared or went away. Pairs keep their
    // order: outside the parts the same pictures are drawn in the same order, so nothing changed
    // there. Aiming adds and drops dots of the aim line, a pop takes bubbles away, a shot appears.
    const std::size_t n = now.commands.size(), m = was.commands.size();
    auto pairs = [&](std::size_t i, std::size_t j) {
        return now.commands[i].kind == was.commands[j].kind && now.commands[i].owner == was.commands[j].owner;
    };
    auto compare = [&](std::size_t i, std::size_t j) {
        if (now.samePicture(i, was, j)) return;
        add(now.bounds(now.commands[i]));
        add(was.bounds(was.commands[j]));
    };
    std::size_t front = 0, back = 0;
    for (; front < n && front < m && pairs(front, front); ++front) compare(front, front);
    for (; back < n - front && back < m - front && pairs(n - 1 - back, m - 1 - back); ++back)
        compare(n - 1 - back, m - 1 - back);
    for (std::size_t i = front; i < n - back; ++i) add(now.bounds(now.commands[i]));
    for (std::size_t j = front; j < m - back; ++j) add(was.bounds(was.commands[j]));
    if (parts.empty()) return false;
    mergeNear(parts, m_height);
    std::int64_t area = 0;
    for (const SDL_Rect& p : parts) area += pixels(p);
    // Past about half the screen, clipping saves too little to be worth the bookkeeping.
    return area * 2 < std::int64_t(m_width) * m_height;
}

bool Painter::Frame::samePicture(std::size_t i, const Frame& other, std::size_t j) const {
    const Command &a = commands[i], &b = other.commands[j];
    // Geometry is compared by its vertices and indices, wherever the frame keeps them.
    Command moved = b;
    moved.firstVertex = a.firstVertex;
    moved.firstIndex = a.firstIndex;
    if (!(a == moved)) return false;
    if (a.kind != Command::Geometry) return true;
    for (int v = 0; v < a.vertexCount; ++v)
        if (!same(vertices[std::size_t(a.firstVertex + v)], other.vertices[std::size_t(b.firstVertex + v)])) return false;
    for (int k = 0; k < a.indexCount; ++k)
        if (indices[std::size_t(a.firstIndex + k)] != other.indices[std::size_t(b.firstIndex + k)]) return false;
    return true;
}

bool Painter::changeForeseen(const Engine& engine) const {
    const Frame &now = m_frameRecorded, &was = m_framePlayed;
    if (!m_played || !now.sameSetting(was)) return false;
    for (std::size_t i = 0; i < now.commands.size(); ++i) {
        if (now.samePicture(i, was, i)) continue;
        const Object *a = now.commands[i].owner, *b = was.commands[i].owner;
        if (!a || a != b || !engine.changeForeseen(*a)) return false;
    }
    return true;
}

bool Painter::takeDrawnParts(std::vector<SDL_Rect>& parts) {
    const Drawn drawn = std::exchange(m_drawn, Drawn::Nothing);
    parts.swap(m_drawnParts);
    m_drawnParts.clear();
    return drawn == Drawn::Parts;
}

bool Painter::record(Engine& engine) {
    ++m_frame;
    m_stats = {};
    m_drawnTexts.clear();
    m_frameRecorded.commands.clear();
    m_frameRecorded.vertices.clear();
    m_frameRecorded.indices.clear();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outW, &outH);
    const bool boxed = m_viewport.w > 0 && m_viewport.w < outW;
    m_width = boxed ? m_viewport.w : outW;
    m_height = boxed ? m_viewport.h : outH;
    m_frameRecorded.viewport = boxed ? m_viewport : SDL_Rect{0, 0, 0, 0};
    m_frameRecorded.sideCommands = 0;
    m_source = nullptr;
    if (boxed) {
        recordSides(engine, outW, outH);
        m_frameRecorded.sideCommands = m_frameRecorded.commands.size();
    }
    drawWorld(engine);
    drawWidgets(engine);
    m_source = nullptr;
    if (m_frame % kEvictEvery == 0) evict();
    return !m_played || !(m_frameRecorded == m_framePlayed);
}

void Painter::play(bool whole) {
    const Frame& f = m_frameRecorded;
    const bool boxed = f.viewport.w > 0;
    // The software renderer draws into the window's own pixels, which keep the last frame: when
    // only a few things moved, the rest of the picture is already right and only the parts they
    // covered, before and after, are drawn again.
    bool fresh = false;
    // A letterboxed frame is drawn whole whatever changed: nothing to gain from keeping it.
    SDL_Texture* kept = m_keepsPicture && !boxed ? keptPicture(fresh) : nullptr;
    const bool clipped = !whole && !fresh && changedParts(m_parts);
    if (kept) SDL_SetRenderTarget(m_renderer, kept);
    if (!clipped || kept) {
        // The kept picture goes to the window whole.
        m_drawn = Drawn::Whole;
        m_drawnParts.clear();
    } else if (m_drawn != Drawn::Whole) {
        m_drawn = Drawn::Parts;
        m_drawnParts.insert(m_drawnParts.end(), m_parts.begin(), m_parts.end());
    }
    // A backdrop that covers the whole picture leaves nothing of the clear to see.
    const Command* first = f.commands.size() > f.sideCommands ? &f.commands[f.sideCommands] : nullptr;
    const bool covered = first && first->kind == Command::Copy && first->opaque && first->tint.a == 255 &&
                         first->target.x <= 0 && first->target.y <= 0 &&
                         first->target.x + first->target.w >= float(m_width) &&
                         first->target.y + first->target.h >= float(m_height);
    if (clipped) {
        for (const SDL_Rect& part : m_parts) playPart(part, covered);
    } else {
        if (boxed) {
            SDL_SetRenderDrawColor(m_renderer, kSides.r, kSides.g, kSides.b, 255);
            SDL_RenderClear(m_renderer);
            playCommands(f, 0, f.sideCommands);
            SDL_RenderSetViewport(m_renderer, &f.viewport);
            const SDL_Rect inside{0, 0, f.viewport.w, f.viewport.h};
            SDL_RenderSetClipRect(m_renderer, &inside);
        }
        if (!covered) {
            SDL_SetRenderDrawColor(m_renderer, f.clear.r, f.clear.g, f.clear.b, 255);
            // Clearing ignores the viewport and the clip: inside a letterbox only that is filled.
            if (boxed) {
                const SDL_Rect all{0, 0, m_width, m_height};
                SDL_RenderFillRect(m_renderer, &all);
            } else {
                SDL_RenderClear(m_renderer);
            }
        }
        playCommands(f, f.sideCommands, f.commands.size());
        if (boxed) {
            SDL_RenderSetClipRect(m_renderer, nullptr);
            SDL_RenderSetViewport(m_renderer, nullptr);
        }
    }
    if (kept) {
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_RenderCopy(m_renderer, kept, nullptr, nullptr);
    }
    m_playedWidth = m_width;
    m_playedHeight = m_height;
    // The copy keeps its capacity: no allocation on the next comparisons.
    m_framePlayed.clear = f.clear;
    m_framePlayed.viewport = f.viewport;
    m_framePlayed.sideCommands = f.sideCommands;
    m_framePlayed.commands.assign(f.commands.begin(), f.commands.end());
    m_framePlayed.vertices.assign(f.vertices.begin(), f.vertices.end());
    m_framePlayed.indices.assign(f.indices.begin(), f.indices.end());
    m_played = true;
}

// One part of an unboxed frame, drawn afresh: its clear, then what may touch it.
void Painter::playPart(const SDL_Rect& part, bool covered) {
    const Frame& f = m_frameRecorded;
    SDL_RenderSetClipRect(m_renderer, &part);
    if (!covered) {
        // Clearing ignores the clip: only the part is filled.
        SDL_SetRenderDrawColor(m_renderer, f.clear.r, f.clear.g, f.clear.b, 255);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(m_renderer, &part);
    }
    playCommands(f, 0, f.commands.size(), &part);
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void Painter::playCommands(const Frame& f, std::size_t from, std::size_t to, const SDL_Rect* within) {
    for (std::size_t i = from; i < to; ++i) {
        const Command& c = f.commands[i];
        if (within && !touches(f.bounds(c), *within)) continue;
        switch (c.kind) {
        case Command::Copy:
        case Command::CopyEx: {
            SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(c.texture, c.tint.a);
            // Full alpha over anything is the picture itself: copied, not blended.
            const bool plain = c.kind == Command::Copy && c.opaque && c.tint.a == 255;
            if (plain) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
            if (c.kind == Command::Copy) SDL_RenderCopyF(m_renderer, c.texture, c.hasSource ? &c.source : nullptr, &c.target);
            else SDL_RenderCopyExF(m_renderer, c.texture, nullptr, &c.target, c.angle, &c.pivot, SDL_RendererFlip(c.flip));
            if (plain) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            break;
        }
        case Command::Geometry:
            SDL_RenderGeometry(m_renderer, nullptr, f.vertices.data() + c.firstVertex, c.vertexCount,
                               f.indices.data() + c.firstIndex, c.indexCount);
            break;
        case Command::Fill:
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
            SDL_RenderFillRectF(m_renderer, &c.target);
            break;
        }
    }
}

void Painter::copy(const Texture& t, const SDL_Rect* source, const SDL_FRect& target, Color tint) {
    Command c;
    c.kind = Command::Copy;
    c.owner = m_source;
    c.texture = shownTexture(t);
    c.serial = t.serial;
    c.opaque = t.opaque;
    c.tint = toSdlColor(tint);
    if (source) {
        c.hasSource = true;
        c.source = *source;
    }
    c.target = target;
    m_frameRecorded.commands.push_back(c);
}

void Painter::copyEx(const Texture& t, const SDL_FRect& target, Color tint, double angle, SDL_FPoint pivot, int flip) {
    if (m_software && angle == 0 && flip == SDL_FLIP_NONE && hasPixels(t)) {
        // SDL's software renderer truncates the target to whole pixels: the same size, unscaled.
        const int w = int(target.w), h = int(target.h);
        if (w > 0 && h > 0 && (w != t.width || h != t.height))
            if (const Texture* sized = sizedTexture(t, w, h)) {
                copy(*sized, nullptr, {target.x, target.y, float(w), float(h)}, tint);
                return;
            }
    }
    Command c;
    c.kind = Command::CopyEx;
    c.owner = m_source;
    c.texture = shownTexture(t);
    c.serial = t.serial;
    c.tint = toSdlColor(tint);
    c.target = target;
    c.angle = angle;
    c.pivot = pivot;
    c.flip = std::uint8_t(flip);
    m_frameRecorded.commands.push_back(c);
}

void Painter::recordSides(Engine& engine, int outputWidth, int outputHeight) {
    const SpriteInfo* info = engine.sprites().find(m_sides);
    if (!info || info->size.x <= 0 || info->size.y <= 0) return;
    // One tile spans the wider side; tiles run down from the top, mirrored on the right.
    const int side = std::max(m_viewport.x, outputWidth - m_viewport.x - m_viewport.w);
    const float ppu = float(side) / info->size.x;
    const Texture* t = spriteTexture(*info, ppu);
    if (!t) return;
    const float tileH = info->size.y * ppu;
    for (float y = 0; y < float(outputHeight); y += tileH) {
        const SDL_FRect left{float(m_viewport.x - side), y, float(side), tileH};
        const SDL_FRect right{float(m_viewport.x + m_viewport.w), y, float(side), tileH};
        copy(*t, nullptr, left, kWhite);
        copyEx(*t, right, kWhite, 0, SDL_FPoint{0, 0}, SDL_FLIP_HORIZONTAL);
    }
}

// ---- world -------------------------------------------------------------------------------------

namespace {
// The three drawn kinds are final classes: their type index says it all, with no dynamic_cast
// (which compares type names) for each of a full board's components.
enum Kind { kSprite, kLine, kParticles, kOther };
Kind kindOf(const Component& c) {
    static const std::uint32_t sprite = Component::typeIndexOf<SpriteRenderer>(),
                               line = Component::typeIndexOf<LineRenderer>(),
                               burst = Component::typeIndexOf<ParticleBurst>();
    const std::uint32_t type = c.typeIndex();
    return type == sprite ? kSprite : type == line ? kLine : type == burst ? kParticles : kOther;
}
} // namespace

void Painter::findDrawables(const Object& o) {
    if (o.get<Canvas>()) return;
    for (auto& c : o.components())
        if (const Kind kind = kindOf(*c); kind != kOther) m_drawables.push_back({&o, c.get(), kind});
    for (Object* child : o.children()) findDrawables(*child);
}

void Painter::collect(Engine& engine, std::vector<Item>& out) {
    // Most of a board's objects draw nothing: those that may are kept from one walk of the tree
    // until it changes.
    if (m_drawablesVersion != engine.treeVersion()) {
        m_drawablesVersion = engine.treeVersion();
        m_drawables.clear();
        for (Object* root : engine.roots()) findDrawables(*root);
    }
    const SortingLayers& layers = engine.sortingLayers();
    for (Drawable& d : m_drawables) {
        if (!d.object->activeInHierarchy()) continue;
        switch (d.kind) {
        case kSprite: {
            auto* s = static_cast<const SpriteRenderer*>(d.component);
            if (!s->enabled || s->sprite.empty()) break;
            if (!d.info || d.spriteName != s->sprite) {
                d.info = engine.sprites().find(s->sprite);
                d.spriteName = s->sprite;
            }
            out.push_back({layers.indexOf(s->sortingLayer), s->order, kSprite, d.object, s, d.info});
            break;
        }
        case kLine: {
            auto* l = static_cast<const LineRenderer*>(d.component);
            if (l->enabled && l->points.size() >= 2) out.push_back({layers.indexOf(l->sortingLayer), l->order, kLine, d.object, l, nullptr});
            break;
        }
        default: {
            auto* p = static_cast<const ParticleBurst*>(d.component);
            if (p->isPlaying()) out.push_back({layers.indexOf(p->sortingLayer), p->order, kParticles, d.object, p, nullptr});
            break;
        }
        }
    }
}

void Painter::drawWorld(Engine& engine) {
    Camera* camera = engine.mainCamera();
    Color bg = camera ? camera->background : kNoCameraBackground;
    m_frameRecorded.clear = {byte(bg.r), byte(bg.g), byte(bg.b), 255};
    if (!camera || m_height <= 0 || camera->halfHeight <= 0) return;

    WorldView view;
    view.center = camera->object().position().xy();
    view.width = m_width;
    view.height = m_height;
    view.halfHeight = camera->halfHeight;
    view.halfWidth = camera->halfWidth(m_width, m_height);
    view.ppu = float(m_height) / (2 * camera->halfHeight);

    std::vector<Item>& items = m_items;
    items.clear();
    collect(engine, items);
    // Cull before sorting: most of a long board is off screen.
    std::erase_if(items, [&](Item& it) {
        if (it.kind != kSprite) return false;
        auto* s = static_cast<const SpriteRenderer*>(it.component);
        if (!it.info) return true;
        Vec3 scale = it.object->lossyScale() * s->pictureScale;
        float radius = 0.5f * Vec2{it.info->size.x * scale.x, it.info->size.y * scale.y}.length();
        bool culled = !view.visible(it.object->position().xy(), radius);
        m_stats.culled += culled;
        return culled;
    });
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });
    for (const Item& it : items) {
        m_source = it.object;
        switch (it.kind) {
        case kSprite: drawSprite(view, *it.object, *static_cast<const SpriteRenderer*>(it.component), *it.info); break;
        case kLine: drawLine(view, *it.object, *static_cast<const LineRenderer*>(it.component)); break;
        default: drawParticles(engine, view, *static_cast<const ParticleBurst*>(it.component)); break;
        }
    }
}

void Painter::drawSprite(const WorldView& view, const Object& o, const SpriteRenderer& s, const SpriteInfo& info) {
    Vec3 scale = o.lossyScale();
    float sx = std::abs(scale.x * s.pictureScale), sy = std::abs(scale.y * s.pictureScale);
    if (sx <= 0 || sy <= 0) return;
    Texture* t = spriteTexture(info, view.ppu * std::max(sx, sy));
    if (!t) return;
    float w = info.size.x * sx * view.ppu, h = info.size.y * sy * view.ppu;
    SDL_FPoint at = view.toScreen(o.position().xy());
    // Sprite pivots count from the bottom, SDL's from the top: (0.5, 0.25) on 100 by 80 pixels
    // becomes (50, 60). Taking it off the position puts the pivot exactly on the object.
    SDL_FPoint pivot{info.pivot.x * w, (1 - info.pivot.y) * h};
    SDL_FRect dst{at.x - pivot.x, at.y - pivot.y, w, h};
    int flip = SDL_FLIP_NONE;
    // Flag and negative scale cancel out: a flipped sprite on a mirrored object shows the right
    // way round.
    if (s.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (s.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
    // SDL turns clockwise for positive angles, the world the other way.
    copyEx(*t, dst, s.color, -double(o.rotation()), pivot, flip);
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
    // Indices count from this line's first vertex.
    std::vector<SDL_Vertex>& vertices = m_frameRecorded.vertices;
    std::vector<int>& indices = m_frameRecorded.indices;
    const int base = int(vertices.size()), firstIndex = int(indices.size());
    auto vertex = [&](float x, float y, SDL_Color c) {
        vertices.push_back({{x, y}, c, {0, 0}});
        return int(vertices.size()) - 1 - base;
    };
    auto quad = [&](int a, int b, int c, int d) {  // a-b-c-d around
        indices.insert(indices.end(), {a, b, c, a, c, d});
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
        int first = int(vertices.size()) - base;
        for (int k = 0; k < kJoinSegments; ++k) {
            float a = 2 * kPi * float(k) / kJoinSegments;
            vertex(c.x + std::cos(a) * inner, c.y + std::sin(a) * inner, color);
            vertex(c.x + std::cos(a) * outer, c.y + std::sin(a) * outer, clear);
        }
        for (int k = 0; k < kJoinSegments; ++k) {
            int in0 = first + 2 * k, out0 = in0 + 1;
            int in1 = first + 2 * ((k + 1) % kJoinSegments), out1 = in1 + 1;
            indices.insert(indices.end(), {centre, in0, in1});
            quad(in0, out0, out1, in1);
        }
    }
    if (int(indices.size()) == firstIndex) {
        vertices.resize(std::size_t(base));
        return;
    }
    Command c;
    c.kind = Command::Geometry;
    c.owner = m_source;
    c.firstVertex = base;
    c.vertexCount = int(vertices.size()) - base;
    c.firstIndex = firstIndex;
    c.indexCount = int(indices.size()) - firstIndex;
    m_frameRecorded.commands.push_back(c);
}

void Painter::drawParticles(Engine& engine, const WorldView& view, const ParticleBurst& burst) {
    const SpriteInfo* info = burst.sprite.empty() ? nullptr : engine.sprites().find(burst.sprite);
    for (const ParticleBurst::Particle& p : burst.particles()) {
        float side = p.size * view.ppu;
        // Skips particles under half a pixel. The full size serves as radius, more than the half
        // diagonal of about 0.71 of it, so a turned particle at the edge is not lost.
        if (side < 0.5f || p.color.a <= 0 || !view.visible(p.position, p.size)) continue;
        // Without a sprite name, or with one that is not found, the soft dot is used. The lower
        // bound on the height prevents a division by zero.
        const Texture* tex = info ? spriteTexture(*info, side / std::max(info->size.y, 1e-3f)) : dotTexture();
        if (!tex) continue;
        SDL_FPoint at = view.toScreen(p.position);
        SDL_FRect dst{at.x - side / 2, at.y - side / 2, side, side};
        // Turned about its centre, which is where SDL puts a pivot it is not given.
        copyEx(*tex, dst, p.color, -double(p.rotation), {side / 2, side / 2}, SDL_FLIP_NONE);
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
            m_source = &o;
            Component* c = const_cast<Widget*>(w);
            if (auto* image = detail::componentAs<ImageWidget>(c)) drawImage(engine, *image, f.rect, tint);
            else if (auto* text = detail::componentAs<Text>(c)) drawText(*text, f, tint);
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
        Command fillCommand;
        fillCommand.kind = Command::Fill;
        fillCommand.owner = m_source;
        fillCommand.tint = toSdlColor(c);
        fillCommand.target = toSdl({rect.x, rect.y, rect.width * fill, rect.height});
        m_frameRecorded.commands.push_back(fillCommand);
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
    const SDL_FRect whole = toSdl(shown);
    // Scaled once to the size shown rather than by every copy (see sizedTexture): a panel under a
    // part drawn again is then copied only where the part is.
    const int w = int(whole.w), h = int(whole.h);
    if (m_software && hasPixels(*t) && w > 0 && h > 0)
        if (const Texture* sized = w == t->width && h == t->height ? t : sizedTexture(*t, w, h)) {
            const SDL_Rect src{0, 0, std::max(1, int(std::lround(float(w) * fill))), h};
            copy(*sized, &src, {whole.x, whole.y, float(src.w), float(h)}, c);
            return;
        }
    SDL_Rect src{0, 0, std::max(1, int(std::lround(float(t->width) * fill))), t->height};
    shown.width *= fill;
    SDL_FRect dst = toSdl(shown);
    copy(*t, &src, dst, c);
}

void Painter::drawText(const Text& text, const WidgetFrame& frame, Color tint) {
    if (text.text.empty()) return;
    const Rect& r = frame.rect;
    const int asked = int(std::lround(text.fontSize * frame.scale.y));
    const int width = int(std::floor(r.width)), height = int(std::floor(r.height));
    const float outlineAsked = text.outlineWidth * frame.scale.y;
    // Most texts stay the same from one frame to the next: what they were fitted to and drawn with
    // is kept by the widget until one of them changes, rather than looked up by a key made of them.
    TextMemo& memo = m_textMemos[&text];
    const TextMemo::Asked ask{asked, width, height, outlineAsked, text.bold, text.align};
    if (memo.text != text.text || memo.asked != ask) {
        memo = {};
        memo.text = text.text;
        memo.asked = ask;
        memo.fit = fitText(text.text, asked, text.bold, width, height);
        const int px = memo.fit.pixelSize;
        if (px >= 2) {
            // The outline keeps its share of the letters when they are made smaller to fit.
            const float shrink = float(px) / std::max(1.0f, text.fontSize * frame.scale.y);
            memo.outline = int(std::lround(outlineAsked * std::min(1.0f, shrink)));
            memo.fill = textTexture(memo.fit.lines, px, text.bold, 0, text.align);
            if (memo.fill && memo.outline > 0)
                memo.outlined = textTexture(memo.fit.lines, px, text.bold, memo.outline, text.align);
        }
    }
    Texture* fill = memo.fill;
    if (!fill) return;
    fill->lastUsed = m_frame;
    if (memo.outlined) memo.outlined->lastUsed = m_frame;
    const Fit& fit = memo.fit;
    const int px = fit.pixelSize;
    const int outline = memo.outline;
    ++m_stats.texts;
    float x = text.align == HAlign::Left    ? r.x
              : text.align == HAlign::Right ? r.x + r.width - float(fill->width)
                                            : r.x + (r.width - float(fill->width)) / 2;
    float top = float(m_height) - r.y - r.height;
    float y = text.verticalAlign == VAlign::Top      ? top
              : text.verticalAlign == VAlign::Bottom ? top + r.height - float(fill->height)
                                                     : top + (r.height - float(fill->height)) / 2;
    x = std::round(x);
    y = std::round(y);
    m_drawnTexts.push_back({ref(text.object()),
                            Rect{x, float(m_height) - y - float(fill->height), float(fill->width), float(fill->height)}, r,
                            fit.lines, px});
    if (text.shadow) {
        SDL_FRect dst{x + text.shadowOffset.x * frame.scale.x, y - text.shadowOffset.y * frame.scale.y,
                      float(fill->width), float(fill->height)};
        copy(*fill, nullptr, dst, text.shadowColor * Color{1, 1, 1, tint.a * text.color.a});
    }
    if (outline > 0)
        if (const Texture* o = memo.outlined) {
            SDL_FRect dst{x - float(outline), y - float(outline), float(o->width), float(o->height)};
            copy(*o, nullptr, dst, text.outlineColor * Color{1, 1, 1, tint.a * text.color.a});
        }
    SDL_FRect dst{x, y, float(fill->width), float(fill->height)};
    copy(*fill, nullptr, dst, text.color * tint);
}

namespace {
int lineWidth(TTF_Font* f, const std::string& line) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0 ? w : 0;
}

// Greedy breaking at spaces: each given line is cut where the next word would cross `width`. A
// word wider than `width` stands on its own line (the caller then shrinks the size).
std::vector<std::string> breakLines(TTF_Font* f, const std::string& text, int width) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string given = text.substr(start, end - start);
        if (lineWidth(f, given) <= width) out.push_back(given);
        else {
            std::string line;
            std::size_t at = 0;
            while (at <= given.size()) {
                std::size_t space = given.find(' ', at);
                if (space == std::string::npos) space = given.size();
                const std::string word = given.substr(at, space - at);
                const std::string longer = line.empty() ? word : line + " " + word;
                if (!line.empty() && lineWidth(f, longer) > width) {
                    out.push_back(line);
                    line = word;
                } else line = longer;
                at = space + 1;
            }
            out.push_back(line);
        }
        start = end + 1;
    }
    return out;
}
} // namespace

const Painter::Fit& Painter::fitText(const std::string& text, int pixelSize, bool bold, int width, int height) {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(width) + "x" + std::to_string(height);
    auto it = m_fits.find(key);
    if (it != m_fits.end()) return it->second;
    if (m_fits.size() > kMostFits) m_fits.clear();  // texts that change every frame (a countdown)
    Fit fit{text, pixelSize};
    TTF_Font* first = width > 0 ? font(bold, pixelSize, 0) : nullptr;
    const int tallest = first ? std::max(height, TTF_FontLineSkip(first)) : 0;
    // Sizes down to a third of the asked one, a few percent at a time; the last is kept whatever it gives.
    for (int px = pixelSize; first && px >= 2; px = std::min(px - 1, int(float(px) * 0.93f))) {
        TTF_Font* f = font(bold, px, 0);
        if (!f) break;
        const std::vector<std::string> lines = breakLines(f, text, width);
        int widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, lineWidth(f, line));
        const int tall = TTF_FontLineSkip(f) * int(lines.size());
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
        fit = {joined, px};
        if ((widest <= width && tall <= tallest) || px * 3 < pixelSize) break;
    }
    return m_fits.emplace(std::move(key), std::move(fit)).first->second;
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
        if (!m_software) t.texture = makeTexture(m_renderer, image);
        if (m_software ? image.empty() : !t.texture) {
            if (std::find(m_missingSprites.begin(), m_missingSprites.end(), info.name) == m_missingSprites.end()) {
                m_missingSprites.push_back(info.name);
                if (Engine::exists()) Engine::current().log("sprite \"" + info.name + "\" drew no picture");
            }
            return nullptr;
        }
        t.width = image.width;
        t.height = image.height;
        t.serial = ++m_nextSerial;
        if (m_software) {
            t.opaque = fullyOpaque(image);
            t.pixels = std::make_shared<const Image>(std::move(image));
            t.pictureUsed = m_frame;
            t.source = &info;
            t.density = density;
        }
        it = m_sprites.emplace(key, t).first;
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

SDL_Texture* Painter::shownTexture(const Texture& t) {
    if (!t.texture && hasPixels(t)) {
        t.texture = makeTexture(m_renderer, pixelsOf(t));
        ++t.copies;  // drawn as it is: its picture stays
    }
    return t.texture;
}

const Image& Painter::pixelsOf(const Texture& t) const {
    if (!t.pixels) t.pixels = std::make_shared<const Image>(t.source->draw(t.density));
    t.pictureUsed = m_frame;
    return *t.pixels;
}

const Painter::Texture* Painter::sizedTexture(const Texture& t, int width, int height) {
    auto key = std::make_tuple(t.serial, width, height);
    auto it = m_sized.find(key);
    if (it == m_sized.end()) {
        const Image& image = pixelsOf(t);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                               image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        Texture sized;
        if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
            sized.texture = SDL_CreateTextureFromSurface(m_renderer, to);
            if (sized.texture) SDL_SetTextureBlendMode(sized.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        if (!sized.texture) return nullptr;
        sized.width = width;
        sized.height = height;
        sized.opaque = t.opaque;
        sized.serial = ++m_nextSerial;
        if (++t.copies == 1 && t.source) t.pixels.reset();
        m_sizedBytes += bytesOf(sized);
        it = m_sized.emplace(key, sized).first;
        it->second.lastUsed = m_frame;
        // A scale tween makes a new size every frame: the copies drawn longest ago go first.
        if (m_sizedBytes > kSizedBytes) trimSized();
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

// Drops the copies drawn longest ago until those left fit kSizedBytes; those of this frame stay,
// since its commands still hold them.
void Painter::trimSized() {
    std::vector<std::pair<std::uint64_t, decltype(m_sized)::iterator>> old;
    for (auto it = m_sized.begin(); it != m_sized.end(); ++it)
        if (it->second.lastUsed != m_frame) old.emplace_back(it->second.lastUsed, it);
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, it] : old) {
        if (m_sizedBytes <= kSizedBytes) break;
        m_sizedBytes -= bytesOf(it->second);
        SDL_DestroyTexture(it->second.texture);
        m_sized.erase(it);
    }
}

TTF_Font* Painter::font(bool bold, int pixelSize, int outline) {
    OpenFont& open = m_fonts[bold ? 1 : 0];
    if (!open.font) {
        if (open.missing) return nullptr;
        open.font = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
        if (!open.font) {
            open.missing = true;  // not looked for again on every text of every frame
            if (!std::exchange(m_fontMissingReported, true) && Engine::exists())
                Engine::current().log(std::string("font not loaded: ") + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
        open.pixelSize = pixelSize;
    }
    // Each size of its own would hold a face, its glyphs and its shaping tables (half a megabyte
    // or so), and fitting a text tries a dozen sizes: one face of each weight is set to the size
    // asked, which draws the same letters.
    if (open.pixelSize != pixelSize && TTF_SetFontSize(open.font, pixelSize) != 0) return nullptr;
    open.pixelSize = pixelSize;
    if (open.outline != outline) TTF_SetFontOutline(open.font, outline);
    open.outline = outline;
    return open.font;
}

Painter::Texture* Painter::textTexture(const std::string& text, int pixelSize, bool bold, int outline, HAlign align) {
    // The separator keeps text and size apart: without it "1" at size 24 and "12" at size 4 would
    // share a key.
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(outline) + char('0' + int(align));
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        TTF_Font* f = font(bold, pixelSize, outline);
        if (!f) return nullptr;
        // Fonts are shared between alignments, so this is set again before each rendering.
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
        t.serial = ++m_nextSerial;
        it = m_texts.emplace(std::move(key), t).first;
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

// Made on first use and kept outside the caches, so evict never drops it. It has no `pixels`, so
// copyEx always leaves its scaling to SDL.
const Painter::Texture* Painter::dotTexture() {
    if (m_dotTexture.texture) return &m_dotTexture;
    constexpr int kSide = 64;
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = (float(x) + 0.5f) / kSide * 2 - 1, dy = (float(y) + 0.5f) / kSide * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            std::uint8_t* p = image.at(x, y);
            p[0] = p[1] = p[2] = 255;
            // Solid up to 0.375 of the radius, then fading to nothing at the rim: at 0.75 the
            // alpha is 0.25 * 1.6 = 0.4, stored as 102.
            p[3] = std::uint8_t(std::min(1.0f, a * 1.6f) * 255);
        }
    m_dotTexture.texture = makeTexture(m_renderer, image);
    if (!m_dotTexture.texture) return nullptr;
    m_dotTexture.serial = ++m_nextSerial;
    return &m_dotTexture;
}

void Painter::evict() {
    auto stale = [this](const Texture& t) { return m_frame - t.lastUsed > kUnusedFor; };
    // They point into m_texts, and name widgets that may be gone.
    m_textMemos.clear();
    dropTextures(m_sprites, stale);
    // A picture kept for the copies of a size that changed (a panel zooming in) goes once its
    // copies stand still: it can be painted again, and a window's panel is a few megabytes.
    for (auto& [key, t] : m_sprites)
        if (t.pixels && t.source && !t.texture && m_frame - t.pictureUsed > kEvictEvery) t.pixels.reset();
    dropTextures(m_sized, [&](const Texture& t) {
        if (!stale(t)) return false;
        m_sizedBytes -= bytesOf(t);
        return true;
    });
    dropTextures(m_texts, stale);
}

} // namespace platform::sdl
