/*
 * Makes bubbles from one template and keeps a reference to each until it is destroyed or the
 * registry is reset. The initializer creates the registry on an object kept across scenes if there
 * is none yet, then hands it the template and resets it, so a new scene starts without leftover
 * bubbles. GetBall needs that template in place first.
 */
#include "level/BallMeshRegister.h"

#include "platform/runValue.h"
#include "bubble/ball.h"
#include "level/field.h"
#include "platform/engine.h"

#include <algorithm>

void BallMeshRegister::awake() {
    if (!instance) instance = this;
}

void BallMeshRegister::onDestroy() {
    if (instance == this) instance = nullptr;
}

::ball* BallMeshRegister::GetBall() {
    platform::Object* o = engine().instantiate(ball, {-999, -999, 0}, &object());
    if (!o) return nullptr;
    ::ball* b = o->get<::ball>();
    if (!b) {
        engine().log("the bubble template \"" + ball.name + "\" has no bubble behaviour");
        engine().remove(*o);
        return nullptr;
    }
    CreatedBalls.push_back(platform::ref(b));
    ++currentBall;

    const platform::Input& in = engine().input();
    // Runs once after each Reset. The pitch is kept in originScale because scaleBall is
    // overwritten below with the final scale, so sizes do not build up from one bubble to the
    // next.
    if (!isFirstScale) {
        // The lattice's pitch: the field's width, whatever the window's shape.
        scaleBall = 2 * field::kHalfWidth / 12;
        isFirstScale = true;
        originScale = scaleBall;
    }
    o->setLocalScale(1);
    screenWidth = in.screenWidth();
    // With a pitch of 0.7, a face 1 wide and a screen 1080 wide, d is 0.8, the scale 0.71 and the
    // search radius 0.76; from 1500 up they are 0.82, 0.73 and 0.78.
    const float d = originScale + (screenWidth < 1500 ? 0.1f : 0.12f);
    increaseRadius = 0.05f;
    const float s = d / spriteWorldWidth - 0.09f;
    o->setLocalScale({s, s, s});
    scaleBall = s;
    radiusSearch = std::min(s + 0.05f, 0.8f);
    o->setLocalRotation(0);
    b->Initialize();
    o->setName("ball_" + std::to_string(currentBall));
    return b;
}

void BallMeshRegister::DestroyBall(::ball& bubble) {
    std::erase(CreatedBalls, platform::ref(bubble));
    engine().remove(bubble.object());
}

void BallMeshRegister::Reset() {
    currentBall = 0;
    isFirstScale = false;
    for (::ball* b : platform::live(CreatedBalls)) engine().remove(b->object());
    CreatedBalls.clear();
}

void BallMeshRegisterInitializer::awake() {
    if (!BallMeshRegister::instance) {
        platform::Object& root = engine().create("------Ball_Create------");
        engine().keepAcrossScenes(root);
        root.add<BallMeshRegister>();
    }
    BallMeshRegister::instance->SetBallObject(box);
    BallMeshRegister::instance->Reset();
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local BallMeshRegister* BallMeshRegister::instance =
    platform::runValue<BallMeshRegister*>(nullptr, []() -> auto& { return instance; });
thread_local bool BallMeshRegister::isFirstScale =
    platform::runValue<bool>(false, []() -> auto& { return isFirstScale; });
