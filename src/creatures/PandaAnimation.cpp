#include "creatures/PandaAnimation.h"

void PandaAnimation::Anim() {}

void PandaAnimation::Fly() {
    if (m_flying) return;
    m_flying = true;
    CanAnimation = false;
}
