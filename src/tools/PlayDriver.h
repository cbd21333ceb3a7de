#pragma once
// Plays the play scene as a player would, through the pointer: aim, release, swap, tap. The play
// script runner, the autoplay bot and the tests drive the game with it, headless or in a window.
#include "platform/input.h"
#include "platform/math.h"
#include "platform/ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Engine;
class Object;
}
class ball;

namespace tools {

struct Cell {
    int row = 0, col = 0;
    bool operator==(const Cell&) const = default;
};

struct ShotRecord {
    float angle = 0;
    std::optional<Cell> predicted;  // the aim line's landing cell at the release
    std::optional<Cell> rest;       // where the shot came to rest
    int popped = 0;
    int fell = 0;
    int scoreAfter = 0;
    bool fired = false;
    // Moves this release cost that bought no bubble on the board: a second move taken by one
    // release, or a move taken by a shot that never came to rest past a landing it was shown and
    // was not given back.
    int movesLost = 0;
    // Rested in a cell, or burst there (a bomb pops without resting).
    bool metTheBoard() const { return rest || popped > 0; }
};

struct BoardBubble {
    int row = 0, col = 0;
    ball* bubble = nullptr;
};
// Every bubble on the board by its lattice cell, top row first: what a player can still meet with a
// shot. Bubbles falling, popping or flying to the goal are no part of it.
std::vector<BoardBubble> boardBubbles();

class PlayDriver {
public:
    explicit PlayDriver(platform::Engine& engine) : m_engine(engine) {}

    // Opens the play scene on a level (stored as "OpenLevel") and runs until the launcher is ready.
    // False when the level could not be built.
    bool openLevel(int level);
    // Opens the level map, as the game does when it starts without a level.
    void openMap();
    // Opens any other scene (the level editor) and lets it settle.
    void openScene(const std::string& name);

    // Presses and holds toward `degrees` from straight up (negative to the left).
    void aim(float degrees);
    // Presses and holds on a world point.
    void aimAt(platform::Vec2 world);
    void release();
    // Aim, hold 0.1 s, release and run until the move has ended. The record tells what happened.
    ShotRecord shoot(float degrees);
    // The same toward the centre of a lattice cell as it is now.
    ShotRecord shootAt(int row, int col);
    // Taps the swap control.
    bool swap();
    // Loads a boost into the launcher by its name ("ColorBallBoost", ...).
    bool boost(const std::string& name);
    // Taps a button or window under "Canvas" by path, or a level on the map ("Map/Level/12"), which
    // the map is first scrolled to, as a player would. A scene change it starts is waited for.
    bool tap(const std::string& path);
    // Presses the pointer on a widget by path (as tap finds it) and holds it; drag moves the held
    // pointer onto another one, a frame at a time, as a finger drawn across them. release lets go.
    bool press(const std::string& path);
    bool drag(const std::string& path);
    // Opens a window under "Canvas" as the game opens it (the boost shop for the rainbow bubble).
    bool open(const std::string& window);
    // A player's own input, in window pixels from the top left (as --window sizes the window): a
    // click presses and releases within one frame; a touch holds one finger down through the touch
    // events for `seconds`; a key ("left", "space", ... as keyNamed knows them) is held for `seconds`
    // (at least one frame). A shot it fires is recorded, with the angle the cannon had, and followed
    // until its move has ended. False for an unknown key.
    void click(platform::Vec2 window);
    void touch(platform::Vec2 window, double seconds);
    bool key(const std::string& name, double seconds);
    // Recolours the current launcher bubble (a designer's cheat).
    bool color(int code);
    void wait(double seconds);
    // The player leaves the game for `seconds` of the clock (negative: comes back to a clock set
    // back): the game goes to the background, the clock moves, the game comes back.
    void awayFor(std::int64_t seconds);

    // The shot has rested, its colour check and any sweep are done and no bubble is falling.
    bool moveEnded() const;
    void runUntilMoveEnds(double timeoutSeconds = 20);
    // After the last command: lets a running win or lose sequence reach its window.
    void settle(double timeoutSeconds = 30);
    // Runs until the board stands still and the launcher is ready, and returns the seconds that
    // took: the board scrolls after the opening and after a move, a Rounded board turns, a swap
    // rolls the bubbles for a moment. What is read before then is not where the shot will meet it.
    // A Rounded board's turn comes to a full stop within about 11 s.
    double waitForStillBoard(double timeoutSeconds = 20);

    // A bubble sits in the cannon, no shot is on its way and the board stands still (the status
    // aside): a release now would fire.
    bool launcherReady() const;
    ball* currentBubble() const;
    ball* nextBubble() const;
    platform::Vec2 cannonPosition() const;
    std::optional<Cell> predictedCell() const;
    const std::vector<ShotRecord>& shots() const { return m_shots; }
    std::string reportJson() const;
    // The moves shown when the level was won or lost (the end-of-level sweep throws the rest).
    float movesWhenDecided() const { return m_decided ? m_movesWhenDecided : -1; }

private:
    platform::Object* slot(const char* name) const;
    ShotRecord fire(float degrees, std::optional<platform::Vec2> point);
    // After the release: runs until the move has ended and records it.
    void followShot(const platform::Ref<ball>& shot, ShotRecord& record, float movesBefore, int poppedBefore,
                    int fellBefore);
    // Frames of a player's input: a bubble let go in them is watched, then followInput follows it.
    void inputFrames(int frames);
    void followInput();
    struct Watched {
        platform::Ref<ball> shot;
        ShotRecord record;
        float movesBefore = 0;
        int poppedBefore = 0, fellBefore = 0;
    };
    std::optional<Watched> m_watched;
    void tapScreen(platform::Vec2 screen, int framesAfter);
    // Runs until a scene load has finished and, in a level, until the launcher is ready.
    void waitForScene();
    // The beat: a whole tenth of a second of game time, on which 30, 60 and 120 frames a second
    // all end a frame and a physics step; the board there is the same at all of them.
    bool onBeat() const;
    // Runs frames until the clock stands on the beat (this one, if it already does), or the next.
    void waitForBeat();
    void nextBeat();
    void waitUntilReady();

    platform::Engine& m_engine;
    std::vector<ShotRecord> m_shots;
    std::optional<platform::Vec2> m_finger;  // the last place the pointer was sent
    int m_level = 0;
    bool m_decided = false;
    float m_movesWhenDecided = 0;
};

// The keys of the `key` script command, by the names SDL gives them.
std::optional<platform::Key> keyNamed(const std::string& name);

// A play script: one command a line, "#" starts a comment.
struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};
struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "N: reason" when the script is not valid (N its line), to follow "FILE:"
};
// Every value is checked here, so a script that parses can be played: numbers finite and within
// what a player can do (aims -180 to 180, waits 0 to 600 s, lattice cells, codes 1-35), boosts by
// their names.
ScriptParse parseScript(const std::string& text);
// Reads (a regular file up to 1 MiB) and parses a script; the error is complete:
// "FILE:N: reason", or "FILE: reason" when the file could not be read.
ScriptParse loadScript(const std::string& path);
// Runs a parsed script; false with "N: reason" when a command cannot be carried out. Unless told not
// to settle, it then waits for the last move to end (or the level's window to open).
bool runScript(PlayDriver& driver, const std::vector<ScriptCommand>& commands, std::string& error, bool settle = true);

} // namespace tools
