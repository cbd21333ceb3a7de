#pragma once
// The level editor scene's controller: the level being edited, its undo history, the tool and the
// code in hand, the check's findings on the board, play-testing in the real play scene and rating by
// the bot. The document lives class-wide, so a play-test and the way back lose nothing.
#include "editor/LevelDocument.h"
#include "editor/LevelProblems.h"
#include "editor/RateRun.h"
#include "platform/behaviour.h"
#include "platform/widget.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor {

enum class Tool : int { Paint = 0, Erase = 1, Pick = 2, Fill = 3, InsertRow = 4, DeleteRow = 5 };

// The board rows the editor shows at once; the arrows scroll through all 70.
inline constexpr int kVisibleRows = 18;
inline constexpr int kRateGames = 50;  // with each player
// The lines of findings under the board.
inline constexpr std::size_t kMessageLines = 5;

// One shown cell: its backing (the check's mark), the bubble face and what rides on it.
struct CellView {
    platform::Ref<platform::ImageWidget> mark, face, rider;
    platform::Ref<platform::Text> label;
};

// Shows a cell code on a cell view in the game's art.
void showCode(const CellView& view, int code);

struct EditorSession {
    bool open = false;
    bool fromMap = false;  // opened from the designer's map: Escape goes back there
    int level = 0;
    LevelDocument doc;
    EditHistory history;
    Tool tool = Tool::Paint;
    int code = 1;
    int scroll = 0;  // the top row shown
    std::string status;
    std::unique_ptr<RateRun> rate;
    std::optional<RateReport> rated;
    // The level as the rating played it: a rating of any other board is out of date, and its
    // moves and stars are never applied.
    std::optional<LevelDocument> ratedDoc;
    bool ratingStale() const { return rated && !(ratedDoc && *ratedDoc == doc); }
    int rateGames = kRateGames;
};

class LevelEditor final : public platform::Behaviour {
public:
    static thread_local LevelEditor* Instance;
    static thread_local EditorSession session;

    // Starts a session on level `level`: its file from the level folder, or a blank level when
    // there is none. A file the reader stops on opens blank too, with the reason in the status.
    static void begin(platform::Engine& engine, int level);

    // Scene settings.
    std::vector<CellView> cells;  // kVisibleRows x 11, row after row
    std::vector<platform::Ref<platform::ImageWidget>> swatches;  // one per code 0-35
    std::vector<platform::Ref<platform::ImageWidget>> toolButtons;
    std::vector<platform::Ref<platform::Text>> fieldValues;  // by Field
    std::vector<platform::Ref<platform::Text>> fieldLabels;
    // The check's findings one a line, each in its own colour.
    std::vector<platform::Ref<platform::Text>> messageLines;
    platform::Ref<platform::Text> status, rowsShown, rateText, boardGoals, rateCaption;
    platform::Ref<platform::ImageWidget> rateBar;
    platform::Ref<platform::Object> applyButton;

    // What the buttons do.
    void chooseTool(Tool tool);
    void chooseCode(int code);
    void scrollBy(int rows);
    void undo();
    void redo();
    void step(Field field, int by, int starIndex = 0);
    void cycleMode();
    void takeGoalsFromBoard();
    // Writes the level file (through a temporary file and a rename). A level with errors is never
    // written over a file the check passes. True when written.
    bool save();
    void play();
    void rate();  // starts, or cancels a running rating
    void applyRating();

    // The board cell a shown cell is: a cell row and column, while `index` is shown.
    int rowOfView(int index) const { return session.scroll + index / LevelData::kColumns; }
    const std::vector<Problem>& problems() const { return m_problems; }
    // The file the level is saved to.
    std::string path() const;

private:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;

    // Applies the tool to a shown cell; a stroke is one undo step.
    void touch(int index, bool first);
    void edited();
    void refresh();
    void refreshRate();
    void showFindings();
    // The shown cell under a screen point, or -1.
    int viewAt(platform::Vec2 screen) const;

    std::vector<Problem> m_problems;
    std::optional<LevelDocument> m_strokeStart;
    int m_lastTouched = -1;
    platform::Vec2 m_lastPointer;
};

// Opens the editor on a level, from the map or the command line.
void openEditor(platform::Engine& engine, int level);
void registerEditorScene(platform::Engine& engine);

} // namespace editor
