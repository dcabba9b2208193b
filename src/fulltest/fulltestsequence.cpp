/*
 * Runs a full test's stages. start moves the introduction to the first section. sectionEnded
 * counts the section and moves on to a break before the next one, or to the report after the
 * third. A break ends by continuePressed, or by tick once the monotonic clock passes breakEnds_.
 * state and restore carry the sequence through the history: state turns the break's end into
 * seconds left, and restore checks each field against what the sequence could have left before
 * rebuilding it, measuring the break again from the new clock. The free functions give the test's
 * length, title and introduction from the three kinds in order.
 */
#include "fulltestsequence.h"

#include "bank/bank.h"
#include "state/testkinds.h"

#include <algorithm>
#include <cmath>
#include <utility>

FullTestSequence::FullTestSequence(QString id, int testnumber, int skilllevel, int timepercent, QDateTime started)
    : id_(std::move(id)), testnumber_(testnumber), skilllevel_(skilllevel), timepercent_(timepercent),
      started_(std::move(started))
{
}

void FullTestSequence::start()
{
    // Only from the introduction: a second press, or one after a resume, changes nothing.
    if (stage_ != Stage::Intro)
        return;
    stage_ = Stage::Section;
    section_ = 0;
}

void FullTestSequence::sectionEnded(double now)
{
    // Ignored outside a running section, so an end reported twice, or during a break, counts one
    // section only.
    if (stage_ != Stage::Section)
        return;
    ++done_;
    // The ended section's key no longer names a running section; the next one gets its own through
    // setSectionKey.
    sectionKey_.clear();
    // After the third section (section_ 2, and 2 + 1 >= 3) the report comes at once with no break,
    // and section_ is set to sectionCount as section() promises for the report.
    if (section_ + 1 >= sectionCount) {
        stage_ = Stage::Report;
        section_ = sectionCount;
        return;
    }
    stage_ = Stage::Break;
    ++section_;
    // Example: a section ending at now 1000.0 gives a break ending at 1600.0 on the monotonic
    // clock.
    breakEnds_ = now + breakSeconds;
}

void FullTestSequence::continuePressed()
{
    if (stage_ == Stage::Break)
        stage_ = Stage::Section;
}

bool FullTestSequence::tick(double now)
{
    // Outside a break, or before breakEnds_, nothing moves, and the false return tells the caller
    // that no section started.
    if (stage_ != Stage::Break || now < breakEnds_)
        return false;
    stage_ = Stage::Section;
    return true;
}

void FullTestSequence::stop()
{
    // Allowed from any stage, the introduction included; done_ keeps its count, so the report
    // shows the sections that did end.
    stage_ = Stage::Report;
    section_ = sectionCount;
    sectionKey_.clear();
}

double FullTestSequence::breakLeft(double now) const
{
    // Clamped so that a reading past the end gives 0, and one taken before the break began never
    // gives more than the full 600 seconds.
    return stage_ == Stage::Break ? std::clamp(breakEnds_ - now, 0.0, breakSeconds) : 0.0;
}

FullTestState FullTestSequence::state(double now) const
{
    FullTestState s;
    s.id = id_;
    s.testnumber = testnumber_;
    s.skilllevel = skilllevel_;
    s.timepercent = timepercent_;
    s.started = started_;
    // The enum as its integer, 0 for Intro up to 3 for Report, which restore checks and casts
    // back.
    s.stage = static_cast<int>(stage_);
    s.section = section_;
    s.done = done_;
    s.sectionKey = sectionKey_;
    // Kept as seconds left, not as breakEnds_, since the monotonic clock's readings do not carry
    // over into a later run.
    s.breakLeft = breakLeft(now);
    return s;
}

