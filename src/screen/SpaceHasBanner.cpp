/*
 * Lowers or raises the widget alone: y becomes 1 - 30 = -29 by default.
 */
#include "screen/SpaceHasBanner.h"

#include "platform/object.h"

void SpaceHasBanner::SpaceUI() {
    object().setLocalPosition({object().localPosition().x, distance - addDistanceAndroid, object().localPosition().z});
}
