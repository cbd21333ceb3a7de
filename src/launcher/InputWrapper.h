#pragma once
// Where the pointer is, as the launcher sees it.
class InputWrapper {
public:
    // Held over an interface control, or the swap control is pressed.
    static bool isCursorOverUI();
    // Over an interface control.
    static bool isCursorForCanon();
    // The swap control "Change" is pressed (cleared a moment after its release).
    static inline bool OverSwitch = false;
};
