#include "testkinds.h"

#include "sharedrecord.h"

#include <algorithm>
#include <array>

namespace {

// Elapsed seconds by which question k should be finished, k = 0..qcount.
constexpr std::array<int, 38> gmatQuant = {
    0, 155, 305, 455, 605, 750, 895, 1040, 1185, 1330, 1475, 1615, 1755, 1895, 2035, 2170, 2305, 2440, 2575,
    2710, 2845, 2975, 3100, 3215, 3325, 3425, 3525, 3620, 3715, 3805, 3890, 3975, 4060, 4140, 4220, 4300, 4380,
    4500};

constexpr std::array<int, 42> gmatVerbalLowMedium = {
    0, 140, 280, 415, 550, 685, 820, 955, 1085, 1215, 1345, 1470, 1590, 1710, 1830, 1950, 2065, 2180, 2295, 2410, 2525,
    2640, 2750, 2855, 2955, 3050, 3145, 3240, 3335, 3430, 3525, 3615, 3705, 3795, 3885, 3970, 4055, 4140, 4225, 4310,
    4390, 4500};
constexpr std::array<int, 42> gmatVerbalHigh = {
    0, 135, 270, 400, 530, 660, 785, 910, 1025, 1140, 1255, 1370, 1485, 1595, 1705, 1815, 1925, 2035, 2145, 2250, 2355,
    2460, 2565, 2670, 2775, 2880, 2985, 3090, 3195, 3300, 3405, 3505, 3605, 3705, 3805, 3905, 4005, 4100, 4190, 4280,
    4370, 4500};

constexpr std::array<int, 29> greMathLow = {
    0, 105, 210, 315, 420, 525, 630, 735, 840, 945, 1045, 1145, 1245, 1345, 1445, 1540, 1635, 1730, 1825, 1920, 2010,
    2100, 2190, 2275, 2360, 2445, 2530, 2615, 2700};
constexpr std::array<int, 29> greMathMedium = {
    0, 110, 220, 330, 440, 550, 655, 760, 865, 970, 1075, 1180, 1285, 1385, 1485, 1585, 1685, 1785, 1870, 1955, 2040,
    2125, 2210, 2295, 2380, 2460, 2540, 2620, 2700};
constexpr std::array<int, 29> greMathHigh = {
    0, 100, 205, 310, 415, 520, 625, 730, 830, 930, 1030, 1130, 1230, 1325, 1420, 1515, 1610, 1705, 1800, 1890, 1980,
    2070, 2160, 2250, 2340, 2430, 2520, 2610, 2700};

constexpr std::array<int, 31> greVerbalLow = {
    0, 45, 90, 135, 185, 235, 285, 335, 390, 445, 500, 560, 625, 695, 765, 835, 905, 975, 1045, 1110, 1175,
    1240, 1305, 1370, 1435, 1500, 1560, 1620, 1680, 1740, 1800};
constexpr std::array<int, 31> greVerbalMedium = {
    0, 50, 100, 150, 200, 245, 290, 335, 380, 435, 490, 555, 625, 695, 765, 835, 905, 975, 1045, 1110, 1175,
    1240, 1305, 1370, 1435, 1500, 1560, 1620, 1680, 1740, 1800};
constexpr std::array<int, 31> greVerbalHigh = {
    0, 50, 100, 150, 200, 250, 305, 360, 415, 470, 525, 590, 660, 730, 795, 860, 925, 990, 1055, 1120, 1185,
    1250, 1315, 1380, 1440, 1500, 1560, 1620, 1680, 1740, 1800};

constexpr std::array<int, 36> greAnalyticalLow = {
    0, 115, 230, 345, 460, 575, 690, 800, 910, 1020, 1130, 1235, 1340, 1445, 1550, 1655, 1760, 1865, 1965, 2065,
    2165, 2265, 2365, 2460, 2555, 2650, 2745, 2840, 2935, 3030, 3125, 3220, 3315, 3410, 3505, 3600};
constexpr std::array<int, 36> greAnalyticalMedium = {
    0, 110, 220, 330, 440, 550, 660, 770, 880, 990, 1095, 1200, 1305, 1410, 1515, 1620, 1725, 1830, 1935, 2040,
    2145, 2245, 2345, 2445, 2545, 2645, 2745, 2840, 2935, 3030, 3125, 3220, 3315, 3410, 3505, 3600};
constexpr std::array<int, 36> greAnalyticalHigh = {
    0, 100, 200, 305, 410, 520, 630, 740, 850, 955, 1060, 1165, 1270, 1375, 1480, 1585, 1690, 1795, 1900, 2005,
    2110, 2215, 2320, 2425, 2525, 2625, 2725, 2825, 2925, 3025, 3125, 3220, 3315, 3410, 3505, 3600};

const std::array<KindParams, 5> kinds = {{
    {37, 4499, {"Quantitative", "Quantitative", "Quantitative"}, {gmatQuant, gmatQuant, gmatQuant}},
    {41, 4499, {"Verbal", "Verbal", "Verbal"}, {gmatVerbalLowMedium, gmatVerbalLowMedium, gmatVerbalHigh}},
    {28, 2699, {"GRE-Quantitative", "GRE-Math", "GRE-Quantitative"}, {greMathLow, greMathMedium, greMathHigh}},
    {30, 1799, {"GRE-Verbal", "GRE-Verbal", "GRE-Verbal"}, {greVerbalLow, greVerbalMedium, greVerbalHigh}},
    {35, 3599, {"GRE-Analytical", "GRE-Analytical", "GRE-Analytical"},
     {greAnalyticalLow, greAnalyticalMedium, greAnalyticalHigh}},
}};

// Step weights as runs of positions: {first, last, weight}.
struct Run {
    int first, last;
    double weight;
};
constexpr Run greWeights[] = {{2, 2, 1.8},   {3, 4, 1.5},   {5, 9, 1.3},   {10, 15, 1.1}, {16, 17, 1},
                              {18, 18, 1.1}, {19, 22, 1},   {23, 24, 0.9}, {25, 25, 0.6}, {26, 28, 0.8},
                              {29, 29, 0.7}, {30, 36, 0.1}};
constexpr Run gmatWeights[] = {{1, 1, 3.1},   {2, 3, 1.8},   {4, 4, 1.5},   {5, 6, 1.3},
                               {7, 9, 1.0},   {10, 13, 0.7}, {14, 14, 0.5}, {15, 17, 0.7},
                               {18, 20, 0.6}, {21, 38, 0.5}, {39, 42, 0.2}};
constexpr Run freeTestWeights[] = {{1, 2, 3.1},   {3, 3, 3.0},   {4, 7, 1.0},   {8, 9, 0.8},
                                   {10, 13, 0.7}, {14, 14, 0.5}, {15, 17, 0.7}, {18, 20, 0.6},
                                   {21, 38, 0.5}, {39, 42, 0.2}};

template <std::size_t N>
void writeRuns(SharedRecord& m, const Run (&runs)[N])
{
    for (const Run& r : runs)
        for (int p = r.first; p <= r.last; ++p)
            m.stepweight[p] = r.weight;
}

// A section's length in whole seconds at a time allowed.
int lengthAt(const KindParams& k, int timepercent)
{
    return (k.sectionsecs + 1) * timepercent / 100;
}

void writeKind(SharedRecord& m, const KindParams& k, SkillLevel level)
{
    // Extended time stretches the section and every step of the pace alike, so that the pace,
    // the time ratios and the "more than double" rule keep their meaning.
    const double stretch = m.timepercent / 100.0;
    const auto sched = k.schedule[static_cast<int>(level)];
    std::transform(sched.begin(), sched.end(), m.paceschedule.begin(), [stretch](int s) { return s * stretch; });
    m.qcount = k.qcount;
    m.bankoffset = k.qcount;
    m.sectionsecs = lengthAt(k, m.timepercent) - 1;
    m.sectname = QString::fromLatin1(k.sectname[static_cast<int>(level)]);
}

}  // namespace

