// A flying bubble's end: the contact rules, the stop, the pull into a cell and the hit animation
// that jolts the bubbles around the new one.
#include "bubble/ball.h"

#include "creatures/EffectManager.h"
#include "creatures/ThunderParticleMove.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/LockLevelRounded.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "services/SoundBase.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::size_t kHitAnimLimit = 50;
// Compared after the allowance has dropped by one: an allowance of 3 goes to 2 and 1 as the bomb
// ploughs on, then to 0 on the third bubble, which stops it.
constexpr float kBombStopLimit = 1;
constexpr float kTinyDelay = 1e-12f;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Scans the whole lattice for the free in-field cell closest to the given point. The strict
// comparison keeps the first of two equally near cells, and a full board gives null, which the
// caller has to test.
Grid* nearestFreeCell(const creatorBall& builder, platform::Vec2 from) {
    Grid* best = nullptr;
    float bestDistance = 0;
    for (const auto& lattice : builder.matrixGrid)
        for (const platform::Ref<Grid>& cell : lattice) {
            Grid* g = cell.get();
            if (!g || g->busy || !builder.inField(g->object())) continue;
            const float d = platform::distance(g->object().position().xy(), from);
            if (!best || d < bestDistance) {
                best = g;
                bestDistance = d;
            }
        }
    return best;
}

// A loaded boost is recognised by its picture alone. The index is that of the boosts list, one
// less than the BoostType value SetBoost is given. A missing sprite or a short list counts as no
// such face.
bool hasFace(const ball& b, std::size_t boost) {
    auto* sprite = b.object().get<platform::SpriteRenderer>();
    return sprite && boost < b.boosts.size() && sprite->sprite == b.boosts[boost];
}
} // namespace

// The branches are tried in order and most need setTarget, which StopBall clears, so further
// contacts of a shot already stopped do nothing. Bombs, plain shots and bugs each take their own
// path through the bubbles.
void ball::onContact(const platform::Contact& contact) {
    if (!contact.otherRef) return;
    platform::Object& o = contact.other();
    mainscript* m = mainscript::Instance;
    const std::string& ownName = object().name();

    if (o.name() == "TopBorder" && setTarget) {
        // On a Rounded board the top border stops nothing.
        if (LevelData::mode == ModeGame::Rounded || findMesh) return;
        StopBall(true, nullptr);
        if (fireBall) burstBomb();
        return;
    }
    if (contains(o.name(), "ball") && setTarget && !contains(ownName, "bug")) {
        // fixedUpdate switches the ball component off once a bubble rests in its cell, so an
        // enabled one is not yet part of the board.
        ball* other = o.get<ball>();
        if (other && other->enabled()) return;  // another launcher or flying bubble
        if (o.hasTag("black_hole") && GamePlay::GameStatus() == GameState::Playing) {
            if (SoundBase::Instance) SoundBase::Instance->PlayOneShotSound(16);
            DestroySingle(*this, 0);
        }
        // Water pops and the shot flies on without stopping. The near-target stop in fixedUpdate
        // waits for the same pop when the water sits in the landing cell.
        if (o.hasTag("water")) {
            if (other) DestroySingle(*other, 0);
            return;
        }
        if (!fireBall) {
            // A plain shot with a predicted cell is not stopped by touching a bubble: fixedUpdate
            // stops it once it is within kNearTarget of that cell. Contact decides only when a
            // boost is in play or nothing was predicted.
            if (m && (m->boostType != BoostType::None || !creatorBall::Instance || !creatorBall::Instance->targetBall))
                StopBall(true, other);
            // The tag changes before the routine starts, so neither a second contact nor
            // bonusReactions finds the plus3 again and lets its pickups out twice.
            if (o.hasTag("plus3") && other) {
                o.setTag("Ball");
                start(Create3Ball(platform::ref(other)));
            }
            return;
        }
        // A bomb ploughs through ordinary bubbles until its allowance runs out.
        if (IsSpecialBall(o)) return;
        fireBallLimit -= 1;
        if (fireBallLimit < kBombStopLimit) {
            StopBall(true, nullptr);
            burstBomb();
            return;
        }
        engine().instantiate("Particles/Blast", o.position() + platform::Vec3{0, 0, -2});
        if (other && other->isChainBall)
            if (platform::Object* chain = o.find("chain")) engine().remove(*chain);
        if (other) DestroySingle(*other, 0);
        return;
    }
    // A bug removes bubbles that share its tag and keeps flying; nothing here stops it or seeks it
    // a cell.
    if (ball::isBubbleName(o) && setTarget && ownName.rfind("bug", 0) == 0) {
        if (o.tag() == object().tag()) engine().remove(o);
    }
}

