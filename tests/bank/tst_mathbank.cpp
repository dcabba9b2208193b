// The GRE Math banks of tests 1 to 3: their layout, the positions the adaptive advance can reach,
// and every key recomputed with exact arithmetic from the values each entry's "check" carries.
//
// "check" of a problem-solving entry: "value", the expression the answer rests on; optionally
// "vars", points [{"a": "2"}, ...] at which expression choices are compared (the choices are then
// in a natural, not a numeric, order); "prefix" and "suffix", text that every choice carries
// around its number ("$", "%", "°"); "figure", the width and height of the rectangle of the
// two-shape figure. Every choice is read as an expression: the keyed one must equal the value,
// no other may, and numeric choices must increase.
//
// "check" of a quantitative comparison: "a" and "b", the two columns' quantities; for values
// that depend on variables, "cases", assignments that must meet every relation of "given". The
// relation of the columns must be the key's in every case; "cannot be determined" needs two
// cases with different relations.

#include "bank/solvecheck.h"
#include "bank/reachable.h"
#include "bank/bank.h"
#include "exactmath.h"
#include "tablecheck.h"
#include "mathbankfile.h"
#include "runner/answering.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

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

// The exact choice list of every quantitative comparison, in key order A to D, with an empty
// fifth. The layout test compares the whole list, so both wording and order matter.
const QStringList comparisonChoices = {
    QStringLiteral("The quantity in Column A is greater"), QStringLiteral("The quantity in Column B is greater"),
    QStringLiteral("The two quantities are equal"),
    QStringLiteral("The relationship cannot be determined from the information given"), QString()};


// Maps the sign of a comparison to a key letter: positive gives A, negative gives B and zero gives
// C. D never comes out of it; D is reached only through the cases rule.
QChar relationLetter(int order) { return order > 0 ? u'A' : order < 0 ? u'B' : u'C'; }

// With no "cases", both columns are evaluated without variables and compared once. With cases,
// each case's bindings must satisfy every "given" relation and the relation is recorded. Key D
// needs at least two different relations; any other key must match every case. Faults are gathered
// and returned together, not stopped at the first.
QStringList checkComparison(const QJsonObject& check, QChar key)
{
    // These four names are the fields a comparison check may carry.
    QStringList v = unknownFields(check, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("given"),
                                          QStringLiteral("cases")});
    const QString a = check.value(QLatin1String("a")).toString();
    const QString b = check.value(QLatin1String("b")).toString();
    const QJsonArray cases = check.value(QLatin1String("cases")).toArray();
    // Without cases a column that names a variable cannot be evaluated. The resulting MathError is
    // caught in checkEntry and becomes the entry's fault.
    if (cases.isEmpty()) {
        const QChar relation = relationLetter(exact::compare(exact::evaluate(a), exact::evaluate(b)));
        if (relation != key)
            v << QStringLiteral("the columns give %1, the key is %2").arg(relation).arg(key);
        return v;
    }
    QSet<QChar> relations;
    // Cases are reported 1-based, so the first case is "case 1".
    for (int i = 0; i < cases.size(); ++i) {
        const Bindings vars = bindingsOf(cases[i].toObject());
        for (const QJsonValue& g : check.value(QLatin1String("given")).toArray())
            if (!exact::holds(g.toString(), vars))
                v << QStringLiteral("case %1 does not meet \"%2\"").arg(i + 1).arg(g.toString());
        const QChar relation = relationLetter(exact::compare(exact::evaluate(a, vars), exact::evaluate(b, vars)));
        relations.insert(relation);
        // Under key D a single case need not match anything; only the spread of relations across
        // the cases counts.
        if (key != u'D' && relation != key)
            v << QStringLiteral("case %1 gives %2, the key is %3").arg(i + 1).arg(relation).arg(key);
    }
    // For example, index 16 compares n² with n. The case n = 1 gives C and n = 3 gives A, so there
    // are two relations and D holds.
    if (key == u'D' && relations.size() < 2)
        v << QStringLiteral("\"cannot be determined\" needs two admissible cases with different relations");
    return v;
}

// Every fault of an entry's key against its check, or nothing.
QStringList checkEntry(const QJsonObject& e)
{
    // A missing "check", or one that is not an object, reads as an empty object and is reported as
    // "no check".
    const QJsonObject check = e.value(QLatin1String("check")).toObject();
    if (check.isEmpty())
        return {QStringLiteral("no check")};
    const QString answer = e.value(QLatin1String("answer")).toString();
    // The answer is validated before it is indexed or turned into a choice number below.
    if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'E')
        return {QStringLiteral("the answer is not a letter A to E")};
    try {
        if (mathbank::isComparison(e.value(QLatin1String("index")).toInt())) {
            // A D key with no cases is rejected before anything is evaluated. The message is the
            // same one checkComparison gives for a single relation, so the fault rows match either
            // path.
            if (check.contains(QLatin1String("cases")) == false && answer[0] == u'D')
                return {QStringLiteral("\"cannot be determined\" needs two admissible cases with different relations")};
            return checkComparison(check, answer[0]);
        }
        // The key is passed as a 0-based choice index: "B" becomes 1.
        return checkProblemSolving(e, check, answer[0].unicode() - 'A');
    } catch (const MathError& err) {
        return {QString::fromStdString(err.what())};
    }
}

