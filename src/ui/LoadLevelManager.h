#pragma once
// Scene changes behind the loading window: the panel shows while the next scene loads in the
// background, its bar following the progress.
#include "platform/behaviour.h"

#include <string>

class LoadLevelManager final : public platform::Behaviour {
public:
    static inline LoadLevelManager* instance = nullptr;
    bool B = false;  // erase the whole store when the scene starts (a designer's reset)
    platform::Ref<platform::Object> panel;
    platform::Ref<platform::Object> T_;

    // Loads a scene through the scene's manager; straight away when the scene has none.
    static void LoadLevel(platform::Engine& engine, const std::string& levelName);
    void AnimateText(const std::string& text);
    bool loading() const { return m_loading; }

private:
    void awake() override;
    void onDestroy() override;
    platform::Routine load(std::string levelName);
    bool m_loading = false;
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
