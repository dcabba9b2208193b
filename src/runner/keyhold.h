#pragma once
// Which presses of a key are deliberate. A held key repeats: X11 sends repeated presses, and
// sometimes a release and a press at the same instant for each repeat. Qt marks most of them as
// auto-repeat, but not every one (a busy CPU lets a repeat through unmarked). A press counts only
// when the key was released since the press that last counted, by a release that was not itself
// the first half of a repeat.

#include <QHash>

class KeyHold {
public:
    // A press of `key` at `timestamp` (ms, as the window system stamps events): true when it
    // counts, false for a repeat of a key still held.
    bool press(int key, bool autoRepeat, unsigned long timestamp);
    // A release of `key`: later presses count again, unless one comes at this same instant.
    void release(int key, bool autoRepeat, unsigned long timestamp);
    // Forget every key: a box or another window took the keyboard, and releases went there.
    void clear() { keys_.clear(); }

private:
    struct State {
        bool held = false;
        bool released = false;
        unsigned long releasedAt = 0;
    };
    QHash<int, State> keys_;
};
