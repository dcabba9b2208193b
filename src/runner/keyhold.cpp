#include "keyhold.h"

bool KeyHold::press(int key, bool autoRepeat, unsigned long timestamp)
{
    if (autoRepeat)
        return false;
    State& s = keys_[key];
    if (s.held)
        return false;  // pressed again with no release between: a repeat not marked as one
    s.held = true;
    // A repeat's release and press carry the same stamp; a finger cannot press again that fast.
    // Events made by a program may carry no stamp at all (0): those are taken as they come.
    if (s.released && timestamp != 0 && timestamp == s.releasedAt) {
        s.released = false;
        return false;  // a repeat whose release was not marked as one
    }
    s.released = false;
    return true;
}

void KeyHold::release(int key, bool autoRepeat, unsigned long timestamp)
{
    if (autoRepeat)
        return;
    State& s = keys_[key];
    s.held = false;
    s.released = true;
    s.releasedAt = timestamp;
}
