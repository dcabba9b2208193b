// The GRE Analytical banks, each test's alike: its layout, the positions the adaptive advance can
// reach, and every key of the analytical-reasoning sets proved by enumerating every arrangement;
// and no text shared between the tests or with any other bank.
//
// "sets" holds, by passage number, the conditions of each set in a small structured form:
// "vars", the entities; "values", the slots or groups each entity takes (numbers stand for
// themselves, names for their place in the list); "distinct", whether no two entities share a
// value; "constraints", one formula per condition of the passage. A question's "check" has
// "kind" (must, could or cannot), optionally "if", a condition added for that question alone,
// and "choices", one formula per choice.
//
// Formulas: entity and value names, whole numbers, + − and abs(…), the comparisons == != < <= > >=
// (a comparison counts 1 when it holds, 0 when not, so a sum of comparisons counts), not, and,
// or, and -> (if … then), loosest last.

#include "bank/reachable.h"
#include "bank/bank.h"
#include "analyticalbankfile.h"
#include "runner/answering.h"
#include "runner/layout.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// The one exception the parser and Set::from throw for a malformed formula or set; checkEntry and
// setsAreSound turn its message into a fault line instead of letting it end the test.
struct FormulaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Assignment = std::vector<int>;
using Formula = std::function<int(const Assignment&)>;

// A recursive-descent parser that turns a formula into a closure over an assignment, one method
// per precedence level from implication, the loosest, down to term. The closures capture only
// entity indexes, numbers and other formulas, so a parsed Formula stays usable after the Parser is
// gone; the Parser itself holds the entity and value lists by reference and must not outlive them.
class Parser {
public:
    Parser(const QString& text, const QStringList& vars, const std::map<QString, int>& values)
        : vars_(vars), values_(values)
    {
        // Two-character operators come before the one-character class so "<=" and "->" stay whole;
        // the final \S makes any other character, such as a lone "=", a token of its own, which
        // the grammar then refuses.
        static const QRegularExpression token(QStringLiteral("\\s*(->|==|!=|<=|>=|[<>()+\\-,]|[A-Za-z_][A-Za-z0-9_]*|\\d+|\\S)"));
        int at = 0;
        while (at < text.size()) {
            // Anchored at the offset, so no character is skipped. Since \S takes any non-blank,
            // the match fails only when nothing but blanks is left, and the loop then stops.
            const auto m = token.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                break;
            if (!m.captured(1).isEmpty())
                tokens_ << m.captured(1);
            at = m.capturedEnd();
        }
        // Kept only to prefix error messages with the whole formula.
        text_ = text;
    }

    Formula parse()
    {
        // Leftover tokens mean the grammar stopped early: "Ana < Bo < Cy" parses as "Ana < Bo",
        // since a comparison takes one operator, and the second "<" is reported as unexpected.
        Formula f = implication();
        if (pos_ < tokens_.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(tokens_[pos_]));
        return f;
    }

private:
    // Marked noreturn so term can end on a call to it without a return statement.
    [[noreturn]] void fail(const QString& why) const
    {
        throw FormulaError((QStringLiteral("\"%1\": ").arg(text_) + why).toStdString());
    }
    // Tokens are never empty, so an empty result here means the input is used up.
    QString peek() const { return pos_ < tokens_.size() ? tokens_[pos_] : QString(); }
    // Consumes the token only when it matches, so callers can probe for an operator and fall
    // through.
    bool take(const QString& t)
    {
        if (peek() != t)
            return false;
        ++pos_;
        return true;
    }
    void expect(const QString& t)
    {
        if (!take(t))
            fail(QStringLiteral("\"%1\" expected").arg(t));
    }

