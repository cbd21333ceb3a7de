#pragma once
// Fits the play field into the screen: the whole field, with its proportions, inside the part of the
// screen clear of notches. A screen wider than the field shows the backdrop beside it; a taller one
// zooms out to keep its width, the launcher staying on the bottom edge, and shows more above the
// field: what hangs from the top of the view (the board's highest place, the end of the aim line)
// is raised by that much. Nothing else in the world changes with the screen, so a window resized in
// play shows what a level started at that size would.
#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/ref.h"

#include <vector>

class PlayFieldFit final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> backdrop;  // scaled to cover the view
    platform::Vec2 backdropSize{1, 1};         // the backdrop sprite's world size at scale 1
    // The field, in world units: its half width and half height, and its centre.
    float fieldHalfWidth = 3.375f, fieldHalfHeight = 6, fieldCentreY = 0.5f;
    // Objects raised by the room above the field, at their heights for a 9:16 screen.
    struct Raised {
        platform::Ref<platform::Object> object;
        float y = 0;
    };
    std::vector<Raised> raised;
    // World units between the field's top and the top of the part of the screen clear of notches.
    float roomAbove() const { return m_roomAbove; }

    void Fit();

private:
    void awake() override { Fit(); }
    void onStart() override { Fit(); }  // the scene has set the backdrop by then
    void update() override;
    platform::Rect m_safe;
    int m_width = 0, m_height = 0;
    float m_roomAbove = 0;
};
