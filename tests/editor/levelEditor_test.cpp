// The level editor through its scene: a designer's taps and drags on the board, the palette and the
// buttons, on a level folder of the test's own.
#include "content/content.h"
#include "editor/LevelEditor.h"
#include "play/BoostKeys.h"
#include "platform/engine.h"
#include "support/gameRun.h"
#include "tools/PlayDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using editor::LevelEditor;

// Read in binary so that line endings come through unchanged and two files can be compared byte
// for byte. A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tests count on these numbers: four rows of eleven cells, three colours (1, 3 and 5) under a
// COLOR LIMIT of 3, 20 moves, rising stars, and a TARGET that equals the eleven bubbles of the top
// row. Changing one cell or figure shifts expected values in several tests.
const char* kSmallLevel = "MODE 0\nSIZE 11/4\nLIMIT 0/20\nCOLOR LIMIT 3\nSTARS 100/200/300\nTARGET 11\n"
                          "1 1 3 3 5 5 1 1 3 3 5\n"
                          "3 3 5 5 1 1 3 3 5 5 0\n"
                          "5 5 1 1 3 3 5 5 1 1 3\n"
                          "1 1 3 3 5 5 1 1 3 3 0\n";

// Runs the real editor scene on a temporary folder. The engine and driver are optionals so that
// they can be built once the folder is known and torn down in a chosen order. The edited level
// itself lives in the class-wide LevelEditor::session, not in this fixture.
struct EditorScene : testsupport::TempFolder {
    std::optional<platform::Engine> engine;
    std::optional<tools::PlayDriver> driver;

    // The base runs first because the engine's configuration takes its level folder from dir. The
    // driver comes last because it is built on the engine.
    void SetUp() override {
        TempFolder::SetUp();
        platform::EngineConfig config;
        config.levelsDir = dir.string();
        engine.emplace(config);
        engine->setLogQuiet(true);
        content::registerAll(*engine, false);
        driver.emplace(*engine);
    }
    // The reverse of SetUp: the driver works on the engine, so it goes first, and the folder goes
    // only after the engine that was reading it.
    void TearDown() override {
        driver.reset();
        engine.reset();
        TempFolder::TearDown();
    }
    // The session has to be set to the level before the scene opens on it. May be called again
    // within a test to move on to another level.
    void open(int level) {
        LevelEditor::begin(*engine, level);
        driver->openScene("editor");
    }
    // A reference into the session, so it follows each edit. A test that needs the state before an
    // edit must take a copy of the document or of its text().
    editor::LevelDocument& doc() { return LevelEditor::session.doc; }
    // A shown cell, by its place on the board as it is scrolled now.
    static std::string cell(int row, int col) { return "Board/" + std::to_string(row) + "/" + std::to_string(col); }
    // Gives back the driver's answer, so the caller has to assert it.
    bool tapCell(int row, int col) { return driver->tap(cell(row, col)); }
    // An ASSERT in a helper leaves only the helper: the test is marked as failed, but its next
    // line still runs.
    void pick(int code) { ASSERT_TRUE(driver->tap("Palette/" + std::to_string(code))); }
    void tool(const char* name) { ASSERT_TRUE(driver->tap(std::string("Tool") + name)); }
    // The row counts from the top of the scrolled view, not from the top of the level. The found
    // object is dereferenced unchecked, so the cell must be one that is shown. Paths given to the
    // engine start at Canvas, while those given to the driver leave it out.
    const platform::ImageWidget& mark(int row, int col) {
        return *engine->findPath("Canvas/" + cell(row, col))->get<platform::ImageWidget>();
    }
    // The findings under the board, a line each.
    std::vector<const platform::Text*> findings() {
        // Walks the numbered lines until a number has no object, and leaves out the empty ones, so
        // the size is the number of findings on show. The pointers lead to the scene's own
        // widgets, not to copies.
        std::vector<const platform::Text*> lines;
        for (int i = 0;; ++i) {
            const platform::Object* o = engine->findPath("Canvas/Messages/" + std::to_string(i));
            if (!o) return lines;
            if (!o->get<platform::Text>()->text.empty()) lines.push_back(o->get<platform::Text>());
        }
    }
    std::string shownFindings() {
        std::string all;
        for (const platform::Text* t : findings()) all += t->text + "\n";
        return all;
    }
    // A reference to the widget's own colour: store it by value when it is to be compared after a
    // later tap.
    const platform::Color& labelColour(const char* field) {
        return engine->findPath(std::string("Canvas/Panel/") + field + "Label")->get<platform::Text>()->color;
    }
    const platform::ImageWidget& face(int row, int col) {
        return *engine->findPath("Canvas/" + cell(row, col) + "/Face")->get<platform::ImageWidget>();
    }
};

