/*
 * Runs the level map: it puts the character on a level, moves it, and turns pointer and keys into
 * a chosen level. onEnable() refreshes the buttons, places the character on the highest open level
 * and centres the camera there. Each frame update() handles the keys first and then hovering and
 * pressing; both routes end in OnLevelSelected(). For an open level a walk is completed later by
 * the mover's arrived event and a teleport at once, and both finish in RaiseLevelReached(). Locks
 * are worked out from the stars stored for the level before.
 */
#include "map/LevelsMap.h"

#include "platform/runValue.h"
#include "map/AutoOpenWindowPlay.h"
#include "map/MapCamera.h"
#include "map/MapLevel.h"
#include "map/PlayerPrefsMapProgressManager.h"
#include "map/WaypointsMover.h"
#include "platform/adverts.h"
#include "platform/engine.h"
#include "services/Windows.h"

#include <algorithm>
#include <string>

namespace {
PlayerPrefsMapProgressManager& progress() {
    static PlayerPrefsMapProgressManager reader;
    return reader;
}
} // namespace

void LevelsMap::awake() { _instance = this; }

void LevelsMap::onDestroy() {
    // Cleared only if it still points here: another map may have taken the place in its own
    // awake().
    if (_instance == this) _instance = nullptr;
    // The callback holds this object's address, so it must not outlive the map.
    if (::WaypointsMover* mover = WaypointsMover.get()) mover->arrived.unsubscribe(m_arrived);
}

// Level 5 is locked while level 4 has 0 stars. Numbers of 1 and below count as open without a look
// at the progress.
bool LevelsMap::IsLevelLocked(int number) const {
    return number > 1 && progress().LoadLevelStarsCount(number - 1) == 0;
}

std::vector<MapLevel*> LevelsMap::GetMapLevels() const {
    std::vector<MapLevel*> levels = engine().findAll<MapLevel>(true);
    // The stable sort leaves levels that share a Number in the order they were found.
    std::stable_sort(levels.begin(), levels.end(), [](const MapLevel* a, const MapLevel* b) { return a->Number < b->Number; });
    return levels;
}

MapLevel* LevelsMap::GetLevel(int number) const {
    for (MapLevel* level : engine().findAll<MapLevel>(true))
        if (level->Number == number) return level;
    return nullptr;
}

void LevelsMap::UpdateMapLevels() {
    for (MapLevel* level : GetMapLevels()) {
        level->UpdateState(level->Number, IsLevelLocked(level->Number));
        // Only the chosen star style shows.
        if (platform::Object* separated = level->object().find("Stars"))
            separated->setActive(StarsEnabled && StarsType == ::StarsType::Separated);
        if (platform::Object* solid = level->object().find("SolidStars"))
            solid->setActive(StarsEnabled && StarsType == ::StarsType::Solid);
    }
}

// Takes the highest open number, not the first gap: with stars on level 7 but none on level 3,
// level 8 is the answer although 4 is locked. Without any levels it is 0.
int LevelsMap::LastUnlockedLevel() const {
    int last = 0;
    for (MapLevel* level : GetMapLevels())
        if (!IsLevelLocked(level->Number)) last = std::max(last, level->Number);
    return last;
}

AutoOpenWindowPlay* LevelsMap::opener() const {
    ::WaypointsMover* mover = WaypointsMover.get();
    return mover ? mover->object().get<AutoOpenWindowPlay>() : nullptr;
}

void LevelsMap::onEnable() {
    if (!IsGenerated) return;
    if (::WaypointsMover* mover = WaypointsMover.get()) {
        // The map can be enabled more than once; dropping the earlier subscription keeps one
        // arrival from being handled twice.
        mover->arrived.unsubscribe(m_arrived);
        m_arrived = mover->arrived.subscribe([this] {
            // Taken and cleared before listeners run. The walk started by placeCharacter() does
            // not set m_walkingTo, so with 0 here its arrival raises no LevelReached.
            const int number = m_walkingTo;
            m_walkingTo = 0;
            if (number <= 0) return;
            CharacterLevel = platform::ref(GetLevel(number));
            RaiseLevelReached(number);
        });
    }
    // Comes before placing the character, because placeCharacter() goes by each level's own
    // IsLocked and not by IsLevelLocked().
    UpdateMapLevels();
    PlaceCharacterToLastUnlockedLevel();
    if (::MapCamera* camera = MapCamera.get()) {
        const MapLevel* at = CharacterLevel.get();
        camera->SetPosition(at ? at->pivot() : camera->object().position().xy());
    }
}

