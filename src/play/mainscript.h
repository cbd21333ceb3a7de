#pragma once
// The play controller: the hub of the play scene. It owns the score, the combo, the goal counters
// and the board-wide lists the bubble rules share, and drives the end of every move.
#include "level/LevelData.h"
#include "platform/behaviour.h"

#include <map>
#include <vector>

class ball;
class creatorBall;

class mainscript final : public platform::Behaviour {
public:
    static inline mainscript* Instance = nullptr;
    static inline int score = 0;
    static inline int doubleScore = 1;
    // Colours still on the board, keys 0, 1, 2... (rebuilt by GetColorsInGame).
    static inline std::map<int, BallColor> colorsDict;

    int currentLevel = 1;
    int TotalTargets = 0;
    int TargetCounter = 0;
    int stars = 0;
    bool dropingDown = false;
    bool arcadeMode = false;
    platform::Ref<::creatorBall> creatorBall;

    // Play-field borders that new bubbles copy (scene settings).
    float bottomBorder = -5, topBorder = 5, leftBorder = -3, rightBorder = 3, gameOverBorder = -3;
    bool gameOver = false;
    bool isPaused = false;

    // Working lists of the detached-bubble sweep.
    std::vector<platform::Ref<ball>> connectedBalls;
    std::vector<platform::Ref<ball>> colorBalls;
    std::vector<platform::Ref<ball>> topBorderBalls;

    // Rebuilds the colours-on-board dictionary from the board's bubbles: plain colours in order of
    // first appearance; captives count through their colour tag.
    void GetColorsInGame();

private:
    void awake() override;
    void onDestroy() override;
};