std::optional<FullTestSequence> FullTestSequence::restore(const FullTestState& s, double now, QString* error)
{
    // Each refusal names the first field that fails, in the order the checks below run.
    const auto refuse = [&](const char* part) {
        *error = QStringLiteral("The full test's %1 is not one a full test could have left.").arg(QLatin1String(part));
        return std::nullopt;
    };
    if (s.id.isEmpty())
        return refuse("id");
    if (!fullTestCarried(s.testnumber))
        return refuse("test");
    if (!unsoundSettings(s.skilllevel, s.timepercent).isEmpty())
        return refuse("level or time allowed");
    if (s.stage < int(Stage::Intro) || s.stage > int(Stage::Report))
        return refuse("stage");
    const Stage stage = static_cast<Stage>(s.stage);
    // A section runs with as many done as come before it; a break comes after one or two.
    const bool consistent = stage == Stage::Intro    ? s.section == 0 && s.done == 0
                            : stage == Stage::Report ? s.done >= 0 && s.done <= sectionCount
                            : stage == Stage::Section ? s.section >= 0 && s.section < sectionCount && s.done == s.section
                                                      : s.section >= 1 && s.section < sectionCount && s.done == s.section;
    // Checked as a whole so that a stage and counts that could each occur alone but never together
    // are refused.
    if (!consistent)
        return refuse("section");
    // Refuses NaN and infinities as well as values outside 0..600, so the rebuilt break never ends
    // more than ten minutes after now.
    if (!std::isfinite(s.breakLeft) || s.breakLeft < 0 || s.breakLeft > breakSeconds)
        return refuse("break");
    FullTestSequence q(s.id, s.testnumber, s.skilllevel, s.timepercent, s.started);
    q.stage_ = stage;
    // A report always holds section_ at sectionCount, whatever section the state gave.
    q.section_ = stage == Stage::Report ? sectionCount : s.section;
    q.done_ = s.done;
    q.sectionKey_ = s.sectionKey;
    // Example: 240 seconds left, restored at now 50.0, gives a break ending at 290.0; outside a
    // break the value is unused, since breakLeft then gives 0.
    q.breakEnds_ = now + s.breakLeft;
    return q;
}

bool fullTestCarried(int testnumber)
{
    // True only when each of the three kinds is carried at this number; one missing section makes
    // the whole test unavailable.
    return std::all_of(FullTestSequence::kinds.begin(), FullTestSequence::kinds.end(),
                       [testnumber](int kind) { return testCarried(kind, testnumber); });
}

int fullTestSeconds(int timepercent)
{
    int total = 0;
    for (int kind : FullTestSequence::kinds)
        total += sectionSeconds(kind, timepercent);
    return total;
}

QString fullTestTitle(int testnumber)
{
    return QStringLiteral("Full GRE Test %1").arg(testnumber);
}

QString durationText(int seconds)
{
    // Rounds to the nearest minute, half a minute up: 89 seconds gives 1 minute and 90 gives 2;
    // 8130 seconds gives 136 minutes, shown as 2 hours 16 minutes.
    const int minutes = (seconds + 30) / 60;
    const int hours = minutes / 60, rest = minutes % 60;
    const auto unit = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // Under an hour only minutes are shown, so 0 seconds reads 0 minutes; whole hours leave the
    // minutes out.
    if (hours == 0)
        return unit(rest, "minute", "minutes");
    if (rest == 0)
        return unit(hours, "hour", "hours");
    return unit(hours, "hour", "hours") + QLatin1Char(' ') + unit(rest, "minute", "minutes");
}

QString fullTestIntroText(int testnumber, int timepercent)
{
    QStringList parts;
    // Each section's title with its own length at this time allowed, in the order of kinds.
    for (int kind : FullTestSequence::kinds)
        parts << QStringLiteral("%1 (%2)").arg(sectionTitle(kind), durationText(sectionSeconds(kind, timepercent)));
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("You have chosen %1: the three GRE sections one after the other, %2 in all at %3.")
               .arg(fullTestTitle(testnumber), durationText(fullTestSeconds(timepercent)),
                    timeAllowanceName(timepercent).toLower()) +
           crlf + crlf +
           QStringLiteral("The sections come in this order: %1. Each runs as it does alone, with its own clock, "
                          "its Test Velomark, Help, Pause and End Section.")
               .arg(parts.join(QStringLiteral(", then "))) +
           crlf + crlf +
           QStringLiteral("Between two sections you may take a break of up to ten minutes; Continue starts the "
                          "next section at any moment, and it starts by itself when the break is over.") +
           crlf + crlf +
           QStringLiteral("After the last section a score report gives the three scores with their percentiles, "
                          "and each section's answer page with its explanations is one button away.") +
           crlf + crlf + QStringLiteral("Choose your skill level and the time allowed, then Press to Start.");
}
