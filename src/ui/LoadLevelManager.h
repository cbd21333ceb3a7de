#pragma once
// The scene changer: empties the bubble and cell registers, shows the loading panel and loads the
// next scene in the background; the new scene replaces this one, panel and all.
#include "platform/behaviour.h"

#include <memory>
#include <string>

namespace platform {
class SceneLoad;
}

class LoadLevelManager final : public platform::Behaviour {
public:
    static thread_local LoadLevelManager* instance;
    bool B = false;  // erase the whole store when the scene starts (a tester's reset)
    platform::Ref<platform::Object> panel;
    platform::Ref<platform::Object> T_;     // a text on the panel
    platform::Ref<platform::Object> fill;   // an image filled with the progress, may be none

    // Loads a scene through the manager of this scene, or directly when there is none.
    static void LoadLevel(platform::Engine& engine, const std::string& levelName);
    void AnimateText(const std::string& text);
    bool isLoading() const { return m_leaving; }

private:
    void awake() override;
    void onDestroy() override;
    platform::Routine load(std::string levelName);
    std::shared_ptr<const platform::SceneLoad> m_load;
    bool m_leaving = false;  // a load has begun, or waits for an advert to go
};

// Fills the loading window's bar ("FillBarBackMask/FillBar") with a background load's progress.
void showLoadProgress(platform::Object& window, float progress);

// A button that leaves the game.
class QuitScript final : public platform::Behaviour {
public:
    void OnPress();
};

// A button that loads `sceneName` through the loading manager.
class SceneLoadScript final : public platform::Behaviour {
public:
    std::string sceneName;
    void OnPress();
};
