/*
 * Wraps each painter in a closure that builds a canvas of the right pixel size, paints it and
 * returns the image, then hands that closure with its name and sizes to the library.
 */
#include "content/art/art.h"

#include "content/art/painters.h"

#include <algorithm>
#include <cmath>

namespace content::art {

void addSprite(platform::SpriteLibrary& library, std::string name, std::string group, Vec2 worldSize, Vec2 designSize,
               Painter painter, Vec2 pivot) {
    platform::SpriteInfo info;
    info.name = std::move(name);
    info.size = worldSize;
    info.pivot = pivot;
    info.group = std::move(group);
    info.draw = [worldSize, designSize, painter = std::move(painter)](float pixelsPerUnit) {
        // Rounding up keeps a partial last pixel, so 6.4 units at 10.1 pixels per unit gives 65,
        // and a density of zero gives 1.
        int w = std::max(1, int(std::ceil(worldSize.x * pixelsPerUnit)));
        int h = std::max(1, int(std::ceil(worldSize.y * pixelsPerUnit)));
        Canvas canvas(w, h, designSize);
        painter(canvas);
        return canvas.toImage();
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
