#pragma once
// A decorative baby panda. Scenes and animation events drive it: it can drop in from above and
// land with a squash, blink now and then, cheer at a win and sob at a loss until moves come back.
#include "platform/behaviour.h"
#include "platform/random.h"

#include <string>
#include <vector>

class BabyPanda final : public platform::Behaviour {
public:
    std::vector<std::string> Normals, Wins, Loss;  // frames
    bool IsNormal = true;

    // 1 presses it flat and lets it spring up, 0 drops it in first; anything else does nothing.
    void DropBaby(int n);
    void PlayAnimWin();
    void PlayAnimLose();
    void PlayAnimNormal();

private:
    void awake() override;
    void onStart() override;
    platform::Routine drop();
    platform::Routine press();
    platform::Routine normal();
    platform::Routine win();
    platform::Routine lose();
    platform::Routine show(bool won);
    void play(platform::Routine routine);
    platform::RoutineId m_running;
    platform::Random m_random;
};
