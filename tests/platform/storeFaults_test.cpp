// Faults injected below the store, as SQLite's own tests do: a scripted run of wins, purchases and
// lives goes through a file system layer that fails its Nth write, sync or lock (once, or from then
// on as a full disk does) or loses the power there, for every N the run has. After each run the
// checks of the kill test: the file opens clean, holds every value the store said was saved, and
// holds only what the game could have written; and a run whose values did not all reach the file
// told the player so.
#include "platform/store.h"
#include "support/faultVfs.h"
#include "support/storeIntegrity.h"
#include "tools/SaveFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Store;
using Fault = testsupport::FaultVfs::Fault;

// What a run wrote, and what the store said had reached the file.
struct Ledger {
    std::map<std::string, int> written;               // every key's latest value
    std::map<std::string, int> committed;             // as of the last time the store said all is saved
    std::map<std::string, std::set<int>> sinceCommit;  // per key: its committed value and every later one

    void set(Store& store, const std::string& key, int value) {
        store.setInt(key, value);
        written[key] = value;
        sinceCommit[key].insert(value);
    }
    void flush(Store& store, bool now = false) {
        if (now) store.saveNow();
        else store.flush();
        if (!store.allSaved()) return;
        committed = written;
        for (const auto& [key, value] : written) sinceCommit[key] = {value};
    }
};

// The profile's writes as a player makes them: a win (best stars and score, a life back), a
// purchase (gems down, a boost stock set), a life spent on the next level; each ends in a flush.
void playRounds(Store& store, Ledger& ledger, int rounds) {
    int lives = 5, gems = 500;
    for (int r = 0; r < rounds; ++r) {
        const std::string n = std::to_string(r % 7 + 1);
        ledger.set(store, "Level" + n + "Stars", 1 + r % 3);
        ledger.set(store, "Score" + n, 1000 + 37 * r);
        ledger.set(store, "Lifes", lives = std::min(lives + 1, 5));
        ledger.flush(store);
        ledger.set(store, "Gems", gems -= 12);
        ledger.set(store, "BombBallBoost", 3 + r % 2);
        ledger.flush(store);
        ledger.set(store, "Lifes", --lives);
        ledger.set(store, "OpenLevel", r % 7 + 2);
        ledger.flush(store);
    }
    ledger.flush(store, true);  // the end of the run: its last try
}

struct Figures {
    long sleptInPlay = 0;  // microseconds SQLite slept on a lock after the open: the frame waiting
    int runs = 0, faults = 0, valuesChecked = 0, valuesLost = 0, damaged = 0, untold = 0, told = 0;
};

struct StoreFaults : ::testing::Test {
    fs::path dir;
    std::string path;
    testsupport::FaultVfs layer;
    static constexpr int kRounds = 28;

    void SetUp() override {
        // On a RAM disk where there is one: a sync there costs nothing, and there are thousands.
        std::string base = fs::is_directory("/dev/shm") ? "/dev/shm/bubbles-faults-XXXXXX" : "/tmp/bubbles-faults-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
        path = (dir / "store.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One scripted run from a fresh file with the fault at call `at`, then the checks.
    void runWith(Fault fault, long at, Figures& figures) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path(), ec);  // set-aside files
        Ledger ledger;
        std::vector<std::string> told;
        layer.arm(fault, at);
        {
            Store store(path, [&](const std::string& line) { told.push_back(line); });
            const long atOpen = layer.sleptMicros();  // the open at start may wait a moment
            playRounds(store, ledger, kRounds);
            figures.sleptInPlay += layer.sleptMicros() - atOpen;
        }
        const bool struck = layer.struck();
        if (fault == Fault::PowerLoss) layer.restoreSynced();
        layer.disarm();
        ++figures.runs;
        figures.faults += struck;
        const std::string where = "fault " + std::to_string(static_cast<int>(fault)) + " at call " + std::to_string(at);

        const std::string integrity = fs::exists(path) ? testsupport::integrityCheck(path) : "ok";
        std::vector<std::string> reopenLog;
        Store reopened(path, [&](const std::string& line) { reopenLog.push_back(line); });
        const bool sound = integrity == "ok" && reopenLog.empty();
        EXPECT_TRUE(sound) << where << ": " << integrity << (reopenLog.empty() ? "" : " / " + reopenLog[0]);
        figures.damaged += !sound;

        for (const auto& [key, value] : ledger.committed) {
            ++figures.valuesChecked;
            const int onDisk = reopened.getInt(key, -99999);
            const bool kept = ledger.sinceCommit[key].count(onDisk) > 0;
            EXPECT_TRUE(kept) << where << ": " << key << " committed as " << value << ", the file holds " << onDisk;
            figures.valuesLost += !kept;
        }
        bool allThere = true;
        for (const auto& [key, value] : ledger.written) allThere = allThere && reopened.getInt(key, -99999) == value;
        // A power loss takes the player's machine with it; any other fault that cost a value is said.
        if (!allThere && fault != Fault::PowerLoss) {
            const bool said = !told.empty();
            EXPECT_TRUE(said) << where << ": values did not reach the file and nothing was said";
            figures.untold += !said;
            figures.told += said;
        }
        Store check(":memory:");
        const tools::SaveCheck valid = tools::importSave(tools::exportSave(reopened), check);
        EXPECT_TRUE(valid.ok) << where << ": " << valid.error;
    }
};

TEST_F(StoreFaults, EveryWriteSyncAndLockFailingLosesNoCommittedValue) {
    // The calls a clean run makes: every one of them is the fatal one once per kind of fault.
    Figures clean;
    runWith(Fault::None, 0, clean);
    layer.arm(Fault::None, 0);
    {
        Ledger ledger;
        Store store(path + ".count");
        playRounds(store, ledger, kRounds);
    }
    const long calls = layer.calls();
    layer.disarm();
    ASSERT_GT(calls, 100) << "the run makes too few file system calls to test anything";

    Figures figures;
    for (Fault fault : {Fault::Once, Fault::FromThen, Fault::PowerLoss})
        for (long at = 1; at <= calls; ++at) runWith(fault, at, figures);
    std::printf("file system calls in a run %ld; runs %d, faults injected %d, values checked %d, values lost %d, "
                "damaged files %d, losses said %d, losses not said %d, waits on a lock in play %ld us\n",
                calls, figures.runs, figures.faults, figures.valuesChecked, figures.valuesLost, figures.damaged,
                figures.told, figures.untold, figures.sleptInPlay);
    EXPECT_GE(figures.faults, 2000);
    EXPECT_EQ(figures.valuesLost, 0);
    EXPECT_EQ(figures.damaged, 0);
    EXPECT_EQ(figures.untold, 0);
    EXPECT_EQ(figures.sleptInPlay, 0);
}

} // namespace
