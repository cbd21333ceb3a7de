#pragma once
// The play backdrop by level: a new picture every five levels, the cycle of four starting again
// every twenty levels.
#include "platform/behaviour.h"
#include "platform/render.h"

#include <string>
#include <vector>

class BackGroundChange final : public platform::Behaviour {
public:
    static constexpr int maxStageBackGround = 20;
    std::vector<std::string> backgrounds;  // at least four sprites
    // Pictures beside the field that go with each backdrop: each side shows its list's picture.
    struct Side {
        platform::Ref<platform::SpriteRenderer> sprite;
        std::vector<std::string> pictures;
    };
    std::vector<Side> sides;
    // Which picture level n shows (an index into backgrounds).
    static int pictureFor(int level);

private:
    void awake() override;
    void onStart() override;
    void show();
};