TEST_F(EditorScene, PaintsByTapAndDragAndUndoesAStrokeAsOneStep) {
    write("5.txt", kSmallLevel);
    open(5);
    const std::string original = doc().text();
    pick(23);  // a red chained bubble
    ASSERT_TRUE(tapCell(0, 0));
    EXPECT_EQ(doc().at(0, 0), 23);
    EXPECT_EQ(face(0, 0).sprite, "ball_red");
    EXPECT_EQ(engine->findPath("Canvas/" + cell(0, 0) + "/Face/Rider")->get<platform::ImageWidget>()->sprite, "chain");

    // One finger drawn along row 6, below the rows the file lists: the rows between come as empty rows.
    pick(32);
    // Press, drags and release make up one stroke, which the history has to hold as one entry. The
    // file has rows 0 to 3, so painting row 6 adds rows 4 and 5 empty and makes seven rows.
    ASSERT_TRUE(driver->press(cell(6, 2)));
    for (int c = 3; c <= 6; ++c) ASSERT_TRUE(driver->drag(cell(6, c)));
    driver->release();
    engine->frames(2);
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(doc().at(6, c), 32) << c;
    EXPECT_EQ(doc().rowCount(), 7);
    EXPECT_EQ(doc().sizeRows, 7);

    // Two edits were made, the tap and the stroke. The first undo takes back all five cells and
    // the three added rows, and leaves the 23 from the tap.
    ASSERT_TRUE(driver->tap("Undo"));
    EXPECT_EQ(doc().rowCount(), 4) << "the whole stroke goes in one step";
    EXPECT_EQ(doc().at(0, 0), 23);
    ASSERT_TRUE(driver->tap("Undo"));
    EXPECT_EQ(doc().text(), original);
    EXPECT_EQ(face(0, 0).sprite, "ball_blue");
    ASSERT_TRUE(driver->tap("Redo"));
    ASSERT_TRUE(driver->tap("Redo"));
    EXPECT_EQ(doc().at(6, 4), 32);
    EXPECT_EQ(doc().at(0, 0), 23);
    // Both edits are back, so nothing is left to redo. This holds whether the third tap is refused
    // or is taken and changes nothing.
    EXPECT_FALSE(driver->tap("Redo") && LevelEditor::session.history.canRedo());
}

TEST_F(EditorScene, ErasesPicksFillsAndScrollsToTheLastRow) {
    write("5.txt", kSmallLevel);
    open(5);
    tool("Erase");
    ASSERT_TRUE(tapCell(3, 0));
    EXPECT_EQ(doc().at(3, 0), 0);
    tool("Pick");
    // Cell (1,2) of the small level holds a 5, which becomes the code to paint with.
    ASSERT_TRUE(tapCell(1, 2));
    EXPECT_EQ(LevelEditor::session.code, 5);
    EXPECT_EQ(LevelEditor::session.tool, editor::Tool::Paint) << "a pick goes back to painting";
    // The fill takes the joined cells of one code as the lattice joins them: from (1,2) over (1,3)
    // up to (0,4) and (0,5), which an odd row's cell touches above and to its right.
    pick(4);
    tool("Fill");
    ASSERT_TRUE(tapCell(1, 2));
    for (auto [r, c] : {std::pair{1, 2}, {1, 3}, {0, 4}, {0, 5}}) EXPECT_EQ(doc().at(r, c), 4) << r << "," << c;
    EXPECT_EQ(doc().at(2, 2), 1) << "another colour stops the fill";
    EXPECT_EQ(doc().at(1, 4), 1);
    EXPECT_EQ(doc().at(2, 4), 3) << "the yellow of row 2 does not touch the group";

    // The last row of the board can be painted after scrolling down.
    for (int i = 0; i < 10; ++i) driver->tap("ScrollDown");
    // The lowest scroll still shows a full view, with its last line on the board's last row.
    EXPECT_EQ(LevelEditor::session.scroll, LevelData::kRows - editor::kVisibleRows);
    pick(20);
    tool("Paint");
    // Shown row kVisibleRows - 1 plus the scroll of kRows - kVisibleRows is level row kRows - 1.
    // Painting there stretches the document to its full height.
    ASSERT_TRUE(tapCell(editor::kVisibleRows - 1, 5));
    EXPECT_EQ(doc().rowCount(), LevelData::kRows);
    EXPECT_EQ(doc().at(LevelData::kRows - 1, 5), 20);
}

