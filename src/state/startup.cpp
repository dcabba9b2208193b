/*
 * Works out which section and test a run starts on, then writes that configuration into the shared
 * record. chooseStart applies three sources in order: the build's constants, then the kept setting
 * if the program still carries that test, then the command line. The first refusal stops it, and
 * the refusal text is returned with whatever was chosen so far. The option builders are shared by
 * addStartOptions and chooseStart, so --help lists exactly what is parsed. startProgram comes
 * afterwards and copies the chosen configuration, the paragraph separator, the step weights and
 * the screen width into the record.
 */
#include "startup.h"

#include "bank/bank.h"
#include "buildconfig.h"
#include "sharedrecord.h"
#include "testkinds.h"
#include "fulltest/fulltestsequence.h"

#include <QCommandLineParser>

#include <algorithm>

BuildConfig BuildConfig::fromBuild()
{
    // The braces follow the member order testkind, testnumber, offermore, allowprint; fulltest
    // keeps its default 0.
    return {buildconfig::testkind, buildconfig::testnumber, buildconfig::offermore, buildconfig::allowprint};
}

QString keptTestValue(int testkind, int testnumber)
{
    // Kind 2 and test 1 give "gre-math/1". An invalid kind has an empty option and gives "/1",
    // which chooseStart reads back as kind -1.
    return QStringLiteral("%1/%2").arg(sectionOption(testkind)).arg(testnumber);
}

namespace {

// Each builder makes a fresh option, so addStartOptions and chooseStart register identical names,
// descriptions and value names.
QCommandLineOption zoomOption()
{
    return {QStringLiteral("zoom"),
            QStringLiteral("Draw the screens at PERCENT of their designed size (%1 to %2), or fitted to their "
                           "windows (fit), for this run. Ctrl+Plus, Ctrl+Minus and Ctrl+0 change it as you go.")
                .arg(zoomMin)
                .arg(zoomMax),
            QStringLiteral("PERCENT|fit")};
}

QCommandLineOption sectionCommandOption()
{
    return {QStringLiteral("section"),
            QStringLiteral("Take a test of SECTION for this run: gre-math, gre-verbal, gre-analytical, "
                           "gmat-quantitative or gmat-verbal (the one chosen last in the program unless given)."),
            QStringLiteral("SECTION")};
}

QCommandLineOption testOption()
{
    return {QStringLiteral("test"),
            QStringLiteral("Take test N of the section for this run (1 unless given). Each test keeps its own "
                           "saved test."),
            QStringLiteral("N")};
}

QCommandLineOption fullTestOption()
{
    return {QStringLiteral("full-test"),
            QStringLiteral("Take a full GRE test for this run: GRE Verbal, GRE Math and GRE Analytical of the test "
                           "--test names (1 unless given) in one sitting.")};
}

}  // namespace

QString carriedText(const std::vector<CarriedTest>& carried)
{
    QStringList sections;
    // Sections come out in the profile table's order, not the order of `carried`. Carried tests
    // {3,1}, {3,2} and {2,1} give "gre-math (test 1), gre-verbal (tests 1, 2)".
    for (const KindProfile& kind : kindProfiles()) {
        QStringList numbers;
        for (const CarriedTest& t : carried)
            if (t.testkind == kind.testkind)
                numbers << QString::number(t.testnumber);
        // Kinds with no carried test are left out. An empty `carried` therefore yields an empty
        // text.
        if (!numbers.isEmpty())
            sections << QStringLiteral("%1 (%2 %3)")
                            .arg(QLatin1String(kind.option),
                                 numbers.size() == 1 ? QStringLiteral("test") : QStringLiteral("tests"),
                                 numbers.join(QStringLiteral(", ")));
    }
    return sections.join(QStringLiteral(", "));
}

void addStartOptions(QCommandLineParser& parser)
{
    parser.addOption(zoomOption());
    parser.addOption(sectionCommandOption());
    parser.addOption(testOption());
    parser.addOption(fullTestOption());
}

