/*
 * Builds a scrolling page that shows the sprite library as a grid of named cells and the sound
 * library as buttons that play on a tap. The builder lays everything out downwards from y = 0 at
 * the top of one content widget, then hands the total height to the scroll behaviour, which limits
 * drags with it. The page functions find that same content again by its path in the scene and move
 * it by whole views. Sound buttons ask the scroll behaviour whether a drag is under way before
 * they play.
 */
#include "platform/gallery.h"

#include "platform/widget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
constexpr int kColumns = 4;
constexpr float kMargin = 10;
// 4 cells of 122.5 and 5 margins of 10 make 540.
constexpr float kCellWidth = 122.5f;  // four across 540 with margins
constexpr float kCellHeight = 150;
constexpr float kNameHeight = 30;
constexpr float kTitleHeight = 70;
// Two buttons of 255 and three margins of 10 make 540.
constexpr float kSoundButtonWidth = 255;
constexpr float kSoundButtonHeight = 56;
constexpr float kDragThreshold = 8;  // reference pixels before a touch counts as a scroll
constexpr Color kBackground = Color::hex(0x141a2b);
constexpr Color kCell = Color::hex(0x232d48);
constexpr Color kButton = Color::hex(0x2f6fb5);
constexpr Color kTitleBar = Color::hex(0x0d1120);

// Scrolls the content with a vertical drag, within its height.
class GalleryScroll final : public Behaviour {
public:
    float contentHeight = 0;
    bool dragging() const { return m_dragging; }

private:
    void update() override {
        Input& in = engine().input();
        Widget* content = object().get<Widget>();
        Canvas* canvas = object().getInParent<Canvas>();
        if (!content || !canvas) return;
        float scale = canvas->scaleFactor(in.screenWidth(), in.screenHeight());
        // Each press records where the pointer and the content were; the drag is measured from
        // there rather than summed up frame by frame.
        if (in.pressed()) {
            m_startPointer = in.position().y;
            m_startOffset = content->anchoredPosition().y;
            m_dragging = false;
        }
        if (in.held()) {
            // Pointer positions are in screen pixels and offsets in reference pixels, hence the
            // division.
            float moved = (in.position().y - m_startPointer) / std::max(scale, 1e-3f);
            // Once set, this stays set for the rest of the press, so moving back to the start does
            // not turn a scroll into a tap.
            if (std::abs(moved) > kDragThreshold) m_dragging = true;
            if (m_dragging) {
                float view = float(in.screenHeight()) / scale - kTitleHeight;
                float lowest = -kTitleHeight;
                // With a view of 890 and content 2000 high, the offset runs from -70 (top just
                // under the title bar) to 1040 (content's end at the screen's bottom). Content
                // shorter than the view gives highest = lowest and stays put; the max also keeps
                // std::clamp's bounds in order.
                float highest = std::max(lowest, contentHeight - view - kTitleHeight);
                content->setAnchoredPosition({0, std::clamp(m_startOffset + moved, lowest, highest)});
            }
        } else if (!in.released()) {
            m_dragging = false;  // kept through the release frame so that release is not a tap
        }
    }
    float m_startPointer = 0;
    float m_startOffset = 0;
    bool m_dragging = false;
};

// Plays its sound on a tap (not at the end of a scroll).
class GallerySoundButton final : public Behaviour {
public:
    std::string clip;
    Ref<GalleryScroll> scroll;

private:
    void awake() override {
        // The Button must already be on the object here, or nothing is subscribed. The handler
        // reads clip and scroll when clicked, so they may be set after the component is added.
        if (Button* b = object().get<Button>())
            b->onClick.subscribe([this] {
                GalleryScroll* s = scroll.get();
                if (!s || !s->dragging()) engine().audio().playOnce(clip);
            });
    }
};

template <class W> W& widget(Engine& e, const std::string& name, Object& parent, Vec2 anchorMin, Vec2 anchorMax,
                             Vec2 pivot, Vec2 position, Vec2 size) {
    Object& o = e.create(name, &parent);
    W& w = o.add<W>();
    w.anchorMin = anchorMin;
    w.anchorMax = anchorMax;
    w.pivot = pivot;
    w.size = size;
    w.setAnchoredPosition(position);
    return w;
}

