#include "platform/store.h"

#include "platform/clock.h"
#include "platform/files.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web.h"
#endif

#include <sqlite3.h>

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

// The kind of value a key holds, kept beside it so that a key read as another kind gives the default.
using ValueType = Store::ValueType;

constexpr const char* kCreateTable =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

bool isFile(const std::string& path) { return path != ":memory:" && !path.empty(); }

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// What an open found: a usable store, a file that is not one of ours (set it aside), or a failure
// that says nothing about the file (no permission, disk trouble, locked): never a reason to move
// the player's data away.
enum class OpenResult { Ok, Damaged, Failed };

// How often a store that could not save tries again: often enough to lose nothing when the lock
// goes, rarely enough that a store that stays read-only costs nothing.
constexpr auto kRetryEvery = std::chrono::seconds(1);
// How long the open at start may wait for another process's lock.
constexpr int kWaitAtStartMs = 200;

// A path in a message: a folder or file name may hold terminal escapes.
std::string shown(const std::string& path) { return printable(path, 200); }

} // namespace

struct Store::Impl {
    sqlite3* db = nullptr;
    // Every value lives here too: reads never wait on the file, and a write the file refuses
    // (read-only, locked by another process, disk full) is kept for this run and tried again.
    std::map<std::string, Entry, std::less<>> values;
    std::map<std::string, std::optional<Entry>, std::less<>> pending;  // none: removed
    // What the file holds as of its last commit (or as read at open): what a report may call saved.
    std::map<std::string, Entry, std::less<>> committed;
    bool dropped = false;        // writes that had no file to go to (the path could not hold one)
    bool pendingClear = false;   // a removeAll not yet on disk
    bool failing = false;        // a save failed and was reported; quiet until one works again
    bool reopen = false;         // the file could not be opened for writing: try again later
    std::chrono::steady_clock::time_point nextTry{};
    std::string problem;         // why the last open was not Ok, for the log

    const Store* owner = nullptr;

    explicit Impl(const Store* store) : owner(store) {}
    ~Impl() { close(); }

    bool dirty() const { return pendingClear || !pending.empty(); }

    void write(const std::string& key, std::optional<Entry> entry) {
        if (entry) values.insert_or_assign(key, *entry);
        else values.erase(key);
        pending.insert_or_assign(key, std::move(entry));
    }

    // Once per streak of failures: a locked or full disk would otherwise fill the log every frame.
    void reportFailure(const std::string& why) {
        if (!failing)
            owner->report("store: cannot save to " + shown(owner->m_path) + " (" + why +
                          "); keeping progress in memory and trying again");
        failing = true;
    }

    void reportRecovered() {
        if (failing) owner->report("store: saved to " + shown(owner->m_path) + " again");
        failing = false;
    }