StartChoice chooseStart(const QStringList& arguments, const BuildConfig& build, const QString& kept,
                        const std::vector<CarriedTest>& carried)
{
    // The build's configuration is the starting layer; each later source overwrites only testkind
    // and testnumber.
    StartChoice choice;
    choice.config = build;
    // The test chosen last, while the program still carries it; otherwise the build's.
    const QStringList keptParts = kept.split(QLatin1Char('/'));
    // The kept value must split into exactly two parts. An unknown name yields -1 from
    // kindOfSection, and the pair replaces the build's test only when the number parses and
    // carries accepts it. A kept value that fails is ignored without a refusal.
    if (keptParts.size() == 2) {
        bool number = false;
        const int kind = kindOfSection(keptParts[0]);
        const int n = keptParts[1].toInt(&number);
        if (number && carries(carried, kind, n)) {
            choice.config.testkind = kind;
            choice.config.testnumber = n;
        }
    }

    QCommandLineParser parser;
    // A single dash followed by a word is read as a long option, so -zoom means --zoom.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption zoom = zoomOption(), section = sectionCommandOption(), test = testOption(),
                             fullTest = fullTestOption();
    parser.addOptions({zoom, section, test, fullTest});
    // --help and --version are answered before this is asked; here they are only let through.
    parser.addHelpOption();
    parser.addVersionOption();
    // parse, unlike process, returns on an unknown option or a missing value and leaves the
    // message in errorText. That message becomes the refusal here. Help and version are registered
    // so they don't count as unknown.
    if (!parser.parse(arguments)) {
        choice.refusal = parser.errorText();
        return choice;
    }
    // The zoom is checked first, so a bad zoom refuses even when the section and test are sound.
    if (parser.isSet(zoom)) {
        choice.zoom = parseZoom(parser.value(zoom));
        if (!choice.zoom) {
            choice.refusal = QStringLiteral("--zoom takes a percentage from %1 to %2 or \"fit\", not \"%3\"")
                                 .arg(zoomMin)
                                 .arg(zoomMax)
                                 .arg(parser.value(zoom));
            return choice;
        }
    }
    if (parser.isSet(fullTest)) {
        // The three GRE sections of one test: each must be carried.
        if (parser.isSet(section)) {
            choice.refusal = QStringLiteral("--full-test gives the three GRE sections; it takes no --section");
            return choice;
        }
        bool number = true;
        // Without --test the full test is number 1. A value that is not a number leaves `number`
        // false, so `whole` is false and the refusal quotes the value as typed.
        const int n = parser.isSet(test) ? parser.value(test).toInt(&number) : 1;
        const bool whole = number && std::all_of(FullTestSequence::kinds.begin(), FullTestSequence::kinds.end(),
                                                   [&](int kind) { return carries(carried, kind, n); });
        if (!whole) {
            choice.refusal = QStringLiteral("there is no full GRE test \"%1\" here: its three GRE sections are not all "
                                            "included; the tests are %2")
                                 .arg(parser.isSet(test) ? parser.value(test) : QStringLiteral("1"), carriedText(carried));
            return choice;
        }
        // The run starts on the first kind of the sequence; fulltest holds n, and a non-zero value
        // marks a full test.
        choice.config.testkind = FullTestSequence::kinds[0];
        choice.config.testnumber = n;
        choice.config.fulltest = n;
        return choice;
    }
    // With neither option given, the choice keeps the kept or build test and any zoom already
    // read.
    if (!parser.isSet(section) && !parser.isSet(test))
        return choice;

    // A section without a test takes its first; a test without a section is of the section the
    // run would start on.
    int kind = choice.config.testkind;
    if (parser.isSet(section)) {
        kind = kindOfSection(parser.value(section));
        if (!validKind(kind)) {
            choice.refusal = QStringLiteral("there is no section \"%1\"; the sections here are %2")
                                 .arg(parser.value(section), carriedText(carried));
            return choice;
        }
    }
    int n = 1;
    if (parser.isSet(test)) {
        bool number = false;
        n = parser.value(test).toInt(&number);
        // A number that does not parse and a number that is not carried share one message.
        if (!number || !carries(carried, kind, n)) {
            choice.refusal = QStringLiteral("there is no test \"%1\" of %2 here; the tests are %3")
                                 .arg(parser.value(test), sectionOption(kind), carriedText(carried));
            return choice;
        }
    } else if (!carries(carried, kind, n)) {
        choice.refusal = QStringLiteral("the section %1 is not included here; the tests are %2")
                             .arg(sectionOption(kind), carriedText(carried));
        return choice;
    }
    choice.config.testkind = kind;
    choice.config.testnumber = n;
    return choice;
}

void startProgram(SharedRecord& m, const BuildConfig& config, double screenWidthTwips)
{
    m.testkind = config.testkind;
    m.showbuy = 0;
    m.testnumber = config.testnumber;
    m.offermore = config.offermore;
    // showbuy is cleared first and set only for test 1 of a kind whose profile has
    // firstTestIsFree. profileOf reads an invalid kind as row 0.
    if (m.testnumber == 1 && profileOf(m.testkind).firstTestIsFree)
        m.showbuy = 1;
    m.allowprint = config.allowprint;
    m.parabreak = crlf2;
    // fillStepWeights reads testkind and showbuy, so it must come after both are set.
    fillStepWeights(m);
    m.screenwidth = screenWidthTwips;
}