    Formula implication()
    {
        Formula a = disjunction();
        // Recursing on the right groups "a -> b -> c" as "a -> (b -> c)". A false premise makes
        // the whole true: "Ana == 2 -> Dee == 1" at Ana 1 gives 1, and the right side is not
        // evaluated.
        if (take(QStringLiteral("->"))) {
            Formula b = implication();
            return [a, b](const Assignment& x) { return int(!a(x) || b(x)); };
        }
        return a;
    }
    Formula disjunction()
    {
        Formula a = conjunction();
        // Folds to the left; int() turns any nonzero operand, such as a count of 2, into 1.
        while (take(QStringLiteral("or"))) {
            Formula b = conjunction();
            a = [a, b](const Assignment& x) { return int(a(x) || b(x)); };
        }
        return a;
    }
    Formula conjunction()
    {
        Formula a = negation();
        // "and" is parsed below "or", so "Ana == 2 and Bo == 3 or Cy == 2" reads as "(Ana == 2 and
        // Bo == 3) or Cy == 2", which is 1 at Ana 1, Bo 3, Cy 2.
        while (take(QStringLiteral("and"))) {
            Formula b = negation();
            a = [a, b](const Assignment& x) { return int(a(x) && b(x)); };
        }
        return a;
    }
    Formula negation()
    {
        // "not" sits above comparisons, so it negates a whole comparison: "not Ana == 1 or Bo ==
        // 3" is "(not Ana == 1) or Bo == 3". The recursion allows "not not".
        if (take(QStringLiteral("not"))) {
            Formula a = negation();
            return [a](const Assignment& x) { return int(!a(x)); };
        }
        return comparison();
    }
    Formula comparison()
    {
        Formula a = sum();
        static const QStringList ops = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<"),
                                        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
        // The switch below follows the list's order, so reordering the list changes which
        // comparison each case builds. Only one operator is taken here, which is why chained
        // comparisons are left over and refused by parse.
        const int op = ops.indexOf(peek());
        if (op < 0)
            return a;
        ++pos_;
        Formula b = sum();
        switch (op) {
        case 0: return [a, b](const Assignment& x) { return int(a(x) == b(x)); };
        case 1: return [a, b](const Assignment& x) { return int(a(x) != b(x)); };
        case 2: return [a, b](const Assignment& x) { return int(a(x) < b(x)); };
        case 3: return [a, b](const Assignment& x) { return int(a(x) <= b(x)); };
        case 4: return [a, b](const Assignment& x) { return int(a(x) > b(x)); };
        default: return [a, b](const Assignment& x) { return int(a(x) >= b(x)); };
        }
    }
    Formula sum()
    {
        Formula a = term();
        for (;;) {
            if (take(QStringLiteral("+"))) {
                Formula b = term();
                // A left fold: "Dee - Bo - Ana" at Dee 4, Bo 3, Ana 1 is (4 − 3) − 1 = 0, where
                // grouping to the right would give 2.
                a = [a, b](const Assignment& x) { return a(x) + b(x); };
            } else if (take(QStringLiteral("-"))) {
                Formula b = term();
                a = [a, b](const Assignment& x) { return a(x) - b(x); };
            } else {
                return a;
            }
        }
    }
    Formula term()
    {
        const QString t = peek();
        if (t.isEmpty())
            fail(QStringLiteral("ends too soon"));
        // The token is consumed before dispatch, so each branch below reads the one after it.
        ++pos_;
        // Unary minus applies to one term only: "-Ana + 4" at Ana 1 is (−1) + 4 = 3, not −5.
        if (t == QLatin1String("-")) {
            Formula a = term();
            return [a](const Assignment& x) { return -a(x); };
        }
        // A parenthesis restarts at the loosest level, which lets comparisons be summed: "(Ana <
        // 3) + (Bo < 3) + (Cy < 3) + (Dee < 3)" at places 1, 3, 2, 4 counts 1 + 0 + 1 + 0 = 2.
        if (t == QLatin1String("(")) {
            Formula a = implication();
            expect(QStringLiteral(")"));
            return a;
        }
        // "abs" must be followed at once by a parenthesis, or the formula fails with "\"(\"
        // expected".
        if (t == QLatin1String("abs")) {
            expect(QStringLiteral("("));
            Formula a = implication();
            expect(QStringLiteral(")"));
            return [a](const Assignment& x) { return std::abs(a(x)); };
        }
        bool number = false;
        // The tokenizer yields only digits here, so this fails just for a number too large for
        // int, which then falls through to the name lookup and ends as an unknown name.
        const int n = t.toInt(&number);
        if (number)
            return [n](const Assignment&) { return n; };
        // Names resolve at parse time, not when evaluated: an entity becomes its index into the
        // assignment, a value name its number, and a name that is both is refused.
        const int var = vars_.indexOf(t);
        const auto value = values_.find(t);
        if (var >= 0 && value != values_.end())
            fail(QStringLiteral("\"%1\" names an entity and a value").arg(t));
        if (var >= 0)
            return [var](const Assignment& x) { return x[std::size_t(var)]; };
        if (value != values_.end()) {
            const int v = value->second;
            return [v](const Assignment&) { return v; };
        }
        // Reached for any other token, including punctuation the grammar does not take at this
        // point, such as a leading ")".
        fail(QStringLiteral("unknown name \"%1\"").arg(t));
    }

    QString text_;
    QStringList tokens_;
    // Index of the next unread token.
    int pos_ = 0;
    const QStringList& vars_;
    const std::map<QString, int>& values_;
};

// One set of conditions, ready to enumerate.
struct Set {
    // Entity names; an entity's position in this list is its slot in every Assignment.
    QStringList vars;
    // The values any entity may take: a numeric entry stands for itself, a named one for its index
    // in "values". For ["red", 5] the domain is {0, 5} and "red" names 0.
    std::vector<int> domain;
    std::map<QString, int> names;
    bool distinct = false;
    // Parallel to constraints, index for index, so faults can quote a condition's text.
    QStringList constraintTexts;
    std::vector<Formula> constraints;

