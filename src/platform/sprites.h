#pragma once
// The sprite library: every picture of the game by its name ("ball_red", "fireWheel"), with its size
// in world units. Art is drawn in code at start (content/art); the headless backend keeps only the
// sizes, the SDL backend turns the pictures into textures.
#include "platform/image.h"
#include "platform/math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct SpriteInfo {
    std::string name;
    Vec2 size{1, 1};      // world units at scale 1
    Vec2 pivot{0.5f, 0.5f};  // of the picture, 0..1 from the bottom left
    // Draws the picture at a pixel density (pixels per world unit); called by backends that show it.
    std::function<Image(float pixelsPerUnit)> draw;
    std::string group;    // for the gallery: "bubbles", "specials", "ui", ...
};

class SpriteLibrary {
public:
    void add(SpriteInfo info) { m_sprites[info.name] = std::move(info); }
    const SpriteInfo* find(const std::string& name) const {
        auto it = m_sprites.find(name);
        return it == m_sprites.end() ? nullptr : &it->second;
    }
    bool has(const std::string& name) const { return m_sprites.count(name) > 0; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [n, s] : m_sprites) out.push_back(n);
        return out;
    }
    const std::map<std::string, SpriteInfo>& all() const { return m_sprites; }

private:
    std::map<std::string, SpriteInfo> m_sprites;
};

} // namespace platform
