#pragma once
// A pot at the bottom of the play field. It catches the bubbles that fall into it and pays
// score x doubleScore for each, so its bonus doubles while a combo of six or more lasts.
#include "platform/behaviour.h"
#include "platform/resources.h"

namespace platform {
class Text;
}

class Pot final : public platform::Behaviour {
public:
    int score = 0;
    platform::Template splash;
    platform::Vec3 splashAt;                 // where a splash sits under `bottom`
    platform::Ref<platform::Text> label;     // shows the bonus it pays now
    platform::Ref<platform::Object> bottom;  // where splashes are placed

    int bonus() const;

private:
    void update() override;
    void onContact(const platform::Contact& contact) override;
    platform::Routine squash();
    platform::RoutineId m_squash;
};
