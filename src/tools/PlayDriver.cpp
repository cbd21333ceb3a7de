#include "tools/PlayDriver.h"

#include "bubble/ball.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/LockLevelRounded.h"
#include "level/creatorBall.h"
#include "launcher/ShootFx.h"
#include "map/AutoOpenWindowPlay.h"
#include "map/LevelsMap.h"
#include "map/MapCamera.h"
#include "map/MapLevel.h"
#include "map/WaypointsMover.h"
#include "level/layers.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "profile/BoosterPanel.h"
#include "profile/DailyReward.h"
#include "profile/InitScript.h"
#include "services/Windows.h"
#include "ui/BoostShop.h"
#include "ui/LoadLevelManager.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/widget.h"
#include "play/BoostType.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace tools {

namespace {
constexpr double kHold = 0.1;
// A shot starts on a moment that 30, 60 and 120 frames a second all have a frame end on, and that
// is a physics step's end too: the same script then lets go of the same shot on the same step.
constexpr double kBeat = 0.1;
constexpr float kAimReach = 3.5f;  // how far in front of the cannon the finger rests
// Ten seconds at 60 frames a second. It caps the waits and promises nothing: when it runs out the
// caller simply goes on.
constexpr int kReadyFrames = 600;
// A map scene draws its first frames and places the character.
constexpr int kMapFrames = 10;

const char* statusName(GameState s) {
    switch (s) {
    case GameState::Playing: return "Playing";
    case GameState::Highscore: return "Highscore";
    case GameState::GameOver: return "GameOver";
    case GameState::Pause: return "Pause";
    case GameState::Win: return "Win";
    case GameState::WaitForPopup: return "WaitForPopup";
    case GameState::WaitAfterClose: return "WaitAfterClose";
    case GameState::BlockedGame: return "BlockedGame";
    case GameState::Tutorial: return "Tutorial";
    case GameState::WaitForTarget2: return "WaitForTarget2";
    case GameState::ShowAdAfterWin: return "ShowAdAfterWin";
    case GameState::BonusStageSpecial: return "BonusStageSpecial";
    }
    // With no default in the switch a compiler can warn about a state that lacks a name; such a
    // value is reported as Unknown.
    return "Unknown";
}

const char* modeName(ModeGame m) {
    switch (m) {
    case ModeGame::Vertical: return "Vertical";
    case ModeGame::Rounded: return "Rounded";
    case ModeGame::Animals: return "Animals";
    case ModeGame::Key: return "Key";
    }
    return "Unknown";
}

// Puts a backslash before a quote or a backslash, so that a"b is written as "a\"b" and does not
// end the JSON string early.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// JSON has no NaN or infinity: a value that is not finite is written as null.
std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    std::ostringstream o;
    o << v;
    return o.str();
}

std::string cellJson(const std::optional<Cell>& c) {
    if (!c) return "null";
    return "{\"row\": " + std::to_string(c->row) + ", \"col\": " + std::to_string(c->col) + "}";
}

// Grid keeps the row in x and the column in y. No object, or one without a Grid, gives no cell.
std::optional<Cell> cellOf(const platform::Object* o) {
    if (!o) return std::nullopt;
    if (const Grid* g = o->get<Grid>()) return Cell{g->x, g->y};
    return std::nullopt;
}

// The spider flag wins over the look. With a SmallPandaKey look, a key is told from a panda by its
// flag or, failing that, by child 1 showing the smallKey sprite.
const char* captiveName(const ball& b) {
    if (b.isSpiderBall) return "spider";
    if (const ColorBallScript* look = b.appearance(); look && look->SmallPandaKey)
        return b.isBallSmallKey || (b.object().child(1) && b.object().child(1)->get<platform::SpriteRenderer>() &&
                                    b.object().child(1)->get<platform::SpriteRenderer>()->sprite == look->smallKey)
                   ? "key"
                   : "panda";
    return "none";
}
} // namespace

namespace {
// Where every bubble on the board is: a knocked bubble easing back moves what the aim line meets,
// and so do the last hundredths of a degree of a Rounded board's turn.
std::vector<platform::Vec3> boardPlaces() {
    std::vector<platform::Vec3> out;
    for (const BoardBubble& b : boardBubbles()) out.push_back(b.bubble->object().position());
    return out;
}
} // namespace

std::vector<BoardBubble> boardBubbles() {
    std::vector<BoardBubble> out;
    creatorBall* builder = creatorBall::Instance;
    if (!builder) return out;
    // The row bound is inclusive and the column bound is not: the lattice has rows + 1 rows, and
    // row index rows is a real one.
    for (int r = 0; r <= creatorBall::rows; ++r)
        for (int c = 0; c < creatorBall::columns; ++c) {
            const Grid* g = builder->matrixGrid[std::size_t(r)][std::size_t(c)].get();
            ball* b = g ? g->busy.get() : nullptr;
            // A popping or falling bubble can still be entered in its cell, so those are left out.
            // The pointers handed back do not own the bubbles: use them before more frames run.
            if (b && !b->Destroyed() && !b->falling) out.push_back({r, c, b});
        }
    return out;
}

