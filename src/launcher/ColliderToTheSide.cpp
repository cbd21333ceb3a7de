/*
 * Places the wall from the builder's lattice sizes at the start, then passes a ball's touch on to
 * SetVelocity().
 */
#include "launcher/ColliderToTheSide.h"

#include "bubble/ball.h"
#include "level/creatorBall.h"
#include "platform/engine.h"
#include "platform/physics.h"

void ColliderToTheSide::onStart() {
    const creatorBall* builder = creatorBall::Instance;
    if (!builder) return;
    const auto* box = object().get<platform::BoxCollider>();
    const float wallWidth = box ? box->size().x * object().lossyScale().x : 0;
    // The inner face lands a quarter cell outside the lattice's outer cells, where odd rows end.
    const platform::Vec3 at = object().position();
    // With box_width 1, map_width 10 and a wall 2 wide, the centre goes to 6.25 and the inner face
    // to 5.25.
    object().setPosition(platform::Vec3{
        factor * (builder->box_width * 0.25f + builder->map_width * 0.5f + wallWidth * 0.5f), at.y, at.z});
}

void ColliderToTheSide::onContact(const platform::Contact& contact) {
    platform::Object* other = contact.otherRef.get();
    if (!other || other->name().find("ball") == std::string::npos) return;
    // A ball with activeVelocity already set is left alone.
    if (ball* b = other->get<ball>(); b && !b->activeVelocity) b->SetVelocity();
}
