// The command line as players, designers and scripts use it: bad values refused up front, the
// player's store left alone by the tools, levels that cannot be played refused.
#include "platform/store.h"
#include "support/gameRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::Capture;
using testsupport::GameRun;
using testsupport::runGame;

// Fixture for the tests below: the temporary folder, plus a way to compare files byte for byte.
struct Folder : testsupport::TempFolder {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string.
    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The smallest script the tests need: one shot, so that a run has something to play and ends soon.
const std::string kShot = "shoot 0\n";

// The system's graphics libraries leak a little in a window run, which the leak checker of the
// sanitizer build would turn into a failed run.
std::string windowLeaks(const std::string& arguments) {
    // The result goes into the environment of the run. Only runs with a screenshot get it, so the
    // leak checker stays on for the others.
    return arguments.find("--screenshot") != std::string::npos ? "ASAN_OPTIONS=detect_leaks=0" : "";
}

// Runs a table of wrong command lines. Each must end with status 2 and a single line on stderr
// that begins with the expected message, and together they must leave no file and no store behind.
TEST_F(Folder, BadOptionValuesAreRefusedWithOneLineAndStatusTwo) {
    const std::string script = write("s.txt", kShot);
    // A valid beginning for a headless run, so that the option added after it is the one at fault.
    const std::string play = "--headless --script '" + script + "' ";
    // This folder serves twice: as a report path that is a folder, and as the place of the FIFO.
    fs::create_directories(dir / "out");
    // Opened for writing, a FIFO with no reader would hang the run for good.
    const std::string fifo = path("out/fifo");
    // Without the FIFO its path would be an ordinary new file, and the cases that use it would
    // test nothing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string arguments;
        std::string message;  // the start of the one line on stderr
    };
    // Some values are wrong in a subtle way: 4294967297 is 2^32 + 1 and would become level 1 if
    // cut to 32 bits, "1abc" starts with a good number, 99999 is a number in range with no level
    // behind it, and 2026-02-30 has the right shape but is no date.
    const std::vector<Case> cases = {
        {"--level 0", "--level '0': wants a whole number from 1 to 2147483647"},
        {"--level -3", "--level '-3': wants a whole number"},
        {"--level abc", "--level 'abc': wants a whole number"},
        {"--level 1abc", "--level '1abc': wants a whole number"},
        {"--level 4294967297", "--level '4294967297': wants a whole number"},
        {"--level 99999", "--level '99999': no such level ("},
        {"--level", "--level needs a value"},
        {"--seed abc", "--seed 'abc': wants a whole number"},
        {"--seed -1", "--seed '-1': wants a whole number"},
        {"--frames 0 --screenshot '" + path("a.png") + "'", "--frames '0': wants a whole number from 1"},
        {"--window 540", "--window '540': wants WxH"},
        {"--levels '" + path("none") + "'", "--levels '" + path("none") + "': no such folder"},
        {"--screenshot '" + path("none/a.png") + "'", "--screenshot '" + path("none/a.png") + "': no folder"},
        {"--designer --bogus", "unknown option '--bogus'"},
        {"--clock '2026-02-30 08:00:00'", "--clock '2026-02-30 08:00:00': wants a date and time"},
        {"--clock 2026-12-24", "--clock '2026-12-24': wants a date and time \"YYYY-MM-DD HH:MM:SS\""},
        {play + "--level 1 --clock '24.12.2026 08:00'", "--clock '24.12.2026 08:00': wants a date and time"},
        {play + "--level 9999", "--level '9999': no such level"},
        {play + "--level 1 --seed 1x", "--seed '1x': wants a whole number"},
        {play + "--level 1 --report '" + path("none/r.json") + "'", "--report '" + path("none/r.json") + "': no folder"},
        {play + "--level 1 --report '" + path("out") + "'", "--report '" + path("out") + "': is a folder"},
        {"--autoplay --level 9999 --games 1", "--level '9999': no such level"},
        {"--autoplay --level 1 --games 0", "--games '0': wants a whole number from 1"},
        {"--autoplay --level 1 --jobs x", "--jobs 'x': wants a whole number"},
        {"--autoplay --level 1 --games 1 --record '" + path("none/g.txt") + "'", "--record '" + path("none/g.txt")},
        {"--autoplay --all --games 1 --markdown '" + path("none/l.md") + "'", "--markdown '" + path("none/l.md")},
        {"--autoplay --level 1 --player expert", "--player 'expert': is strong or casual"},
        {play + "--level 1 --report '" + fifo + "'", "--report '" + fifo + "': is not a regular file"},
        {"--export-save '" + fifo + "'", "--export-save '" + fifo + "': is not a regular file"},
        {"--level 1 --screenshot '" + fifo + "' --frames 1", "--screenshot '" + fifo + "': is not a regular file"},
        {"--autoplay --level 1 --games 1 --record '" + fifo + "'", "--record '" + fifo + "': is not a regular file"},
        {"--autoplay --all --games 1 --markdown '" + fifo + "'", "--markdown '" + fifo + "': is not a regular file"},
        {"--check-levels --seed 12x", "--seed '12x': wants a whole number"},
        {"--level-info '" + script + "' --seed x", "--seed 'x': wants a whole number"},
        // An option of another mode, a second mode, a stray argument: refused, never ignored.
        {play + "--level 1 --strict", "--strict means nothing to --headless"},
        {"--check-levels --report '" + path("r.json") + "'", "--report means nothing to --check-levels"},
        {"--level 1 --games 3", "--games means nothing to a window"},
        {"--autoplay --level 1 --check-levels", "--autoplay and --check-levels cannot run together"},
        {"--level-info '" + script + "' extra", "unexpected argument 'extra' (--level-info takes one)"},
        {"--check-levels '" + path("a") + "' '" + path("b") + "'", "unexpected argument '" + path("b") + "'"},
        {"--level 1 stray", "unexpected argument 'stray'"},
        {"--level-info", "--level-info needs a level file"},
    };
    // Not created here: if it exists after the runs, one of them made it.
    const fs::path home = dir / "data";
    for (const Case& c : cases) {
        const GameRun run = runGame(c.arguments, Capture::Errors, "XDG_DATA_HOME='" + home.string() + "'");
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        // rfind with position 0 looks only at the very start, so a result of 0 means that the
        // output begins with the message.
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << c.arguments << "\n" << run.output;
        // One newline means one line: a second message or a usage text after the first would fail
        // here.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.arguments << "\n" << run.output;
    }
    // The FIFO was put there by the test itself, so it must go before the folder can be expected
    // to be empty.
    fs::remove(fifo);
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "nothing is written by a refused run";
    EXPECT_FALSE(fs::exists(home)) << "a refused run opens no store";
}

