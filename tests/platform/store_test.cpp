/*
 * Exercises the persistent key-value store through real files: typed values across a reopen,
 * flushing, a killed process, damaged files, locks held by another connection and paths that
 * cannot be used. Most tests share a fixture with a private directory, a database path and a log
 * to which the stores it opens append, so a test can count and read their messages. The usual
 * course is to open, write, let the destructor commit, then reopen and compare. The lock tests
 * hold a raw SQLite connection on the same path and release it before they check what finally
 * reached the file.
 */
#include "platform/engine.h"
#include "platform/store.h"
#include "support/faultVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Store;

// A fresh directory under /tmp for each test, removed afterwards.
struct StoreFile : ::testing::Test {
    fs::path dir;
    std::string path;
    std::vector<std::string> log;

    void SetUp() override {
        char name[] = "/tmp/bubbles-store-XXXXXX";
        // mkdtemp replaces the X's in place, so the name has to be a writable array and not a
        // pointer to a literal.
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        path = (dir / "store.db").string();
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::unique_ptr<Store> open() {
        // The callback captures the fixture, so a store must not outlive it. The log is never
        // cleared between opens, so line counts cover every store the test has opened so far.
        return std::make_unique<Store>(path, [this](const std::string& line) { log.push_back(line); });
    }
};

std::string readFile(const fs::path& file) {
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller opens a store on it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(StoreFile, ReopenKeepsValuesOfEveryType) {
    // The explicit length keeps the embedded NUL: four bytes are stored, where the plain literal
    // would stop after the "a".
    const std::string binary("a\0b\xff", 4);
    {
        auto store = open();
        store->setInt("Lifes", 5);
        // The smallest int is written as a subtraction because 2147483648 alone does not fit an
        // int.
        store->setInt("Negative", -2147483647 - 1);
        store->setFloat("RestLifeTimer", 899.125f);
        store->setFloat("Tiny", 1e-30f);
        store->setString("DateOfExit", "2026-12-23 07:59:00");
        store->setString("Empty", "");
        store->setString("Binary", binary);
        store->setString("Ünïcode key", "✓");
    }  // closing commits
    auto store = open();
    EXPECT_EQ(store->getInt("Lifes"), 5);
    EXPECT_EQ(store->getInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(store->getFloat("RestLifeTimer"), 899.125f);
    EXPECT_EQ(store->getFloat("Tiny"), 1e-30f);
    EXPECT_EQ(store->getString("DateOfExit"), "2026-12-23 07:59:00");
    EXPECT_TRUE(store->has("Empty"));
    // A stored empty string differs from a missing key, so the fallback must not come back here.
    EXPECT_EQ(store->getString("Empty", "fallback"), "");
    EXPECT_EQ(store->getString("Binary"), binary);
    EXPECT_EQ(store->getString("Ünïcode key"), "✓");
    EXPECT_FALSE(store->has("Missing"));
    EXPECT_EQ(store->getInt("Missing", 7), 7);
    EXPECT_TRUE(log.empty());
}

TEST(Store, AKeyHoldsOneTypeAndOtherTypesReadAsTheFallback) {
    Store store(":memory:");
    store.setInt("k", 3);
    EXPECT_EQ(store.getFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("k", "x"), "x");
    // The latest set decides the type of the key and the getters do not convert: the string "3"
    // does not read as the integer 3, and getInt gives its fallback -1.
    store.setString("k", "3");
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "3");
    store.setFloat("k", 0.25f);
    EXPECT_EQ(store.getString("k", "x"), "x");
    EXPECT_EQ(store.getFloat("k"), 0.25f);
    EXPECT_TRUE(store.has("k"));
}

TEST_F(StoreFile, RemoveAndRemoveAllLastAcrossReopen) {
    {
        auto store = open();
        for (const char* key : {"a", "b", "c"}) store->setInt(key, 1);
        // Flushing first puts all three keys in the file, so the remove below has to delete a
        // committed row and not just drop a pending write.
        store->flush();
        store->remove("b");
        store->remove("never there");
        EXPECT_FALSE(store->has("b"));
    }
    {
        auto store = open();
        EXPECT_TRUE(store->has("a"));
        EXPECT_FALSE(store->has("b"));
        // The delete-all must show at once in this store and, on closing, be committed together
        // with the later write without wiping it.
        store->removeAll();
        EXPECT_FALSE(store->has("a"));
        store->setInt("after", 2);  // the store still works after a delete-all
    }
    auto store = open();
    EXPECT_FALSE(store->has("a"));
    EXPECT_FALSE(store->has("c"));
    EXPECT_EQ(store->getInt("after"), 2);
}

TEST_F(StoreFile, UnflushedWritesAreVisibleHereButNotCommitted) {
    auto store = open();
    store->setInt("flushed", 1);
    store->flush();
    EXPECT_FALSE(store->dirty());
    store->setInt("pending", 2);
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getInt("pending"), 2);
    Store other(path);  // a second reader sees only what was committed
    EXPECT_EQ(other.getInt("flushed"), 1);
    EXPECT_FALSE(other.has("pending"));
}

TEST_F(StoreFile, KilledProcessLeavesExactlyTheFlushedValues) {
    { open()->setInt("before", 1); }
    // No store is open at the fork, since the temporary above closed at the end of its statement.
    // A SQLite connection must not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe exits from here on: no gtest, no destructors.
        {
            // Allocated and never deleted, so no destructor can commit the writes that follow the
            // flush.
            Store* store = new Store(path);
            store->setInt("before", 2);
            store->setString("flushed", "yes");
            for (int i = 0; i < 200; ++i) store->setInt("bulk" + std::to_string(i), i);
            store->flush();
            // Everything from here to the kill must leave no trace: "before" stays 2, and the
            // delete-all must not touch the flushed keys. The strings add about 200 KB of pending
            // data.
            store->setInt("before", 3);
            store->setString("unflushed", "no");
            store->removeAll();
            for (int i = 0; i < 2000; ++i) store->setString("late" + std::to_string(i), std::string(100, 'x'));
            raise(SIGKILL);
        }
        // Reached only if the signal could not be raised. The child then exits normally and the
        // parent's WIFSIGNALED check fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto store = open();
    // The message is evaluated only when the check fails, and the log then has a first line to
    // show.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(store->getInt("before"), 2);
    EXPECT_EQ(store->getString("flushed"), "yes");
    // The fallback -1 tells a lost key from bulk0, whose real value is 0.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(store->getInt("bulk" + std::to_string(i), -1), i);
    EXPECT_FALSE(store->has("unflushed"));
    EXPECT_FALSE(store->has("late0"));
}

TEST_F(StoreFile, EngineCommitsAtTheEndOfAFrameThatWrote) {
    platform::EngineConfig config;
    config.storePath = path;
    platform::Engine engine(config);
    engine.store().setInt("OpenLevel", 12);
    EXPECT_TRUE(engine.store().dirty());
    // No flush is called: running the frame is what commits. The second store below reads the file
    // while the engine still has it open.
    engine.frames(1);
    EXPECT_FALSE(engine.store().dirty());
    EXPECT_EQ(Store(path).getInt("OpenLevel"), 12);
}

TEST_F(StoreFile, EngineReportsASetAsideStoreOnItsLog) {
    writeFile(path, "not a store");
    platform::EngineConfig config;
    config.storePath = path;
    platform::Engine engine(config);
    const std::string aside = engine.store().setAsidePath();
    // Has to stop the test here, because searching the log line for an empty string would succeed
    // whatever the line said.
    ASSERT_FALSE(aside.empty());
    ASSERT_EQ(engine.logLines().size(), 1u);
    EXPECT_NE(engine.logLines()[0].find(aside), std::string::npos);
}

// Files that are not a store of ours, with what they hold.
struct Damage {
    const char* name;
    // Creates the file at the path and returns its exact bytes, which the test later expects to
    // find in the set-aside copy.
    std::string (*make)(const std::string& path);
};
// GoogleTest finds this by argument lookup. Without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

std::string randomBytes(const std::string& path) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    writeFile(path, bytes);
    // A leftover journal beside the file has to move away with it, or it would sit next to the
    // fresh store.
    writeFile(path + "-wal", "not a journal");
    return bytes;
}

