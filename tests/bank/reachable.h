#pragma once
// Which tiers can serve each position of a kind's section: the start and every run of right and
// wrong answers, moved by the program's own step weights and tier rule. A bank fills exactly
// these places, and its tests say so.

#include "runner/answering.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <set>

inline std::map<int, std::set<int>> reachableTiers(int testkind)
{
    SharedRecord m;
    m.testkind = testkind;
    m.showbuy = 0;
    fillStepWeights(m);
    const int qcount = kindParams(testkind).qcount;
    std::map<int, std::set<int>> tiers;
    // abilities before answering a position, by whole tenths, with the tier they chose
    std::map<long long, std::pair<double, int>> states = {{300, {30.0, 1}}};
    for (int p = 1; p <= qcount; ++p) {
        std::map<long long, std::pair<double, int>> next;
        for (const auto& [tenths, state] : states) {
            tiers[p].insert(state.second);
            for (int sign : {1, -1}) {
                const double a = state.first + sign * m.stepweight[p + 1];
                next[std::llround(a * 10)] = {a, tierOffset(a, qcount, 0) / qcount};
            }
        }
        states = std::move(next);
    }
    return tiers;
}

// What a bank fills where no student can reach, or leaves empty where one can: `filled` holds its
// indices, `tiers` what reachableTiers gives, `tierCount` tiers of `tierSize` positions.
inline QStringList fillProblems(const std::map<int, std::set<int>>& tiers, const std::set<int>& filled, int tierSize,
                                int tierCount)
{
    QStringList v;
    for (int tier = 0; tier < tierCount; ++tier)
        for (int p = 1; p <= tierSize; ++p) {
            const int index = tier * tierSize + p;
            const bool reachable = tiers.at(p).count(tier) > 0;
            if (reachable && !filled.count(index))
                v << QStringLiteral("index %1 (tier %2, position %3) can be reached but is empty").arg(index).arg(tier).arg(p);
            if (!reachable && filled.count(index))
                v << QStringLiteral("index %1 (tier %2, position %3) can never be reached but is filled").arg(index).arg(tier).arg(p);
        }
    for (int index : filled)
        if (index < 1 || index > tierCount * tierSize)
            v << QStringLiteral("index %1 is outside the %2 tiers").arg(index).arg(tierCount);
    return v;
}
