#pragma once
// The aim line: while the player aims, a dotted line runs from the cannon toward the aim point,
// bends once off a side wall and stops where it first touches a bubble or the top of the board.
// The dot that touches decides the landing cell: it becomes the board builder's targetBall, the
// landing ghost moves there and the bubble about to be shot is told to stop in it.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/resources.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class Grid;

class DrawLine final : public platform::Behaviour {
public:
    static thread_local DrawLine* Instance;
    // w0 the start (this object's position), w1 the end of the first segment (a wall, a bubble or
    // the cast's reach), w2 the end of the bounce.
    static thread_local std::array<platform::Vec2, 3> waypoints;
    // How far the aim is looked along (beyond the top of the view of a 9:21 window, where the board
    // hangs higher above the cannon), and how many dots a world unit holds.
    static constexpr float kCastLength = 20;
    static constexpr float kDotsPerUnit = 3.5f;
    // The side-wall points on the way to the predicted landing, in the order the shot meets them
    // (empty for a straight shot). Kept with the prediction: frozen while a shot is on its way.
    static thread_local std::vector<platform::Vec2> landingBounces;

    // Scene settings.
    platform::Ref<platform::LineRenderer> line;  // optional polyline through the three waypoints
    platform::Template pointer;                  // the dot: a sprite and a LinePoint
    std::vector<platform::Ref<platform::Object>> pointers = std::vector<platform::Ref<platform::Object>>(17);
    std::vector<platform::Ref<platform::Object>> pointers2 = std::vector<platform::Ref<platform::Object>>(3);
    bool startAnim = false;                      // while set the dots are left where they are
    std::size_t fadeBounceFrom = 3;              // bounce dots from this one on fade out after a second
    platform::Ref<platform::Object> EndBar;      // dots at or above its height are switched off
    platform::Ref<platform::Object> MousePoint;  // the aim point, carried in front of the cannon head

    bool draw = false;
    platform::Color col = platform::Color::white();
    float addAngle = 90;
    platform::Vec3 lastMousePos;
    // The dot that touched, in the first segment or (after the bounce) in the second; -1 for none.
    int positionScanBall = -1;
    bool scanInBounce = false;

    // Places the dots along the waypoints and predicts the landing cell.
    void GeneratePositionsPoints();
    void HidePoints();
    // Where the line would show the landing with the cannon aimed `degrees` from straight up
    // (negative to the left, as the play scripts say): the free cell, or nullptr. Changes nothing
    // that is seen or kept.
    Grid* predictLanding(float degrees);

private:
    void awake() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;
    void createDots(std::vector<platform::Ref<platform::Object>>& dots, const char* prefix);
    void placeSegment(std::vector<platform::Ref<platform::Object>>& dots, platform::Vec2 from, platform::Vec2 to,
                      bool bounce);
    void castAim(platform::Vec2 from, platform::Vec2 direction);
    // Where the dots of a line along `path` run out, and which way the line goes on from there;
    // none when the line itself ends first. The wall points passed so far are added to `bounces`.
    std::optional<std::pair<platform::Vec2, platform::Vec2>> endOfDots(const std::array<platform::Vec2, 3>& path,
                                                                       std::vector<platform::Vec2>& bounces) const;
    // Looks on from `from` as the shot would fly, off the side walls as often as it takes, until a
    // probe touches a bubble or the top border: that spot, or none. Wall points go to `bounces`.
    std::optional<platform::Vec2> scanOn(platform::Vec2 from, platform::Vec2 direction, float probe,
                                         const Grid* waiting, std::vector<platform::Vec2>& bounces);
    platform::Routine fadeLateBounceDots();
};
