#pragma once
// The persistent key-value store: integers, floats and texts in one SQLite file.
//
// Types: a key holds one value of one type at a time. Setting it with another type replaces the
// old value, and a get of the wrong type returns the fallback (setInt("a", 3); getString("a", "x")
// is "x"), while has() is true for any type. Floats come back exactly as stored (NaN is not kept:
// it reads as the fallback); texts may hold any bytes.
//
// Saving: every value is held in memory as well, so reads never touch the file and writes are
// visible to reads at once. flush() commits everything written since the last commit in one
// transaction; the engine calls commitIfChanged() at the end of every frame step, and closing
// commits. The file is in write-ahead-log mode with full sync: a commit is on disk when it returns,
// and a crash at any moment leaves the last committed state.
//
// A file that cannot be written (read-only, locked by another process, disk full) never changes
// what the game reads nor holds up a frame: the store says so once on the log, keeps the changes in
// memory, and tries again at most once a second without waiting on the lock; once a save works it
// says so and everything pending is on disk.
//
// Files: the game's store is defaultPath() ($XDG_DATA_HOME/bubbles/store.db, else
// ~/.local/share/bubbles/store.db; `--store PATH` picks another), with SQLite's PATH-wal and
// PATH-shm beside it while it is open. A path that is not a regular file (a FIFO, a device, a
// folder) or is larger than 1 MiB is never opened: the run keeps its values in memory. At open the
// file is checked; one that is damaged or is not
// a store of ours is moved, with its -wal and -shm, to PATH.damaged-YYYYMMDD-HHMMSS (a "-2", "-3"
// … suffix when that name is taken, so an earlier one is never replaced), one line naming both
// files goes to the log, and a fresh store begins at PATH. ":memory:" keeps everything in memory
// (the headless engine's default, tests, tools).
//
// One thread: the engine's loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Store {
public:
    // The kind of value a key holds, kept beside it so that a key read as another kind gives the default.
    enum class ValueType : int { Int = 1, Float = 2, Text = 3 };
    struct Entry {
        ValueType type = ValueType::Int;
        std::int64_t integer = 0;
        double real = 0;       // a float, widened; NaN when a NaN was stored
        std::string text;
        bool missing = false;  // a value SQLite could not keep (a NaN float): reads as the fallback
    };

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
    // Every key with its value, sorted by key (export, tests).
    std::vector<std::pair<std::string, Entry>> entries() const;

    // Engine side: commit at the end of a frame if anything changed.
    void commitIfChanged();
    bool dirty() const;
    // False while saves to the file fail (changes wait in memory).
    bool saving() const;
    // Tries to save now, whenever the last try was (the end of a run); true when allSaved().
    bool saveNow();
    // Everything written this run is in the file (always true for a store in memory). False while
    // a change waits, and for good once a change had no file to go to.
    bool allSaved() const;
    // An integer as the file holds it, as of the last commit: what a report may call stored. A
    // store in memory, and a key kept in memory, answer as getInt.
    int committedInt(const std::string& key, int fallback = 0) const;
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
    const Entry* find(const std::string& key, ValueType type) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
    std::string m_setAside;
    std::function<void(const std::string&)> m_log;
    std::unique_ptr<Store> m_session;  // in memory, for the keys below
    std::set<std::string> m_sessionKeys;
};

} // namespace platform
