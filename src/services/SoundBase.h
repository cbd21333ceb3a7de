#pragma once
// The sound player: the game's sound effects by number, and the swish and combo series.
#include "platform/behaviour.h"

#include <string>
#include <vector>

class SoundBase final : public platform::Behaviour {
public:
    static thread_local SoundBase* Instance;
    // Clip names of the sound library, by role.
    std::string click = "click", bug = "bug", bugDissapier = "bugLeaving", pops = "pop1", boiling = "boiling",
                hit = "hit", kreakWheel = "creakingWheel", spark = "spark", winSound = "win", gameOver = "gameOver",
                scoringStar = "star", scoring = "scoring", alert = "alert", aplauds = "applause",
                OutOfMoves = "outOfMoves", Boom = "boom", black_hole = "blackHole", coins = "coins",
                coinsDrop = "coinsDropping";
    std::vector<std::string> combo{"combo1", "combo2", "combo3", "combo4", "combo5", "combo6"};
    std::vector<std::string> swish{"swish1", "swish2"};
    float volume = 1;

    void PlayOneShotSound(int index);
    void PlayOneShotSwish(int index);
    void PlayOneShotCombo(int index);
    // The clip sound number `index` plays (empty for "replay the current clip").
    std::string clipFor(int index) const;

private:
    void awake() override;
    void onDestroy() override;
    void play(const std::string& clip);
    std::string m_current;
};
