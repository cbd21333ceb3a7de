#pragma once
// 2D physics on Box2D, behind the engine layer.
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

// What a behaviour learns of a contact that has just begun.
struct Contact {
    Ref<Object> otherRef;
    bool trigger = false;  // at least one of the two colliders is a trigger
    Vec2 point;
    Vec2 normal;  // from this object toward the other
    Object& other() const { return *otherRef; }
};

class Physics {
public:
    void step(float dt);
    void dispatchContacts();
};

} // namespace platform
