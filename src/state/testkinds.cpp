/*
 * Holds one profile per test kind, 0 to 4: pace schedules for each skill level, step-weight runs,
 * percentile tables, reading-passage groups and a function naming the question type at each
 * position. Lookups go by kind number (profileOf, kindParams) or by option name (kindOfSection).
 * An invalid kind falls back to row 0 through rowOf, except in the title and option lookups.
 * applySkillLevel writes kind 0's section parameters and then the record's own kind's over them,
 * and resets the runner's start values. fillStepWeights writes the ability step weights and lays
 * the free first test's weights over them when the record marks that test.
 */
#include "testkinds.h"

#include "maker.h"
#include "sharedrecord.h"

#include <algorithm>
#include <array>

namespace {

// Elapsed seconds by which question k should be finished, k = 0..qcount.
constexpr std::array<int, 38> gmatQuant = {
    0, 155, 305, 455, 605, 750, 895, 1040, 1185, 1330, 1475, 1615, 1755, 1895, 2035, 2170, 2305, 2440, 2575,
    2710, 2845, 2975, 3100, 3215, 3325, 3425, 3525, 3620, 3715, 3805, 3890, 3975, 4060, 4140, 4220, 4300, 4380,
    4500};

// Low and Medium share one schedule. Each schedule has qcount + 1 entries and ends at the standard
// section length: 41 questions, 42 entries, last entry 4500 = 4499 + 1.
constexpr std::array<int, 42> gmatVerbalLowMedium = {
    0, 140, 280, 415, 550, 685, 820, 955, 1085, 1215, 1345, 1470, 1590, 1710, 1830, 1950, 2065, 2180, 2295, 2410, 2525,
    2640, 2750, 2855, 2955, 3050, 3145, 3240, 3335, 3430, 3525, 3615, 3705, 3795, 3885, 3970, 4055, 4140, 4225, 4310,
    4390, 4500};
constexpr std::array<int, 42> gmatVerbalHigh = {
    0, 135, 270, 400, 530, 660, 785, 910, 1025, 1140, 1255, 1370, 1485, 1595, 1705, 1815, 1925, 2035, 2145, 2250, 2355,
    2460, 2565, 2670, 2775, 2880, 2985, 3090, 3195, 3300, 3405, 3505, 3605, 3705, 3805, 3905, 4005, 4100, 4190, 4280,
    4370, 4500};

// Each kind's three schedules differ only in how the fixed total is spread. All three GRE Math
// schedules end at 2700 = 2699 + 1.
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

// A run {first, last, weight} sets positions first to last inclusive to the weight. Positions
// outside every run keep what was written before; for these weights that is positions 0 and 1, and
// positions 37 to 42.
constexpr StepRun greWeights[] = {{2, 2, 1.8},   {3, 4, 1.5},   {5, 9, 1.3},   {10, 15, 1.1}, {16, 17, 1},
                              {18, 18, 1.1}, {19, 22, 1},   {23, 24, 0.9}, {25, 25, 0.6}, {26, 28, 0.8},
                              {29, 29, 0.7}, {30, 36, 0.1}};
constexpr StepRun gmatWeights[] = {{1, 1, 3.1},   {2, 3, 1.8},   {4, 4, 1.5},   {5, 6, 1.3},
                               {7, 9, 1.0},   {10, 13, 0.7}, {14, 14, 0.5}, {15, 17, 0.7},
                               {18, 20, 0.6}, {21, 38, 0.5}, {39, 42, 0.2}};
// This overlay covers positions 1 to 42, the same span as gmatWeights. Applied after them, it
// replaces every weight they wrote.
constexpr StepRun freeTestWeights[] = {{1, 2, 3.1},   {3, 3, 3.0},   {4, 7, 1.0},   {8, 9, 0.8},
                                   {10, 13, 0.7}, {14, 14, 0.5}, {15, 17, 0.7}, {18, 20, 0.6},
                                   {21, 38, 0.5}, {39, 42, 0.2}};

void writeRuns(SharedRecord& m, std::span<const StepRun> runs)
{
    // A run whose first exceeds its last writes nothing.
    for (const StepRun& r : runs)
        for (int p = r.first; p <= r.last; ++p)
            m.stepweight[p] = r.weight;
}

// Percentiles by section score 0..60.
constexpr std::array<int, 61> percentiles = {
    0,  1,  1,  1,  1,  1,  1,  1,  2,  2,  3,  4,  4,  5,  6,  7,  9,  11, 13, 15, 17,
    19, 23, 26, 30, 33, 35, 38, 43, 47, 50, 57, 58, 59, 64, 67, 73, 76, 78, 81, 83,
    85, 87, 90, 91, 92, 94, 95, 96, 97, 97, 98, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Indexed by section score, 0 to 60; only kind 2 uses this table, and the other kinds share
// `percentiles`.
constexpr std::array<int, 61> greMathPercentiles = {
    0,  1,  1,  1,  1,  1,  1,  1,  2,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13, 14, 16,
    18, 22, 24, 26, 27, 28, 32, 35, 37, 40, 42, 45, 48, 50, 54, 57, 59, 61, 63, 66,
    68, 72, 73, 74, 76, 78, 80, 84, 86, 89, 90, 92, 94, 94, 97, 97, 97, 97, 97, 97};

// Each group spans positions first to last inclusive. fourGroups serves kinds 1 and 4.
constexpr PassageGroup greVerbalGroups[] = {{8, 10}, {12, 15}, {22, 25}};
constexpr PassageGroup fourGroups[] = {{2, 4}, {12, 15}, {22, 25}, {32, 34}};  // GMAT Verbal, GRE Analytical

constexpr ShapeFill gmatQuantFills[] = {{true, 0, false}, {false, 1, true}};
constexpr ShapeFill greMathFills[] = {{true, 1, true}};

const PassageGroup* groupOf(std::span<const PassageGroup> groups, int position)
{
    // Linear search over the groups. The returned pointer points into these static tables, so it
    // stays valid after the call; null means the position lies in no group.
    for (const PassageGroup& g : groups)
        if (position >= g.first && position <= g.last)
            return &g;
    return nullptr;
}

// The question types by position, each kind's own.
const QString problemSolving = QStringLiteral("Problem solving");
const QString readingComprehension = QStringLiteral("Reading comprehension");

// Worked through: 8 % 10 = 8 and 10 % 10 = 0 qualify, 11 % 10 = 1 does not. So 8, 9, 10, 18, 19,
// 20 and so on are sentence corrections.
bool sentenceCorrectionAt(int position)
{
    // Three in each ten from the eighth: 8-10, 18-20, 28-30, 38-40.
    return position >= 8 && (position % 10 >= 8 || position % 10 == 0);
}

QString gmatQuantitativeType(int position, int)
{
    // Only these thirteen positions are data sufficiency; every other position is problem solving.
    static constexpr int dataSufficiency[] = {4, 7, 11, 13, 16, 19, 21, 24, 27, 29, 32, 35, 37};
    return std::find(std::begin(dataSufficiency), std::end(dataSufficiency), position) != std::end(dataSufficiency)
               ? QStringLiteral("Data sufficiency")
               : problemSolving;
}

QString gmatVerbalType(int position, int)
{
    // The group test comes first, so any position inside a reading group is reading comprehension
    // whatever its number.
    return groupOf(fourGroups, position)    ? readingComprehension
           : sentenceCorrectionAt(position) ? QStringLiteral("Sentence correction")
                                            : QStringLiteral("Critical reasoning");
}

QString greMathType(int position, int)
{
    // Of 28 positions, 8, 16 and 24 are comparisons, matching comparisonEvery = 8 in the kind 2
    // profile.
    return position % 8 == 0 ? QStringLiteral("Quantitative comparison") : problemSolving;
}

// Position 26 is a sentence completion in the hard tier, an analogy in the others.
QString greVerbalType(int position, int tier)
{
    // A reading group wins before the switch is consulted.
    if (groupOf(greVerbalGroups, position))
        return readingComprehension;
    switch (position) {
    case 6: case 7: case 18: case 19: case 29: case 30:
        return QStringLiteral("Antonyms");
    case 11: case 16: case 17: case 27:
        return QStringLiteral("Sentence completions");
    case 26:
        // Only tier 2 turns position 26 into a sentence completion.
        return tier == 2 ? QStringLiteral("Sentence completions") : QStringLiteral("Analogies");
    default:
        return QStringLiteral("Analogies");
    }
}

QString greAnalyticalType(int position, int)
{
    return groupOf(fourGroups, position) ? QStringLiteral("Analytical reasoning") : QStringLiteral("Logical reasoning");
}

// Row k holds testkind k, so rowOf can use the kind itself as the index. params lists qcount,
// sectionsecs, a section name per level and a schedule per level. Kind 2 names its Medium level
// differently from its other two.
const std::array<KindProfile, 5> profiles = {{
    {.testkind = 0,
      .exam = Exam::Gmat,
      .option = "gmat-quantitative",
      .title = "GMAT Quantitative",
      .programTitle = "GMAT CAT Quantitative Practice",
      .titleHead = "Math Section Test ",
      .titleTail = " : V. 8.0 10/01",
      .params = {37, 4499, {"Quantitative", "Quantitative", "Quantitative"}, {gmatQuant, gmatQuant, gmatQuant}},
      .stepWeights = gmatWeights,
      .mathLayout = true,
      .readingGroups = {},
      .groupHeading = GroupHeading::None,
      .wideGroupQuestionWidth = 0,
      .narrowPlacesOnWide = false,
      .comparisonEvery = 0,
      .shapeFills = gmatQuantFills,
      .figureStem = "gmat_quantitative",
      .explanations = ExplanationLayout::GmatQuantitative,
      .percentiles = &percentiles,
      .firstTestIsFree = true,
      .topByRightAnswers = true,
      .freeTestPage = makerGmatPage,
      .downloadCaption = "Download more GMAT tests and interpret your score",
      .shortIntroText = false,
      .splashOffersSeries = false,
      .groupBreakdown = false,
      .gridShift = -1,
      .questionType = gmatQuantitativeType},
    {.testkind = 1,
      .exam = Exam::Gmat,
      .option = "gmat-verbal",
      .title = "GMAT Verbal",
      .programTitle = "GMAT CAT Verbal Practice",
      .titleHead = "Verbal Section Test ",
      .titleTail = " : V. 8.0 10/01",
      .params = {41, 4499, {"Verbal", "Verbal", "Verbal"}, {gmatVerbalLowMedium, gmatVerbalLowMedium, gmatVerbalHigh}},
      .stepWeights = gmatWeights,
      .mathLayout = false,
      .readingGroups = fourGroups,
      .groupHeading = GroupHeading::FirstGroupWhenNarrow,
      .wideGroupQuestionWidth = 5000,
      .narrowPlacesOnWide = false,
      .comparisonEvery = 0,
      .shapeFills = {},
      .figureStem = nullptr,
      .explanations = ExplanationLayout::GmatVerbal,
      .percentiles = &percentiles,
      .firstTestIsFree = false,
      .topByRightAnswers = false,
      .freeTestPage = nullptr,
      .downloadCaption = "",
      .shortIntroText = false,
      .splashOffersSeries = false,
      .groupBreakdown = true,
      .gridShift = 0,
      .questionType = gmatVerbalType},
    {.testkind = 2,
      .exam = Exam::Gre,
      .option = "gre-math",
      .title = "GRE Math",
      .programTitle = "GRE CAT Math Practice",
      .titleHead = "GRE-Math Section Test",
      .titleTail = " : V. 8.0 10/01",
      .params = {28, 2699, {"GRE-Quantitative", "GRE-Math", "GRE-Quantitative"}, {greMathLow, greMathMedium, greMathHigh}},
      .stepWeights = greWeights,
      .mathLayout = true,
      .readingGroups = {},
      .groupHeading = GroupHeading::None,
      .wideGroupQuestionWidth = 0,
      .narrowPlacesOnWide = false,
      .comparisonEvery = 8,
      .shapeFills = greMathFills,
      .figureStem = "gre_math",
      .explanations = ExplanationLayout::GreMath,
      .percentiles = &greMathPercentiles,
      .firstTestIsFree = false,
      .topByRightAnswers = false,
      .freeTestPage = makerGrePage,
      .downloadCaption = "Download more GRE tests and interpret your score",
      .shortIntroText = false,
      .splashOffersSeries = true,
      .groupBreakdown = false,
      .gridShift = -1,
      .questionType = greMathType},
    {.testkind = 3,
      .exam = Exam::Gre,
      .option = "gre-verbal",
      .title = "GRE Verbal",
      .programTitle = "GRE CAT Verbal Practice",
      .titleHead = "GRE-Verbal Section Test ",
      .titleTail = ": V. 8.0 10/01",
      .params = {30, 1799, {"GRE-Verbal", "GRE-Verbal", "GRE-Verbal"}, {greVerbalLow, greVerbalMedium, greVerbalHigh}},
      .stepWeights = greWeights,
      .mathLayout = false,
      .readingGroups = greVerbalGroups,
      .groupHeading = GroupHeading::None,
      .wideGroupQuestionWidth = 0,
      .narrowPlacesOnWide = false,
      .comparisonEvery = 0,
      .shapeFills = {},
      .figureStem = nullptr,
      .explanations = ExplanationLayout::GreVerbal,
      .percentiles = &percentiles,
      .firstTestIsFree = false,
      .topByRightAnswers = false,
      .freeTestPage = nullptr,
      .downloadCaption = "",
      .shortIntroText = true,
      .splashOffersSeries = false,
      .groupBreakdown = false,
      .gridShift = 0,
      .questionType = greVerbalType},
    {.testkind = 4,
      .exam = Exam::Gre,
      .option = "gre-analytical",
      .title = "GRE Analytical",
      .programTitle = "GRE CAT Analytical Practice",
      .titleHead = "GRE-Analytical Section Test ",
      .titleTail = ": V. 8.0 10/01",
      .params = {35, 3599, {"GRE-Analytical", "GRE-Analytical", "GRE-Analytical"},
                 {greAnalyticalLow, greAnalyticalMedium, greAnalyticalHigh}},
      .stepWeights = greWeights,
      .mathLayout = false,
      .readingGroups = fourGroups,
      .groupHeading = GroupHeading::AboveWithBlankLine,
      .wideGroupQuestionWidth = 0,
      .narrowPlacesOnWide = true,
      .comparisonEvery = 0,
      .shapeFills = {},
      .figureStem = nullptr,
      .explanations = ExplanationLayout::GreAnalytical,
      .percentiles = &percentiles,
      .firstTestIsFree = false,
      .topByRightAnswers = false,
      .freeTestPage = nullptr,
      .downloadCaption = "",
      .shortIntroText = true,
      .splashOffersSeries = false,
      .groupBreakdown = false,
      .gridShift = 1,
      .questionType = greAnalyticalType},
}};

int rowOf(int testkind)
{
    // Any kind validKind rejects reads the first profile.
    return validKind(testkind) ? testkind : 0;
}

// A section's length in whole seconds at a time allowed.
int lengthAt(const KindParams& k, int timepercent)
{
    // Integer arithmetic truncates. Kind 3 at 150% gives (1799 + 1) x 150 / 100 = 2700 seconds.
    return (k.sectionsecs + 1) * timepercent / 100;
}

void writeKind(SharedRecord& m, const KindParams& k, SkillLevel level)
{
    // Extended time stretches the section and every step of the pace alike, so that the pace,
    // the time ratios and the "more than double" rule keep their meaning.
    const double stretch = m.timepercent / 100.0;
    // The level's value, 0 to 2, picks the schedule.
    const auto sched = k.schedule[static_cast<int>(level)];
    // Only as many entries as the schedule holds are written; later entries keep earlier values.
    // Kind 3 Medium at 150%: entry 1 is 50 x 1.5 = 75.
    std::transform(sched.begin(), sched.end(), m.paceschedule.begin(), [stretch](int s) { return s * stretch; });
    m.qcount = k.qcount;
    // The bank offset starts equal to the kind's question count.
    m.bankoffset = k.qcount;
    // Kind 3 at 150% stores 2699, keeping the "length minus one" form of the record's field.
    m.sectionsecs = lengthAt(k, m.timepercent) - 1;
    m.sectname = QString::fromLatin1(k.sectname[static_cast<int>(level)]);
}

}  // namespace

const PassageGroup* KindProfile::groupAt(int position) const
{
    // For kinds with no reading groups (0 and 2) the span is empty and the result is always null.
    return groupOf(readingGroups, position);
}

const KindProfile& profileOf(int testkind)
{
    return profiles[rowOf(testkind)];
}

std::span<const KindProfile> kindProfiles()
{
    return profiles;
}

const KindParams& kindParams(int testkind)
{
    return profileOf(testkind).params;
}

void applySkillLevel(SharedRecord& m, SkillLevel level)
{
    // The GMAT Quantitative values are the defaults; the schedule entries above another kind's
    // question count keep them.
    m.skilllevel = static_cast<int>(level);
    // Kind 0 is written first so that schedule entries above another kind's count hold kind 0's
    // values. m.timepercent must already hold the allowance, since writeKind reads it.
    writeKind(m, profileOf(0).params, level);
    m.pacenum = 1;
    m.ability = 30;
    m.qnum = 1;
    // An invalid kind keeps only kind 0's parameters.
    if (validKind(m.testkind))
        writeKind(m, profileOf(m.testkind).params, level);
}

QString timeAllowanceName(int timepercent)
{
    switch (timepercent) {
    case 150: return QStringLiteral("Time and a half");
    case 200: return QStringLiteral("Double time");
    // Any allowance other than 150 or 200 is named standard.
    default: return QStringLiteral("Standard time");
    }
}

void fillStepWeights(SharedRecord& m)
{
    // Reads testkind and showbuy from the record, so both must be set first; an invalid kind uses
    // row 0's weights.
    writeRuns(m, profileOf(m.testkind).stepWeights);
    // The free first test's weights, over the table, wherever the record says it is that test.
    if (m.showbuy == 1)
        writeRuns(m, freeTestWeights);
}

int sectionSeconds(int testkind, int timepercent)
{
    // Kind 0 at 200% gives 4500 x 200 / 100 = 9000 seconds.
    return lengthAt(kindParams(testkind), timepercent);
}

QString unsoundSettings(int skilllevel, int timepercent)
{
    // The skill level is checked first, so when both are unsound only "skill level" is named. A
    // result with no name means both settings are accepted.
    if (skilllevel < 0 || skilllevel > 2)
        return QStringLiteral("skill level");
    // The allowance must appear in timeAllowances exactly.
    if (std::find(std::begin(timeAllowances), std::end(timeAllowances), timepercent) == std::end(timeAllowances))
        return QStringLiteral("time allowed");
    return QString();
}

QString sectionOption(int testkind)
{
    // An invalid kind gives an empty option rather than row 0's.
    return validKind(testkind) ? QString::fromLatin1(profileOf(testkind).option) : QString();
}

int kindOfSection(const QString& name)
{
    // The match is exact and case-sensitive. Unknown names give -1, which validKind rejects.
    for (const KindProfile& p : kindProfiles())
        if (name == QLatin1String(p.option))
            return p.testkind;
    return -1;
}

QString sectionTitle(int testkind)
{
    return validKind(testkind) ? QString::fromLatin1(profileOf(testkind).title) : QString();
}

QString testTitle(int testkind, int testnumber)
{
    // Kind 2, test 3 gives "GRE Math 3". An invalid kind gives " 3", with a leading blank.
    return QStringLiteral("%1 %2").arg(sectionTitle(testkind)).arg(testnumber);
}

QString programTitle(int testkind)
{
    // An invalid kind falls back to row 3 here, unlike profileOf's row 0.
    return QString::fromLatin1(profileOf(validKind(testkind) ? testkind : 3).programTitle);
}