// A long sprite name on two lines, broken at its last '_' or at a capital near the middle.
std::string galleryName(const std::string& name) {
    if (name.size() <= 16) return name;
    std::size_t cut = name.rfind('_');
    // An underscore among the first four characters would leave too short a first line, so such
    // names are split at a capital instead.
    if (cut == std::string::npos || cut < 4) {
        cut = std::string::npos;
        // Searches outwards from the middle in both directions, keeping at least three characters
        // on either line. "PanelBackgroundDark" starts at 9 and meets the B at 5 before the D at
        // 15, giving "Panel" and "BackgroundDark".
        for (std::size_t i = name.size() / 2, j = name.size() / 2; i > 2 || j + 2 < name.size(); --i, ++j) {
            if (j + 2 < name.size() && std::isupper(static_cast<unsigned char>(name[j]))) { cut = j; break; }
            if (i > 2 && std::isupper(static_cast<unsigned char>(name[i]))) { cut = i; break; }
            if (i <= 2 && j + 2 >= name.size()) break;
        }
    }
    if (cut == std::string::npos) return name;
    // The character at the cut opens the second line, so an underscore is kept:
    // "enemy_walk_left_01" becomes "enemy_walk_left" and "_01".
    return name.substr(0, cut) + "\n" + name.substr(cut);
}

Text& label(Engine& e, Object& parent, const std::string& text, float size, Vec2 anchorMin, Vec2 anchorMax) {
    Text& t = widget<Text>(e, "Label", parent, anchorMin, anchorMax, {0.5f, 0.5f}, {}, {0, 0});
    t.text = text;
    t.fontSize = size;
    return t;
}
} // namespace

void registerGalleryScene(Engine& engine) { engine.registerScene("gallery", buildGallery); }

namespace {
// Height in reference pixels of the area below the title bar: 960 at scale 1 gives 890. Returns 0
// if a part of the gallery is not there, and then content or scroll may be null, so callers test
// the result before using them.
float galleryView(Engine& engine, Widget*& content, GalleryScroll*& scroll) {
    Object* o = engine.findPath("Canvas/Content");
    content = o ? o->get<Widget>() : nullptr;
    scroll = o ? o->get<GalleryScroll>() : nullptr;
    Canvas* canvas = o ? o->getInParent<Canvas>() : nullptr;
    if (!content || !scroll || !canvas) return 0;
    const Input& in = engine.input();
    return float(in.screenHeight()) / std::max(canvas->scaleFactor(in.screenWidth(), in.screenHeight()), 1e-3f) -
           kTitleHeight;
}
} // namespace

int galleryPageCount(Engine& engine) {
    Widget* content = nullptr;
    GalleryScroll* scroll = nullptr;
    const float view = galleryView(engine, content, scroll);
    if (view <= 0) return 1;
    // A partly filled last page counts: 2000 / 890 is 2.25, so 3 pages.
    return std::max(1, int(std::ceil(scroll->contentHeight / view)));
}

void showGalleryPage(Engine& engine, int page) {
    Widget* content = nullptr;
    GalleryScroll* scroll = nullptr;
    const float view = galleryView(engine, content, scroll);
    if (view <= 0) return;
    // Pages count from 0: with a view of 890, page 1 puts the offset at 820. The offset is not
    // clamped, so the last page can end in empty background.
    content->setAnchoredPosition({0, -kTitleHeight + float(page) * view});
}

