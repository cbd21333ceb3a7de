#pragma once
// The board builder: reads the level, lays out the lattice of 71 x 11 cells, places the bubbles,
// links them to their neighbours and cells, and keeps the board at a playable height.
#include "level/LevelData.h"
#include "level/levelReader.h"
#include "platform/behaviour.h"
#include "platform/resources.h"

#include <array>
#include <string>
#include <vector>

class ball;
class Bug;
class Grid;
class PandaAnimation;

enum class BallDestroyType : int { None = 0, Wait = 1, Destroy = 2 };

struct BallRow {
    std::vector<platform::Ref<ball>> ballCol;
};

class creatorBall final : public platform::Behaviour {
public:
    static thread_local creatorBall* Instance;
    static constexpr int columns = 11;
    static constexpr int rows = 70;

    // Scene settings.
    platform::Template ball_hd;
    platform::Template bug_hd;
    platform::Template lightPrefab;
    platform::Template thePrefab;  // not read: the refill row takes the lattice's own pitch
    platform::Template plusBall;
    platform::Ref<platform::Object> cannon;
    platform::Ref<platform::Object> limitLine;
    float offsetStep = 0;
    int ballDistance = 5;

    platform::Template ball;
    platform::Template bug;
    platform::Ref<platform::Object> Meshes;  // "-Ball", the bubble container
    platform::Ref<platform::Object> ballGPS;  // the landing ghost
    std::vector<platform::Ref<::ball>> CreatedBalls;
    std::vector<BallRow> ballRows;
    std::array<int, LevelData::kCells> map{};
    std::vector<platform::Ref<PandaAnimation>> Pandas;
    std::vector<platform::Ref<platform::Object>> lights;
    std::vector<platform::Ref<platform::Object>> BabyPandas;
    // Every baby panda of BabyPandas plays: 0 its win, 1 its loss, 2 its normal animation.
    void PlayBabyAnimations(int index);
    bool topBorderBall = false;
    // The object tagged "line" the top row hangs from (found once: every new bubble asks).
    platform::Object* line() const;
    // While set (a shot is on its way) the aim line keeps its prediction.
    bool prevScanMesh = false;
    // The aim line's predicted landing cell (none when it predicts none).
    platform::Ref<platform::Object> targetBall;

    // Lattice.
    std::array<std::array<platform::Ref<Grid>, columns>, rows + 1> matrixGrid{};
    std::vector<platform::Ref<platform::Object>> squares;
    int lastRow = 0;
    float box_width = 0, box_height = 0, map_width = 0, collider_size = 0;

    // From the level file.
    int maxCols = 11, maxRows = 0;
    LIMIT limitType = LIMIT::MOVES;
    // Set when the level could not be read: nothing was built, and the scene shows this message.
    bool levelFailed = false;
    std::string loadError;

    // Delayed sweep.
    BallDestroyType ballDestroy = BallDestroyType::None;
    float elapsedTime = -1;
    bool moveBegin = false;

    bool LoadLevel();
    void createMesh();
    platform::Object* GetSquare(int row, int col) const;
    // Whether a bubble in the cell would stand between the side walls. A turned Rounded board
    // carries the ends of its rows past them: a shot cannot get there, and a bubble there would
    // stand in the wall.
    bool inField(const platform::Object& cell) const;
    void EnableGridColliders();
    // No landing cell predicted: the ghost leaves the screen.
    void ResetScan() {
        targetBall.reset();
        if (platform::Object* ghost = ballGPS.get()) ghost->setPosition(platform::Vec3{-999, -999, 0});
    }
    void OffGridColliders() {}
    float DeviceDiagonalSizeInInches() const;
    platform::Object* createBall(platform::Vec3 position, BallColor code, bool newball, int row);
    void LoadMap(const std::array<int, LevelData::kCells>& levelMap);
    void connectNearBallsGlobal();
    void InstantiateTargetStar(platform::Vec3 position);
    void ShowLightVEffect(platform::Vec3 position);
    void createRow(int j);
    const std::vector<BallRow>& GetBallRows() const { return ballRows; }

    void MoveLevelUp() { start(moveLevel()); }
    void MoveLevelDown() { start(moveLevel()); }
    platform::Routine MoveMeshesTo(platform::Vec3 target, bool inGameCheck);
    // The height of the limit line the board was last placed for (a taller window raises it).
    float placedForLimit = 0;
    // Where the board container comes to rest for the bubbles on it now.
    float restingHeight() const;
    // The board is on its way to a new height: no shot leaves until it stands.
    bool boardMoving() const { return m_movesRunning > 0; }
    void CheckDestroyBall() {
        elapsedTime = 0.5f;
        ballDestroy = BallDestroyType::Destroy;
    }
    void ResetBallThunderV() { start(resetThunderMarks()); }
    // After an arcade drop: every cell takes the bubble that now lies on it.
    void getBallsForMesh() { start(rebindCells()); }
    // Wakes the small pandas one after the other, a second into the level; each awake panda makes
    // its bubble a goal item.
    platform::Routine RunPandaAnimation();
    // Two bugs fly in from both sides when the level starts.
    void ShowBugs();
    // A patrolling bug's next spot somewhere over the play field.
    void BugFlyToNewPlace(Bug& bug);

private:
    void awake() override;
    void onStart() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;
    platform::Routine bindCells();
    platform::Routine moveLevel();
    platform::Routine resetThunderMarks();
    platform::Routine rebindCells();
    mutable platform::Ref<platform::Object> m_line;
    int m_movesRunning = 0;
};
