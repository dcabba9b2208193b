#pragma once
// Which tiers can serve each position of a kind's section: the start and every run of right and
// wrong answers, moved by the program's own step weights and tier rule. A bank fills exactly
// these places, and its tests say so.

#include "runner/answering.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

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
