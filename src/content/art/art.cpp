#include "content/art/art.h"

#include "content/art/painters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace content::art {

namespace {

// Pictures above this many pixels (the map's screens, the play backdrops) are painted in bands on
// several threads: one of them alone takes longer than the rest of a start.
constexpr int kBandedPixels = 256 * 256;
constexpr int kLeastBandRows = 64;
constexpr unsigned kMostBands = 8;

platform::Image paint(int w, int h, Vec2 designSize, const Painter& painter) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int bands = w * h < kBandedPixels ? 1 : int(std::min({cores, kMostBands, unsigned(h / kLeastBandRows)}));
    if (bands <= 1) {
        Canvas canvas(w, h, designSize);
        painter(canvas);
        return canvas.toImage();
    }
    // Each band runs the whole painter and keeps only its rows, so the picture is the same to the
    // pixel as one painted whole. Painters hold no state between calls.
    const int rows = (h + bands - 1) / bands;
    std::vector<platform::Image> parts(static_cast<std::size_t>(bands));
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b)
        workers.emplace_back([&, b] {
            Canvas band(w, h, designSize, b * rows, rows);
            painter(band);
            parts[std::size_t(b)] = band.toImage();
        });
    Canvas first(w, h, designSize, 0, rows);
    painter(first);
    parts[0] = first.toImage();
    for (std::thread& t : workers) t.join();
    platform::Image image(w, h);
    std::size_t at = 0;
    for (const platform::Image& part : parts) {
        std::memcpy(image.rgba.data() + at, part.rgba.data(), part.rgba.size());
        at += part.rgba.size();
    }
    return image;
}

} // namespace

void addSprite(platform::SpriteLibrary& library, std::string name, std::string group, Vec2 worldSize, Vec2 designSize,
               Painter painter, Vec2 pivot) {
    platform::SpriteInfo info;
    info.name = std::move(name);
    info.size = worldSize;
    info.pivot = pivot;
    info.group = std::move(group);
    info.draw = [worldSize, designSize, painter = std::move(painter)](float pixelsPerUnit) {
        int w = std::max(1, int(std::ceil(worldSize.x * pixelsPerUnit)));
        int h = std::max(1, int(std::ceil(worldSize.y * pixelsPerUnit)));
        return paint(w, h, designSize, painter);
    };
    library.add(std::move(info));
}

void registerArt(platform::SpriteLibrary& library) {
    registerBubbleArt(library);
    registerInterfaceArt(library);
    registerBackdropArt(library);
    registerMapArt(library);
}

} // namespace content::art
