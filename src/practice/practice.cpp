/*
 * Builds the practice list and runs a practice session, then formats what Check and the end screen
 * show. bankItems turns the loaded bank into typed, levelled items, and practiceItems filters and
 * orders them by the history's marks. PracticeSession walks the chosen items: start, then choose,
 * check and next for each question. Its results feed breakdown, practiceSummary and
 * practiceAnswer, which shapes an answer for the history. check only marks a question after choose
 * has picked an answer, and next moves on whether or not the question was checked.
 */
#include "practice.h"

#include "results/answerpage.h"
#include "results/pacechart.h"
#include "runner/answering.h"
#include "runner/layout.h"
#include "state/sharedrecord.h"

#include <algorithm>
#include <cmath>
#include <map>

std::vector<PracticeItem> bankItems(const SharedRecord& m)
{
    std::vector<PracticeItem> items;
    for (int index = 1; index <= bounds::bank; ++index) {
        // An item without text or with a right answer outside 1..5 (A..E) could not be marked, so
        // it is left out.
        if (m.qtext[index].isEmpty() || m.rightans[index] < 1 || m.rightans[index] > 5)
            continue;
        const int position = positionOf(index, m.qcount), tier = tierOf(index, m.qcount);
        items.push_back({index, position, tier, questionType(m.testkind, position, tier),
                         difficultyLevel(m.difficulty[index], tier)});
    }
    return items;
}

QStringList difficultyLevels()
{
    return {QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard")};
}

QString difficultyLevel(int rating, int tier)
{
    // Ratings 1–2 map to Easy, 3 to Medium and 4–5 to Hard. Any rating outside 1..5 falls back to
    // its tier clamped to 0..2, so tier 4 gives Hard.
    const int level = rating >= 1 && rating <= 5 ? (rating <= 2 ? 0 : rating == 3 ? 1 : 2) : std::clamp(tier, 0, 2);
    return difficultyLevels().at(level);
}

std::vector<PracticeItem> practiceItems(const std::vector<PracticeItem>& bank, const QStringList& types,
                                        const QStringList& levels, PracticeScope scope, const std::vector<ItemMark>& marks, int count)
{
    // If marks held two entries for one index, the later one would win.
    std::map<int, const ItemMark*> latest;
    for (const ItemMark& m : marks)
        latest[m.index] = &m;
    const auto markOf = [&latest](const PracticeItem& i) -> const ItemMark* {
        const auto it = latest.find(i.index);
        return it == latest.end() ? nullptr : it->second;
    };
    std::vector<PracticeItem> chosen;
    for (const PracticeItem& i : bank) {
        const ItemMark* mark = markOf(i);
        // All ignores marks; Missed needs a mark that is wrong, and NeverAsked needs no mark at
        // all.
        const bool inScope = scope == PracticeScope::All || (scope == PracticeScope::Missed && mark && !mark->right) ||
                             (scope == PracticeScope::NeverAsked && !mark);
        // Types and levels match as exact strings, so an empty list chooses nothing.
        if (inScope && types.contains(i.type) && levels.contains(i.level))
            chosen.push_back(i);
    }
    // Bank order among equals: the sort is stable.
    std::stable_sort(chosen.begin(), chosen.end(), [&](const PracticeItem& x, const PracticeItem& y) {
        const ItemMark* a = markOf(x);
        const ItemMark* b = markOf(y);
        // x goes before y when y has a mark and x has none or an older one. Two unmarked items
        // compare equal, so they keep bank order.
        return b && (!a || a->at < b->at);
    });
    // The sort comes first, so truncating keeps the items left longest. A count of 0 or less keeps
    // every one.
    if (count > 0 && int(chosen.size()) > count)
        chosen.resize(count);
    return chosen;
}

void PracticeSession::start(double now)
{
    // start resets every piece of per-run state, and it also sets the clock the first check
    // measures from.
    current_ = 0;
    results_.clear();
    chosen_.reset();
    checked_ = false;
    shownAt_ = now;
}

void PracticeSession::choose(int answer)
{
    // The choice can change freely until Check. Out-of-range answers are ignored.
    if (!finished() && !checked_ && answer >= 1 && answer <= 5)
        chosen_ = answer;
}

std::optional<PracticeResult> PracticeSession::check(const SharedRecord& m, double now)
{
    if (finished() || checked_ || !chosen_)
        return std::nullopt;
    // Setting this first makes a second check of the same question return nothing.
    checked_ = true;
    PracticeResult r;
    r.item = item();
    r.yourans = *chosen_;
    r.rightans = m.rightans[r.item.index];
    // The time is floored, so 41.7 s gives 41; the lower bound of 0 covers a clock earlier than
    // shownAt_.
    r.seconds = std::max(0, static_cast<int>(std::floor(now - shownAt_)));
    r.allotted = allottedSeconds(m, r.item.position);
    r.ratio = timeRatio(r.seconds, r.allotted);
    results_.push_back(r);
    return r;
}

bool PracticeSession::next(double now)
{
    if (finished())
        return false;
    // A question left unchecked leaves no result. Once this passes the last question, finished()
    // is true and item() must not be called.
    ++current_;
    chosen_.reset();
    checked_ = false;
    shownAt_ = now;
    return !finished();
}

Breakdown PracticeSession::breakdown() const
{
    std::vector<BreakdownMark> marks;
    int number = 0;
    // Numbers follow the order of checking, so skipped questions take no number.
    for (const PracticeResult& r : results_)
        marks.push_back({++number, r.item.type, r.item.tier, r.right(), r.ratio});
    return breakdownOf(marks);
}

QString checkedText(const SharedRecord& m, const PracticeResult& r)
{
    const QString right = answerLetter(r.rightans);
    QString t =
        r.right() ? QStringLiteral("Right: %1.").arg(right)
                  : QStringLiteral("Wrong: you chose %1; the right answer is %2.").arg(answerLetter(r.yourans), right);
    t += crlf + QStringLiteral("Time: %1 against the %2 the pace allots to question %3: a time ratio of %4.")
                    .arg(minutesAndSeconds(r.seconds), minutesAndSeconds(r.allotted))
                    .arg(r.item.position)
                    .arg(QString::number(r.ratio, 'f', 1));
    t += crlf2 + QStringLiteral("Explanation: ") + m.explain[r.item.index];
    return t;
}

QString practiceSummary(const std::vector<PracticeResult>& results)
{
    // Returning here also keeps n below from being zero.
    if (results.empty())
        return QStringLiteral("No question was checked.");
    int right = 0, seconds = 0;
    double ratios = 0;
    for (const PracticeResult& r : results) {
        right += r.right() ? 1 : 0;
        seconds += r.seconds;
        ratios += r.ratio;
    }
    // Ten results totalling 410 s give a mean of 41.0, which reads as 0:41.
    const double n = static_cast<double>(results.size());
    return QStringLiteral("%1 of %2 right. Mean time %3 a question, %4 of the time allotted.")
        .arg(right)
        .arg(results.size())
        .arg(minutesAndSeconds(seconds / n), QString::number(ratios / n, 'f', 1));
}

PracticeAnswer practiceAnswer(const SharedRecord& m, const PracticeResult& r, const QDateTime& answered)
{
    PracticeAnswer a;
    // Stored in UTC, whatever the caller's time zone.
    a.answered = answered.toUTC();
    a.testkind = m.testkind;
    a.testnumber = m.testnumber;
    a.bankindex = r.item.index;
    a.yourans = r.yourans;
    a.rightans = r.rightans;
    a.seconds = r.seconds;
    a.tpratio = r.ratio;
    return a;
}
