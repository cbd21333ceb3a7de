#pragma once
// The play scene with its launcher, and short ways to reach the launcher's parts.
#include "support/playScene.h"

#include "bubble/ball.h"
#include "launcher/DrawLine.h"
#include "launcher/LauncherSlot.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "platform/engine.h"

#include <string>

namespace testsupport {

struct LauncherScene : PlayScene {
    // Long enough for the board to scroll into place and both slots to fill.
    static constexpr double kSettle = 3.0;

    static std::string row(const std::string& codes) { return codes + "\n"; }
    static std::string fullRow(int code) {
        std::string r;
        for (int c = 0; c < 11; ++c) r += std::to_string(code) + (c < 10 ? " " : "\n");
        return r;
    }
    void openSettled(const std::string& rows, int moves = 30) {
        openLevel(level(0, rows, moves, /*target*/ 99));
        advance(kSettle);
    }

    Grid& slot(const char* name) { return *engine.findPath(name)->get<Grid>(); }
    ball* current() { return LauncherSlot::currentBall(); }
    ball* waiting() { return LauncherSlot::waitingBall(); }
    platform::Object& object(const char* path) { return *engine.findPath(path); }
    Grid& cell(int row, int col) { return *creatorBall::Instance->matrixGrid[row][col]; }
    platform::Vec2 cellAt(int row, int col) { return cell(row, col).object().position().xy(); }
    static BallColor colorOf(const ball* b) { return b->appearance()->mainColor; }

    // The shot leaves (the flight's part): the launcher sees its current bubble fired.
    void fireCurrent() {
        if (ball* b = current()) b->setTarget = true;
        frames(3);
    }
    // Holds the pointer on the play field in a direction from the cannon head, degrees from
    // straight up, positive to the left.
    void aimAt(float degrees, float distance = 3) {
        const platform::Vec2 head = object("Cannon/CannonHead").position().xy();
        press(head + platform::rotated({0, distance}, degrees));
        frames(2);
    }
};

} // namespace testsupport
