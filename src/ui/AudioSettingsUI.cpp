/*
 * Each time a switch is enabled, reads the setting its object's name selects and shows the mark
 * only at 0; a setting never stored reads as 1, on.
 */
#include "ui/AudioSettingsUI.h"

#include "platform/engine.h"
#include "platform/store.h"

#include <string>

void AudioSettingsUI::onEnable() {
    platform::Object* mark = object().child(0);
    if (!mark) return;
    const platform::Store& store = engine().store();
    const std::string& name = object().name();
    if (name == "SoundOff") mark->setActive(store.getFloat("Sound", 1) == 0);
    else if (name == "MusicOff") mark->setActive(store.getFloat("Music", 1) == 0);
    else if (name == "SymbolsOff") mark->setActive(store.getInt("Symbols", 1) == 0);
}
