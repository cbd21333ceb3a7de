#pragma once
// The launcher's swap control: sits on the object "Change" beside its widget button (a
// platform::Button on the same object) and swaps the two launcher bubbles when pressed.
#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/widget.h"

class Button final : public platform::Behaviour {
public:
    // Held down, and for a moment after: while set no shot leaves and the aim line does not start,
    // so lifting the finger off the control never fires the bubble it has just swapped in.
    static thread_local bool OverSwitch;

    // A window that takes the player's attention is shown under "Canvas".
    static bool IsAnyWindowOpen();

    void OnPress();
    void OnRelease();

private:
    void awake() override;
    void onDestroy() override;
    platform::Routine clearOverSwitch();

    platform::Ref<platform::Button> m_widget;
    platform::Subscription m_press, m_release;
    platform::RoutineId m_clear;
};
