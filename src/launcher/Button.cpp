#include "launcher/Button.h"

#include "platform/runValue.h"
#include "play/GamePlay.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/widget.h"

namespace {
// Long enough to outlast the frame of the release, when the shot's own release test runs.
constexpr double kReleaseGrace = 0.005;
constexpr const char* kWindows[] = {"PanelPauseMenu", "MenuGameOver", "MenuPreGameOver", "GemsShop",
                                    "PanelQuit",      "BoosterPanel/Booster_Panel", "MenuComplete", "LiveShop"};
} // namespace

void Button::awake() {
    // A new scene starts with nothing held, whatever the last one ended with.
    OverSwitch = false;
    platform::Button* widget = object().get<platform::Button>();
    if (!widget) return;
    m_widget = platform::ref(widget);
    m_press = widget->onPress.subscribe([this] { OnPress(); });
    m_release = widget->onRelease.subscribe([this] { OnRelease(); });
}

void Button::onDestroy() {
    // The widget may already be gone. If it is not, its handlers must go, since they capture this
    // object.
    if (platform::Button* widget = m_widget.get()) {
        widget->onPress.unsubscribe(m_press);
        widget->onRelease.unsubscribe(m_release);
    }
}

bool Button::IsAnyWindowOpen() {
    if (!platform::Engine::exists()) return false;
    platform::Object* canvas = platform::Engine::current().find("Canvas");
    if (!canvas) return false;
    // A window counts only if its parents are active too.
    for (const char* name : kWindows)
        if (platform::Object* window = canvas->find(name); window && window->activeInHierarchy()) return true;
    return false;
}

void Button::OnPress() {
    // A second press within 0.005 s of a release would otherwise have its flag cleared by the
    // earlier countdown while still held.
    stopRoutine(m_clear);
    OverSwitch = true;
    if (object().name() != "Change") return;
    // The flag is already up here, so a press that swaps nothing still holds back the shot.
    if (GamePlay::GameStatus() != GameState::Playing || IsAnyWindowOpen()) return;
    if (mainscript* controller = mainscript::Instance) controller->ChangeBoost();
}

void Button::OnRelease() {
    if (object().name() != "Change") return;
    m_clear = start(clearOverSwitch());
}

platform::Routine Button::clearOverSwitch() {
    co_await platform::wait(kReleaseGrace);
    OverSwitch = false;
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local bool Button::OverSwitch = platform::runValue<bool>(false, []() -> auto& { return OverSwitch; });
