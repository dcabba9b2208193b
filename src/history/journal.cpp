/*
 * Moves a running section between the shared record and its journal. journalOf copies the record's
 * settings, its clock reading, the answer chosen on screen and each confirmed answer before the
 * current question. secondsLeft turns a journal's elapsed time into the seconds that remain.
 * resumeSection first checks every value through outOfRange and writes to the record only when all
 * of them pass, so a refused journal leaves the record as startProgram prepared it.
 */
#include "journal.h"

#include "runner/sectionclock.h"
#include "state/sharedrecord.h"
#include "state/tenths.h"
#include "state/testkinds.h"

#include <algorithm>
#include <cmath>

SectionJournal journalOf(const SharedRecord& m, double now, const QDateTime& utcNow)
{
    SectionJournal j;
    j.testkind = m.testkind;
    j.testnumber = m.testnumber;
    j.skilllevel = m.skilllevel;
    j.timepercent = m.timepercent;
    j.qnum = m.qnum;
    j.ability = m.ability;
    j.bankoffset = m.bankoffset;
    j.pacenum = m.pacenum;
    j.pacetenths = m.pacetenths;
    j.hidecount = m.hidecount;
    j.elapsed = clockReading(m, now);
    // Only a nonzero answer on the current question counts as chosen, and the bounds check keeps a
    // qnum outside 1..positions from indexing yourans.
    if (m.qnum >= 1 && m.qnum <= bounds::positions && num(m.yourans[m.qnum]) != 0)
        j.chosen = m.yourans[m.qnum];
    // The confirmed answers are positions 1..qnum-1, capped at bounds::results, which is the count
    // outOfRange later demands.
    for (int i = 1; i < m.qnum && i <= bounds::results; ++i)
        j.answers.push_back({num(m.askedindex[i]), num(m.yourans[i]), num(m.answerstamp[i]), num(m.qseconds[i]),
                             num(m.tminutes[i]), num(m.tseconds[i]), num(m.tpratio[i])});
    j.written = utcNow.toUTC();
    return j;
}

int secondsLeft(const SectionJournal& j)
{
    // The section's length less one second less the elapsed time, floored and never below zero: a
    // length of 1800 with elapsed 100.4 gives 1800 - 1 - 100.4 = 1698.6, so 1698.
    return std::max(0, static_cast<int>(std::floor(sectionSeconds(j.testkind, j.timepercent) - 1 - j.elapsed)));
}

namespace {

// The first value of the journal that no section of the record's test could have left, or nothing.
QString outOfRange(const SectionJournal& j, const SharedRecord& m)
{
    if (j.testkind != m.testkind || j.testnumber != m.testnumber)
        return QStringLiteral("test");
    if (const QString part = unsoundSettings(j.skilllevel, j.timepercent); !part.isEmpty())
        return part;
    const int qcount = kindParams(j.testkind).qcount;
    const double length = sectionSeconds(j.testkind, j.timepercent);
    if (j.qnum < 1 || j.qnum > qcount || int(j.answers.size()) != j.qnum - 1)
        return QStringLiteral("question number");
    if (!std::isfinite(j.ability) || std::abs(j.ability) > 1000 || !wholeTenths(j.ability))
        return QStringLiteral("ability");
    const int tiers = m.showbuy == 1 ? 4 : 3;
    // bankoffset must be a whole multiple of qcount that names a tier below tiers. With qcount 30
    // and three tiers, 0, 30 and 60 pass; 90 passes only when showbuy is 1.
    if (j.bankoffset < 0 || j.bankoffset % qcount != 0 || j.bankoffset / qcount >= tiers)
        return QStringLiteral("tier");
    if (!std::isfinite(j.elapsed) || j.elapsed < 0 || j.elapsed >= length)
        return QStringLiteral("time");
    // The tenths are worked out again at the next tick, whatever they were.
    if (j.pacenum < 1 || j.pacenum > bounds::pace || j.hidecount < 0 || j.hidecount > 1)
        return QStringLiteral("pace");
    if (j.chosen && (*j.chosen < 1 || *j.chosen > 5))
        return QStringLiteral("answer on screen");
    // stamp holds the previous answer's stamp. Stamps may not go backward or past elapsed, each
    // qseconds must equal the gap since the previous stamp and also tminutes*60+tseconds, and
    // askedindex must match the position modulo qcount.
    int stamp = 0;
    for (std::size_t k = 0; k < j.answers.size(); ++k) {
        const SectionJournal::Answer& a = j.answers[k];
        const int position = int(k) + 1;
        if (a.askedindex < 1 || a.askedindex > bounds::bank || (a.askedindex - position) % qcount != 0 ||
            a.yourans < 1 || a.yourans > 5 || a.answerstamp < stamp || a.answerstamp > j.elapsed ||
            a.qseconds != a.answerstamp - stamp || a.tminutes * 60 + a.tseconds != a.qseconds || a.tseconds < 0 ||
            a.tseconds > 59 || !std::isfinite(a.tpratio) || a.tpratio < 0 || a.tpratio > length)
            return QStringLiteral("answer %1").arg(position);
        stamp = a.answerstamp;
    }
    return QString();
}

}  // namespace

bool resumeSection(SharedRecord& m, const SectionJournal& j, double now, QString* error)
{
    if (const QString part = outOfRange(j, m); !part.isEmpty()) {
        *error = QStringLiteral("The interrupted section cannot be taken up again: its %1 is not one a section "
                                "could have left.")
                     .arg(part);
        return false;
    }
    m.timepercent = j.timepercent;
    applySkillLevel(m, static_cast<SkillLevel>(j.skilllevel));  // checked above
    m.qnum = j.qnum;
    m.ability = j.ability;
    m.bankoffset = j.bankoffset;
    m.pacenum = j.pacenum;
    m.pacetenths = j.pacetenths;
    m.hidecount = j.hidecount;
    for (std::size_t k = 0; k < j.answers.size(); ++k) {
        const SectionJournal::Answer& a = j.answers[k];
        const int i = int(k) + 1;
        m.askedindex[i] = a.askedindex;
        m.yourans[i] = a.yourans;
        m.answerstamp[i] = a.answerstamp;
        m.qseconds[i] = a.qseconds;
        m.tminutes[i] = a.tminutes;
        m.tseconds[i] = a.tseconds;
        m.tpratio[i] = a.tpratio;
    }
    // The journal keeps bank indexes only for confirmed answers, so the current question's index
    // is rebuilt from the tier offset.
    m.askedindex[m.qnum] = m.bankoffset + m.qnum;
    if (j.chosen)
        m.yourans[m.qnum] = j.chosen;
    // The clock goes on from where it stood: as if the section had started that long before now.
    m.elapsed = j.elapsed;
    // Before the program's own start on the monotonic clock, so often negative: the flag, not
    // the value, says the clock has started.
    m.starttime = now - j.elapsed;
    // Both flags are set only after every value is in place, so the section runs on from the
    // restored clock.
    m.clockstarted = 1;
    m.running = 1;
    return true;
}