const KindParams& kindParams(int testkind)
{
    return kinds[testkind >= 1 && testkind <= 4 ? testkind : 0];
}

void applySkillLevel(SharedRecord& m, SkillLevel level)
{
    // The GMAT Quantitative values are the defaults; the schedule entries above another kind's
    // question count keep them.
    m.skilllevel = static_cast<int>(level);
    writeKind(m, kinds[0], level);
    m.pacenum = 1;
    m.ability = 30;
    m.qnum = 1;
    if (m.testkind >= 1 && m.testkind <= 4)
        writeKind(m, kinds[m.testkind], level);
}

QString timeAllowanceName(int timepercent)
{
    switch (timepercent) {
    case 150: return QStringLiteral("Time and a half");
    case 200: return QStringLiteral("Double time");
    default: return QStringLiteral("Standard time");
    }
}

void fillStepWeights(SharedRecord& m)
{
    if (m.testkind > 1)
        writeRuns(m, greWeights);
    else
        writeRuns(m, gmatWeights);
    if (m.showbuy == 1)
        writeRuns(m, freeTestWeights);
}

int sectionSeconds(int testkind, int timepercent)
{
    return lengthAt(kindParams(testkind), timepercent);
}

QString unsoundSettings(int skilllevel, int timepercent)
{
    if (skilllevel < 0 || skilllevel > 2)
        return QStringLiteral("skill level");
    if (std::find(std::begin(timeAllowances), std::end(timeAllowances), timepercent) == std::end(timeAllowances))
        return QStringLiteral("time allowed");
    return QString();
}

namespace {
constexpr const char* sectionOptions[5] = {"gmat-quantitative", "gmat-verbal", "gre-math", "gre-verbal",
                                           "gre-analytical"};
constexpr const char* sectionTitles[5] = {"GMAT Quantitative", "GMAT Verbal", "GRE Math", "GRE Verbal",
                                          "GRE Analytical"};
constexpr const char* programTitles[5] = {"GMAT CAT Quantitative Practice", "GMAT CAT Verbal Practice",
                                          "GRE CAT Math Practice", "GRE CAT Verbal Practice",
                                          "GRE CAT Analytical Practice"};
}  // namespace

QString sectionOption(int testkind)
{
    return validKind(testkind) ? QString::fromLatin1(sectionOptions[testkind]) : QString();
}

int kindOfSection(const QString& name)
{
    for (int k = 0; k < 5; ++k)
        if (name == QLatin1String(sectionOptions[k]))
            return k;
    return -1;
}

QString sectionTitle(int testkind)
{
    return validKind(testkind) ? QString::fromLatin1(sectionTitles[testkind]) : QString();
}

QString testTitle(int testkind, int testnumber)
{
    return QStringLiteral("%1 %2").arg(sectionTitle(testkind)).arg(testnumber);
}

QString programTitle(int testkind)
{
    return QString::fromLatin1(programTitles[validKind(testkind) ? testkind : 3]);
}
