#include "ui/BackKey.h"

#include "platform/adverts.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/widget.h"
#include "play/GamePlay.h"
#include "services/Windows.h"
#include "ui/AnimationManager.h"

#include <algorithm>
#include <vector>

namespace {
bool inLevel(const platform::Engine& e) { return const_cast<platform::Engine&>(e).scene().name() == "game"; }
} // namespace

void BackKey::onEnable() {
    engine().setBackHandler([this] { Back(); });
}

void BackKey::onDisable() { engine().setBackHandler(nullptr); }

void BackKey::Back() {
    // A video covers everything: the back key closes it, as its close button does, and nothing under it.
    if (platform::Object* close = engine().findPath("Canvas/Advertisement/Close")) {
        if (platform::Button* button = close->get<platform::Button>()) button->onClick.raise();
        return;
    }
    if (platform::Object* top = windows::top(engine())) {
        if (AnimationManager* controller = top->get<AnimationManager>()) controller->CloseMenu(true);
        return;
    }
    if (inLevel(engine())) {
        OpenPause();
        return;
    }
    // On the map it asks first; a scene without the question leaves at once.
    if (platform::Object* ask = engine().findPath("Canvas/PanelLeaveGame")) windows::showOnTop(*ask);
    else engine().quit();
}

void BackKey::choose(platform::Button* button) {
    constexpr float kChosenScale = 1.12f;
    if (platform::Button* before = m_chosen.get()) before->object().setLocalScale(1);
    m_chosen = button ? platform::ref(*button) : platform::Ref<platform::Button>{};
    if (button) button->object().setLocalScale(kChosenScale);
}

void BackKey::update() {
    using platform::Key;
    platform::Object* top = windows::top(engine());
    if (top != m_window.get()) {
        choose(nullptr);
        m_window = top ? platform::ref(*top) : platform::Ref<platform::Object>{};
    }
    // Under a video the window's buttons cannot be reached, by keys no more than by touch.
    if (!top || engine().adverts().showing(engine())) return;
    const platform::Input& in = engine().input();
    const bool next = in.pressed(Key::Right) || in.pressed(Key::Down);
    const bool previous = in.pressed(Key::Left) || in.pressed(Key::Up);
    const bool press = in.pressed(Key::Return) || in.pressed(Key::Space);
    if (!next && !previous && !press) return;
    std::vector<platform::Button*> all, buttons;
    top->getAllInChildren(all);
    for (platform::Button* b : all)
        if (b->interactable && b->isActiveAndEnabled()) buttons.push_back(b);
    if (buttons.empty()) return;
    platform::Button* chosen = m_chosen.get();
    const auto at = std::find(buttons.begin(), buttons.end(), chosen);
    if (at == buttons.end()) {
        choose(buttons.front());
        return;
    }
    const std::ptrdiff_t i = at - buttons.begin(), n = std::ptrdiff_t(buttons.size());
    if (next || previous) choose(buttons[std::size_t((i + (next ? 1 : n - 1)) % n)]);
    else if (engine().time().time() >= chosen->pressableFrom) chosen->onClick.raise();
}

void BackKey::OpenPause() {
    // Not over another window, and not while a win or a loss is being played out.
    const GameState s = GamePlay::GameStatus();
    if (!inLevel(engine()) || windows::top(engine())) return;
    if (s != GameState::Playing && s != GameState::WaitForTarget2 && s != GameState::WaitAfterClose) return;
    if (platform::Object* pause = engine().findPath("Canvas/PanelPauseMenu")) windows::showOnTop(*pause);
}