// A plain argument counts wherever it stands, and the options every mode shares run in each that
// has a use for them.
TEST_F(Folder, PositionalsAndCommonOptionsAreTakenInEveryMode) {
    fs::create_directories(dir / "hang");
    write("hang/1.txt", "MODE 0\nSIZE 11/4\nLIMIT 0/13\nCOLOR LIMIT 3\nSTARS 2100/2350/2600\nTARGET 11\n"
                        "3 3 5 5 1 1 3 3 5 5 1\n3 3 5 5 1 1 3 3 5 5 0\n0 0 0 0 0 0 0 0 0 0 0\n3 3 0 0 0 0 0 0 0 0 0\n");
    const std::string hang = path("hang"), script = write("s.txt", kShot);
    // The same check with the folder after the option and before it. Both must find the folder
    // and, being strict, fail because of the warning.
    for (const std::string& check : {"--check-levels --strict '" + hang + "'", "--check-levels '" + hang + "' --strict"}) {
        const GameRun run = runGame(check);
        EXPECT_EQ(run.exitCode, 1) << check;
        EXPECT_TRUE(run.hasLine(hang + "/1.txt:10: warning: bubbles at columns 0, 1 hang from nothing")) << check << run.output;
    }
    // Each run gives a mode options that are not its own alone, such as the safe area without a
    // window or the store for autoplay, and must still succeed.
    const std::vector<std::string> runs = {
        "--headless --designer --level 1 --script '" + script + "'",
        "--headless --safe-area 88,34,0,0 --level 1 --script '" + script + "'",
        "--autoplay --level 1 --games 1 --jobs 1 --store '" + path("bot.db") + "'",
        "--no-sound --check-levels '" BUBBLES_TEST_ASSETS "/levels' --seed 3",
    };
    for (const std::string& arguments : runs) {
        const GameRun run = runGame(arguments, Capture::OutAndErrors);
        EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
    }
}

