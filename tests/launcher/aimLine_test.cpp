// The cannon follows the finger within its limits; the aim line bounces off the side walls and
// predicts the free cell where the shot will stop.
#include "launcherScene.h"

#include "launcher/LinePoint.h"
#include "launcher/ShootFx.h"
#include "play/mainscript.h"
#include "platform/render.h"

#include <functional>

using testsupport::LauncherScene;
using platform::Vec2;

namespace {
constexpr float kAngleTolerance = 1e-3f;
constexpr float kDirectionTolerance = 1e-4f;

int shownDots(const DrawLine& line) {
    int n = 0;
    for (const auto* dots : {&line.pointers, &line.pointers2})
        for (const auto& dot : *dots)
            if (dot && dot->activeInHierarchy() && dot->get<platform::SpriteRenderer>()->enabled) ++n;
    return n;
}
} // namespace

struct HeadTurn {
    const char* name;
    float pointerDegrees;  // from straight up, positive to the left
    float headDegrees;
};
struct CannonAim : LauncherScene, ::testing::WithParamInterface<HeadTurn> {};

TEST_P(CannonAim, HeadTurnsTowardThePointerWithinItsLimitAndCarriesTheAimPoint) {
    openSettled(fullRow(3));
    aimAt(GetParam().pointerDegrees);
    platform::Object& head = object("Cannon/CannonHead");
    EXPECT_NEAR(head.localRotation(), GetParam().headDegrees, kAngleTolerance);
    EXPECT_TRUE(ShootFx::instance->isReadyShoot);
    // The shot flies from the mouth toward the aim point: that must be the head's direction.
    const Vec2 aim = (object("Cannon/CannonHead/MousePoint").position().xy() - DrawLine::waypoints[0]).normalized();
    const Vec2 expected = platform::rotated({0, 1}, GetParam().headDegrees);
    EXPECT_NEAR(aim.x, expected.x, kDirectionTolerance);
    EXPECT_NEAR(aim.y, expected.y, kDirectionTolerance);
}

INSTANTIATE_TEST_SUITE_P(Pointer, CannonAim,
                         ::testing::Values(HeadTurn{"StraightUp", 0, 0}, HeadTurn{"UpLeft", 30, 30},
                                           HeadTurn{"UpRight", -45, -45}, HeadTurn{"AtTheLimit", 65, 65},
                                           HeadTurn{"PastTheLimitLeft", 80, 65},
                                           HeadTurn{"PastTheLimitRight", -89, -65}),
                         [](const ::testing::TestParamInfo<HeadTurn>& p) { return std::string(p.param.name); });

struct WallBounce {
    const char* name;
    Vec2 incoming;
    Vec2 bounced;
    float side;  // -1 left wall, +1 right wall
};
struct AimBounce : LauncherScene, ::testing::WithParamInterface<WallBounce> {};

TEST_P(AimBounce, LineMirrorsOffTheWallItMeets) {
    const WallBounce& c = GetParam();
    openSettled(fullRow(3));
    const float degrees = std::atan2(-c.incoming.x, c.incoming.y) * platform::kRadToDeg;
    aimAt(degrees);
    const auto& w = DrawLine::waypoints;
    const Vec2 first = (w[1] - w[0]).normalized(), second = (w[2] - w[1]).normalized();
    EXPECT_NEAR(first.x, c.incoming.x, kDirectionTolerance);
    EXPECT_NEAR(first.y, c.incoming.y, kDirectionTolerance);
    EXPECT_NEAR(second.x, c.bounced.x, kDirectionTolerance);
    EXPECT_NEAR(second.y, c.bounced.y, kDirectionTolerance);
    // The bend is on the wall's inner face, at the lattice's edge.
    EXPECT_NEAR(w[1].x, c.side * 5.75f * creatorBall::Instance->box_width, 1e-3);
    EXPECT_GT(shownDots(*DrawLine::Instance), 20);
}

