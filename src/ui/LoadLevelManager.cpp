#include "ui/LoadLevelManager.h"

#include "platform/runValue.h"
#include "level/BallMeshRegister.h"
#include "level/MeshRegister.h"
#include "platform/adverts.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/widget.h"
#include "profile/AdsEvents.h"

namespace {
constexpr double kProgressPoll = 0.05;
}

void LoadLevelManager::awake() {
    instance = this;
    if (B) {
        engine().store().removeAll();
        engine().store().flush();
    }
    if (platform::Object* p = panel.get()) p->setActive(false);
}

void LoadLevelManager::onDestroy() {
    // Another manager may already have taken the pointer in its awake; clearing it then would send
    // LoadLevel down the direct path.
    if (instance == this) instance = nullptr;
}

void LoadLevelManager::LoadLevel(platform::Engine& engine, const std::string& levelName) {
    // A request made while a load is running is dropped, so a second press cannot start another
    // one. Nothing here clears m_load, so a manager carries out one load in its life.
    if (instance && !instance->isLoading()) instance->start(instance->load(levelName));
    else if (!instance) engine.loadScene(levelName);
}

void LoadLevelManager::AnimateText(const std::string& text) {
    if (platform::Object* t = T_.get())
        if (auto* label = t->get<platform::Text>()) label->text = text;
}

platform::Routine LoadLevelManager::load(std::string levelName) {
    m_leaving = true;
    // On the way out of a won level, whichever button led out, the advert the win earned plays
    // first, over the level it belongs to; the load waits until it has gone.
    while (AdsEvents::THIS && AdsEvents::THIS->ShowAdvertDueAfterWin())
        while (engine().adverts().showing(engine())) co_await platform::nextFrame();
    if (BallMeshRegister::instance) BallMeshRegister::instance->Reset();
    if (MeshRegister::instance) MeshRegister::instance->Reset();
    // Loading before the panel shows: a panel that loads when opened on its own sees this load.
    m_load = engine().loadSceneAsync(levelName);
    if (platform::Object* p = panel.get()) {
        p->setActive(true);
        p->setAsLastSibling();
    }
    // The new scene replaces this one when the load is done, ending this routine with it.
    while (true) {
        if (platform::Object* f = fill.get())
            if (auto* image = f->get<platform::ImageWidget>()) image->fillAmount = m_load->progress();
        co_await platform::wait(kProgressPoll);
    }
}

void showLoadProgress(platform::Object& window, float progress) {
    if (platform::Object* bar = window.find("FillBarBackMask/FillBar"))
        if (auto* fill = bar->get<platform::ImageWidget>()) fill->fillAmount = progress;
}

void QuitScript::OnPress() { engine().quit(); }

void SceneLoadScript::OnPress() { LoadLevelManager::LoadLevel(engine(), sceneName); }

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local LoadLevelManager* LoadLevelManager::instance =
    platform::runValue<LoadLevelManager*>(nullptr, []() -> auto& { return instance; });