    static Set from(const QJsonObject& o)
    {
        Set s;
        for (const QJsonValue& v : o.value(QLatin1String("vars")).toArray())
            s.vars << v.toString();
        const QJsonArray values = o.value(QLatin1String("values")).toArray();
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].isDouble()) {
                s.domain.push_back(values[i].toInt());
            } else {
                s.domain.push_back(i);
                s.names[values[i].toString()] = i;
            }
        }
        s.distinct = o.value(QLatin1String("distinct")).toBool();
        // Checked before any constraint is parsed, so an empty set fails with this message rather
        // than a formula error.
        if (s.vars.isEmpty() || s.domain.size() < 2)
            throw FormulaError("a set needs entities and at least two values");
        // Constraints are parsed only after vars and names are filled, because the parser resolves
        // names when it runs; a bad formula throws here, before any enumeration.
        for (const QJsonValue& c : o.value(QLatin1String("constraints")).toArray()) {
            s.constraintTexts << c.toString();
            s.constraints.push_back(s.formula(c.toString()));
        }
        return s;
    }

    Formula formula(const QString& text) const { return Parser(text, vars, names).parse(); }

    // Every arrangement that meets every condition except the one numbered `skip`, and `extra`.
    std::vector<Assignment> arrangements(int skip = -1, const Formula& extra = {}) const
    {
        // A depth-first search that gives each entity in turn every domain value, so the work
        // grows as the domain size to the power of the entity count, less with distinct.
        std::vector<Assignment> found;
        // One scratch assignment is reused throughout; found takes a copy at each leaf.
        Assignment x(std::size_t(vars.size()));
        std::function<void(std::size_t)> place = [&](std::size_t k) {
            if (k == x.size()) {
                // Conditions are tested only on full assignments, since a formula may read any
                // slot.
                for (std::size_t c = 0; c < constraints.size(); ++c)
                    if (int(c) != skip && !constraints[c](x))
                        return;
                if (!extra || extra(x))
                    found.push_back(x);
                return;
            }
            for (int v : domain) {
                // Searches only the slots before k: later slots still hold values left from an
                // earlier branch.
                if (distinct && std::find(x.begin(), x.begin() + std::ptrdiff_t(k), v) != x.begin() + std::ptrdiff_t(k))
                    continue;
                x[k] = v;
                place(k + 1);
            }
        };
        // For the sample set: 24 orders of four runners, 12 with Ana ahead of Bo, of which 3 have
        // Cy last, leaving 9.
        place(0);
        return found;
    }
};

// The faults of a set's conditions: a set with one arrangement asks nothing, and a condition
// whose loss changes nothing is redundant.
QStringList checkSet(const Set& s)
{
    QStringList v;
    // Dropping a condition can only add arrangements, so below an equal count means the very same
    // arrangements.
    const std::size_t all = s.arrangements().size();
    if (all < 2)
        v << QStringLiteral("%1 arrangements: a set needs more than one").arg(all);
    // One more enumeration per condition. In the sample with "Bo != 1" added, dropping it still
    // leaves 9, since Ana < Bo already keeps Bo from place 1; dropping "Cy != 4" gives 12 and "Ana
    // < Bo" 18, so those two are kept.
    for (int c = 0; c < int(s.constraints.size()); ++c)
        if (s.arrangements(c).size() == all)
            v << QStringLiteral("the condition \"%1\" is redundant").arg(s.constraintTexts[c]);
    return v;
}

// The faults of one question's key against the arrangements of its set.
QStringList checkQuestion(const Set& s, const QJsonObject& check, int key)
{
    QStringList v;
    // Left empty when there is no "if"; arrangements then skips the extra test.
    Formula added;
    const QString condition = check.value(QLatin1String("if")).toString();
    if (!condition.isEmpty())
        added = s.formula(condition);
    const std::vector<Assignment> world = s.arrangements(-1, added);
    // Returns at once, since every choice would be judged over no arrangement.
    if (world.empty())
        return v << QStringLiteral("no arrangement meets the added condition");
    // The added condition can only remove arrangements, so an equal count means it removed none:
    // "Cy <= 3" adds nothing to "Cy != 4" over places 1 to 4.
    if (added && world.size() == s.arrangements().size())
        v << QStringLiteral("the added condition \"%1\" rules nothing out").arg(condition);

    const QJsonArray choices = check.value(QLatin1String("choices")).toArray();
    if (choices.size() != 5)
        return v << QStringLiteral("five choice formulas needed");
    const QString kind = check.value(QLatin1String("kind")).toString();
    // Must wants the key to hold in every arrangement and no other choice to; could wants the key
    // in some and every other in none; cannot wants the key in none and every other in some. A
    // formula holds where its value is nonzero.
    for (int c = 0; c < 5; ++c) {
        const Formula f = s.formula(choices[c].toString());
        std::size_t holding = 0;
        for (const Assignment& x : world)
            holding += f(x) ? 1 : 0;
        const bool always = holding == world.size();
        const bool sometimes = holding > 0;
        const QChar letter('A' + c);
        if (kind == QLatin1String("must")) {
            // In the sample, "Bo == 2" forces Ana 1, Cy 3, Dee 4, so it holds in 1 arrangement and
            // this reports it failing in 8.
            if (c == key && !always)
                v << QStringLiteral("the keyed %1 fails in %2 arrangements").arg(letter).arg(world.size() - holding);
            if (c != key && always)
                v << QStringLiteral("%1 must be true as well").arg(letter);
        } else if (kind == QLatin1String("could")) {
            if (c == key && !sometimes)
                v << QStringLiteral("the keyed %1 holds in no arrangement").arg(letter);
            if (c != key && sometimes)
                v << QStringLiteral("%1 could be true as well").arg(letter);
        } else if (kind == QLatin1String("cannot")) {
            if (c == key && sometimes)
                v << QStringLiteral("the keyed %1 holds in %2 arrangements").arg(letter).arg(holding);
            if (c != key && !sometimes)
                v << QStringLiteral("%1 cannot be true either").arg(letter);
        } else {
            // The kind is checked inside the loop, so an unknown kind ends the check at choice A,
            // after that choice's formula has been parsed.
            return v << QStringLiteral("unknown kind \"%1\"").arg(kind);
        }
    }
    return v;
}

