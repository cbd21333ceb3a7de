/*
 * Builds the advert panel out of widgets and runs its countdown. Both kinds of advert go through
 * showPanel, which hands the callbacks to an AdvertPanel on the new object; from there its
 * update() pays the reward or closes an interstitial, and the close button calls the same
 * finish(). The panel's name under the canvas is the only record that an advert is showing.
 */
#include "platform/adverts.h"

#include "platform/engine.h"
#include "platform/widget.h"

#include <cmath>
#include <string>

namespace platform {

namespace {

// Counts the video down, then lets it pay and be closed.
class AdvertPanel final : public Behaviour {
public:
    double endsAt = 0;  // game time
    bool counting = true;
    bool rewarding = true;
    Ref<Object> count, close;
    std::function<void()> onRewarded, onClosed;
    void finish();

private:
    // Read off the game time, not summed from frames: a window asleep between the figures hands
    // the time it slept to the clock at once, and wakes for the next figure and for the end.
    void update() override {
        if (!counting) return;
        const double left = endsAt - engine().time().time();
        if (Object* c = count.get())
            if (auto* t = c->get<Text>()) t->text = left > 0 ? std::to_string(int(std::ceil(left))) : "";
        if (left > 0) {
            // Wakes when the shown figure next changes: with 2.4 seconds left it shows 3 and wakes
            // at 2 left; with 0.5 left it wakes at the end itself.
            engine().wakeAt(object(), endsAt - (std::ceil(left) - 1));
            return;
        }
        // Cleared before anything is called, so the end is handled once even though a rewarded
        // panel stays open until its close button is pressed.
        counting = false;
        if (!rewarding) {
            finish();
            return;
        }
        if (onRewarded) onRewarded();
        engine().adverts().rewarded.raise();
    }
};

void AdvertPanel::finish() {
    // The close button and the end of the count can both lead here; a panel already being removed
    // reports its closing no second time.
    if (object().removing()) return;
    engine().remove(object());
    // Read after remove(), so this relies on the panel outliving that call. The video's own
    // callback runs before the event for all listeners.
    if (onClosed) onClosed();
    engine().adverts().closed.raise();
}

template <class W> W& widget(Engine& e, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = e.create(name, &parent);
    W& w = o.add<W>();
    w.setAnchor(anchor);
    w.size = size;
    w.setAnchoredPosition(position);
    return w;
}

} // namespace

bool Adverts::showInterstitial(Engine& e, Service service) {
    // Only a panel that really opened is counted.
    if (!showPanel(e, service, true, {}, {})) return false;
    ++interstitialsShown;
    return true;
}

bool Adverts::showing(Engine& e) const {
    const Object* canvas = e.find("Canvas");
    return canvas && canvas->find("Advertisement");
}

bool Adverts::showRewardedVideo(Engine& e, Service service, std::function<void()> onRewarded,
                                std::function<void()> onClosed) {
    return showPanel(e, service, false, std::move(onRewarded), std::move(onClosed));
}

bool Adverts::showPanel(Engine& e, Service service, bool interstitial, std::function<void()> onRewarded,
                        std::function<void()> onClosed) {
    Object* canvas = e.find("Canvas");
    // showing() looks for the same name, so the two must change together.
    if (!rewardedVideoReady(service) || !canvas || canvas->find("Advertisement")) return false;
    // Over everything, the whole screen: nothing under it can be touched while it plays.
    auto& panel = widget<ImageWidget>(e, *canvas, "Advertisement", {0.5f, 0.5f}, {0, 0}, {4000, 4000});
    panel.color = Color::hex(0x101018);
    panel.hitTarget = true;
    auto& title = widget<Text>(e, panel.object(), "Title", {0.5f, 0.5f}, {0, 80}, {500, 60});
    title.text = "Advertisement";
    title.fontSize = 40;
    title.bold = true;
    auto& count = widget<Text>(e, panel.object(), "Countdown", {0.5f, 0.5f}, {0, -20}, {200, 80});
    count.fontSize = 60;
    count.bold = true;
    count.text = std::to_string(int(std::ceil(seconds)));
    auto& close = widget<ImageWidget>(e, panel.object(), "Close", {0.5f, 0.5f}, {0, -160}, {90, 90});
    close.sprite = "buttonClose";
    close.hitTarget = true;
    Object& panelObject = panel.object();
    auto& counter = panelObject.add<AdvertPanel>();
    const Ref<AdvertPanel> video = ref(counter);
    // The handler keeps a reference it checks at the click, not a bare pointer to the counter.
    close.object().add<Button>().onClick.subscribe([video] {
        if (AdvertPanel* p = video.get()) p->finish();
    });
    counter.rewarding = !interstitial;
    // Must be set before the counter's first update: left at 0, the video would count as finished
    // at once.
    counter.endsAt = e.time().time() + double(seconds);
    counter.onRewarded = std::move(onRewarded);
    counter.onClosed = std::move(onClosed);
    counter.count = ref(count.object());
    counter.close = ref(close.object());
    panelObject.setAsLastSibling();
    return true;
}

} // namespace platform