// SetBoost stores the bomb as an object reference, while destroy takes ball references, so the
// live entries are converted first.
void ball::burstBomb() {
    std::vector<platform::Ref<ball>> bombs;
    for (platform::Object* o : platform::live(fireballArray))
        if (ball* b = o->get<ball>()) bombs.push_back(platform::ref(b));
    destroy(std::move(bombs), kTinyDelay, false);
}

// Ends the flight and leaves the choice of a cell to pullToMesh. otherBall is the bubble that was
// hit, or null when the border, a spent bomb or the nearness of the predicted cell caused the
// stop.
void ball::StopBall(bool pull, ball* otherBall) {
    startChainCheck();
    launched = true;
    mainscript::lastBall = object().position();
    // Has to come before pullToMesh, which looks for cells with a physics query on the Mesh layer.
    // That routine switches the colliders off again at its end.
    if (creatorBall::Instance) creatorBall::Instance->EnableGridColliders();
    target = {0, 0, 0};
    setTarget = false;
    if (auto* body = object().get<platform::Rigidbody>()) body->setVelocity({0, 0});
    // Solid only while it flies: at rest it must not push the next shot off its line.
    if (auto* circle = object().get<platform::CircleCollider>()) circle->setTrigger(true);
    findMesh = true;
    if (auto* box = object().get<platform::BoxCollider>()) {
        box->setOffset({0, 0});
        box->setSize({0.5f, 0.5f});
    }
    // The colour ball takes its colour from the bubble it touched. Stopped by the border it has
    // none, so no blast is made and the ball alone is handed to BallMeshRegister.
    if (hasFace(*this, 0)) {
        if (otherBall) DestroyAround(*otherBall);
        if (BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*this);
    }
    if (pull) start(pullToMesh(platform::ref(otherBall)));
}