// Returns void because the ASSERT macros leave a function with a plain return. The connection is
// closed before the callers read the file back.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string unrelatedSchema(const std::string& path) {
    // A valid SQLite database without the store's table, so recognising the file format alone is
    // not enough.
    runSql(path, "CREATE TABLE scores(level INTEGER, best INTEGER); INSERT INTO scores VALUES (1, 900);");
    return readFile(path);
}

std::string kvWithOtherColumns(const std::string& path) {
    // The table has the store's name but two columns, while the store's own takes three values per
    // row, so a check by table name alone would accept it.
    runSql(path, "CREATE TABLE kv(key TEXT, value TEXT); INSERT INTO kv VALUES ('Lifes', '5');");
    return readFile(path);
}

// A real store whose table pages were overwritten: it opens, and only the check finds the damage.
std::string brokenPages(const std::string& path) {
    {
        Store store(path);
        for (int i = 0; i < 500; ++i) store.setString("key" + std::to_string(i), std::string(50, 'v'));
    }
    std::string bytes = readFile(path);
    // Guards the loop below, which writes up to byte 12287. The 500 values of 50 bytes already
    // come to 25,000 bytes.
    EXPECT_GT(bytes.size(), 4096u * 3);
    // Starts 8 bytes into the second 4096-byte page and changes every seventh byte, leaving the
    // first page, with the file header, untouched. Byte 4104, for example, becomes 4104 * 31 mod
    // 256 = 248.
    for (std::size_t i = 4096 + 8; i < 4096 * 3; i += 7) bytes[i] = static_cast<char>(i * 31);
    writeFile(path, bytes);
    return bytes;
}

