// The GMAT Verbal bank: its layout by question type, the positions the adaptive advance can reach,
// the form of every sentence correction, and the patterns a test-wise reader could exploit.

#include "bank/keyrank.h"
#include "bank/reachable.h"
#include "bank/bank.h"
#include "gmatverbalbankfile.h"
#include "runner/answering.h"
#include "runner/layout.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using gmatverbalbank::Type;

QStringList paragraphsOf(const QJsonValue& v)
{
    QStringList p;
    for (const QJsonValue& x : v.toArray())
        p << x.toString();
    return p;
}

QStringList choicesOf(const QJsonObject& e)
{
    QStringList c;
    for (const QJsonValue& v : e.value(QLatin1String("choices")).toArray())
        c << v.toString();
    return c;
}

// The rules a sentence correction may test; its explanation names one before its first colon.
const QStringList grammarRules = {QStringLiteral("agreement"), QStringLiteral("modifier"), QStringLiteral("parallelism"),
                                  QStringLiteral("idiom"),     QStringLiteral("tense"),    QStringLiteral("pronoun"),
                                  QStringLiteral("comparison"), QStringLiteral("concision")};

// The faults of a sentence correction: the questioned part is marked once, between < and >, and
// choice A repeats it exactly (A always means "no error"); no choice carries a mark; the
// explanation names the rule the item tests.
QStringList grammarFaults(const QJsonObject& e)
{
    QStringList v;
    const QString stem = e.value(QLatin1String("stem")).toString();
    const QStringList choices = choicesOf(e);
    const qsizetype open = stem.indexOf(QLatin1Char('<')), close = stem.indexOf(QLatin1Char('>'));
    if (stem.count(QLatin1Char('<')) != 1 || stem.count(QLatin1Char('>')) != 1 || open > close)
        v << QStringLiteral("the questioned part is not marked once with < and >");
    else if (choices.isEmpty() || choices[0] != stem.mid(open + 1, close - open - 1))
        v << QStringLiteral("choice A is not the marked part");
    if (stem.contains(QLatin1Char('\n')))
        v << QStringLiteral("a sentence correction is one sentence, without a break");
    for (const QString& c : choices)
        if (c.contains(QLatin1Char('<')) || c.contains(QLatin1Char('>')))
            v << QStringLiteral("a choice carries a mark");
    const QString explanation = e.value(QLatin1String("explanation")).toString();
    const QString lead = explanation.mid(5, explanation.indexOf(QLatin1Char(':')) - 5).toLower();
    if (explanation.indexOf(QLatin1Char(':')) < 0 ||
        std::none_of(grammarRules.begin(), grammarRules.end(), [&lead](const QString& r) { return lead.contains(r); }))
        v << QStringLiteral("the explanation does not open by naming the rule tested");
    return v;
}

// The words of a text, lower case, punctuation dropped.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression nonWord(QStringLiteral("[^a-z0-9'-]+"));
    return text.toLower().split(nonWord, Qt::SkipEmptyParts);
}

// The longest run of consecutive words that `part` shares with `whole`.
int longestSharedRun(const QStringList& part, const QStringList& whole)
{
    int best = 0;
    for (qsizetype i = 0; i < part.size(); ++i)
        for (qsizetype j = 0; j < whole.size(); ++j) {
            int n = 0;
            while (i + n < part.size() && j + n < whole.size() && part[i + n] == whole[j + n])
                ++n;
            best = std::max(best, n);
        }
    return best;
}

bool isRoman(const QJsonObject& e) { return e.value(QLatin1String("stem")).toString().contains(QLatin1String("\nI. ")); }

// P(X <= k) for X ~ Binomial(n, p).
QJsonObject sampleCorrection()
{
    return QJsonDocument::fromJson(R"({"index": 8, "stem": "The list <are long> today.",
        "choices": ["are long", "is long", "were long", "being long", "have been long"], "answer": "B",
        "explanation": "(B). Subject-verb agreement: the singular list takes is."})").object();
}

}  // namespace

class TestGmatVerbalBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The loader reads the bank, and its four passages are numbered by their groups.
    void loaderAcceptsTheBank()
    {
        const BankContent bank = parseBank(gmatverbalbank::readFile(gmatverbalbank::bankPath()));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        const QJsonArray json = gmatverbalbank::entries();
        QVERIFY2(!json.isEmpty(), qPrintable(gmatverbalbank::bankPath() + QStringLiteral(" was not read")));
        QCOMPARE(bank.entries.size(), std::size_t(json.size()));
        std::set<int> numbers;
        for (const BankPassage& p : bank.passages)
            numbers.insert(p.number);
        QCOMPARE(numbers, (std::set<int>{2, 12, 22, 32}));
    }

    // The section starts in the middle tier and the first steps cannot leave it: positions 1 to 3
    // always come from the middle tier, and from position 4 on every tier serves (three wrong
    // answers reach 24.9, three right ones 35.1). A position no student can reach in a tier stays
    // empty there, and every reachable one is filled.
    void emptyExactlyWhereUnreachable()
    {
        const auto tiers = reachableTiers(int(TestKind::GmatVerbal));
        for (int p : {1, 2, 3})
            QCOMPARE(tiers.at(p), (std::set<int>{1}));
        QCOMPARE(tiers.at(4), (std::set<int>{0, 1, 2}));

        std::set<int> filled;
        for (const QJsonValue& v : gmatverbalbank::entries())
            filled.insert(v.toObject().value(QLatin1String("index")).toInt());
        const QStringList v = fillProblems(tiers, filled, gmatverbalbank::tierSize, 3);
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    void layout()
    {
        QStringList v;
        std::set<int> seen;
        for (const QJsonValue& value : gmatverbalbank::entries()) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            const QString at = QStringLiteral("index %1: ").arg(index);
            if (!seen.insert(index).second)
                v << at + QStringLiteral("appears twice");
            const int position = gmatverbalbank::positionOf(index);
            const QString answer = e.value(QLatin1String("answer")).toString();
            const QString stem = e.value(QLatin1String("stem")).toString();
            const QStringList choices = choicesOf(e);
            if (stem.trimmed().isEmpty())
                v << at + QStringLiteral("empty stem");
            if (choices.size() != 5 || std::any_of(choices.begin(), choices.end(), [](const QString& c) { return c.trimmed().isEmpty(); }))
                v << at + QStringLiteral("five choices, none empty");
            if (QSet<QString>(choices.begin(), choices.end()).size() != choices.size())
                v << at + QStringLiteral("two choices read the same");
            if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'E')
                v << at + QStringLiteral("the answer is A to E");
            else if (!e.value(QLatin1String("explanation")).toString().startsWith(QStringLiteral("(%1). ").arg(answer)))
                v << at + QStringLiteral("the explanation does not open with (%1).").arg(answer);
            // The screens find a position's passage by its group.
            if (passageGroup(int(TestKind::GmatVerbal), position) != gmatverbalbank::groupOf(position))
                v << at + QStringLiteral("the screens place position %1 in group %2, the bank in %3")
                              .arg(position).arg(passageGroup(int(TestKind::GmatVerbal), position)).arg(gmatverbalbank::groupOf(position));
            const bool marked = stem.contains(QLatin1Char('<')) || stem.contains(QLatin1Char('>'));
            switch (gmatverbalbank::typeAt(position)) {
            case Type::Reasoning:
                // An argument, then its question on a line of its own.
                if (!stem.contains(QLatin1Char('\n')) || stem.section(QLatin1Char('\n'), -1).size() > 160)
                    v << at + QStringLiteral("a reasoning item needs an argument and then its question on its own line");
                if (marked)
                    v << at + QStringLiteral("a reasoning item carries a < > mark");
                break;
            case Type::Reading:
                if (stem.contains(QLatin1Char('\n')) && !isRoman(e))
                    v << at + QStringLiteral("a reading question breaks its line without Roman-numeral statements");
                if (marked)
                    v << at + QStringLiteral("a reading question carries a < > mark");
                break;
            case Type::Grammar:
                for (const QString& fault : grammarFaults(e))
                    v << at + fault;
                break;
            }
        }

        const QJsonObject passages = gmatverbalbank::root().value(QLatin1String("passages")).toObject();
        static const QRegularExpression indent(QStringLiteral("^ {3,6}\\S"));
        for (const auto& g : gmatverbalbank::groups) {
            const QString key = QString::number(g[0]);
            const QStringList paras = paragraphsOf(passages.value(key));
            if (paras.size() < 2)
                v << QStringLiteral("passage %1 needs paragraphs").arg(key);
            for (const QString& p : paras)
                if (!indent.match(p).hasMatch() || p.contains(QLatin1Char('\n')))
                    v << QStringLiteral("passage %1: a paragraph without an indent of 3 to 6 blanks, or with a break").arg(key);
        }
        if (passages.size() != 4)
            v << QStringLiteral("passages belong to the groups 2, 12, 22 and 32 only");
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    // The sentence-correction check finds the faults it is there for.
    void grammarCheckFindsFaults_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("fault");
        const QJsonArray choices = sampleCorrection().value(QLatin1String("choices")).toArray();
        QJsonArray otherA = choices;
        otherA[0] = QStringLiteral("are  long");
        QJsonArray markedChoice = choices;
        markedChoice[2] = QStringLiteral("<were> long");
        QTest::newRow("sound") << "" << QJsonValue() << "";
        QTest::newRow("A is not the marked part") << "choices" << QJsonValue(otherA) << "choice A is not";
        QTest::newRow("no mark") << "stem" << QJsonValue(QStringLiteral("The list are long today.")) << "not marked once";
        QTest::newRow("two marks") << "stem" << QJsonValue(QStringLiteral("The <list> <are long> today.")) << "not marked once";
        QTest::newRow("marks reversed") << "stem" << QJsonValue(QStringLiteral("The list >are long< today.")) << "not marked once";
        QTest::newRow("a choice marked") << "choices" << QJsonValue(markedChoice) << "a choice carries a mark";
        QTest::newRow("no rule named") << "explanation" << QJsonValue(QStringLiteral("(B). The list is singular, so: is.")) << "naming the rule";
        QTest::newRow("no colon") << "explanation" << QJsonValue(QStringLiteral("(B). Agreement of the list with is.")) << "naming the rule";
    }
    void grammarCheckFindsFaults()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(QString, fault);
        QJsonObject e = sampleCorrection();
        if (!field.isEmpty())
            e.insert(field, value);
        const QStringList found = grammarFaults(e);
        if (fault.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.join(QLatin1Char('\n')).contains(fault), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Line breaks are written \n; the loader makes them CR LF, so a CR in the file would double.
    void noStrayCarriageReturn()
    {
        const QByteArray raw = gmatverbalbank::readFile(gmatverbalbank::bankPath());
        QVERIFY(!raw.isEmpty());
        QVERIFY(!raw.contains('\r'));
    }

    // Within a tier no letter is keyed more than once above any other, and none four times
    // running by position: neither a favorite letter nor a run pays.
    void keysAreBalanced_data()
    {
        QTest::addColumn<int>("tier");
        QTest::newRow("easy") << 0;
        QTest::newRow("medium") << 1;
        QTest::newRow("hard") << 2;
    }
    void keysAreBalanced()
    {
        QFETCH(int, tier);
        std::map<int, QString> byPosition;
        for (const QJsonValue& v : gmatverbalbank::entries()) {
            const int index = v.toObject().value(QLatin1String("index")).toInt();
            if (gmatverbalbank::tierOf(index) == tier)
                byPosition[gmatverbalbank::positionOf(index)] = v.toObject().value(QLatin1String("answer")).toString();
        }
        QString keys;
        for (const auto& [position, letter] : byPosition)
            keys += letter;
        QVERIFY(keys.size() > 30);
        std::map<QChar, int> count;
        for (const QChar letter : QStringLiteral("ABCDE"))
            count[letter] = int(keys.count(letter));
        const auto [least, most] = std::minmax_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        });
        QVERIFY2(most->second - least->second <= 1, qPrintable(keys));
        for (qsizetype i = 0; i + 3 < keys.size(); ++i)
            QVERIFY2(!(keys[i] == keys[i + 1] && keys[i] == keys[i + 2] && keys[i] == keys[i + 3]), qPrintable(keys));
    }

    // A test-wise reader who always picks the longest choice, the second-longest, ... or the
    // shortest must not beat chance: the key's rank by length falls on each of the five ranks
    // about one time in five ("about": the middle 95 % of the binomial count). Each question type
    // is also counted apart, since a reader learns a habit per type (the shortest correction is
    // not always the right one); Roman-numeral combinations are left out.
    void keyLengthsFollowNoPattern_data()
    {
        QTest::addColumn<bool>("allTypes");
        QTest::addColumn<int>("type");
        QTest::newRow("every entry") << true << 0;
        QTest::newRow("reading") << false << int(Type::Reading);
        QTest::newRow("sentence correction") << false << int(Type::Grammar);
        QTest::newRow("critical reasoning") << false << int(Type::Reasoning);
    }
    void keyLengthsFollowNoPattern()
    {
        QFETCH(bool, allTypes);
        QFETCH(int, type);
        std::array<int, 5> atRank{};  // [0]: the key is the longest (ties share the higher rank)
        int n = 0;
        for (const QJsonValue& value : gmatverbalbank::entries()) {
            const QJsonObject e = value.toObject();
            const int position = gmatverbalbank::positionOf(e.value(QLatin1String("index")).toInt());
            if (isRoman(e) || (!allTypes && int(gmatverbalbank::typeAt(position)) != type))
                continue;
            const QStringList choices = choicesOf(e);
            const int key = e.value(QLatin1String("answer")).toString()[0].unicode() - 'A';
            int longer = 0;
            for (const QString& c : choices)
                longer += c.trimmed().size() > choices[key].trimmed().size();
            ++atRank[longer];
            ++n;
        }
        QVERIFY(n >= 10);
        const QStringList v = keyRankProblems(atRank, n);
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    // A reading key restates its passage in other words: one that copied a phrase of five words
    // or more while the distractors paraphrase would be found by its echo.
    void readingKeysParaphrase()
    {
        const QJsonObject passages = gmatverbalbank::root().value(QLatin1String("passages")).toObject();
        QStringList v;
        for (const QJsonValue& value : gmatverbalbank::entries()) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            const int group = gmatverbalbank::groupOf(gmatverbalbank::positionOf(index));
            if (!group || isRoman(e))
                continue;
            const QStringList passage = wordsOf(paragraphsOf(passages.value(QString::number(group))).join(QLatin1Char(' ')));
            const QString key = choicesOf(e).value(e.value(QLatin1String("answer")).toString()[0].unicode() - 'A');
            if (const int run = longestSharedRun(wordsOf(key), passage); run >= 5)
                v << QStringLiteral("index %1: the key copies %2 words running from passage %3").arg(index).arg(run).arg(group);
        }
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    void sharedRunsAreCounted()
    {
        QCOMPARE(longestSharedRun(wordsOf(QStringLiteral("the seeds held back are lost")),
                                  wordsOf(QStringLiteral("In good years the seeds held back are growth forgone."))),
                 5);
        QCOMPARE(longestSharedRun(wordsOf(QStringLiteral("Growth, forgone!")), wordsOf(QStringLiteral("growth forgone"))), 2);
        QCOMPARE(longestSharedRun(wordsOf(QStringLiteral("nothing here")), wordsOf(QStringLiteral("else entirely"))), 0);
    }

    // No stem or passage of another bank returns here.
    void nothingSharedWithOtherBanks()
    {
        QSet<QString> ours;
        for (const gmatverbalbank::Text& t : gmatverbalbank::texts())
            if (!t.where.endsWith(QLatin1String("explanation")) && t.text.size() > 40)
                ours.insert(t.text.trimmed());
        const QDir dir(gmatverbalbank::sourcePath(QStringLiteral("src/bank")));
        const QStringList others = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
        QVERIFY(others.contains(QStringLiteral("gre_verbal_1.json")));
        QStringList v;
        for (const QString& name : others) {
            if (name == QLatin1String("gmat_verbal_1.json"))
                continue;
            const BankContent other = parseBank(gmatverbalbank::readFile(dir.filePath(name)));
            for (const BankEntry& e : other.entries)
                for (const QString& line : e.stem.split(crlf))
                    if (ours.contains(line.trimmed()))
                        v << name + QStringLiteral(": ") + line;
            for (const BankPassage& p : other.passages)
                for (const QString& para : p.text.split(crlf))
                    if (ours.contains(para.trimmed()))
                        v << name + QStringLiteral(": passage %1").arg(p.number);
        }
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestGmatVerbalBank)
#include "tst_gmatverbalbank.moc"