void LevelsMap::PlaceCharacterToLastUnlockedLevel() { placeCharacter(LastUnlockedLevel()); }

void LevelsMap::placeCharacter(int n) {
    MapLevel* last = GetLevel(n);
    if (!last || last->IsLocked) {
        engine().log("Can't jump to locked level number " + std::to_string(n) + ".");
        return;
    }
    // The walk starts at the level before. Level 1, or a gap in the numbers, has none, so the walk
    // then starts and ends at the same level.
    MapLevel* before = n - 1 > 0 ? GetLevel(n - 1) : nullptr;
    if (!before) before = last;
    for (MapLevel* level : GetMapLevels()) level->VisibleEffectCurrentLevel(level == last);
    ::WaypointsMover* mover = WaypointsMover.get();
    // The first placement in a run sets the character down directly. Later ones walk it from the
    // level before and give the opener the target at which to open the start window.
    if (!AutoOpenWindowPlay::openApp) {
        if (mover) mover->Place(last->pivot());
        AutoOpenWindowPlay::openApp = true;
    } else if (mover) {
        mover->Move(before->pivot(), last->pivot(), kReturnWalkSeconds);
        if (AutoOpenWindowPlay* open = opener()) open->SetPositionTarget(last->pivot(), n);
    }
    // Set at once, even while the walk is still under way.
    CharacterLevel = platform::ref(last);
}

void LevelsMap::OnLevelSelected(int number) {
    const bool locked = IsLevelLocked(number);
    // Listeners hear of open levels only, and before any movement. With confirmation enabled
    // nothing more happens here, so moving on is left to them.
    if (LevelSelected.count() > 0 && !locked) LevelSelected.raise({number});
    if (IsConfirmationEnabled) return;
    if (TranslationType == ::TranslationType::Walk) {
        MapLevel* to = GetLevel(number);
        ::WaypointsMover* mover = WaypointsMover.get();
        if (locked) {
            engine().log("Can't go to locked level number " + std::to_string(number) + ".");
            return;
        }
        if (!to || !mover) return;
        const MapLevel* from = CharacterLevel.get();
        // Set before Move() so that the arrival finds the number, however short the walk.
        m_walkingTo = number;
        mover->Move(from ? from->pivot() : mover->object().position().xy(), to->pivot());
    } else {
        teleportTo(number);
    }
}

void LevelsMap::teleportTo(int number) {
    MapLevel* to = GetLevel(number);
    // placeCharacter() makes the same test but returns nothing; without this one LevelReached
    // would be raised for a locked level.
    if (!to || to->IsLocked) {
        engine().log("Can't jump to locked level number " + std::to_string(number) + ".");
        return;
    }
    placeCharacter(number);
    RaiseLevelReached(number);
}

void LevelsMap::RaiseLevelReached(int number) {
    if (MapLevel* level = GetLevel(number); level && !level->SceneName.empty()) engine().loadScene(level->SceneName);
    LevelReached.raise({number});
}

// Of the levels whose circle holds the point, the nearest wins. The list is rebuilt only when the
// tree version changes; since it includes inactive levels, activity is tested on each call.
MapLevel* LevelsMap::levelAt(platform::Vec2 screen) const {
    const platform::Vec2 world = engine().screenToWorld(screen);
    MapLevel* best = nullptr;
    float nearest = 1e30f;
    if (m_levelsVersion != engine().treeVersion()) {
        m_levels.clear();
        for (MapLevel* level : engine().findAll<MapLevel>(true)) m_levels.push_back(platform::ref(*level));
        m_levelsVersion = engine().treeVersion();
    }
    for (MapLevel* level : platform::live(m_levels)) {
        if (!level->object().activeInHierarchy()) continue;
        const float d = platform::distance(level->object().position().xy(), world);
        // The radius grows with the button's scale: 0.5 at scale 2 reaches 1.0 in the world.
        if (d <= level->Radius * level->object().lossyScale().x && d < nearest) {
            nearest = d;
            best = level;
        }
    }
    return best;
}

