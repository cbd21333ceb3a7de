#pragma once
// The rain over the play field during long combos: a full-screen picture that repeats and scrolls
// down at `speed` picture heights a second. The picture is drawn as a column of tiles (`tiles`,
// children of the rain, each `tileHeight` tall) that shift by the scroll and wrap around.
#include "platform/behaviour.h"

#include <vector>

class Rain final : public platform::Behaviour {
public:
    float speed = 1;
    float tileHeight = 1;
    std::vector<platform::Ref<platform::Object>> tiles;

    // How far the picture has scrolled, in picture heights (0 to 1).
    float offset() const { return m_offset; }

private:
    void onEnable() override;
    void fixedUpdate() override;
    void place();
    float m_offset = 0;
};
