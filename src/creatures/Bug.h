#pragma once
// A combo bug. Each shot that pops brings one: it flies in to a free perch (a child of "Spiders"),
// becomes hittable when it arrives and, from its seventh second, wanders the play field, a new
// spot every swapTime seconds. Bubbles tagged "Ball" that touch it score, 25 for a bubble's first
// bug and 50 for its second. A shot that pops nothing sends it away: it leaves its perch at once
// and flees until it is out of sight.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/resources.h"

class Bug final : public platform::Behaviour {
public:
    int score = 25;
    float patrolSpeed = 0.1f;  // units per second; a random share of patrolVariance is added at start
    float patrolVariance = 0.1f;
    platform::Vec2 target;
    bool patrolling = true;
    float elapsedTime = 0;
    float swapTime = 7;

    // Makes a bug from the template at the position and sends it to a free perch; none if every
    // perch is taken. The perches are the children of the scene object "Spiders".
    static Bug* create(platform::Engine& engine, const platform::Template& from, platform::Vec3 position);
    // The bug sitting on (or wandering from) each perch that has one, in perch order.
    static std::vector<Bug*> perched(platform::Engine& engine);

    void MoveOut();
    // Flying to its perch, not yet hittable.
    bool arriving() const;
    platform::Random& random() { return m_random; }

private:
    void awake() override;
    void fixedUpdate() override;
    void onContact(const platform::Contact& contact) override;
    void flee();
    void patrol(float dt);
    bool m_leaving = false;
    platform::Random m_random;
};
