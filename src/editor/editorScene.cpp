// The editor scene: a toolbar over the board, the header fields beside it, the check's findings
// and the palette of every cell code below. Laid out on the 540 x 960 canvas from its top left.
#include "content/widgets.h"
#include "editor/LevelEditor.h"
#include "level/lattice.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/target.h"
#include "screen/CanvasScalerRule.h"

#include <string>

namespace editor {

namespace {

using platform::Color;
using platform::Object;
using platform::Vec2;
namespace ui = content::ui;

constexpr float kMargin = 6;
constexpr float kBarHeight = 58;
constexpr float kToolsTop = 70;
constexpr float kBoardTop = 132;
constexpr float kBoardWidth = 392;
// The extra half cell leaves room for the shifted rows: 392 / 11.5 is about 34.1 pixels a cell.
constexpr float kCell = kBoardWidth / (LevelData::kColumns + 0.5f);
// Rows of touching circles, each nested in the gaps of the row above, lie sin 60° = 0.866 of a
// diameter apart, here about 29.5 pixels.
constexpr float kRowPitch = kCell * 0.866f;
constexpr float kPanelLeft = kMargin + kBoardWidth + 8;
// What is left of the 540 pixels beside the board: 540 - 406 - 6 = 128.
constexpr float kPanelWidth = 540 - kPanelLeft - kMargin;
// Must stay below the scroll buttons, which end near 712. That depends on kBoardTop, kCell and
// kVisibleRows, so showing more rows means moving this and the palette down.
constexpr float kMessagesTop = 716;
constexpr float kPaletteTop = 824;
constexpr int kPaletteColumns = 12;
// 528 / 12 = 44 pixels a swatch. Three rows take 132, so the palette ends at 956, just inside the
// canvas's 960.
constexpr float kSwatch = (540 - 2 * kMargin) / kPaletteColumns;
constexpr Color kBackdrop = Color::hex(0x1b2a49);
constexpr Color kPanel = Color::hex(0x2a3d66, 0.9f);

// A place by its top-left corner, in pixels from the canvas's top left.
ui::Place at(float x, float y, float w, float h) { return {{0, 1}, {x, -y}, {w, h}, {0, 1}}; }

// Makes a button that runs an action on the editor. The action is copied into the click handler,
// so it may capture loop values by copy but not references to the builder's locals.
template <class F> platform::Button& button(Object& parent, const std::string& name, const std::string& caption,
                                            ui::Place place, LevelEditor& editor, F&& action, float font = 24) {
    platform::Button& b = ui::button(parent, name, "button", caption, place, font);
    // The handler holds a Ref and checks it at each click, so a click that comes when the editor
    // no longer exists does nothing.
    const platform::Ref<LevelEditor> target = platform::ref(editor);
    b.onClick.subscribe([target, action] {
        if (LevelEditor* e = target.get()) action(*e);
    });
    return b;
}

void buildToolbar(Object& canvas, LevelEditor& editor) {
    struct Entry {
        const char* name;
        void (LevelEditor::*act)();
    };
    // save() returns bool and does not fit the pointer type, so a null pointer stands for it and
    // the click handler calls it directly.
    const Entry entries[] = {{"Save", nullptr}, {"Play", &LevelEditor::play}, {"Rate", &LevelEditor::rate},
                             {"Undo", &LevelEditor::undo}, {"Redo", &LevelEditor::redo}};
    // Five buttons with four gaps of 4 pixels: (528 - 16) / 5 = 102.4. The tool row below does the
    // same with six buttons and five gaps.
    const float w = (540 - 2 * kMargin - 4 * 4) / 5;
    for (int i = 0; i < 5; ++i) {
        // A copy, since the handler outlives the `entries` array.
        const Entry e = entries[i];
        platform::Button& b = button(canvas, e.name, e.name, at(kMargin + float(i) * (w + 4), kMargin, w, kBarHeight),
                                     editor, [e](LevelEditor& le) {
                                         if (e.act) (le.*e.act)();
                                         else le.save();
                                     });
        if (std::string(e.name) == "Rate") {
            // The caption is kept so that the editor can change its text later. It is bound even
            // where the button is then switched off, so the Ref is set on every platform.
            editor.rateCaption = platform::ref(b.object().find("Caption")->get<platform::Text>());
            // Rating plays its games on worker threads, which the web page does not have.
            if (!platform::kCanStartThreads) b.object().setActive(false);
        }
    }
    const char* tools[] = {"Paint", "Erase", "Pick", "Fill", "Row+", "Row-"};
    const float tw = (540 - 2 * kMargin - 5 * 4) / 6;
    for (int i = 0; i < 6; ++i) {
        // The position in `tools` is cast straight to a Tool, so the captions must keep the enum's
        // order. toolButtons is filled in that order too and can be indexed by Tool.
        const Tool tool = static_cast<Tool>(i);
        platform::Button& b = button(canvas, std::string("Tool") + tools[i], tools[i],
                                     at(kMargin + float(i) * (tw + 4), kToolsTop, tw, 52), editor,
                                     [tool](LevelEditor& le) { le.chooseTool(tool); }, 22);
        editor.toolButtons.push_back(platform::ref(*b.object().get<platform::ImageWidget>()));
    }
}

void buildBoard(Object& canvas, LevelEditor& editor) {
    // Seventeen row pitches plus one full cell for the last row, about 536 pixels.
    const float height = kRowPitch * (kVisibleRows - 1) + kCell;
    ui::image(canvas, "BoardBacking", "", at(kMargin, kBoardTop, kBoardWidth, height), Color::hex(0x0f1a33, 0.9f)).hitTarget = false;
    Object& board = ui::group(canvas, "Board", at(kMargin, kBoardTop, kBoardWidth, height));
    for (int r = 0; r < kVisibleRows; ++r) {
        // The row groups all have the board's own place and size, so a cell's x and y below are
        // board coordinates and not relative to its row.
        Object& row = ui::group(board, std::to_string(r), at(0, 0, kBoardWidth, height));
        for (int c = 0; c < LevelData::kColumns; ++c) {
            // Odd board rows sit half a cell to the right; the shown rows keep the board's parity.
            const float x = kCell * (float(c) + (lattice::shiftedRight(r) ? 0.5f : 0.0f));
            CellView view;
            // The mark is one row pitch high, so the marks of neighbouring rows meet without
            // overlapping. The face on it is a full cell high and reaches about 2.3 pixels past it
            // above and below, which is why the face takes no hits.
            platform::ImageWidget& mark = ui::image(row, std::to_string(c), "", at(x, kRowPitch * float(r), kCell, kRowPitch));
            view.mark = platform::ref(mark);
            platform::ImageWidget& face = ui::image(mark.object(), "Face", "", {{0.5f, 0.5f}, {0, 0}, {kCell, kCell}});
            face.hitTarget = false;
            view.face = platform::ref(face);
            // The rider and the label are children of the face, so switching the face off hides
            // them as well.
            platform::ImageWidget& rider = ui::image(face.object(), "Rider", "", {{0.5f, 0.5f}, {0, 0}, {kCell, kCell}});
            rider.hitTarget = false;
            view.rider = platform::ref(rider);
            platform::Text& label = ui::text(face.object(), "Label", "", {{0.5f, 0.5f}, {0, 0}, {kCell, kCell}}, 20);
            view.label = platform::ref(label);
            // Pushed row after row, so shown row r, column c has index r * 11 + c. rowOfView
            // divides by the column count to get the row back, so this order must not change.
            editor.cells.push_back(view);
        }
    }
    const float below = kBoardTop + height + 4;
    // Asks for nine rows, half of those shown, in either direction.
    button(canvas, "ScrollUp", "Up", at(kMargin, below, 70, 40), editor, [](LevelEditor& le) { le.scrollBy(-kVisibleRows / 2); }, 20);
    button(canvas, "ScrollDown", "Down", at(kMargin + kBoardWidth - 70, below, 70, 40), editor,
           [](LevelEditor& le) { le.scrollBy(kVisibleRows / 2); }, 20);
    // Fills the space between the two scroll buttons: 70 pixels of button and a gap of 4 on either
    // side make the 148 taken off.
    platform::Text& rows = ui::text(canvas, "RowsShown", "", at(kMargin + 74, below, kBoardWidth - 148, 40), 17);
    editor.rowsShown = platform::ref(rows);
}

void buildPanel(Object& canvas, LevelEditor& editor) {
    ui::image(canvas, "PanelBacking", "", at(kPanelLeft, kBoardTop, kPanelWidth, kPaletteTop - kBoardTop - 8), kPanel).hitTarget = false;
    Object& panel = ui::group(canvas, "Panel", at(kPanelLeft, kBoardTop, kPanelWidth, kPaletteTop - kBoardTop - 8));
    // A running top edge, in pixels from the top of the panel; each block places itself at y and
    // then moves it down. The blocks end at about 653 of the panel's 684 pixels, so roughly 30 are
    // left for anything new.
    float y = 4;
    const char* names[] = {"Mode", "Size", "Moves", "Colours", "Stars", "Target"};
    // Sized up front because the loop assigns by index. The index is the Field's value, so `names`
    // must follow the enum's order from Mode = 0 to Target = 5.
    editor.fieldValues.resize(6);
    editor.fieldLabels.resize(6);
    for (int f = 0; f < 6; ++f) {
        const Field field = static_cast<Field>(f);
        platform::Text& label = ui::text(panel, std::string(names[f]) + "Label", names[f], at(4, y, kPanelWidth - 8, 20), 17);
        editor.fieldLabels[std::size_t(f)] = platform::ref(label);
        y += 20;
        // The stars' value gets nearly the full width and a smaller font, as its buttons go below
        // it. The other values leave 30 pixels free on both sides, where the minus and plus
        // buttons fit.
        platform::Text& value = field == Field::Stars ? ui::text(panel, names[f], "", at(2, y, kPanelWidth - 4, 30), 15)
                                                      : ui::text(panel, names[f], "", at(30, y, kPanelWidth - 60, 30), 20);
        editor.fieldValues[std::size_t(f)] = platform::ref(value);
        if (field == Field::Mode) {
            button(panel, "ModeNext", "", at(4, y, kPanelWidth - 8, 30), editor, [](LevelEditor& le) { le.cycleMode(); });
            // The button covers the same spot and was created after the value text, so the text is
            // moved to the end of its siblings to be drawn over it.
            value.object().setAsLastSibling();
        } else if (field == Field::Stars) {
            y += 30;
            for (int s = 0; s < 3; ++s) {
                // Three columns of 40 pixels, each button 38 wide. The index s is captured by copy
                // and tells step() which star to change, while the object names count from 1.
                const float x = 4 + float(s) * (kPanelWidth - 8) / 3;
                const float w = (kPanelWidth - 8) / 3 - 2;
                button(panel, "Star" + std::to_string(s + 1) + "Up", "+", at(x, y, w, 26), editor,
                       [s](LevelEditor& le) { le.step(Field::Stars, 1, s); }, 20);
                button(panel, "Star" + std::to_string(s + 1) + "Down", "-", at(x, y + 28, w, 26), editor,
                       [s](LevelEditor& le) { le.step(Field::Stars, -1, s); }, 20);
            }
            // Together with the 30 above and the 34 at the loop's end this makes 90 pixels: 30 for
            // the value, 54 for the two rows of buttons and 6 spare.
            y += 26;
        } else if (field != Field::Size) {
            button(panel, std::string(names[f]) + "Down", "-", at(4, y, 26, 30), editor,
                   [field](LevelEditor& le) { le.step(field, -1); }, 22);
            button(panel, std::string(names[f]) + "Up", "+", at(kPanelWidth - 30, y, 26, 30), editor,
                   [field](LevelEditor& le) { le.step(field, 1); }, 22);
        }
        y += 34;
    }
    platform::Button& goals = button(panel, "TargetFromBoard", "Board", at(4, y, kPanelWidth - 8, 30), editor,
                                     [](LevelEditor& le) { le.takeGoalsFromBoard(); }, 18);
    editor.boardGoals = platform::ref(goals.object().find("Caption")->get<platform::Text>());
    y += 40;
    platform::ImageWidget& barBack = ui::image(panel, "RateProgress", "", at(4, y, kPanelWidth - 8, 14), Color::hex(0x0f1a33));
    barBack.hitTarget = false;
    // Same size as its backing and centred on it; with `filled` set, progress can be shown by how
    // much of the image is drawn.
    platform::ImageWidget& bar = ui::image(barBack.object(), "Fill", "", {{0.5f, 0.5f}, {0, 0}, {kPanelWidth - 8, 14}},
                                           Color::hex(0x5ad06a));
    bar.filled = true;
    bar.hitTarget = false;
    editor.rateBar = platform::ref(bar);
    // The backing is what gets hidden, while rateBar refers to the bar inside it. Showing progress
    // therefore means activating the bar's parent, not just the bar.
    barBack.object().setActive(false);
    y += 18;
    platform::Text& rated = ui::text(panel, "RateResult", "", at(4, y, kPanelWidth - 8, 175), 13, Color::white(), false);
    // Keeps a short result directly under the progress bar instead of floating in the middle of
    // the tall text area.
    rated.verticalAlign = platform::VAlign::Top;
    editor.rateText = platform::ref(rated);
    y += 177;
    platform::Button& apply = button(panel, "Apply", "Apply", at(4, y, kPanelWidth - 8, 34), editor,
                                     [](LevelEditor& le) { le.applyRating(); }, 20);
    editor.applyButton = platform::ref(apply.object());
}

void buildMessages(Object& canvas, LevelEditor& editor) {
    Object& messages = ui::group(canvas, "Messages", at(kMargin, kMessagesTop, kBoardWidth, 62));
    for (std::size_t i = 0; i < kMessageLines; ++i) {
        // Five lines share 62 pixels, 12.4 each, which the font of 11 just fits. Raising
        // kMessageLines makes the lines thinner, not the block taller.
        const float height = 62.0f / float(kMessageLines);
        platform::Text& line = ui::text(messages, std::to_string(i), "", at(0, height * float(i), kBoardWidth, height), 11,
                                        Color::white(), false);
        line.align = platform::HAlign::Left;
        editor.messageLines.push_back(platform::ref(line));
    }
    // Runs from 780 to 798, between the findings and the palette at 824.
    platform::Text& status = ui::text(canvas, "Status", "", at(kMargin, kMessagesTop + 64, kBoardWidth, 18), 14,
                                      Color::hex(0xffd64a), false);
    status.align = platform::HAlign::Left;
    editor.status = platform::ref(status);
}

void buildPalette(Object& canvas, LevelEditor& editor) {
    Object& palette = ui::group(canvas, "Palette", at(kMargin, kPaletteTop, 540 - 2 * kMargin, 3 * kSwatch));
    for (int code = 0; code <= kLastBallCode; ++code) {
        // Twelve codes a row: code 14 is column 2 of row 1, so x = 88 and y = 44.
        const float x = kSwatch * float(code % kPaletteColumns), y = kSwatch * float(code / kPaletteColumns);
        platform::Button& b = ui::button(palette, std::to_string(code), "", "", at(x + 1, y + 1, kSwatch - 2, kSwatch - 2));
        const platform::Ref<LevelEditor> target = platform::ref(editor);
        b.onClick.subscribe([target, code] {
            if (LevelEditor* e = target.get()) e->chooseCode(code);
        });
        platform::ImageWidget& swatch = *b.object().get<platform::ImageWidget>();
        // Pushed in code order from 0, so a swatch's index is its code. This is the button's own
        // image, separate from the face drawn on it.
        editor.swatches.push_back(platform::ref(swatch));
        // The same face the board shows, drawn by a cell view of its own.
        CellView view;
        // With 44-pixel swatches the cap of 30 applies, which leaves a rim of the button visible
        // around the face.
        const float size = std::min(kSwatch - 8, 30.0f);
        // Face, rider and label take no hits, so a press on the artwork reaches the button
        // beneath.
        platform::ImageWidget& face = ui::image(b.object(), "Face", "", {{0.5f, 0.5f}, {0, 0}, {size, size}});
        face.hitTarget = false;
        platform::ImageWidget& rider = ui::image(face.object(), "Rider", "", {{0.5f, 0.5f}, {0, 0}, {size, size}});
        rider.hitTarget = false;
        platform::Text& label = ui::text(face.object(), "Label", "", {{0.5f, 0.5f}, {0, 0}, {size, size}}, 18);
        label.hitTarget = false;
        view.face = platform::ref(face);
        view.rider = platform::ref(rider);
        view.label = platform::ref(label);
        // The view has no mark, so showCode must not count on one. The view itself is dropped
        // after this call; a swatch's code never changes, and the widgets stay in the scene.
        showCode(view, code);
    }
}

void buildEditorScene(platform::Engine& e) {
    Object& cameraObject = e.create("Main Camera");
    cameraObject.setPosition(platform::Vec3{0, 0, -10});
    cameraObject.add<platform::Camera>().background = kBackdrop;
    Object& canvasObject = e.create("Canvas");
    canvasObject.add<platform::Canvas>();
    canvasObject.add<CanvasScalerRule>();
    // Created before the widgets because the builders need it: they bind their clicks to it and
    // fill its lists of cells, swatches, buttons and texts.
    LevelEditor& editor = e.create("LevelEditor").add<LevelEditor>();
    buildToolbar(canvasObject, editor);
    buildBoard(canvasObject, editor);
    buildPanel(canvasObject, editor);
    buildMessages(canvasObject, editor);
    buildPalette(canvasObject, editor);
}

} // namespace

// Hands the engine the builder under the name "editor", the name by which the scene has to be
// loaded.
void registerEditorScene(platform::Engine& engine) { engine.registerScene("editor", buildEditorScene); }

} // namespace editor
