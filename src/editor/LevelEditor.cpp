/*
 * Runs the level editor's scene: it turns touches and button presses into changes of the session's
 * document and draws the result. A change is recorded in the history and then goes through
 * edited(), which checks the document again and calls refresh() to redraw cells, fields, findings
 * and rating. The session is class-wide rather than part of the component, so document, history
 * and rating outlast the change to the play scene and back. For a play-test the document is handed
 * over as a text resource, and EditorReturn brings the player back. A rating runs beside the
 * editing and is polled in update().
 */
#include "editor/LevelEditor.h"

#include "platform/runValue.h"
#include "level/levelCheck.h"
#include "level/levelReader.h"
#include "platform/cores.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace editor {

namespace {

// refresh() reads this colour back from a mark to tell that an error is already shown there, so it
// must stay different from kWarningMark.
constexpr platform::Color kErrorMark = platform::Color::hex(0xe02828, 0.75f);
constexpr platform::Color kWarningMark = platform::Color::hex(0xffa21a, 0.7f);
constexpr platform::Color kNoMark = platform::Color::hex(0x000000, 0.0f);
constexpr platform::Color kEmptyCell = platform::Color::hex(0xffffff, 0.14f);
constexpr platform::Color kRandomTint = platform::Color::hex(0xc8c8d0);
constexpr platform::Color kChosen = platform::Color::hex(0xffd64a);
constexpr platform::Color kUnchosen = platform::Color::hex(0xffffff, 0.35f);
constexpr platform::Color kFieldText = platform::Color::white();
constexpr platform::Color kFieldError = platform::Color::hex(0xff6a5a);
// The stars line: its size, and how many characters of it the panel fits at that size.
constexpr float kStarsFontSize = 15;
// A longer line is shrunk in proportion: 10000/20000/30000 has 17 characters, so its size becomes
// 15 * 14 / 17, about 12.4.
constexpr int kStarsFitChars = 14;
constexpr int kStarStep = 50;
constexpr int kMostMoves = 999, kMostStars = 1000000, kMostTarget = LevelData::kCells;
// The strip under the board: lines of about this many letters.
constexpr std::size_t kMessageWidth = 70;
constexpr platform::Color kErrorText = kFieldError;
constexpr platform::Color kWarningText = platform::Color::hex(0xffb84a);
constexpr platform::Color kPassText = platform::Color::hex(0x9be39b);
constexpr platform::Color kStaleText = platform::Color::hex(0xa0a8b8);
// Screen pixels between the points a drag paints at: well under a cell.
constexpr float kDragStep = 6;

// Indexed by the value of ModeGame, so the order must match that enum; cycleMode() wraps at the
// same four entries.
const char* const kModeNames[] = {"Vertical", "Rounded", "Animals", "Key"};

// Returns to the editor from a play-test: Escape in the play scene, or the map the game goes to
// once the level is won or lost. Lives across the scene change, and goes with the way back.
class EditorReturn final : public platform::Behaviour {
private:
    void lateUpdate() override {
        platform::Engine& e = engine();
        // The object may still get updates after back() has run; without this check it would ask
        // for the editor scene again.
        if (m_leaving) return;
        if (e.scene().name() == "game") {
            // Over the play scene's own pause key, every frame: its canvas sets that key when it wakes.
            const platform::Ref<EditorReturn> self = platform::ref(*this);
            // The handler holds a reference, not a bare pointer, so a key press after this object
            // has gone finds nothing and does nothing.
            e.setBackHandler([self] {
                if (EditorReturn* r = self.get()) r->back();
            });
        } else if (e.scene().name() != "editor") {
            // Any scene other than the game or the editor means that the play-test is over. The
            // editor is left out because its name still shows until the change to the play scene
            // takes place.
            back();
        }
    }
    void back() {
        platform::Engine& e = engine();
        m_leaving = true;
        // The play-test's text goes: the rest of the game reads the level folder again.
        e.resources().removeText("Levels/" + std::to_string(LevelEditor::session.level));
        e.setBackHandler(nullptr);
        e.loadScene("editor");
        e.remove(object());
    }
    bool m_leaving = false;
};

} // namespace

