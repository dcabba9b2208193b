#include "answering.h"

#include "state/sharedrecord.h"
#include "state/tenths.h"

#include <cmath>

void chooseAnswer(SharedRecord& m, int v)
{
    m.yourans[m.qnum] = v;
    m.nextpresses = 0;
}

int allottedSeconds(const SharedRecord& m, int position)
{
    return static_cast<int>(m.paceschedule[position] - m.paceschedule[position - 1]);
}

double timeRatio(int seconds, double allotted)
{
    // Tenths / 10.0 is the double nearest the decimal.
    const double tenths = std::floor((10.0 * seconds) / allotted);
    return tenths < 0 ? 0.0 : tenths / 10.0;
}

int tierOffset(double ability, int qcount, int showbuy)
{
    // Compared in whole tenths, so that an ability of exactly 34.2 is 34.2.
    const std::int64_t t = wholeTenths(ability).value_or(static_cast<std::int64_t>(std::floor(ability * 10)));
    if (showbuy == 1) {
        if (t < 240)
            return 0;
        if (t < 310)
            return qcount;
        if (t < 400)
            return 2 * qcount;
        return 3 * qcount;
    }
    if (t < 250)
        return 0;
    if (t < 342)
        return qcount;
    return 2 * qcount;
}

NextOutcome pressNext(SharedRecord& m)
{
    const int q = m.qnum;
    if (m.running != 1 || num(m.yourans[q]) == 0)
        return NextOutcome::NeedChoice;
    m.nextpresses += 1;
    if (m.nextpresses == 1)
        return NextOutcome::Armed;
    m.nextpresses = 0;

    // Time taken, in whole seconds; the first question counts from the start of the section.
    const int stamp = static_cast<int>(std::floor(m.elapsed));
    m.answerstamp[q] = stamp;
    const int secs = stamp - num(m.answerstamp[q - 1]);
    m.qseconds[q] = secs;
    const int minutes = static_cast<int>(std::floor(secs / 60.0));
    m.tminutes[q] = minutes;
    m.tseconds[q] = secs - 60 * minutes;

    m.tpratio[q] = timeRatio(secs, allottedSeconds(m, q));

    const bool right = m.rightans[num(m.askedindex[q])] == num(m.yourans[q]);
    m.qnum = q + 1;
    // Whole tenths: a sum of doubles would drift off the tier bounds.
    const double weight = right ? m.stepweight[m.qnum] : -m.stepweight[m.qnum];
    const auto ability = wholeTenths(m.ability), step = wholeTenths(weight);
    m.ability = ability && step ? fromTenths(*ability + *step) : m.ability + weight;

    const bool finished = m.qnum > m.qcount;
    if (finished)
        m.running = 0;
    m.bankoffset = tierOffset(m.ability, m.qcount, m.showbuy);
    return finished ? NextOutcome::Finished : NextOutcome::Confirmed;
}
