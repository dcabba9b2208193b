// The GMAT Quantitative test 1 bank: the tiers the free test's adaptive advance can reach, the
// layout of its two kinds of item, every problem-solving key recomputed with exact arithmetic and
// every data sufficiency key derived by enumerating each item's unknowns.
//
// "check" of a problem-solving entry: "value", the expression the answer rests on; optionally
// "vars", points [{"a": "2"}, ...] at which expression choices are compared (the choices are then
// in a natural, not a numeric, order); "prefix" and "suffix", text that every choice carries
// around its number ("$", "%"); "figure", the width and height of the rectangle of the two-shape
// figure. The keyed choice must equal the value, no other may, and numeric choices must increase.
//
// "check" of a data sufficiency entry: see sufficiency.h.

#include "bank/reachable.h"
#include "bank/solvecheck.h"
#include "bank/bank.h"
#include "exactmath.h"
#include "gmatquantbankfile.h"
#include "runner/answering.h"
#include "state/introtexts.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"
#include "sufficiency.h"
#include "tablecheck.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <set>

using exact::Bindings;
using exact::MathError;
using exact::Rational;
using exact::Value;

namespace {

using namespace solvecheck;


QStringList checkDataSufficiency(const QJsonObject& check, QChar key)
{
    const sufficiency::Decision d = sufficiency::decide(check);
    QStringList v;
    if (d.letter != key) {
        const auto said = [](const char* what, const sufficiency::Answers& a) {
            return QStringLiteral("%1 %2").arg(QLatin1String(what), a.sufficient() ? QStringLiteral("suffices")
                                                                                   : QStringLiteral("does not (%1)").arg(a.witness));
        };
        v << QStringLiteral("the enumeration gives %1, the key is %2: %3; %4; %5")
                 .arg(d.letter)
                 .arg(key)
                 .arg(said("(1)", d.first), said("(2)", d.second), said("both", d.both));
    }
    // A question the stem already answers leaves nothing to decide.
    if (d.stemOnly.sufficient())
        v << QStringLiteral("the stem alone answers the question");
    return v;
}

// Every fault of an entry's key against its check, or nothing.
QStringList checkEntry(const QJsonObject& e)
{
    const QJsonObject check = e.value(QLatin1String("check")).toObject();
    if (check.isEmpty())
        return {QStringLiteral("no check")};
    const QString answer = e.value(QLatin1String("answer")).toString();
    if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'E')
        return {QStringLiteral("the answer is not a letter A to E")};
    try {
        if (gmatquantbank::isDataSufficiency(e))
            return checkDataSufficiency(check, answer[0]);
        return checkProblemSolving(e, check, answer[0].unicode() - 'A');
    } catch (const MathError& err) {
        return {QString::fromStdString(err.what())};
    }
}

QJsonObject entryAt(int index)
{
    for (const QJsonValue& v : gmatquantbank::entries())
        if (v.toObject().value(QLatin1String("index")).toInt() == index)
            return v.toObject();
    return {};
}

std::map<int, QJsonObject> byIndex()
{
    std::map<int, QJsonObject> m;
    for (const QJsonValue& v : gmatquantbank::entries())
        m.emplace(v.toObject().value(QLatin1String("index")).toInt(), v.toObject());
    return m;
}

SharedRecord freeTest()
{
    SharedRecord m;
    m.testkind = 0;
    m.showbuy = 1;
    fillStepWeights(m);
    applySkillLevel(m, SkillLevel::Medium);
    m.running = 1;
    return m;
}

// Answers the question on screen right or wrong and confirms it, as the test screen does.
void answer(SharedRecord& m, bool right)
{
    const int index = m.bankoffset + m.qnum;
    m.askedindex[m.qnum] = index;
    m.rightans[index] = 2;
    chooseAnswer(m, right ? 2 : 4);
    m.elapsed += 60;
    pressNext(m);
    pressNext(m);
}

// Which tiers can serve each position: every run of right and wrong answers, by the program's
// own step weights and tier rule. Abilities are kept in whole tenths, as the program keeps them.
std::map<int, std::set<int>> reachableTiers()
{
    const SharedRecord start = freeTest();
    std::map<int, std::set<int>> tiers;
    std::map<long long, SharedRecord> states = {{300, start}};
    for (int p = 1; p <= gmatquantbank::tierSize; ++p) {
        std::map<long long, SharedRecord> next;
        for (const auto& [tenths, m] : states) {
            tiers[p].insert(m.bankoffset / gmatquantbank::tierSize);
            if (p == gmatquantbank::tierSize)
                continue;
            for (bool right : {true, false}) {
                SharedRecord n = m;
                answer(n, right);
                next.emplace(std::llround(n.ability * 10), n);
            }
        }
        states = std::move(next);
    }
    return tiers;
}