// ---- faces ---------------------------------------------------------------------------------------

namespace {

struct Look {
    std::string face, rider, label;
    platform::Color tint = platform::Color::white();
    float riderScale = 1;
};

// Builds a cell's picture from its code in two passes: first the bubble of the code's main colour
// with any captive riding on it, then the special bubbles, which may replace what the first pass
// chose. An empty face stands for an empty cell, and a code past the last known one shows as a
// stone with a question mark.
Look lookOf(int code) {
    Look l;
    if (code <= 0) return l;
    if (code > kLastBallCode) {
        l.face = "ball_stone";
        l.label = "?";
        return l;
    }
    const BallColor c = static_cast<BallColor>(code);
    const int main = static_cast<int>(ConvertColor(c));
    l.face = "ball_" + std::string(ballColorName(main));
    switch (PandaKeyBall(c)) {
    case CaptiveKind::Panda: l.rider = "smallPanda"; l.riderScale = 0.7f; break;
    case CaptiveKind::Key: l.rider = "smallKey"; l.riderScale = 0.7f; break;
    case CaptiveKind::Chain: l.rider = "chain"; break;
    case CaptiveKind::Spider: l.rider = "smallspider"; l.riderScale = 0.7f; break;
    default: break;
    }
    switch (c) {
    case BallColor::random:
        // Any colour of the level's palette: a plain grey bubble with a question mark.
        l.face = "ball_blue_plain";
        l.tint = kRandomTint;
        l.label = "?";
        break;
    case BallColor::centerball: l.rider = "centerCreature"; l.riderScale = 1.1f; break;
    case BallColor::plus3: l.rider = "plus3Wheel"; break;
    case BallColor::fire: l.rider = "fireWheel"; break;
    case BallColor::thunder: l.rider = "thunderWheel1"; break;
    default: break;
    }
    return l;
}

} // namespace

void showCode(const CellView& v, int code) {
    const Look l = lookOf(code);
    if (platform::ImageWidget* face = v.face.get()) {
        // An empty cell still needs a picture to be seen, so it borrows the plain bubble and draws
        // it almost transparent.
        face->sprite = l.face.empty() ? "ball_blue_plain" : l.face;
        face->color = l.face.empty() ? kEmptyCell : l.tint;
    }
    if (platform::ImageWidget* rider = v.rider.get()) {
        rider->sprite = l.rider;
        // The cell widgets are reused for whatever code scrolls into them, so the rider is
        // switched off as well as on, and its scale is set anew each time.
        rider->object().setActive(!l.rider.empty());
        rider->object().setLocalScale(l.riderScale);
    }
    if (platform::Text* label = v.label.get()) label->text = l.label;
}

// ---- session -------------------------------------------------------------------------------------

void LevelEditor::begin(platform::Engine& engine, int level) {
    // The rating and the undo steps belong to the level that was open before; kept, an undo would
    // bring that level's cells into this one. The chosen tool and code stay as they were.
    session.rate.reset();
    session.rated.reset();
    session.ratedDoc.reset();
    session.history.clear();
    session.level = level;
    session.scroll = 0;
    session.open = true;
    session.fromMap = false;
    const platform::FileRead read = platform::readInputFile(engine.resources().pathOf("Levels/" + std::to_string(level)));
    std::string error;
    std::optional<LevelDocument> doc;
    if (read.text) doc = LevelDocument::parse(*read.text, engine.random(), &error);
    if (doc) {
        session.doc = *doc;
        session.status = "Level " + std::to_string(level);
    } else {
        // A missing file and an unreadable one both start from the blank board and differ only in
        // the status line. The file on disk is not touched until save().
        session.doc = LevelDocument::blank();
        session.status = read.text ? "Unreadable file, line " + error + ": started afresh"
                                   : "Level " + std::to_string(level) + ": a new level";
    }
}

std::string LevelEditor::path() const {
    return engine().resources().pathOf("Levels/" + std::to_string(session.level));
}

void LevelEditor::awake() { Instance = this; }

