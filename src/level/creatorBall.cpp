#include "level/creatorBall.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "creatures/PandaAnimation.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/LockLevelRounded.h"
#include "level/MeshRegister.h"
#include "level/field.h"
#include "level/lattice.h"
#include "level/layers.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kLights = 20;
constexpr float kBindRadius = 0.2f;   // a bubble this close to a cell's centre sits in it
// Highest y to which MoveMeshesTo will take the board container.
constexpr float kMeshesTopLimit = 45;
// A board move shorter than this is no move at all.
constexpr float kStandsStill = 1e-3f;
} // namespace

void creatorBall::awake() {
    Instance = this;
    // This member hides the class of the same name inside the methods, which is why the type is
    // written ::ball below.
    ball = ball_hd;
    bug = bug_hd;
    // Parent of the board's bubbles; the lattice cells hang under a different object, "-Meshes".
    Meshes = platform::ref(engine().find("-Ball"));
    CreatedBalls.clear();
    Pandas.clear();

    platform::Object& ghost = engine().create("Ball_GPS");
    ghost.setPosition(platform::Vec3{-999, -999, 0});
    auto& ghostSprite = ghost.add<platform::SpriteRenderer>();
    ghostSprite.sprite = "ghost";
    ghostSprite.color = {1, 1, 1, 0.5f};
    ghostSprite.sortingLayer = "MiddleGround";
    ghostSprite.order = 5;
    ballGPS = platform::ref(ghost);

    if (!LoadLevel()) return;

    if (LevelData::mode == ModeGame::Rounded) {
        if (platform::Object* top = engine().find("TopBorder")) {
            top->setParent(nullptr);
            if (auto* s = top->get<platform::SpriteRenderer>()) s->enabled = false;
        }
        if (platform::Object* meshes = engine().find("-Meshes")) {
            meshes->setPosition(platform::Vec3{0, 1.5f, 0});
            meshes->add<LockLevelRounded>();
        }
        GamePlay::SetGameStatus(GameState::Playing);
    } else {
        start(moveLevel());
    }
    // The order matters: LoadMap reads positions from the cells, connecting needs the bubbles in
    // place, and bindCells looks for bubbles around each cell.
    createMesh();
    LoadMap(LevelData::map);
    connectNearBallsGlobal();
    start(bindCells());
    for (int i = 0; i < kLights; ++i) {
        platform::Object* light = engine().instantiate(lightPrefab, {0, 0, 0});
        if (!light) break;
        light->setActive(false);
        lights.push_back(platform::ref(light));
    }
}

void creatorBall::onStart() {
    if (levelFailed) return;
    // By now CreatedBalls holds the level's bubbles with their rows; when awake started the same
    // routine the list was still empty.
    start(moveLevel());
    start(RunPandaAnimation());
    ShowBugs();
    if (mainscript* m = mainscript::Instance) m->WriteTargetText();
}

platform::Object* creatorBall::line() const {
    // The cached object is used only while it is active and still tagged; otherwise the scene is
    // searched again, and the result may be null.
    if (platform::Object* l = m_line.get(); l && l->activeInHierarchy() && l->hasTag("line")) return l;
    m_line = platform::ref(engine().findWithTag("line"));
    return m_line.get();
}

void creatorBall::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool creatorBall::LoadLevel() {
    LevelLoader loader(engine());
    const bool ok = loader.LoadLevel();
    // Passed on even when loading fails, so the main script still knows which level was asked for.
    if (mainscript* m = mainscript::Instance) m->currentLevel = loader.currentLevel;
    if (!ok) {
        levelFailed = true;
        // As the log says it: "file:line: reason", or the file that is missing.
        const std::string file = engine().resources().pathOf("Levels/" + std::to_string(loader.currentLevel));
        loadError = loader.result.error.line > 0 ? file + ":" + std::to_string(loader.result.error.line) + ": " +
                                                       loader.result.error.reason
                                                 : file + ": " + loader.result.error.reason;
        return false;
    }
    maxCols = loader.result.maxCols;
    maxRows = loader.result.maxRows;
    limitType = loader.result.limitType;
    if (mainscript* m = mainscript::Instance) m->TotalTargets = loader.result.TotalTargets;
    return true;
}

// ---- lattice -------------------------------------------------------------------------------------

float creatorBall::DeviceDiagonalSizeInInches() const {
    const platform::Input& in = engine().input();
    const float w = float(in.screenWidth()) / in.dpi(), h = float(in.screenHeight()) / in.dpi();
    return std::sqrt(w * w + h * h);
}

