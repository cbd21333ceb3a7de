#pragma once
// The tutorial window: the first levels and the levels that bring something new explain it once;
// on every other level the window steps aside at once. The level that brings a boost also gives
// the player one of it, the first time its page opens.
#include "play/BoostType.h"
#include "platform/behaviour.h"

#include <string>
#include <vector>

namespace platform {
class Engine;
}

class Tutorial final : public platform::Behaviour {
public:
    // Whether a level's page opens by itself when the level starts. Set by the command line for a
    // window started for play; tools, the bot and scripts play on without it.
    static thread_local bool opensInPlay;

    std::vector<std::string> labels;    // one per page
    std::vector<std::string> pictures;  // one per page
    platform::Ref<platform::Object> label;    // a Text
    platform::Ref<platform::Object> picture;  // an ImageWidget

    // The page of a shipped level, or -1 when the level has none.
    static int pageOf(int level);
    // The boost a shipped level introduces (and gives once), or None.
    static BoostType giftOf(int level);
    // Pages and gifts belong to the shipped levels: a designer's folder (--levels DIR) numbers
    // other levels, and a Vertical level 5 there must not open the page of the shipped Rounded one.
    static int pageOf(platform::Engine& engine, int level);
    // The stored mark of a page shown to this player: "Tutorial" + level.
    static std::string seenKey(int level);
    // Opens the level's page over the play scene if the player has not seen it: the status
    // becomes Tutorial until the page is closed, the page is marked seen and its boost given.
    // False when nothing opened.
    static bool openIfNew(platform::Engine& engine, int level);

    // The page's picture is the lesson's own board as it stands on the screen, drawn small; a
    // boost's page adds the boost on its corner.
    void drawBoard(const std::string& corner);

private:
    void onStart() override;
};
