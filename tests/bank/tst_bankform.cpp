// The form of every bank in the source tree, present and future: items that give nothing away by
// their look, answer letters no more regular than chance, reading passages of more than one
// build, American spelling, and tiers that rise by the panel's rated difficulty. Each check is a
// function of a bank's statistics, shown to find its fault on a small fixture first.

#include "bank/bank.h"
#include "bank/banktexts.h"
#include "bank/keyrank.h"
#include "results/breakdown.h"
#include "state/testkinds.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace {

struct Item {
    int index = 0;
    int position = 0;
    int tier = 0;
    QString type;
    QString stem;
    QStringList choices;  // A to E; a comparison's E is empty
    QChar key;            // 'A'..'E'
    int difficulty = 0;
};

struct Bank {
    QString name;          // "gre_verbal_3"
    int testkind = 0;
    int qcount = 0;
    int tiers = 3;
    std::vector<Item> items;
    QStringList passages;  // their numbers
    std::map<QString, QString> builds;  // passage number: its build, in a few words
    QStringList texts;     // every text a student reads
};

QString sourcePath(const QString& relative) { return QStringLiteral(CAT_SOURCE_DIR "/") + relative; }

// A bank as its file holds it (read by the program's own parser), its kind read from its name
// ("gre_math_2.json").
Bank readBank(const QString& path)
{
    Bank b;
    b.name = QFileInfo(path).completeBaseName();
    const QString kindName = b.name.section(QLatin1Char('_'), 0, -2).replace(QLatin1Char('_'), QLatin1Char('-'));
    b.testkind = kindOfSection(kindName);
    b.qcount = b.testkind >= 0 ? kindParams(b.testkind).qcount : 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || b.qcount == 0)
        return b;
    const QByteArray json = f.readAll();
    const BankContent content = parseBank(json);
    for (const BankEntry& e : content.entries) {
        Item i;
        i.index = e.index;
        i.position = (i.index - 1) % b.qcount + 1;
        i.tier = (i.index - 1) / b.qcount;
        i.type = questionType(b.testkind, i.position, i.tier);
        i.stem = e.stem;
        i.choices = QStringList(e.choices.begin(), e.choices.end());
        i.key = QChar('A' + e.answer - 1);
        i.difficulty = e.difficulty;
        b.tiers = std::max(b.tiers, i.tier + 1);
        b.items.push_back(i);
    }
    for (const BankPassage& p : content.passages)
        b.passages << QString::number(p.number);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject builds = root.value(QLatin1String("builds")).toObject();
    for (auto it = builds.begin(); it != builds.end(); ++it)
        b.builds[it.key()] = it.value().toString();
    for (const banktexts::Text& t : banktexts::bankTexts(root))
        b.texts << t.text;
    return b;
}

QStringList bankFiles()
{
    QStringList files;
    for (const QString& name : QDir(sourcePath(QStringLiteral("src/bank"))).entryList({QStringLiteral("*.json")}))
        files << sourcePath(QStringLiteral("src/bank/") + name);
    return files;
}

QString lettersOnly(const QString& word)
{
    QString w;
    for (QChar c : word.toLower())
        if (c.isLetter())
            w += c;
    return w;
}

// An antonym's key found by its look: three or more wrong choices share the stem's first or last
// three letters, and the key alone does not.
QStringList lookAlikeAntonyms(const Bank& b)
{
    QStringList v;
    for (const Item& i : b.items) {
        if (i.type != QStringLiteral("Antonyms"))
            continue;
        const QString stem = lettersOnly(i.stem.trimmed().split(QLatin1Char('\n')).last());
        const auto looksLike = [&stem](const QString& choice) {
            const QString w = lettersOnly(choice.trimmed().section(QLatin1Char(' '), 0, 0));
            return w.size() >= 3 && (w.left(3) == stem.left(3) || w.right(3) == stem.right(3));
        };
        int alike = 0;
        for (int c = 0; c < i.choices.size(); ++c)
            alike += QChar('A' + c) != i.key && looksLike(i.choices[c]);
        if (alike >= 3 && !looksLike(i.choices.value(i.key.unicode() - 'A')))
            v << QStringLiteral("%1 index %2: only the key of %3 does not look like it").arg(b.name).arg(i.index).arg(stem.toUpper());
    }
    return v;
}

