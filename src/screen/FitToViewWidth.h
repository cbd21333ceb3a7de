#pragma once
// Keeps world pieces laid out for a 9:16 screen (the pots in the bottom right corner) inside a
// narrower view: each piece's x and scale are its own times the view's half width over the one it
// was placed for, never more than its own. A label that goes with a piece keeps its place on it.
#include "platform/behaviour.h"
#include "platform/ref.h"

#include <vector>

class FloatingLabel;

class FitToViewWidth final : public platform::Behaviour {
public:
    // The view's half width the pieces were placed for: a half height of 6 at 9:16.
    float referenceHalfWidth = 3.375f;
    struct Piece {
        platform::Ref<platform::Object> object;
        platform::Vec3 at;  // its place for the reference width
        float scale = 1;
        platform::Ref<FloatingLabel> label;
        platform::Vec2 labelOffset;  // from the piece
    };
    std::vector<Piece> pieces;

    void Fit();

private:
    void onStart() override { Fit(); }
    void update() override;
    float m_halfWidth = 0;
};
