/*
 * Turns resource names into file paths and reads their text, with texts held in memory taking
 * precedence over files.
 */
#include "platform/resources.h"

#include "platform/files.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

bool Resources::shippedLevels() const {
    if (m_levelsDir.empty()) return true;
    std::error_code ec;
    // Compares the folders themselves, not their spelling. An error, such as a missing folder,
    // gives false.
    return std::filesystem::equivalent(m_levelsDir, m_assetsDir + "/levels", ec);
}

std::string Resources::pathOf(std::string_view name) const {
    std::string n(name);
    if (n.rfind("Levels/", 0) == 0) return levelsDir() + "/" + n.substr(7) + ".txt";
    auto slash = n.find('/');
    std::string head = n.substr(0, slash);
    // Only the first segment is lowered: "Music/Intro" reads music/Intro.txt. The unsigned char
    // cast is needed because tolower is undefined for negative values.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return m_assetsDir + "/" + head + (slash == std::string::npos ? "" : n.substr(slash)) + ".txt";
}

std::optional<std::string> Resources::loadText(std::string_view name, std::string* why) const {
    if (auto it = m_texts.find(std::string(name)); it != m_texts.end()) return it->second;
    // Names come from our own code and level numbers; still, never leave the assets folder.
    if (name.find("..") != std::string_view::npos) {
        if (why) *why = "no such file";
        return std::nullopt;
    }
    FileRead read = readInputFile(pathOf(name));
    if (why) *why = read.reason;
    return std::move(read.text);
}

} // namespace platform
