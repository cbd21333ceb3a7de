#pragma once
// Stand-ins for the two advert services, the mobile advert network and the video service: no
// network. A rewarded video is a full-screen "Advertisement" panel under "Canvas" that counts down;
// when the count ends the video has paid (`rewarded`). Its close button ends it (`closed`) at any
// time: closed before the count ends, it has paid nothing. An interstitial is the same panel
// without a reward, and it also goes by itself when its count ends. Each service has a readiness
// switch. The engine holds the run's pair (Engine::adverts()).
#include "platform/event.h"

#include <functional>

namespace platform {

class Engine;

class Adverts {
public:
    enum class Service { MobileNetwork, VideoService };
    bool mobileNetworkReady = true;
    bool videoServiceReady = true;
    float seconds = 3;  // the countdown of a video

    Event<> rewarded;
    Event<> closed;

    bool rewardedVideoReady(Service service) const {
        return service == Service::MobileNetwork ? mobileNetworkReady : videoServiceReady;
    }
    // Opens the panel in the scene's "Canvas"; false when the service has no video ready, a video
    // is already showing, or the scene has no canvas. The callbacks belong to this video: they go
    // with its panel, so a scene change in between calls neither.
    bool showRewardedVideo(Engine& engine, Service service, std::function<void()> onRewarded = {},
                           std::function<void()> onClosed = {});
    // The same panel as an interstitial: no reward. False when the service is not ready.
    bool showInterstitial(Engine& engine, Service service);
    // An advert's panel is on the screen of the current scene.
    bool showing(Engine& engine) const;
    int interstitialsShown = 0;

private:
    bool showPanel(Engine& engine, Service service, bool interstitial, std::function<void()> onRewarded,
                   std::function<void()> onClosed);
};

} // namespace platform
