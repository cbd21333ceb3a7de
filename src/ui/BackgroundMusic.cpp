/*
 * Sets volume and looping before playback begins; a volume never stored counts as full, 1.
 */
#include "ui/BackgroundMusic.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/store.h"

void BackgroundMusic::onStart() {
    auto* source = object().get<platform::AudioSource>();
    if (!source) return;
    source->volume = engine().store().getFloat("Music", 1);
    source->loop = true;
    source->play();
}
