#pragma once
// A full GRE test: GRE Verbal, GRE Math and GRE Analytical of one test number in one sitting,
// each section run exactly as it runs alone, with a break of up to ten minutes before the second
// and the third, and one score report at the end. Plain logic: the screens tell it what happened
// (a section ended, Continue, the clock's reading) and ask it what comes next; its state goes
// into the history so that a crash anywhere takes the sitting up where it stopped.

#include "state/testkinds.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

// What the history keeps of a full test under way (its fulltest table).
struct FullTestState {
    QString id;           // given when it starts; each section's attempt carries it
    int testnumber = 1;
    int skilllevel = 1;   // the introduction's choices when it started, for all three sections
    int timepercent = 100;
    QDateTime started;    // UTC
    int stage = 0;        // FullTestSequence::Stage
    int section = 0;      // the section running, or the one the break comes before (0..2)
    int done = 0;         // sections ended (recorded)
    QString sectionKey;   // the running section's key: its journal's and its attempt's
    double breakLeft = 0; // seconds of the break left when written
};

class FullTestSequence {
public:
    enum class Stage { Intro, Section, Break, Report };
    static constexpr int sectionCount = 3;
    static constexpr double breakSeconds = 600;
    // The sections in the order they are given: GRE Verbal, GRE Math, GRE Analytical.
    static constexpr std::array<int, sectionCount> kinds = {int(TestKind::GreVerbal), int(TestKind::GreMath),
                                                            int(TestKind::GreAnalytical)};

    FullTestSequence(QString id, int testnumber, int skilllevel, int timepercent, QDateTime started);

    Stage stage() const { return stage_; }
    // The section running (Section), the one the break comes before (Break); sectionCount in the
    // report.
    int section() const { return section_; }
    int sectionKind() const { return kinds[std::min(section_, sectionCount - 1)]; }
    int sectionsDone() const { return done_; }
    const QString& id() const { return id_; }
    int testnumber() const { return testnumber_; }
    int skilllevel() const { return skilllevel_; }
    int timepercent() const { return timepercent_; }
    QDateTime started() const { return started_; }
    const QString& sectionKey() const { return sectionKey_; }
    void setSectionKey(const QString& key) { sectionKey_ = key; }

    // Press to Start: the first section.
    void start();
    // The running section ended (time, End Section, its last answer): the break before the next,
    // from `now` on the monotonic clock, or the report after the last.
    void sectionEnded(double now);
    // Continue on the screen between sections: the next section at once.
    void continuePressed();
    // The clock moved on: a break whose time is up starts the next section. True when it did.
    bool tick(double now);
    // Ends the sitting with the sections done: the report (a resume declined, the program left).
    void stop();
    // Seconds of the break left at `now` (0 outside a break).
    double breakLeft(double now) const;

    // The state to keep, at `now`, and the sequence back from it, its break going on from `now`
    // with the time it had left; a state no sequence leaves gives nothing and says why.
    FullTestState state(double now) const;
    static std::optional<FullTestSequence> restore(const FullTestState& s, double now, QString* error);

private:
    QString id_;
    int testnumber_, skilllevel_, timepercent_;
    QDateTime started_;
    Stage stage_ = Stage::Intro;
    int section_ = 0;
    int done_ = 0;
    QString sectionKey_;
    double breakEnds_ = 0;  // on the monotonic clock
};

// Whether the program carries all three GRE sections of this test number.
bool fullTestCarried(int testnumber);
// The three sections' times at this time allowed, in seconds.
int fullTestSeconds(int timepercent);
// "Full GRE Test 2"
QString fullTestTitle(int testnumber);
// The introduction's text for a full test: what it is and how long it takes.
QString fullTestIntroText(int testnumber, int timepercent);
// "2 hours 15 minutes", "45 minutes"
QString durationText(int seconds);
