#include "bank/keyrank.h"
#include "bank/bank.h"
#include "bank/figure.h"
#include "state/sharedrecord.h"
#include "wordnet.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Keyed letters by tier for positions 1..30 ('-' where the entry stays empty), per test.
using KeyTable = std::array<const char*, 3>;
const KeyTable test1Keys = {
    "---BACEEBBECBAACBAAACBDEEADBBD",  // easy, indices 1..30
    "CDDABBBEABECBAACBAADBBDCDADBBD",  // medium, 31..60
    "---ACDBBABBCEAACAEADBBDCDBDEBD",  // hard, 61..90
};
const KeyTable test2Keys = {
    "---CEADBECADBCAEBDEACBDAEBCDAC",
    "DAEBCEAEDBECADBADCDBEACBBEDACC",
    "---BACEDCEBDCCEBDABECADBDCAEBA",
};
const KeyTable test3Keys = {
    "---CEADBECADBAECEDEACBDEABCDBA",
    "BDAECAADCEBADECABCDCBBEDCAEBDE",
    "---AEBCDAEBECABDCEABDCEBDACBDC",
};
const KeyTable& keysOf(int test) { return test == 1 ? test1Keys : test == 2 ? test2Keys : test3Keys; }

// A GRE Verbal test as the program carries it.
const BankContent& bankOf(int test)
{
    // The program holds only the bank in use; the tests keep each one they read.
    static std::map<int, std::shared_ptr<const BankContent>> held;
    if (!held[test])
        held[test] = bankContent(3, test);
    return *held[test];
}

enum class Kind { Analogy, Antonym, Completion, Reading };

Kind kindAt(int position, int tier)
{
    switch (position) {
    case 6: case 7: case 18: case 19: case 29: case 30: return Kind::Antonym;
    case 11: case 16: case 17: case 27: return Kind::Completion;
    case 26: return tier == 2 ? Kind::Completion : Kind::Analogy;
    case 1: case 2: case 3: case 4: case 5: case 20: case 21: case 28: return Kind::Analogy;
    default: return Kind::Reading;
    }
}

const QString analogyIntro = QStringLiteral(
    "All questions on the GRE with 2 words are ANALOGY questions. Pick the word pair among the answer choices that "
    "has the same relationship as the word pair in the question stem. Press HELP with any questions.");
const QString antonymIntro = QStringLiteral(
    "ALL questions on the GRE with 1 word are Antonym questions. Select the word with the opposite meaning. Press "
    "HELP with any questions.");

QString lastLine(const QString& stem) { return stem.split(crlf).last(); }

// Each distinct entry of a bank once (test 1 repeats entries across tiers), with its tier.
struct Item {
    const BankEntry* entry;
    int position;
    int tier;
};
std::vector<Item> distinctItems(const BankContent& bank)
{
    std::vector<Item> items;
    QSet<QString> seen;
    for (const BankEntry& e : bank.entries) {
        const QString key = e.stem + QChar(0) + QStringList(e.choices.begin(), e.choices.end()).join(QChar(0));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        items.push_back({&e, (e.index - 1) % 30 + 1, (e.index - 1) / 30});
    }
    return items;
}

// A stem with Roman-numeral statements on lines of their own; its choices are combinations.
bool isRoman(const BankEntry& e) { return e.stem.contains(QLatin1String("\r\nI. ")); }

// The numerals a combination choice names, in its order ("I and III only" -> 1, 3).
QList<int> numeralsOf(const QString& choice)
{
    static const QRegularExpression numeral(QStringLiteral("\\b(I{1,3})\\b"));
    QList<int> out;
    for (auto it = numeral.globalMatch(choice); it.hasNext();)
        out << int(it.next().captured(1).size());
    return out;
}

// P(X <= k) for X ~ Binomial(n, p).
// Fails with every violation listed: QTest cuts a long failure message short, so each one is also
// printed on a line of its own.
#define VERIFY_NONE(violations)                                                                   \
    do {                                                                                          \
        for (const QString& line : violations)                                                    \
            qWarning("%s", qPrintable(line));                                                     \
        QVERIFY2((violations).isEmpty(), qPrintable(QStringLiteral("%1 violation(s), listed above") \
                                                         .arg((violations).size())));             \
    } while (false)

