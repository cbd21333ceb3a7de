#pragma once
// Small pieces of the interface: level captions, a picture that copies another, a reward icon, a
// timed hide, a store reset button, a looping frame animation and a particle effect's sounds.
#include "platform/behaviour.h"

#include <string>
#include <vector>

// "LEVEL " and the chosen level, written once when it starts.
class LevelNameGetter final : public platform::Behaviour {
private:
    void onStart() override;
};

// "LEVEL {0}" with the chosen level, written each time it is shown.
class LoadLevelCurrent final : public platform::Behaviour {
public:
    std::string format = "LEVEL {0}";

private:
    void onEnable() override;
};

// On the window after the last level, counted each time it is shown: "N of M stars" on its child
// "Stars" over every level there is, and its gold stars "Star1".."Star3" in the tally's share
// (three only for every star of every level).
class GameTally final : public platform::Behaviour {
private:
    void onEnable() override;
};

// Copies another object's sprite onto `follower` every frame.
class SpriteFollower final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> source, follower;

private:
    void update() override;
};

// Shows entry i of `sprites` on its own image or sprite when told i.
class RewardIcon final : public platform::Behaviour {
public:
    std::vector<std::string> sprites;
    void SetIconSprite(int i);
};

// Switches its object off `AutoTime` seconds after each time it is switched on.
class AutoDestroy final : public platform::Behaviour {
public:
    float AutoTime = 3;

private:
    void onEnable() override;
    platform::Routine hideLater();
};

// A button's handler that erases the whole store.
class PlayerPrefsTools final : public platform::Behaviour {
public:
    void DeleteAll();
};

// Steps through `SmallPandaAnimation` every 0.05 s on its sprite and image; after the last frame
// it starts over after a random rest of 0.1 to 1 s. Stops at a step where `CanAnimation` is off.
class PlayAnimation final : public platform::Behaviour {
public:
    std::vector<std::string> SmallPandaAnimation;
    bool CanAnimation = true;
    void Anim();
    int frame() const { return m_frame; }

private:
    void onStart() override;
    platform::Routine run();
    void show();
    int m_frame = 0;
    platform::RoutineId m_running{};
};

// A particle effect's sounds on the main player: a hit when a particle strikes something, swish 0
// when the effect has died away.
class SoundParticle final : public platform::Behaviour {
public:
    void OnParticleCollision();
    void OnParticleSystemStopped();

private:
    void update() override;
    bool m_wasPlaying = false;
};
