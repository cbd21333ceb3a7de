#include "launcher/bouncer.h"

#include "bubble/ball.h"

void bouncer::Initialize() {}
void bouncer::bounceToCatapult(platform::Vec3) {}
void bouncer::newBall() {
    if (ball* b = object().get<ball>()) b->newBall = true;
}
void bouncer::dropDown() {}