    // Writes everything pending in one transaction; on any failure the file keeps its last commit
    // and the pending values stay for the next try. Never waits on a lock.
    bool save() {
        if (!exec("BEGIN IMMEDIATE")) {
            reportFailure(error());
            return false;
        }
        bool ok = !pendingClear || exec("DELETE FROM kv");
        sqlite3_stmt* set = nullptr;
        sqlite3_stmt* remove = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES (?1, ?2, ?3)", -1, &set,
                                      nullptr) == SQLITE_OK;
        ok = ok && sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            const std::string& key = it->first;
            sqlite3_stmt* s = it->second ? set : remove;
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const std::optional<Entry>& e = it->second) {
                sqlite3_bind_int(s, 2, static_cast<int>(e->type));
                if (e->type == ValueType::Int) sqlite3_bind_int64(s, 3, e->integer);
                else if (e->type == ValueType::Float && !std::isnan(e->real)) sqlite3_bind_double(s, 3, e->real);
                else if (e->type == ValueType::Text)
                    sqlite3_bind_text(s, 3, e->text.data(), static_cast<int>(e->text.size()), SQLITE_STATIC);
                else sqlite3_bind_null(s, 3);  // NaN: SQLite has none, it reads back as the fallback
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        const std::string why = ok ? std::string() : error();
        sqlite3_finalize(set);
        sqlite3_finalize(remove);
        if (ok && exec("COMMIT")) {
            if (pendingClear) committed.clear();
            for (auto& [key, entry] : pending) {
                if (entry) committed.insert_or_assign(key, std::move(*entry));
                else committed.erase(key);
            }
            pending.clear();
            pendingClear = false;
            reportRecovered();
            return true;
        }
        reportFailure(why.empty() ? error() : why);
        if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
        return false;
    }

    // Reads the whole table into `values` (a store holds a few hundred small values at most).
    OpenResult load() {
        values.clear();
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* key = static_cast<const char*>(sqlite3_column_blob(s, 0));
            Entry e;
            e.type = static_cast<ValueType>(sqlite3_column_int(s, 1));
            const bool null = sqlite3_column_type(s, 2) == SQLITE_NULL;
            if (e.type == ValueType::Int) e.integer = null ? 0 : sqlite3_column_int64(s, 2);
            else if (e.type == ValueType::Float) e.real = null ? std::nan("") : sqlite3_column_double(s, 2);
            else if (e.type == ValueType::Text) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 2));
                e.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
            } else continue;  // not a type of ours: reads as absent, as before
            e.missing = null && e.type != ValueType::Text;
            values.insert_or_assign(std::string(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0))),
                                    std::move(e));
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return fail(rc);
        committed = values;
        return OpenResult::Ok;
    }

    void close() {
        sqlite3_close_v2(db);
        db = nullptr;
    }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    static bool meansDamage(int code) {
        code &= 0xff;
        return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
    }

    OpenResult fail(int code) {
        problem = error();
        return meansDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }

    // quick_check reads every page: anything but a single "ok" row is damage.
    OpenResult quickCheck() {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        std::string result;
        int rows = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++rows;
            const unsigned char* t = sqlite3_column_text(s, 0);
            if (rows == 1 && t) result = reinterpret_cast<const char*>(t);  // the first finding names the damage
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return fail(rc);
        if (rows != 1 || result != "ok") {
            problem = "integrity check says: " + result;
            return OpenResult::Damaged;
        }
        return OpenResult::Ok;
    }

    // Our file holds the one table kv(key, type, value) and nothing else; an empty database (a
    // new file, or one whose first commit never happened) gets the table.
    OpenResult checkSchema(bool& needsTable) {
        sqlite3_stmt* s = nullptr;
        // SQLite's own objects (sqlite_autoindex_kv_1, sqlite_sequence, sqlite_stat1) do not count.
        const char* sql = "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        bool hasKv = false, others = false;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (type == "table" && name == "kv") hasKv = true;
            else others = true;
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return fail(rc);
        needsTable = !hasKv && !others;
        if (needsTable) return OpenResult::Ok;
        if (!hasKv || others) {
            problem = "it holds tables that are not the game's";
            return OpenResult::Damaged;
        }
        rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        std::string columns;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            columns += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + ":" +
                       std::to_string(sqlite3_column_int(s, 1)) + " ";
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return fail(rc);
        if (columns != "key:1 type:0 value:0 ") {
            problem = "its table kv has the wrong columns";
            return OpenResult::Damaged;
        }
        return OpenResult::Ok;
    }

    // `waitMs`: how long a lock held by another process may hold up this open. Only the open at
    // start waits (a checkpoint of another process may be finishing); a retry runs on the frame and
    // never waits: a lock still held means trying again later.
    OpenResult open(const std::string& path, int waitMs) {
        problem.clear();
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_busy_timeout(db, waitMs);
        // Until the file has passed the checks, closing must not checkpoint: SQLite would fold the
        // -wal into a file that may be damaged and delete it, and the set-aside copy would lose it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        bool needsTable = false;
        if (OpenResult r = quickCheck(); r != OpenResult::Ok) return r;
        if (OpenResult r = checkSchema(needsTable); r != OpenResult::Ok) return r;
        // WAL with a full sync: a commit is on disk when it returns, and a crash mid-write leaves
        // the last commit (the half-written frames are ignored on the next open).
        if (isFile(path)) {
            sqlite3_stmt* s = nullptr;
            rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
            rc = sqlite3_step(s);
            std::string mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
            sqlite3_finalize(s);
            if (mode != "wal") {
                problem = "cannot switch it to write-ahead logging: " + error();
                return OpenResult::Failed;
            }
        }
        if (!exec("PRAGMA synchronous=FULL")) return fail(sqlite3_errcode(db));
        if (needsTable && !exec(kCreateTable)) return fail(sqlite3_errcode(db));
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (OpenResult r = load(); r != OpenResult::Ok) return r;
        sqlite3_busy_timeout(db, 0);
        return OpenResult::Ok;
    }

    // The file could not be opened for writing: read what it holds (a read-only copy of the
    // player's progress is still their progress), then keep this run's changes in memory.
    // On a read-only folder SQLite cannot make the -shm a WAL reader needs; the file alone is then
    // read as immutable (a store closed cleanly has everything in it).
    bool loadReadOnly(const std::string& path) {
        std::string uri = "file:";
        for (const char c : path) {
            if (c == '?' || c == '#' || c == '%') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                uri += escaped;
            } else {
                uri += c;
            }
        }
        for (const std::string& name : {path, uri + "?immutable=1"}) {
            sqlite3* ro = nullptr;
            const bool opened = sqlite3_open_v2(name.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
            std::swap(db, ro);
            const bool ok = opened && quickCheck() == OpenResult::Ok && load() == OpenResult::Ok;
            std::swap(db, ro);
            sqlite3_close_v2(ro);
            if (ok) return true;
        }
        return false;
    }
};