platform::Object* PlayDriver::slot(const char* name) const {
    // The play controller holds both launcher slots: the bot asks every frame, and a search by
    // name walks the whole board.
    if (const mainscript* m = mainscript::Instance) {
        const std::string_view wanted = name;
        const platform::Ref<platform::Object>* held = wanted == "boxCatapult" ? &m->boxCatapult
                                                      : wanted == "boxSecond"  ? &m->boxSecond
                                                                               : nullptr;
        if (platform::Object* o = held ? held->get() : nullptr; o && o->name() == wanted && o->activeInHierarchy())
            return o;
    }
    return m_engine.find(name);
}

// The launcher slots are Grid cells like those of the board, and busy is the bubble in them. Null
// means the slot is empty or the scene has none.
ball* PlayDriver::currentBubble() const {
    platform::Object* s = slot("boxCatapult");
    Grid* g = s ? s->get<Grid>() : nullptr;
    return g ? g->busy.get() : nullptr;
}

ball* PlayDriver::nextBubble() const {
    platform::Object* s = slot("boxSecond");
    Grid* g = s ? s->get<Grid>() : nullptr;
    return g ? g->busy.get() : nullptr;
}

// A bubble in the slot is not enough: an earlier shot still on its way or a moving board says no
// as well. Whether the game takes shots at all is a separate question, which waitUntilReady puts
// to GamePlay.
bool PlayDriver::launcherReady() const {
    const ball* b = currentBubble();
    const bool boardMoving = creatorBall::Instance && creatorBall::Instance->boardMoving();
    return b && b->newBall && !ball::shotOnItsWay() && !boardMoving;
}

platform::Vec2 PlayDriver::cannonPosition() const {
    // The head turns about its pivot toward the finger: aiming from there makes "aim A" turn it to A.
    if (ShootFx::instance && ShootFx::instance->cannon_head) return ShootFx::instance->cannon_head->position().xy();
    // Without the head, the cannon and then the launcher slot serve as the origin; the fixed point
    // is left for a scene that has none of them.
    if (creatorBall::Instance && creatorBall::Instance->cannon) return creatorBall::Instance->cannon->position().xy();
    if (platform::Object* s = slot("boxCatapult")) return s->position().xy();
    return {0, -4.5f};
}

std::optional<Cell> PlayDriver::predictedCell() const {
    return creatorBall::Instance ? cellOf(creatorBall::Instance->targetBall.get()) : std::nullopt;
}

bool PlayDriver::openLevel(int level) {
    m_level = level;
    m_shots.clear();
    m_decided = false;
    // The scene learns its level from the store, so the number has to be written before the scene
    // opens.
    m_engine.store().setInt("OpenLevel", level);
    m_engine.openScene("game");
    // A level that could not be built has no launcher worth waiting for, so this returns before
    // the frames of waitUntilReady are spent.
    if (!creatorBall::Instance || creatorBall::Instance->levelFailed) return false;
    waitUntilReady();
    return true;
}

// Runs at least one frame before the first test, so a scene just opened gets to update. After 600
// frames it returns without a sign that the launcher is not ready.
void PlayDriver::waitUntilReady() {
    for (int i = 0; i < kReadyFrames; ++i) {
        m_engine.frames(1);
        if (launcherReady() && GamePlay::acceptsShots()) break;
    }
}

void PlayDriver::openMap() {
    // Only read here, not set: the map opens with whatever level was stored last, or 1, and the
    // report uses that number for its stored stars.
    m_level = m_engine.store().getInt("OpenLevel", 1);
    m_engine.openScene("map");
    m_engine.frames(kMapFrames);
}

void PlayDriver::openScene(const std::string& name) {
    m_engine.openScene(name);
    m_engine.frames(2);
}

namespace {
// The centre of an active widget by path, from under "Canvas" or from a root.
std::optional<platform::Vec2> widgetCentre(platform::Engine& engine, const std::string& path) {
    platform::Object* target = engine.findPath("Canvas/" + path);
    if (!target) target = engine.findPath(path);
    auto* w = target && target->activeInHierarchy() ? target->get<platform::Widget>() : nullptr;
    if (!w) return std::nullopt;
    const platform::Rect r = w->screenRect();
    return platform::Vec2{r.x + r.width / 2, r.y + r.height / 2};
}
} // namespace

bool PlayDriver::press(const std::string& path) {
    const std::optional<platform::Vec2> at = widgetCentre(m_engine, path);
    if (!at) return false;
    m_finger = *at;
    m_engine.input().pointerDown(*at);
    m_engine.frames(1);
    return true;
}

bool PlayDriver::drag(const std::string& path) {
    const std::optional<platform::Vec2> at = widgetCentre(m_engine, path);
    if (!at || !m_engine.input().held()) return false;
    m_finger = *at;
    m_engine.input().pointerMove(*at);
    m_engine.frames(1);
    return true;
}

void PlayDriver::waitForScene() {
    const std::string before = m_engine.scene().name();
    bool loaded = false;  // a restart loads the scene it leaves
    for (int i = 0; i < kReadyFrames && LoadLevelManager::instance && LoadLevelManager::instance->isLoading(); ++i) {
        loaded = true;
        m_engine.frames(1);
    }
    if (m_engine.scene().name() == before && !loaded) return;
    if (m_engine.scene().name() == "game") {
        m_level = m_engine.store().getInt("OpenLevel", 1);
        m_decided = false;
        waitUntilReady();
    } else {
        m_engine.frames(kMapFrames);
    }
}

