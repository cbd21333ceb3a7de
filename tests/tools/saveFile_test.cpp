/*
 * Checks that a store's contents survive being written out as save text and read back, and that
 * damaged text is refused as a whole. The round trips fill one store, by hand or by letting the
 * game play on the map, pass it through exportSave and importSave into another, and compare the
 * two as lists of strings. The refusals run against a store on disk that already holds values, so
 * a partly applied import would show. The last test repeats both outcomes through the game's
 * command line, with files in between.
 */
#include "tools/SaveFile.h"

#include "content/content.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "tools/PlayDriver.h"
#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, platform::Store::Entry>>;

// What a comparison needs of an entry: type and the value of that type.
std::vector<std::string> describe(const Entries& entries) {
    std::vector<std::string> out;
    for (const auto& [key, e] : entries) {
        // std::to_string prints a float with six decimals, so 1e-30f becomes "0.000000" here: two
        // tiny floats that differ look the same in this form, and an exact check needs getFloat.
        std::string value = e.type == platform::Store::ValueType::Int     ? std::to_string(e.integer)
                            : e.type == platform::Store::ValueType::Float ? std::to_string(e.real)
                                                                          : e.text;
        // The type goes in as its number, so an int 1 and a text "1" under one key do not compare
        // equal: an int 2 under Level5Stars gives "Level5Stars|1|2".
        out.push_back(key + "|" + std::to_string(int(e.type)) + "|" + value);
    }
    return out;
}

// Import must accept each value set here, as the round trips demand. A key added or removed
// changes the count of 16 values in the first test and the line number 17 in the cut-short case,
// which also needs the last exported line to be an int of one digit.
void fillWithEveryKindOfKey(platform::Store& store) {
    store.setInt("Lifes", -2);  // lives are not checked on load: a negative count is kept as it is
    store.setInt("Gems", 2147483647);
    store.setInt("Lauched", 1);
    store.setInt("OpenLevel", 12);
    store.setInt("BombBallBoost", -1);
    store.setInt("Level1Stars", 3);
    store.setInt("Level60Stars", 0);
    store.setInt("Score1", 2310);
    store.setInt("Bonus_7", 1);
    store.setInt("Tutorial30", 1);
    store.setInt("Level.012.StarsCount", 0);
    store.setFloat("Music", 1);
    store.setFloat("Sound", 0);
    store.setFloat("RestLifeTimer", 899.1234f);
    // Replaces the value set just above, so the key counts once and the store ends up with the
    // tiny number.
    store.setFloat("RestLifeTimer", 1e-30f);
    static constexpr char kOddText[] = "2026-12-23 07:59:00 \"q\" \\ \n\t\0\xff";
    // The explicit length keeps the NUL inside the text, where a plain C string would end; the
    // minus one drops only the terminator the compiler adds.
    store.setString("DateOfExit", std::string(kOddText, sizeof kOddText - 1));
    store.setString("TimeNextDay", "");
}

TEST(SaveFile, ExportThenImportRestoresTheSameKeysAndValues) {
    platform::Store from(":memory:");
    fillWithEveryKindOfKey(from);
    const std::string text = tools::exportSave(from);
    // DateOfExit holds a raw NUL, so this passes only if export writes that byte in some other
    // form.
    EXPECT_EQ(text.find('\0'), std::string::npos);

    platform::Store to(":memory:");
    to.setInt("Score9", 5);  // a value the save does not hold goes: the save is the whole store
    const tools::SaveCheck check = tools::importSave(text, to);
    ASSERT_TRUE(check.ok) << check.error;
    // The helper makes 17 set calls, but two of them go to RestLifeTimer, which leaves 16 keys.
    EXPECT_EQ(check.values, 17 - 1);
    EXPECT_EQ(describe(to.entries()), describe(from.entries()));
    // Compared exactly, since the strings from describe would also match if the value had come
    // back as zero.
    EXPECT_EQ(to.getFloat("RestLifeTimer"), 1e-30f);
    EXPECT_EQ(tools::exportSave(to), text);

    // A NaN reads as the fallback: it is left out rather than written as a value import refuses.
    platform::Store odd(":memory:");
    odd.setFloat("Music", std::nanf(""));
    EXPECT_EQ(tools::exportSave(odd), "# bubbles save 1\n");
}

// Whatever the game itself stores goes into a save and comes back from it: here a day's reward
// collected from the window that opened on the map, and the colour symbols switched off.
TEST(SaveFile, WhatTheMapStoresInPlayIsSavedAndImportedBack) {
    platform::EngineConfig config;
    config.clockStart = platform::DateTime{2026, 12, 24, 8, 0, 0};
    config.clockFollowsGame = true;
    platform::Engine engine{config};
    engine.setLogQuiet(true);
    content::registerAll(engine, false);
    engine.store().setInt("Lauched", 1);
    engine.store().setInt("Level3Stars", 1);
    engine.store().setInt("OpenLevel", 4);
    tools::PlayDriver driver(engine);
    driver.openMap();
    driver.wait(3);
    ASSERT_TRUE(driver.tap("DailyReward/Collect"));
    ASSERT_TRUE(driver.tap("DailyReward/Close"));
    driver.wait(1);
    ASSERT_TRUE(driver.open("MenuSettings"));
    driver.wait(1);
    ASSERT_TRUE(driver.tap("MenuSettings/SymbolsOff"));
    // The fallback is 1, so reading 0 proves that the key was really written and not merely
    // absent.
    ASSERT_EQ(engine.store().getInt("Symbols", 1), 0);
    ASSERT_GT(engine.store().getInt("Gems"), 0);

    const std::string text = tools::exportSave(engine.store());
    platform::Store to(":memory:");
    // Import refuses keys it does not know, so a new key the game stores on this path fails here
    // until import learns it.
    const tools::SaveCheck check = tools::importSave(text, to);
    ASSERT_TRUE(check.ok) << check.error;
    EXPECT_EQ(describe(to.entries()), describe(engine.store().entries()));
}

