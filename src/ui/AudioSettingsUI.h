#pragma once
#include "platform/behaviour.h"

// The settings switches' look: the first child (the "off" mark) shows while the setting named
// by the object ("SoundOff", "MusicOff", "SymbolsOff") is off.
class AudioSettingsUI final : public platform::Behaviour {
private:
    void onEnable() override;
};