void PlayDriver::aimAt(platform::Vec2 world) {
    const platform::Vec2 screen = m_engine.worldToScreen(world);
    // A finger already down is moved and not pressed again, so several aims in a row make one drag
    // that ends in one release.
    if (m_engine.input().held()) m_engine.input().pointerMove(screen);
    else m_engine.input().pointerDown(screen);
    m_finger = screen;
}

void PlayDriver::aim(float degrees) {
    const float a = degrees * platform::kDegToRad;
    const platform::Vec2 along{std::sin(a), std::cos(a)};
    // As a player does, the finger goes on the aim's line where no button is (the boosts stand
    // beside the launcher, where a steep aim's line runs): nearer the cannon first, then further.
    for (const float reach : {kAimReach, 3.0f, 2.5f, 2.0f, 1.5f, 4.0f, 4.5f, 5.0f, 6.0f}) {
        const platform::Vec2 at = cannonPosition() + along * reach;
        if (!platform::widgetAt(m_engine, m_engine.worldToScreen(at))) {
            aimAt(at);
            return;
        }
    }
    aimAt(cannonPosition() + along * kAimReach);
}

// Where the finger was put, even when no frame has seen it there yet (a quick tap).
void PlayDriver::release() { m_engine.input().pointerUp(m_finger.value_or(m_engine.input().position())); }

ShotRecord PlayDriver::fire(float degrees, std::optional<platform::Vec2> point) {
    ShotRecord record;
    record.angle = degrees;
    const int poppedBefore = ball::poppedTotal, fellBefore = ball::fellTotal;
    // The next bubble may still be sliding into the launcher, or the board still moving: a player
    // waits for them. Looked at on the beat only, so the shot leaves at the same moment at any rate.
    waitForBeat();
    for (int i = 0; i * kBeat < kReadyFrames / 60.0 && !launcherReady(); ++i) nextBeat();
    const platform::Ref<ball> shot = platform::ref(currentBubble());
    if (point) aimAt(*point);
    else aim(degrees);
    // The last frame held, the one whose ghost the shot follows, ends on the beat.
    m_engine.advance(kHold);
    record.predicted = predictedCell();
    const float movesBefore = LevelData::limitAmountDisplay;
    release();
    m_engine.frames(1);
    followShot(shot, record, movesBefore, poppedBefore, fellBefore);
    return record;
}

void PlayDriver::followShot(const platform::Ref<ball>& shot, ShotRecord& record, float movesBefore, int poppedBefore,
                            int fellBefore) {
    // The release counts once the launch has begun; a shot refused (status, no bubble) ends here.
    for (int i = 0; i < 30 && shot && !shot->launched; ++i) m_engine.frames(1);
    record.fired = shot && shot->launched;
    // Read before anything the shot does can add moves back (pickups come after a pop).
    const float movesTaken = movesBefore - LevelData::limitAmountDisplay;
    if (record.fired) {
        // The shot may pop before the move ends: note its cell as soon as it has one. The end of the
        // move is looked for on the beat, where every frame rate has the same board.
        const int limit = int(20 / m_engine.config().frameTime);
        for (int i = 0; i < limit && !(onBeat() && moveEnded()); ++i) {
            if (ball* b = shot.get(); b && !record.rest) record.rest = cellOf(b->busyMesh.get());
            m_engine.frames(1);
            if (!m_decided && (GamePlay::GameStatus() == GameState::Win || GamePlay::GameStatus() == GameState::GameOver)) {
                m_decided = true;
                m_movesWhenDecided = LevelData::limitAmountDisplay;
            }
        }
        nextBeat();
    }
    if (ball* b = shot.get(); b && !record.rest) record.rest = cellOf(b->busyMesh.get());
    record.popped = ball::poppedTotal - poppedBefore;
    // A shot that met the board is worth its one move, and so is one let go with no landing shown
    // (the player's own miss); one that vanished past a landing it was shown is lost unless it was
    // given back.
    const bool worthItsMove = record.metTheBoard() || !record.predicted;
    const float lost = worthItsMove ? movesTaken - 1 : movesBefore - LevelData::limitAmountDisplay;
    record.movesLost = std::max(0, int(std::lround(lost)));
    record.fell = ball::fellTotal - fellBefore;
    record.scoreAfter = mainscript::score;
    m_shots.push_back(record);
}

// ---- a player's own input: clicks, touches, keys -------------------------------------------------

void PlayDriver::inputFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        const platform::Ref<ball> current = platform::ref(currentBubble());
        const float moves = LevelData::limitAmountDisplay;
        const int popped = ball::poppedTotal, fell = ball::fellTotal;
        m_engine.frames(1);
        ball* b = current.get();
        if (!b || !b->released() || (m_watched && m_watched->shot.is(b))) continue;
        Watched w{current, {}, moves, popped, fell};
        // The angle the player's input turned the cannon to, and the landing its line showed.
        if (ShootFx::instance && ShootFx::instance->cannon_head)
            w.record.angle = -ShootFx::instance->cannon_head->localRotation();
        w.record.predicted = predictedCell();
        m_watched = w;
    }
}