namespace {

// The file name a damaged store moves to: "<path>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3" … when
// that name (or its -wal or -shm) is already taken, so an earlier set-aside file is never replaced.
std::string setAsideName(const std::string& path) {
    const DateTime now = Clock().now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = path + ".damaged-" + stamp;
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (!exists(name) && !exists(name + "-wal") && !exists(name + "-shm")) return name;
    }
}

} // namespace

Store::Store(std::string path, std::function<void(const std::string&)> log)
    : m_impl(std::make_unique<Impl>(this)), m_path(std::move(path)), m_log(std::move(log)) {
    if (!isFile(m_path)) return;  // ":memory:": the values above are all there is
    // A FIFO, a device or a huge file is not a store of ours: never open it (a FIFO would block,
    // SQLite would read a device for ever) and never move it aside.
    if (const std::string problem = storePathProblem(m_path); !problem.empty()) {
        report("store: " + shown(m_path) + " is " + (problem.rfind("is ", 0) == 0 ? problem.substr(3) : problem) +
               "; keeping this run's values in memory");
        return;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    OpenResult result = m_impl->open(m_path, kWaitAtStartMs);
    if (result == OpenResult::Damaged) {
        m_impl->close();
        const std::string damage = m_impl->problem;
        const std::string aside = setAsideName(m_path);
        std::filesystem::rename(m_path, aside, ec);
        // The journal files belong to the damaged file: left here they would be replayed into the fresh one.
        for (const char* suffix : {"-wal", "-shm"})
            if (!ec && exists(m_path + suffix)) std::filesystem::rename(m_path + suffix, aside + suffix, ec);
        if (exists(aside)) m_setAside = aside;
        if (ec) {
            report("store: " + shown(m_path) + " is damaged (" + damage + ") and could not be moved aside to " + shown(aside) +
                   " (" + ec.message() + "); keeping this run's values in memory");
            m_impl->values.clear();
            return;
        }
        report("store: " + shown(m_path) + " is damaged (" + damage + "); moved it to " + shown(aside) +
               " and started a fresh store at " + shown(m_path));
        result = m_impl->open(m_path, kWaitAtStartMs);
    }
    if (result == OpenResult::Ok) return;
    m_impl->close();
    const std::string why = m_impl->problem;
    if (m_impl->loadReadOnly(m_path)) {
        report("store: cannot write " + shown(m_path) + " (" + why + "); playing on with progress kept in memory and trying again");
        m_impl->reopen = true;
        m_impl->failing = true;
        return;
    }
    m_impl->values.clear();
    m_impl->reopen = true;
    m_impl->failing = true;
    report("store: cannot open " + shown(m_path) + " (" + why + "); keeping this run's values in memory");
}

Store::~Store() {
    // The last chance for anything pending: try once more, whenever the last try was.
    m_impl->nextTry = {};
    flush();
    if (dirty() && isFile(m_path))
        report("store: " + shown(m_path) + " could not be written before the game closed; the changes of this run since " +
               "the last save are lost");
}

void Store::report(const std::string& line) const {
    if (m_log) m_log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

const Store::Entry* Store::find(const std::string& key, ValueType type) const {
    const auto it = m_impl->values.find(key);
    if (it == m_impl->values.end() || it->second.type != type || it->second.missing) return nullptr;
    return &it->second;
}

int Store::getInt(const std::string& key, int fallback) const {
    if (Store* s = session(key)) return s->getInt(key, fallback);
    const Entry* e = find(key, ValueType::Int);
    return e ? static_cast<int>(e->integer) : fallback;
}

float Store::getFloat(const std::string& key, float fallback) const {
    if (Store* s = session(key)) return s->getFloat(key, fallback);
    const Entry* e = find(key, ValueType::Float);
    return e && !std::isnan(e->real) ? static_cast<float>(e->real) : fallback;
}

std::string Store::getString(const std::string& key, const std::string& fallback) const {
    if (Store* s = session(key)) return s->getString(key, fallback);
    const Entry* e = find(key, ValueType::Text);
    return e ? e->text : fallback;
}

void Store::setInt(const std::string& key, int value) {
    if (Store* s = session(key)) return s->setInt(key, value);
    Entry e;
    e.type = ValueType::Int;
    e.integer = value;
    m_impl->write(key, std::move(e));
}

void Store::setFloat(const std::string& key, float value) {
    if (Store* s = session(key)) return s->setFloat(key, value);
    Entry e;
    e.type = ValueType::Float;
    e.real = value;  // a float widened to double comes back exactly
    e.missing = std::isnan(value);
    m_impl->write(key, std::move(e));
}

void Store::setString(const std::string& key, const std::string& value) {
    if (Store* s = session(key)) return s->setString(key, value);
    Entry e;
    e.type = ValueType::Text;
    e.text = value;
    m_impl->write(key, std::move(e));
}

bool Store::has(const std::string& key) const {
    if (Store* s = session(key)) return s->has(key);
    return m_impl->values.count(key) > 0;
}

void Store::remove(const std::string& key) {
    if (Store* s = session(key)) return s->remove(key);
    if (!has(key) && !m_impl->pending.count(key)) return;
    m_impl->write(key, std::nullopt);
}

void Store::removeAll() {
    if (m_session) m_session->removeAll();
    m_impl->values.clear();
    m_impl->pending.clear();
    m_impl->pendingClear = true;
}

std::vector<std::pair<std::string, Store::Entry>> Store::entries() const {
    return {m_impl->values.begin(), m_impl->values.end()};
}

void Store::flush() {
    Impl& impl = *m_impl;
    if (!impl.dirty()) return;
    if (!isFile(m_path) || (!impl.db && !impl.reopen)) {
        // Memory only: nothing to save to.
        impl.dropped = impl.dropped || isFile(m_path);
        impl.pending.clear();
        impl.pendingClear = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (impl.failing && now < impl.nextTry) return;
    impl.nextTry = now + kRetryEvery;
    if (!impl.db) {
        if (impl.open(m_path, 0) != OpenResult::Ok) {
            impl.close();
            return;
        }
        // The file may have changed meanwhile: what this run wrote wins, the rest is as on disk.
        if (impl.pendingClear) impl.values.clear();
        for (const auto& [key, entry] : impl.pending) {
            if (entry) impl.values.insert_or_assign(key, *entry);
            else impl.values.erase(key);
        }
        impl.reopen = false;
    }
#ifdef __EMSCRIPTEN__
    // The file lives in the page's memory: a save counts once the browser keeps it too.
    if (impl.save()) web::keepFiles();
#else
    impl.save();
#endif
}

void Store::commitIfChanged() { flush(); }

bool Store::saveNow() {
    m_impl->nextTry = {};
    flush();
    return allSaved();
}

bool Store::allSaved() const { return !isFile(m_path) || (!m_impl->dirty() && !m_impl->dropped); }

int Store::committedInt(const std::string& key, int fallback) const {
    if (Store* s = session(key)) return s->getInt(key, fallback);
    if (!isFile(m_path)) return getInt(key, fallback);
    const auto it = m_impl->committed.find(key);
    if (it == m_impl->committed.end() || it->second.type != ValueType::Int || it->second.missing) return fallback;
    return static_cast<int>(it->second.integer);
}

bool Store::dirty() const { return m_impl->dirty(); }

bool Store::saving() const { return !m_impl->failing; }

void Store::keepInMemory(const std::string& key) {
    if (!m_session) m_session = std::make_unique<Store>(":memory:", m_log);
    m_sessionKeys.insert(key);
}

Store* Store::session(const std::string& key) const {
    return m_session && m_sessionKeys.count(key) ? m_session.get() : nullptr;
}

std::string Store::defaultPath() {
    std::filesystem::path dir;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        dir = data;  // relative values are to be ignored
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        dir = std::filesystem::path(home) / ".local" / "share";
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        dir = std::filesystem::path(user->pw_dir) / ".local" / "share";
    } else {
        return ":memory:";
    }
    dir /= "bubbles";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / "store.db").string();
}

} // namespace platform
