#include "content/art/art.h"

#include "content/art/painters.h"

#include <algorithm>
#include <atomic>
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
constexpr unsigned kMostThreads = 8;
// A band's canvas holds four floats a pixel: bands of about this many pixels, a few painted at a
// time, keep a large picture's painting to some megabytes rather than four times its size.
constexpr int kBandPixels = 64 * 1024;

platform::Image paint(int w, int h, Vec2 designSize, const Painter& painter) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int threads = w * h < kBandedPixels ? 1 : int(std::min({cores, kMostThreads, unsigned(h / kLeastBandRows)}));
    if (threads <= 1) {
        Canvas canvas(w, h, designSize);
        painter(canvas);
        return canvas.toImage();
    }
    // Each band runs the whole painter and keeps only its rows, so the picture is the same to the
    // pixel as one painted whole. Painters hold no state between calls. A band's rows go into the
    // picture as soon as they are done, its canvas already let go.
    const int rows = std::min(std::max(kLeastBandRows, kBandPixels / w), (h + threads - 1) / threads);
    const int bands = (h + rows - 1) / rows;
    platform::Image image(w, h);
    std::atomic<int> next{0};
    auto paintBands = [&] {
        for (int b = next++; b < bands; b = next++) {
            platform::Image part;
            {
                Canvas band(w, h, designSize, b * rows, rows);
                painter(band);
                part = band.toImage();
            }
            std::memcpy(image.rgba.data() + std::size_t(b) * std::size_t(rows) * std::size_t(w) * 4, part.rgba.data(),
                        part.rgba.size());
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(paintBands);
    paintBands();
    for (std::thread& t : workers) t.join();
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
