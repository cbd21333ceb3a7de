#pragma once
// A stored on/off switch (a float key, 1 on and 0 off) with its picture, and the sound players that
// follow such a key's volume.
#include "platform/behaviour.h"
#include "platform/event.h"

#include <string>

class PlayerPrefsFloatToggle final : public platform::Behaviour {
public:
    // Raised after any switch changed its key.
    static platform::Event<>& onToggle();

    std::string toggleName;
    bool defaultValue = true;
    platform::Ref<platform::Object> image;  // the switch's picture (an ImageWidget)
    std::string normalSprite, greySprite;

    void Toggle();

private:
    void onStart() override;
    void show(bool on);
};

class AudioSourcePlayerPrefsTrigger final : public platform::Behaviour {
public:
    std::string triggerName;
    platform::Ref<platform::Object> audioSource;  // the object with the AudioSource

private:
    void onStart() override;
    void onDestroy() override;
    void follow();
    platform::Connection m_toggled;
};
