#pragma once
// One bubble, from the launcher to its cell, then on the board until it pops or falls. The
// component holds the bubble's state flags and its neighbour list; the rules of flight, contact,
// popping and falling live here too as they are built.
#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/math.h"
#include "play/BoostType.h"

#include <cstdint>
#include <string>
#include <vector>

class Grid;
class ColorBallScript;

class alignas(64) ball final : public platform::Behaviour {
public:
    // What a sweep of the whole board reads of every bubble comes first, so that it shares the
    // component's first two cache lines.
    // Marks of the play controller's sweep: which pass last listed the bubble to drop, and which
    // pass took it off the board. Cheaper than a set of a whole board's bubbles on every sweep.
    std::uint64_t listedInPass = 0;
    std::uint64_t goneInPass = 0;
    std::uint64_t connectedInPass = 0;  // in the play controller's connectedBalls of that pass
    // Neighbours found by the last search, this bubble included, at most 8; keeps removed entries.
    std::vector<platform::Ref<ball>> nearBalls;
    int row = 0;  // on the board
    bool connectTopBalls = false;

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
    platform::Ref<Grid> grid;
    platform::Ref<platform::Object> busyMesh;
    platform::Vec3 meshPos{-1000, -1000, -10};
    platform::Ref<platform::Object> Meshes;
    int countNEarBalls = 0;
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
    // From the stop until the pull into a cell starts its bonus reactions (two physics steps on).
    bool settling = false;
    bool setPositionOrigin = false;
    float elapsedTime = 1;
    bool isOverUI = false;
    float bottomBorder = 0, topBorder = 0, leftBorder = 0, rightBorder = 0, gameOverBorder = 0;
    bool gameOver = false, isPaused = false, dropedDown = false;

    // Life and animation.
    bool falling = false;
    bool animStarted = false;
    float increaseRadius = 0.2f;

    static inline thread_local platform::Event<> onBallLaunched;
    // Running totals for reports and tools: bubbles that popped (exploded) and that fell.
    static thread_local int poppedTotal;
    static thread_local int fellTotal;
    // the last pass of any sweep
    static thread_local std::uint64_t sweepPasses;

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

    // Neighbours.
    void connectNearBalls();
    void GetConnectedBalls();
    void connectNearTopBalls();
    bool BallDropWhenNoBallAround() const { return nearBalls.size() < 2; }
    void StartFall();
    // Frees the bubble's cell, removes the probe the aim line meets and leaves its neighbours' lists:
    // from now on it is no part of the board, though it may still be seen falling or flying to the goal.
    void leaveBoard();

    // Launch and flight.
    // This launcher bubble would leave on a release now: it sits in the cannon, no other shot is
    // on its way, the board stands still and the game takes shots.
    bool readyToShoot() const;
    // A shot has been let go and has not come to rest, left the field or popped yet.
    static bool shotOnItsWay();
    bool released() const { return m_released; }
    void SetVelocity();
    void ActiveScanMesh();
    void CheckBallCrossedBorder();
    // Contact and snapping.
    void StopBall(bool pull, ball* otherBall);
    void PlayHitAnim(platform::Vec3 newBallPos, std::vector<platform::Ref<ball>>& table);
    // Hands a launcher bubble to the end-of-level sweep: with moves left it takes one and is
    // thrown up 0.3 s later; with none it stays where it is.
    void Win();

    // Boosts and board blasts.
    void SetBoost(BoostType boost);
    void DestroyAround(ball& touched);
    // The horizontal thunder's victims: every bubble in this one's row (fire bubbles bring their
    // neighbours), this one last.
    std::vector<platform::Ref<ball>> GetGridThunderBall();
    void DestroyGridThunderBall();
    // The vertical thunder from the cell this bubble snapped into.
    void ThunderVBall();
    void DestroyGridFireBall();
    // A plus3 bubble taken by a blast: its three pickups come out from where it was.
    void DestroyPlus3(ball& plus);
    // Obstacles and captives.
    void startChainCheck();
    void OffChain();
    // A goal item leaves the board for the goal icon (Fly and FlyToTarget are the same flight).
    void Fly() { FlyToTarget(); }
    void FlyToTarget();
    bool flyingToGoal() const { return m_flyingToGoal; }
    // Hides the chains of unjointed chained neighbours of this bubble's colour.
    void DestroyChain();
    // A popped bubble breaks the joints of the chained neighbours of its colour.
    void breakJoints();
    void SpiderBallCheck();
    void FindLight();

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
    // The rules tell bubbles from other objects by a name that begins with "ball".
    static bool isBubbleName(const platform::Object& o);

private:
    bool onMessage(std::string_view message) override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onContact(const platform::Contact& contact) override;
    void onDestroy() override;
    platform::Routine ShootBall();
    void shotEnded();
    // The shot found no place on the board: it goes, and the move it cost comes back if a landing
    // was shown when it was let go.
    void loseShot();
    platform::Routine pullToMesh(platform::Ref<ball> otherBall);
    // The bomb's end: it pops the bomb bubbles it carries (itself), which clears the boost.
    void burstBomb();
    platform::Routine Create3Ball(platform::Ref<ball> other);
    platform::Routine bonusReactions();
    platform::Routine CheckBallChain();
    platform::Routine thunderVCor(int column, int fromRow);
    platform::Routine WinRoutine2();
    platform::Routine flyToGoal();
    void PlayHitAnimCorStart(ball& y, platform::Vec3 p, float force, std::vector<platform::Ref<ball>>& table);
    platform::Routine PlayHitAnimCor(platform::Vec3 p, float force);
    platform::Routine DestroyCor(std::vector<platform::Ref<ball>> group, float speed);
    platform::Routine explode();
    platform::Routine anchorCheck();
    platform::Routine keyCheck();
    // Frees the small panda or key the bubble carries, if any.
    void releaseCaptive();
    // Within reach below the top line: the bubble becomes an anchor.
    void hangFromLineIfNear();
    // A bubble leaving the board takes itself out of its neighbours' lists.
    void leaveNeighbourLists();
    // Drops the entries of bubbles no longer on the board (gone, popped or falling).
    void forgetGoneNeighbours();

    bool m_destroyed = false;
    bool m_exploding = false;
    // From the release until the shot rests, is lost or pops.
    double m_releasedAt = 0;
    bool m_released = false;
    // The aim line showed where the shot would land when it was let go.
    bool m_landingShown = false;
    // A shot that came to rest beside other bubbles: in the top row it hangs from the line, but
    // only a shot that landed alone there is a goal item.
    bool m_restedBeside = false;
    static thread_local platform::Ref<ball> s_shot;
    // Side walls touched in this flight; each may steer it on toward the predicted landing.
    int m_wallHits = 0;
    // The child "Ball_Search", kept once found: a falling board looks for it in every bubble.
    platform::Ref<platform::Object> m_search;
    platform::Object* searchChild();
    bool m_flyingToGoal = false;
    int m_hitBug = 0;
};
