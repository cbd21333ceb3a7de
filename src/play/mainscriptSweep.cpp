// The play controller's sweep of detached bubbles.
#include "play/mainscript.h"

void mainscript::destroyAloneBall() {}
void mainscript::connectNearBallsGlobalNew() {}
void mainscript::destroy(const std::vector<platform::Ref<ball>>&) {}
void mainscript::destroy(ball&) {}
void mainscript::CheckBallsBorderCross() {}
void mainscript::SetStarComplete() {}
void mainscript::CheckFreeChicken() {}
void mainscript::CreateCharacterFall(platform::Vec3) {}
void mainscript::CreateBug(platform::Vec3, int) {}
void mainscript::sendBugsAway() {}
