#pragma once
// The pace chart's numbers: for every answered question the time spent against the time the Test
// Velomark's schedule allotted to its position, and the elapsed time at each answer against the
// schedule's elapsed time; and what the chart says in words, for a screen reader. Plain logic:
// the answer page draws it.

#include <QString>

#include <optional>
#include <vector>

struct SharedRecord;

struct PacePoint {
    int position = 0;
    int seconds = 0;         // time spent on the question
    double allotted = 0;     // the schedule's time for this position
    bool right = false;
    double elapsed = 0;      // section time when it was answered: the sum of the times so far
    double scheduled = 0;    // the schedule's elapsed time for this position
};

struct PaceSeries {
    std::vector<PacePoint> points;       // answered positions only, in order
    // The question on screen when the section ended unanswered, with the time it had until the
    // end; none when the section ended on its last answer or its time is not known (a saved test).
    std::optional<PacePoint> unanswered;
    std::vector<double> schedule;        // the schedule's elapsed time, positions 0..qcount
    double sectionSeconds = 0;           // the time limit
    int overAllotted = 0;                // answers that took longer than their allotted time
    int largestOverrun = 0;              // seconds past the allotted time, the largest
    int largestOverrunAt = 0;            // at this position (0: none went over)
    int halfway = 0;                     // the position halfway through the section
    std::optional<double> halfwayLead;   // scheduled minus elapsed there: ahead when positive
};

// From the record: the answered positions (with a time), the right answers, the pace schedule of
// the level and time allowed in force, the section's length, and the time the section took
// (elapsed) for the question left on screen.
PaceSeries paceSeries(const SharedRecord& m);

// "1:05" for 65 seconds.
QString minutesAndSeconds(double seconds);

// What the chart shows, in words.
QString paceSummary(const PaceSeries& s);
