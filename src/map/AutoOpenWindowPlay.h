#pragma once
// On the map's character: once the character has walked to the newest level after a level was
// played, that level's start window opens by itself.
#include "platform/behaviour.h"

class AutoOpenWindowPlay final : public platform::Behaviour {
public:
    // False at launch: the map has not placed the character yet in this run, so the first visit
    // places it without a walk and opens nothing.
    static thread_local bool openApp;

    platform::Vec2 target;
    int currentLevel = 1;
    bool isUpdate = false;
    bool preventUpdate = false;

    void SetPositionTarget(platform::Vec2 position, int level);
    // Opens the level-start window for currentLevel now.
    void ManualOpenWindowPlay();
    void PreventAutoOpen() { preventUpdate = true; }

private:
    void update() override;
};
