#pragma once
// Behaviours: the game's components with lifecycle hooks, driven by the engine's frame loop.
//
// Order of hooks for one behaviour: awake (once, when its object is first active), onEnable,
// onStart (once, before its first update), then every frame update and lateUpdate and every fixed
// step fixedUpdate, and afterFixedStep once that step's physics, contacts and routines have run,
// while it is enabled and active; onContact whenever a collider of its object
// touches another (also while switched off, as long as the object is active); onDisable;
// onDestroy when its object is removed. onApplicationPause when the game goes to the background
// and back.
#include "platform/object.h"
#include "platform/routine.h"

#include <cstdint>
#include <string_view>

namespace platform {

struct Contact;

class Behaviour : public Component {
public:
    // The behaviour's own switch: off stops its per-frame and per-step hooks, not its routines.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine on this behaviour; it runs at once up to its first wait.
    RoutineId start(Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines();
    bool isRunning(RoutineId id) const;

    // The engine's services, for brevity in game code.
    Engine& engine() const { return Component::engine(); }

protected:
    Behaviour() = default;
    // Leave update() uncalled until resumeUpdates(), or (the second) until the object is taken
    // off its parent: for a behaviour with nothing to do until then. A resumed behaviour is
    // called in the running pass when its turn is still to come, as if it had never paused.
    void pauseUpdates() { m_updatesPaused = kPausedUntilResumed; }
    void pauseUpdatesWhileParented() { m_updatesPaused = kPausedWhileParented; }
    void resumeUpdates();

private:
    friend class Engine;
    friend class Object;
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // A class that leaves a per-frame or per-step hook empty says so on the first call, and the
    // engine calls it no more: on a full board most behaviours have nothing to do every frame.
    virtual void update() { m_updates = false; }
    virtual void lateUpdate() { m_lateUpdates = false; }
    virtual void fixedUpdate() { m_fixedUpdates = false; }
    // The rules that must see a step's outcome before the next step begins, at any frame rate.
    virtual void afterFixedStep() { m_afterFixedSteps = false; }
    virtual void onContact(const Contact& /*contact*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    // Named messages; return true if this behaviour handled it.
    virtual bool onMessage(std::string_view /*message*/) { return false; }

    void onHierarchyActive(bool active) override;

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // onEnable delivered and onDisable not yet
    bool m_destroyed = false;
    bool m_updates = true, m_lateUpdates = true, m_fixedUpdates = true, m_afterFixedSteps = true;
    // The engine's hook lists keep creation order. One that finds this behaviour unable to be
    // called (not started, switched off, on an inactive object) marks it and takes it out at the
    // end of its pass; it comes back when it starts, is switched on or its object becomes active.
    std::uint64_t m_order = 0;
    std::uint8_t m_parkMark = 0;  // lists to take it out of at the end of their pass
    std::uint8_t m_out = 0;       // lists it is out of
    static constexpr std::uint8_t kPausedUntilResumed = 1, kPausedWhileParented = 2;
    std::uint8_t m_updatesPaused = 0;
};

} // namespace platform