QStringList checkEntry(const QJsonObject& sets, const QJsonObject& e)
{
    const int index = e.value(QLatin1String("index")).toInt();
    // The set is looked up by the group of the entry's position, keyed by the group number as
    // text. A missing set gives an empty object, which Set::from refuses with a FormulaError,
    // reported below as a fault.
    const int group = passageGroup(int(TestKind::GreAnalytical), analyticalbank::positionOf(index));
    const QString answer = e.value(QLatin1String("answer")).toString();
    if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'E')
        return {QStringLiteral("the answer is not a letter A to E")};
    try {
        // The letter becomes a key from 0 to 4, A being 0. Formula errors in the set, the "if" or
        // any choice are all caught below.
        return checkQuestion(Set::from(sets.value(QString::number(group)).toObject()),
                             e.value(QLatin1String("check")).toObject(), answer[0].unicode() - 'A');
    } catch (const FormulaError& err) {
        return {QString::fromStdString(err.what())};
    }
}

// A value that is not an array gives no paragraphs, which layout reports as a missing passage.
QStringList paragraphsOf(const QJsonValue& v)
{
    QStringList p;
    for (const QJsonValue& x : v.toArray())
        p << x.toString();
    return p;
}

// Each row is the first and last position of one set's questions; the first also names that set
// and its passage in the bank, so positions 12 to 15 all use set "12".
constexpr int groups[4][2] = {{2, 4}, {12, 15}, {22, 25}, {32, 34}};

// Positions outside every range are arguments and give 0: position 14 gives 12, position 5 gives
// 0.
int groupOf(int position)
{
    for (const auto& g : groups)
        if (position >= g[0] && position <= g[1])
            return g[0];
    return 0;
}

// One row per written test, named by its file.
void addBankRows()
{
    // Shared by the data functions that need only the test number.
    QTest::addColumn<int>("test");
    for (int test : analyticalbank::tests())
        QTest::addRow("%s", qPrintable(analyticalbank::fileName(test))) << test;
}

// The 9 arrangements of this set are what the rows of checksFindFaults are written against.
QJsonObject setSample()
{
    // Four runners finish in places 1 to 4, no ties; Ana ahead of Bo, Cy not last.
    return QJsonDocument::fromJson(R"({"vars": ["Ana", "Bo", "Cy", "Dee"], "values": [1, 2, 3, 4], "distinct": true,
        "constraints": ["Ana < Bo", "Cy != 4"]})").object();
}

}  // namespace