// Works in three stages: pick a cell and claim it before the first wait, let fixedUpdate move the
// bubble there, then link neighbours, run the bonus reactions and start the jolt. Claiming before
// any wait keeps the cell from looking free to others in between.
platform::Routine ball::pullToMesh(platform::Ref<ball> otherRef) {
    creatorBall* builder = creatorBall::Instance;
    if (!builder) co_return;
    settling = true;
    std::vector<Grid*> candidates;
    if (platform::Object* predicted = builder->targetBall.get()) {
        if (Grid* g = predicted->get<Grid>()) candidates.push_back(g);
    } else {
        ball* other = otherRef.get();
        if (!other) other = this;
        const float r = std::min(object().localScale().x, 0.8f);
        auto cells = engine().physics().overlapCircle(other->object().position().xy(), r, layers::maskOf(layers::Mesh));
        // The search circle is centred on the bubble that was hit, or on the shot itself if there
        // is none. A scale of 1 is capped to a radius of 0.8, and eight or more cells found there
        // narrow it to 0.4.
        if (cells.size() >= 8)
            cells = engine().physics().overlapCircle(other->object().position().xy(), r / 2, layers::maskOf(layers::Mesh));
        // In a Grid x is the row and y the column, and lower rows are higher up the board. Both
        // stay 0 when no cell found is held by the bubble that was hit.
        int hitX = 0, hitY = 0;
        for (platform::Collider* c : cells) {
            Grid* g = c->object().get<Grid>();
            if (!g) continue;
            if (g->busy.is(other)) {
                hitX = g->x;
                hitY = g->y;
            } else if (!g->busy && builder->inField(g->object())) {
                candidates.push_back(g);
            }
        }
        // The last valid row is creatorBall::rows itself, while columns is one past the last
        // column. Places off the board count as not occupied.
        auto occupied = [&](int atRow, int col) {
            if (atRow < 0 || atRow > creatorBall::rows || col < 0 || col >= creatorBall::columns) return false;
            Grid* g = builder->matrixGrid[std::size_t(atRow)][std::size_t(col)].get();
            return g && g->busy;
        };
        // With the hit bubble at row 4, column 5, free cells (3,5) and (3,4) are dropped. Cell
        // (4,4) gives k = 1 and is dropped if (5,6) is occupied; (4,6) gives k = -1 and depends on
        // (3,4). The index moves on only when nothing was erased, since erasing shifts the next
        // cell into its place.
        for (std::size_t i = 0; i < candidates.size();) {
            Grid* g = candidates[i];
            const bool above = g->x == hitX - 1 && (g->y == hitY || g->y == hitY - 1);
            const int k = hitY - g->y;
            const bool beside = g->x == hitX && occupied(hitX + k, hitY + k);
            if (above || beside) candidates.erase(candidates.begin() + std::ptrdiff_t(i));
            else ++i;
        }
        // Next come the two cells in the row under the hit: for (4,5) these are (5,5), then (5,4).
        // The bounds are tested first because both indexes go straight into matrixGrid.
        if (candidates.empty() && hitX + 1 <= creatorBall::rows && hitY - 1 >= 0) {
            for (int col : {hitY, hitY - 1})
                if (Grid* g = builder->matrixGrid[std::size_t(hitX + 1)][std::size_t(col)].get();
                    g && !g->busy && builder->inField(g->object()))
                    candidates.push_back(g);
        }
        // Deep in a full stretch of board (a shot that met the board where it covered the launcher)
        // nothing around is free; a shot left without a cell would hang there and the move would
        // never end, so it takes the free cell nearest to where it stopped. A Rounded board never
        // covers the launcher: there a shot that met it with no free cell around has nowhere to go,
        // and a cell across the board would be a jump no player could follow.
        if (candidates.empty() && LevelData::mode != ModeGame::Rounded)
            if (Grid* g = nearestFreeCell(*builder, object().position().xy())) candidates.push_back(g);
    }
    bool gotCell = false;
    if (!candidates.empty()) {
        // The first candidate wins without comparing distances, so the order in which the list was
        // filled decides.
        Grid* cell = candidates.front();
        findMesh = false;
        // Hands over to fixedUpdate, which on seeing this flag places the bubble at meshPos, adds
        // it to CreatedBalls and ends the shot.
        stopedBall = true;
        setPositionOrigin = true;
        ballShoot = false;
        meshPos = cell->object().position();
        cell->busy = platform::ref(this);
        row = cell->x;
        if (row >= 0 && std::size_t(row) < builder->ballRows.size())
            builder->ballRows[std::size_t(row)].ballCol.push_back(platform::ref(this));
        busyMesh = platform::ref(cell->object());
        grid = platform::ref(cell);
        gotCell = true;
    } else if (m_released) {
        // Left floating with no cell it would hold every later shot back. A plain shot has done
        // nothing and bursts where it met the board (no ghost promised it a place there); a boosted
        // one has had its effect.
        const mainscript* m = mainscript::Instance;
        // The routine must return right after loseShot, which gives the bubble up for destruction;
        // the steps below would still work on it.
        if (!fireBall && !hasFace(*this, 0) && (!m || m->boostType == BoostType::None)) {
            if (EffectManager::instance) EffectManager::instance->BubbleExplosion(object().position() + platform::Vec3{0, 0, -20});
            loseShot();
            co_return;
        }
        // With no cell stopedBall stays unset, so fixedUpdate will not end this shot. Without this
        // call shotOnItsWay could go on blocking the next release.
        shotEnded();
    }
    if (LevelData::mode != ModeGame::Rounded) builder->MoveLevelDown();
    else if (gotCell && LockLevelRounded::Instance) LockLevelRounded::Instance->Rotate(target.xy(), object().position());
    // The jolt moves a bubble in its parent's space and gives up on one without a parent, so this
    // precedes PlayHitAnim.
    if (platform::Object* container = Meshes.get()) object().setParent(container);
    if (auto* body = object().get<platform::Rigidbody>()) object().removeComponent(*body);
    co_await platform::nextFixedStep();

    dropTarget = object().position();
    co_await platform::nextFixedStep();

    settling = false;
    // Fetched again because the level's builder may have gone during the waits.
    builder = creatorBall::Instance;
    if (!builder) co_return;
    builder->targetBall.reset();
    builder->prevScanMesh = false;
    connectNearBalls();
    // A shot whose group has popped meanwhile is no neighbour of anything.
    for (ball* n : platform::live(nearBalls)) {
        if (n == this || Destroyed() || falling) continue;
        // Stale entries go first, so they do not use up room: a list of seven still takes an
        // eighth neighbour, a list of eight takes no more.
        n->forgetGoneNeighbours();
        if (n->nearBalls.size() > 7 || platform::contains(n->nearBalls, this)) continue;
        n->nearBalls.push_back(platform::ref(this));
        n->countNEarBalls = static_cast<int>(n->nearBalls.size());
    }
    // Awaited, so the jolt starts only after the reaction has run its course.
    co_await bonusReactions();
    if (gotCell && mainscript::Instance) {
        // The table records who was jolted in this wave. Entries left from the last landing would
        // keep those bubbles still.
        mainscript::Instance->animTable.clear();
        PlayHitAnim(object().position(), mainscript::Instance->animTable);
    }
    if (creatorBall::Instance) creatorBall::Instance->OffGridColliders();
    if (auto* circle = object().get<platform::CircleCollider>()) circle->setEnabled(false);
    connectNearBalls();
}