void LevelsMap::playKeys() {
    using platform::Key;
    const platform::Input& in = engine().input();
    // A window in front takes the keys, also in the frame it closes: the Return that pressed its
    // button is spent, whichever of the two saw the key first. A video covers the map as one does.
    const bool windowNow = windows::top(engine()) != nullptr || engine().adverts().showing(engine());
    const bool windowBefore = m_windowInFront;
    // Stored before the early return, so the next frame knows about the window even when this one
    // ignores the keys.
    m_windowInFront = windowNow;
    if (!IsClickEnabled || windowNow || windowBefore) return;
    const int step = in.pressed(Key::Right) || in.pressed(Key::Up) ? 1 : in.pressed(Key::Left) || in.pressed(Key::Down) ? -1 : 0;
    const bool open = in.pressed(Key::Return) || in.pressed(Key::Space);
    if (!step && !open) return;
    const MapLevel* standsOn = CharacterLevel.get();
    // Starts from the level last picked by key, else the one the character stands on, else the
    // highest open one.
    const int from = m_keyLevel ? m_keyLevel : standsOn ? standsOn->Number : LastUnlockedLevel();
    // The inner max keeps the upper bound at 1 or more, as clamp needs when no level exists.
    // Pressing Right on the last open level 4 gives 5, clamped back to 4.
    const int to = std::clamp(from + step, 1, std::max(1, LastUnlockedLevel()));
    if (to != m_keyLevel) {
        if (MapLevel* before = GetLevel(m_keyLevel)) before->setOver(false);
        m_keyLevel = to;
        if (MapLevel* level = GetLevel(to)) {
            level->setOver(true);
            if (::MapCamera* camera = MapCamera.get()) camera->SetPosition(level->object().position().xy());
        }
    }
    if (open) OnLevelSelected(m_keyLevel);
}

void LevelsMap::update() {
    playKeys();
    // A level is chosen by pressing it and letting go over it without dragging the map.
    const platform::Input& in = engine().input();
    const ::MapCamera* camera = MapCamera.get();
    // The pointer resting on a level (a mouse, not a finger held down) makes it grow.
    MapLevel* over = !in.held() && IsClickEnabled && !engine().pointerOverWidget() ? levelAt(in.position()) : nullptr;
    // Acts only when the level under the pointer changes, so setOver() is not repeated every
    // frame.
    if (over != m_over.get()) {
        if (MapLevel* before = m_over.get()) before->setOver(false);
        m_over = over ? platform::ref(over) : platform::Ref<MapLevel>{};
        if (over) over->setOver(true);
    }
    if (in.pressed()) {
        m_pressed = {};
        if (IsClickEnabled && !engine().pressBeganOverWidget())
            if (MapLevel* level = levelAt(in.position())) {
                m_pressed = platform::ref(level);
                level->setPressed(true);
            }
    }
    MapLevel* pressed = m_pressed.get();
    if (!pressed) return;
    // A dragged map cancels the press for good; coming back to the level before letting go does
    // not choose it.
    if (camera && camera->movedSincePress()) {
        pressed->setPressed(false);
        m_pressed = {};
        return;
    }
    // Waits while the pointer is down. If it is neither held nor just released, the press is still
    // brought to an end.
    if (!in.released() && in.held()) return;
    pressed->setPressed(false);
    // Cleared before OnLevelSelected(), which may load another scene.
    m_pressed = {};
    if (IsClickEnabled && levelAt(in.position()) == pressed) OnLevelSelected(pressed->Number);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local LevelsMap* LevelsMap::_instance =
    platform::runValue<LevelsMap*>(nullptr, []() -> auto& { return _instance; });