// The shell's printf turns \033 into a real escape byte, so the program receives a value that
// could clear the terminal. The message must show that byte as the four characters \x1b.
TEST_F(Folder, ABadValueIsShownEscaped) {
    const GameRun run = runGame("--level \"$(printf '\\033[2J7')\"", Capture::Errors);
    EXPECT_EQ(run.exitCode, 2);
    // The whole output is compared, so nothing may stand before or after the message.
    EXPECT_EQ(run.output, "--level '\\x1b[2J7': wants a whole number from 1 to 2147483647\n");
}

// Each tool with no store named: the player's store is neither created nor changed.
TEST_F(Folder, ToolsNeverTouchThePlayersStore) {
    // Runs each tool twice: first with no store, which must not appear, then with a store already
    // there, which must keep its bytes.
    const std::string script = write("s.txt", kShot);
    const std::string png = path("shot.png");
    const std::vector<std::string> tools = {
        "--headless --level 1 --script '" + script + "'",
        "--autoplay --level 1 --games 1 --jobs 1",
        "--level 2 --screenshot '" + png + "' --frames 3",
        "--screenshot '" + png + "' --frames 3",
        "--level 1 --script '" + script + "' --screenshot '" + png + "' --frames 3",
        "--gallery --screenshot '" + png + "' --frames 1",
        "--check-levels",
        "--level-info '" BUBBLES_TEST_ASSETS "/levels/1.txt'",
    };
    // XDG_DATA_HOME moves the default store into the temporary folder, so the runs cannot reach
    // the store of whoever runs the tests.
    const fs::path home = dir / "data";
    const fs::path store = home / "bubbles" / "store.db";
    for (const std::string& tool : tools) {
        const std::string environment = "XDG_DATA_HOME='" + home.string() + "' " + windowLeaks(tool);
        // Clears away the store written for the tool before, which would otherwise fail the check
        // that none exists.
        fs::remove_all(home);
        const GameRun fresh = runGame(tool, Capture::OutAndErrors, environment);
        EXPECT_EQ(fresh.exitCode, 0) << tool << "\n" << fresh.output;
        EXPECT_FALSE(fs::exists(store)) << tool;

        fs::create_directories(store.parent_path());
        {
            // The inner block closes this store before its bytes are read, so the copy taken for
            // comparison is of a finished file.
            platform::Store player(store.string());
            player.setInt("OpenLevel", 3);
            player.setInt("Level2Stars", 2);
        }
        const std::string before = bytes(store);
        EXPECT_EQ(runGame(tool, Capture::Out, environment).exitCode, 0) << tool;
        // Comparing bytes and not just the two keys also catches a new key or table.
        EXPECT_EQ(bytes(store), before) << tool;
    }
}

// The store says level 3 while the runs open levels 1 and 2. Unlike the tools above, they name the
// player's store, and even so the stored choice must remain 3.
TEST_F(Folder, StraightIntoALevelLeavesTheStoredLevelAlone) {
    const std::string store = path("player.db");
    {
        platform::Store player(store);
        player.setInt("OpenLevel", 3);
    }
    const std::string script = write("s.txt", kShot);
    // One run in a window and one headless, since both can start straight in a level.
    for (const std::string& run : {"--level 1 --screenshot '" + path("a.png") + "' --frames 5",
                                   "--headless --level 2 --script '" + script + "'"}) {
        EXPECT_EQ(runGame("--store '" + store + "' " + run, Capture::Out, windowLeaks(run)).exitCode, 0) << run;
        // The store is opened afresh after each run, so the value comes from the file.
        EXPECT_EQ(platform::Store(store).getInt("OpenLevel"), 3) << run;
    }
}

