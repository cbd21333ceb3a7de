#pragma once
// The level-start window's stars: on the object above the map's level buttons, it shows in the
// window the stars the chosen level has won (read from its button).
#include "platform/behaviour.h"
#include "platform/ref.h"

#include <vector>

class MapLevel;

class StarWindowPlayShow final : public platform::Behaviour {
public:
    // Scene settings: the window's three stars (any may be none).
    platform::Ref<platform::Object> star1, star2, star3;
    // The level buttons below this object in child order, found when it starts.
    std::vector<platform::Ref<MapLevel>> Levels;

    void HideAllStar();
    // The stars of Levels[index]: the first when it has won more than 0, the second more than 1,
    // the third more than 2. An index with no button shows none.
    void ShowStar(int index);

private:
    void onStart() override;
    void findLevels();
};
