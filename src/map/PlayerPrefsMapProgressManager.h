#pragma once
// Stars won per level, as the map reads them: the store's "Level<n>Stars" keys. The map only reads;
// the play scene writes a level's stars when it is won.
namespace platform {
class Store;
}

class IMapProgressManager {
public:
    virtual ~IMapProgressManager() = default;
    // 0 when the level was never won.
    virtual int LoadLevelStarsCount(int level) const = 0;
    virtual void SaveLevelStarsCount(int level, int starsCount) = 0;
    virtual void ClearLevelProgress(int level) = 0;
};

// Levels below 1 share level 1's key, so a stray 0 never creates a key of its own.
class PlayerPrefsMapProgressManager final : public IMapProgressManager {
public:
    int LoadLevelStarsCount(int level) const override;
    void SaveLevelStarsCount(int level, int starsCount) override;
    void ClearLevelProgress(int level) override;
};
