// The play controller's launcher operations.
#include "play/mainscript.h"

platform::Object* mainscript::createFirstBall(platform::Vec3) { return nullptr; }
void mainscript::SetColorsForNewBall() {}
void mainscript::ChangeBoost() {}
