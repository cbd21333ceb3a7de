#pragma once
// Resources by name: text files under assets/ and object templates built in code.
//
// "Levels/12" is assets/levels/12.txt (or DIR/12.txt with --levels DIR); other names map to
// assets/<name>.txt with the first path segment in lower case. Tests may also add texts in memory.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Object;

// A template's name, as a scene setting: "Prefabs/TargetStar", "Particles/Blast".
struct Template {
    std::string name;
    bool empty() const { return name.empty(); }
};

class Resources {
public:
    // Builds a template's content onto a fresh, already named object.
    using Builder = std::function<void(Object& root)>;

    void setAssetsDir(std::string dir) { m_assetsDir = std::move(dir); }
    void setLevelsDir(std::string dir) { m_levelsDir = std::move(dir); }
    const std::string& assetsDir() const { return m_assetsDir; }
    std::string levelsDir() const { return m_levelsDir.empty() ? m_assetsDir + "/levels" : m_levelsDir; }
    // The levels are the game's own (assets/levels), not a designer's folder given instead.
    bool shippedLevels() const;

    // The text of a resource, or nothing if there is none by that name or its file is not one we
    // read (not a regular file, larger than 1 MiB); `why` then says which.
    std::optional<std::string> loadText(std::string_view name, std::string* why = nullptr) const;
    // The file a text resource is read from (for messages).
    std::string pathOf(std::string_view name) const;
    void addText(std::string name, std::string text) { m_texts[std::move(name)] = std::move(text); }
    void removeText(const std::string& name) { m_texts.erase(name); }

    void registerTemplate(std::string name, Builder builder) { m_templates[std::move(name)] = std::move(builder); }
    bool hasTemplate(std::string_view name) const { return m_templates.find(std::string(name)) != m_templates.end(); }
    const Builder* findTemplate(std::string_view name) const {
        auto it = m_templates.find(std::string(name));
        return it == m_templates.end() ? nullptr : &it->second;
    }

private:
    std::string m_assetsDir;
    std::string m_levelsDir;
    std::map<std::string, std::string> m_texts;
    std::map<std::string, Builder> m_templates;
};

} // namespace platform