void LevelEditor::onDestroy() {
    // Another editor may have taken over the pointer in its awake() by now; only the editor that
    // still owns it clears it.
    if (Instance == this) Instance = nullptr;
}

void LevelEditor::onEnable() {
    // Escape leaves the editor the way it came: to the map, or out of the game.
    engine().setBackHandler([e = &engine()] {
        if (session.fromMap && e->hasScene("map")) e->loadScene("map");
        else e->quit();
    });
}

void LevelEditor::onDisable() { engine().setBackHandler(nullptr); }

void LevelEditor::onStart() {
    // Level 1 opens only when no session is open. After a play-test the session is still there, so
    // the unsaved document comes back as it was left.
    if (!session.open) begin(engine(), 1);
    // Also needed for a kept document: the findings belong to this component, not to the session,
    // and have to be worked out again.
    edited();
}

// Call this after every change of the document. It does not record an undo step: the callers do
// that, because only they have the state from before the change.
void LevelEditor::edited() {
    m_problems = checkDocument(session.doc, engine().random());
    refresh();
}

// Finds the cell whose mark is the very widget under the pointer. Another widget there, or none,
// gives -1, so a button lying over the board is not painted through.
int LevelEditor::viewAt(platform::Vec2 screen) const {
    platform::Widget* w = platform::widgetAt(engine(), screen);
    if (!w) return -1;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (const platform::ImageWidget* mark = cells[i].mark.get(); mark && &mark->object() == &w->object())
            return int(i);
    return -1;
}

void LevelEditor::update() {
    const platform::Input& in = engine().input();
    // A stroke runs from press to release. The press takes the snapshot, in touch(), the drag adds
    // cells, and the release turns it all into a single undo step.
    if (in.pressed()) {
        const int view = viewAt(in.position());
        if (view >= 0) touch(view, true);
    } else if (in.held() && m_strokeStart && (session.tool == Tool::Paint || session.tool == Tool::Erase)) {
        // Only painting and erasing run on under a drag; a pick, fill or row change is one touch.
        // A quick finger crosses several cells between two frames: every cell on its way is painted.
        const platform::Vec2 to = in.position();
        const platform::Vec2 d{to.x - m_lastPointer.x, to.y - m_lastPointer.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A move of 50 pixels gives int(50 / 6) = 8 steps of 6.25 pixels; a shorter move than 6
        // still gets one step, which also keeps the division below from dividing by zero.
        const int steps = std::max(1, int(length / kDragStep));
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const int view = viewAt({m_lastPointer.x + d.x * t, m_lastPointer.y + d.y * t});
            // Several points fall into one cell; skipping the cell touched last saves checking and
            // redrawing for each of them.
            if (view >= 0 && view != m_lastTouched) touch(view, false);
        }
    }
    // Set after the drag has been handled, because the old position is where this frame's path
    // begins.
    m_lastPointer = in.position();
    if (in.released() && m_strokeStart) {
        // Compared as whole documents, so a stroke that changed nothing, such as a pick, leaves no
        // empty undo step.
        if (!(*m_strokeStart == session.doc)) session.history.record(*m_strokeStart);
        m_strokeStart.reset();
        m_lastTouched = -1;
    }
    if (session.rate) {
        session.rate->poll();
        // The report is taken before the run is dropped. Both endings clear session.rate, so
        // refreshRate() below then shows the idle state.
        if (session.rate->done() && !session.rate->cancelled()) {
            session.rated = session.rate->report();
            session.rate.reset();
            session.status = "Rated";
            refresh();
        } else if (session.rate->cancelled()) {
            // Cancelled before it began: no folder for the level or no thread to play on.
            session.rate.reset();
            session.status = "Rating could not start";
            refresh();
        }
        refreshRate();
    }
}

