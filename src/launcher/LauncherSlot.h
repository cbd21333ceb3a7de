#pragma once
// The per-frame rules of a launcher slot, chosen by the slot's name. The slot object also carries
// a Grid, whose `busy` is the bubble it holds:
//   "boxCatapult"  the current bubble, the one the next shot fires;
//   "boxSecond"    the next bubble, waiting beside the cannon; refilled, one unit of the level's
//                  allowance each, whenever it is empty;
//   "boxFirst"     lets go of its bubble once it is more than 2 units away.
#include "platform/behaviour.h"
#include "platform/event.h"

class ball;
class Grid;
class GamePlay;

class LauncherSlot final : public platform::Behaviour {
public:
    // The bubbles in the current and the next slot of the play scene, or none.
    static ball* currentBall();
    static ball* waitingBall();

private:
    void onStart() override;
    void update() override;
    void onDestroy() override;
    void pullFromNext(Grid& self);
    void refill(Grid& self);
    void handOverAtWin();

    platform::Ref<GamePlay> m_status;
    platform::Subscription m_win;
};
