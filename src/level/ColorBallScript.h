#pragma once
// A bubble's appearance: turns a cell code into the face, captive, chain and wheels the bubble
// shows, and into the tag and flags by which the rules recognise it.
#include "level/LevelData.h"
#include "platform/behaviour.h"
#include "platform/render.h"

#include <string>
#include <vector>

class ColorBallScript final : public platform::Behaviour {
public:
    // Colour faces carry a small symbol each, so colour-blind players can play; the stored
    // setting "Symbols" (1 by default) turns them off. Read when the play scene starts.
    static thread_local bool showSymbols;

    // Faces by sprite name: "ball_" + the name of a main colour.
    std::vector<std::string> sprites;
    std::vector<std::string> LargePandaAnimation;
    BallColor mainColor = BallColor::none;
    std::string smallPanda = "smallPanda";
    std::string smallKey = "smallKey";
    std::string smallKeyAnimation = "smallKeyAnimation";
    std::string largeKeyAnimation = "key";  // what a large key shows on its way to the goal
    std::string smallspider = "smallspider";
    std::string silverBall = "ball_spider";
    std::string plus3Wheel = "plus3Wheel";
    std::string fireWheel = "fireWheel";
    std::string thunderWheel1 = "thunderWheel1";
    std::string thunderWheel2 = "thunderWheel2";
    bool CanAnimation = true;
    bool SmallPandaKey = false;

    // Applies a cell code: face, captive, chain, wheels, tag and flags.
    void SetColor(BallColor code);
    void SetColor(int code) { SetColor(static_cast<BallColor>(code)); }
    // Face only, by index into `sprites`.
    void SetColorIndex(int index);
    // Recolours without touching captives: face, main colour and tag.
    void SetColorRemain(BallColor code);
    void SetSilver();
    bool IsSpiderActive() const;
    void EndSpiderAnimation();
    void ChangeRandomColor();
    void ChangeColorRemainInGame(platform::Object& bubble);
    platform::Routine StartAnimation();

    // The face sprite renderer of the bubble.
    platform::SpriteRenderer* face() const { return object().get<platform::SpriteRenderer>(); }
    std::string faceName(BallColor main) const;

private:
    void update() override;
    void addWheel(const std::string& sprite, int order, float scale, float speed);
};
