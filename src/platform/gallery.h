#pragma once
// The gallery: a tool scene that shows every sprite of the engine's library in a scrolling grid
// with its name, and a button for every sound that plays it when tapped. Drag to scroll.
#include "platform/engine.h"

namespace platform {

// Registers the scene "gallery"; its content is read from the libraries when it opens.
void registerGalleryScene(Engine& engine);
void buildGallery(Engine& engine);
// Pages of the open gallery at the current screen size, and scrolling to one of them (a
// screenshot of every page shows every sprite and sound).
int galleryPageCount(Engine& engine);
void showGalleryPage(Engine& engine, int page);

} // namespace platform