void LevelEditor::touch(int index, bool first) {
    // Only the first touch takes the snapshot; taking it again during the drag would lose the
    // cells painted earlier from the undo step.
    if (first) m_strokeStart = session.doc;
    m_lastTouched = index;
    const int row = rowOfView(index), col = index % LevelData::kColumns;
    bool changed = false;
    switch (session.tool) {
    case Tool::Paint: changed = session.doc.set(row, col, session.code); break;
    case Tool::Erase: changed = session.doc.set(row, col, 0); break;
    case Tool::Pick:
        chooseCode(session.doc.at(row, col));
        // Comes after chooseCode(), which selects Erase for code 0. A picked empty cell thus
        // leaves Paint with code 0, which clears cells just as Erase does.
        chooseTool(Tool::Paint);
        return;
    case Tool::Fill: changed = session.doc.fill(row, col, session.code); break;
    // A touch below the last row appends: in a document of 6 rows, touching row 12 inserts at row
    // 6.
    case Tool::InsertRow: changed = session.doc.insertRow(std::min(row, session.doc.rowCount())); break;
    case Tool::DeleteRow: changed = session.doc.deleteRow(row); break;
    }
    if (changed) edited();
}

// ---- buttons -------------------------------------------------------------------------------------

void LevelEditor::chooseTool(Tool tool) {
    session.tool = tool;
    refresh();
}

void LevelEditor::chooseCode(int code) {
    session.code = code;
    // Fill stays chosen, so several colours can be filled in turn; with any other tool a code
    // leads straight to painting, and code 0 to erasing.
    if (session.tool != Tool::Fill) session.tool = code == 0 ? Tool::Erase : Tool::Paint;
    refresh();
}

void LevelEditor::scrollBy(int rows) {
    // The upper bound stops the view where its last line shows the board's last row.
    session.scroll = std::clamp(session.scroll + rows, 0, LevelData::kRows - kVisibleRows);
    refresh();
}

// The restored document is checked and drawn again like an edited one, but not recorded, which
// would clear the redo stack.
void LevelEditor::undo() {
    if (session.history.undo(session.doc)) edited();
}

void LevelEditor::redo() {
    if (session.history.redo(session.doc)) edited();
}

void LevelEditor::step(Field field, int by, int starIndex) {
    LevelDocument& d = session.doc;
    // The copy serves twice: to notice that a limit swallowed the step, as when 999 moves plus 1
    // stays 999, and to be the undo state when it did not.
    const LevelDocument before = d;
    switch (field) {
    case Field::Moves: d.moves = std::clamp(d.moves + by, 1, kMostMoves); break;
    case Field::Colours: d.colorLimit = std::clamp(d.colorLimit + by, 1, 5); break;
    case Field::Stars: {
        int& s = d.stars[std::size_t(std::clamp(starIndex, 0, 2))];
        // `by` counts steps of 50 points, so by = 2 adds 100. Nothing here keeps the three
        // thresholds in rising order.
        s = std::clamp(s + by * kStarStep, 0, kMostStars);
        break;
    }
    case Field::Target: d.target = std::clamp(d.target + by, 1, kMostTarget); break;
    default: break;
    }
    if (before == d) return;
    session.history.record(before);
    edited();
}

void LevelEditor::cycleMode() {
    // Recorded without a comparison, because the mode always changes: 0 to 1, 1 to 2, 2 to 3 and 3
    // back to 0.
    session.history.record(session.doc);
    session.doc.mode = static_cast<ModeGame>((static_cast<int>(session.doc.mode) + 1) % 4);
    edited();
}

void LevelEditor::takeGoalsFromBoard() {
    const int goals = session.doc.goalsOnBoard();
    // A board without goals is refused, since step() also keeps the target at 1 or more; an equal
    // count would only add an empty undo step.
    if (goals < 1 || goals == session.doc.target) return;
    session.history.record(session.doc);
    session.doc.target = goals;
    edited();
}

