#pragma once
// A short line over everything, for what a tap did when no window says so: "Lives are full", a
// pack bought, a reward earned. One per canvas, as "Canvas/Notice"; a new line replaces the one
// shown and starts its time again.
#include "platform/behaviour.h"

#include <string>

namespace platform {
class Engine;
}

class Notice final : public platform::Behaviour {
public:
    float showFor = 2.2f;  // seconds, then it fades out over the last fifth
    platform::Ref<platform::Object> label;  // a Text
    float restY = -300;    // reference pixels from the canvas's middle, below the windows' panels
    float lowestY = -440;  // as far down as it goes to stay clear of a tall panel

    // Shows the line on the scene's notice; nothing when the scene has none.
    static void show(platform::Engine& engine, const std::string& line);
    const std::string& shown() const { return m_line; }

private:
    void update() override;
    void say(const std::string& line);
    float halfHeight() const;
    std::string m_line;
    double m_until = 0;  // game time
};
