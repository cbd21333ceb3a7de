// Colour matching and popping.
#include "bubble/ball.h"

void ball::checkNearestColor() {}
void ball::checkNextNearestColor(std::vector<platform::Ref<ball>>&, int) {}
void ball::destroy(std::vector<platform::Ref<ball>>, float, bool) {}
void ball::DestroySingle(ball&, float) {}
void ball::growUp() {}
void ball::SplashDestroy() {}
platform::Routine ball::DestroyCor(std::vector<platform::Ref<ball>>, float) { co_return; }
platform::Routine ball::explode() { co_return; }
