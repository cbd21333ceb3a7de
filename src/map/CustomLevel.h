#pragma once
// The level list: a grid of numbered buttons, the second way into a level besides the map. A button
// is locked while the level before it has no star; otherwise it shows the stars won.
#include "platform/behaviour.h"

#include <functional>
#include <string>
#include <vector>

class CustomLevel final : public platform::Behaviour {
public:
    int number = 1;
    int StarsCount = 0;
    platform::Ref<platform::Object> lockIcon;
    std::vector<platform::Ref<platform::Object>> stars;  // three, shown up to StarsCount
    platform::Ref<platform::Object> panel;      // the window a press opens
    platform::Ref<platform::Object> panelText;  // its caption: "Level N"
    platform::Ref<platform::Object> list;       // the list's own window, closed by a press
    platform::Ref<platform::Object> label;      // the number, hidden behind a lock
    std::string openPicture, lockedPicture;     // the button's picture either way (empty: unchanged)

    void UpdateState();
    bool IsLocked() const;
    void Press();
    void Unlock();

private:
    void showLocked(bool locked);
};

class CustomLevelMap final : public platform::Behaviour {
public:
    int howManyLevels = 55;
    int perPage = 20;
    // Scene setting: makes button `number` under the grid (content decides its look and place).
    std::function<CustomLevel&(platform::Object& grid, int number, int slot)> makeButton;
    platform::Ref<platform::Object> pageText;  // "1 / 3"

    std::vector<CustomLevel*> buttons() const;
    void ShowPage(int page);
    void NextPage() { ShowPage(m_page + 1); }
    void PreviousPage() { ShowPage(m_page - 1); }
    int page() const { return m_page; }
    int pageCount() const { return (howManyLevels + perPage - 1) / std::max(perPage, 1); }
    void UnlockAll();

private:
    void awake() override;
    void onEnable() override;
    int m_page = 0;
};
