#include "platform/physics.h"

namespace platform {

void Physics::step(float) {}
void Physics::dispatchContacts() {}

} // namespace platform
