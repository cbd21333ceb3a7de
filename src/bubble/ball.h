#pragma once
// One bubble, from the launcher to its cell, then on the board until it pops or falls. The
// component holds the bubble's state flags and its neighbour list; the rules of flight, contact,
// popping and falling live here too as they are built.
#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/math.h"

#include <string>
#include <vector>

class Grid;
class ColorBallScript;

class ball final : public platform::Behaviour {
public:
    // Kind and captives.
    bool isTarget = false;
    bool isChainBall = false;
    int numberOfJoits = 0;
    bool isSpiderBall = false;
    bool isBallSmallKey = false;
    bool isBallCharacterInBall = false;
    bool isTopBorder = false;
    bool isThunderV = false;
    bool isAddTarget = false;
    bool fireBall = false, boomBall = false, colorBall = false, activeThunderV = false;
    int fireBallLimit = 15;
    std::vector<platform::Ref<platform::Object>> fireballArray;
    std::vector<std::string> boosts;  // faces of a boosted launcher bubble (scene setting)

    // Place on the board.
    int row = 0;
    platform::Ref<Grid> grid;
    platform::Ref<platform::Object> busyMesh;
    platform::Vec3 meshPos{-1000, -1000, -10};
    platform::Ref<platform::Object> Meshes;
    // Neighbours found by the last search, this bubble included, at most 8; keeps removed entries.
    std::vector<platform::Ref<ball>> nearBalls;
    int countNEarBalls = 0;
    bool connectTopBalls = false;
    platform::Ref<platform::Object> boxSearch;

    // Flight.
    float launchForce = 25;
    bool newBall = false;
    bool ballShoot = true;
    bool launched = false;
    bool setTarget = false;
    bool stopBallNearTarget = false;
    platform::Vec3 target;
    platform::Vec2 worldPos;
    platform::Vec3 dropTarget;
    platform::Vec2 LForce;
    float startTime = 0;
    bool activeVelocity = false;
    bool touchedTop = false;
    bool findMesh = false;
    bool stopedBall = false;
    bool setPositionOrigin = false;
    float elapsedTime = 1;
    bool isOverUI = false;
    float bottomBorder = 0, topBorder = 0, leftBorder = 0, rightBorder = 0, gameOverBorder = 0;
    bool gameOver = false, isPaused = false, dropedDown = false;

    // Life and animation.
    bool falling = false;
    bool animStarted = false;
    float increaseRadius = 0.2f;

    static inline platform::Event<> onBallLaunched;

    void Initialize();
    bool Destroyed() const { return m_destroyed; }
    void setDestroyed(bool value);
    int HitBug1() const { return m_hitBug; }
    void setHitBug1(int value) {
        if (value < 3) m_hitBug = value;
    }
    bool ballSpecial() const;
    static bool IsSpecialBall(const platform::Object& bubble);
    void ResetParent();
    void DestroyRotate();
    // Hand-over points of the launcher, filled by the flight and the end-of-level sweep: a launcher
    // bubble given up at a win, and the one re-aim at the landing cell after a side wall.
    void Win() {}
    void SetVelocity() {}

    // Neighbours.
    void connectNearBalls();
    void GetConnectedBalls();
    void connectNearTopBalls();
    bool BallDropWhenNoBallAround() const { return nearBalls.size() < 2; }
    void StartFall();

    // Colour matching and popping.
    void checkNearestColor();
    void checkNextNearestColor(std::vector<platform::Ref<ball>>& group, int counter);
    void destroy(std::vector<platform::Ref<ball>> group, float speed, bool colorBlast);
    void DestroySingle(ball& other, float speed);
    void growUp();
    void SplashDestroy();

    ColorBallScript* appearance() const;
    // Every bubble whose collider overlaps a circle around this one on the board layer, nearest first.
    std::vector<ball*> bubblesAround(float radius) const;

private:
    void onDestroy() override;
    platform::Routine DestroyCor(std::vector<platform::Ref<ball>> group, float speed);
    platform::Routine explode();
    platform::Routine anchorCheck();
    platform::Routine keyCheck();
    void removeFromNeighbours();

    bool m_destroyed = false;
    int m_hitBug = 0;
};
