#pragma once
// The tutorial window: the first levels and the levels that bring something new explain it once;
// on every other level the window steps aside at once.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class Tutorial final : public platform::Behaviour {
public:
    std::vector<std::string> labels;    // one per page
    std::vector<std::string> pictures;  // one per page
    platform::Ref<platform::Object> label;    // a Text
    platform::Ref<platform::Object> picture;  // an ImageWidget

    // The page of a level, or -1 when the level has none.
    static int pageOf(int level);

private:
    void onStart() override;
};
