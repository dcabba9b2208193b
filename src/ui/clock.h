#pragma once
// The section clock's source: monotonic seconds with fractions. A wall clock would jump when the
// date, daylight-saving time or the system time changes, and restart at midnight.

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};