TEST_F(EditorScene, InsertsAndDeletesRows) {
    write("5.txt", kSmallLevel);
    open(5);
    const std::string original = doc().text();
    // Taken by value, because the insertion moves this row from index 1 to index 2.
    const editor::Row second = doc().rows[1];
    tool("Row+");
    ASSERT_TRUE(tapCell(1, 4));
    EXPECT_EQ(doc().rowCount(), 5);
    EXPECT_EQ(doc().sizeRows, 5);
    EXPECT_EQ(doc().rows[1], editor::Row{});
    EXPECT_EQ(doc().rows[2], second);
    EXPECT_EQ(face(2, 0).sprite, "ball_red") << "the board shows the rows moved down";
    tool("Row-");
    // Row 1 is now the empty row just inserted, so deleting it restores the original text. The
    // tool stays chosen, and the next tap deletes the real top row.
    ASSERT_TRUE(tapCell(1, 0));
    EXPECT_EQ(doc().text(), original);
    ASSERT_TRUE(tapCell(0, 0));
    EXPECT_EQ(doc().rowCount(), 3);
    // Three edits need three undos, and the row count goes 3, 4, 5, 4. The text already matches
    // the original after the first undo, so only the third shows that the insertion was undone
    // too.
    ASSERT_TRUE(driver->tap("Undo"));
    ASSERT_TRUE(driver->tap("Undo"));
    ASSERT_TRUE(driver->tap("Undo"));
    EXPECT_EQ(doc().rowCount(), 4);
    EXPECT_EQ(doc().text(), original);
}

TEST_F(EditorScene, EveryShippedLevelSavesToTheSameBytes) {
    // Only read from: each level is copied to the test's folder and saved there, and the shipped
    // file stays as the reference.
    const fs::path shipped = fs::path(BUBBLES_TEST_ASSETS) / "levels";
    int levels = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        if (entry.path().extension() != ".txt") continue;
        fs::copy_file(entry.path(), dir / entry.path().filename());
        ++levels;
    }
    // Without a lower bound, an empty folder would let the loop below pass without saving
    // anything.
    ASSERT_GE(levels, 100);
    // Levels are opened by number up to the count of files, so a gap in the numbering or an oddly
    // named .txt file fails at the exists check.
    for (int level = 1; level <= levels; ++level) {
        const fs::path file = dir / (std::to_string(level) + ".txt");
        ASSERT_TRUE(fs::exists(file)) << file;
        open(level);
        ASSERT_TRUE(driver->tap("Save"));
        EXPECT_EQ(readAll(file), readAll(shipped / file.filename())) << "level " << level;
        // No file under the .saving name may stay behind once the save is done.
        EXPECT_FALSE(fs::exists(file.string() + ".saving"));
    }
}

TEST_F(EditorScene, MarksTheCellsAndFieldsTheCheckNames) {
    // Row 3 holds a bubble at column 6 that nothing holds up.
    write("5.txt", std::string(kSmallLevel) + "0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 2 0 0 0 0\n");
    // The two added lines become rows 4 and 5. Row 4 is empty, which cuts the bubble at (5,6) off
    // from the board above. Its code 2 is also a fourth colour beside 1, 3 and 5, one more than
    // the limit of 3.
    open(5);
    const auto& problems = LevelEditor::Instance->problems();
    ASSERT_EQ(problems.size(), 2u);  // the loose bubble, and a colour the COLOR LIMIT does not count
    // Each cell has its mark widget whether or not it is named in a finding; the alpha tells if
    // the mark shows.
    EXPECT_GT(mark(5, 6).color.a, 0) << "the loose bubble";
    for (int c = 0; c < LevelData::kColumns; ++c)
        if (c != 6) {
            EXPECT_EQ(mark(5, c).color.a, 0) << c;
        }
    const std::string shown = shownFindings();
    EXPECT_NE(shown.find("row 5: bubbles at column 6 hang from nothing"), std::string::npos) << shown;
    EXPECT_NE(shown.find("COLOR LIMIT"), std::string::npos) << shown;
    // No finding names the moves, so that label gives the ordinary colour to compare the others
    // with.
    const platform::Color plain = labelColour("Moves"), warned = labelColour("Colours");
    EXPECT_NE(warned, plain);

    // An error beside the warnings: all three are shown at once, the error first and in a colour
    // of its own, and its field's label is not the warning's colour.
    ASSERT_TRUE(driver->tap("Panel/Star1Up"));
    ASSERT_TRUE(driver->tap("Panel/Star1Up"));  // 200/200/300
    const std::vector<const platform::Text*> lines = findings();
    ASSERT_EQ(lines.size(), 3u) << shownFindings();
    // rfind with position 0 can match only at the start of the text, so this tests a prefix.
    EXPECT_EQ(lines[0]->text.rfind("Error: STARS", 0), 0u) << lines[0]->text;
    EXPECT_EQ(lines[1]->text.rfind("Warning: ", 0), 0u) << lines[1]->text;
    EXPECT_NE(lines[0]->color, lines[1]->color);
    EXPECT_EQ(lines[1]->color, lines[2]->color);
    EXPECT_NE(labelColour("Stars"), warned);
    EXPECT_NE(labelColour("Stars"), plain);
    EXPECT_EQ(labelColour("Colours"), warned);
    ASSERT_TRUE(driver->tap("Undo"));
    ASSERT_TRUE(driver->tap("Undo"));

    // Taking the loose bubble away takes its mark.
    tool("Erase");
    ASSERT_TRUE(tapCell(5, 6));
    EXPECT_EQ(mark(5, 6).color.a, 0);
}