bool LevelEditor::save() {
    namespace fs = std::filesystem;
    const std::string file = path();
    // Relies on the findings from the last edited(), so a document changed without that call would
    // be judged by old results.
    if (hasErrors(m_problems)) {
        // A broken level goes to disk only where no good one stands: never over a level that plays.
        const platform::FileRead old = platform::readInputFile(file);
        // A generator of its own lets the old file be read without moving the engine's random
        // sequence on.
        platform::Random scratch(1);
        if (old.text) {
            const std::vector<LevelProblem> oldProblems = checkLevelText(*old.text, scratch);
            // Warnings do not count against the old file: it is protected as long as it has no
            // errors. An old file that is broken itself may be overwritten.
            const bool oldGood = std::none_of(oldProblems.begin(), oldProblems.end(),
                                              [](const LevelProblem& p) { return !p.warning; });
            if (oldGood) {
                session.status = "Not saved: fix the errors first; " + fs::path(file).filename().string() + " is kept";
                refresh();
                return false;
            }
        }
    }
    // The text goes to a second file beside the level and takes its name only once it is complete,
    // so a write that fails halfway leaves the old level whole.
    const std::string temporary = file + ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << session.doc.text();
        // Written text may still sit in the stream's buffer, so a full disk may show only at the
        // flush. The block around the stream closes it before the rename.
        if (!out.flush()) {
            session.status = "Not saved: cannot write " + platform::printable(temporary, 120);
            std::error_code ignored;
            fs::remove(temporary, ignored);
            refresh();
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        session.status = "Not saved: " + error.message();
        // Reuses `error`, so the message has to be in the status line before this call overwrites
        // it.
        fs::remove(temporary, error);
        refresh();
        return false;
    }
    session.status = "Saved " + fs::path(file).filename().string();
    refresh();
    return true;
}

void LevelEditor::play() {
    platform::Engine& e = engine();
    const std::string name = "Levels/" + std::to_string(session.level);
    // The play scene reads the level as it stands in the editor, saved or not.
    e.resources().addText(name, session.doc.text());
    e.store().keepInMemory("OpenLevel");
    e.store().setInt("OpenLevel", session.level);
    // Made before the scene changes and kept across it, since nothing in the play scene knows
    // about the editor. The editor component itself goes, but the session stays.
    platform::Object& back = e.create("EditorReturn");
    back.add<EditorReturn>();
    e.keepAcrossScenes(back);
    e.loadScene("game");
}

void LevelEditor::rate() {
    // One button does both jobs: while a run exists a press cancels it, otherwise it starts one.
    if (session.rate) {
        session.rate->cancel();
        session.rate.reset();
        session.status = "Rating cancelled";
        refresh();
        return;
    }
    session.rated.reset();
    // Keeps the document as it was handed to the run, so that later edits can be told apart from
    // the level the figures belong to.
    session.ratedDoc = session.doc;
    session.rate = std::make_unique<RateRun>(session.doc, session.level, session.rateGames, 1, platform::usableCores());
    session.status = "Rating...";
    refresh();
}

void LevelEditor::applyRating() {
    // Figures for an older state of the level are not applied, even if a press arrives while the
    // button is still showing.
    if (!session.rated || session.ratingStale()) return;
    const LevelDocument before = session.doc;
    // Held to the same limits as step(). Moves and stars change together and make one undo step;
    // without suggested stars the old thresholds stay.
    session.doc.moves = std::clamp(session.rated->suggestedMoves, 1, kMostMoves);
    if (session.rated->starsSuggested) session.doc.stars = session.rated->suggestedStars;
    if (before == session.doc) return;
    session.history.record(before);
    edited();
}

// ---- what is shown -------------------------------------------------------------------------------

