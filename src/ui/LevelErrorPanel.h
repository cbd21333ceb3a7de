#pragma once
// A level that cannot be read is never played: once the board builder has given up, this shows
// the window "MenuLevelError" with the level, the file, the line and the reason, and keeps the
// game blocked so that no shot leaves the launcher. Its Back button goes back (the back handler:
// the level map once it exists; with none the game ends).
#include "platform/behaviour.h"
#include "platform/ref.h"

#include <string>

class LevelErrorPanel final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> window;  // set by the scene: shown when the level failed
    platform::Ref<platform::Object> title;    // its texts: which level,
    platform::Ref<platform::Object> message;  // and what went wrong
    // Breaks a message into lines of at most `width` characters, after a space or a '/' where it can.
    static std::string wrap(const std::string& text, std::size_t width);

private:
    void update() override;
};
