#include "bank/bank.h"
#include "state/sharedrecord.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <array>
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
    "---CEADBECADBCAEBDEACBDAEBCDAE",
    "DAEBCEACDBECADBAECDBEACDBEDACB",
    "---BACEDCEBDCCEBDABECADBDCAEBA",
};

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
    }
    void shippedContentIsComplete()
    {
        QFETCH(int, test);
        const KeyTable& keys = test == 1 ? test1Keys : test2Keys;
        const std::shared_ptr<const BankContent> held = bankContent(test);
        const BankContent& bank = *held;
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
        if (test == 2) {
            // No stem of test 2 is one of test 1's, and no passage either: a student meets new
            // questions. (Reading questions may share a generic stem such as "The primary purpose
            // of the passage is to" when their passages differ.)
            const std::shared_ptr<const BankContent> first = bankContent(1);
            for (const BankEntry& e : first->entries)
                if (stems.contains(e.stem) && kindAt((e.index - 1) % 30 + 1, (e.index - 1) / 30) != Kind::Reading)
                    v << QStringLiteral("test 2 repeats test 1's stem \"%1\"").arg(lastLine(e.stem));
            for (const BankPassage& p : bank.passages)
                for (const BankPassage& q : first->passages)
                    if (p.text == q.text)
                        v << QStringLiteral("test 2 repeats test 1's passage %1").arg(q.number);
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

    void loadbankFillsTheTables()
    {
        SharedRecord m;
        m.testnumber = 1;
        loadbank(m);
        SharedRecord twice;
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
        const std::shared_ptr<const BankContent> bank = bankContent(1);
        for (const BankEntry& e : bank->entries) {
            QCOMPARE(twice.qtext[e.index].constData(), e.stem.constData());
            QCOMPARE(twice.explain[e.index].constData(), e.explanation.constData());
        }
    }

    // The record's test number picks the bank; a test the build does not carry fills nothing.
    void eachTestFillsItsOwnBank()
    {
        SharedRecord one, two, three;
        one.testnumber = 1;
        two.testnumber = 2;
        three.testnumber = 3;
        loadbank(one);
        loadbank(two);
        loadbank(three);
        QCOMPARE(two.qtext[32], bankContent(2)->entries[28].stem);  // index 32 is the 29th entry
        QVERIFY(two.qtext[32] != one.qtext[32]);
        QVERIFY(two.passage[8] != one.passage[8]);
        QVERIFY(testCarried(1) && testCarried(2) && !testCarried(3) && !testCarried(0));
        QVERIFY(!bankContent(3)->error.isEmpty());
        QVERIFY(three.qtext[32].isEmpty());
    }

    // One bank is held at a time, however many the build carries: asking for another test's lets
    // the last go, while a record filled from it keeps its texts and a caller holding it keeps it
    // whole; the bank held is not parsed again.
    void onlyTheBankInUseIsHeld()
    {
        SharedRecord one, two;
        one.testnumber = 1;
        two.testnumber = 2;
        loadbank(two);
        loadbank(one);
        const std::weak_ptr<const BankContent> first = bankContent(1);
        const std::shared_ptr<const BankContent> second = bankContent(2);
        QVERIFY(first.expired());
        QCOMPARE(one.qtext[32], QStringLiteral("PECCADILLO : FELONY::"));
        QVERIFY(bankContent(2) == second);
        QVERIFY(bankContent(1) != second);
        QCOMPARE(second->entries[28].stem, two.qtext[32]);
    }

    void loadbankLeavesOtherElementsAlone()
    {
        SharedRecord m;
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
};

QTEST_GUILESS_MAIN(TestBank)
#include "tst_bank.moc"