TEST(SaveFile, ADamagedFileIsRefusedWithItsLineAndChangesNothing) {
    const fs::path path = fs::path(::testing::TempDir()) / "save_refused.db";
    fs::remove(path);
    const std::string good = [] {
        platform::Store s(":memory:");
        fillWithEveryKindOfKey(s);
        return tools::exportSave(s);
    }();
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string head = "# bubbles save 1\n";
    const std::vector<Case> cases = {
        {"", "0: empty file"},
        {"int \"Gems\" 5\n", "1: not a save file"},
        {head + "int \"Gems\" 5\nint \"Jewels\" 5\n", "3: unknown key \"Jewels\""},
        {head + "float \"Gems\" 5\n", "2: \"Gems\" holds int, not float"},
        {head + "int \"Level3Stars\" 4\n", "2: \"Level3Stars\" takes 0 to 3, not \"4\""},
        {head + "int \"Level0Stars\" 1\n", "2: unknown key \"Level0Stars\""},
        {head + "int \"Level03Stars\" 1\n", "2: unknown key \"Level03Stars\""},
        {head + "int \"Tutorial4\" 2\n", "2: \"Tutorial4\" takes 0 to 1, not \"2\""},
        {head + "int \"Gems\" 2147483648\n", "2: \"Gems\" takes -2147483648 to 2147483647, not \"2147483648\""},
        {head + "int \"Score3\" -1\n", "2: \"Score3\" takes 0 to 2147483647, not \"-1\""},
        {head + "int \"Gems\" 1.5\n", "2: \"1.5\" is not a whole number"},
        {head + "float \"Music\" nan\n", "2: \"nan\" is not a number"},
        {head + "float \"RestLifeTimer\" 1e39\n", "2: \"RestLifeTimer\" takes"},
        {head + "float \"Sound\" 2\n", "2: \"Sound\" takes 0 to 1, not \"2\""},
        {head + "text \"DateOfExit\" \"unterminated\n", "2: the value of \"DateOfExit\" is not a well-formed"},
        {head + "text \"DateOfExit\" \"bad \\q escape\"\n", "2: the value of \"DateOfExit\" is not a well-formed"},
        {head + "text \"DateOfExit\" \"x\" trailing\n", "2: the value of \"DateOfExit\" is not a well-formed"},
        {head + "int \"Gems\" 5\nint \"Gems\" 6\n", "3: \"Gems\" given twice"},
        {head + "int \"Gems\"\n", "2: missing value for \"Gems\""},
        {head + "bool \"Gems\" 1\n", "2: unknown type \"bool\""},
        {head + "int \"Ge\x1b[2Jms\" 1\n", "2: the key is not a well-formed quoted text"},
        {head + "int \"Ge\xffms\" 1\n", "2: unknown key \"Ge\\xffms\""},
        {good.substr(0, good.size() - 2), "17: \"\" is not a whole number"},  // cut short
    };
    {
        // The block closes this store before the cases open the same path.
        platform::Store store(path.string());
        store.setInt("Level5Stars", 2);
        store.setString("DateOfExit", "kept");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::Store store(path.string());
        const tools::SaveCheck check = tools::importSave(c.text, store);
        EXPECT_FALSE(check.ok);
        // Searching backwards from position 0 can match only at the start, so the expected text is
        // a prefix and the message may go on after it.
        EXPECT_EQ(check.error.rfind(c.error, 0), 0u) << check.error;
        EXPECT_FALSE(store.dirty());
    }
    platform::Store store(path.string());
    // Lists the whole store, so a leftover Gems from a refused save would fail it as surely as a
    // lost value would.
    EXPECT_EQ(describe(store.entries()), (std::vector<std::string>{"DateOfExit|3|kept", "Level5Stars|1|2"}));
    fs::remove(path);
}

TEST(SaveCommand, ExportsImportsAndRefusesABadFileByName) {
    const fs::path dir = fs::path(::testing::TempDir()) / "save_command";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string store = (dir / "store.db").string(), copy = (dir / "copy.db").string();
    const std::string save = (dir / "save.txt").string(), bad = (dir / "bad.txt").string();
    {
        // Closed at the end of the block, before the game is started on the same file.
        platform::Store s(store);
        fillWithEveryKindOfKey(s);
    }
    using testsupport::runGame;
    ASSERT_EQ(runGame("--export-save '" + save + "' --store '" + store + "'").exitCode, 0);
    ASSERT_EQ(runGame("--import-save '" + save + "' --store '" + copy + "'").exitCode, 0);
    EXPECT_EQ(describe(platform::Store(copy).entries()), describe(platform::Store(store).entries()));

    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the game reads it.
    std::ofstream(bad) << "# bubbles save 1\nint \"Level1Stars\" 1\nint \"Level2Stars\" 9\n";
    const testsupport::GameRun refused = runGame("--import-save '" + bad + "' --store '" + copy + "'", testsupport::Capture::OutAndErrors);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.hasLine(bad + ":3: \"Level2Stars\" takes 0 to 3")) << refused.output;
    EXPECT_EQ(platform::Store(copy).getInt("Level1Stars"), 3);
    fs::remove_all(dir);
}

} // namespace