// At most one reaction runs: the shot's own thunder first, then a fire, thunder or plus3
// neighbour, in that order.
platform::Routine ball::bonusReactions() {
    mainscript* m = mainscript::Instance;
    if (hasFace(*this, 2)) {
        ThunderParticleMove::startIn(engine(), object().position().y);
        if (platform::Object* mark = object().find("ThunderH(Clone)")) engine().remove(*mark);
        DestroyGridThunderBall();
        if (m) m->boostType = BoostType::None;
        co_return;
    }
    if (hasFace(*this, 3)) {
        if (platform::Object* mark = object().find("ThunderV(Clone)")) engine().remove(*mark);
        ThunderVBall();
        // The column pops in a routine of its own, which also resets boostType. This wait only
        // holds back the jolt and the collider switch-off in pullToMesh.
        co_await platform::wait(2.0);
        co_return;
    }
    auto firstNeighbour = [this](const char* tag) -> ball* {
        for (ball* n : platform::live(nearBalls))
            if (n != this && n->object().hasTag(tag)) return n;
        return nullptr;
    };
    if (ball* fire = firstNeighbour("fire")) {
        fire->object().sendMessage("DestroyGridFireBall");
    } else if (ball* thunder = firstNeighbour("thunder")) {
        ThunderParticleMove::startIn(engine(), thunder->object().position().y);
        thunder->DestroyGridThunderBall();
    } else if (ball* plus = firstNeighbour("plus3")) {
        plus->object().setTag("Ball");
        co_await Create3Ball(platform::ref(plus));
    }
}

// The position is copied before the bubble is destroyed, as the pickups appear later, about 0.1,
// 0.2 and 0.3 seconds after the pop.
platform::Routine ball::Create3Ball(platform::Ref<ball> otherRef) {
    ball* other = otherRef.get();
    if (!other) co_return;
    const platform::Vec3 pos = other->object().position();
    if (platform::Object* wheel = other->object().find("RotateWheel")) engine().remove(*wheel);
    DestroySingle(*other, 0);
    co_await platform::wait(0.1);
    for (int i = 0; i < 3; ++i) {
        platform::Template pickup = creatorBall::Instance ? creatorBall::Instance->plusBall : platform::Template{};
        if (platform::Object* p = engine().instantiate(pickup, pos)) p->sendMessage("PlayAnim");
        co_await platform::wait(0.1);
    }
}