INSTANTIATE_TEST_SUITE_P(Walls, AimBounce,
                         ::testing::Values(WallBounce{"Left", {-0.6f, 0.8f}, {0.6f, 0.8f}, -1},
                                           WallBounce{"Right", {0.6f, 0.8f}, {-0.6f, 0.8f}, 1}),
                         [](const ::testing::TestParamInfo<WallBounce>& p) { return std::string(p.param.name); });

using AimLine = LauncherScene;

TEST_F(AimLine, GhostSitsInTheFreeCellWhereTheLineStopsAndStaysAfterTheRelease) {
    openSettled(fullRow(3));
    aimAt(0);
    platform::Object* target = creatorBall::Instance->targetBall.get();
    ASSERT_NE(target, nullptr);
    const Grid& landing = *target->get<Grid>();
    EXPECT_EQ(landing.x, 1);
    EXPECT_FALSE(landing.busy);
    const platform::Object& ghost = *creatorBall::Instance->ballGPS;
    EXPECT_EQ(ghost.position(), target->position());
    EXPECT_TRUE(current()->stopBallNearTarget);
    EXPECT_EQ(ghost.get<platform::SpriteRenderer>()->sprite, current()->appearance()->face()->sprite);

    // Following the finger: a little to the right, a cell further right.
    const int before = landing.y;
    aimAt(-6);
    ASSERT_NE(creatorBall::Instance->targetBall.get(), nullptr);
    EXPECT_GT(creatorBall::Instance->targetBall->get<Grid>()->y, before);

    const Vec2 released = ghost.position().xy();
    release(object("Cannon/CannonHead").position().xy() + Vec2{0, 3});
    frames(2);
    EXPECT_FALSE(ShootFx::instance->isReadyShoot);
    EXPECT_EQ(shownDots(*DrawLine::Instance), 0);
    EXPECT_EQ(ghost.position().xy(), released);
}

TEST_F(AimLine, ABounceShowsThreeDotsWhileTheMainLineRunsUpToTheBoard) {
    openSettled(fullRow(3));  // more than the second after which the later bounce dots fade
    auto seen = [](const platform::Ref<platform::Object>& dot) {
        const auto* sprite = dot->get<platform::SpriteRenderer>();
        return dot->activeInHierarchy() && sprite->enabled && sprite->color.a > 0;
    };
    aimAt(40);
    const DrawLine& line = *DrawLine::Instance;
    ASSERT_NE(DrawLine::waypoints[1], DrawLine::waypoints[2]) << "the line bends";
    float bounceReach = 0;
    int bounceSeen = 0;
    for (const auto& dot : line.pointers2)
        if (seen(dot)) {
            ++bounceSeen;
            // Where it was laid: from there it creeps on toward the next dot's place.
            const Vec2 laid = dot->get<LinePoint>()->startPoint;
            bounceReach = std::max(bounceReach, platform::distance(laid, DrawLine::waypoints[1]));
        }
    EXPECT_GE(bounceSeen, 1);
    EXPECT_LE(bounceSeen, 3);
    EXPECT_LE(bounceReach, 2 / DrawLine::kDotsPerUnit + 1e-3f);
    // The dots that fade still carry the landing scan on: the ghost is where the shot goes.
    EXPECT_NE(creatorBall::Instance->targetBall.get(), nullptr);

    aimAt(0);
    ASSERT_NE(line.positionScanBall, -1);
    EXPECT_FALSE(line.scanInBounce);
    EXPECT_TRUE(seen(line.pointers[std::size_t(line.positionScanBall) - 1])) << "shown up to the board";
}

// The landing scan on a line laid by hand over a known board.
struct ScanCase {
    const char* name;
    std::string rows;
    // Lays the waypoints, and may set an earlier prediction.
    std::function<void(LauncherScene&)> lay;
    int landingRow, landingCol;  // -1: the line meets nothing; -2: it meets the board, but no cell is free there
};
struct LandingScan : LauncherScene, ::testing::WithParamInterface<ScanCase> {};

