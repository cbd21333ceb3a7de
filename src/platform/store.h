#pragma once
// The persistent key-value store: integers, floats and texts in one SQLite file.
//
// Writes are visible to reads at once. flush() commits everything written since the last commit in
// one transaction; the engine also commits at the end of every frame that changed something, and
// closing commits. A crash at any moment leaves the last committed state. A file that is not a
// valid store is renamed aside (reported on the log with both names) and a fresh store begins.
// ":memory:" keeps everything in memory (tests, tools).
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Store {
public:
    explicit Store(std::string path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const;
    void remove(const std::string& key);
    void removeAll();
    void flush();

    // Engine side: commit at the end of a frame if anything changed.
    void commitIfChanged();
    bool dirty() const;
    const std::string& path() const { return m_path; }
    // Set when the file found at start was damaged and moved aside: where it went, for the report.
    const std::string& setAsidePath() const { return m_setAside; }
    // Where messages go (the engine's log); stderr if unset.
    void setLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

    // The default file: $XDG_DATA_HOME/bubbles/store.db, else ~/.local/share/bubbles/store.db.
    static std::string defaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
    std::string m_setAside;
    std::function<void(const std::string&)> m_log;
};

} // namespace platform