void PlayDriver::followInput() {
    if (!m_watched) return;
    Watched w = *m_watched;
    m_watched.reset();
    followShot(w.shot, w.record, w.movesBefore, w.poppedBefore, w.fellBefore);
}

void PlayDriver::click(platform::Vec2 window) {
    platform::Input& in = m_engine.input();
    const platform::Vec2 at = in.windowToScreen(window);
    in.pointerDown(at);
    in.pointerUp(at);
    m_finger = at;
    inputFrames(1);
    followInput();
}

void PlayDriver::touch(platform::Vec2 window, double seconds) {
    platform::Input& in = m_engine.input();
    const platform::Vec2 at = in.windowToScreen(window);
    constexpr long long kFinger = 1;
    in.touchDown(kFinger, at);
    m_finger = at;
    inputFrames(std::max(1, int(std::lround(seconds / m_engine.config().frameTime))));
    in.touchUp(kFinger, at);
    inputFrames(1);
    followInput();
}

bool PlayDriver::key(const std::string& name, double seconds) {
    const std::optional<platform::Key> key = keyNamed(name);
    if (!key) return false;
    platform::Input& in = m_engine.input();
    in.keyDown(*key);
    // Escape goes to the game's back handler, as the window sends it.
    if (*key == platform::Key::Escape) m_engine.back();
    inputFrames(std::max(1, int(std::lround(seconds / m_engine.config().frameTime))));
    in.keyUp(*key);
    inputFrames(1);
    followInput();
    return true;
}

std::optional<platform::Key> keyNamed(const std::string& name) {
    using platform::Key;
    static constexpr std::pair<const char*, Key> kNames[] = {
        {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},   {"down", Key::Down},
        {"space", Key::Space}, {"return", Key::Return}, {"tab", Key::Tab}, {"escape", Key::Escape},
        {"a", Key::A},       {"d", Key::D},         {"s", Key::S}};
    for (const auto& [n, k] : kNames)
        if (name == n) return k;
    return std::nullopt;
}

ShotRecord PlayDriver::shoot(float degrees) { return fire(degrees, std::nullopt); }

ShotRecord PlayDriver::shootAt(int row, int col) {
    platform::Object* cell = creatorBall::Instance ? creatorBall::Instance->GetSquare(row, col) : nullptr;
    // A cell that does not exist still leads to a shot, straight up, so the caller gets a record
    // either way.
    if (!cell) return fire(0, std::nullopt);
    const platform::Vec2 target = cell->position().xy();
    const platform::Vec2 d = target - cannonPosition();
    // x comes first in atan2 because the angle is measured from the vertical: a cell 1 to the
    // right and 1 up gives 45 degrees. The finger goes on the cell itself, not at the aiming
    // reach.
    return fire(std::atan2(d.x, d.y) * platform::kRadToDeg, target);
}

// One sign of unfinished work is enough to keep the move open. The whole-board flags are tested
// first because they spare the walk over the bubbles. A part of the game that is absent cannot
// hold the move open, so without a level the answer is true.
bool PlayDriver::moveEnded() const {
    if (mainscript::Instance && mainscript::Instance->checkBall) return false;
    if (creatorBall::Instance && creatorBall::Instance->ballDestroy != BallDestroyType::None) return false;
    // Every bubble in existence is in the registry: cheaper than walking the scene every frame.
    const std::vector<platform::Ref<ball>>* all = BallMeshRegister::instance ? &BallMeshRegister::instance->CreatedBalls : nullptr;
    // With no registry there are no bubbles to ask, and the two tests above have already passed.
    if (!all) return true;
    for (ball* b : platform::live(*all)) {
        if (b->setTarget || b->stopedBall || b->findMesh || b->settling) return false;  // in flight or snapping
        if (b->activeThunderV && !b->Destroyed()) return false;  // its column pops a moment later
        if (b->falling || b->Destroyed()) return false;                  // falling or popping
    }
    return true;
}

// Waits as fire does, but writes no record and does not note the moves left when the level is
// decided.
void PlayDriver::runUntilMoveEnds(double timeoutSeconds) {
    const int limit = static_cast<int>(timeoutSeconds * 60);
    // The colour check runs on the frame after the rest; give the sweep timer a chance to start.
    m_engine.frames(3);
    for (int i = 0; i < limit && !moveEnded(); ++i) m_engine.frames(1);
    m_engine.frames(2);
}

