#include "sectionclock.h"

#include "state/numtext.h"
#include "state/sharedrecord.h"

#include <algorithm>
#include <cmath>

namespace {

// Pace entries are read at pacenum - 1 and pacenum; keep both inside the table.
int paceEntry(const SharedRecord& m, int k)
{
    return m.paceschedule[std::clamp(k, 0, bounds::pace)];
}

}  // namespace

QString timeLeftCaption(int minsleft, int secspart)
{
    if (minsleft >= 5)
        return str(minsleft) + QStringLiteral(": 00");  // whole minutes until the last five
    if (secspart % 2 == 0)
        return QStringLiteral(" ");  // the clock blinks: even seconds show a blank
    if (secspart < 10)
        return str(minsleft) + QStringLiteral(": 0") + str(secspart);
    return str(minsleft) + QLatin1Char(':') + str(secspart);
}

QString timeLeftDescription(int minsleft, int secspart)
{
    const int minutes = std::max(minsleft, 0);
    QString text = QStringLiteral("Time left: %1 minute%2").arg(minutes).arg(minutes == 1 ? "" : "s");
    if (minsleft < 5)
        text += QStringLiteral(" %1 second%2").arg(std::max(secspart, 0)).arg(secspart == 1 ? "" : "s");
    return text;
}

TickResult runningTick(SharedRecord& m, double now)
{
    m.askedindex[m.qnum] = m.bankoffset + m.qnum;
    if (m.clockstarted == 0) {
        m.starttime = now;
        m.clockstarted = 1;
    }
    m.elapsed = now - m.starttime;
    m.secsleft = static_cast<int>(std::floor(m.sectionsecs - m.elapsed));
    m.minsleft = static_cast<int>(std::floor(m.secsleft / 60.0));
    m.secspart = m.secsleft - 60 * m.minsleft;

    TickResult r;
    r.timeLeft = timeLeftCaption(m.minsleft, m.secspart);
    r.expired = m.secsleft < 2;

    const double from = paceEntry(m, m.pacenum - 1);
    const double to = paceEntry(m, m.pacenum);
    m.pacetenths = static_cast<int>(std::floor(10 * ((m.elapsed - from) / (to - from))));
    if (m.pacetenths == 10)
        m.pacetenths = 9;
    if (m.elapsed > to)
        m.pacenum += 1;
    r.pace = str(m.pacenum) + QStringLiteral(" .") + str(m.pacetenths);

    r.showStartLabel = !(m.elapsed > 20);
    m.newline = crlf;
    return r;
}

QString pausedCaption(double t1, double t2)
{
    // Single precision, as the readings once were; blank only on an exactly even second.
    const float half = static_cast<float>(t2) / 2;
    return half == std::floor(static_cast<float>(t1) / 2) ? QStringLiteral(" ") : QStringLiteral("test is paused");
}

double nextVisibleChange(const SharedRecord& m)
{
    const double e = m.elapsed;
    // Every change below happens when elapsed passes a boundary b (the tests are "greater than"
    // or a floor), so the first tick that shows it is any tick after b.
    // The time left drops by a second; above the last five minutes only whole minutes show.
    double next = m.minsleft >= 5 ? m.sectionsecs - 60.0 * m.minsleft : m.sectionsecs - m.secsleft;
    if (e <= 20)
        next = std::min(next, 20.0);  // the start label goes
    const double from = paceEntry(m, m.pacenum - 1);
    const double to = paceEntry(m, m.pacenum);
    if (to > from) {
        // Right after the pace advanced, the caption still shows the old step's tenths; the
        // very next tick shows the new step's.
        const int tenthsNow = static_cast<int>(std::floor(10 * (e - from) / (to - from)));
        if (tenthsNow != m.pacetenths && !(tenthsNow == 10 && m.pacetenths == 9))
            return e;
        // The next tenth of the current pace step, or the step's end.
        const double tenth = from + (to - from) * (std::floor(10 * (e - from) / (to - from)) + 1) / 10;
        next = std::min(next, tenth);
        next = std::min(next, to);
    }
    return std::max(next, e);
}

void holdClock(SharedRecord& m, ClockHold reason, double now)
{
    if (m.clockholds == 0)
        m.pausestart = now;  // the clock stops now; a second reason does not move the start
    m.clockholds |= static_cast<int>(reason);
    m.running = 0;
}

void releaseClock(SharedRecord& m, ClockHold reason, double now)
{
    if (!clockHeldBy(m, reason))
        return;
    m.clockholds &= ~static_cast<int>(reason);
    if (m.clockholds == 0) {
        m.running = 1;
        m.starttime += now - m.pausestart;
    }
}

double clockReading(const SharedRecord& m, double now)
{
    if (m.clockstarted == 0)
        return 0;
    return std::max(0.0, (m.clockholds != 0 ? m.pausestart : now) - m.starttime);
}

bool clockHeldBy(const SharedRecord& m, ClockHold reason)
{
    return (m.clockholds & static_cast<int>(reason)) != 0;
}
