#pragma once
// The persistent key-value store: integers, floats and texts in one SQLite file.
//
// Types: a key holds one value of one type at a time. Setting it with another type replaces the
// old value, and a get of the wrong type returns the fallback (setInt("a", 3); getString("a", "x")
// is "x"), while has() is true for any type. Floats come back exactly as stored (NaN is not kept:
// it reads as the fallback); texts may hold any bytes.
//
// Saving: writes are visible to reads at once. flush() commits everything written since the last
// commit in one transaction; the engine calls commitIfChanged() at the end of every frame step,
// and closing commits. The file is in write-ahead-log mode with full sync: a commit is on disk when
// it returns, and a crash at any moment leaves the last committed state.
//
// Files: the game's store is defaultPath() ($XDG_DATA_HOME/bubbles/store.db, else
// ~/.local/share/bubbles/store.db; `--store PATH` picks another), with SQLite's PATH-wal and
// PATH-shm beside it while it is open. At open the file is checked; one that is damaged or is not
// a store of ours is moved, with its -wal and -shm, to PATH.damaged-YYYYMMDD-HHMMSS (a "-2", "-3"
// … suffix when that name is taken, so an earlier one is never replaced), one line naming both
// files goes to the log, and a fresh store begins at PATH. ":memory:" keeps everything in memory
// (the headless engine's default, tests, tools).
//
// One thread: the engine's loop.
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace platform {

class Store {
public:
    // Opens (or creates) the store at `path`; a damaged file is set aside first, reported on `log`.
    // When the file cannot be used at all (no permission, a damaged file that cannot be moved), the
    // store keeps this run's values in memory and says so on the log: it never writes over the file.
    explicit Store(std::string path, std::function<void(const std::string&)> log = {});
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

    // From now on `key` is this run's own: its reads and writes stay in memory, starting empty,
    // and the file keeps what it held (a level opened from the command line is not the level the
    // player is at).
    void keepInMemory(const std::string& key);

    // The default file: $XDG_DATA_HOME/bubbles/store.db, else ~/.local/share/bubbles/store.db.
    static std::string defaultPath();

private:
    void report(const std::string& line) const;
    Store* session(const std::string& key) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
    std::string m_setAside;
    std::function<void(const std::string&)> m_log;
    std::unique_ptr<Store> m_session;  // in memory, for the keys below
    std::set<std::string> m_sessionKeys;
};

} // namespace platform
