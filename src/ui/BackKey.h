#pragma once
#include "platform/behaviour.h"
#include "platform/ref.h"
#include "platform/widget.h"

// Escape and the phone's back key in a scene: the window on top closes first; with none shown
// the pause window opens during play.
// Escape and the keys of the window in front: the arrows move between its buttons, Return or Space
// presses the one chosen (the first press of an arrow or of Return chooses the first).
class BackKey final : public platform::Behaviour {
public:
    void Back();
    // The pause button: the pause window, during play with no other window shown.
    void OpenPause();

private:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void choose(platform::Button* button);
    platform::Ref<platform::Object> m_window;
    platform::Ref<platform::Button> m_chosen;
};
