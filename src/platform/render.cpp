/*
 * Steps picture sequences, code-made clips and particle bursts forward on the engine's frame time,
 * and ranks sorting layer names. In all three behaviours play() sets up the state and update()
 * advances it by the frame's delta. SpriteAnimation and Animator show their first state inside
 * play() and set m_fresh, so the next update() adds no time. The results go to a sprite name on
 * the same object, to a clip's apply function, or to the particle list.
 */
#include "platform/render.h"

#include "platform/engine.h"
#include "platform/widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

// ---- sorting layers ----------------------------------------------------------------------------

SortingLayers::SortingLayers() { set({"Background", "Default", "MiddleGround", "Foreground", "UI layer", "Effects"}); }

// Keeps "Default" in the list whatever the caller passes, so m_default is a valid index: {"A",
// "B"} becomes {"Default", "A", "B"} with m_default 0.
void SortingLayers::set(std::vector<std::string> names) {
    m_names = std::move(names);
    auto it = std::find(m_names.begin(), m_names.end(), "Default");
    if (it == m_names.end()) {
        m_names.insert(m_names.begin(), "Default");
        // The insert invalidated the old iterator.
        it = m_names.begin();
    }
    m_default = int(it - m_names.begin());
}

int SortingLayers::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return int(i);
    return m_default;
}

// ---- frame animation ---------------------------------------------------------------------------

void SpriteAnimation::play() {
    // With no frames nothing starts, and update() returns early.
    m_playing = !frames.empty();
    m_frame = 0;
    m_elapsed = 0;
    m_fresh = true;
    show();
}

void SpriteAnimation::stop() { m_playing = false; }

void SpriteAnimation::onStart() {
    if (playOnStart) play();
}

void SpriteAnimation::update() {
    // A frameTime of 0 would keep the loop below from ending for a looping animation.
    if (!m_playing || frameTime <= 0) return;
    if (!std::exchange(m_fresh, false)) {  // the frame that started it shows the first picture
        m_elapsed += engine().time().frameDeltaTime();
        const int n = int(frames.size());
        // A long frame can pass several pictures. With frameTime 0.05 and 0.12 elapsed it steps
        // twice and carries about 0.02 over, so the pace does not drift.
        while (m_playing && m_elapsed >= frameTime) {
            m_elapsed -= frameTime;
            if (m_frame + 1 < n) {
                ++m_frame;
            } else if (loop) {
                m_frame = 0;
            } else {
                m_playing = false;  // the last frame stays
            }
        }
        show();
    }
    // Its pictures change every frameTime: the frames between need not be drawn for it.
    engine().changesAt(object(), engine().time().frameTime() + double(frameTime - m_elapsed));
}

void SpriteAnimation::show() {
    if (frames.empty()) return;
    // frames is public and may have shrunk since m_frame was set, hence the clamp.
    const std::string& name = frames[std::size_t(std::clamp(m_frame, 0, int(frames.size()) - 1))];
    if (auto* sprite = object().get<SpriteRenderer>()) sprite->sprite = name;
    else if (auto* image = object().get<ImageWidget>()) image->sprite = name;
}

// ---- animator ----------------------------------------------------------------------------------

void Animator::addClip(Clip clip) {
    std::string name = clip.name;
    // A clip of the same name is replaced. m_current holds a name, not a pointer, so a playing
    // clip goes on with the new content.
    m_clips[std::move(name)] = std::move(clip);
}

void Animator::addTrigger(std::string trigger, std::string clip) { m_triggers[std::move(trigger)] = std::move(clip); }

void Animator::play(const std::string& clip) {
    if (!hasClip(clip)) return;
    // update() pauses itself when no clip plays, so it has to be woken here.
    resumeUpdates();
    m_current = clip;
    m_elapsed = 0;
    m_fresh = true;
    // Comes last because applyAt() looks the clip up through m_current, and because apply may call
    // play() itself, whose state must not be overwritten.
    applyAt(0);
}

void Animator::setTrigger(const std::string& trigger) {
    auto it = m_triggers.find(trigger);
    play(it == m_triggers.end() ? trigger : it->second);
}

void Animator::stop() { m_current.clear(); }

void Animator::onStart() {
    // A clip played before the start is kept.
    if (!defaultClip.empty() && m_current.empty()) play(defaultClip);
}

void Animator::update() {
    if (m_current.empty()) {
        pauseUpdates();  // till a clip plays: a board of bubbles has an animator each
        return;
    }
    engine().keepMoving();
    // The frame that started the clip already showed t = 0.
    if (std::exchange(m_fresh, false)) return;
    const Clip& clip = m_clips.at(m_current);
    m_elapsed += engine().time().frameDeltaTime();
    if (clip.duration <= 0) {
        applyAt(1);
        if (!clip.loop) m_current.clear();
        return;
    }
    if (clip.loop) {
        // Keeps the overshoot: with duration 0.5, an elapsed 0.6 becomes 0.1 and t is 0.2.
        m_elapsed = std::fmod(m_elapsed, clip.duration);
        applyAt(m_elapsed / clip.duration);
    } else if (m_elapsed >= clip.duration) {
        std::string ended = m_current;
        applyAt(1);
        if (m_current == ended) m_current.clear();  // apply may have played another clip
    } else {
        applyAt(m_elapsed / clip.duration);
    }
}

void Animator::applyAt(float t) {
    // at() finds the clip because play() sets m_current only to known names and clips are not
    // removed.
    const Clip& clip = m_clips.at(m_current);
    if (clip.apply) clip.apply(object(), t);
}

// ---- particles ---------------------------------------------------------------------------------

void ParticleBurst::play() {
    Random& random = engine().looks();
    const Vec2 origin = object().position().xy();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        // The defaults, direction 90 and spread 360, give angles from -90 to 270 degrees.
        float angle = direction + random.range(-spread / 2, spread / 2);
        float speed = random.range(speedMin, speedMax);
        p.velocity = rotated({speed, 0}, angle);
        // The floor keeps the division by life in update() away from zero.
        p.life = std::max(0.01f, random.range(lifeMin, lifeMax));
        p.rotation = random.range(0.0f, 360.0f);
        p.spin = random.range(-180.0f, 180.0f);
        p.size = startSize;
        p.color = startColor;
        m_particles.push_back(p);
    }
}

void ParticleBurst::onStart() {
    if (playOnStart) play();
}

void ParticleBurst::update() {
    if (m_particles.empty()) return;
    engine().keepMoving();
    const float dt = engine().time().frameDeltaTime();
    // The share of velocity kept this frame: drag 2 and dt 0.1 keep 0.8. The floor at 0 stops a
    // long frame from reversing the motion.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        float t = std::min(1.0f, p.age / p.life);
        // Worked out from the start values, not accumulated: at age 0.2 of life 0.8, t is 0.25 and
        // the default size is 0.1875.
        p.size = lerp(startSize, endSize, t);
        p.color = {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t),
                   lerp(startColor.b, endColor.b, t), lerp(startColor.a, endColor.a, t)};
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    // Reached only if particles were alive when this update began, so an object that has not burst
    // yet stays active.
    if (m_particles.empty() && deactivateWhenDone) object().setActive(false);
}

} // namespace platform
