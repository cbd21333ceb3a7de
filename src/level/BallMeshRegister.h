#pragma once
// The registry of every bubble object in existence, kept across scenes. It hands out new bubbles
// and fixes their on-screen size from the screen width, and with it the neighbour search radius.
#include "platform/behaviour.h"
#include "platform/resources.h"

#include <vector>

class ball;

class BallMeshRegister final : public platform::Behaviour {
public:
    static thread_local BallMeshRegister* instance;
    static thread_local bool isFirstScale;
    static constexpr int numberBallCreateBegin = 150;

    std::vector<platform::Ref<::ball>> CreatedBalls;
    float scaleBall = 0;
    platform::Template ball;
    int currentBall = 0;
    int screenWidth = 0;
    float increaseRadius = -0.03f;
    float radiusSearch = 0.5f;
    float originScale = 0;
    // Width of the bubble face in world units at scale 1 (the content draws faces 1 unit wide).
    float spriteWorldWidth = 1.0f;

    // A new bubble from the template, sized for the screen, initialised, named "ball_N".
    ::ball* GetBall();
    void DestroyBall(::ball& bubble);
    void Reset();
    void SetBallObject(platform::Template prefab) { ball = std::move(prefab); }

private:
    void awake() override;
    void onDestroy() override;
};

// Placed in the play scene: makes the registry on its first start, hands it the bubble template
// and resets it.
class BallMeshRegisterInitializer final : public platform::Behaviour {
public:
    platform::Template box;

private:
    void awake() override;
};