// Answer letters by position within a tier no more regular than chance: at most two blocks of
// five positions (1-5, 6-10, ...) that hold each letter once, no block's letters repeated by
// another, and each question type's keys spread over its letters.
QStringList letterPatterns(const Bank& b)
{
    QStringList v;
    std::map<int, std::map<int, QChar>> byTier;
    std::map<QString, std::vector<QChar>> byType;
    for (const Item& i : b.items) {
        byTier[i.tier][i.position] = i.key;
        byType[i.type].push_back(i.key);
    }
    for (const auto& [tier, keys] : byTier) {
        int everyLetter = 0;
        std::map<QString, int> seen;
        for (int first = 1; first + 4 <= b.qcount; first += 5) {
            QString block;
            for (int p = first; p < first + 5; ++p)
                if (keys.count(p))
                    block += keys.at(p);
            if (block.size() < 5)
                continue;
            QString sorted = block;
            std::sort(sorted.begin(), sorted.end());
            everyLetter += sorted == QStringLiteral("ABCDE");
            if (const auto it = seen.find(block); it != seen.end())
                v << QStringLiteral("%1 tier %2: positions %3-%4 repeat the letters %5 of positions %6-%7")
                         .arg(b.name).arg(tier).arg(first).arg(first + 4).arg(block).arg(it->second).arg(it->second + 4);
            seen.emplace(block, first);
        }
        if (everyLetter > 2)
            v << QStringLiteral("%1 tier %2: %3 blocks of five positions hold each letter once").arg(b.name).arg(tier).arg(everyLetter);
    }
    for (const auto& [type, keys] : byType) {
        const bool comparison = type == QStringLiteral("Quantitative comparison");
        const int letters = comparison ? 4 : 5, n = int(keys.size());
        for (int l = 0; l < letters; ++l) {
            const int k = int(std::count(keys.begin(), keys.end(), QChar('A' + l)));
            const double above = 1 - (k > 0 ? binomialCdf(n, k - 1, 1.0 / letters) : 0);
            const double below = binomialCdf(n, k, 1.0 / letters);
            if (above < 0.001 || (n >= 15 && below < 0.001))
                v << QStringLiteral("%1 %2: %3 of %4 keys are %5").arg(b.name, type).arg(k).arg(n).arg(QChar('A' + l));
        }
    }
    return v;
}

// A bank of reading passages names each passage's build, and has more than one.
QStringList passageBuilds(const Bank& b)
{
    if (b.testkind < 0 || !profileOf(b.testkind).readingKind() || b.passages.isEmpty() ||
        b.testkind == int(TestKind::GreAnalytical))
        return {};
    QStringList v;
    QSet<QString> kinds;
    for (const QString& p : b.passages) {
        const auto it = b.builds.find(p);
        if (it == b.builds.end() || it->second.trimmed().isEmpty())
            v << QStringLiteral("%1: passage %2 has no build named").arg(b.name, p);
        else
            kinds.insert(it->second.trimmed().toLower());
    }
    if (b.passages.size() > 1 && kinds.size() < 2)
        v << QStringLiteral("%1: every passage has one build").arg(b.name);
    return v;
}

// Tiers that rise by the rated difficulty: each tier's mean at least a step above the tier below
// (three quarters of one where four tiers share the five steps), and no item more than a step
// outside its tier's usual range (the middle half of its ratings). An entry repeated word for word
// in two tiers parts neither, so it counts in none.
QStringList tierRatings(const Bank& b)
{
    QStringList v;
    std::map<QString, QSet<int>> tiersOfStem;
    for (const Item& i : b.items) {
        if (i.difficulty < 1 || i.difficulty > 5)
            v << QStringLiteral("%1 index %2: no rated difficulty 1 to 5").arg(b.name).arg(i.index);
        tiersOfStem[i.stem + i.choices.join(QLatin1Char('|'))].insert(i.tier);
    }
    std::map<int, std::vector<int>> ratings;
    for (const Item& i : b.items)
        if (tiersOfStem[i.stem + i.choices.join(QLatin1Char('|'))].size() == 1)
            ratings[i.tier].push_back(i.difficulty);
    const double step = b.tiers > 3 ? 0.75 : 1.0;
    double below = -1;
    for (auto& [tier, r] : ratings) {
        std::sort(r.begin(), r.end());
        const double mean = std::accumulate(r.begin(), r.end(), 0.0) / double(r.size());
        if (below >= 0 && mean - below < step - 1e-9)
            v << QStringLiteral("%1 tier %2: mean %3 is not %4 above the tier below (%5)")
                     .arg(b.name).arg(tier).arg(mean, 0, 'f', 2).arg(step).arg(below, 0, 'f', 2);
        below = mean;
        const int low = r[r.size() / 4], high = r[(3 * r.size()) / 4];
        for (const Item& i : b.items)
            if (i.tier == tier && tiersOfStem[i.stem + i.choices.join(QLatin1Char('|'))].size() == 1 &&
                (i.difficulty < low - 1 || i.difficulty > high + 1))
                v << QStringLiteral("%1 index %2: rated %3, its tier's range is %4 to %5")
                         .arg(b.name).arg(i.index).arg(i.difficulty).arg(low).arg(high);
    }
    return v;
}

