/*
 * Keeps on/off switches in the store as floats and lets sound players follow them. A toggle writes
 * its key and then raises one event that the switches share; a trigger answers by reading its own
 * key again, whichever switch was pressed.
 */
#include "ui/PlayerPrefsFloatToggle.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "services/SoundBase.h"

platform::Event<>& PlayerPrefsFloatToggle::onToggle() {
    thread_local platform::Event<> event;
    return event;
}

void PlayerPrefsFloatToggle::show(bool on) {
    if (platform::Object* o = image.get())
        if (auto* picture = o->get<platform::ImageWidget>()) picture->sprite = on ? normalSprite : greySprite;
}

void PlayerPrefsFloatToggle::onStart() {
    platform::Object* o = image.get();
    // The sprite found at the start becomes the "on" picture, so it must be read before show() can
    // put the grey one in its place.
    if (auto* picture = o ? o->get<platform::ImageWidget>() : nullptr) normalSprite = picture->sprite;
    platform::Store& store = engine().store();
    if (!store.has(toggleName) && defaultValue) store.setFloat(toggleName, 1);
    show(store.getFloat(toggleName) > 0);
}

void PlayerPrefsFloatToggle::Toggle() {
    platform::Store& store = engine().store();
    const bool wasOff = store.getFloat(toggleName) <= 0;
    show(wasOff);
    // Stored before the event is raised, because the listeners take the new value from the store.
    store.setFloat(toggleName, wasOff ? 1 : 0);
    store.flush();
    onToggle().raise();
    if (object().name() == "Sound" && SoundBase::Instance) SoundBase::Instance->volume = wasOff ? 1 : 0;
}

void AudioSourcePlayerPrefsTrigger::onStart() {
    follow();
    const platform::Ref<AudioSourcePlayerPrefsTrigger> self = platform::ref(this);
    // The handler holds a reference and not `this`, so it does nothing once the trigger is gone.
    m_toggled = PlayerPrefsFloatToggle::onToggle().connect([self] {
        if (AudioSourcePlayerPrefsTrigger* t = self.get()) t->follow();
    });
}

void AudioSourcePlayerPrefsTrigger::onDestroy() { m_toggled.end(); }

void AudioSourcePlayerPrefsTrigger::follow() {
    platform::Object* o = audioSource.get();
    if (auto* source = o ? o->get<platform::AudioSource>() : nullptr) source->setVolume(engine().store().getFloat(triggerName));
}
