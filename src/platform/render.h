#pragma once
// The rendering model: what is drawn, not how. Backends draw it; headless keeps the data only.
// Drawing order: sorting layer (Engine::sortingLayers()), then order, then hierarchy order.
//
// Everything here that moves over time (frame animations, animator clips, particles) advances on
// the engine's frame time in its update hook, so headless tests step it exactly and it stops while
// the game is paused.
#include "platform/behaviour.h"
#include "platform/math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class SpriteRenderer final : public Component {
public:
    std::string sprite;  // a name in the sprite library; empty draws nothing
    Color color = Color::white();
    std::string sortingLayer = "Default";
    int order = 0;
    bool flipX = false;
    bool flipY = false;
    bool enabled = true;
    // Scales the picture on top of its object's scale; colliders and children do not see it.
    float pictureScale = 1;
};

// A polyline through points (world space, or the object's space when worldSpace is false).
class LineRenderer final : public Component {
public:
    std::vector<Vec3> points;
    float width = 0.05f;
    Color color = Color::white();
    std::string sortingLayer = "Default";
    int order = 0;
    bool worldSpace = true;
    bool enabled = true;
};

// The ordered list of sorting layer names; earlier layers are drawn first (behind).
// A name that is not in the list sorts with "Default".
class SortingLayers {
public:
    SortingLayers();
    void set(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return m_names; }
    int indexOf(const std::string& name) const;

private:
    std::vector<std::string> m_names;
    int m_default = 0;
};

// Frame animation: shows sprite names one after the other on the object's SpriteRenderer (or its
// ImageWidget), each for frameTime seconds of frame time.
class SpriteAnimation final : public Behaviour {
public:
    std::vector<std::string> frames;
    float frameTime = 0.05f;
    bool loop = true;
    bool playOnStart = true;

    // Starts from the first frame (again, if it was playing).
    void play();
    // Stops where it is; the current frame stays shown.
    void stop();
    bool isPlaying() const { return m_playing; }
    int currentFrame() const { return m_frame; }

private:
    void onStart() override;
    void update() override;
    void show();
    bool m_playing = false;
    int m_frame = 0;
    float m_elapsed = 0;
    bool m_fresh = false;
};

// Named clips made in code, played by name or through named triggers.
//
// A clip's apply is called every frame while it plays with t, the fraction of its duration gone
// (0 at the first frame, exactly 1 at the last frame of a clip that does not loop; a looping clip
// wraps to 0). Only one clip plays at a time; playing another replaces it without a last apply.
class Animator final : public Behaviour {
public:
    struct Clip {
        std::string name;
        float duration = 1;
        bool loop = false;
        std::function<void(Object&, float t)> apply;
    };
    // Played when the behaviour starts, if set.
    std::string defaultClip;

    void addClip(Clip clip);
    // A trigger that plays a clip. A trigger with no binding plays the clip of its own name.
    void addTrigger(std::string trigger, std::string clip);
    bool hasClip(const std::string& name) const { return m_clips.count(name) > 0; }

    // Plays a clip from its start; an unknown name stops nothing and plays nothing.
    void play(const std::string& clip);
    void setTrigger(const std::string& trigger);
    void stop();
    bool isPlaying() const { return !m_current.empty(); }
    bool isPlaying(const std::string& clip) const { return m_current == clip; }
    const std::string& currentClip() const { return m_current; }

private:
    void onStart() override;
    void update() override;
    void applyAt(float t);
    std::map<std::string, Clip> m_clips;
    std::map<std::string, std::string> m_triggers;
    std::string m_current;
    float m_elapsed = 0;
    bool m_fresh = false;  // started this frame: the first apply is at t = 0
};

// A light burst of short-lived particles from the object's position. Every random draw comes from
// engine.looks(), so a seeded game replays the same bursts and they never shift the game's own draws.
class ParticleBurst final : public Behaviour {
public:
    struct Particle {
        Vec2 position;  // world
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float rotation = 0;
        float spin = 0;
        float size = 0;  // world units, current
        Color color;     // current
    };
    int count = 12;
    float lifeMin = 0.4f, lifeMax = 0.8f;
    float speedMin = 1, speedMax = 3;
    float direction = 90;  // degrees; particles leave within +-spread/2 of it
    float spread = 360;
    float gravity = 0;     // world units per second squared, downwards
    float drag = 0;        // fraction of velocity lost per second
    float startSize = 0.25f, endSize = 0;
    Color startColor = Color::white();
    Color endColor = Color::clear();
    std::string sprite;    // empty: a soft round dot
    std::string sortingLayer = "Effects";
    int order = 0;
    bool playOnStart = false;
    bool deactivateWhenDone = false;  // lets a pooled copy free itself

    // Spawns `count` new particles; particles still alive keep going.
    void play();
    void clear() { m_particles.clear(); }
    bool isPlaying() const { return !m_particles.empty(); }
    const std::vector<Particle>& particles() const { return m_particles; }

private:
    void onStart() override;
    void update() override;
    std::vector<Particle> m_particles;
};

} // namespace platform
