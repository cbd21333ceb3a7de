#pragma once
// One pointer (mouse or first touch) and the screen, as the game sees them.
// Screen positions are in pixels with the origin at the bottom left and y up.
#include "platform/math.h"

#include <algorithm>
#include <string>

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom left
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

enum class TouchPhase : int { None = 0, Began = 1, Moved = 2, Stationary = 3, Ended = 4 };

// The keys the game plays with. A game controller reaches the game as these too: its stick and
// pad as the arrows, A as Return, B as Escape, X as Tab.
enum class Key : int { Left = 0, Right, Up, Down, Space, Return, Tab, Escape, A, D, S, Count };

// Raw pointer state written by a backend (or a test) at any time; sampled once a frame.
struct PointerFeed {
    bool down = false;
    Vec2 position;
    // A press and release that both came between two frames still count as one press and release.
    int pressesSinceSample = 0;
    int releasesSinceSample = 0;
};

class Input {
public:
    // Held, and pressed or released this frame.
    bool held() const { return m_held; }
    bool pressed() const { return m_pressed; }
    bool released() const { return m_released; }
    Vec2 position() const { return m_position; }
    TouchPhase phase() const { return m_phase; }

    // Screen.
    int screenWidth() const { return m_width; }
    int screenHeight() const { return m_height; }
    float dpi() const { return m_dpi; }
    // The part clear of notches: set as a rectangle, or as insets from the edges that follow the
    // screen when it is resized; the whole screen when neither is set.
    Rect safeArea() const {
        if (m_insets.set)
            return {m_insets.left, m_insets.bottom, std::max(0.0f, float(m_width) - m_insets.left - m_insets.right),
                    std::max(0.0f, float(m_height) - m_insets.top - m_insets.bottom)};
        return m_safeArea.width > 0 ? m_safeArea : Rect{0, 0, float(m_width), float(m_height)};
    }
    const char* platformName() const { return m_platform; }

    // A printable key pressed this frame ('1', 'a', ...): desktop shortcuts for designers and testers.
    bool keyPressed(char key) const { return m_keys.find(key) != std::string::npos; }
    // A playing key held now, or pressed this frame (also when it went up again before the frame).
    bool held(Key key) const { return m_keyHeld[int(key)]; }
    bool pressed(Key key) const { return m_keyPressed[int(key)]; }

    // Backend and test side.
    void keyDown(char key) { m_keyFeed += key; }
    void keyDown(Key key) {
        m_keyFeedDown[int(key)] = true;
        m_keyFeedPressed[int(key)] = true;
    }
    void keyUp(Key key) { m_keyFeedDown[int(key)] = false; }
    // Touch: the first finger down drives the pointer; the others do nothing until it is lifted.
    void touchDown(long long finger, Vec2 screen) {
        if (m_finger.down) return;
        m_finger = {true, finger};
        pointerDown(screen);
    }
    void touchMove(long long finger, Vec2 screen) {
        if (m_finger.down && m_finger.id == finger) pointerMove(screen);
    }
    void touchUp(long long finger, Vec2 screen) {
        if (!m_finger.down || m_finger.id != finger) return;
        m_finger.down = false;
        pointerUp(screen);
    }
    void pointerDown(Vec2 screen) {
        m_feed.down = true;
        m_feed.position = screen;
        ++m_feed.pressesSinceSample;
    }
    void pointerMove(Vec2 screen) { m_feed.position = screen; }
    void pointerUp(Vec2 screen) {
        m_feed.down = false;
        m_feed.position = screen;
        ++m_feed.releasesSinceSample;
    }
    void setScreen(int width, int height, float dpi) {
        m_width = width;
        m_height = height;
        m_dpi = dpi;
        m_fieldLeft = 0;
    }
    // A window of any shape: the game is laid out for portrait screens up to 3:4, so a wider window
    // gives the game a centred screen of that shape and leaves the sides to the backend's decoration.
    // Headless runs and the SDL window both size the game this way, so a script plays the same in both.
    static constexpr float kWidestAspect = 0.75f;
    void setWindow(int width, int height, float dpi) {
        const int widest = int(float(height) * kWidestAspect);
        const int field = width > widest ? widest : width;
        setScreen(field, height, dpi);
        m_fieldLeft = (width - field) / 2;
    }
    // Pixels of the window left of the game's screen (0 when the window is not wider than 3:4).
    int fieldLeft() const { return m_fieldLeft; }
    // A point of the window (pixels from its top left) as the game sees it: screen pixels from the
    // bottom left of its field.
    Vec2 windowToScreen(Vec2 window) const { return {window.x - float(m_fieldLeft), float(m_height) - window.y}; }
    void setSafeArea(Rect area) {
        m_safeArea = area;
        m_insets = {};
    }
    void setSafeInsets(float top, float bottom, float left, float right) { m_insets = {true, top, bottom, left, right}; }
    void setPlatform(const char* name) { m_platform = name; }

    // Engine side, once a frame.
    void sample() {
        Vec2 old = m_position;
        m_pressed = m_feed.pressesSinceSample > 0;
        m_released = m_feed.releasesSinceSample > 0;
        m_held = m_feed.down || (m_pressed && !m_released);
        m_position = m_feed.position;
        m_feed.pressesSinceSample = m_feed.releasesSinceSample = 0;
        m_keys.swap(m_keyFeed);
        m_keyFeed.clear();
        for (int k = 0; k < int(Key::Count); ++k) {
            m_keyPressed[k] = m_keyFeedPressed[k];
            m_keyHeld[k] = m_keyFeedDown[k] || m_keyFeedPressed[k];
            m_keyFeedPressed[k] = false;
        }
        if (m_pressed) m_phase = TouchPhase::Began;
        else if (m_released) m_phase = TouchPhase::Ended;
        else if (m_held) m_phase = old == m_position ? TouchPhase::Stationary : TouchPhase::Moved;
        else m_phase = TouchPhase::None;
    }

private:
    PointerFeed m_feed;
    std::string m_keys, m_keyFeed;
    bool m_keyHeld[int(Key::Count)] = {}, m_keyPressed[int(Key::Count)] = {};
    bool m_keyFeedDown[int(Key::Count)] = {}, m_keyFeedPressed[int(Key::Count)] = {};
    struct Finger {
        bool down = false;
        long long id = 0;
    } m_finger;
    bool m_held = false, m_pressed = false, m_released = false;
    Vec2 m_position;
    TouchPhase m_phase = TouchPhase::None;
    int m_width = 540, m_height = 960;
    int m_fieldLeft = 0;
    float m_dpi = 160;
    Rect m_safeArea;
    struct Insets {
        bool set = false;
        float top = 0, bottom = 0, left = 0, right = 0;
    } m_insets;
    const char* m_platform = "desktop";
};

} // namespace platform