std::string textFile(const std::string& path) {
    const std::string bytes = "Lifes=5\nGems=20\n";
    writeFile(path, bytes);
    return bytes;
}

struct DamagedStore : StoreFile, ::testing::WithParamInterface<Damage> {};
INSTANTIATE_TEST_SUITE_P(Files, DamagedStore,
                         ::testing::Values(Damage{"RandomBytes", randomBytes}, Damage{"TextFile", textFile},
                                           Damage{"UnrelatedSchema", unrelatedSchema},
                                           Damage{"TableWithOtherColumns", kvWithOtherColumns},
                                           Damage{"BrokenPages", brokenPages}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(DamagedStore, IsSetAsideReportedAndReplacedByAFreshStore) {
    const std::string original = GetParam().make(path);
    // Read before the store opens, since opening moves the file away. Empty means there was no
    // journal, and its comparison is skipped.
    const std::string originalWal = fs::exists(path + "-wal") ? readFile(path + "-wal") : "";
    {
        auto store = open();
        const std::string aside = store->setAsidePath();
        ASSERT_FALSE(aside.empty());
        // rfind limited to position 0 is a starts-with test.
        EXPECT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
        ASSERT_EQ(log.size(), 1u);
        // The set-aside name begins with the original path, so the trailing space is needed to
        // prove that the original path is named in its own right.
        EXPECT_NE(log[0].find(path + " "), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(aside), std::string::npos) << log[0];
        EXPECT_EQ(readFile(aside), original);
        if (!originalWal.empty()) {
            EXPECT_EQ(readFile(aside + "-wal"), originalWal);
        }
        // Nothing is salvaged: two of the damaged files do mention "Lifes" with the value 5, yet
        // the fresh store starts without it.
        EXPECT_FALSE(store->has("Lifes"));
        store->setInt("Lifes", 4);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("Lifes"), 4);
    EXPECT_TRUE(store->setAsidePath().empty());
    // Still the one line from the first open, so the replacement store opened without complaint.
    EXPECT_EQ(log.size(), 1u);
}

} // namespace

namespace {

TEST_F(StoreFile, AnEarlierSetAsideFileIsNeverReplaced) {
    std::vector<std::string> asides;
    const std::string contents[] = {"first damaged file", "second damaged file", "third damaged file"};
    for (const std::string& bytes : contents) {
        writeFile(path, bytes);
        // Each round overwrites the fresh store left by the round before, so every open meets a
        // damaged file and needs a new name.
        asides.push_back(open()->setAsidePath());  // all within the same second, most likely
    }
    for (std::size_t i = 0; i < asides.size(); ++i) {
        // Distinct names alone would not prove that nothing was overwritten, so the contents are
        // compared as well.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(asides[i], asides[j]);
        EXPECT_EQ(readFile(asides[i]), contents[i]);
    }
}

TEST_F(StoreFile, AnUnusablePathFallsBackToMemoryAndSaysSo) {
    // Nothing can be created under /proc, not even by root, so the open fails for every user.
    path = "/proc/no-such-dir/store.db";
    auto store = open();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    EXPECT_TRUE(store->setAsidePath().empty());
    store->setInt("Gems", 3);
    EXPECT_EQ(store->getInt("Gems"), 3);
}

// Another process holding the write lock: play goes on at full speed, every value stays readable,
// the trouble is said once, and the values reach the file once the lock is gone.
TEST_F(StoreFile, ALockedStoreNeverHoldsUpPlayAndLosesNothing) {
    { open()->setInt("Level1Stars", 1); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, but leaves
    // readers free, so the engine can still load Level1Stars.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    platform::EngineConfig config;
    config.storePath = path;
    auto engine = std::make_unique<platform::Engine>(config);
    engine->setLogQuiet(true);
    Store& store = engine->store();
    EXPECT_EQ(store.getInt("Level1Stars"), 1);
    // The limit of one second covers all 120 frames: a wait of just 10 ms in each would already
    // add up to 1.2 s.
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 120; ++frame) {
        // The keys rotate, so the last three frames leave 117 in Score0, 118 in Score1 and 119 in
        // Score2.
        store.setInt("Score" + std::to_string(frame % 3), frame);
        engine->frames(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 1.0) << "frames waited on the lock";
    EXPECT_FALSE(store.saving());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInt("Score2"), 119);
    const auto saveLines = std::count_if(engine->logLines().begin(), engine->logLines().end(),
                                         [](const std::string& l) { return l.find("cannot save") != std::string::npos; });
    // Many frames have failed to save by now, but the failure is logged only once.
    EXPECT_EQ(saveLines, 1);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next try is due
    engine->frames(1);
    EXPECT_TRUE(store.saving());
    EXPECT_FALSE(store.dirty());
    EXPECT_NE(engine->logLines().back().find("saved to"), std::string::npos) << engine->logLines().back();
    // Destroys the engine and its store before the file is reopened. The store reference above
    // dangles from here on.
    engine.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Level1Stars"), 1);
    EXPECT_EQ(reopened->getInt("Score0"), 117);
    EXPECT_EQ(reopened->getInt("Score2"), 119);
}

// Locked so hard at start that not even a read gets in: the open at start may wait a moment, but
// every retry runs on the frame and must not wait at all; the values arrive once the lock goes.
TEST_F(StoreFile, ARetryOnTheFrameNeverWaitsOnALock) {
    { open()->setInt("Gems", 50); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode an exclusive transaction still lets readers in, so the journal mode is switched
    // first to shut them out too. The inserted row goes away with the rollback below.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; INSERT INTO kv VALUES('x', 1, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Has to exist before the store opens, because a SQLite connection keeps the VFS it was opened
    // with.
    testsupport::FaultVfs layer;  // counts SQLite's sleeps on a busy lock
    auto store = open();
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->getInt("Gems"), 50) << "the file is read as it stands, lock or none";
    store->setInt("Gems", 40);
    for (int retry = 0; retry < 2; ++retry) {
        // The open was allowed to sleep, so each retry is measured on its own.
        layer.arm(testsupport::FaultVfs::Fault::None, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1050));  // the next try is due
        store->commitIfChanged();
        EXPECT_EQ(layer.sleptMicros(), 0) << "retry " << retry << " waited on the lock";
        EXPECT_TRUE(store->dirty());
    }
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Saves straight away, although the last failed retry was only a moment ago.
    EXPECT_TRUE(store->saveNow());
    // getInt would answer 40 even if the save had failed, because it also sees pending values.
    EXPECT_EQ(store->committedInt("Gems"), 40);
    store.reset();
    EXPECT_EQ(open()->getInt("Gems"), 40);
}

// Still locked when the game closes: what could not be saved is gone, and the game says so, but
// the file keeps every value it had and nothing waits.
TEST_F(StoreFile, ClosingWhileLockedKeepsTheFileAsItWas) {
    { open()->setInt("Gems", 50); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    { open()->setInt("Gems", 10); }
    // The lock is released only after the store holding 10 has closed, so that store had no chance
    // to save.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("cannot save"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("are lost"), std::string::npos) << log[1];
    EXPECT_EQ(open()->getInt("Gems"), 50);
}

TEST_F(StoreFile, AReadOnlyStoreIsReadAndPlayKeepsItsProgressInMemory) {
    {
        auto store = open();
        store->setInt("Level10Stars", 3);
        store->setInt("OpenLevel", 10);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The directory is made read-only as well, since SQLite creates its journal files beside the
    // database.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(path.c_str(), W_OK) == 0) {
        // Write access is given back before skipping, or the teardown could not delete the
        // directory.
        fs::permissions(dir, fs::perms::owner_all);
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }
    {
        auto store = open();
        EXPECT_EQ(store->getInt("Level10Stars"), 3);
        store->setInt("OpenLevel", 11);
        store->flush();
        EXPECT_EQ(store->getInt("OpenLevel"), 11) << "the level asked for, not the one on disk";
        EXPECT_FALSE(store->saving());
        // Counted while the store is still open, since closing with unsaved values may log a line
        // of its own.
        ASSERT_EQ(log.size(), 1u);
    }
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(open()->getInt("OpenLevel"), 10);
}

TEST_F(StoreFile, APathThatIsNoRegularFileIsNeverOpened) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    auto store = open();  // would block for ever if the FIFO were opened
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not a regular file"), std::string::npos) << log[0];
    store->setInt("Gems", 3);
    store->flush();
    EXPECT_EQ(store->getInt("Gems"), 3);
    EXPECT_TRUE(fs::is_fifo(path));

    fs::remove(path);
    // One byte over the limit: 1,048,576 + 1.
    writeFile(path, std::string((1 << 20) + 1, 'x'));
    log.clear();
    open();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("larger than 1 MiB"), std::string::npos) << log[0];
    // The size is unchanged, so the file was neither moved nor overwritten.
    EXPECT_EQ(fs::file_size(path), (1u << 20) + 1) << "never set aside nor replaced";
}

TEST_F(StoreFile, DefaultPathFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. The old pointers serve only to
    // tell an unset variable from an empty one.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    EXPECT_EQ(Store::defaultPath(), (dir / "data/bubbles/store.db").string());
    // Asking for the path also creates the missing directories.
    EXPECT_TRUE(fs::is_directory(dir / "data/bubbles"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(Store::defaultPath(), (dir / "home/.local/share/bubbles/store.db").string());
    EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/bubbles"));

    // Needs no else branch: if the variable was unset at the start, the unsetenv above has already
    // restored that.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

} // namespace
