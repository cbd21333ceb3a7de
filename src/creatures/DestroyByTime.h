#pragma once
// Removes its object a while after it starts, or, with hideObject, switches it off every
// destroyTime seconds so a pooled copy can be used again.
#include "platform/behaviour.h"

class DestroyByTime final : public platform::Behaviour {
public:
    bool hideObject = false;
    float destroyTime = 3;
    float elapsedTime = 0;

    void SetTime(float seconds) { destroyTime = seconds; }

private:
    void onStart() override;
    void fixedUpdate() override;
};