void creatorBall::createMesh() {
    platform::Object* meshes = engine().find("-Meshes");
    MeshRegister* pool = MeshRegister::instance;
    if (!meshes || !pool) {
        engine().log("the board needs \"-Meshes\" and the cell pool");
        return;
    }
    const std::string platformName = engine().input().platformName();
    const bool tablet = (platformName == "android" || platformName == "ios") && DeviceDiagonalSizeInInches() > 10;
    const double a = tablet ? 1.6 : 2.0;
    // The field's right edge, not the screen's: a wider window shows more backdrop around the same
    // board, a narrower one zooms out to keep it whole.
    const double X = field::kHalfWidth;
    const double w = a * X / (columns + 1);
    box_width = float(w);
    box_height = float(std::sqrt(w * w - (w / 2) * (w / 2)));
    map_width = float(11 * w);
    collider_size = box_width;
    const platform::Vec3 own = object().position();
    squares.clear();
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < columns; ++c) {
            platform::Object* cell = pool->GetMesh();
            if (!cell) return;
            cell->setParent(meshes, false);
            const double s = lattice::shiftedRight(r) ? 0.25 : -0.25;
            cell->setLocalPosition({float(w / 2 + s * w + w * c - map_width / 2.0), own.y - box_height * r, own.z});
            cell->setName(pool->GetName());
            // The cell's box covers its share of the lattice, so the aim line's probe finds the cell
            // it is in.
            if (auto* box = cell->get<platform::BoxCollider>()) box->setSize({box_width, box_height});
            Grid* g = cell->get<Grid>();
            if (g) {
                g->x = r;
                g->y = c;
                g->busy.reset();
            }
            matrixGrid[r][c] = platform::ref(g);
            squares.push_back(platform::ref(cell));
            lastRow = r;
        }
    OffGridColliders();
}

platform::Object* creatorBall::GetSquare(int row, int col) const {
    // Row 2, column 3 is index 25. The column must stay below 11, because 11 would address the
    // start of the next row.
    const std::size_t i = std::size_t(row) * 11 + std::size_t(col);
    return row >= 0 && col >= 0 && i < squares.size() ? squares[i].get() : nullptr;
}

bool creatorBall::inField(const platform::Object& cell) const {
    return std::abs(cell.position().x) <= field::kHalfWidth - box_width / 2;
}

void creatorBall::EnableGridColliders() {
    for (platform::Object* cell : platform::live(squares))
        if (auto* box = cell->get<platform::BoxCollider>()) box->setEnabled(true);
}

// ---- bubbles -------------------------------------------------------------------------------------

platform::Object* creatorBall::createBall(platform::Vec3 position, BallColor code, bool newball, int row) {
    platform::Random& random = engine().random();
    // Falls back to red when the level's palette is empty.
    if (code == BallColor::random) code = drawColour(LevelData::colorsDict, random).value_or(BallColor::red);
    // A launcher bubble does not keep the code it was asked for when the board has colours:
    // outside play it draws from the level's palette, during play from the colours on the board.
    if (newball && !mainscript::colorsDict.empty()) {
        if (GamePlay::GameStatus() != GameState::Playing) {
            code = drawColour(LevelData::colorsDict, random).value_or(code);
        } else {
            // Called before the draw, so that mainscript::colorsDict is up to date when it is
            // read.
            if (mainscript::Instance) mainscript::Instance->GetColorsInGame();
            // With no colour left on the board, the colour drawn above stays.
            code = drawColour(mainscript::colorsDict, random).value_or(code);
        }
    }
    if (!BallMeshRegister::instance) {
        engine().log("no bubble registry in the scene");
        return nullptr;
    }
    ::ball* b = BallMeshRegister::instance->GetBall();
    if (!b) return nullptr;
    platform::Object& o = b->object();
    o.setPosition(platform::Vec3{position.x, position.y, 0});
    if (auto* look = o.get<ColorBallScript>()) look->SetColor(code);
    if (platform::Object* container = Meshes.get()) o.setParent(container);
    o.setTag(std::string(GetTag(code)));
    if (platform::Object* ghost = ballGPS.get()) ghost->setLocalScale(o.localScale());

    if (newball) {
        o.setLayer(layers::Launcher);
        // Replaces the container set above, so the launcher bubble follows the camera and not the
        // board.
        if (platform::Camera* camera = engine().mainCamera()) o.setParent(&camera->object());
        o.getOrAdd<platform::Rigidbody>().setGravityScale(0);
        b->launched = false;
        if (auto* circle = o.get<platform::CircleCollider>()) circle->setEnabled(false);
    } else {
        // Only the map's top row counts as a target; createRow passes row 1, so its bubbles are
        // never marked.
        if (row == 0 && LevelData::mode == ModeGame::Vertical) b->isTarget = true;
        // The centre bubble goes to the front of the list, the others to the end in creation
        // order.
        if (code == BallColor::centerball) CreatedBalls.insert(CreatedBalls.begin(), platform::ref(b));
        else CreatedBalls.push_back(platform::ref(b));
        if (auto* box = o.get<platform::BoxCollider>()) box->setOffset({0, 0});
        if (o.hasTag("centerball"))
            if (auto* circle = o.get<platform::CircleCollider>()) {
                circle->setRadius(0.3f);
                circle->setEnabled(true);
            }
    }
    // The ball component runs on launcher bubbles only; on board bubbles it is switched off.
    b->setEnabled(newball);
    return &o;
}

