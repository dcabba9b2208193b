#pragma once
// Whether the key's length among its choices gives it away: over a bank, the key should be the
// longest, the second-longest ... the shortest about as often as chance would make it.

#include <QString>
#include <QStringList>

#include <array>
#include <cmath>

// P(X <= k) for X binomial(n, p).
inline double binomialCdf(int n, int k, double p)
{
    double sum = 0;
    for (int i = 0; i <= k; ++i)
        sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0)) * std::pow(p, i) *
               std::pow(1 - p, n - i);
    return sum;
}

// `atRank[r]`: of `n` entries, how many have r choices longer than the key. Each rank that chance
// (one in five) would give less than 2.5 % of the time, on either side, is said.
inline QStringList keyRankProblems(const std::array<int, 5>& atRank, int n)
{
    static const char* const rankName[] = {"the longest", "second-longest", "third-longest", "fourth-longest",
                                           "the shortest"};
    QStringList v;
    for (int r = 0; r < 5; ++r) {
        const double below = binomialCdf(n, atRank[r], 0.2);
        const double above = 1 - (atRank[r] > 0 ? binomialCdf(n, atRank[r] - 1, 0.2) : 0);
        if (below < 0.025 || above < 0.025)
            v << QStringLiteral("the key is %1 in %2 of %3 entries (chance: %4)")
                     .arg(QLatin1String(rankName[r]))
                     .arg(atRank[r])
                     .arg(n)
                     .arg(n / 5.0, 0, 'f', 1);
    }
    return v;
}