TEST_P(LandingScan, PicksTheLandingCell) {
    const ScanCase& c = GetParam();
    openSettled(c.rows);
    c.lay(*this);
    creatorBall& builder = *creatorBall::Instance;
    DrawLine::Instance->GeneratePositionsPoints();
    platform::Object* target = builder.targetBall.get();
    if (c.landingRow == -1) {
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(DrawLine::Instance->positionScanBall, -1);
        EXPECT_EQ(builder.ballGPS->position().xy(), (Vec2{-999, -999}));
    } else if (c.landingRow == -2) {
        // Nor does a ghost of an earlier aim stay: the shot would be steered to it.
        EXPECT_NE(DrawLine::Instance->positionScanBall, -1);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(builder.ballGPS->position().xy(), (Vec2{-999, -999}));
    } else {
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->get<Grid>()->x, c.landingRow);
        EXPECT_EQ(target->get<Grid>()->y, c.landingCol);
    }
}

namespace {
void layLine(Vec2 from, Vec2 to) {
    DrawLine::waypoints = {from, to, to};
}
// Straight up past the water at (2, 5) (held up by a bubble at (1, 4)), close enough for the dots to touch it but not the line;
// the dot that touches the top row lies over the empty row 1.
void pastWater(LauncherScene& s) {
    const Vec2 water = s.cellAt(2, 5), top = s.cellAt(0, 5);
    const float x = water.x + 0.3f, hit = top.y - 0.3f;
    layLine({x, hit - 10 / DrawLine::kDotsPerUnit}, {x, top.y + 1});
}
// Dots 0 and 1 lie on the bubble in the cannon; the line ends before dot 2.
void intoTheCannon(LauncherScene&) {
    const Vec2 mouth = DrawLine::Instance->object().position().xy();
    layLine(mouth, mouth + Vec2{0, 1.5f / DrawLine::kDotsPerUnit});
}
// Dot 2 falls on the middle of an occupied cell; an earlier prediction elsewhere.
void ontoAnOccupiedCell(LauncherScene& s) {
    creatorBall::Instance->targetBall = platform::ref(s.cell(1, 2).object());
    const Vec2 bubble = s.cellAt(0, 5);
    layLine(bubble - Vec2{0, 2 / DrawLine::kDotsPerUnit}, bubble + Vec2{0, 1});
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Rules, LandingScan,
    ::testing::Values(
        ScanCase{"FirstTwoDotsNeverLand", LauncherScene::fullRow(3), intoTheCannon, -1, -1},
        ScanCase{"WaterIsLookedPast",
                 LauncherScene::fullRow(3) + "0 0 0 0 3 0 0 0 0 0 0\n" + "0 0 0 0 0 34 0 0 0 0 0\n", pastWater, 1, 5},
        ScanCase{"OccupiedCellShowsNoLanding", LauncherScene::fullRow(3), ontoAnOccupiedCell, -2, -2}),
    [](const ::testing::TestParamInfo<ScanCase>& p) { return std::string(p.param.name); });

TEST_F(AimLine, PoppedBubblesLeaveTheLineAtOnce) {
    // Two reds hang under the middle of a blue row, straight above the cannon; a red shot joins them.
    openSettled(fullRow(1) + row("0 0 0 0 3 3 0 0 0 0 0"));
    current()->appearance()->SetColor(int(BallColor::red));
    aimAt(0);
    ASSERT_NE(creatorBall::Instance->targetBall.get(), nullptr);
    ASSERT_EQ(creatorBall::Instance->targetBall->get<Grid>()->x, 2) << "under the reds";
    const platform::Ref<ball> red = cell(1, 4).busy;
    ASSERT_TRUE(red);
    release(object("Cannon/CannonHead").position().xy() + Vec2{0, 3});
    const int popped = ball::poppedTotal;
    for (int i = 0; i < 120 && ball::poppedTotal == popped; ++i) frames(1);
    ASSERT_EQ(ball::poppedTotal, popped + 3);
    // While they still swell and burst, the next aim already runs through where they hung.
    for (int i = 0; i < 30 && !(current() && current()->newBall); ++i) frames(1);
    aimAt(0);
    ASSERT_TRUE(red) << "the popped red is gone already: nothing left to see";
    ASSERT_NE(creatorBall::Instance->targetBall.get(), nullptr);
    EXPECT_EQ(creatorBall::Instance->targetBall->get<Grid>()->x, 1);
}