Value attr(const QXmlStreamAttributes& a, const char* name) { return exact::evaluate(a.value(QLatin1String(name)).toString()); }

QStringList stemsOf(const QString& path)
{
    QStringList stems;
    for (const BankEntry& e : parseBank(gmatquantbank::readFile(path)).entries)
        stems << e.stem;
    return stems;
}

// The stem of a data sufficiency item: the question, then statement (1) and statement (2) on
// lines of their own.
const QRegularExpression statements(QStringLiteral("\\A(?!\\(1\\))[^\\n]+(\\n(?!\\(\\d\\))[^\\n]+)*\\n\\(1\\) \\S[^\\n]*\\n\\(2\\) \\S[^\\n]*\\z"));

}  // namespace

class TestGmatQuantBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- the sufficiency checker itself ----

    void sufficiencyIsDecided_data()
    {
        QTest::addColumn<QByteArray>("check");
        QTest::addColumn<QString>("letter");
        // x an integer 1..9: what is x?
        QTest::newRow("(1) alone") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["2x = 8"], "statement2": ["x > 3"]})") << "A";
        QTest::newRow("(2) alone") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["x > 3"], "statement2": ["x + 1 = 8"]})") << "B";
        QTest::newRow("together") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["x > 3"], "statement2": ["x < 5"]})") << "C";
        QTest::newRow("each alone") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["x² = 16"], "statement2": ["x − 2 = 2"]})") << "D";
        QTest::newRow("not even together") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["x > 3"], "statement2": ["x < 7"]})") << "E";
        // The integer trap: x² = 16 leaves −4 when negatives are allowed.
        QTest::newRow("a negative root") << QByteArray(R"({"vars": {"x": "−9..9"}, "value": "x",
            "statement1": ["x² = 16"], "statement2": ["x − 2 = 2"]})") << "B";
        // A yes/no question is answered by an answer that is always no.
        QTest::newRow("always no") << QByteArray(R"({"vars": {"x": "1..9"}, "ask": "x > 5",
            "statement1": ["x < 4"], "statement2": ["x = 2 or x = 7"]})") << "A";
        QTest::newRow("fractions on a grid") << QByteArray(R"({"vars": {"x": "0..3 by 1/2"}, "ask": "x > 1",
            "statement1": ["2x > 2"], "statement2": ["x ≠ 2"]})") << "A";
        QTest::newRow("listed values") << QByteArray(R"({"vars": {"x": ["1", "1/2", "2"]}, "ask": "x² ≥ x",
            "statement1": ["x ≠ 1"], "statement2": ["x ≥ 1"]})") << "B";
    }
    void sufficiencyIsDecided()
    {
        QFETCH(QByteArray, check);
        QFETCH(QString, letter);
        const QJsonObject o = QJsonDocument::fromJson(check).object();
        QVERIFY(!o.isEmpty());
        QCOMPARE(QString(sufficiency::decide(o).letter), letter);
    }

    void sufficiencyRefusesBadChecks_data()
    {
        QTest::addColumn<QByteArray>("check");
        QTest::newRow("contradictory statements") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["x > 5"], "statement2": ["x < 3"]})");
        QTest::newRow("value and ask") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x", "ask": "x > 1",
            "statement1": ["x > 5"], "statement2": ["x < 7"]})");
        QTest::newRow("misspelt field") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["x > 5"], "statment2": ["x < 7"]})");
        QTest::newRow("domain too large") << QByteArray(R"({"vars": {"x": "1..1000", "y": "1..1000"}, "value": "x",
            "statement1": ["x > 5"], "statement2": ["y < 7"]})");
        QTest::newRow("unbound letter") << QByteArray(R"({"vars": {"x": "1..9"}, "value": "x",
            "statement1": ["z > 5"], "statement2": ["x < 7"]})");
    }
    void sufficiencyRefusesBadChecks()
    {
        QFETCH(QByteArray, check);
        QVERIFY_THROWS_EXCEPTION(MathError, sufficiency::decide(QJsonDocument::fromJson(check).object()));
    }

    // ---- the tiers of the free test ----

    // The free test's four tiers: below 24, below 31, below 40, and from 40; the paid tests keep
    // three (below 25, below 34.2, from 34.2).
    void tierRule_data()
    {
        QTest::addColumn<double>("ability");
        QTest::addColumn<int>("showbuy");
        QTest::addColumn<int>("tier");
        QTest::newRow("free 23.9") << 23.9 << 1 << 0;
        QTest::newRow("free 24.0") << 24.0 << 1 << 1;
        QTest::newRow("free 30.9") << 30.9 << 1 << 1;
        QTest::newRow("free 31.0") << 31.0 << 1 << 2;
        QTest::newRow("free 39.9") << 39.9 << 1 << 2;
        QTest::newRow("free 40.0") << 40.0 << 1 << 3;
        QTest::newRow("free 55") << 55.0 << 1 << 3;
        QTest::newRow("paid 24.9") << 24.9 << 0 << 0;
        QTest::newRow("paid 34.1") << 34.1 << 0 << 1;
        QTest::newRow("paid 45") << 45.0 << 0 << 2;
    }
    void tierRule()
    {
        QFETCH(double, ability);
        QFETCH(int, showbuy);
        QFETCH(int, tier);
        QCOMPARE(tierOffset(ability, gmatquantbank::tierSize, showbuy), tier * gmatquantbank::tierSize);
    }

    // Runs of answers through the free test's step weights (3.1 twice, 3.0, then 1.0 and less),
    // with the ability after the run and the tier of the next question.
    void answerSequences_data()
    {
        QTest::addColumn<QString>("answers");  // R right, W wrong
        QTest::addColumn<double>("ability");
        QTest::addColumn<int>("tier");
        QTest::newRow("start") << "" << 30.0 << 1;
        QTest::newRow("R") << "R" << 33.1 << 2;
        QTest::newRow("W") << "W" << 26.9 << 1;
        QTest::newRow("RW") << "RW" << 30.1 << 1;
        QTest::newRow("WR") << "WR" << 29.9 << 1;
        QTest::newRow("WW") << "WW" << 23.9 << 0;
        QTest::newRow("WWR") << "WWR" << 24.9 << 1;
        QTest::newRow("RRR") << "RRR" << 37.1 << 2;
        QTest::newRow("five right") << "RRRRR" << 39.1 << 2;
        QTest::newRow("six right") << "RRRRRR" << 40.1 << 3;
        QTest::newRow("six right then wrong") << "RRRRRRW" << 39.3 << 2;
        QTest::newRow("back up from the bottom") << "WWWRRRRR" << 27.5 << 1;
        QTest::newRow("alternating to twelve") << "RWRWRWRWRWRW" << 30.1 << 1;
    }
    void answerSequences()
    {
        QFETCH(QString, answers);
        QFETCH(double, ability);
        QFETCH(int, tier);
        SharedRecord m = freeTest();
        for (const QChar c : answers)
            answer(m, c == u'R');
        QCOMPARE(std::llround(m.ability * 10), std::llround(ability * 10));
        QCOMPARE(m.bankoffset, tier * gmatquantbank::tierSize);
    }

    // The section starts in the second tier. One right answer reaches the third at position 2, two
    // wrong ones the first at position 3, and six right ones the top tier at position 7, no
    // earlier. A position no student can reach in a tier stays empty there, every reachable one
    // is filled.
    // Data tables are rows of cells, as in the GRE Math banks (tablecheck.h).
    void tablesAreRowsOfCells()
    {
        QStringList v;
        int tables = 0;
        for (const auto& [index, e] : byIndex()) {
            const QString stem = e.value(QLatin1String("stem")).toString();
            tables += stem.contains(QLatin1Char('\t'));
            for (const QString& p : tablecheck::problems(stem))
                v << QStringLiteral("index %1: %2").arg(index).arg(p);
        }
        QVERIFY(tables > 0);
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    void emptyExactlyWhereUnreachable()
    {
        const auto tiers = reachableTiers();
        QCOMPARE(tiers.at(1), (std::set<int>{1}));
        QCOMPARE(tiers.at(2), (std::set<int>{1, 2}));
        QCOMPARE(tiers.at(3), (std::set<int>{0, 1, 2}));
        QCOMPARE(tiers.at(6), (std::set<int>{0, 1, 2}));
        QCOMPARE(tiers.at(7), (std::set<int>{0, 1, 2, 3}));
        QCOMPARE(tiers.at(37), (std::set<int>{0, 1, 2, 3}));

        std::set<int> filled;
        for (const auto& [index, e] : byIndex())
            filled.insert(index);
        const QStringList v = fillProblems(tiers, filled, gmatquantbank::tierSize, gmatquantbank::tiers);
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    // The items' five answers are the introduction's Data Sufficiency help, in its order, with
    // only the words dropped that every answer repeats.
    void sufficiencyChoicesAreTheHelps()
    {
        SharedRecord m;
        m.testkind = 0;
        m.parabreak = QStringLiteral("\r\n");
        const QString help = instructionsText(m);
        QStringList shortened;
        for (const QChar letter : QStringLiteral("ABCDE")) {
            const QRegularExpression item(QStringLiteral("(?:^|\n)%1\\) ([^\r\n]+)").arg(letter));
            const auto match = item.match(help);
            QVERIFY2(match.hasMatch(), qPrintable(QString(letter)));
            QString text = match.captured(1);
            text.remove(QRegularExpression(QStringLiteral(" to answer the question( asked)?")));
            text.replace(QRegularExpression(QStringLiteral(", meaning .*$")), QStringLiteral("."));
            text.replace(QRegularExpression(QStringLiteral(";$")), QStringLiteral("."));
            shortened << text;
        }
        QCOMPARE(gmatquantbank::sufficiencyChoices, shortened);
    }

    // ---- the bank ----

    // The loader reads the bank and passes over the field it does not know (check).
    void loaderAcceptsTheBank()
    {
        const BankContent bank = parseBank(gmatquantbank::readFile(gmatquantbank::bankPath()));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        const QJsonArray json = gmatquantbank::entries();
        QVERIFY2(!json.isEmpty(), qPrintable(gmatquantbank::bankPath() + QStringLiteral(" was not read")));
        QCOMPARE(bank.entries.size(), std::size_t(json.size()));
        for (std::size_t i = 0; i < bank.entries.size(); ++i) {
            const QJsonObject o = json[int(i)].toObject();
            QCOMPARE(bank.entries[i].index, o.value(QLatin1String("index")).toInt());
            QCOMPARE(bank.entries[i].answer, o.value(QLatin1String("answer")).toString()[0].unicode() - 'A' + 1);
        }
        QVERIFY(bank.passages.empty());
    }

    void layout()
    {
        QStringList v;
        std::set<int> seen;
        for (const QJsonValue& value : gmatquantbank::entries()) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            const QString at = QStringLiteral("index %1: ").arg(index);
            if (!seen.insert(index).second)
                v << at + QStringLiteral("appears twice");
            const QString answer = e.value(QLatin1String("answer")).toString();
            const QString explanation = e.value(QLatin1String("explanation")).toString();
            const QString stem = e.value(QLatin1String("stem")).toString();
            QStringList choices;
            for (const QJsonValue& c : e.value(QLatin1String("choices")).toArray())
                choices << c.toString();
            if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'E') {
                v << at + QStringLiteral("the answer is A to E");
                continue;
            }
            if (!explanation.startsWith(QStringLiteral("(%1). ").arg(answer)))
                v << at + QStringLiteral("the explanation does not open with (%1).").arg(answer);
            if (!e.value(QLatin1String("check")).isObject())
                v << at + QStringLiteral("no check");
            if (e.contains(QLatin1String("stem2")))
                v << at + QStringLiteral("no GMAT item has a second stem");
            const bool sufficiency = gmatquantbank::isDataSufficiency(e);
            if (sufficiency) {
                if (choices != gmatquantbank::sufficiencyChoices)
                    v << at + QStringLiteral("a data sufficiency item has the five fixed choices in their order");
                if (!statements.match(stem).hasMatch())
                    v << at + QStringLiteral("the question, then \"(1) …\" and \"(2) …\" on lines of their own");
            } else {
                if (choices.size() != 5 || choices.contains(QString()))
                    v << at + QStringLiteral("five choices");
                else if (!explanation.contains(choices[answer[0].unicode() - 'A']))
                    v << at + QStringLiteral("the explanation never states the keyed choice \"%1\"")
                                  .arg(choices[answer[0].unicode() - 'A']);
                if (stem.contains(QLatin1String("\n(1) ")) || choices.contains(gmatquantbank::sufficiencyChoices[0]))
                    v << at + QStringLiteral("statements and the fixed choices without a sufficiency check");
                // A wrong choice the explanation names by letter and value is the one standing there.
                static const QRegularExpression named(QStringLiteral("Choice ([A-E]), (.+?), "));
                for (auto m = named.globalMatch(explanation); m.hasNext();) {
                    const auto match = m.next();
                    const int c = match.captured(1)[0].unicode() - 'A';
                    if (c < choices.size() && choices[c] != match.captured(2))
                        v << at + QStringLiteral("the explanation's choice %1 is \"%2\", not \"%3\"")
                                      .arg(match.captured(1), choices[c], match.captured(2));
                }
            }
            const int position = gmatquantbank::positionOf(index);
            if ((position == 2 || position == 9) && sufficiency)
                v << at + QStringLiteral("the figure positions ask a problem-solving question");
            const bool twoShapes = position == 2;
            if (twoShapes != e.value(QLatin1String("check")).toObject().contains(QLatin1String("figure")))
                v << at + QStringLiteral("position 2, and only it, states the two shapes' rectangle in its check");
            // Plausible lengths: a question that can be read in its box, an explanation of two to
            // four sentences that says why.
            if (stem.size() < 20 || stem.size() > 420)
                v << at + QStringLiteral("a stem of %1 characters").arg(stem.size());
            if (explanation.size() < 100 || explanation.size() > 720)
                v << at + QStringLiteral("an explanation of %1 characters").arg(explanation.size());
        }
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    // About a third to two fifths of each tier is data sufficiency, spread over the section: no
    // long run of one kind, and both kinds in each third of it.
    void kindsAreMixed()
    {
        QStringList v;
        const auto all = byIndex();
        for (int tier = 0; tier < gmatquantbank::tiers; ++tier) {
            QString kinds;
            for (int p = 1; p <= gmatquantbank::tierSize; ++p) {
                const auto it = all.find(tier * gmatquantbank::tierSize + p);
                kinds += it == all.end() ? u'-' : gmatquantbank::isDataSufficiency(it->second) ? u'D' : u'P';
            }
            const int ds = int(kinds.count(u'D')), filled = ds + int(kinds.count(u'P'));
            if (filled == 0)
                continue;
            if (ds * 10 < filled * 3 || ds * 10 > filled * 42 / 10)
                v << QStringLiteral("tier %1: %2 of %3 items are data sufficiency").arg(tier).arg(ds).arg(filled);
            if (kinds.contains(QLatin1String("PPPPP")) || kinds.contains(QLatin1String("DDD")))
                v << QStringLiteral("tier %1: a long run of one kind: %2").arg(tier).arg(kinds);
            for (int third = 0; third < 3; ++third) {
                const QString part = kinds.mid(7 + third * 10, 10);
                if (!part.contains(u'D') || !part.contains(u'P'))
                    v << QStringLiteral("tier %1: positions %2-%3 lack a kind").arg(tier).arg(8 + third * 10).arg(17 + third * 10);
            }
        }
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    // Keys by position look random: each letter about a fifth of a tier, no letter three times in
    // a row, and no tier's keys a copy of another's.
    void lettersAreBalanced()
    {
        QStringList v;
        const auto all = byIndex();
        QSet<QString> sequences;
        for (int tier = 0; tier < gmatquantbank::tiers; ++tier) {
            QString keys;
            for (int p = 1; p <= gmatquantbank::tierSize; ++p)
                if (const auto it = all.find(tier * gmatquantbank::tierSize + p); it != all.end())
                    keys += it->second.value(QLatin1String("answer")).toString();
            if (keys.isEmpty())
                continue;
            for (QChar letter = u'A'; letter <= u'E'; letter = QChar(letter.unicode() + 1)) {
                const double share = double(keys.count(letter)) / keys.size();
                if (share < 0.12 || share > 0.28)
                    v << QStringLiteral("tier %1: %2 is the key %3 times in %4").arg(tier).arg(letter).arg(keys.count(letter)).arg(keys.size());
                if (keys.contains(QString(3, letter)))
                    v << QStringLiteral("tier %1: %2 three times in a row").arg(tier).arg(letter);
            }
            if (sequences.contains(keys))
                v << QStringLiteral("tier %1 repeats another tier's keys").arg(tier);
            sequences.insert(keys);
        }
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    void keysAreRecomputed_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        for (const QJsonValue& e : gmatquantbank::entries())
            QTest::addRow("index %d", e.toObject().value(QLatin1String("index")).toInt()) << e.toObject();
    }
    void keysAreRecomputed()
    {
        QFETCH(QJsonObject, entry);
        const QStringList problems = checkEntry(entry);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // The checks find the faults they exist for: each row spoils one entry of the bank.
    void faultsAreFound_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("problem");
        const auto with = [](int index, const char* field, const QJsonValue& value) {
            QJsonObject e = entryAt(index);
            e[QLatin1String(field)] = value;
            return e;
        };
        const auto withCheck = [](int index, const char* field, const QJsonValue& value) {
            QJsonObject e = entryAt(index);
            QJsonObject check = e.value(QLatin1String("check")).toObject();
            if (value.isUndefined())
                check.remove(QLatin1String(field));
            else
                check[QLatin1String(field)] = value;
            e[QLatin1String("check")] = check;
            return e;
        };
        const auto nextLetter = [](int index) {
            const QChar a = entryAt(index).value(QLatin1String("answer")).toString()[0];
            return QString(QChar(a == u'E' ? u'A' : a.unicode() + 1));
        };
        // Index 38: the first item of the second tier, problem solving.
        QTest::newRow("key on another choice") << with(38, "answer", nextLetter(38)) << "the keyed choice";
        QTest::newRow("no check") << with(38, "check", QJsonObject()) << "no check";
        QTest::newRow("misspelt field") << withCheck(38, "vaule", QStringLiteral("1")) << "unknown check field";
        // Index 39: the two shapes' rectangle; a square is not their shape.
        QTest::newRow("figure out of shape")
            << withCheck(39, "figure", QJsonObject{{"width", "12"}, {"height", "12"}}) << "not the drawn one's shape";
        // Index 41: data sufficiency.
        QTest::newRow("sufficiency keyed wrongly") << with(41, "answer", nextLetter(41)) << "the enumeration gives";
        QTest::newRow("a statement that contradicts the stem")
            << withCheck(41, "statement1", QJsonArray{"1 = 2"}) << "no assignment meets statement (1)";
        QTest::newRow("a question the stem answers")
            << withCheck(41, "value", QStringLiteral("7")) << "the stem alone answers";
    }
    void faultsAreFound()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, problem);
        QVERIFY(!entry.isEmpty());
        const QStringList problems = checkEntry(entry);
        QVERIFY2(problems.join(QLatin1Char('\n')).contains(problem),
                 qPrintable(QStringLiteral("expected \"%1\", got: %2").arg(problem, problems.join(QStringLiteral("; ")))));
    }

    // Line breaks are \n in the file; the loader turns them into CR LF.
    void noStrayCarriageReturn()
    {
        QStringList v;
        for (const QJsonValue& e : gmatquantbank::entries())
            for (const gmatquantbank::Text& t : gmatquantbank::textsOf(e.toObject()))
                if (t.text.contains(QLatin1Char('\r')) || t.text.contains(QLatin1String("  ")) || t.text != t.text.trimmed())
                    v << t.where;
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QStringLiteral(", "))));
    }

    // A student meets new questions in every bank, and every entry of this one is its own.
    void stemsAreNotShared()
    {
        const QStringList own = stemsOf(gmatquantbank::bankPath());
        QVERIFY(!own.isEmpty());
        QStringList v;
        QSet<QString> seen;
        for (const QString& s : own)
            if (seen.contains(s))
                v << QStringLiteral("repeated in this bank: \"%1\"").arg(s);
            else
                seen.insert(s);
        const QDir banks(gmatquantbank::sourcePath(QStringLiteral("src/bank")));
        for (const QString& file : banks.entryList({QStringLiteral("gre_*.json")}, QDir::Files))
            for (const QString& s : stemsOf(banks.filePath(file)))
                if (seen.contains(s))
                    v << QStringLiteral("shared with %1: \"%2\"").arg(file, s);
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    // The picture of question 9 is drawn to the measures its stems state, fits the picture box's
    // proportions, names every point the stems name, and says in words what it shows.
    void figureOfQuestion9MatchesItsStems()
    {
        QStringList descriptions;
        for (const auto& [index, e] : byIndex())
            if (gmatquantbank::positionOf(index) == 9) {
                const QString stem = e.value(QLatin1String("stem")).toString();
                descriptions << stem.left(stem.indexOf(QLatin1String(". ")) + 1);
            }
        QVERIFY(!descriptions.isEmpty());
        for (const QString& d : descriptions)
            QCOMPARE(d, descriptions[0]);
        std::map<QString, Value> stated;
        static const QRegularExpression measure(QStringLiteral("\\b(PQ|QS|SR) = (\\d+)"));
        for (auto m = measure.globalMatch(descriptions[0]); m.hasNext();) {
            const auto match = m.next();
            stated[match.captured(1)] = Value(Rational(match.captured(2).toLongLong()));
        }
        QCOMPARE(stated.size(), std::size_t(3));
        QVERIFY(descriptions[0].contains(QLatin1String("right angle at Q")));

        QXmlStreamReader svg(gmatquantbank::readFile(gmatquantbank::figurePath()));
        std::map<QString, QXmlStreamAttributes> shapes;
        QSet<QString> labels;
        Value width, height;
        QString viewBox, title, desc;
        while (!svg.atEnd()) {
            if (svg.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = svg.attributes();
            if (svg.name() == QLatin1String("svg")) {
                width = attr(a, "width");
                height = attr(a, "height");
                viewBox = a.value(QLatin1String("viewBox")).toString();
            } else if (svg.name() == QLatin1String("text")) {
                labels.insert(svg.readElementText());
            } else if (svg.name() == QLatin1String("title")) {
                title = svg.readElementText();
            } else if (svg.name() == QLatin1String("desc")) {
                desc = svg.readElementText();
            } else if (a.hasAttribute(QLatin1String("id"))) {
                shapes[a.value(QLatin1String("id")).toString()] = a;
            }
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QVERIFY(!title.isEmpty() && !desc.isEmpty());
        for (const auto& [side, length] : stated)
            QVERIFY2(desc.contains(side + QStringLiteral(" = ") + length.toString()), qPrintable(side));
        const Value box = Value(Rational(pictureWidth, pictureHeight));
        QCOMPARE(width / height, box);
        const QStringList vb = viewBox.split(QLatin1Char(' '));
        QCOMPARE(vb.size(), 4);
        QCOMPARE(exact::evaluate(vb[2]) / exact::evaluate(vb[3]), box);

        const QStringList layout = figureLayoutProblems(gmatquantbank::readFile(gmatquantbank::figurePath()));
        QVERIFY2(layout.isEmpty(), qPrintable(layout.join(QStringLiteral("; "))));
        QVERIFY(shapes.count(QStringLiteral("PQR")) && shapes.count(QStringLiteral("PS")));
        std::vector<std::pair<Value, Value>> corners;  // P, Q, R
        for (const QString& point : shapes[QStringLiteral("PQR")].value(QLatin1String("points")).toString().split(u' ')) {
            const QStringList xy = point.split(u',');
            QCOMPARE(xy.size(), 2);
            corners.emplace_back(exact::evaluate(xy[0]), exact::evaluate(xy[1]));
        }
        QCOMPARE(corners.size(), std::size_t(3));
        const auto& [px, py] = corners[0];
        const auto& [qx, qy] = corners[1];
        const auto& [rx, ry] = corners[2];
        // PQ upright, QR level, so the right angle is at Q; drawn to the stated lengths.
        QVERIFY(px == qx && qy == ry);
        const Value qr = stated[QStringLiteral("QS")] + stated[QStringLiteral("SR")];
        QCOMPARE((rx - qx) / (qy - py), qr / stated[QStringLiteral("PQ")]);
        const QXmlStreamAttributes& ps = shapes[QStringLiteral("PS")];
        QVERIFY(attr(ps, "x1") == px && attr(ps, "y1") == py && attr(ps, "y2") == qy);
        QCOMPARE((attr(ps, "x2") - qx) / (rx - qx), stated[QStringLiteral("QS")] / qr);
        for (const char* point : {"P", "Q", "R", "S"})
            QVERIFY2(labels.contains(QLatin1String(point)), point);
        // Nothing in the bottom seventh, which the question text may overlap.
        QVERIFY(exact::compare(qy * Value(Rational(7)), exact::evaluate(vb[3]) * Value(Rational(6))) <= 0);
    }
};

QTEST_GUILESS_MAIN(TestGmatQuantBank)
#include "tst_gmatquantbank.moc"