// A linear search by index in one test's bank (test 1 by default). It returns an empty object when
// no entry has that index, which checkEntry then reports as "no check".
QJsonObject entryAt(int index, int test = 1)
{
    for (const QJsonValue& v : mathbank::entries(test))
        if (v.toObject().value(QLatin1String("index")).toInt() == index)
            return v.toObject();
    return {};
}

// Stems as parseBank yields them, with its line-break handling, not as the raw JSON holds them.
QStringList stemsOf(const QString& path)
{
    QStringList stems;
    for (const BankEntry& e : parseBank(mathbank::readFile(path)).entries)
        stems << e.stem;
    return stems;
}

// Shared by the per-bank data functions: one row per number in mathbank::tests, named "test N".
void addBankRows()
{
    QTest::addColumn<int>("test");
    for (int test : mathbank::tests)
        QTest::addRow("test %d", test) << test;
}

// The numbers of an SVG attribute, as exact values.
Value attr(const QXmlStreamAttributes& a, const char* name) { return exact::evaluate(a.value(QLatin1String(name)).toString()); }

}  // namespace

class TestMathBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- the evaluator the checks rest on ----

    void evaluatorIsExact_data()
    {
        // Each row pairs an expression with the toString form of its exact value. "1/2√2" is the
        // coefficient 1/2 followed by the root, so √(1/2) comes out rationalized.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("thirds add up") << "1/3 + 1/3 + 1/3" << "1";
        QTest::newRow("decimals are exact") << "0.1 + 0.2" << "3/10";
        QTest::newRow("thousands") << "1,250 + 0.5" << "2501/2";
        // This reads as −3 − (−5 × 2) = −3 + 10 = 7.
        QTest::newRow("signs") << "−3 − −5 × 2" << "7";
        // The power binds tighter than the unary minus, so this is −(2²).
        QTest::newRow("power before minus") << "−2²" << "-4";
        QTest::newRow("negative exponent") << "2^−3" << "1/8";
        // The power groups to the right: 2^(3^2) = 2^9 = 512.
        QTest::newRow("right-assoc power") << "2^3^2" << "512";
        QTest::newRow("root simplifies") << "√72" << "6√2";
        QTest::newRow("root of a fraction") << "√(1/2)" << "1/2√2";
        QTest::newRow("roots multiply") << "√6 × √10" << "2√15";
        QTest::newRow("unlike roots stay apart") << "√2 + √3 − √2" << "1√3";
        QTest::newRow("difference of squares") << "(√5 − √3)(√5 + √3)" << "2";
        QTest::newRow("dividing by a root") << "6/√3" << "2√3";
        QTest::newRow("pi cancels") << "(π × 6² × 4)/(π × 3² × 8)" << "2";
        // π × (12/π)² = 144/π, and the reciprocal of π is kept as a term with exponent −1.
        QTest::newRow("pi in a denominator") << "π × (24/(2π))²" << "144π^-1";
        QTest::newRow("juxtaposition") << "2(3 + 1)5" << "40";
        // lcm(6, 8) = 24 and gcd(12, 18) = 6, giving 30.
        QTest::newRow("lcm and gcd") << "lcm(6, 8) + gcd(12, 18)" << "30";
        // −7/2 = −3.5, and the floor rounds down to −4, not toward zero.
        QTest::newRow("floor of a negative") << "floor(−7/2)" << "-4";
        QTest::newRow("median of an even list") << "median(4, 1, 3, 2)" << "5/2";
        // 36 has 9 divisors and 13 has 2, so the row confirms that divisors counts them: 9 + 2 =
        // 11.
        QTest::newRow("divisors") << "divisors(36) + divisors(13)" << "11";
    }
    void evaluatorIsExact()
    {
        QFETCH(QString, expression);
        QFETCH(QString, canonical);
        QCOMPARE(exact::evaluate(expression).toString(), canonical);
    }

    void evaluatorReadsVariables()
    {
        // With a = −3: 4·9 − 6·(−3) = 54. "ax" is juxtaposition of two variables, −3 × 1/2 = −3/2.
        // (2a)³ = (−6)³ = −216.
        const Bindings at = {{QStringLiteral("a"), Value(Rational(-3))}, {QStringLiteral("x"), Value(Rational(1, 2))}};
        QCOMPARE(exact::evaluate(QStringLiteral("4a² − 6a"), at).toString(), QStringLiteral("54"));
        QCOMPARE(exact::evaluate(QStringLiteral("ax"), at).toString(), QStringLiteral("-3/2"));
        QCOMPARE(exact::evaluate(QStringLiteral("(2a)³"), at).toString(), QStringLiteral("-216"));
    }

    // Orders that a float comparison would also get, and some close calls it must not blur.
    void evaluatorOrders_data()
    {
        // The order is the sign of a compared with b: 1, −1 or 0.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // 22/7 ≈ 3.142857, which lies above π ≈ 3.141593.
        QTest::newRow("22/7 above pi") << "22/7" << "π" << 1;
        QTest::newRow("pi above 3.14159") << "π" << "3.14159" << 1;
        // √2 + √3 ≈ 3.1463, which exceeds π by only about 0.005.
        QTest::newRow("√2 + √3 just above pi") << "√2 + √3" << "π" << 1;
        // √13 ≈ 3.60555, so 13 + 5√13 ≈ 31.0278, just below 31.03.
        QTest::newRow("13 + 5√13 below 31.03") << "13 + 5√13" << "31.03" << -1;
        QTest::newRow("144/π above 36") << "144/π" << "36" << 1;
        // √8 + √18 = 2√2 + 3√2 = 5√2, which is an exact equality with no rounding.
        QTest::newRow("equal by identity") << "√8 + √18" << "5√2" << 0;
        QTest::newRow("√1000001 above 1000") << "√1000001" << "1000" << 1;
    }
    void evaluatorOrders()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(exact::compare(exact::evaluate(a), exact::evaluate(b)), order);
    }

    void evaluatorRefusesWhatItCannotTakeExactly_data()
    {
        QTest::addColumn<QString>("expression");
        // Each expression must throw MathError rather than return an approximate or partial value.
        QTest::newRow("divisor with unlike terms") << "1/(1 + √2)";
        QTest::newRow("fractional exponent") << "2^(1/2)";
        QTest::newRow("root of a negative") << "√(−4)";
        QTest::newRow("nested root") << "√(1 + √2)";
        QTest::newRow("division by zero") << "1/(3 − 3)";
        QTest::newRow("unbound variable") << "x + 1";
        // 3037000500² is about 9.2234e18, just above 2^63 − 1.
        QTest::newRow("overflow") << "3037000500 × 3037000500";
        QTest::newRow("open parenthesis") << "(2 + 3";
        QTest::newRow("trailing operator") << "2 +";
        QTest::newRow("stray text") << "12 cm";
    }
    void evaluatorRefusesWhatItCannotTakeExactly()
    {
        QFETCH(QString, expression);
        // The row passes only when evaluate throws MathError or a type derived from it; any other
        // exception fails it.
        QVERIFY_THROWS_EXCEPTION(MathError, exact::evaluate(expression));
    }

    void relations_data()
    {
        QTest::addColumn<QString>("relation");
        QTest::addColumn<bool>("holds");
        // With l = 8 and w = 2: 2·8 + 2·2 = 20 holds, lw = 16 is not 17, (8 − 2)(8 + 2) = 60 meets
        // ≥ 60, and 2w = 4 meets ≤ 4 at equality.
        QTest::newRow("=") << "2l + 2w = 20" << true;
        QTest::newRow("= false") << "lw = 17" << false;
        QTest::newRow("<") << "w < l" << true;
        QTest::newRow("≤ at equality") << "2w ≤ 4" << true;
        QTest::newRow(">=") << "(l − w)(l + w) >= 60" << true;
        QTest::newRow("≠") << "1/3 ≠ 0.333" << true;
        QTest::newRow("> false") << "π > 22/7" << false;
    }
    void relations()
    {
        QFETCH(QString, relation);
        QFETCH(bool, holds);
        const Bindings b = {{QStringLiteral("l"), Value(Rational(8))}, {QStringLiteral("w"), Value(Rational(2))}};
        QCOMPARE(exact::holds(relation, b), holds);
    }

    // ---- the bank ----

    // The loader reads the bank and passes over the fields it does not know (stem2, check).
    void loaderAcceptsTheBank_data() { addBankRows(); }
    // Compares parseBank's entries one by one with the raw JSON. The loader numbers answers from
    // 1, so "A" must load as 1 and "E" as 5. A math bank has no passages.
    void loaderAcceptsTheBank()
    {
        QFETCH(int, test);
        const BankContent bank = parseBank(mathbank::readFile(mathbank::bankPath(test)));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        const QJsonArray json = mathbank::entries(test);
        QVERIFY(!json.isEmpty());
        QCOMPARE(bank.entries.size(), std::size_t(json.size()));
        for (std::size_t i = 0; i < bank.entries.size(); ++i) {
            const QJsonObject o = json[int(i)].toObject();
            QCOMPARE(bank.entries[i].index, o.value(QLatin1String("index")).toInt());
            QCOMPARE(bank.entries[i].answer, o.value(QLatin1String("answer")).toString()[0].unicode() - 'A' + 1);
        }
        QVERIFY(bank.passages.empty());
    }

    // The section starts in the middle tier, and the first step weights are too small to leave
    // it at once: positions 1 to 3 always come from the middle tier, position 4 from the middle
    // or the top one, and from position 5 on every tier serves.
    void reachablePositions()
    {
        // Tiers are numbered 0 for the lowest, 1 for the middle and 2 for the top.
        const auto tiers = reachableTiers(int(TestKind::GreMath));
        QCOMPARE(tiers.at(1), (std::set<int>{1}));
        QCOMPARE(tiers.at(3), (std::set<int>{1}));
        QCOMPARE(tiers.at(4), (std::set<int>{1, 2}));
        for (int p = 5; p <= mathbank::tierSize; ++p)
            QCOMPARE(tiers.at(p), (std::set<int>{0, 1, 2}));
    }

    // Every position a student can reach is filled. Test 1 was written before the reach was
    // worked out and fills every position; the later tests leave an unreachable one empty.
    void layout_data() { addBankRows(); }
    // The first pass files entries by index and rejects indices outside the three tiers and
    // duplicates. The second pass walks every index from 1 to 3 × tierSize, so empty slots are
    // seen as well as filled ones.
    void layout()
    {
        QFETCH(int, test);
        const auto tiers = reachableTiers(int(TestKind::GreMath));
        QStringList v;
        std::map<int, QJsonObject> byIndex;
        for (const QJsonValue& value : mathbank::entries(test)) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            if (index < 1 || index > 3 * mathbank::tierSize)
                v << QStringLiteral("index %1 is outside the three tiers").arg(index);
            else if (!byIndex.emplace(index, e).second)
                v << QStringLiteral("index %1 appears twice").arg(index);
        }
        static const QRegularExpression columns(QStringLiteral("^Column A: \\S.*\\nColumn B: \\S.*$"));
        for (int index = 1; index <= 3 * mathbank::tierSize; ++index) {
            const auto it = byIndex.find(index);
            const int position = mathbank::positionOf(index);
            // The tier of an index is (index − 1) / tierSize, and its position comes from
            // mathbank::positionOf. The slot is reachable when that tier is among the tiers
            // reachable at that position.
            const bool reachable = tiers.at(position).count((index - 1) / mathbank::tierSize) > 0;
            if (it == byIndex.end()) {
                if (reachable)
                    v << QStringLiteral("index %1 can be reached but is empty").arg(index);
                continue;
            }
            // Test 1 is exempt from this rule, so it may fill positions no student reaches.
            if (!reachable && test != 1)
                v << QStringLiteral("index %1 can never be reached but is filled").arg(index);
            const QJsonObject& e = it->second;
            const QString at = QStringLiteral("index %1: ").arg(index);
            const QString answer = e.value(QLatin1String("answer")).toString();
            const QString explanation = e.value(QLatin1String("explanation")).toString();
            const QString stem = e.value(QLatin1String("stem")).toString();
            QStringList choices;
            for (const QJsonValue& c : e.value(QLatin1String("choices")).toArray())
                choices << c.toString();
            if (stem.trimmed().isEmpty())
                v << at + QStringLiteral("empty stem");
            // The explanation must open with the key in this form, for example "(B). ".
            if (!explanation.startsWith(QStringLiteral("(%1). ").arg(answer)))
                v << at + QStringLiteral("the explanation does not open with (%1).").arg(answer);
            if (!e.value(QLatin1String("check")).isObject())
                v << at + QStringLiteral("no check");
            if (mathbank::isComparison(index)) {
                if (choices != comparisonChoices)
                    v << at + QStringLiteral("a comparison has the four fixed choices and an empty fifth");
                if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'D')
                    v << at + QStringLiteral("a comparison's answer is A to D");
                // stem2 must be exactly two lines, "Column A: " and "Column B: ", each followed by
                // something that is not blank.
                if (!columns.match(e.value(QLatin1String("stem2")).toString()).hasMatch())
                    v << at + QStringLiteral("stem2 is the two lines \"Column A: …\" and \"Column B: …\"");
                if (stem.contains(QLatin1String("Column")))
                    v << at + QStringLiteral("the columns belong in stem2, not the stem");
            } else {
                if (choices.size() != 5 || choices.contains(QString()))
                    v << at + QStringLiteral("five choices");
                if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'E')
                    v << at + QStringLiteral("the answer is A to E");
                else if (choices.size() == 5 && !explanation.contains(choices[answer[0].unicode() - 'A']))
                    v << at + QStringLiteral("the explanation never states the keyed choice \"%1\"")
                                  .arg(choices[answer[0].unicode() - 'A']);
                if (e.contains(QLatin1String("stem2")))
                    v << at + QStringLiteral("only comparisons have a stem2");
            }
            const bool shapes = mathbank::showsShapes(test, position);
            // A "figure" in the check must appear exactly at the positions where
            // mathbank::showsShapes says the shapes are drawn.
            if (shapes != e.value(QLatin1String("check")).toObject().contains(QLatin1String("figure")))
                v << at + QStringLiteral("the positions that show the shapes, and only they, state the rectangle in the check");
        }
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    // One row per entry of every test, named by test and index, so a failure names the entry it
    // comes from.
    void keysAreRecomputed_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        for (int test : mathbank::tests)
            for (const QJsonValue& e : mathbank::entries(test))
                QTest::addRow("test %d index %d", test, e.toObject().value(QLatin1String("index")).toInt()) << e.toObject();
    }
    void keysAreRecomputed()
    {
        QFETCH(QJsonObject, entry);
        const QStringList problems = checkEntry(entry);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // The check finds the faults it exists for: each row spoils one entry of the bank.
    void faultsAreFound_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("problem");
        // Copies a test-1 entry and replaces one top-level field.
        const auto with = [](int index, const char* field, const QJsonValue& value) {
            QJsonObject e = entryAt(index);
            e[QLatin1String(field)] = value;
            return e;
        };
        // Edits a field inside the entry's check; an undefined value removes the field instead.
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
        // Index 1: 3.75 cups, keyed B among 1.5, 3.75, 5, 7.5, 15.
        QTest::newRow("key on another choice") << with(1, "answer", QStringLiteral("C")) << "the keyed choice C";
        // 10 × 3/4 = 7.5, which is choice D, so keyed B no longer equals the value.
        QTest::newRow("check computes another value")
            << withCheck(1, "value", QStringLiteral("10 × 3/4")) << "the keyed choice B";
        // 15/4 equals 3.75, so choice C duplicates keyed B.
        QTest::newRow("two choices of one value")
            << with(1, "choices", QJsonArray{"1.5", "3.75", "15/4", "7.5", "15"}) << "has the keyed value too";
        // 7.5 comes before 5, so the numeric choices no longer increase.
        QTest::newRow("choices out of order")
            << with(1, "choices", QJsonArray{"1.5", "3.75", "7.5", "5", "15"}) << "not in increasing order";
        QTest::newRow("no check") << with(1, "check", QJsonObject()) << "no check";
        QTest::newRow("misspelt field") << withCheck(1, "vaule", QStringLiteral("1")) << "unknown check field";
        // Index 6: 30°, every choice ends in °.
        QTest::newRow("suffix missing")
            << with(6, "choices", QJsonArray{"30°", "65°", "80", "100°", "130°"}) << "is not …°";
        // Index 51: f(2a) = 4a² − 6a among expression choices compared at points.
        QTest::newRow("expression equal at every point")
            << with(51, "choices", QJsonArray{"2a² − 6a", "2a(2a − 3)", "4a² − 6a", "4a² − 3a", "4a² + 6a"})
            << "has the keyed value too";
        QTest::newRow("expression keyed wrongly") << with(51, "answer", QStringLiteral("D")) << "the keyed choice D";
        // Index 2: the two shapes' rectangle stated as 12 by 7; a square is not their shape.
        QTest::newRow("figure out of shape")
            << withCheck(2, "figure", QJsonObject{{"width", "12"}, {"height", "12"}}) << "not the drawn one's shape";
        // Test 2 draws the rectangle at position 9 too: index 37 states it as 36 by 21.
        QJsonObject test2 = entryAt(37, 2);
        // Swaps the rectangle's sides to 21 by 36, which inverts its width-to-height ratio against
        // the drawing.
        QJsonObject test2Check = test2.value(QLatin1String("check")).toObject();
        test2Check[QLatin1String("figure")] = QJsonObject{{"width", "21"}, {"height", "36"}};
        test2[QLatin1String("check")] = test2Check;
        QTest::newRow("test 2 figure on its side") << test2 << "not the drawn one's shape";
        // Index 8: $60 against 55, keyed A.
        QTest::newRow("comparison keyed equal") << with(8, "answer", QStringLiteral("C")) << "the columns give A";
        QTest::newRow("determined keyed undetermined") << with(8, "answer", QStringLiteral("D")) << "two admissible cases";
        // Index 16: n² against n for positive integers n, cases n = 1 and n = 3.
        QTest::newRow("cases of one relation")
            << withCheck(16, "cases", QJsonArray{QJsonObject{{"n", "2"}}, QJsonObject{{"n", "3"}}}) << "two admissible cases";
        QTest::newRow("inadmissible case")
            << withCheck(16, "cases", QJsonArray{QJsonObject{{"n", "1"}}, QJsonObject{{"n", "−2"}}}) << "does not meet \"n > 0\"";
        // n = 1 gives 1 against 1, which is C, so keyed A fails on case 1.
        QTest::newRow("undetermined keyed greater") << with(16, "answer", QStringLiteral("A")) << "case 1 gives C";
        // Index 84: the check leans on √13; a divisor it cannot rationalize is refused, not guessed.
        QTest::newRow("inexact check") << withCheck(84, "value", QStringLiteral("1/(3 + √13)")) << "division by a sum";
    }
    void faultsAreFound()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(QString, problem);
        // The row passes when the expected phrase appears anywhere among the faults, so other
        // faults may be reported alongside it.
        const QStringList problems = checkEntry(entry);
        QVERIFY2(problems.join(QLatin1Char('\n')).contains(problem),
                 qPrintable(QStringLiteral("expected \"%1\", got: %2").arg(problem, problems.join(QStringLiteral("; ")))));
    }

    // Line breaks are \n in the file; the loader turns them into CR LF, so a CR in the file would
    // end up unpaired on screen.
    void noStrayCarriageReturn_data() { addBankRows(); }
    // There are two checks. The raw JSON texts must hold no CR at all. After loading, counts of
    // \r, \n and CR LF must agree, so every CR and every LF belongs to a pair.
    void noStrayCarriageReturn()
    {
        QFETCH(int, test);
        QStringList v;
        for (const QJsonValue& e : mathbank::entries(test))
            for (const mathbank::Text& t : mathbank::textsOf(e.toObject()))
                if (t.text.contains(QLatin1Char('\r')))
                    v << t.where;
        for (const BankEntry& e : parseBank(mathbank::readFile(mathbank::bankPath(test))).entries)
            for (const QString& text : {e.stem, e.explanation, e.choices[0], e.choices[1], e.choices[2], e.choices[3],
                                        e.choices[4]})
                if (text.count(QLatin1Char('\r')) != text.count(crlf) || text.count(QLatin1Char('\n')) != text.count(crlf))
                    v << QStringLiteral("index %1 after loading").arg(e.index);
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QStringLiteral(", "))));
    }

    // A student meets new questions in every bank, and every entry of this one is its own.
    void stemsAreNotShared_data() { addBankRows(); }
    // seen catches stems repeated within this bank first. It is then used to look for the same
    // stems in the GRE Verbal bank files.
    void stemsAreNotShared()
    {
        QFETCH(int, test);
        const QStringList math = stemsOf(mathbank::bankPath(test));
        QVERIFY(!math.isEmpty());
        QStringList v;
        QSet<QString> seen;
        for (const QString& s : math)
            if (seen.contains(s))
                v << QStringLiteral("repeated in this bank: \"%1\"").arg(s);
            else
                seen.insert(s);
        const QDir banks(mathbank::sourcePath(QStringLiteral("src/bank")));
        const QStringList others = banks.entryList({QStringLiteral("gre_verbal_*.json")}, QDir::Files);
        QVERIFY(!others.isEmpty());
        for (const QString& file : others)
            for (const QString& s : stemsOf(banks.filePath(file)))
                if (seen.contains(s))
                    v << QStringLiteral("shared with %1: \"%2\"").arg(file, s);
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    // Data tables are rows of cells (tablecheck.h), and the fixture of each fault is caught.
    void tablesAreRowsOfCells_data()
    {
        // Rows with test 0 are fixtures fed straight to tablecheck::problems and must yield the
        // named fault. The other rows scan a whole bank and must yield none.
        QTest::addColumn<int>("test");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("problem");
        for (int test : mathbank::tests)
            QTest::addRow("test %d", test) << test << QString() << QString();
        QTest::newRow("loose rows") << 0 << QStringLiteral("Sales:\nMay: 4\nJune: 5\nWhat?") << QStringLiteral("label: value");
        QTest::newRow("no caption") << 0 << QStringLiteral("Month\tSales\nMay\t4\nJune\t5\nWhat?") << QStringLiteral("caption");
        QTest::newRow("short row") << 0 << QStringLiteral("Sales\nMonth\tSales\nMay\t4\t9\nJune\t5\nWhat?") << QStringLiteral("does not fill");
        QTest::newRow("one row") << 0 << QStringLiteral("Sales\nMonth\tSales\nMay\t4\nWhat?") << QStringLiteral("two rows or more");
        QTest::newRow("no question") << 0 << QStringLiteral("Sales\nMonth\tSales\nMay\t4\nJune\t5") << QStringLiteral("question");
    }
    void tablesAreRowsOfCells()
    {
        QFETCH(int, test);
        QFETCH(QString, stem);
        QFETCH(QString, problem);
        if (!test) {
            const QStringList found = tablecheck::problems(stem);
            QVERIFY2(found.join(QLatin1Char(';')).contains(problem), qPrintable(found.join(QLatin1Char(';'))));
            return;
        }
        QStringList v;
        int tables = 0;
        for (const QJsonValue& value : mathbank::entries(test)) {
            const QJsonObject e = value.toObject();
            const QString stem = e.value(QLatin1String("stem")).toString();
            // A tab in a stem marks a data table; each bank must contain at least one.
            tables += stem.contains(QLatin1Char('\t'));
            for (const QString& p : tablecheck::problems(stem))
                v << QStringLiteral("index %1: %2").arg(e.value(QLatin1String("index")).toInt()).arg(p);
        }
        QVERIFY2(tables > 0, "every bank has data questions");
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    // A root with a slash after it reads two ways (is 2√3/3 the root of 3/3?): the text puts
    // the parentheses that fix it, (2√3)/3 or √(3/4).
    void rootsBeforeASlashAreBracketed_data() { addBankRows(); }
    void rootsBeforeASlashAreBracketed()
    {
        QFETCH(int, test);
        // Matches a root whose radicand is a bare run of letters or digits followed by a slash.
        // The two checks that follow test the pattern itself before the bank is scanned.
        static const QRegularExpression loose(QStringLiteral("√[0-9A-Za-z]+/"));
        QVERIFY(loose.match(QStringLiteral("2√3/3")).hasMatch());
        QVERIFY(!loose.match(QStringLiteral("(2√3)/3 or √(3/4)")).hasMatch());
        QStringList v;
        for (const QJsonValue& e : mathbank::entries(test))
            for (const mathbank::Text& t : mathbank::textsOf(e.toObject()))
                if (const auto m = loose.match(t.text); m.hasMatch())
                    v << QStringLiteral("%1: \"%2\"").arg(t.where, m.captured());
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QStringLiteral(", "))));
    }

    // A student who takes the three tests meets no question twice: no stem of one test stands in
    // another, letter case and spacing aside.
    void noItemSharedAcrossTests()
    {
        // Lowercases, collapses every run of whitespace to one space and trims, so a difference
        // only in case, spacing or line breaks still counts as a repeat.
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        const auto normal = [](QString s) { return s.toLower().replace(spaces, QStringLiteral(" ")).trimmed(); };
        std::map<QString, int> seen;
        QStringList v;
        for (int test : mathbank::tests) {
            const QStringList stems = stemsOf(mathbank::bankPath(test));
            QVERIFY(!stems.isEmpty());
            // Stems are deduplicated within each test, so only repeats across tests are reported.
            // The message names the earliest test that holds the stem.
            QSet<QString> own;
            for (const QString& s : stems)
                own.insert(normal(s));
            for (const QString& s : own) {
                const auto [it, fresh] = seen.emplace(s, test);
                if (!fresh)
                    v << QStringLiteral("test %1 repeats test %2: \"%3\"").arg(test).arg(it->second).arg(s);
            }
        }
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    // The picture of question 9 is drawn to the measures its three stems state, fits the
    // picture box's proportions, and names every point the stems name.
    void figureOfQuestion9MatchesItsStems()
    {
        // Takes the text of test 1's stem at position 9 in each tier, up to and including the
        // period of its last ". ". This is the description before the final question sentence, and
        // it must be identical in all three tiers.
        QStringList descriptions;
        for (int tier = 0; tier < 3; ++tier) {
            const QString stem = entryAt(tier * mathbank::tierSize + 9).value(QLatin1String("stem")).toString();
            descriptions << stem.left(stem.lastIndexOf(QLatin1String(". ")) + 1);
        }
        QCOMPARE(descriptions[1], descriptions[0]);
        QCOMPARE(descriptions[2], descriptions[0]);
        std::map<QString, Value> stated;
        // Each "XY = n" with two letters from A to E records a measure, for example "AB = 12"
        // stores AB as 12.
        static const QRegularExpression measure(QStringLiteral("\\b([A-E]{2}) = (\\d+)"));
        for (auto m = measure.globalMatch(descriptions[0]); m.hasNext();) {
            const auto match = m.next();
            stated[match.captured(1)] = Value(Rational(match.captured(2).toLongLong()));
        }
        for (const char* side : {"AB", "AD", "DE", "EC"})
            QVERIFY2(stated.count(QLatin1String(side)), side);

        // Walks the SVG: the root element gives width, height and viewBox; each text element adds
        // a label; any other element with an id is stored under that id.
        QXmlStreamReader svg(mathbank::readFile(mathbank::figurePath()));
        std::map<QString, QXmlStreamAttributes> shapes;
        QSet<QString> labels;
        Value width, height;
        QString viewBox;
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
            } else if (a.hasAttribute(QLatin1String("id"))) {
                shapes[a.value(QLatin1String("id")).toString()] = a;
            }
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        // The declared size and the viewBox's third and fourth numbers must both have exactly the
        // ratio pictureWidth : pictureHeight.
        const Value box = Value(Rational(pictureWidth, pictureHeight));
        QCOMPARE(width / height, box);
        const QStringList vb = viewBox.split(QLatin1Char(' '));
        QCOMPARE(vb.size(), 4);
        QCOMPARE(exact::evaluate(vb[2]) / exact::evaluate(vb[3]), box);

        QVERIFY(shapes.count(QStringLiteral("ABCD")) && shapes.count(QStringLiteral("AE")) && shapes.count(QStringLiteral("BE")));
        const QXmlStreamAttributes& r = shapes[QStringLiteral("ABCD")];
        const Value x = attr(r, "x"), y = attr(r, "y"), w = attr(r, "width"), h = attr(r, "height");
        // The drawn rectangle ABCD must have the same shape as the stated AB by AD.
        QCOMPARE(w / h, stated[QStringLiteral("AB")] / stated[QStringLiteral("AD")]);
        QCOMPARE(stated[QStringLiteral("DE")] + stated[QStringLiteral("EC")], stated[QStringLiteral("AB")]);
        // A bottom left, B bottom right, D top left; E on DC at DE/AB of the way across.
        const Value ex = x + w * stated[QStringLiteral("DE")] / stated[QStringLiteral("AB")];
        // SVG y grows downward, so y + h is the bottom edge, where A and B sit. Each line must run
        // from its bottom corner to E at (ex, y) on the top edge.
        const auto endsAre = [&](const QXmlStreamAttributes& l, const Value& x1, const Value& y1) {
            return attr(l, "x1") == x1 && attr(l, "y1") == y1 && attr(l, "x2") == ex && attr(l, "y2") == y;
        };
        QVERIFY(endsAre(shapes[QStringLiteral("AE")], x, y + h));
        QVERIFY(endsAre(shapes[QStringLiteral("BE")], x + w, y + h));
        for (const char* point : {"A", "B", "C", "D", "E"})
            QVERIFY2(labels.contains(QLatin1String(point)), point);
        const QStringList layout = figureLayoutProblems(mathbank::readFile(mathbank::figurePath()));
        QVERIFY2(layout.isEmpty(), qPrintable(layout.join(QStringLiteral("; "))));
    }

    // A picture's labels read at 100 % and its drawing keeps clear of the question's first line.
    void figureLayoutFaultsAreFound_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QString>("problem");
        // The declared width of 153 against a viewBox width of 306 halves every size. The font
        // size of 24 thus draws at 12 pixels, and 17 draws at 8.5 pixels, as the small-labels row
        // expects.
        const QByteArray head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="153" height="81" viewBox="0 0 306 162" font-size="24">)";
        QTest::newRow("clear") << head + R"(<rect width="306" height="162"/><line x1="0" y1="20" x2="9" y2="120"/><text y="122">A</text></svg>)"
                               << QString();
        QTest::newRow("small labels") << head + R"(<text y="40" font-size="17">A</text></svg>)" << QStringLiteral("8.5 pixels high");
        // A label at y = 138 or a polygon point at 140 reaches down into the question's first
        // line, and the fault names that depth.
        QTest::newRow("a label on the question") << head + R"(<text y="138">A</text></svg>)" << QStringLiteral("drawn down to 138");
        QTest::newRow("a shape on the question") << head + R"(<polygon points="0,0 9,140 20,20"/></svg>)"
                                                 << QStringLiteral("drawn down to 140");
    }
    void figureLayoutFaultsAreFound()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QString, problem);
        const QString found = figureLayoutProblems(svg).join(QStringLiteral("; "));
        // An empty expected problem means the figure must yield no fault at all.
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.contains(problem), qPrintable(found));
    }
};

QTEST_GUILESS_MAIN(TestMathBank)
#include "tst_mathbank.moc"
