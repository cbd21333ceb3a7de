#pragma once
// Small builders for the interface under "Canvas": positions and sizes in reference pixels of the
// 540 x 960 canvas, anchored in the parent.
#include "platform/engine.h"
#include "platform/widget.h"

#include <string>

namespace content::ui {

struct Place {
    platform::Vec2 anchor{0.5f, 0.5f};
    platform::Vec2 position{0, 0};
    platform::Vec2 size{100, 100};
    platform::Vec2 pivot{0.5f, 0.5f};
};

platform::Object& group(platform::Object& parent, const std::string& name, Place place);
platform::ImageWidget& image(platform::Object& parent, const std::string& name, const std::string& sprite, Place place,
                             platform::Color color = platform::Color::white());
platform::Text& text(platform::Object& parent, const std::string& name, const std::string& value, Place place,
                     float fontSize, platform::Color color = platform::Color::white(), bool bold = true);
// Dark text without an outline, for the light window panels.
platform::Text& ink(platform::Text& text);
// A sprite button with a caption; returns its Button to subscribe to.
platform::Button& button(platform::Object& parent, const std::string& name, const std::string& sprite,
                         const std::string& caption, Place place, float fontSize = 30);

} // namespace content::ui