void buildGallery(Engine& engine) {
    Object& camera = engine.create("Main Camera");
    camera.add<Camera>().background = kBackground;

    // galleryView looks up "Canvas/Content", so these two names must match that path.
    Object& root = engine.create("Canvas");
    root.add<Canvas>();

    const auto& sprites = engine.sprites().all();
    const auto& sounds = engine.sounds().all();
    // Its height is not known until the cells and buttons are placed; it is set near the end.
    Widget& content = widget<Widget>(engine, "Content", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kTitleHeight}, {0, 0});
    GalleryScroll& scroll = content.object().add<GalleryScroll>();

    int i = 0;
    for (const auto& [name, info] : sprites) {
        // Cells fill row by row, with y going down as it gets more negative: cell 5 is in column 1
        // of row 1, at x = 142.5, y = -170.
        float x = kMargin + float(i % kColumns) * (kCellWidth + kMargin);
        float y = -kMargin - float(i / kColumns) * (kCellHeight + kMargin);
        ImageWidget& cell = widget<ImageWidget>(engine, name, content.object(), {0, 1}, {0, 1}, {0, 1}, {x, y},
                                                {kCellWidth, kCellHeight});
        cell.color = kCell;
        cell.hitTarget = false;
        // The name takes the bottom 30 of 150, a fifth of the cell, and the picture the rest.
        ImageWidget& picture = widget<ImageWidget>(engine, "Sprite", cell.object(), {0, kNameHeight / kCellHeight},
                                                   {1, 1}, {0.5f, 0.5f}, {}, {-12, -12});
        picture.sprite = name;
        picture.preserveAspect = true;
        picture.hitTarget = false;
        const std::string shown = galleryName(name);
        std::size_t longest = 0;
        // Finds the longest line, since that one decides the font size. The last line has no
        // newline and ends at the text's size, which puts at past the end and stops the loop.
        for (std::size_t at = 0, next; at <= shown.size(); at = next + 1) {
            next = shown.find('\n', at);
            if (next == std::string::npos) next = shown.size();
            longest = std::max(longest, next - at);
        }
        // DejaVu runs about 0.6 of its size a character: long names shrink to fit the cell.
        const float size = std::min(13.0f, (kCellWidth - 6) / (0.6f * float(std::max<std::size_t>(longest, 1))));
        label(engine, cell.object(), shown, size, {0, 0}, {1, kNameHeight / kCellHeight});
        ++i;
    }
    // Rounds up to whole rows: 9 sprites take 3 rows, so y is -490.
    float y = -kMargin - float((i + kColumns - 1) / kColumns) * (kCellHeight + kMargin);
    if (sprites.empty()) {
        Text& none = widget<Text>(engine, "NoSprites", content.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {0, 60});
        none.text = "No sprites in the library";
        none.color = Color::hex(0x9aa4c0);
        y -= 60;
    }
    Text& heading = widget<Text>(engine, "Sounds", content.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-20, 50});
    heading.text = sounds.empty() ? "No sounds in the library" : "Sounds (tap to play)";
    heading.bold = true;
    heading.align = HAlign::Left;
    y -= 60;
    int k = 0;
    for (const auto& [name, clip] : sounds) {
        float x = kMargin + float(k % 2) * (kSoundButtonWidth + kMargin);
        float by = y - float(k / 2) * (kSoundButtonHeight + kMargin);
        ImageWidget& face = widget<ImageWidget>(engine, "Sound " + name, content.object(), {0, 1}, {0, 1}, {0, 1},
                                                {x, by}, {kSoundButtonWidth, kSoundButtonHeight});
        face.color = kButton;
        // Added before the sound behaviour, whose awake looks for it.
        face.object().add<Button>();
        auto& player = face.object().add<GallerySoundButton>();
        player.clip = name;
        player.scroll = ref(scroll);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "  %.2f s", double(clip.seconds()));
        label(engine, face.object(), name + seconds, 18, {0, 0}, {1, 1});
        ++k;
    }
    // An odd last button still takes a full row: 3 sounds use 2 rows, 132 high.
    y -= float((k + 1) / 2) * (kSoundButtonHeight + kMargin);
    // y has run negative, so its opposite is the height used; with 9 sprites and 3 sounds, 682
    // plus the margin makes 692.
    scroll.contentHeight = -y + kMargin;
    content.size = {0, scroll.contentHeight};

    // Drawn last, so the grid scrolls under it.
    ImageWidget& bar = widget<ImageWidget>(engine, "TitleBar", root, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, kTitleHeight});
    bar.color = kTitleBar;
    Text& title = label(engine, bar.object(), "", 24, {0, 0}, {1, 1});
    title.text = "Gallery: " + std::to_string(sprites.size()) + " sprites, " + std::to_string(sounds.size()) + " sounds";
    title.bold = true;
}

} // namespace platform