void LevelEditor::refresh() {
    const LevelDocument& d = session.doc;
    // Every mark is cleared here before the findings are drawn, or marks of problems already
    // solved would stay on the board.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = rowOfView(int(i)), col = int(i) % LevelData::kColumns;
        showCode(cells[i], d.at(row, col));
        if (platform::ImageWidget* mark = cells[i].mark.get()) mark->color = kNoMark;
    }
    // A field with an error shows red, one with only a warning the warning's colour.
    enum Severity { Fine, Warned, Wrong };
    std::vector<Severity> fieldSeverity(LevelDocument::kHeaderLines, Fine);
    for (const Problem& p : m_problems) {
        if (p.field != Field::None) {
            Severity& s = fieldSeverity[std::size_t(p.field)];
            // The enum rises from Fine to Wrong, so the maximum keeps the worst finding of a field
            // whatever order they come in.
            s = std::max(s, p.warning ? Warned : Wrong);
        }
        if (p.row < session.scroll || p.row >= session.scroll + kVisibleRows) continue;
        for (int c = 0; c < LevelData::kColumns; ++c) {
            // A finding that names no columns marks its whole row.
            if (!p.columns.empty() && std::find(p.columns.begin(), p.columns.end(), c) == p.columns.end()) continue;
            // With the view scrolled to row 10, a finding in row 12, column 3 lands on cell 2 *
            // kColumns + 3. The check above keeps the row difference from going negative.
            const std::size_t i = std::size_t((p.row - session.scroll) * LevelData::kColumns + c);
            platform::ImageWidget* mark = i < cells.size() ? cells[i].mark.get() : nullptr;
            // An error outranks a warning on the same cell.
            if (mark && !(p.warning && mark->color == kErrorMark)) mark->color = p.warning ? kWarningMark : kErrorMark;
        }
    }
    // A swatch's place in the list is its code, and a tool button's place below is its Tool value,
    // so both lists must be filled in that order.
    for (std::size_t code = 0; code < swatches.size(); ++code)
        if (platform::ImageWidget* s = swatches[code].get()) s->color = int(code) == session.code ? kChosen : kUnchosen;
    for (std::size_t t = 0; t < toolButtons.size(); ++t)
        if (platform::ImageWidget* b = toolButtons[t].get())
            b->color = int(t) == static_cast<int>(session.tool) ? kChosen : platform::Color::white();
    // The order must match the Field enum, because fieldValues, fieldLabels and fieldSeverity are
    // all read with the same index.
    const std::string values[] = {kModeNames[static_cast<int>(d.mode) & 3], std::to_string(d.columns) + "/" + std::to_string(d.sizeRows),
                                  std::to_string(d.moves), std::to_string(d.colorLimit),
                                  std::to_string(d.stars[0]) + "/" + std::to_string(d.stars[1]) + "/" + std::to_string(d.stars[2]),
                                  std::to_string(d.target)};
    for (std::size_t f = 0; f < fieldValues.size() && f < std::size(values); ++f) {
        if (platform::Text* t = fieldValues[f].get()) {
            t->text = values[f];
            // Three five-digit thresholds must still fit the panel's width.
            if (f == static_cast<std::size_t>(Field::Stars))
                t->fontSize = kStarsFontSize * std::min(1.0f, float(kStarsFitChars) / float(std::max<std::size_t>(values[f].size(), 1)));
        }
        if (platform::Text* l = f < fieldLabels.size() ? fieldLabels[f].get() : nullptr)
            l->color = fieldSeverity[f] == Wrong ? kFieldError : fieldSeverity[f] == Warned ? kWarningText : kFieldText;
    }
    if (platform::Text* t = boardGoals.get()) t->text = "Board: " + std::to_string(d.goalsOnBoard());
    if (platform::Text* t = rowsShown.get())
        t->text = "Rows " + std::to_string(session.scroll) + "-" + std::to_string(session.scroll + kVisibleRows - 1) +
                  " of 70 (" + std::to_string(d.rowCount()) + " used)";
    showFindings();
    if (platform::Text* t = status.get()) t->text = session.status;
    refreshRate();
}