// Spreads the jolt outwards by recursion with PlayHitAnimCorStart. newBallPos is passed on
// unchanged, so bubbles further out are also pushed away from the landing point. The shared table
// ends the recursion, as a bubble already in it is skipped.
void ball::PlayHitAnim(platform::Vec3 newBallPos, std::vector<platform::Ref<ball>>& table) {
    const float r = std::min(object().localScale().x + increaseRadius, 0.8f);
    const std::vector<ball*> found = bubblesAround(r);
    for (ball* b : found) {
        if (platform::contains(table, b)) continue;
        if (b != this && table.size() < kHitAnimLimit) PlayHitAnimCorStart(*b, newBallPos, 0.15f, table);
    }
    if (found.empty() || platform::contains(table, this)) return;
    PlayHitAnimCorStart(*this, found.front()->object().position(), 0, table);
}

void ball::PlayHitAnimCorStart(ball& y, platform::Vec3 p, float force, std::vector<platform::Ref<ball>>& table) {
    // A second jolt would take the displaced position for the resting one and leave the bubble off
    // its place.
    if (y.animStarted) return;
    // The push enters the table in its first step, before it spreads further.
    y.start(y.PlayHitAnimCor(p, force));
    y.PlayHitAnim(p, table);
}

platform::Routine ball::PlayHitAnimCor(platform::Vec3 p, float force) {
    animStarted = true;
    if (mainscript::Instance) mainscript::Instance->animTable.push_back(platform::ref(this));
    // A centerball is entered in the table but not moved.
    if (object().hasTag("centerball")) co_return;
    co_await platform::nextFixedStep();
    const platform::Vec3 here = object().position();
    const float d = platform::distance(here.xy(), p.xy());
    const platform::Object* parent = object().parent();
    if (!parent) {
        animStarted = false;
        co_return;
    }
    const platform::Vec3 startPos = object().localPosition();
    // At zero distance there is no direction to push in, and 1 / d would divide by zero.
    if (d > 0) {
        // Nearer bubbles move further and faster. With force 0.15 and d = 0.5, f is 2.15: the
        // bubble moves 0.215 out and is back after 2 / 10.75, about 0.19 seconds.
        const float f = force + 1 / d;
        const float boardAngle = parent->parent() ? parent->parent()->rotation() : 0;
        // The push is measured in world space but applied to the local position, so the board's
        // turn is taken out of it.
        const platform::Vec2 v = platform::rotated(here.xy() - p.xy(), -boardAngle).normalized();
        const platform::Vec3 goal = startPos + platform::Vec3{v * (f / 10), 0};
        const float speed = f * 5;
        // Out and back on the physics step and the step's clock: the jolted bubbles' colliders move
        // with them, and the next shot meets them in the same places at any frame rate.
        const double t0 = engine().time().time();
        for (;;) {
            // k runs from 0 to 2: at 0.5 the bubble is halfway out, at 1 at the goal, at 1.5
            // halfway back.
            const float k = float(engine().time().time() - t0) * speed;
            if (falling) co_return;
            if (k >= 2) break;
            object().setLocalPosition(k < 1 ? platform::lerp(startPos, goal, k) : platform::lerp(goal, startPos, k - 1));
            co_await platform::nextFixedStep();
        }
    }
    // The last step rarely falls exactly on k = 2, so the start position is restored outright.
    object().setLocalPosition(startPos);
    animStarted = false;
    co_await platform::wait(0.8);
    // Once per landing the bubble is set onto its cell, read after the wait so that it fits where
    // the cell is by then.
    if (setPositionOrigin) {
        if (platform::Object* cell = busyMesh.get()) object().setPosition(cell->position());
        setPositionOrigin = false;
    }
}