void PlayDriver::settle(double timeoutSeconds) {
    // Seconds become a number of frames at 60 a second, and running out is not reported to the
    // caller.
    const int limit = static_cast<int>(timeoutSeconds * 60);
    if (m_engine.scene().name() == "map") {
        // The character's walk to the newest level ends with its start window opening.
        for (int i = 0; i < limit && LevelsMap::_instance; ++i) {
            const WaypointsMover* mover = LevelsMap::_instance->WaypointsMover.get();
            const AutoOpenWindowPlay* opener = mover ? mover->object().get<AutoOpenWindowPlay>() : nullptr;
            // Both have to be done: the character stands, and no window is waiting to open by
            // itself. An opener that is switched off or held back does not count as waiting.
            if ((!mover || !mover->IsMoving()) && (!opener || !opener->isUpdate || opener->preventUpdate)) break;
            m_engine.frames(1);
        }
        m_engine.frames(2);
        return;
    }
    // Ends in one of two states: an end window is up, or play goes on with the move over and
    // something left to shoot. An empty launcher without ammo keeps waiting, because the end of
    // the level is still to come. If the state already holds, no frame is run.
    for (int i = 0; i < limit; ++i) {
        const GameState s = GamePlay::GameStatus();
        platform::Object* complete = m_engine.findPath("Canvas/MenuComplete");
        platform::Object* offer = m_engine.findPath("Canvas/MenuPreGameOver");
        const bool windowUp = (complete && complete->activeInHierarchy()) || (offer && offer->activeInHierarchy());
        // The advert pause right after the win window opens lasts a moment: report the status it returns to.
        if ((windowUp && s != GameState::ShowAdAfterWin) || (s == GameState::Playing && moveEnded() && (currentBubble() || LevelData::limitAmount > 0)))
            break;
        m_engine.frames(1);
    }
}

double PlayDriver::waitForStillBoard(double timeoutSeconds) {
    // A Rounded board eases toward its new angle for seconds; once this little of the turn is left
    // no landing cell moves any more.
    constexpr float kTurnLeft = 0.05f;
    // One frame without movement can sit between a pop and the fall it starts, or between the end
    // of a fall and the scroll it starts, and the bubbles a shot knocked ease back into their
    // cells after it rests: the board counts as still only after several such frames in a row.
    constexpr int kStillFrames = 6;
    const int limit = static_cast<int>(timeoutSeconds * 60);
    platform::Object* board = m_engine.find("-Meshes");
    int waited = 0, still = 0;
    while (waited < limit) {
        if (!GamePlay::acceptsShots()) break;
        const ball* current = currentBubble();
        if (!current && LevelData::limitAmount <= 0) break;  // dry: nothing will be shot
        // The bubbles roll into their slots and trade places in a swap: ready once both stand still.
        auto placeOf = [](const ball* b) { return b ? b->object().position() : platform::Vec3{}; };
        const platform::Vec3 at = board ? board->position() : platform::Vec3{};
        const platform::Vec3 currentAt = placeOf(current), waitingAt = placeOf(nextBubble());
        const std::vector<platform::Vec3> bubblesBefore = boardPlaces();
        m_engine.frames(1);
        ++waited;
        const bool launcherStill = current && currentBubble() == current && current->newBall &&
                                   placeOf(current) == currentAt && placeOf(nextBubble()) == waitingAt;
        const LockLevelRounded* turn = LockLevelRounded::Instance;
        const bool turning =
            turn && std::abs(platform::deltaDegrees(turn->object().rotation(), turn->newRot)) > kTurnLeft;
        const bool boardStill = (!board || board->position() == at) && boardPlaces() == bubblesBefore;
        still = launcherStill && launcherReady() && moveEnded() && !turning && boardStill ? still + 1 : 0;
        if (still >= kStillFrames) break;
    }
    return waited / 60.0;
}

// The frame between press and release lets the game see the finger down; without it both would
// fall into the same frame. With framesAfter at 0 the release is first seen in whatever frames the
// caller runs next.
void PlayDriver::tapScreen(platform::Vec2 screen, int framesAfter) {
    m_finger = screen;
    m_engine.input().pointerDown(screen);
    m_engine.frames(1);
    m_engine.input().pointerUp(screen);
    m_engine.frames(framesAfter);
}

// True means that the control was tapped, not that the bubbles have traded places.
bool PlayDriver::swap() {
    platform::Object* control = m_engine.find("Change");
    if (!control) return false;
    // A widget has its place on the screen already; another object stands in the world and has to
    // be converted first.
    if (auto* w = control->get<platform::Widget>()) {
        const platform::Rect r = w->screenRect();
        tapScreen({r.x + r.width / 2, r.y + r.height / 2}, 0);
    } else {
        tapScreen(m_engine.worldToScreen(control->position().xy()), 0);
    }
    // Lets the game see the release and start the trade. The bot still calls waitForStillBoard
    // before it aims again.
    m_engine.advance(0.4);
    return true;
}

bool PlayDriver::tap(const std::string& path) {
    platform::Object* target = m_engine.findPath("Canvas/" + path);
    if (!target) target = m_engine.findPath(path);
    if (!target || !target->activeInHierarchy()) return false;
    if (MapLevel* level = target->get<MapLevel>()) {
        // Scrolled into view first, as a player drags the map to the level.
        if (LevelsMap* map = LevelsMap::_instance)
            if (MapCamera* camera = map->MapCamera.get()) camera->SetPosition(level->object().position().xy());
        m_engine.frames(1);
        tapScreen(m_engine.worldToScreen(level->object().position().xy()), 2);
        waitForScene();
        return true;
    }
    auto* w = target->get<platform::Widget>();
    if (!w) return false;
    // A window that has just opened takes no taps for a moment: a player waits for it.
    if (const platform::Button* b = platform::buttonOf(w))
        for (int i = 0; i < kReadyFrames && m_engine.time().time() < b->pressableFrom; ++i) m_engine.frames(1);
    const platform::Rect r = w->screenRect();
    tapScreen({r.x + r.width / 2, r.y + r.height / 2}, 2);
    waitForScene();
    return true;
}