void LevelEditor::showFindings() {
    // Every finding at once, errors first, each in its colour: one line each, shortened to the
    // strip; when there are more than lines, the last counts the rest (all are marked on the board).
    std::vector<const Problem*> order;
    // Two passes instead of a sort keep the checker's own order among the errors and among the
    // warnings.
    for (const Problem& p : m_problems)
        if (!p.warning) order.push_back(&p);
    for (const Problem& p : m_problems)
        if (p.warning) order.push_back(&p);
    for (std::size_t i = 0; i < messageLines.size(); ++i) {
        platform::Text* t = messageLines[i].get();
        if (!t) continue;
        // Each line is emptied first, so one that has no finding this time does not keep its old
        // text.
        t->text.clear();
        t->color = kFieldText;
        if (order.empty()) {
            if (i == 0) {
                t->text = "The level check passes";
                t->color = kPassText;
            }
            continue;
        }
        if (i >= order.size()) continue;
        // With 4 lines and 6 findings, three are shown and the last line reads "... and 3 more".
        // With exactly 4 findings the last line shows its own.
        if (i + 1 == messageLines.size() && order.size() > messageLines.size()) {
            std::size_t errors = 0, warnings = 0;
            for (std::size_t k = i; k < order.size(); ++k) (order[k]->warning ? warnings : errors) += 1;
            t->text = "... and " + std::to_string(order.size() - i) + " more (" + std::to_string(errors) + " errors, " +
                      std::to_string(warnings) + " warnings), marked on the board";
            t->color = errors ? kErrorText : kWarningText;
            continue;
        }
        const Problem& p = *order[i];
        std::string line = (p.warning ? "Warning: " : "Error: ") + p.message;
        // Cut to 67 characters plus three dots, so the line stays within kMessageWidth.
        if (line.size() > kMessageWidth) line = line.substr(0, kMessageWidth - 3) + "...";
        t->text = line;
        t->color = p.warning ? kWarningText : kErrorText;
    }
}

void LevelEditor::refreshRate() {
    if (platform::Text* c = rateCaption.get()) c->text = session.rate ? "Cancel" : "Rate";
    if (platform::ImageWidget* bar = rateBar.get()) {
        // The bar's parent is switched along with it, so the whole gauge shows only during a run.
        if (platform::Object* back = bar->object().parent()) back->setActive(session.rate != nullptr);
        bar->fillAmount = session.rate ? session.rate->progress() : 0;
    }
    const bool stale = session.ratingStale();
    if (platform::Object* apply = applyButton.get()) apply->setActive(session.rated.has_value() && !stale);
    platform::Text* t = rateText.get();
    if (!t) return;
    t->color = stale ? kStaleText : platform::Color::white();
    // The order matters: a running rating comes first, then the empty state, and only past both
    // does session.rated surely hold a report to read.
    if (session.rate) {
        t->text = "Bot: " + std::to_string(session.rate->gamesDone()) + " of " +
                  std::to_string(session.rate->gamesTotal()) + " games";
        return;
    }
    if (!session.rated) {
        t->text = "";
        return;
    }
    const RateReport& r = *session.rated;
    char buf[512];
    // Win rates are fractions, so 0.42 prints as 42%. snprintf stops at the buffer's size, so a
    // long text is cut and does not overrun it.
    std::snprintf(buf, sizeof buf,
                  "%s%d games a bot\nStrong bot:\n wins %.0f%%\n shots %.1f a game\n score %d-%d\n median %d\n"
                  "Casual bot:\n wins %.0f%%\nSuggested:\n %d moves\n",
                  stale ? "Out of date: the level\nchanged. Rate again.\n" : "", r.strong.games, 100 * r.strong.winRate,
                  r.strong.meanShots, r.strong.scoreP10, r.strong.scoreP90, r.strong.scoreP50, 100 * r.casual.winRate,
                  r.suggestedMoves);
    std::string text = buf;
    if (r.starsSuggested)
        text += " stars " + std::to_string(r.suggestedStars[0]) + "/" + std::to_string(r.suggestedStars[1]) + "/" +
                std::to_string(r.suggestedStars[2]);
    else
        text += " stars: no win to judge";
    t->text = text;
}

void openEditor(platform::Engine& engine, int level) {
    LevelEditor::begin(engine, level);
    // Has to follow begin(), which sets the flag to false; with it set, Escape leads back to the
    // map instead of quitting the game.
    LevelEditor::session.fromMap = true;
    engine.loadScene("editor");
}

} // namespace editor

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
namespace editor {
thread_local LevelEditor* LevelEditor::Instance =
    platform::runValue<LevelEditor*>(nullptr, []() -> auto& { return Instance; });
thread_local EditorSession LevelEditor::session =
    platform::runValue<EditorSession>([]() -> auto& { return session; });
} // namespace editor