// The level opened from the command line is this run's own; everything else is the player's.
TEST_F(Folder, AKeyKeptInMemoryNeverReachesTheFile) {
    const std::string file = path("store.db");
    {
        platform::Store s(file);
        s.setInt("OpenLevel", 3);
        // The file already holds 3 here. From this call on the key lives apart from the file,
        // which is why it looks absent on the next line.
        s.keepInMemory("OpenLevel");
        EXPECT_FALSE(s.has("OpenLevel")) << "starts empty";
        s.setInt("OpenLevel", 12);
        s.setInt("Level12Stars", 2);
        EXPECT_EQ(s.getInt("OpenLevel"), 12);
        // The removal must act on the copy in memory only: the default -1 comes back, yet the 3 in
        // the file has to survive.
        s.remove("OpenLevel");
        EXPECT_EQ(s.getInt("OpenLevel", -1), -1);
        // Set again after the removal, so that the store closes with a value still in memory, the
        // last moment at which it could be written by mistake.
        s.setInt("OpenLevel", 13);
    }
    // A second store sees only what reached the file: the old 3, and the stars, which were set as
    // an ordinary key.
    platform::Store again(file);
    EXPECT_EQ(again.getInt("OpenLevel"), 3);
    EXPECT_EQ(again.getInt("Level12Stars"), 2);
}

// A folder name can hold terminal escapes: every message that names a path shows them escaped.
TEST_F(Folder, PathsInMessagesArePrintedEscaped) {
    const std::string script = write("s.txt", kShot);
    // The hex escape ends at '[', which is no hex digit, so each name holds one escape byte
    // followed by "[2J".
    const fs::path good = dir / "good\x1b[2J", bad = dir / "bad\x1b[2J";
    fs::create_directories(good);
    fs::create_directories(bad);
    // A playable level here lets the run with the broken store get past its levels and fail at the
    // store.
    fs::copy_file(BUBBLES_TEST_ASSETS "/levels/1.txt", good / "1.txt");
    // A MODE line alone is not enough for a level, so the runs on this folder must report its
    // path.
    std::ofstream(bad / "1.txt") << "MODE 0\n";
    // It must have content: SQLite takes an empty file for a new database and would report
    // nothing.
    std::ofstream(good / "store.db") << "not a store, and not empty";
    const std::string levels = " --levels '" + good.string() + "'";
    const std::vector<std::string> runs = {
        "--check-levels '" + good.string() + "'",
        "--check-levels '" + bad.string() + "'",
        "--headless --level 1 --script '" + script + "' --levels '" + bad.string() + "'",
        "--autoplay --level 1 --games 1 --levels '" + bad.string() + "'",
        "--headless --level 1 --script '" + script + "' --store '" + (good / "store.db").string() + "'" + levels,
        "--export-save '" + (good / "out.txt").string() + "' --store '" + (good / "new.db").string() + "'",
    };
    for (const std::string& arguments : runs) {
        const GameRun run = runGame(arguments, Capture::OutAndErrors);
        // Both checks are needed: the first alone would pass if the message left out the path, the
        // second if it printed the path raw as well as escaped.
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("\\x1b[2J"), std::string::npos) << arguments << "\n" << run.output;
    }
}

// A win whose save never reached the file is not a stored win: the run says so and fails, and its
// report shows what the file holds.
TEST_F(Folder, AResultThatWasNotSavedIsSaidAndFailsTheRun) {
    // Autoplay records a game, which is then replayed as a script, so the test has a win without
    // knowing the level's solution. The later check for "Win" confirms that it is one.
    const std::string win = path("win.txt");
    ASSERT_EQ(runGame("--autoplay --level 3 --games 1 --record '" + win + "'").exitCode, 0);
    const std::string store = path("player.db");
    const std::string play = "--headless --level 3 --script '" + win + "' --store '" + store + "'";
    { platform::Store(store).setInt("Gems", 7); }

    sqlite3* other = nullptr;  // another process holds the write lock for the whole run
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. Others can still
    // read, so the runs see the 7 gems but cannot save.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const GameRun locked = runGame(play, Capture::OutAndErrors);
    // The same script played in a window, as a designer watches it.
    const std::string watched = "--level 3 --script '" + win + "' --store '" + store + "' --screenshot '" + path("win.png") + "' --frames 2";
    const GameRun window = runGame(watched, Capture::OutAndErrors, windowLeaks(watched));
    // Frees the lock only after both runs are over; the reads and the last run below need the
    // store free.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(locked.exitCode, 1) << locked.output;
    EXPECT_TRUE(locked.hasLine("store: the result of this run was not saved to " + store)) << locked.output;
    // The game itself was won. The run fails only because the result was not stored, and the next
    // two checks hold the report to the file: no stars, and the 7 gems from before.
    EXPECT_NE(locked.output.find("\"status\": \"Win\""), std::string::npos) << locked.output;
    EXPECT_NE(locked.output.find("\"storedStars\": 0,"), std::string::npos) << locked.output;
    EXPECT_NE(locked.output.find("\"gems\": 7,"), std::string::npos) << "what the file held: " << locked.output;
    EXPECT_EQ(window.exitCode, 1) << window.output;
    EXPECT_TRUE(window.hasLine("store: the result of this run was not saved to " + store)) << window.output;
    // Read from the file after the lock is gone, so a save that arrived late would show here.
    EXPECT_EQ(platform::Store(store).getInt("Level3Stars"), 0);

    // The same command with the lock gone must succeed, which shows that the lock was what made
    // the first run fail.
    const GameRun free = runGame(play, Capture::OutAndErrors);
    EXPECT_EQ(free.exitCode, 0) << free.output;
    // The win's stars, whatever the level's thresholds: stored now, and said.
    const int stars = platform::Store(store).getInt("Level3Stars");
    // A win earns at least one star; the exact number is taken from the store and compared with
    // the report.
    EXPECT_GE(stars, 1);
    EXPECT_NE(free.output.find("\"storedStars\": " + std::to_string(stars) + ","), std::string::npos) << free.output;
}