bool PlayDriver::open(const std::string& window) {
    platform::Object* target = m_engine.findPath("Canvas/" + window);
    if (!target || !windows::isWindow(target->name())) return false;
    if (BoostShop* shop = target->get<BoostShop>()) shop->SetBoost(BoostType::ColorBallBoost);
    else if (BoosterPanel* panel = target->get<BoosterPanel>()) panel->ShowBooster(BoostType::ColorBallBoost);
    else if (DailyReward* daily = DailyReward::instance; daily && daily->dailyScene.get() == target) daily->OpenDailyBonus();
    else windows::showOnTop(*target);
    m_engine.frames(1);
    return true;
}

bool PlayDriver::boost(const std::string& name) {
    // None closes the list of boosts, so the loop covers the values below it. The script check and
    // the report count the same way.
    for (int t = 0; t < static_cast<int>(BoostType::None); ++t) {
        const auto type = static_cast<BoostType>(t);
        if (boostTypeName(type) != name) continue;
        // Five extra bubbles are moves, not a shot; the others need a bubble in the launcher.
        if (type != BoostType::FiveBallsBoost && (!currentBubble() || !mainscript::Instance)) return false;
        // Through the profile, as a boost button takes it: from the stock, which may go below 0.
        if (InitScript* profile = InitScript::Instance) {
            profile->SpendBoost(type);
        } else if (type == BoostType::FiveBallsBoost) {
            // Two counts rise together: limitAmount is the ammo that feeds the launcher,
            // limitAmountDisplay the moves shown. Raising one alone would set the report's ammo
            // and movesLeft apart.
            LevelData::limitAmount += 5;
            LevelData::limitAmountDisplay += 5;
        } else {
            mainscript::Instance->boostType = type;
            currentBubble()->SetBoost(type);
        }
        if (type != BoostType::FiveBallsBoost) m_engine.frames(1);
        return true;
    }
    return false;
}

bool PlayDriver::color(int code) {
    ball* b = currentBubble();
    // Same range as the script check, repeated for callers that come without a script.
    if (!b || code < 1 || code > kLastBallCode) return false;
    // The appearance sets the tag with the face.
    if (ColorBallScript* look = b->appearance()) look->SetColor(code);
    return true;
}

void PlayDriver::wait(double seconds) { m_engine.advance(seconds); }

void PlayDriver::awayFor(std::int64_t seconds) {
    m_engine.setApplicationPaused(true);
    m_engine.frames(1);
    m_engine.clock().shift(seconds);
    m_engine.setApplicationPaused(false);
    m_engine.frames(1);
}

bool PlayDriver::onBeat() const {
    const double t = m_engine.time().frameTime();
    const double offBeat = t - std::floor(t / kBeat + 1e-4) * kBeat;
    return offBeat < 1e-4 * kBeat || offBeat > kBeat * (1 - 1e-4);
}

void PlayDriver::waitForBeat() {
    const double frame = m_engine.config().frameTime;
    // A frame rate with no frame end on the beat (144) takes the frame nearest after it.
    for (int i = 0; i * frame < kBeat && !onBeat(); ++i) m_engine.frames(1);
}

void PlayDriver::nextBeat() {
    m_engine.frames(1);
    waitForBeat();
}

