#include "platform/store.h"

#include "platform/clock.h"

#include <sqlite3.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

// The kind of value a key holds, kept beside it so that a key read as another kind gives the default.
enum class ValueType : int { Int = 1, Float = 2, Text = 3 };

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

} // namespace

struct Store::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    bool inTransaction = false;  // open from the first write since the last commit
    bool failing = false;        // a write failed and was reported; quiet until one works again
    std::string problem;         // why the last open was not Ok, for the log

    const Store* owner = nullptr;

    explicit Impl(const Store* store) : owner(store) {}
    ~Impl() { close(); }

    bool beginWrite() {
        if (inTransaction) return true;
        // IMMEDIATE takes the write lock now, so the commit at the end of the frame cannot fail on it.
        if (!exec("BEGIN IMMEDIATE")) {
            reportFailure("cannot start a write in");
            return false;
        }
        inTransaction = true;
        return true;
    }

    void step(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) reportFailure("a write failed in");
        else failing = false;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    // Once per streak of failures: a locked or full disk would otherwise fill the log every frame.
    void reportFailure(const char* what) {
        if (!failing) owner->report(std::string("store: ") + what + " " + owner->m_path + ": " + error());
        failing = true;
    }

    void close() {
        for (sqlite3_stmt** s : {&get, &set, &has, &remove, &removeAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
        inTransaction = false;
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

    OpenResult open(const std::string& path) {
        problem.clear();
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_busy_timeout(db, 2000);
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
        return prepareStatements();
    }

    OpenResult prepareStatements() {
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT type, value FROM kv WHERE key = ?1"},
            {&set, "INSERT OR REPLACE INTO kv(key, type, value) VALUES (?1, ?2, ?3)"},
            {&has, "SELECT 1 FROM kv WHERE key = ?1"},
            {&remove, "DELETE FROM kv WHERE key = ?1"},
            {&removeAll, "DELETE FROM kv"},
        };
        for (auto [statement, sql] : statements) {
            int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
        return OpenResult::Ok;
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
    if (isFile(m_path)) {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    OpenResult result = m_impl->open(m_path);
    bool reported = false;
    if (result == OpenResult::Damaged && isFile(m_path)) {
        m_impl->close();
        const std::string damage = m_impl->problem;
        const std::string aside = setAsideName(m_path);
        std::error_code ec;
        std::filesystem::rename(m_path, aside, ec);
        // The journal files belong to the damaged file: left here they would be replayed into the fresh one.
        for (const char* suffix : {"-wal", "-shm"})
            if (!ec && exists(m_path + suffix)) std::filesystem::rename(m_path + suffix, aside + suffix, ec);
        if (exists(aside)) m_setAside = aside;
        if (!ec) {
            report("store: " + m_path + " is damaged (" + damage + "); moved it to " + aside +
                   " and started a fresh store at " + m_path);
            result = m_impl->open(m_path);
        } else {
            report("store: " + m_path + " is damaged (" + damage + ") and could not be moved aside to " + aside +
                   " (" + ec.message() + "); keeping this run's values in memory");
            reported = true;
        }
    }
    if (result == OpenResult::Ok) return;
    if (!reported)
        report("store: cannot open " + m_path + " (" + m_impl->problem + "); keeping this run's values in memory");
    m_impl->close();
    [[maybe_unused]] OpenResult memory = m_impl->open(":memory:");
    assert(memory == OpenResult::Ok && "an in-memory store always opens");
}

Store::~Store() {
    flush();
}

void Store::report(const std::string& line) const {
    if (m_log) m_log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

namespace {

// Runs the lookup; true with the statement on its row when `key` holds a value of `type`.
bool lookUp(sqlite3_stmt* get, const std::string& key, ValueType type) {
    sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(get) == SQLITE_ROW && sqlite3_column_int(get, 0) == static_cast<int>(type) &&
           sqlite3_column_type(get, 1) != SQLITE_NULL;
}

struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

int Store::getInt(const std::string& key, int fallback) const {
    if (Store* s = session(key)) return s->getInt(key, fallback);
    ResetOnExit reset{m_impl->get};
    return lookUp(m_impl->get, key, ValueType::Int) ? static_cast<int>(sqlite3_column_int64(m_impl->get, 1))
                                                    : fallback;
}

float Store::getFloat(const std::string& key, float fallback) const {
    if (Store* s = session(key)) return s->getFloat(key, fallback);
    ResetOnExit reset{m_impl->get};
    return lookUp(m_impl->get, key, ValueType::Float) ? static_cast<float>(sqlite3_column_double(m_impl->get, 1))
                                                      : fallback;
}

std::string Store::getString(const std::string& key, const std::string& fallback) const {
    if (Store* s = session(key)) return s->getString(key, fallback);
    ResetOnExit reset{m_impl->get};
    if (!lookUp(m_impl->get, key, ValueType::Text)) return fallback;
    const auto* text = static_cast<const char*>(sqlite3_column_blob(m_impl->get, 1));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(m_impl->get, 1)));
}

void Store::setInt(const std::string& key, int value) {
    if (Store* s = session(key)) return s->setInt(key, value);
    if (!m_impl->beginWrite()) return;
    sqlite3_stmt* s = m_impl->set;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Int));
    sqlite3_bind_int64(s, 3, value);
    m_impl->step(s);
}

void Store::setFloat(const std::string& key, float value) {
    if (Store* s = session(key)) return s->setFloat(key, value);
    if (!m_impl->beginWrite()) return;
    sqlite3_stmt* s = m_impl->set;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Float));
    sqlite3_bind_double(s, 3, value);  // a float widened to double comes back exactly
    m_impl->step(s);
}

void Store::setString(const std::string& key, const std::string& value) {
    if (Store* s = session(key)) return s->setString(key, value);
    if (!m_impl->beginWrite()) return;
    sqlite3_stmt* s = m_impl->set;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(ValueType::Text));
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    m_impl->step(s);
}

bool Store::has(const std::string& key) const {
    if (Store* s = session(key)) return s->has(key);
    ResetOnExit reset{m_impl->has};
    sqlite3_bind_text(m_impl->has, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return sqlite3_step(m_impl->has) == SQLITE_ROW;
}

void Store::remove(const std::string& key) {
    if (Store* s = session(key)) return s->remove(key);
    if (!m_impl->beginWrite()) return;
    sqlite3_bind_text(m_impl->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    m_impl->step(m_impl->remove);
}

void Store::removeAll() {
    if (m_session) m_session->removeAll();
    if (!m_impl->beginWrite()) return;
    m_impl->step(m_impl->removeAll);
}

void Store::flush() {
    if (!m_impl->inTransaction) return;
    if (!m_impl->exec("COMMIT")) m_impl->reportFailure("saving failed for");
    else m_impl->failing = false;
    // A failed commit may have rolled back on its own (disk full, I/O error) or still be open (busy).
    m_impl->inTransaction = m_impl->db && !sqlite3_get_autocommit(m_impl->db);
}

void Store::commitIfChanged() { flush(); }

bool Store::dirty() const { return m_impl->inTransaction; }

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
