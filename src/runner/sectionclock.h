#pragma once
// The section clock: the running tick's bookkeeping (time left, expiry, Test Velomark pace,
// start label, the question asked) and the pause and help intervals. Plain code over the record,
// driven by readings of the seam's monotonic clock.

#include <QString>

struct SharedRecord;

struct TickResult {
    QString timeLeft;     // caption of the time-left label
    QString pace;         // caption of the pace label
    bool showStartLabel;  // false once 20 s have passed; nothing shows it again
    bool expired;         // less than 2 s left: the section ends
};

// One running tick at clock reading `now`: records the asked index, takes the start on the first
// tick, computes elapsed, the time left and the pace, and advances the pace by at most one step.
TickResult runningTick(SharedRecord& m, double now);

// Caption of the pause label while the clock is stopped, from two clock readings.
QString pausedCaption(double t1, double t2);

QString timeLeftCaption(int minsleft, int secspart);
// The time left in words for a screen reader, without the caption's blink: "Time left: 29
// minutes" until the last five minutes, then "Time left: 4 minutes 7 seconds".
QString timeLeftDescription(int minsleft, int secspart);

// The elapsed time, after the tick that produced the record's state, at which the next tick
// would change something the student sees (a caption, the pace step, the start label, expiry).
// Ticks in between change nothing, so a screen may sleep until then.
double nextVisibleChange(const SharedRecord& m);

// Pause and Help each stop the clock, independently: the clock stands while either holds and
// runs again only when neither does. The whole time it stood is left out of elapsed.
enum class ClockHold : int { Pause = 1, Help = 2 };
void holdClock(SharedRecord& m, ClockHold reason, double now);
void releaseClock(SharedRecord& m, ClockHold reason, double now);
bool clockHeldBy(const SharedRecord& m, ClockHold reason);
// The seconds the section's clock has counted at reading `now`: up to now while it runs, up to
// the hold while Pause or Help holds it, 0 before the first tick.
double clockReading(const SharedRecord& m, double now);