std::string PlayDriver::reportJson() const {
    std::ostringstream o;
    const mainscript* m = mainscript::Instance;
    o << "{\n  \"level\": " << m_level << ",\n  \"mode\": " << quoted(modeName(LevelData::mode))
      << ",\n  \"status\": " << (GamePlay::Instance ? quoted(statusName(GamePlay::GameStatus())) : std::string("null"))
      << ",\n  \"score\": " << mainscript::score
      << ",\n  \"stars\": " << (m ? m->stars : 0) << ",\n  \"movesLeft\": " << jsonNumber(float(LevelData::limitAmountDisplay))
      << ",\n  \"ammo\": " << jsonNumber(float(LevelData::limitAmount)) << ",\n  \"targets\": {\"count\": "
      << (m ? m->TargetCounter : 0) << ", \"total\": " << (m ? m->TotalTargets : 0)
      << "},\n  \"combo\": " << (m ? m->ComboCount() : 0) << ",\n  \"launcher\": {\"current\": ";
    auto tagOf = [](const ball* b) { return b ? quoted(b->object().tag()) : std::string("null"); };
    o << tagOf(currentBubble()) << ", \"next\": " << tagOf(nextBubble()) << "},\n  \"board\": [";
    bool first = true;
    for (const BoardBubble& on : boardBubbles()) {
        const ball& b = *on.bubble;
        o << (first ? "\n    " : ",\n    ") << "{\"row\": " << on.row << ", \"col\": " << on.col
          << ", \"tag\": " << quoted(b.object().tag()) << ", \"chained\": " << (b.isChainBall ? "true" : "false")
          << ", \"captive\": " << quoted(captiveName(b)) << "}";
        first = false;
    }
    o << (first ? "" : "\n  ") << "],\n  \"shots\": [";
    for (std::size_t i = 0; i < m_shots.size(); ++i) {
        const ShotRecord& s = m_shots[i];
        o << (i ? ",\n    " : "\n    ") << "{\"angle\": " << jsonNumber(s.angle) << ", \"fired\": " << (s.fired ? "true" : "false")
          << ", \"predicted\": " << cellJson(s.predicted) << ", \"rest\": " << cellJson(s.rest)
          << ", \"popped\": " << s.popped << ", \"fell\": " << s.fell << ", \"scoreAfter\": " << s.scoreAfter << "}";
    }
    o << (m_shots.empty() ? "" : "\n  ") << "],\n";
    // The player's side: what the store holds, as committed (a save that failed is not stored), and
    // the window in front.
    const platform::Store& store = m_engine.store();
    o << "  \"storedStars\": " << store.committedInt("Level" + std::to_string(std::max(m_level, 1)) + "Stars")
      << ",\n  \"gems\": " << store.committedInt("Gems") << ",\n  \"lives\": " << store.committedInt("Lifes")
      << ",\n  \"boosts\": {";
    for (int t = 0; t < static_cast<int>(BoostType::None); ++t) {
        const std::string name(boostTypeName(static_cast<BoostType>(t)));
        o << (t ? ", " : "") << quoted(name) << ": " << store.committedInt(name);
    }
    const platform::Object* window = windows::top(m_engine);
    o << "},\n  \"window\": " << (window ? quoted(window->name()) : std::string("null"));
    // The countdown to the next life that is on screen: the life shop's while it is open, else the
    // map's top bar (a closed shop keeps whatever it showed last). Then whether a video is on screen.
    const platform::Object* shopTimer = m_engine.findPath("Canvas/LiveShop/Timer");
    if (!shopTimer || !shopTimer->activeInHierarchy()) shopTimer = m_engine.findPath("Canvas/TopBar/LifeTimer");
    const auto* timerText = shopTimer ? shopTimer->get<platform::Text>() : nullptr;
    o << ",\n  \"lifeTimer\": " << (timerText ? quoted(timerText->text) : std::string("null"));
    o << ",\n  \"advertisement\": " << (m_engine.findPath("Canvas/Advertisement") ? "true" : "false");
    o << ",\n  \"scene\": " << quoted(m_engine.scene().name()) << ",\n  \"levels\": [";
    // Every shipped level's best stars, from level 1 on, as the map reads them.
    for (int n = 1; m_engine.resources().loadText("Levels/" + std::to_string(n)); ++n)
        o << (n > 1 ? ", " : "") << store.committedInt("Level" + std::to_string(n) + "Stars");
    o << "]";
    if (const LevelsMap* map = LevelsMap::_instance) {
        // The level the character stands on, as a player sees it: null while it walks.
        std::string standsOn = "null";
        const WaypointsMover* mover = map->WaypointsMover.get();
        if (mover && !mover->IsMoving())
            for (const MapLevel* level : map->GetMapLevels())
                if (platform::distance(level->pivot(), mover->object().position().xy()) < 0.1f) standsOn = std::to_string(level->Number);
        // The level the start window in front would play: the one the player chose, or the one it
        // opened on by itself after a win.
        const bool startWindow = window && window->name() == "MenuPlay";
        o << ",\n  \"map\": {\"lastUnlocked\": " << map->LastUnlockedLevel() << ", \"character\": " << standsOn
          << ", \"startWindow\": " << (startWindow ? std::to_string(store.getInt("OpenLevel")) : std::string("null")) << "}";
    }
    o << "\n}\n";
    return o.str();
}

// ---- scripts -------------------------------------------------------------------------------------