TEST_F(EditorScene, NeverSavesErrorsOverAGoodFile) {
    const std::string good = write("5.txt", kSmallLevel);
    open(5);
    // Stars that do not rise are an error of the check.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(driver->tap("Panel/Star1Up"));
    EXPECT_EQ(doc().stars[0], 300);
    EXPECT_TRUE(editor::hasErrors(LevelEditor::Instance->problems()));
    EXPECT_NE(engine->findPath("Canvas/Panel/StarsLabel")->get<platform::Text>()->color,
              engine->findPath("Canvas/Panel/MovesLabel")->get<platform::Text>()->color);
    // The button still takes the tap; it is the save that is refused. The file must keep its old
    // bytes and the status must say why nothing changed.
    ASSERT_TRUE(driver->tap("Save"));
    EXPECT_EQ(readAll(good), kSmallLevel);
    EXPECT_NE(LevelEditor::session.status.find("Not saved"), std::string::npos);

    // The refused save leaves the history usable: four undos bring back 100/200/300, and the next
    // save goes through with 21 moves.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(driver->tap("Undo"));
    ASSERT_TRUE(driver->tap("Panel/MovesUp"));
    ASSERT_TRUE(driver->tap("Save"));
    EXPECT_NE(readAll(good).find("LIMIT 0/21\nCOLOR LIMIT 3\nSTARS 100/200/300\n"), std::string::npos) << readAll(good);
}

TEST_F(EditorScene, OffersTheGoalCountFromTheBoard) {
    write("5.txt", kSmallLevel);
    open(5);
    ASSERT_TRUE(driver->tap("Panel/TargetDown"));
    EXPECT_EQ(doc().target, 10);
    ASSERT_TRUE(driver->tap("Panel/TargetFromBoard"));
    EXPECT_EQ(doc().target, 11) << "the top row's bubbles";
    // An Animals board counts its pandas.
    pick(9);
    ASSERT_TRUE(tapCell(2, 4));
    ASSERT_TRUE(tapCell(3, 4));
    // The level starts in mode 0, and two steps forward reach Animals. The goal is then the two
    // cells painted with 9, no longer the eleven of the top row.
    ASSERT_TRUE(driver->tap("Panel/ModeNext"));
    ASSERT_TRUE(driver->tap("Panel/ModeNext"));
    EXPECT_EQ(doc().mode, ModeGame::Animals);
    ASSERT_TRUE(driver->tap("Panel/TargetFromBoard"));
    EXPECT_EQ(doc().target, 2);
}

