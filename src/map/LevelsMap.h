#pragma once
// The level map: every level button, the character on the newest unlocked level, and what a touch
// on a level does. Levels unlock as the one before them earns a star; level 1 is always open.
// The map reads progress from the store and writes none.
#include "platform/behaviour.h"
#include "platform/event.h"
#include "profile/InitScript.h"

#include <vector>

class MapLevel;
class MapCamera;
class WaypointsMover;
class AutoOpenWindowPlay;

enum class TranslationType : int { Teleportation = 0, Walk = 1 };
enum class StarsType : int { Separated = 0, Solid = 1 };

class LevelsMap final : public platform::Behaviour {
public:
    static thread_local LevelsMap* _instance;
    // Class-wide: the profile listens to the first to open the level-start window.
    static inline thread_local platform::Event<LevelReachedEventArgs> LevelSelected;
    static inline thread_local platform::Event<LevelReachedEventArgs> LevelReached;

    // Scene settings.
    bool IsGenerated = false;
    platform::Ref<::WaypointsMover> WaypointsMover;
    platform::Ref<MapLevel> CharacterLevel;
    ::TranslationType TranslationType = ::TranslationType::Walk;
    bool StarsEnabled = true;
    ::StarsType StarsType = ::StarsType::Separated;
    platform::Ref<::MapCamera> MapCamera;
    bool IsClickEnabled = true;
    bool IsConfirmationEnabled = false;
    // Time of the walk to the newest level after a level was played.
    static constexpr float kReturnWalkSeconds = 2.0f;

    bool IsLevelLocked(int number) const;
    // Every level button in the scene, by Number.
    std::vector<MapLevel*> GetMapLevels() const;
    MapLevel* GetLevel(int number) const;
    void UpdateMapLevels();
    void OnLevelSelected(int number);
    void PlaceCharacterToLastUnlockedLevel();
    // The highest level open to the player.
    int LastUnlockedLevel() const;

private:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void update() override;
    void placeCharacter(int number);
    // The arrows pick an open level (it grows and the map scrolls to it); Return or Space opens it.
    void playKeys();
    int m_keyLevel = 0;
    bool m_windowInFront = false;  // as the last frame's keys found it
    void teleportTo(int number);
    void RaiseLevelReached(int number);
    MapLevel* levelAt(platform::Vec2 screen) const;
    AutoOpenWindowPlay* opener() const;
    platform::Ref<MapLevel> m_pressed, m_over;
    // Every level of the map, active or not, in the tree's order, as a walk of the tree found them
    // at tree version m_levelsVersion: the pointer is looked for under every frame.
    mutable std::vector<platform::Ref<MapLevel>> m_levels;
    mutable std::uint64_t m_levelsVersion = ~std::uint64_t(0);
    platform::Subscription m_arrived;
    int m_walkingTo = 0;
};
