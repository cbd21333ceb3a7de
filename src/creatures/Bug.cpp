/*
 * Moves a bug through its life by a target point: each fixed step steers it toward that point or,
 * once it is sent away, directly away from it. Creation parents the bug to a free perch and aims
 * it there with its collider off; patrol turns the collider on at the first target reached and
 * later swaps targets. A perch counts as taken while it has a child, so a wandering bug keeps its
 * place until MoveOut unparents it. The creatorBall and mainscript methods here start arrivals,
 * choose new spots and pick who leaves.
 */
#include "creatures/Bug.h"

#include "creatures/ownRandom.h"
#include "creatures/soundWindow.h"

#include "bubble/ball.h"
#include "level/creatorBall.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "services/SoundBase.h"

#include <string>

namespace {
constexpr float kArrivedSq = 0.5f;  // squared distance at which a bug has reached its target
constexpr float kGoneSq = 36;       // squared distance from its last target at which a fleeing bug leaves
constexpr float kRemoveAfterGone = 0.5f;
constexpr int kBugSoundsAtOnce = 4;
constexpr int kBugSound = 1;
constexpr float kWanderX = 2.68f, kWanderY = 4.88f;
constexpr platform::Vec3 kArrivals[] = {{-10, -3, 0}, {10, -3, 0}};

// A vector too short to have a direction gives zero, which avoids dividing by zero.
platform::Vec2 unit(platform::Vec2 v) {
    const float n = v.length();
    return n > 1e-6f ? v / n : platform::Vec2{};
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
} // namespace

Bug* Bug::create(platform::Engine& engine, const platform::Template& from, platform::Vec3 position) {
    platform::Object* perches = engine.find("Spiders");
    if (!perches) return nullptr;
    std::vector<platform::Object*> free;
    for (platform::Object* perch : perches->children())
        if (perch->children().empty()) free.push_back(perch);
    if (free.empty()) return nullptr;
    platform::Object* o = engine.instantiate(from, position);
    if (!o) return nullptr;
    platform::Object* perch = free[std::size_t(engine.random().range(0, int(free.size())))];
    // Parenting marks the perch as taken, so the second bug of ShowBugs picks a different one.
    o->setParent(perch);
    Bug* bug = o->get<Bug>();
    if (bug) bug->target = perch->position().xy();
    // It cannot be hit while it flies in.
    if (auto* collider = o->get<platform::CircleCollider>()) collider->setEnabled(false);
    return bug;
}

std::vector<Bug*> Bug::perched(platform::Engine& engine) {
    std::vector<Bug*> out;
    if (platform::Object* perches = engine.find("Spiders"))
        for (platform::Object* perch : perches->children())
            if (!perch->children().empty())
                if (Bug* bug = perch->children().front()->get<Bug>()) out.push_back(bug);
    return out;
}

void creatorBall::ShowBugs() {
    for (platform::Vec3 at : kArrivals) Bug::create(engine(), bug, at);
}

void mainscript::CreateBug(platform::Vec3 position, int) {
    if (::creatorBall* builder = creatorBall.get()) Bug::create(engine(), builder->bug, position);
}

void mainscript::sendBugsAway() {
    // Two passes: a bug sent away has left its perch, so the second pass picks among the others.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Bug*> bugs = Bug::perched(engine());
        if (bugs.empty()) return;
        bugs[std::size_t(engine().random().range(0, int(bugs.size())))]->MoveOut();
    }
}

void Bug::awake() {
    m_random = ownRandom(engine());
    patrolSpeed += m_random.range(0.0f, patrolVariance);
}

// A collider that is present but disabled means no target has been reached yet. MoveOut removes
// the collider, so a fleeing bug does not count.
bool Bug::arriving() const {
    const auto* collider = object().get<platform::CircleCollider>();
    return patrolling && collider && !collider->enabled();
}

void Bug::MoveOut() {
    if (!patrolling) return;
    // Unparenting frees the perch for a new bug, and removing the collider ends its hits. The
    // target stays as it was, because flee steers away from it.
    object().setParent(nullptr);
    if (auto* collider = object().get<platform::CircleCollider>()) engine().removeComponent(*collider);
    patrolling = false;
}

void Bug::fixedUpdate() {
    if (!patrolling) flee();
    else patrol(engine().time().fixedDeltaTime());
}

void Bug::flee() {
    const platform::Vec2 away = object().position().xy() - target;
    if (auto* body = object().get<platform::Rigidbody>()) body->setVelocity(unit(away) * patrolSpeed);
    // 36 is 6 units squared. The flag schedules the removal once, although this runs every step
    // while the bug flies on for its last half second.
    if (!m_leaving && away.x * away.x + away.y * away.y > kGoneSq) {
        m_leaving = true;
        engine().remove(object(), kRemoveAfterGone);
    }
}

void Bug::patrol(float dt) {
    elapsedTime += dt;
    // The clock runs from creation, so the flight in counts too. A bug still on its way after 7
    // seconds gets a new target and becomes hittable wherever it first arrives.
    if (elapsedTime >= swapTime) {
        elapsedTime = 0;
        if (::creatorBall* builder = ::creatorBall::Instance) builder->BugFlyToNewPlace(*this);
    }
    const platform::Vec2 toTarget = target - object().position().xy();
    auto* body = object().get<platform::Rigidbody>();
    // The root of 0.5 is about 0.71 units. Patrol does not switch the collider off again, so the
    // bug stays hittable while it wanders.
    if (toTarget.x * toTarget.x + toTarget.y * toTarget.y < kArrivedSq) {
        if (body) body->setVelocity({0, 0});
        if (auto* collider = object().get<platform::CircleCollider>()) collider->setEnabled(true);
        return;
    }
    if (body) body->setVelocity(unit(toTarget) * patrolSpeed);
}

void creatorBall::BugFlyToNewPlace(Bug& b) {
    const float x = b.random().range(-kWanderX, kWanderX);
    const float y = b.random().range(-kWanderY, kWanderY);
    b.target = {x, y};
}

void Bug::onContact(const platform::Contact& contact) {
    if (!contact.otherRef) return;
    platform::Object& o = contact.other();
    ball* shot = o.get<ball>();
    // With score 25, a bubble whose count is 0 goes to 1 and earns 25 x 1, the next contact earns
    // 25 x 2, and at 2 further contacts are ignored.
    if (!shot || !contains(o.name(), "ball") || !o.hasTag("Ball") || shot->HitBug1() > 1) return;
    if (countSound(&mainscript::bugSounds, kBugSoundsAtOnce) && SoundBase::Instance)
        SoundBase::Instance->PlayOneShotSound(kBugSound);
    shot->setHitBug1(shot->HitBug1() + 1);
    if (mainscript* m = mainscript::Instance) m->PopupScore(score * shot->HitBug1(), object().position());
}