// Words that Debian's hunspell en_US dictionary and the repo's word list of names and terms do
// not know. Numbers, symbols and a word's possessive are left out first.
QStringList misspelt(const QStringList& texts)
{
    static const QRegularExpression math(QStringLiteral("\\S*[0-9\\x{03C0}\\x{221A}\\x{00B2}\\x{00B3}]\\S*"));
    static const QRegularExpression possessive(QStringLiteral("'s\\b"));
    QString all;
    for (QString t : texts) {
        t.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x2018), QLatin1Char('\''));
        t.replace(possessive, QString()).replace(math, QStringLiteral(" "));
        all += t + QLatin1Char('\n');
    }
    QProcess hunspell;
    hunspell.start(QStringLiteral("hunspell"),
                   {QStringLiteral("-d"), QStringLiteral("en_US"), QStringLiteral("-p"),
                    sourcePath(QStringLiteral("tests/data/bankwords.txt")), QStringLiteral("-l")});
    if (!hunspell.waitForStarted())
        return {QStringLiteral("hunspell did not start")};
    hunspell.write(all.toUtf8());
    hunspell.closeWriteChannel();
    hunspell.waitForFinished(120000);
    QStringList words = QString::fromUtf8(hunspell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    words.removeDuplicates();
    return words;
}

using Check = QStringList (*)(const Bank&);
// The checks of a bank's statistics, by number: look-alikes, letters, builds, ratings.
const Check checks[] = {lookAlikeAntonyms, letterPatterns, passageBuilds, tierRatings};

Item item(int index, const QString& type, const QString& stem, const QStringList& choices, QChar key, int difficulty = 3)
{
    Item i;
    i.index = index;
    i.type = type;
    i.stem = stem;
    i.choices = choices;
    i.key = key;
    i.difficulty = difficulty;
    return i;
}

// A small bank of `tiers` tiers of 30 positions, keys and ratings from strings by position ('-':
// no entry), every item of type `type`.
Bank fixture(const QStringList& keysByTier, const QStringList& ratingsByTier, const QString& type = QStringLiteral("T"))
{
    Bank b;
    b.name = QStringLiteral("fixture");
    b.testkind = int(TestKind::GreVerbal);
    b.qcount = 30;
    b.tiers = int(keysByTier.size());
    for (int t = 0; t < keysByTier.size(); ++t)
        for (int p = 1; p <= keysByTier[t].size(); ++p) {
            if (keysByTier[t][p - 1] == QLatin1Char('-'))
                continue;
            Item i = item(t * 30 + p, type, QStringLiteral("stem %1").arg(t * 30 + p), {"a", "b", "c", "d", "e"},
                          keysByTier[t][p - 1], ratingsByTier.value(t).mid(p - 1, 1).toInt());
            i.position = p;
            i.tier = t;
            b.items.push_back(i);
        }
    return b;
}

// Keys that pass: random-looking, two blocks at most of every letter.
const QString calmKeys = QStringLiteral("ABACDEEBDCBBAECDDACEEBADCAEBDC");
const QString calmRatingsLow = QStringLiteral("121212121212121212121212121212");
const QString calmRatingsMid = QStringLiteral("232323232323232323233232323223");
const QString calmRatingsHigh = QStringLiteral("454545454545434545454545454545");

}  // namespace

Q_DECLARE_METATYPE(Bank)

class TestBankForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each check finds its fault in a fixture written small, and passes the calm fixture.
    void checksFindTheirFaults_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<int>("check");  // 0 look-alikes, 1 letters, 2 builds, 3 ratings
        QTest::addColumn<QString>("problem");
        const Bank calm = fixture({calmKeys, calmKeys, calmKeys}, {calmRatingsLow, calmRatingsMid, calmRatingsHigh});
        for (int c = 0; c < 4; ++c)
            QTest::addRow("calm, check %d", c) << calm << c << QString();

        Bank alike = calm;
        alike.items.push_back(item(91, QStringLiteral("Antonyms"), QStringLiteral("BENEVOLENT:"),
                                   {"benign", "malicious", "benefic", "insolent", "violent"}, 'B'));
        QTest::newRow("key alone unlike the stem") << alike << 0 << QStringLiteral("only the key of BENEVOLENT");
        Bank fair = calm;
        fair.items.push_back(item(91, QStringLiteral("Antonyms"), QStringLiteral("BENEVOLENT:"),
                                  {"benign", "malicious", "generous", "insolent", "kindly"}, 'B'));
        QTest::newRow("two look-alikes only") << fair << 0 << QString();

        QTest::newRow("every letter in each block")
            << fixture({QStringLiteral("ABCDEBCDEACDEABDEABCEABCDABCDE")}, {calmRatingsLow}) << 1
            << QStringLiteral("6 blocks of five positions hold each letter once");
        QTest::newRow("a block repeated")
            << fixture({QStringLiteral("ABBDEAACDEAACDEBBCDDEEABCCDABC")}, {calmRatingsLow}) << 1
            << QStringLiteral("positions 11-15 repeat the letters AACDE of positions 6-10");
        QTest::newRow("one letter keyed too often")
            << fixture({QStringLiteral("CCCCCACCCCBCCCCDCCCCECCCCACCCC"), calmKeys}, {calmRatingsLow, calmRatingsMid}) << 1
            << QStringLiteral("keys are C");

        Bank oneBuild = calm;
        oneBuild.testkind = int(TestKind::GmatVerbal);
        oneBuild.passages = {"2", "12"};
        oneBuild.builds = {{"2", "a received view and its limits"}, {"12", "A received view and its limits"}};
        QTest::newRow("one build") << oneBuild << 2 << QStringLiteral("every passage has one build");
        Bank unnamed = oneBuild;
        unnamed.builds.erase("12");
        QTest::newRow("a build not named") << unnamed << 2 << QStringLiteral("passage 12 has no build named");
        Bank twoBuilds = oneBuild;
        twoBuilds.builds["12"] = QStringLiteral("two views compared");
        QTest::newRow("two builds") << twoBuilds << 2 << QString();

        QTest::newRow("tiers too close")
            << fixture({calmKeys, calmKeys}, {calmRatingsLow, QStringLiteral("222222222222222222222222222223")}) << 3
            << QStringLiteral("tier 1: mean 2.03 is not 1 above the tier below (1.50)");
        QTest::newRow("an item far outside its tier")
            << fixture({calmKeys, calmKeys}, {QStringLiteral("121212121212121212121212121215"), calmRatingsHigh}) << 3
            << QStringLiteral("index 30: rated 5, its tier's range is 1 to 2");
        QTest::newRow("four tiers, three quarters of a step")
            << fixture({calmKeys, calmKeys, calmKeys, calmKeys},
                       {QStringLiteral("111111111111111111111111111111"), QStringLiteral("222222222222222222222222222211"),
                        QStringLiteral("333333333333333333333333333322"), QStringLiteral("444444444444444444444444444433")})
            << 3 << QString();
        QTest::newRow("an unrated item") << fixture({calmKeys}, {QStringLiteral("12121212121212121212121212121")}) << 3
                                         << QStringLiteral("index 30: no rated difficulty");
        Bank repeated = fixture({calmKeys, calmKeys}, {calmRatingsLow, QStringLiteral("232323232323232323233232323221")});
        repeated.items.back().stem = repeated.items[29].stem;  // index 60 repeats index 30, in both tiers
        repeated.items.back().choices = repeated.items[29].choices;
        repeated.items.back().difficulty = repeated.items[29].difficulty;
        QTest::newRow("a repeated entry counts in no tier") << repeated << 3 << QString();
    }
    void checksFindTheirFaults()
    {
        QFETCH(Bank, bank);
        QFETCH(int, check);
        QFETCH(QString, problem);
        const QStringList found = checks[check](bank);
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
        else
            QVERIFY2(found.join(QStringLiteral("; ")).contains(problem), qPrintable(found.join(QStringLiteral("; "))));
    }

    void spellingFindsBritishWords()
    {
        QCOMPARE(misspelt({QStringLiteral("The colour of the theatre, Yost’s favorite centre; 36π and 2√3.")}),
                 (QStringList{QStringLiteral("colour"), QStringLiteral("theatre"), QStringLiteral("centre")}));
    }

    // Every bank in the source tree passes every check; a failure says which check found what.
    void everyBankPasses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("check");
        const char* names[] = {"look-alike antonyms", "letters by position", "passage builds", "tier ratings"};
        QVERIFY(bankFiles().size() >= 11);
        for (const QString& path : bankFiles())
            for (int c = 0; c < 4; ++c)
                QTest::addRow("%s, %s", qPrintable(QFileInfo(path).completeBaseName()), names[c]) << path << c;
    }
    void everyBankPasses()
    {
        QFETCH(QString, path);
        QFETCH(int, check);
        const Bank bank = readBank(path);
        QVERIFY2(bank.testkind >= 0 && !bank.items.empty(), qPrintable(path));
        const QStringList found = checks[check](bank);
        QVERIFY2(found.isEmpty(), qPrintable(QLatin1Char('\n') + found.join(QLatin1Char('\n'))));
    }

    void everyBankIsSpelledAmerican()
    {
        QStringList texts;
        for (const QString& path : bankFiles())
            texts << readBank(path).texts;
        const QStringList words = misspelt(texts);
        QVERIFY2(words.isEmpty(), qPrintable(QStringLiteral("not in en_US nor in tests/data/bankwords.txt: ") +
                                              words.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TestBankForm)
#include "tst_bankform.moc"