TEST_F(EditorScene, PlaysTheEditedLevelAndComesBackWithNothingLost) {
    write("5.txt", kSmallLevel);
    open(5);
    pick(33);
    ASSERT_TRUE(tapCell(3, 0));
    ASSERT_TRUE(driver->tap("Panel/MovesUp"));
    // A copy, since doc() refers to the live session and would otherwise be compared with itself
    // after the game.
    const editor::LevelDocument edited = doc();
    ASSERT_TRUE(driver->tap("Play"));
    ASSERT_EQ(engine->scene().name(), "game");
    EXPECT_EQ(LevelData::limitAmountDisplay, 21.0f) << "the play scene reads the level as edited, not as saved";
    // The map is one flat array, row after row with eleven columns, so row 3, column 0 is index
    // 33. The expected 33 is the painted code, equal to the index by chance.
    EXPECT_EQ(LevelData::map[3 * 11 + 0], 33);
    driver->shoot(0);
    engine->back();  // Escape
    engine->frames(3);
    ASSERT_EQ(engine->scene().name(), "editor");
    EXPECT_EQ(doc(), edited);
    EXPECT_EQ(face(3, 0).sprite, "ball_thunder");
    EXPECT_TRUE(LevelEditor::session.history.canUndo());
    EXPECT_EQ(readAll(dir / "5.txt"), kSmallLevel) << "playing saves nothing";
    EXPECT_EQ(engine->resources().loadText("Levels/5").value_or(""), kSmallLevel)
        << "the rest of the game reads the level folder again";
    engine->back();  // Escape in the editor started on its own leaves the game
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(EditorScene, TheDesignersMapOpensTheEditorAndEscapeGoesBack) {
    write("1.txt", kSmallLevel);
    write("2.txt", kSmallLevel);
    driver->openMap();
    EXPECT_EQ(engine->findPath("Canvas/TopBar/Edit"), nullptr) << "only for designers";
    // The flag is set between two openings of the map: the first must lack the Edit button, and
    // the second must have it.
    BoostKeys::enabled = true;
    driver->openMap();
    // The map opens the newest level's start window by itself: closed first, as a designer would.
    driver->settle();
    // The window may be missing or inactive, so it is closed only when it is really on show.
    if (platform::Object* start = engine->findPath("Canvas/MenuPlay"); start && start->activeInHierarchy()) {
        ASSERT_TRUE(driver->tap("MenuPlay/Close"));
    }
    engine->frames(30);
    ASSERT_TRUE(driver->tap("TopBar/Edit"));
    ASSERT_EQ(engine->scene().name(), "editor");
    EXPECT_EQ(LevelEditor::session.level, 1);
    EXPECT_EQ(doc().text(), kSmallLevel);
    // The editor was entered from the map, so going back returns there; an editor opened directly
    // asks the engine to quit instead.
    engine->back();
    engine->frames(2);
    EXPECT_EQ(engine->scene().name(), "map");
    EXPECT_FALSE(engine->quitRequested());
}

// The numbers a summary gives, as `--autoplay` prints them.
double field(const std::string& json, const std::string& key) {
    // The value starts after the key, its two quotes, the colon and the space: for p10 that is 3 +
    // 4 = 7 characters on. A missing key gives -1, which no count of wins can equal.
    const std::size_t at = json.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::stod(json.substr(at + key.size() + 4));
}

TEST_F(EditorScene, RatesWithTheNumbersAutoplayGivesAndCanBeCancelled) {
    fs::copy_file(fs::path(BUBBLES_TEST_ASSETS) / "levels" / "1.txt", dir / "1.txt");
    open(1);
    // Must stay the same as the --games figure of the command line runs below, or the two sets of
    // numbers cannot match.
    LevelEditor::session.rateGames = 3;

    ASSERT_TRUE(driver->tap("Rate"));
    ASSERT_TRUE(LevelEditor::session.rate);
    EXPECT_TRUE(engine->findPath("Canvas/Panel/RateProgress")->activeInHierarchy());
    ASSERT_TRUE(driver->tap("Rate"));  // the same button cancels
    EXPECT_FALSE(LevelEditor::session.rate);
    EXPECT_FALSE(LevelEditor::session.rated);

    ASSERT_TRUE(driver->tap("Rate"));
    // The games run on threads of their own, on the wall clock: frames alone do not move them on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    // The frames let the editor take in the finished games, and the short sleep leaves the
    // processor to their threads. The deadline ends the wait if the rating never finishes, and the
    // ASSERT after the loop then reports it.
    while (LevelEditor::session.rate && std::chrono::steady_clock::now() < deadline) {
        engine->frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(LevelEditor::session.rated) << "the rating did not finish: " << LevelEditor::session.status;
    const editor::RateReport report = *LevelEditor::session.rated;
    for (const char* player : {"strong", "casual"}) {
        // The same three games played by a separate process. Counts and score percentiles must
        // agree exactly; the two means are fractions read back from printed text, so they get a
        // small tolerance.
        const testsupport::GameRun run =
            testsupport::runGame("--autoplay --level 1 --games 3 --seed 1 --player " + std::string(player));
        const tools::Summary& s = std::string(player) == "strong" ? report.strong : report.casual;
        EXPECT_EQ(s.games, 3);
        EXPECT_EQ(s.wins, field(run.output, "wins")) << player << run.output;
        EXPECT_EQ(s.scoreP10, field(run.output, "p10")) << player;
        EXPECT_EQ(s.scoreP50, field(run.output, "p50")) << player;
        EXPECT_EQ(s.scoreP90, field(run.output, "p90")) << player;
        EXPECT_NEAR(s.meanShots, field(run.output, "meanShots"), 1e-3) << player;
        EXPECT_NEAR(s.movesLeftOnWins, field(run.output, "movesLeftOnWins"), 1e-3) << player;
    }
    // Looks the widget up and copies its text at each call, so it shows the state after the latest
    // tap.
    const auto shownRating = [&] { return engine->findPath("Canvas/Panel/RateResult")->get<platform::Text>()->text; };
    // Whose figures they are, each under its player.
    const std::string shown = shownRating();
    EXPECT_NE(shown.find("Strong bot:\n wins"), std::string::npos) << shown;
    EXPECT_LT(shown.find("Strong bot:"), shown.find(" shots"));
    EXPECT_LT(shown.find(" score"), shown.find("Casual bot:")) << shown;

    // The first change makes the rating out of date: it says so, and its moves cannot be applied
    // to a board it never played. Undone, the board is the rated one again.
    const editor::LevelDocument rated = doc();
    pick(20);
    ASSERT_TRUE(tapCell(0, 0));
    ASSERT_FALSE(doc() == rated);
    EXPECT_FALSE(engine->findPath("Canvas/Panel/Apply")->activeInHierarchy());
    EXPECT_FALSE(driver->tap("Panel/Apply"));
    EXPECT_NE(shownRating().find("Out of date"), std::string::npos) << shownRating();
    const editor::LevelDocument changed = doc();
    // Called directly, past the hidden button, to show that the method itself refuses a stale
    // rating.
    LevelEditor::Instance->applyRating();
    EXPECT_TRUE(doc() == changed) << "a stale rating was applied";
    ASSERT_TRUE(driver->tap("Undo"));
    // The rating counts as current again because the document equals the rated one, even though
    // edits were made in between.
    ASSERT_TRUE(doc() == rated);
    EXPECT_EQ(shownRating().find("Out of date"), std::string::npos);

    ASSERT_TRUE(driver->tap("Panel/Apply"));
    EXPECT_EQ(doc().moves, report.suggestedMoves);
    // A report may come without star suggestions, and then only the moves are compared.
    if (report.starsSuggested) {
        EXPECT_EQ(doc().stars, report.suggestedStars);
    }
}

TEST_F(EditorScene, AScriptDrawsALevelThatPassesTheCheck) {
    const std::string script = write("draw.txt",
                                     "# a new level: clear the second row, paint a thunder bubble into the top row\n"
                                     "tap ToolErase\n"
                                     "press Board/1/0\n"
                                     "drag Board/1/3\n"
                                     "drag Board/1/9\n"
                                     "release\n"
                                     "wait 0.1\n"
                                     "tap Palette/33\n"
                                     "tap Board/0/5\n"
                                     "tap Panel/MovesUp\n"
                                     "tap Save\n");
    // The levels get a folder of their own, so that the script file beside it is not taken for a
    // level. There is no 7.txt in it, so the editor starts from its new board.
    fs::create_directories(dir / "levels");
    const testsupport::GameRun drawn =
        testsupport::runGame("--headless --edit 7 --levels '" + (dir / "levels").string() + "' --script '" + script + "'",
                             testsupport::Capture::OutAndErrors);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    // MovesUp makes the new level's 30 moves 31, and the tap on Board/0/5 puts the 33 in the sixth
    // place of the top row. The drag names only columns 3 and 9, yet the whole second row must be
    // clear, so a stroke has to cover the cells between its points.
    const std::string saved = readAll(dir / "levels" / "7.txt");
    EXPECT_NE(saved.find("LIMIT 0/31\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n1 1 3 3 5 33 1 1 3 3 5\n0 0 0 0 0 0 0 0 0 0 0\n"), std::string::npos) << saved;
    const testsupport::GameRun checked = testsupport::runGame("--check-levels '" + (dir / "levels").string() + "'",
                                                              testsupport::Capture::OutAndErrors);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
}

} // namespace
