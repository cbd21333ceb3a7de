/*
 * Passes a behaviour's switches and routines on to the engine, which keeps the lists of hooks to
 * call. Here only the flags change and onDisable is delivered.
 */
#include "platform/behaviour.h"

#include "platform/engine.h"

namespace platform {

void Behaviour::setEnabled(bool enabled) {
    // The engine hears of real changes only, not of a repeated value.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    engine().enableChanged(*this, enabled);
}

void Behaviour::resumeUpdates() {
    if (!m_updatesPaused) return;
    m_updatesPaused = 0;
    engine().unpark(*this);
}

bool Behaviour::isActiveAndEnabled() const { return m_enabled && !m_destroyed && object().activeInHierarchy(); }

RoutineId Behaviour::start(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineId id) { engine().stopRoutine(id); }
void Behaviour::stopRoutines() { engine().stopRoutinesOf(*this); }
bool Behaviour::isRunning(RoutineId id) const { return engine().isRoutineRunning(id); }

void Behaviour::onHierarchyActive(bool active) {
    if (m_destroyed) return;
    if (active) {
        engine().wake(*this);
    } else {
        // onDisable answers a delivered onEnable; clearing the flag first keeps a nested
        // deactivation from calling it twice.
        if (m_enabledCalled) {
            m_enabledCalled = false;
            onDisable();
        }
        // Deactivating an object ends the routines of its behaviours.
        engine().stopRoutinesOf(*this);
    }
}

} // namespace platform
