#pragma once
// The lives countdown beside the lives on the map: a life comes back every TotalTimeForRestLife
// seconds up to the cap, also while the game is closed. Absences are settled from the time of
// leaving (InitScript::DateOfExit) against the platform clock; while the game runs only game time
// counts, and the counter asks to be woken when the figure it shows next changes. At full lives no countdown is set and the time of leaving follows the clock, so the first
// life spent always takes the whole time to come back.
//
// The clock is the device's and can be set either way. An absence is never negative (a clock set
// back gives no time at all, and takes none of the countdown already run), and every life an
// absence has earned is credited, never more than the cap.
#include "platform/behaviour.h"

#include <string>

namespace platform {
struct DateTime;
}

class LIFESAddCounter final : public platform::Behaviour {
public:
    // The text the countdown is written in; none: the counter's own object's.
    platform::Ref<platform::Object> text;
    static constexpr float kLifeSeconds = 900;
    float TotalTimeForRestLife = kLifeSeconds;
    bool startTimer = false;

    // Settles the time since the player left; true when lives are still missing and the countdown
    // must run.
    bool CheckPassedTime();
    // Runs the countdown on by `tick` seconds and credits a life when it runs out.
    void TimeCount(float tick);
    void ResetTimer();

    // The countdown's last second is the life: a life is credited once a second or less is left.
    static constexpr float kCreditAt = 1;
    struct Settled {
        int lives = 0;
        float restLifeTimer = 0;  // 0 when lives are full: no countdown is set
        bool running = false;
    };
    // What an absence of `away` seconds leaves: lives below the cap, a countdown of restLifeTimer
    // (0 or less: none set yet). Lives at or above the cap are left as they are.
    static Settled settle(int lives, int cap, float restLifeTimer, double away, float totalTimeForRestLife);
    // "MM:SS" of a countdown.
    static std::string countdownText(float seconds);
    // Seconds from a stored time of leaving to `now`; 0 when it cannot be read.
    static double secondsAway(const std::string& left, const platform::DateTime& now);

private:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    // Seconds from the time of leaving to now; a time of leaving that is unset or unreadable is now.
    double secondsAway();
    // The run's time the countdown was last run to: it runs by the game's time (which a window that
    // slept between two frames moves on at once, not by one frame's length), on the run's clock,
    // which a new scene does not set back.
    double m_countedTo = 0;
    bool m_counted = false;
};
