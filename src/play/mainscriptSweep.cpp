// The play controller's sweep of detached bubbles: everything no anchor reaches any more falls, and
// goal items fly to the goal instead.
#include "play/mainscript.h"

#include "bubble/ball.h"
#include "creatures/ThunderParticleMove.h"
#include "level/ColorBallScript.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <algorithm>

namespace {
// A sweep repeats after a falling fire or thunder bubble blasts; a board has at most 770 bubbles,
// so this many rounds can only mean a fault.
constexpr int kMaxSweepRounds = 800;

// A bubble touching the ceiling hangs even with no neighbour left; only a Vertical level's goal
// bubbles there (special) leave the board when they are alone.
bool hangsFromLine(const ball& b) {
    return b.isTopBorder && LevelData::mode != ModeGame::Rounded && !b.ballSpecial();
}
} // namespace

void mainscript::connectNearBallsGlobalNew() {
    if (!creatorBall) return;
    // Only neighbour lists change here, never the board's list.
    for (ball* p : platform::live(creatorBall->CreatedBalls)) {
        if (p->object().layer() != layers::Popped) continue;
        for (ball* n : platform::live(p->nearBalls)) {
            if (n == p) continue;
            std::erase(n->nearBalls, platform::ref(p));
            n->countNEarBalls = static_cast<int>(n->nearBalls.size());
        }
        p->nearBalls.clear();
    }
}

void mainscript::destroyAloneBall() {
    ::creatorBall* builder = creatorBall.get();
    if (!builder) return;
    for (int round = 0; round < kMaxSweepRounds; ++round) {
        connectNearBallsGlobalNew();
        arraycounter = 0;
        controlArray.clear();
        std::erase_if(builder->CreatedBalls, [](const platform::Ref<ball>& b) { return !b; });
        colorBalls.clear();
        connectedBalls.clear();
        if (LevelData::mode == ModeGame::Rounded) {
            if (ball* centre = centerBall.get()) {
                centre->GetConnectedBalls();
                auto isCentre = [](const platform::Ref<ball>& b) {
                    ColorBallScript* look = b ? b->appearance() : nullptr;
                    return look && look->mainColor == BallColor::centerball;
                };
                if (auto it = std::find_if(connectedBalls.begin(), connectedBalls.end(), isCentre); it != connectedBalls.end())
                    connectedBalls.erase(it);
                if (auto it = std::find_if(colorBalls.begin(), colorBalls.end(), isCentre); it != colorBalls.end())
                    colorBalls.erase(it);
            }
        }
        std::vector<platform::Ref<ball>> dropList;
        dropList.reserve(builder->CreatedBalls.size() + colorBalls.size());
        if (!topBorderBalls.empty()) {
            connectedBalls.clear();
            for (ball* b : platform::live(builder->CreatedBalls)) b->connectTopBalls = false;
            for (ball* anchor : platform::live(topBorderBalls).snapshot()) {
                if (anchor->Destroyed()) continue;
                anchor->connectTopBalls = true;
                anchor->connectNearTopBalls();
            }
            // The drop list as marks: looking each bubble up in the list itself is quadratic on a full board.
            const std::uint64_t pass = ++ball::sweepPasses;
            for (ball* c : platform::live(colorBalls)) c->listedInPass = pass;
            for (ball* c : platform::live(builder->CreatedBalls)) {
                if (c->listedInPass == pass) continue;
                if (!c->connectTopBalls || (c->BallDropWhenNoBallAround() && !hangsFromLine(*c))) {
                    colorBalls.push_back(platform::ref(c));
                    c->listedInPass = pass;
                }
            }
        }
        for (auto it = colorBalls.rbegin(); it != colorBalls.rend(); ++it) {
            ball* b = it->get();
            if (!b) continue;
            if (auto* box = b->object().get<platform::BoxCollider>()) box->setEnabled(false);
            dropList.push_back(*it);
        }
        std::erase_if(colorBalls, [](const platform::Ref<ball>& b) { return !b; });
        if (dropList.empty()) break;
        // A falling bubble is retagged "Ball", so the first blaster is picked before the drop.
        ball* blaster = nullptr;
        for (ball* b : platform::live(dropList))
            if (b->object().hasTag("thunder") || b->object().hasTag("fire")) {
                blaster = b;
                break;
            }
        const bool thunder = blaster && blaster->object().hasTag("thunder");
        destroy(dropList);
        if (!blaster) break;
        if (thunder) {
            ThunderParticleMove::startIn(engine(), blaster->object().position().y);
            blaster->DestroyGridThunderBall();
        } else {
            blaster->object().sendMessage("DestroyGridFireBall");
        }
    }
    dropingDown = false;
    if (LevelData::mode == ModeGame::Rounded) CheckBallsBorderCross();
    else builder->MoveLevelDown();
    GetColorsInGame();
    SetColorsForNewBall();
}

void mainscript::destroy(const std::vector<platform::Ref<ball>>& list) {
    // Taken off the board's list in one pass at the end: one search per bubble is quadratic when
    // the whole board falls, and nothing below reads the list.
    const std::uint64_t pass = ++ball::sweepPasses;
    bool anyGone = false;
    auto takeOff = [&](ball* g) {
        g->goneInPass = pass;
        anyGone = true;
    };
    for (ball* g : platform::live(list).snapshot()) {
        if (g->ballSpecial()) {
            g->FlyToTarget();
            takeOff(g);
            TargetCounter += 1;
            WriteTargetText();
            if (LevelData::mode == ModeGame::Animals || LevelData::mode == ModeGame::Rounded)
                CreateCharacterFall(g->object().position());
            continue;
        }
        if (ball::isBubbleName(g->object())) g->object().setLayer(layers::Popped);
        if (!g->Destroyed()) {
            g->StartFall();
            takeOff(g);
        }
    }
    if (creatorBall && anyGone)
        std::erase_if(creatorBall->CreatedBalls, [pass](const platform::Ref<ball>& b) { return b && b->goneInPass == pass; });
    CheckFreeChicken();
}

void mainscript::destroy(ball& single) {
    if (ball::isBubbleName(single.object())) single.object().setLayer(layers::Popped);
    single.setDestroyed(true);
    single.growUp();
}

void mainscript::CheckBallsBorderCross() {
    if (platform::Object* container = Balls.get())
        for (platform::Object* o : std::vector<platform::Object*>(container->children()))
            if (ball* b = o->get<ball>()) b->CheckBallCrossedBorder();
}