// What gives an antonym set away, each finding labeled with the check that made it: a choice that
// WordNet ties to the stem as a synonym, a distractor that is itself an opposite of the stem, two
// choices that are opposites of each other.
QStringList antonymFindings(wordnet::Database& wn, const BankEntry& e)
{
    QStringList v;
    QString stem = lastLine(e.stem);
    stem.chop(1);  // the colon
    const QString at = QStringLiteral("index %1 %2: ").arg(e.index).arg(stem);
    const auto choice = [&e](int c) { return QStringLiteral("%1 \"%2\"").arg(QChar('A' + c)).arg(e.choices[c].trimmed()); };
    for (int c = 0; c < 5; ++c) {
        const QString word = e.choices[c].trimmed();
        QString why = wn.synonymy(stem, word);
        if (why.isEmpty())
            why = wn.synonymy(word, stem);
        if (!why.isEmpty())
            v << at + QStringLiteral("[synonym of the stem] %1: %2").arg(choice(c), why);
        if (c != e.answer - 1)
            if (const QString opp = wn.opposition(stem, word); !opp.isEmpty())
                v << at + QStringLiteral("[second opposite of the stem] %1: %2").arg(choice(c), opp);
        for (int d = c + 1; d < 5; ++d)
            if (const QString opp = wn.opposition(word, e.choices[d].trimmed()); !opp.isEmpty())
                v << at + QStringLiteral("[opposite pair among the choices] %1 and %2: %3").arg(choice(c), choice(d), opp);
    }
    return v;
}

}  // namespace

class TestBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every rule the shipped content of each test must keep; each violation is named. Test 1
    // repeats entries across tiers; test 2 gives every position of every tier its own.
    void shippedContentIsComplete_data()
    {
        QTest::addColumn<int>("test");
        QTest::newRow("test 1") << 1;
        QTest::newRow("test 2") << 2;
        QTest::newRow("test 3") << 3;
    }
    void shippedContentIsComplete()
    {
        QFETCH(int, test);
        const KeyTable& keys = keysOf(test);
        const BankContent& bank = bankOf(test);
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QStringList v;  // violations
        std::map<int, const BankEntry*> byIndex;
        for (const BankEntry& e : bank.entries)
            if (!byIndex.emplace(e.index, &e).second)
                v << QStringLiteral("index %1 appears twice").arg(e.index);

        static const QRegularExpression analogyStem(QStringLiteral("^[A-Z]+ ?: ?[A-Z]+::$"));
        static const QRegularExpression analogyChoice(QStringLiteral("^ *[a-z][a-z-]*( [a-z-]+)* ?: ?[a-z][a-z-]*( [a-z-]+)* *$"));
        static const QRegularExpression antonymStem(QStringLiteral("^[A-Z]+:$"));
        static const QRegularExpression antonymChoice(QStringLiteral("^ *[a-z][a-z' -]* *$"));
        static const QRegularExpression blank(QStringLiteral("_{4,}"));
        static const QRegularExpression leadingLetter(QStringLiteral("^ *(?:\\(([A-E])\\)\\.?|([A-E])\\.) "));

        for (int tier = 0; tier < 3; ++tier) {
            for (int pos = 1; pos <= 30; ++pos) {
                const int index = tier * 30 + pos;
                const char key = keys[tier][pos - 1];
                const auto it = byIndex.find(index);
                if (key == '-') {
                    if (it != byIndex.end())
                        v << QStringLiteral("index %1 must stay empty").arg(index);
                    continue;
                }
                if (it == byIndex.end()) {
                    v << QStringLiteral("index %1 is missing").arg(index);
                    continue;
                }
                const BankEntry& e = *it->second;
                const QString at = QStringLiteral("index %1: ").arg(index);
                if (e.answer != key - 'A' + 1)
                    v << at + QStringLiteral("answer %1, the table says %2").arg(QChar('A' + e.answer - 1)).arg(key);
                const auto m = leadingLetter.match(e.explanation);
                if (!m.hasMatch())
                    v << at + QStringLiteral("the explanation does not open with the letter");
                else if ((m.captured(1) + m.captured(2)) != QString(QChar(key)))
                    v << at + QStringLiteral("the explanation opens with %1").arg(m.captured(1) + m.captured(2));
                if (e.stem.trimmed().isEmpty())
                    v << at + QStringLiteral("empty stem");
                for (const QString& c : e.choices)
                    if (c.trimmed().isEmpty())
                        v << at + QStringLiteral("empty choice");
                // Breaks are CR LF only: a stray CR in the file would not pair with a LF.
                for (const QString& text : {e.stem, e.explanation, e.choices[0], e.choices[1], e.choices[2],
                                            e.choices[3], e.choices[4]})
                    if (text.count(QLatin1Char('\r')) != text.count(crlf) ||
                        text.count(QLatin1Char('\n')) != text.count(crlf))
                        v << at + QStringLiteral("a line break that is not CR LF");

                switch (kindAt(pos, tier)) {
                case Kind::Analogy:
                    if (!analogyStem.match(lastLine(e.stem)).hasMatch())
                        v << at + QStringLiteral("analogy stem \"%1\"").arg(lastLine(e.stem));
                    for (const QString& c : e.choices)
                        if (!analogyChoice.match(c).hasMatch())
                            v << at + QStringLiteral("analogy choice \"%1\"").arg(c);
                    break;
                case Kind::Antonym:
                    if (!antonymStem.match(lastLine(e.stem)).hasMatch())
                        v << at + QStringLiteral("antonym stem \"%1\"").arg(lastLine(e.stem));
                    for (const QString& c : e.choices)
                        if (!antonymChoice.match(c).hasMatch())
                            v << at + QStringLiteral("antonym choice \"%1\"").arg(c);
                    break;
                case Kind::Completion: {
                    int blanks = 0;  // QString::count would count overlapping runs
                    for (auto it = blank.globalMatch(e.stem); it.hasNext(); it.next())
                        ++blanks;
                    if (blanks < 1 || blanks > 2)
                        v << at + QStringLiteral("a completion needs one or two blanks");
                    for (const QString& c : e.choices)
                        if (c.contains(QLatin1String("...")) != (blanks == 2))
                            v << at + QStringLiteral("completion choice \"%1\" does not match the blanks").arg(c);
                    break;
                }
                case Kind::Reading:
                    if (e.stem.contains(QLatin1String("\r\nI. ")) != e.stem.contains(QLatin1String("\r\nII. ")))
                        v << at + QStringLiteral("Roman-numeral statements must stand on lines of their own");
                    break;
                }
            }
        }

        // Fixed texts.
        if (const auto it = byIndex.find(31); it != byIndex.end() &&
                                              !it->second->stem.startsWith(crlf + analogyIntro + crlf2))
            v << QStringLiteral("index 31 must open with a line break and the analogy instruction");
        for (int index : {6, 36, 66})
            if (const auto it = byIndex.find(index);
                it != byIndex.end() && !it->second->stem.startsWith(antonymIntro + crlf2))
                v << QStringLiteral("index %1 must open with the antonym instruction").arg(index);
        // Test 1's two entries given by example.
        if (const auto it = byIndex.find(32); test == 1 && it != byIndex.end() &&
                                              (it->second->stem != QLatin1String("PECCADILLO : FELONY::") ||
                                               !it->second->explanation.startsWith(
                                                   QLatin1String("(D). The relationship is one of intensity."))))
            v << QStringLiteral("index 32 is the fixed example");
        if (const auto it = byIndex.find(7);
            test == 1 && it != byIndex.end() && it->second->stem != QLatin1String("DELECTABLE:"))
            v << QStringLiteral("index 7 is the fixed antonym DELECTABLE:");

        // Repeats across tiers: 64 distinct entries of 84.
        const auto same = [&](int a, int b) {
            const auto x = byIndex.find(a), y = byIndex.find(b);
            return x != byIndex.end() && y != byIndex.end() && x->second->stem == y->second->stem &&
                   x->second->choices == y->second->choices && x->second->explanation == y->second->explanation;
        };
        if (test == 1) {
            for (int pos : {12, 19, 30})
                if (!same(pos, pos + 30) || !same(pos, pos + 60))
                    v << QStringLiteral("position %1 must be the same entry in all three tiers").arg(pos);
            for (int pos : {8, 11, 13, 14, 15, 16, 17, 18, 23, 27, 28, 29})
                if (!same(pos, pos + 30))
                    v << QStringLiteral("position %1 must be the same entry in the easy and medium tiers").arg(pos);
        }
        QSet<QString> distinct, stems;
        for (const BankEntry& e : bank.entries) {
            distinct.insert(e.stem + QChar(0) + QStringList(e.choices.begin(), e.choices.end()).join(QChar(0)));
            stems.insert(e.stem);
        }
        const int wanted = test == 1 ? 64 : 84;
        if (distinct.size() != wanted)
            v << QStringLiteral("%1 distinct entries instead of %2").arg(distinct.size()).arg(wanted);
        // No stem of a later test is one of an earlier test's, and no passage either: a student
        // meets new questions. (Reading questions may share a generic stem such as "The primary
        // purpose of the passage is to" when their passages differ.)
        for (int earlier = 1; earlier < test; ++earlier) {
            for (const BankEntry& e : bankOf(earlier).entries)
                if (stems.contains(e.stem) && kindAt((e.index - 1) % 30 + 1, (e.index - 1) / 30) != Kind::Reading)
                    v << QStringLiteral("test %1 repeats test %2's stem \"%3\"").arg(test).arg(earlier).arg(lastLine(e.stem));
            for (const BankPassage& p : bank.passages)
                for (const BankPassage& q : bankOf(earlier).passages)
                    if (p.text == q.text)
                        v << QStringLiteral("test %1 repeats test %2's passage %3").arg(test).arg(earlier).arg(q.number);
        }

        // Passages: 8, 12 and 22 with 3, 3 and 6 indented paragraphs.
        const std::map<int, int> paragraphs = {{8, 3}, {12, 3}, {22, 6}};
        static const QRegularExpression indent(QStringLiteral("^ {3,6}\\S"));
        if (bank.passages.size() != paragraphs.size())
            v << QStringLiteral("%1 passages instead of 3").arg(bank.passages.size());
        for (const BankPassage& p : bank.passages) {
            const auto want = paragraphs.find(p.number);
            if (want == paragraphs.end()) {
                v << QStringLiteral("passage %1 is not used").arg(p.number);
                continue;
            }
            if (p.text.count(QLatin1Char('\r')) != p.text.count(crlf) ||
                p.text.count(QLatin1Char('\n')) != p.text.count(crlf))
                v << QStringLiteral("passage %1: a line break that is not CR LF").arg(p.number);
            const QStringList paras = p.text.split(crlf);
            if (paras.size() != want->second)
                v << QStringLiteral("passage %1 has %2 paragraphs").arg(p.number).arg(paras.size());
            for (const QString& para : paras)
                if (!indent.match(para).hasMatch())
                    v << QStringLiteral("passage %1: a paragraph without an indent of 3 to 6 blanks").arg(p.number);
        }

        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    void banks_data()
    {
        QTest::addColumn<int>("test");
        QTest::newRow("test 1") << 1;
        QTest::newRow("test 2") << 2;
        QTest::newRow("test 3") << 3;
    }

    // A key table is balanced: in each tier every letter is keyed as often as any other, give or
    // take one, and no letter is keyed more than three times running, so neither a favorite
    // letter nor a run pays. Test 1's table is older than this rule and is left as it stands.
    void keyTablesAreBalanced_data()
    {
        QTest::addColumn<int>("test");
        QTest::newRow("test 2") << 2;
        QTest::newRow("test 3") << 3;
    }
    void keyTablesAreBalanced()
    {
        QFETCH(int, test);
        QStringList v;
        static const char* const tierName[] = {"easy", "medium", "hard"};
        for (int tier = 0; tier < 3; ++tier) {
            const QByteArray keys = QByteArray(keysOf(test)[tier]).replace('-', "");
            std::map<char, int> count;
            for (char letter : QByteArray("ABCDE"))
                count[letter] = int(keys.count(letter));
            const auto [least, most] = std::minmax_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            });
            if (most->second - least->second > 1)
                v << QStringLiteral("%1 tier: %2 keyed %3 times, %4 only %5")
                         .arg(QLatin1String(tierName[tier])).arg(QChar(most->first)).arg(most->second)
                         .arg(QChar(least->first)).arg(least->second);
            for (int i = 0; i + 3 < keys.size(); ++i)
                if (keys[i] == keys[i + 1] && keys[i] == keys[i + 2] && keys[i] == keys[i + 3])
                    v << QStringLiteral("%1 tier: %2 keyed four times running").arg(QLatin1String(tierName[tier])).arg(QChar(keys[i]));
        }
        VERIFY_NONE(v);
    }

    // An antonym set must not let a student who does not know the stem find the key: no choice is
    // a synonym or near-synonym of the stem, no two choices are opposites of each other, and no
    // choice but the key is an opposite of the stem. WordNet is the judge, so the check catches
    // pairs nobody thought to list; each finding names the relation WordNet records.
    void antonymSetsGiveNothingAway_data() { banks_data(); }
    void antonymSetsGiveNothingAway()
    {
        QFETCH(int, test);
        if (!wordnet::available())
            QSKIP("WordNet's database (Debian package wordnet-base) is not installed in /usr/share/wordnet");
        static wordnet::Database wn;
        const BankContent& bank = bankOf(test);
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QStringList v;
        int sets = 0;
        for (const Item& item : distinctItems(bank)) {
            if (kindAt(item.position, item.tier) != Kind::Antonym)
                continue;
            ++sets;
            v << antonymFindings(wn, *item.entry);
        }
        QVERIFY(sets > 0);
        VERIFY_NONE(v);
    }

    // The antonym check on sets made to fail it, among them sets the banks once shipped: each
    // giveaway is found and labeled with the check that found it, and a clean set passes.
    void antonymCheckFindsGiveaways_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a synonym and its opposite (the old TIMID)")
            << "TIMID:" << QStringList{"shy", "tidy", "gentle", "weary", "bold"} << 5
            << QStringList{"[synonym of the stem] A \"shy\"", "[opposite pair among the choices] C \"gentle\" and E \"bold\""};
        QTest::newRow("a synonym in one sense (the old PAROCHIAL)")
            << "PAROCHIAL:" << QStringList{"cosmopolitan", "ecclesiastical", "provincial", "secular", "peripatetic"} << 1
            << QStringList{"[synonym of the stem] C \"provincial\"", "[opposite pair among the choices] A \"cosmopolitan\" and C \"provincial\""};
        QTest::newRow("a distractor that is an opposite too")
            << "ABUNDANT:" << QStringList{"scarce", "abandoned", "redundant", "wealthy", "rare"} << 1
            << QStringList{"[second opposite of the stem] E \"rare\""};
        QTest::newRow("a clean set (the new TIMID)")
            << "TIMID:" << QStringList{"timely", "tidy", "clever", "weary", "bold"} << 5 << QStringList{};
    }
    void antonymCheckFindsGiveaways()
    {
        QFETCH(QString, stem);
        QFETCH(QStringList, choices);
        QFETCH(int, answer);
        QFETCH(QStringList, found);
        if (!wordnet::available())
            QSKIP("WordNet's database (Debian package wordnet-base) is not installed in /usr/share/wordnet");
        static wordnet::Database wn;
        BankEntry e;
        e.index = 19;
        e.stem = stem;
        std::copy(choices.begin(), choices.end(), e.choices.begin());
        e.answer = answer;
        const QStringList v = antonymFindings(wn, e);
        for (const QString& f : found)
            QVERIFY2(std::any_of(v.begin(), v.end(), [&f](const QString& line) { return line.contains(f); }),
                     qPrintable(f + QStringLiteral(" not found in: ") + v.join(QStringLiteral(" | "))));
        if (found.isEmpty())
            QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    // The reader of WordNet's files itself: pairs whose relation WordNet records must be found,
    // so a misread file cannot let the antonym check pass by finding nothing.
    void wordnetFindsKnownRelations_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("synonyms");
        QTest::addColumn<bool>("opposites");
        QTest::newRow("one sense: timid, shy") << "timid" << "shy" << true << false;
        QTest::newRow("similar senses: frugal, thrifty") << "frugal" << "thrifty" << true << false;
        QTest::newRow("one sense: parochial, provincial") << "parochial" << "provincial" << true << false;
        QTest::newRow("antonyms: timid, bold") << "timid" << "bold" << false << true;
        QTest::newRow("antonyms of verbs: expand, contract") << "expand" << "contract" << false << true;
        QTest::newRow("cluster heads opposed: laconic's terse, verbose") << "terse" << "verbose" << false << true;
        QTest::newRow("look-alikes only: timid, tidy") << "timid" << "tidy" << false << false;
        QTest::newRow("a word WordNet lacks") << "candied" << "xyzzy" << false << false;
    }
    void wordnetFindsKnownRelations()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, synonyms);
        QFETCH(bool, opposites);
        if (!wordnet::available())
            QSKIP("WordNet's database (Debian package wordnet-base) is not installed in /usr/share/wordnet");
        static wordnet::Database wn;
        const QString syn = wn.synonymy(a, b) + wn.synonymy(b, a);
        QVERIFY2(syn.isEmpty() != synonyms, qPrintable(syn.isEmpty() ? QStringLiteral("no synonymy found") : syn));
        const QString opp = wn.opposition(a, b);
        QVERIFY2(opp.isEmpty() != opposites, qPrintable(opp.isEmpty() ? QStringLiteral("no opposition found") : opp));
        QCOMPARE(wn.opposition(b, a).isEmpty(), opp.isEmpty());
    }

    // A test-wise reader who always picks the longest choice, the second-longest, ... or the
    // shortest must not beat chance: over a bank's distinct entries, the key's rank by length
    // falls on each of the five ranks about one time in five. "About" is the middle 95 % of the
    // binomial count, a statistic any reader can recompute. Prose choices (reading and
    // completions) are also counted apart, where length says the most; Roman-numeral
    // combinations are left out, their lengths follow the numerals.
    void keyLengthsFollowNoPattern_data()
    {
        QTest::addColumn<int>("test");
        QTest::addColumn<bool>("proseOnly");
        for (int test : {1, 2, 3}) {
            QTest::addRow("test %d, every entry", test) << test << false;
            QTest::addRow("test %d, reading and completions", test) << test << true;
        }
    }
    void keyLengthsFollowNoPattern()
    {
        QFETCH(int, test);
        QFETCH(bool, proseOnly);
        const BankContent& bank = bankOf(test);
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        std::array<int, 5> atRank{};  // [0]: the key is the longest (ties share the higher rank)
        int n = 0;
        for (const Item& item : distinctItems(bank)) {
            const Kind kind = kindAt(item.position, item.tier);
            if (isRoman(*item.entry) || (proseOnly && kind != Kind::Reading && kind != Kind::Completion))
                continue;
            const auto& choices = item.entry->choices;
            const qsizetype keyLength = choices[item.entry->answer - 1].trimmed().size();
            int longer = 0;
            for (const QString& c : choices)
                longer += c.trimmed().size() > keyLength;
            ++atRank[longer];
            ++n;
        }
        QVERIFY(n >= 10);
        const QStringList v = keyRankProblems(atRank, n);
        VERIFY_NONE(v);
    }

    // Roman-numeral items: the statements stand as I., II., III. in that order, every
    // combination names its numerals in natural order, and the keys of a bank do not all hold the
    // same number of statements (a reader would learn to pick "two").
    void romanNumeralKeysVary_data() { banks_data(); }
    void romanNumeralKeysVary()
    {
        QFETCH(int, test);
        const BankContent& bank = bankOf(test);
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        QStringList v;
        QSet<int> keySizes;
        int romanItems = 0;
        for (const Item& item : distinctItems(bank)) {
            const BankEntry& e = *item.entry;
            if (!isRoman(e))
                continue;
            ++romanItems;
            const QString at = QStringLiteral("index %1: ").arg(e.index);
            QStringList numerals;
            for (const QString& line : e.stem.split(crlf))
                if (const QString n = line.section(QLatin1Char(' '), 0, 0); n == QLatin1String("I.") ||
                    n == QLatin1String("II.") || n == QLatin1String("III."))
                    numerals << n;
            if (numerals != QStringList{QStringLiteral("I."), QStringLiteral("II."), QStringLiteral("III.")})
                v << at + QStringLiteral("statements %1 instead of I., II., III.").arg(numerals.join(QLatin1Char(' ')));
            for (const QString& c : e.choices) {
                const QList<int> ns = numeralsOf(c);
                if (!std::is_sorted(ns.begin(), ns.end()) ||
                    std::adjacent_find(ns.begin(), ns.end()) != ns.end())
                    v << at + QStringLiteral("choice \"%1\" does not name its statements in order").arg(c);
            }
            keySizes.insert(int(numeralsOf(e.choices[e.answer - 1]).size()));
        }
        if (romanItems >= 3 && keySizes.size() < 2)
            v << QStringLiteral("all %1 Roman-numeral keys hold %2 statement(s)").arg(romanItems).arg(*keySizes.begin());
        VERIFY_NONE(v);
    }

    void loadbankFillsTheTables()
    {
        SharedRecord m;
        m.testkind = 3;
        m.testnumber = 1;
        loadbank(m);
        SharedRecord twice;
        twice.testkind = 3;
        twice.testnumber = 1;
        loadbank(twice);
        loadbank(twice);
        for (int i = 0; i <= bounds::bank; ++i) {
            QCOMPARE(twice.qtext[i], m.qtext[i]);
            QCOMPARE(twice.choicee[i], m.choicee[i]);
            QCOMPARE(twice.rightans[i], m.rightans[i]);
            QCOMPARE(twice.explain[i], m.explain[i]);
        }
        QCOMPARE(twice.passage, m.passage);

        for (int unfilled : {0, 1, 2, 3, 61, 62, 63, 91, 148, 200}) {
            QVERIFY(m.qtext[unfilled].isEmpty());
            QVERIFY(m.choicea[unfilled].isEmpty());
            QVERIFY(m.explain[unfilled].isEmpty());
            QCOMPARE(m.rightans[unfilled], 0);
        }
        QCOMPARE(m.qtext[32], QStringLiteral("PECCADILLO : FELONY::"));
        QCOMPARE(m.rightans[32], 4);
        QCOMPARE(m.rightans[7], 5);
        QVERIFY(!m.qtext[4].isEmpty() && !m.qtext[64].isEmpty());
        QVERIFY(m.qtext[31].startsWith(crlf));
        QVERIFY(!m.passage[8].isEmpty() && !m.passage[12].isEmpty() && !m.passage[22].isEmpty());
        QVERIFY(m.passage[2].isEmpty());

        // The record shares the parsed strings: a deep copy (one allocation per text, on every
        // tick) fails here. That later calls also skip the reference counting is a matter of speed,
        // which bench_loadbank measures.
        const std::shared_ptr<const BankContent> bank = bankContent(3, 1);
        for (const BankEntry& e : bank->entries) {
            QCOMPARE(twice.qtext[e.index].constData(), e.stem.constData());
            QCOMPARE(twice.explain[e.index].constData(), e.explanation.constData());
        }
    }

    // The record's kind and test number pick the bank; a test the program does not carry fills
    // nothing. Every bank it ships is carried, GRE Verbal 3 among them.
    void eachTestFillsItsOwnBank()
    {
        SharedRecord one, two, three, math, missing, otherKind;
        for (SharedRecord* m : {&one, &two, &three, &missing})
            m->testkind = 3;
        one.testnumber = 1;
        two.testnumber = 2;
        three.testnumber = 3;
        missing.testnumber = 4;
        math.testkind = 2;
        math.testnumber = 1;
        otherKind.testkind = 1;  // GMAT Verbal 2: a test the program has no bank of
        otherKind.testnumber = 2;
        for (SharedRecord* m : {&one, &two, &three, &math, &missing, &otherKind})
            loadbank(*m);
        QCOMPARE(two.qtext[32], bankContent(3, 2)->entries[28].stem);  // index 32 is the 29th entry
        QVERIFY(two.qtext[32] != one.qtext[32]);
        QVERIFY(two.passage[8] != one.passage[8]);
        const auto& threes = bankOf(3).entries;
        const auto at32 = std::find_if(threes.begin(), threes.end(), [](const BankEntry& e) { return e.index == 32; });
        QVERIFY(at32 != threes.end());
        QCOMPARE(three.qtext[32], at32->stem);
        QVERIFY(three.qtext[32] != one.qtext[32] && three.qtext[32] != two.qtext[32]);
        QVERIFY(!math.qtext[32].isEmpty() && math.qtext[32] != one.qtext[32]);
        for (int n : {1, 2, 3})
            QVERIFY(testCarried(3, n));
        QVERIFY(testCarried(2, 1) && testCarried(4, 1));
        QVERIFY(!testCarried(3, 4) && !testCarried(3, 0) && !testCarried(2, 4) && !testCarried(1, 2) &&
                !testCarried(-1, 1) && !testCarried(5, 1));
        QVERIFY(!bankContent(3, 4)->error.isEmpty());
        QVERIFY(!bankContent(0, 2)->error.isEmpty());
        QVERIFY(missing.qtext[32].isEmpty() && otherKind.qtext[4].isEmpty());
        const std::vector<CarriedTest> carried{{0, 1}, {1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1},
                                               {3, 2}, {3, 3}, {4, 1}, {4, 2}, {4, 3}};
        QVERIFY(carriedTests() == carried);
    }

    // One bank is held at a time, however many the build carries: asking for another test's lets
    // the last go, while a record filled from it keeps its texts and a caller holding it keeps it
    // whole; the bank held is not parsed again.
    void onlyTheBankInUseIsHeld()
    {
        SharedRecord one, two;
        one.testkind = two.testkind = 3;
        one.testnumber = 1;
        two.testnumber = 2;
        loadbank(two);
        loadbank(one);
        const std::weak_ptr<const BankContent> first = bankContent(3, 1);
        const std::shared_ptr<const BankContent> second = bankContent(3, 2);
        QVERIFY(first.expired());
        QCOMPARE(one.qtext[32], QStringLiteral("PECCADILLO : FELONY::"));
        QVERIFY(bankContent(3, 2) == second);
        QVERIFY(bankContent(3, 1) != second);
        // Another kind's bank is another bank: the one held goes for it too.
        const std::shared_ptr<const BankContent> math = bankContent(2, 1);
        QVERIFY(math != second && math->error.isEmpty());
        QCOMPARE(second->entries[28].stem, two.qtext[32]);
    }

    void loadbankLeavesOtherElementsAlone()
    {
        SharedRecord m;
        m.testkind = 3;
        m.testnumber = 1;
        m.qtext[2] = QStringLiteral("kept");
        m.passage[2] = QStringLiteral("stand-by");
        m.qtext[4] = QStringLiteral("overwritten");
        loadbank(m);
        QCOMPARE(m.qtext[2], QStringLiteral("kept"));
        QCOMPARE(m.passage[2], QStringLiteral("stand-by"));
        QVERIFY(m.qtext[4] != QStringLiteral("overwritten"));
    }

    void malformedContentIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        const QByteArray ok = R"({"index": 4, "stem": "A", "choices": ["a","b","c","d","e"], "answer": "B", "explanation": "(B). x"})";
        QTest::newRow("not JSON") << QByteArray("{\"entries\": [") << "not JSON";
        QTest::newRow("no passages") << QByteArray("{\"entries\": []}") << "needs an \"entries\" array";
        QTest::newRow("four choices")
            << QByteArray(R"({"entries": [{"index": 4, "stem": "A", "choices": ["a","b","c","d"], "answer": "B", "explanation": "x"}], "passages": {}})")
            << "entry 4: needs five choices";
        QTest::newRow("answer F")
            << QByteArray(R"({"entries": [{"index": 5, "stem": "A", "choices": ["a","b","c","d","e"], "answer": "F", "explanation": "x"}], "passages": {}})")
            << "entry 5: the answer must be one letter A to E";
        QTest::newRow("index past the bank")
            << QByteArray(R"({"entries": [{"index": 201, "stem": "A", "choices": ["a","b","c","d","e"], "answer": "A", "explanation": "x"}], "passages": {}})")
            << "entry 201: index outside the bank";
        QTest::newRow("passage number") << QByteArray("{\"entries\": [" + ok + "], \"passages\": {\"x\": [\"p\"]}}")
                                        << "passage \"x\": not a passage number";
        QTest::newRow("columns not text")
            << QByteArray(R"({"entries": [{"index": 8, "stem": "A", "stem2": ["x"], "choices": ["a","b","c","d",""], "answer": "B", "explanation": "x"}], "passages": {}})")
            << "entry 8: stem2 is not text";
        for (const char* rated : {"0", "6", "2.5", "\"3\""})
            QTest::addRow("difficulty %s", rated)
                << QByteArray(R"({"entries": [{"index": 3, "stem": "A", "choices": ["a","b","c","d","e"], "answer": "B", "explanation": "x", "difficulty": )" +
                              QByteArray(rated) + "}], \"passages\": {}}")
                << "entry 3: the difficulty must be a whole number 1 to 5";
    }
    void malformedContentIsRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const BankContent c = parseBank(json);
        QVERIFY2(c.error.startsWith(error), qPrintable(c.error));
        QVERIFY(c.entries.empty());
    }

    void lineBreaksBecomeCrLf()
    {
        const BankContent c = parseBank(
            R"({"entries": [{"index": 9, "stem": "Which?\nI. one\nII. two", "choices": ["a","b","c","d","e"], "answer": "C", "explanation": "(C). x"}],
                "passages": {"8": ["    First.", "    Second."]}})");
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        QCOMPARE(c.entries[0].stem, QStringLiteral("Which?\r\nI. one\r\nII. two"));
        QCOMPARE(c.entries[0].answer, 3);
        QCOMPARE(c.passages[0].text, QStringLiteral("    First.\r\n    Second."));
    }

    // What a screen reader says of a picture: its own title and description, not a part's.
    void figureDescriptions_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QString>("said");
        QTest::newRow("title and description")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'><title>A square</title><desc>Side 4</desc></svg>")
            << "A square. Side 4.";
        QTest::newRow("title alone, blanks folded")
            << QByteArray("<svg><title>\n  A   circle.\n</title><rect/></svg>") << "A circle.";
        QTest::newRow("a part's title left out")
            << QByteArray("<svg><g><title>arc</title></g><desc>Arc of 90°</desc></svg>") << "Arc of 90°.";
        QTest::newRow("not XML") << QByteArray("<svg><title>cut") << "";
    }
    void figureDescriptions()
    {
        QFETCH(QByteArray, svg);
        QTEST(figureDescription(svg), "said");
    }

    // A comparison's columns reach the record beside its stem; an entry without them leaves the
    // column table empty, whatever stood there.
    void comparisonColumnsReachTheRecord()
    {
        const BankContent c = parseBank(
            R"({"entries": [{"index": 8, "stem": "n > 0.", "stem2": "Column A: n\nColumn B: 2n", "choices": ["a","b","c","d",""], "answer": "B", "explanation": "(B). x"},
                            {"index": 9, "stem": "Plain.", "choices": ["a","b","c","d","e"], "answer": "A", "explanation": "(A). x"}],
                "passages": {}})");
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        SharedRecord m;
        m.qtext2[9] = QStringLiteral("left over");
        loadbank(m, c);
        QCOMPARE(m.qtext[8], QStringLiteral("n > 0."));
        QCOMPARE(m.qtext2[8], QStringLiteral("Column A: n\r\nColumn B: 2n"));
        QCOMPARE(m.qtext2[9], QString());
    }
};

QTEST_GUILESS_MAIN(TestBank)
#include "tst_bank.moc"