void creatorBall::LoadMap(const std::array<int, LevelData::kCells>& levelMap) {
    map = levelMap;
    ballRows.clear();
    const bool rounded = LevelData::mode == ModeGame::Rounded;
    for (int r = 0; r < rows; ++r) {
        BallRow line;
        for (int c = 0; c < columns; ++c) {
            const int v = map[std::size_t(r) * 11 + std::size_t(c)];
            if (v < 1) {
                // A negative code is an empty cell as well, but only a 0 in the top row gets a
                // star.
                if (v == 0 && r == 0 && LevelData::mode == ModeGame::Vertical)
                    if (platform::Object* cell = GetSquare(0, c)) InstantiateTargetStar(cell->position());
                continue;
            }
            // A Rounded map starts lower: its row 0 goes to lattice row 6. A bubble whose shifted
            // row exceeds the lattice is logged and left out.
            const int latticeRow = rounded ? r + 6 : r;
            platform::Object* cell = latticeRow <= rows ? GetSquare(latticeRow, c) : nullptr;
            if (!cell) {
                engine().log("map row " + std::to_string(r) + " has no lattice row to go to");
                continue;
            }
            platform::Object* o = createBall(cell->position(), static_cast<BallColor>(v), false, r);
            if (!o) continue;
            ::ball* b = o->get<::ball>();
            // This is the map row, without the Rounded shift.
            b->row = r;
            line.ballCol.push_back(platform::ref(b));
        }
        // Added even when empty, so an index in ballRows is a map row. Within a row only created
        // bubbles are listed, so a position there is not a column.
        ballRows.push_back(std::move(line));
    }
}

void creatorBall::connectNearBallsGlobal() {
    for (ColorBallScript* look : engine().findAll<ColorBallScript>()) {
        // Leaves out bubbles on other layers, such as those waiting in the launcher.
        if (look->object().layer() != layers::Ball) continue;
        if (::ball* b = look->object().get<::ball>()) b->connectNearBalls();
    }
}

void creatorBall::InstantiateTargetStar(platform::Vec3 position) {
    platform::Object* star = engine().instantiate("Prefabs/TargetStar", {position.x, 4.7f, position.z});
    if (!star) return;
    platform::Vec3 local = star->localPosition();
    // Overrides the height given at creation; only x and z come from the cell.
    star->setLocalPosition({local.x, 6, local.z});
}

void creatorBall::ShowLightVEffect(platform::Vec3 position) {
    for (platform::Object* light : platform::live(lights)) {
        // An active light counts as taken; if no light is free, the call shows nothing.
        if (light->activeSelf()) continue;
        light->setActive(true);
        light->setPosition(position);
        light->sendMessage("Play");
        return;
    }
}

void creatorBall::createRow(int j) {
    const platform::Vec3 own = object().position();
    for (int c = 0; c < columns; ++c)
        createBall({own.x + box_width * c + (lattice::shiftedRight(j) ? offsetStep : 0), own.y - box_height * j, 0},
                   BallColor::random, false, 1);
}

platform::Routine creatorBall::bindCells() {
    for (platform::Object* cell : engine().findAllWithTag("Mesh")) {
        Grid* g = cell->get<Grid>();
        if (!g) continue;
        for (platform::Collider* c :
             engine().physics().overlapCircle(cell->position().xy(), kBindRadius, layers::maskOf(layers::Ball))) {
            ::ball* b = c->object().get<::ball>();
            // A bubble that already has a cell is passed over, so two cells within reach cannot
            // both claim it.
            if (!b || b->grid) continue;
            g->busy = platform::ref(b);
            b->grid = platform::ref(g);
        }
    }
    co_await platform::wait(0.5);
}

