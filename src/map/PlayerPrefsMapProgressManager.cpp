/*
 * Turns each progress call into one access to an integer in the current engine's store. The
 * manager holds no state, so a temporary one will do, and a cleared level loads as 0 again.
 */
#include "map/PlayerPrefsMapProgressManager.h"

#include "platform/engine.h"
#include "platform/store.h"

#include <algorithm>
#include <string>

namespace {
std::string key(int level) { return "Level" + std::to_string(std::max(level, 1)) + "Stars"; }
platform::Store& store() { return platform::Engine::current().store(); }
} // namespace

int PlayerPrefsMapProgressManager::LoadLevelStarsCount(int level) const { return store().getInt(key(level), 0); }
void PlayerPrefsMapProgressManager::SaveLevelStarsCount(int level, int starsCount) { store().setInt(key(level), starsCount); }
void PlayerPrefsMapProgressManager::ClearLevelProgress(int level) { store().remove(key(level)); }
