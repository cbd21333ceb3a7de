#include "ui/LoadLevelManager.h"

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"

void LoadLevelManager::awake() {
    instance = this;
    if (B) {
        engine().store().removeAll();
        engine().store().flush();
    }
}

void LoadLevelManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void LoadLevelManager::LoadLevel(platform::Engine& engine, const std::string& levelName) {
    if (!engine.hasScene(levelName)) return;
    LoadLevelManager* manager = instance;
    if (!manager || manager->m_loading) {
        if (!manager) engine.loadScene(levelName);
        return;
    }
    manager->start(manager->load(levelName));
}

void LoadLevelManager::AnimateText(const std::string& text) {
    if (platform::Object* o = T_.get())
        if (auto* t = o->get<platform::Text>()) t->text = text;
}

void showLoadProgress(platform::Object& window, float progress) {
    if (platform::Object* bar = window.find("FillBarBackMask/FillBar"))
        if (auto* fill = bar->get<platform::ImageWidget>()) fill->fillAmount = progress;
}

platform::Routine LoadLevelManager::load(std::string levelName) {
    m_loading = true;
    platform::Object* shown = panel.get();
    if (shown) {
        showLoadProgress(*shown, 0);
        shown->setActive(true);
    }
    const std::shared_ptr<const platform::SceneLoad> progress = engine().loadSceneAsync(levelName);
    // The scene replaces this one when the load completes, panel and all.
    while (!progress->isDone()) {
        if (platform::Object* p = panel.get()) showLoadProgress(*p, progress->progress());
        co_await platform::nextFrame();
    }
}

void QuitScript::OnPress() { engine().quit(); }

void SceneLoadScript::OnPress() { LoadLevelManager::LoadLevel(engine(), sceneName); }