platform::Routine creatorBall::rebindCells() {
    for (platform::Object* cell : platform::live(squares)) {
        Grid* g = cell->get<Grid>();
        if (!g) continue;
        // Only cells with a bubble this close are updated; the others keep their busy value, and
        // the bubble's own grid is not changed.
        for (platform::Collider* c :
             engine().physics().overlapCircle(cell->position().xy(), 0.1f, layers::maskOf(layers::Ball)))
            if (::ball* b = c->object().get<::ball>()) g->busy = platform::ref(b);
    }
    co_await platform::wait(0.2);
}

// ---- scrolling and timers ------------------------------------------------------------------------

float creatorBall::restingHeight() const {
    int a = -22;
    for (::ball* b : platform::live(CreatedBalls)) a = std::max(a, b->row);
    const float s = BallMeshRegister::instance ? BallMeshRegister::instance->scaleBall : 0.5f;
    // Counted for the field's shape: the board stands at the same height in every window.
    const int h = int(std::floor(field::kHalfHeight / field::kHalfWidth * 2.5f));
    const int l = int(std::floor(s * 10));
    const float lowest = limitLine ? limitLine->position().y - 6.33f : -1e9f;
    float y = std::max(lowest, float(a) * s - s * float(h + ballDistance - l - 2));
    // The rows are counted in bubble sizes, a little more than the row pitch, so the deeper the
    // board the higher its lowest row would end: on a 70-row board just under the counters. It
    // never goes above the middle of the field (boards up to 20 rows never reach it).
    y = std::max(lowest, std::min(y, field::kCentreY - object().position().y + float(a) * box_height));
    return std::min(y, kMeshesTopLimit);
}

platform::Routine creatorBall::moveLevel() {
    moveBegin = true;
    if (limitLine) placedForLimit = limitLine->position().y;
    if (LevelData::mode == ModeGame::Rounded) co_return;
    co_await MoveMeshesTo({0, restingHeight(), 0}, false);
}

platform::Routine creatorBall::MoveMeshesTo(platform::Vec3 target, bool) {
    platform::Object* meshes = engine().find("-Meshes");
    if (!meshes) co_return;
    const platform::Ref<platform::Object> container = platform::ref(meshes);
    const platform::Vec3 from = meshes->position();
    const platform::Vec3 to{from.x, std::min(target.y, kMeshesTopLimit), target.z};
    // Counted only when it goes somewhere: the check after every landing mostly stays put.
    const bool moves = platform::distance(from, to) > kStandsStill;
    if (moves) ++m_movesRunning;
    // The board's colliders move with it: it moves on the physics step and on the step's clock, so a
    // shot meets it at the same height at any frame rate.
    if (!engine().time().inFixedStep()) co_await platform::nextFixedStep();
    const double startTime = engine().time().time();
    for (;;) {
        platform::Object* m = container.get();
        if (!m) break;
        // It starts slowly and gathers speed: the time it takes grows by a second for every 1.5 s.
        const float elapsed = float(engine().time().time() - startTime);
        const float covered = elapsed / (0.6f + elapsed / 1.5f);
        // The check after every landing mostly finds the board where it is: setting it there again
        // would tell physics and the sweep, step after step, that every bubble had moved.
        if (to != from) m->setPosition(platform::lerp(from, to, std::clamp(covered, 0.0f, 1.0f)));
        if (covered >= 1) break;
        co_await platform::nextFixedStep();
    }
    if (moves) --m_movesRunning;
}

// A window that changed shape raised or lowered the limit line: the board goes to its place for the
// new shape once no shot is on its way to it.
void creatorBall::update() {
    if (!limitLine || !moveBegin || limitLine->position().y == placedForLimit) return;
    if (ball::shotOnItsWay() || boardMoving() || GamePlay::GameStatus() != GameState::Playing) return;
    placedForLimit = limitLine->position().y;
    if (LevelData::mode == ModeGame::Rounded) return;
    // At once, as a level started in that window would show it.
    if (platform::Object* meshes = engine().find("-Meshes"))
        meshes->setPosition(platform::Vec3{meshes->position().x, restingHeight(), meshes->position().z});
}

void creatorBall::fixedUpdate() {
    // A negative value means the timer has run out; it stays idle until elapsedTime is set again.
    if (elapsedTime < 0) return;
    elapsedTime -= engine().time().fixedDeltaTime();
    if (elapsedTime <= 0 && ballDestroy == BallDestroyType::Destroy) ballDestroy = BallDestroyType::Wait;
}

platform::Routine creatorBall::resetThunderMarks() {
    co_await platform::wait(1.0);
    // The list is read after the wait, so bubbles destroyed in that second are skipped and new
    // ones are included.
    for (::ball* b : platform::live(CreatedBalls)) b->isThunderV = false;
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local creatorBall* creatorBall::Instance =
    platform::runValue<creatorBall*>(nullptr, []() -> auto& { return Instance; });
