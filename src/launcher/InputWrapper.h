#pragma once
// Where the pointer is, as the launcher and the shot see it: over the interface or not.
class InputWrapper {
public:
    // Over a widget, or the swap control is held: the pointer is not aiming.
    static bool isCursorOverUI();
    // Over a widget only.
    static bool isCursorForCanon();
};
