/*
 * Turns the record's answer times into pace-chart numbers and a spoken summary. paceSeries walks
 * positions from 1 and stops at the first without a time. It sums each time into a running elapsed
 * and compares it with the schedule's cumulative times, counting overruns and taking the lead at
 * the halfway position. It then adds the question left on screen from the section's measured time.
 * paceSummary reads only the finished PaceSeries, and minutesAndSeconds formats every time it
 * prints.
 */
#include "pacechart.h"

#include "state/sharedrecord.h"

#include <algorithm>
#include <cmath>

PaceSeries paceSeries(const SharedRecord& m)
{
    PaceSeries s;
    // The clamp keeps every index below, schedule[0..qcount] and allotted's [i - 1], inside
    // paceschedule even when qcount is out of range.
    const int qcount = std::clamp(m.qcount, 0, bounds::pace);
    for (int k = 0; k <= qcount; ++k)
        s.schedule.push_back(m.paceschedule[k]);
    s.sectionSeconds = m.sectionsecs + 1;
    // Integer halving: 41 questions give position 20. With 0 or 1 question it is 0, which the loop
    // never reaches, so halfwayLead stays empty.
    s.halfway = qcount / 2;
    double elapsed = 0;
    for (int i = 1; i <= std::min(qcount, bounds::results); ++i) {
        // A position was answered when it has a time; the one on screen when the section ended has none.
        if (!m.tminutes[i] || !m.tseconds[i])
            break;
        PacePoint p;
        p.position = i;
        p.seconds = *m.tminutes[i] * 60 + *m.tseconds[i];
        // The schedule holds cumulative times, so a position's allotment is the difference between
        // two neighbours: 174 minus 87 gives 87 seconds.
        p.allotted = m.paceschedule[i] - m.paceschedule[i - 1];
        p.right = num(m.yourans[i]) != 0 && m.rightans[num(m.askedindex[i])] == num(m.yourans[i]);
        elapsed += p.seconds;
        p.elapsed = elapsed;
        p.scheduled = m.paceschedule[i];
        if (p.seconds > p.allotted) {
            ++s.overAllotted;
            // Rounded up, so any overrun counts as at least a second: 95 s against 87.5 allotted
            // gives 8. Only a strictly larger overrun replaces the record, so a tie keeps the
            // earlier position.
            const int over = static_cast<int>(std::ceil(p.seconds - p.allotted));
            if (over > s.largestOverrun) {
                s.largestOverrun = over;
                s.largestOverrunAt = i;
            }
        }
        if (i == s.halfway)
            s.halfwayLead = p.scheduled - p.elapsed;
        s.points.push_back(p);
    }
    const int next = static_cast<int>(s.points.size()) + 1;
    // The section's measured time, floored, minus the summed answer times is what the question on
    // screen had. For example, 700.9 s taken with 600 s answered gives 100 s. A saved test's
    // elapsed time is not larger than its sum, so it gets no unanswered point.
    const int took = static_cast<int>(std::floor(m.elapsed));
    if (next <= qcount && next <= bounds::results && took > elapsed) {
        PacePoint p;
        p.position = next;
        p.seconds = took - static_cast<int>(elapsed);
        p.allotted = m.paceschedule[next] - m.paceschedule[next - 1];
        p.elapsed = took;
        p.scheduled = m.paceschedule[next];
        s.unanswered = p;
    }
    return s;
}

QString minutesAndSeconds(double seconds)
{
    // 64 bits and a bound: a time edited by hand into the history must not overflow.
    const qint64 whole = std::llround(std::min(std::abs(seconds), 1e15));
    // Negative leads print without their sign, so callers must say "behind" themselves: -125.4
    // rounds to 125 and prints "2:05".
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString paceSummary(const PaceSeries& s)
{
    if (s.points.empty())
        return s.unanswered ? QStringLiteral("Pace chart: no question was answered; question 1 was on screen for %1 "
                                             "when the section ended.")
                                  .arg(minutesAndSeconds(s.unanswered->seconds))
                            : QStringLiteral("Pace chart: no question was answered.");
    const int n = static_cast<int>(s.points.size());
    QString text = QStringLiteral("Pace chart of %1 answered question%2 against the Test Velomark's pace. ")
                       .arg(n)
                       .arg(n == 1 ? "" : "s");
    if (s.overAllotted == 0)
        text += QStringLiteral("No question took longer than its allotted time. ");
    else
        text += QStringLiteral("%1 took longer than the allotted time; the largest overrun was %2 on question %3. ")
                    .arg(s.overAllotted)
                    .arg(minutesAndSeconds(s.largestOverrun))
                    .arg(s.largestOverrunAt);
    if (s.unanswered)
        text += QStringLiteral("Question %1 was on screen, not answered, for %2 when the section ended. ")
                    .arg(s.unanswered->position)
                    .arg(minutesAndSeconds(s.unanswered->seconds));
    // Empty means the answers never reached the halfway position.
    if (!s.halfwayLead)
        text += QStringLiteral("The section ended before question %1, halfway.").arg(s.halfway);
    else if (std::abs(*s.halfwayLead) < 0.5)
        text += QStringLiteral("Halfway, at question %1, you were exactly on the pace.").arg(s.halfway);
    else
        text += QStringLiteral("Halfway, at question %1, you were %2 %3 the pace.")
                    .arg(s.halfway)
                    .arg(minutesAndSeconds(*s.halfwayLead))
                    .arg(*s.halfwayLead > 0 ? QStringLiteral("ahead of") : QStringLiteral("behind"));
    return text;
}
