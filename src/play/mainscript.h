#pragma once
// The play controller: the hub of the play scene. It owns the score, the combo, the goal counters
// and the board-wide lists the bubble rules share, and drives the end of every move: the colour
// check of the bubble that has just come to rest, the sweep of detached bubbles, the win and
// out-of-moves checks.
#include "level/LevelData.h"
#include "play/BoostType.h"
#include "platform/behaviour.h"
#include "platform/resources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ball;
class creatorBall;
namespace sweep {
class LatticeReach;
}

// Where a rescued creature may land, and how large it stands there.
struct CharacterFallPoint {
    platform::Ref<platform::Object> point;
    platform::Vec2 scale{1, 1};
    int layer = 0;
};

class mainscript final : public platform::Behaviour {
public:
    mainscript();
    ~mainscript() override;
    static thread_local mainscript* Instance;
    static thread_local int score;
    static thread_local int doubleScore;
    static thread_local int stage;
    static thread_local bool StopControl;
    static thread_local bool ElectricBoost;
    static thread_local platform::Vec3 lastBall;
    // Colours still on the board, keys 0, 1, 2... (rebuilt by GetColorsInGame).
    static thread_local std::map<int, BallColor> colorsDict;
    static constexpr int STAGE_1 = 0, STAGE_2 = 300, STAGE_3 = 750, STAGE_4 = 1400, STAGE_5 = 2850,
                         STAGE_6 = 4100, STAGE_7 = 5500, STAGE_8 = 6900, STAGE_9 = 8500;

    static int Score() { return score; }
    static void setScore(int value) { score = value; }

    int currentLevel = 1;
    int TotalTargets = 0;
    int TargetCounter = 0;
    int stars = 0;
    platform::Ref<ball> checkBall;  // the shot that has come to rest and waits for its colour check
    BoostType boostType = BoostType::None;
    platform::Ref<::creatorBall> creatorBall;
    platform::Ref<ball> centerBall;
    bool noSound = false;
    bool arcadeMode = false;
    double ArcadedropDownTime = 0;
    double dropDownTime = 0;
    bool dropingDown = false;
    std::vector<platform::Ref<ball>> animTable;  // bubbles in a hit animation now
    int bugSounds = 0, potSounds = 0;

    // Scene settings.
    platform::Ref<platform::Object> rainEffect;
    platform::Ref<platform::Object> ElectricLiana;
    platform::Template popupScore;
    platform::Template characterFall;  // the rescued creature
    std::vector<CharacterFallPoint> pointCharacterFalls;
    std::vector<platform::Ref<platform::Object>> starsObject;
    platform::Ref<platform::Object> Balls;  // the board's bubble container
    platform::Ref<platform::Object> boxCatapult, boxFirst, boxSecond;
    // Play-field borders that new bubbles copy.
    float bottomBorder = -5, topBorder = 5, leftBorder = -3, rightBorder = 3, gameOverBorder = -3;
    bool gameOver = false;
    bool isPaused = false;

    // Working lists of the detached-bubble sweep. connectedBalls changes only through the three
    // calls below, which keep a mark on each bubble: asking the list itself is quadratic on a full board.
    std::vector<platform::Ref<ball>> connectedBalls;
    bool isConnected(const ball& b) const;
    void addConnected(ball& b);
    void clearConnected();
    std::vector<platform::Ref<ball>> colorBalls;
    std::vector<platform::Ref<ball>> topBorderBalls;
    std::vector<platform::Ref<ball>> controlArray;
    int arraycounter = 0;

    // Score and combo.
    void PopupScore(int value, platform::Vec3 position);
    int ComboCount() const { return m_comboCount; }
    void setComboCount(int value);
    int TargetCounter1() const { return TargetCounter; }
    // The goal progress "c/T" into the HUD text "Target", c clamped to 0..T.
    void WriteTargetText() const;
    void setTargetCounter1(int value) { TargetCounter = value; }

    // Rebuilds the colours-on-board dictionary from the board's bubbles: plain colours in order of
    // first appearance; captives count through their colour tag.
    void GetColorsInGame();
    // Recolours the current launcher bubble when its colour is no longer on the board.
    void SetColorsForNewBall();
    platform::Object* createFirstBall(platform::Vec3 position);
    void ChangeBoost();

    void dropDown();
    void destroyAllballs();
    void StopAllCoroutine() { stopRoutines(); }
    void SwitchLianaBoost();

    // Detached bubbles: the sweep, the purge of popped chained bubbles, dropping a list, removing one.
    void destroyAloneBall();
    void connectNearBallsGlobalNew();
    // Marks what the anchors reach as connectNearTopBalls would, working over the lattice; false,
    // with nothing changed, where the lattice cannot give the same answer.
    bool reachOverLattice(const ::creatorBall& builder, const std::vector<ball*>& anchors);
    // What the sweep last read of an object on the bubble layer: its bubble and its colliders'
    // shapes where it is. It holds while the object's transform and colliders stay as they were,
    // so a sweep of a board that stands still reads little more of each bubble than the object's
    // first cache line.
    struct SweepShape {
        const platform::Object* object = nullptr;
        std::uint64_t movedAt = 0, changedAt = 0;  // its transformChangedAt() and collidersChangedAt()
        ball* bubble = nullptr;
        platform::Vec2 at;
        float inner = 0, outer = 0, circle = -1;
        platform::Vec2 half;
        enum class Kind : std::uint8_t { Unfound, Found, InABody } kind = Kind::Unfound;
    };  // one cache line
    void destroy(const std::vector<platform::Ref<ball>>& list);
    void destroy(ball& single);
    void CheckBallsBorderCross();

    // Stars from the score, the Rounded-mode check, the rescued creature, combo bugs.
    void SetStarComplete();
    // Stores the stars and the score of the level when they beat what was stored.
    void StoreResult();
    // Rounded levels: once no bubble but the centre is left, the centre flies off the board.
    void CheckFreeChicken();
    // Whether the last shot's consequences are over: nothing in flight or snapping into its cell,
    // no colour check, sweep of detached bubbles, blast or rescue check still to come.
    bool moveSettled() const;
    void CreateCharacterFall(platform::Vec3 position);
    void CreateBug(platform::Vec3 position, int combo);
    void sendBugsAway();

private:
    void awake() override;
    void onStart() override;
    void update() override;
    void afterFixedStep() override;
    void onDestroy() override;
    platform::Routine GameOverRoutine();
    platform::Routine openTutorial();
    platform::Routine FreeChickenRoutine();
    platform::Routine rescueFlight(platform::Ref<ball> centre);

    int m_comboCount = 0;
    platform::RoutineId m_gameOverCheck;
    std::vector<platform::RoutineId> m_rescueChecks;
    std::uint64_t m_connectedPass = 0;  // the pass whose marks say "in connectedBalls"; 0 before the first
    std::vector<SweepShape> m_sweepShapes;  // by place in the bubble layer's list of objects
    std::unique_ptr<sweep::LatticeReach> m_lattice;  // the last sweep's storage, kept for the next
};