// Data-driven QTest slots: each foo_data builds rows, and foo runs once per row.
class TestAnalyticalBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- the formulas the checks rest on ----

    void formulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("value");
        // at Ana 1, Bo 3, Cy 2, Dee 4
        QTest::newRow("order") << "Ana < Bo" << 1;
        QTest::newRow("adjacent") << "abs(Bo - Cy) == 1" << 1;
        QTest::newRow("not adjacent") << "abs(Ana - Dee) == 1" << 0;
        QTest::newRow("counting comparisons") << "(Ana < 3) + (Bo < 3) + (Cy < 3) + (Dee < 3)" << 2;
        QTest::newRow("and before or") << "Ana == 2 and Bo == 3 or Cy == 2" << 1;
        QTest::newRow("if-then, false premise") << "Ana == 2 -> Dee == 1" << 1;
        QTest::newRow("if-then, broken") << "Ana == 1 -> Dee == 1" << 0;
        QTest::newRow("if-then is right-grouped") << "Ana == 1 -> Bo == 3 -> Cy == 2" << 1;
        QTest::newRow("not binds tight") << "not Ana == 1 or Bo == 3" << 1;
        QTest::newRow("minus groups left") << "Dee - Bo - Ana" << 0;
        QTest::newRow("unary minus") << "-Ana + 4 == Bo" << 1;
        QTest::newRow("value names") << "Cy == two" << 1;
    }
    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(int, value);
        const QStringList vars = {QStringLiteral("Ana"), QStringLiteral("Bo"), QStringLiteral("Cy"), QStringLiteral("Dee")};
        const std::map<QString, int> names = {{QStringLiteral("two"), 2}};
        // The assignment follows the vars order, so Ana 1, Bo 3, Cy 2, Dee 4; "two" is a value
        // name worth 2, so "Cy == two" holds.
        QCOMPARE(Parser(formula, vars, names).parse()({1, 3, 2, 4}), value);
    }

    void badFormulasAreRefused_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("unknown name") << "Ana < Eve";
        // "Ana <" reaches term with no token left and ends too soon; "(Ana < Bo" fails waiting for
        // ")"; the empty formula fails in its first term.
        QTest::newRow("trailing operator") << "Ana <";
        QTest::newRow("open parenthesis") << "(Ana < Bo";
        QTest::newRow("two comparisons chained") << "Ana < Bo < Cy";
        // "=" is a token of its own that no level accepts, so parse reports it as unexpected.
        QTest::newRow("stray sign") << "Ana = Bo";
        QTest::newRow("empty") << "";
    }
    void badFormulasAreRefused()
    {
        QFETCH(QString, formula);
        const QStringList vars = {QStringLiteral("Ana"), QStringLiteral("Bo")};
        const std::map<QString, int> names;
        QVERIFY_THROWS_EXCEPTION(FormulaError, Parser(formula, vars, names).parse());
    }

    // The checks find the faults they are there for, on a four-runner set with 9 arrangements.
    void checksFindFaults_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("fault");
        // The closing four choices, B to E, shared by several rows; none must hold in the sample,
        // since Bo is never first, Ana never last, and Cy and Dee are first only sometimes.
        const QString others = QStringLiteral(R"("Dee == 1", "Cy == 1", "Bo == 1", "Ana == 4"])");
        QTest::newRow("must: sound") << R"({"kind": "must", "choices": ["Bo != 1", )" + others + "}" << 0 << "";
        QTest::newRow("must: key fails somewhere") << R"({"kind": "must", "choices": ["Bo == 2", )" + others + "}" << 0
                                                   << "the keyed A fails";
        // "Ana != 4" holds in all 9 arrangements, since Ana must be ahead of Bo.
        QTest::newRow("must: two keys") << R"({"kind": "must", "choices": ["Bo != 1", "Ana != 4", "Cy == 1", "Bo == 1", "Dee == 1"]})"
                                        << 0 << "B must be true as well";
        QTest::newRow("could: sound") << R"({"kind": "could", "choices": ["Dee == 1", "Cy == 4", "Bo == 1", "Ana == 4", "Bo < Ana"]})"
                                      << 0 << "";
        // Cy can be first, so "Cy == 1" is possible as well as the key.
        QTest::newRow("could: a second possible") << R"({"kind": "could", "choices": ["Dee == 1", "Cy == 1", "Bo == 1", "Ana == 4", "Bo < Ana"]})"
                                                  << 0 << "B could be true as well";
        QTest::newRow("cannot: sound") << R"({"kind": "cannot", "choices": ["Bo == 1", "Cy == 1", "Dee == 4", "Ana == 3", "Dee == 1"]})"
                                       << 0 << "";
        QTest::newRow("cannot: key possible") << R"({"kind": "cannot", "choices": ["Cy == 1", "Bo == 1", "Dee == 4", "Ana == 3", "Dee == 1"]})"
                                              << 0 << "the keyed A holds";
        // "Cy == 4" is excluded by the set's own condition, so it is impossible too.
        QTest::newRow("cannot: a second impossible") << R"({"kind": "cannot", "choices": ["Bo == 1", "Cy == 4", "Dee == 4", "Ana == 3", "Dee == 1"]})"
                                                     << 0 << "B cannot be true either";
        // With Cy first, Ana ahead of Bo in places 2 to 4 leaves 3 arrangements, and Ana is 2 or 3
        // in each.
        QTest::newRow("if: restricts first") << R"({"kind": "must", "if": "Cy == 1", "choices": ["Ana == 2 or Ana == 3", "Dee == 4", "Bo == 4", "Bo == 2", "Dee == 2"]})"
                                             << 0 << "";
        QTest::newRow("if: rules nothing out") << R"({"kind": "must", "if": "Cy <= 3", "choices": ["Bo != 1", )" + others + "}"
                                               << 0 << "rules nothing out";
        // Bo first contradicts Ana < Bo, so no arrangement remains.
        QTest::newRow("if: impossible") << R"({"kind": "must", "if": "Bo == 1", "choices": ["Bo != 1", )" + others + "}"
                                        << 0 << "no arrangement";
    }
    void checksFindFaults()
    {
        QFETCH(QString, check);
        QFETCH(int, key);
        QFETCH(QString, fault);
        const Set s = Set::from(setSample());
        QCOMPARE(s.arrangements().size(), std::size_t(9));
        const QStringList found = checkQuestion(s, QJsonDocument::fromJson(check.toUtf8()).object(), key);
        // An empty fault means no fault may be found; otherwise the expected text need only appear
        // somewhere in the joined faults.
        if (fault.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        else
            QVERIFY2(found.join(QLatin1Char('\n')).contains(fault), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void redundantConditionIsFound()
    {
        QJsonObject o = setSample();
        // The sample itself passes: both of its conditions change the count when dropped and it
        // has 9 arrangements.
        QVERIFY(checkSet(Set::from(o)).isEmpty());
        QJsonArray c = o.value(QLatin1String("constraints")).toArray();
        c.append(QStringLiteral("Bo != 1"));  // already follows from Ana < Bo
        o.insert(QLatin1String("constraints"), c);
        QCOMPARE(checkSet(Set::from(o)), QStringList{QStringLiteral("the condition \"Bo != 1\" is redundant")});
        // Three fixed, distinct places leave Dee only place 4, so the set has one arrangement.
        c = QJsonArray{QStringLiteral("Ana == 1"), QStringLiteral("Bo == 2"), QStringLiteral("Cy == 3")};
        o.insert(QLatin1String("constraints"), c);
        QVERIFY(checkSet(Set::from(o)).join(QLatin1Char('\n')).contains(QLatin1String("more than one")));
    }

    // ---- the bank ----

    // The loader reads the bank and passes over the fields it does not know (check, sets).
    void loaderAcceptsTheBank_data() { addBankRows(); }
    void loaderAcceptsTheBank()
    {
        QFETCH(int, test);
        // The loader's entries are compared with the raw JSON in count and answer; the loader's
        // answer is numbered from 1, so "A" must read as 1.
        const BankContent bank = parseBank(analyticalbank::readFile(analyticalbank::bankPath(test)));
        QVERIFY2(bank.error.isEmpty(), qPrintable(bank.error));
        const QJsonArray json = analyticalbank::entries(test);
        QVERIFY2(!json.isEmpty(), qPrintable(analyticalbank::bankPath(test) + QStringLiteral(" was not read")));
        QCOMPARE(bank.entries.size(), std::size_t(json.size()));
        for (std::size_t i = 0; i < bank.entries.size(); ++i)
            QCOMPARE(bank.entries[i].answer,
                     json[int(i)].toObject().value(QLatin1String("answer")).toString()[0].unicode() - 'A' + 1);
        std::set<int> numbers;
        for (const BankPassage& p : bank.passages)
            numbers.insert(p.number);
        // The loader's passages must be exactly the four groups' first positions.
        QCOMPARE(numbers, (std::set<int>{2, 12, 22, 32}));
    }

    // The section starts in the middle tier, and the first step weights are too small to leave
    // it at once: positions 1 to 3 always come from the middle tier, position 4 from the middle
    // or the top one, and from position 5 on every tier serves. A position no student can reach
    // in a tier stays empty there, and every reachable one is filled.
    void emptyExactlyWhereUnreachable_data() { addBankRows(); }
    void emptyExactlyWhereUnreachable()
    {
        QFETCH(int, test);
        // Tiers are numbered 0, 1 and 2, named easy, medium and hard in the rows of
        // keysAreBalanced.
        const auto tiers = reachableTiers(int(TestKind::GreAnalytical));
        QCOMPARE(tiers.at(1), (std::set<int>{1}));
        QCOMPARE(tiers.at(3), (std::set<int>{1}));
        QCOMPARE(tiers.at(4), (std::set<int>{1, 2}));
        QCOMPARE(tiers.at(5), (std::set<int>{0, 1, 2}));

        std::set<int> filled;
        for (const QJsonValue& v : analyticalbank::entries(test))
            filled.insert(v.toObject().value(QLatin1String("index")).toInt());
        // Compares the reachable positions per tier with the indexes the bank fills.
        const QStringList v = fillProblems(tiers, filled, analyticalbank::tierSize, 3);
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    void layout_data() { addBankRows(); }
    // Every fault is collected and reported in one failure, so one run lists them all.
    void layout()
    {
        QFETCH(int, test);
        QStringList v;
        std::set<int> seen;
        for (const QJsonValue& value : analyticalbank::entries(test)) {
            const QJsonObject e = value.toObject();
            const int index = e.value(QLatin1String("index")).toInt();
            const QString at = QStringLiteral("index %1: ").arg(index);
            if (!seen.insert(index).second)
                v << at + QStringLiteral("appears twice");
            const int position = analyticalbank::positionOf(index);
            const QString answer = e.value(QLatin1String("answer")).toString();
            const QString stem = e.value(QLatin1String("stem")).toString();
            QStringList choices;
            for (const QJsonValue& c : e.value(QLatin1String("choices")).toArray())
                choices << c.toString().trimmed();
            if (stem.trimmed().isEmpty())
                v << at + QStringLiteral("empty stem");
            if (choices.size() != 5 || choices.contains(QString()))
                v << at + QStringLiteral("five choices, none empty");
            if (QSet<QString>(choices.begin(), choices.end()).size() != choices.size())
                v << at + QStringLiteral("two choices read the same");
            if (answer.size() != 1 || answer[0] < u'A' || answer[0] > u'E')
                v << at + QStringLiteral("the answer is A to E");
            else if (!e.value(QLatin1String("explanation")).toString().startsWith(QStringLiteral("(%1). ").arg(answer)))
                v << at + QStringLiteral("the explanation does not open with (%1).").arg(answer);
            // The screens find a position's passage by its group; a set question needs its set.
            const int group = groupOf(position);
            // The groups table here and passageGroup must agree for every position.
            if (passageGroup(int(TestKind::GreAnalytical), position) != group)
                v << at + QStringLiteral("the screens place position %1 in group %2, the bank in %3")
                              .arg(position).arg(passageGroup(int(TestKind::GreAnalytical), position)).arg(group);
            // A set question needs a check object, and an argument must not carry one.
            if ((group != 0) != e.value(QLatin1String("check")).isObject())
                v << at + (group ? QStringLiteral("a set question without a check") : QStringLiteral("an argument with a check"));
        }

        const QJsonObject passages = analyticalbank::root(test).value(QLatin1String("passages")).toObject();
        const QJsonObject sets = analyticalbank::root(test).value(QLatin1String("sets")).toObject();
        // Exactly 3 to 6 blanks then a non-blank, so a paragraph opening with 2 or 7 blanks fails.
        static const QRegularExpression indent(QStringLiteral("^ {3,6}\\S"));
        for (const auto& g : groups) {
            const QString key = QString::number(g[0]);
            const QStringList paras = paragraphsOf(passages.value(key));
            if (paras.isEmpty())
                v << QStringLiteral("passage %1 is missing").arg(key);
            for (const QString& p : paras)
                if (!indent.match(p).hasMatch() || p.contains(QLatin1Char('\n')))
                    v << QStringLiteral("passage %1: a paragraph without an indent of 3 to 6 blanks, or with a break").arg(key);
            if (!sets.value(key).isObject())
                v << QStringLiteral("set %1 is missing").arg(key);
        }
        // Together with the per-group presence checks above, this rules out any key beyond the
        // four groups.
        if (passages.size() != 4 || sets.size() != 4)
            v << QStringLiteral("passages and sets belong to the groups 2, 12, 22 and 32 only");
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }

    // Line breaks are written \n; the loader makes them CR LF, so a CR in the file would double.
    void noStrayCarriageReturn_data() { addBankRows(); }
    void noStrayCarriageReturn()
    {
        QFETCH(int, test);
        // The raw bytes catch a literal CR; the decoded texts below also catch one written as an
        // escape inside a JSON string.
        const QByteArray raw = analyticalbank::readFile(analyticalbank::bankPath(test));
        QVERIFY(!raw.isEmpty());
        QVERIFY(!raw.contains('\r'));
        for (const analyticalbank::Text& t : analyticalbank::texts(test))
            QVERIFY2(!t.text.contains(QLatin1Char('\r')), qPrintable(t.where));
    }

    void setsAreSound_data()
    {
        QTest::addColumn<QJsonObject>("set");
        for (int test : analyticalbank::tests()) {
            const QJsonObject sets = analyticalbank::root(test).value(QLatin1String("sets")).toObject();
            // A test with no sets fails while its rows are built.
            QVERIFY2(!sets.isEmpty(), qPrintable(analyticalbank::bankPath(test) + QStringLiteral(" has no sets")));
            for (auto it = sets.begin(); it != sets.end(); ++it)
                QTest::addRow("test %d set %s", test, qPrintable(it.key())) << it.value().toObject();
        }
    }
    void setsAreSound()
    {
        QFETCH(QJsonObject, set);
        QStringList v;
        try {
            // Building the set can throw; its message then becomes the fault.
            v = checkSet(Set::from(set));
        } catch (const FormulaError& err) {
            v << QString::fromStdString(err.what());
        }
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    void keysAreProved_data()
    {
        QTest::addColumn<int>("test");
        QTest::addColumn<QJsonObject>("entry");
        // Only entries with a check get a row; layout requires a check exactly on set questions.
        for (int test : analyticalbank::tests())
            for (const QJsonValue& e : analyticalbank::entries(test))
                if (e.toObject().contains(QLatin1String("check")))
                    QTest::addRow("test %d index %d", test, e.toObject().value(QLatin1String("index")).toInt()) << test << e.toObject();
    }
    void keysAreProved()
    {
        QFETCH(int, test);
        QFETCH(QJsonObject, entry);
        const QStringList v = checkEntry(analyticalbank::root(test).value(QLatin1String("sets")).toObject(), entry);
        QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
    }

    // Within a tier no letter is keyed more than once above any other: guessing one letter
    // throughout gains nothing.
    void keysAreBalanced_data()
    {
        QTest::addColumn<int>("test");
        QTest::addColumn<int>("tier");
        for (int test : analyticalbank::tests()) {
            QTest::addRow("test %d easy", test) << test << 0;
            QTest::addRow("test %d medium", test) << test << 1;
            QTest::addRow("test %d hard", test) << test << 2;
        }
    }
    void keysAreBalanced()
    {
        QFETCH(int, test);
        QFETCH(int, tier);
        // All five letters start at zero, so a letter never keyed counts as 0; an answer outside A
        // to E adds a sixth key and fails the size test.
        std::map<QString, int> count;
        for (const QString& letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")})
            count[letter] = 0;
        for (const QJsonValue& v : analyticalbank::entries(test))
            if (analyticalbank::tierOf(v.toObject().value(QLatin1String("index")).toInt()) == tier)
                ++count[v.toObject().value(QLatin1String("answer")).toString()];
        int least = 1000, most = 0;
        QString spread;
        for (const auto& [letter, n] : count) {
            least = std::min(least, n);
            most = std::max(most, n);
            spread += QStringLiteral("%1 %2  ").arg(letter).arg(n);
        }
        // Counts 2, 2, 1, 1, 1 pass; 3, 1, 1, 1, 1 fail.
        QVERIFY2(count.size() == 5 && most - least <= 1, qPrintable(spread));
    }

    // No stem or passage of another bank returns here.
    void nothingSharedWithOtherBanks_data() { addBankRows(); }
    void nothingSharedWithOtherBanks()
    {
        QFETCH(int, test);
        QSet<QString> ours;
        // Explanations and texts of 40 characters or fewer are left out, so short common lines do
        // not count as shared.
        for (const analyticalbank::Text& t : analyticalbank::texts(test))
            if (!t.where.endsWith(QLatin1String("explanation")) && t.text.size() > 40)
                ours.insert(t.text.trimmed());
        const QDir dir(analyticalbank::sourcePath(QStringLiteral("src/bank")));
        const QStringList others = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
        // Confirms the directory was found; an empty listing would let the loop below find
        // nothing.
        QVERIFY(others.contains(QStringLiteral("gre_verbal_1.json")));
        QStringList v;
        for (const QString& name : others) {
            // The analytical tests ask their set questions in the same words; they are compared
            // item by item below.
            if (name.startsWith(QLatin1String("gre_analytical_")))
                continue;
            const BankContent other = parseBank(analyticalbank::readFile(dir.filePath(name)));
            // Stems and passages are split on crlf and compared line by line, trimmed, against
            // this test's texts.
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

    // No argument, condition or set question of one analytical test returns in another. The
    // question lines ("Which one of the following must be true?") are the section's fixed forms,
    // so an argument is its text before the question, and a set question counts as the same only
    // with the same set.
    void analyticalTestsShareNothing()
    {
        std::map<QString, QString> seen;  // text -> where it first appeared
        QStringList v;
        const auto note = [&](const QString& text, const QString& where) {
            const QString key = text.trimmed();
            if (key.isEmpty())
                return;
            // The first word of where is the file name, so a repeat within the same test is no
            // fault; only the first place a text appeared is kept.
            const auto [it, fresh] = seen.emplace(key, where);
            if (!fresh && it->second.section(QLatin1Char(' '), 0, 0) != where.section(QLatin1Char(' '), 0, 0))
                v << where + QStringLiteral(" repeats ") + it->second + QStringLiteral(": ") + key.left(60);
        };
        for (int test : analyticalbank::tests()) {
            const QString file = analyticalbank::fileName(test);
            const QJsonObject root = analyticalbank::root(test);
            QVERIFY2(!root.isEmpty(), qPrintable(file + QStringLiteral(" was not read")));
            const QJsonObject passages = root.value(QLatin1String("passages")).toObject();
            for (auto it = passages.begin(); it != passages.end(); ++it)
                for (const QString& para : paragraphsOf(it.value()))
                    note(para, file + QStringLiteral(" passage ") + it.key());
            for (const QJsonValue& value : root.value(QLatin1String("entries")).toArray()) {
                const QJsonObject e = value.toObject();
                const int index = e.value(QLatin1String("index")).toInt();
                const QString where = file + QStringLiteral(" index %1").arg(index);
                const QString stem = e.value(QLatin1String("stem")).toString();
                const int group = groupOf(analyticalbank::positionOf(index));
                if (group) {
                    const QStringList paras = paragraphsOf(passages.value(QString::number(group)));
                    // A set question is keyed with its set's first paragraph, so the same wording
                    // over a different set counts as new.
                    note(stem + QLatin1Char('\n') + paras.value(0), where);
                } else {
                    // An argument's question follows its last blank line; without one the whole
                    // stem is the key.
                    const int question = stem.lastIndexOf(QLatin1String("\n\n"));
                    note(question > 0 ? stem.left(question) : stem, where);
                }
            }
        }
        // Guards against reading too few texts for the comparison to mean anything.
        QVERIFY(seen.size() > 100);
        QVERIFY2(v.isEmpty(), qPrintable(QLatin1Char('\n') + v.join(QLatin1Char('\n'))));
    }
};

// Runs every private slot of the class, each data-driven one once per row.
QTEST_MAIN(TestAnalyticalBank)
#include "tst_analyticalbank.moc"