// One message per fault, the reader's own, and nothing stored: a level without its headers would
// be won at once with three stars.
TEST_F(Folder, ALevelThatCannotBeReadIsNeverPlayed) {
    // Gives both ways of playing without a window a set of broken level files. Each run must end
    // with status 1 and two lines, the reader's message and "level 1 cannot be played".
    const std::string script = write("s.txt", kShot);
    const fs::path levels = dir / "levels";
    const fs::path file = levels / "1.txt";
    const std::string store = path("player.db");
    struct Case {
        const char* text;  // nullptr: a FIFO stands there
        std::string message;
    };
    const Case cases[] = {
        {"MODE 0\nSIZE 11/70\nLIMIT 0/x\nTARGET 1\n1 1 1\n", ":3: not an integer in LIMIT: 'x'"},
        {"MODE x\nSIZE 11/70\nLIMIT 0/9\nTARGET 1\n1 1 1\n", ":1: not an integer in MODE: 'x'"},
        {"", ":1: no MODE, SIZE, LIMIT or TARGET line: a level needs MODE, SIZE, LIMIT and TARGET"},
        {"MODE 0\nSIZE 11/70\nLIMIT 0/20\nSTARS 1/2/3\n1 1 1\n", ":1: no TARGET line"},
        {nullptr, ": not a regular file"},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty folder; mkfifo would fail if the file of the case before
        // were still there.
        fs::remove_all(levels);
        fs::create_directories(levels);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a run reads it.
        if (c.text) std::ofstream(file) << c.text;
        else ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        const std::string where = " --levels '" + levels.string() + "'";
        // Only the headless run names a store, so that is the run the check for a missing store is
        // about.
        for (const std::string& tool : {"--headless --level 1 --script '" + script + "' --store '" + store + "'" + where,
                                        "--autoplay --level 1 --games 1" + where}) {
            const GameRun run = runGame(tool, Capture::Errors);
            EXPECT_EQ(run.exitCode, 1) << tool;
            // The message must begin with the path of the file itself, directly followed by the
            // text of the case.
            EXPECT_EQ(run.output.rfind(file.string() + c.message, 0), 0u) << tool << "\n" << run.output;
            EXPECT_TRUE(run.hasLine("level 1 cannot be played")) << tool << "\n" << run.output;
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << tool << "\n" << run.output;
            EXPECT_FALSE(fs::exists(store)) << "a level that cannot be played stores nothing";
        }
    }
    // The folder still holds the FIFO as 1.txt from the last case. Asking for level 2 is a wrong
    // option value, so the status is 2 and not the 1 of a level that is there but cannot be
    // played.
    const GameRun missing = runGame("--headless --level 2 --script '" + script + "' --levels '" + levels.string() + "'",
                                    Capture::Errors);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.hasLine("--level '2': no such level (" + levels.string() + " holds levels 1 to 1)"))
        << missing.output;
}

} // namespace
