#pragma once
// Room for a banner advert at the bottom: moves the widget to the banner's height.
#include "platform/behaviour.h"

class SpaceHasBanner final : public platform::Behaviour {
public:
    float distance = 1;
    float addDistanceAndroid = 30;
    void SpaceUI();
};