namespace {

// Limits a script value must keep: beyond them it is a typo, not a move (an angle of 1e999, a wait
// of -1e9 that would run 129 million frames).
constexpr double kMaxAimDegrees = 180;
constexpr double kMaxWaitSeconds = 600;
constexpr int kMostClockShift = 10 * 366 * 86400;  // ten years
constexpr double kMostPixels = 10000;  // as --window allows

std::optional<double> parseNumber(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    double value = 0;
    const auto [end, error] = platform::fromChars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// 2.0 is refused because reading stops at the point, and 4000000000 because it does not fit an
// int.
std::optional<int> parseWhole(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string shown(const std::string& word) { return "\"" + platform::printable(word) + "\""; }

std::string rangeText(double low, double high) {
    std::ostringstream o;
    o << "from " << low << " to " << high;
    return o.str();
}

// Why `c` cannot be played, or "" when it can.
std::string commandProblem(const ScriptCommand& c) {
    std::size_t want = 0;
    if (c.name == "wait" || c.name == "aim" || c.name == "shoot" || c.name == "color" || c.name == "boost" ||
        c.name == "tap" || c.name == "open" || c.name == "press" || c.name == "drag" || c.name == "clock")
        want = 1;
    else if (c.name == "shoot-at" || c.name == "click") want = 2;
    else if (c.name == "touch") want = 3;
    else if (c.name == "key") want = c.args.size() == 2 ? 2 : 1;
    else if (c.name != "release" && c.name != "swap") return "unknown command " + shown(c.name);
    if (c.args.size() != want) return c.name + " takes " + std::to_string(want) + " value" + (want == 1 ? "" : "s");

    auto number = [&](std::size_t i, double low, double high) -> std::string {
        const std::optional<double> v = parseNumber(c.args[i]);
        if (!v) return shown(c.args[i]) + " is not a number";
        if (*v < low || *v > high) return c.name + " wants " + rangeText(low, high) + ", not " + shown(c.args[i]);
        return {};
    };
    auto whole = [&](std::size_t i, int low, int high) -> std::string {
        const std::optional<int> v = parseWhole(c.args[i]);
        if (!v) return shown(c.args[i]) + " is not a whole number";
        if (*v < low || *v > high)
            return c.name + " wants " + std::to_string(low) + " to " + std::to_string(high) + ", not " + shown(c.args[i]);
        return {};
    };
    if (c.name == "wait") return number(0, 0, kMaxWaitSeconds);
    if (c.name == "aim" || c.name == "shoot") return number(0, -kMaxAimDegrees, kMaxAimDegrees);
    if (c.name == "color") return whole(0, 1, kLastBallCode);
    if (c.name == "shoot-at") {
        if (std::string p = whole(0, 0, creatorBall::rows); !p.empty()) return p;
        return whole(1, 0, creatorBall::columns - 1);
    }
    if (c.name == "clock") {
        const std::string& a = c.args[0];
        const bool signedNumber = a.size() > 1 && (a[0] == '+' || a[0] == '-') && std::isdigit((unsigned char)a[1]);
        const std::optional<int> v = signedNumber ? parseWhole(a) : std::nullopt;
        if (!v) return "clock wants +SECONDS or -SECONDS, not " + shown(a);
        if (*v < -kMostClockShift || *v > kMostClockShift)
            return "clock wants at most " + std::to_string(kMostClockShift) + " seconds either way, not " + shown(a);
        return {};
    }
    if (c.name == "click" || c.name == "touch") {
        for (std::size_t i = 0; i < 2; ++i)
            if (std::string p = number(i, 0, kMostPixels); !p.empty()) return p;
        return c.name == "touch" ? number(2, 0, kMaxWaitSeconds) : std::string{};
    }
    if (c.name == "key") {
        if (!keyNamed(c.args[0])) return "unknown key " + shown(c.args[0]) + " (left, right, up, down, space, return, tab, escape, a, d, s)";
        return c.args.size() == 2 ? number(1, 0, kMaxWaitSeconds) : std::string{};
    }
    if (c.name == "boost") {
        for (int t = 0; t < static_cast<int>(BoostType::None); ++t)
            if (boostTypeName(static_cast<BoostType>(t)) == c.args[0]) return {};
        return "unknown boost " + shown(c.args[0]);
    }
    return {};
}

} // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The rest of the line from # on is dropped, also in the middle: "shoot 10 # left" plays
        // as shoot 10. Lines left blank are skipped but still counted, so messages keep the
        // numbers of the text.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        ScriptCommand c;
        c.line = number;
        if (!(words >> c.name)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        if (std::string problem = commandProblem(c); !problem.empty()) {
            out.error = std::to_string(number) + ": " + problem;
            // One bad line voids the whole script, so nothing of it is played up to the mistake.
            out.commands.clear();
            return out;
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

ScriptParse loadScript(const std::string& path) {
    platform::FileRead file = platform::readInputFile(path);
    if (!file.text) {
        ScriptParse out;
        out.error = platform::printable(path, 200) + ": " + file.reason;
        return out;
    }
    ScriptParse out = parseScript(*file.text);
    // The message already starts with its line number, so joining gives path:3: and then the
    // problem. A file that could not be read has no line and gets only the reason.
    if (!out.error.empty()) out.error = platform::printable(path, 200) + ":" + out.error;
    return out;
}

bool runScript(PlayDriver& d, const std::vector<ScriptCommand>& commands, std::string& error, bool settle) {
    for (const ScriptCommand& c : commands) {
        auto num = [&](std::size_t i) { return parseNumber(c.args[i]).value_or(0); };
        bool ok = true;
        if (c.name == "wait") d.wait(num(0));
        else if (c.name == "aim") d.aim(float(num(0)));
        else if (c.name == "release") d.release();
        else if (c.name == "shoot") d.shoot(float(num(0)));
        else if (c.name == "shoot-at") d.shootAt(int(num(0)), int(num(1)));
        else if (c.name == "swap") ok = d.swap();
        else if (c.name == "boost") ok = d.boost(c.args[0]);
        else if (c.name == "tap") ok = d.tap(c.args[0]);
        else if (c.name == "open") ok = d.open(c.args[0]);
        else if (c.name == "press") ok = d.press(c.args[0]);
        else if (c.name == "drag") ok = d.drag(c.args[0]);
        else if (c.name == "color") ok = d.color(int(num(0)));
        else if (c.name == "clock") d.awayFor(parseWhole(c.args[0]).value_or(0));
        else if (c.name == "click") d.click({float(num(0)), float(num(1))});
        else if (c.name == "touch") d.touch({float(num(0)), float(num(1))}, num(2));
        else if (c.name == "key") ok = d.key(c.args[0], c.args.size() == 2 ? num(1) : 0);
        if (!ok) {
            error = std::to_string(c.line) + ": " + c.name + " could not be done now";
            return false;
        }
    }
    if (settle) d.settle();
    return true;
}

} // namespace tools
