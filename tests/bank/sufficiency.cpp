/*
 * Decides a data sufficiency item's letter by brute force: each unknown's domain is listed from
 * the check's "vars", every combination is tried, and those meeting the "given" relations are
 * sorted into four cases: the stem alone, statement (1), statement (2) and both. Each case
 * collects the distinct answers it yields, either the value's text or yes/no for an "ask"
 * relation, with the first assignment that gave each answer. A case with several answers names two
 * of them as its witness, and letterFor turns the cases' sufficiency into a letter. A malformed
 * check throws MathError instead of returning a decision.
 */
#include "sufficiency.h"

#include <QJsonArray>

#include <map>
#include <vector>

namespace sufficiency {

namespace {

using exact::Bindings;
using exact::MathError;
using exact::Value;

// Bounds both a single range's length and the product of all domains' sizes, so the enumeration
// stays finite and small.
constexpr std::size_t maxAssignments = 200000;

std::vector<Value> domainOf(const QString& name, const QJsonValue& spec)
{
    std::vector<Value> values;
    // An array mixes ranges and single values; a range element recurses with a string, so it takes
    // the range branch below.
    if (spec.isArray()) {
        // values and ranges together: ["1/2..14 by 1/2", "√50"]
        for (const QJsonValue& v : spec.toArray())
            if (v.toString().contains(QLatin1String("..")))
                for (const Value& x : domainOf(name, v))
                    values.push_back(x);
            else
                values.push_back(exact::evaluate(v.toString()));
    } else {
        // "low..high" or "low..high by step"
        QString text = spec.toString();
        QString step = QStringLiteral("1");
        // "1/2..14 by 1/2" splits into step "1/2" and text "1/2..14", which gives 1/2, 1, …, 14,
        // that is 28 values.
        if (const int by = text.indexOf(QLatin1String(" by ")); by >= 0) {
            step = text.mid(by + 4);
            text = text.left(by);
        }
        const QStringList ends = text.split(QLatin1String(".."));
        if (ends.size() != 2)
            throw MathError(QStringLiteral("the domain of %1 is not low..high").arg(name).toStdString());
        const Value low = exact::evaluate(ends[0]), high = exact::evaluate(ends[1]), d = exact::evaluate(step);
        // A zero or negative step would never pass high, so the loop below could not end.
        if (exact::compare(d, Value()) <= 0)
            throw MathError("a domain's step must be positive");
        // The steps are exact, so high is included whenever low plus a whole number of steps lands
        // on it; a low above high yields nothing and is refused below.
        for (Value v = low; exact::compare(v, high) <= 0; v = v + d) {
            values.push_back(v);
            if (values.size() > maxAssignments)
                throw MathError("a domain too large to enumerate");
        }
    }
    if (values.empty())
        throw MathError(QStringLiteral("the domain of %1 is empty").arg(name).toStdString());
    return values;
}

QStringList relationsOf(const QJsonValue& v)
{
    QStringList r;
    for (const QJsonValue& x : v.toArray())
        r << x.toString();
    return r;
}

// A relation, or several joined by " or ".
bool meets(const QString& condition, const Bindings& b)
{
    // The condition is met when any one of its alternatives holds.
    for (const QString& part : condition.split(QLatin1String(" or ")))
        if (exact::holds(part, b))
            return true;
    return false;
}

bool meetsAll(const QStringList& conditions, const Bindings& b)
{
    for (const QString& c : conditions)
        if (!meets(c, b))
            return false;
    return true;
}

QString describe(const Bindings& b)
{
    QStringList parts;
    for (const auto& [name, value] : b)
        parts << name + QStringLiteral(" = ") + value.toString();
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// Both statements sufficient alone gives D ahead of A or B; C needs the two together when neither
// alone was.
QChar letterFor(bool first, bool second, bool both)
{
    if (first && second)
        return u'D';
    if (first)
        return u'A';
    if (second)
        return u'B';
    return both ? u'C' : u'E';
}

Decision decide(const QJsonObject& check)
{
    for (const QString& k : check.keys())
        if (!QStringList{"vars", "given", "value", "ask", "statement1", "statement2"}.contains(k))
            throw MathError(QStringLiteral("unknown check field \"%1\"").arg(k).toStdString());
    // Exactly one of value and ask must be present.
    if (check.contains(QLatin1String("value")) == check.contains(QLatin1String("ask")))
        throw MathError("a data sufficiency check asks for either a value or a yes/no relation");
    const QJsonObject varSpec = check.value(QLatin1String("vars")).toObject();
    if (varSpec.isEmpty())
        throw MathError("a data sufficiency check names its unknowns");
    std::vector<std::pair<QString, std::vector<Value>>> vars;
    std::size_t count = 1;
    for (auto it = varSpec.begin(); it != varSpec.end(); ++it) {
        vars.emplace_back(it.key(), domainOf(it.key(), it.value()));
        // The product is checked after each unknown, so a huge domain is refused before the count
        // can grow further.
        count *= vars.back().second.size();
        if (count > maxAssignments)
            throw MathError("a domain too large to enumerate");
    }
    const QStringList given = relationsOf(check.value(QLatin1String("given")));
    const QStringList first = relationsOf(check.value(QLatin1String("statement1")));
    const QStringList second = relationsOf(check.value(QLatin1String("statement2")));
    if (first.isEmpty() || second.isEmpty())
        throw MathError("both statements are needed");
    const QString value = check.value(QLatin1String("value")).toString();
    const QString ask = check.value(QLatin1String("ask")).toString();

    Decision d;
    // emplace leaves an existing entry alone, so each answer keeps the first assignment that
    // produced it.
    std::map<QString, QString> seen[4];  // answer → the first assignment that gave it, per case
    Answers* cases[4] = {&d.stemOnly, &d.first, &d.second, &d.both};
    Bindings b;
    // n is read as a mixed-radix number with the first unknown least significant: with x of 3
    // values and y of 2, n = 4 picks x's second value (4 % 3 = 1) and y's second (1 % 2 = 1).
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t rest = n;
        for (std::size_t v = 0; v < vars.size(); ++v) {
            b[vars[v].first] = vars[v].second[rest % vars[v].second.size()];
            rest /= vars[v].second.size();
        }
        if (!meetsAll(given, b))
            continue;
        const bool one = meetsAll(first, b), two = meetsAll(second, b);
        // Answers are kept as text, so two assignments agree when their values print alike.
        const QString answer = ask.isEmpty() ? exact::evaluate(value, b).toString()
                                             : (meets(ask, b) ? QStringLiteral("yes") : QStringLiteral("no"));
        const bool in[4] = {true, one, two, one && two};
        for (int c = 0; c < 4; ++c) {
            if (!in[c])
                continue;
            cases[c]->values.insert(answer);
            seen[c].emplace(answer, describe(b));
        }
    }
    const char* names[4] = {"the stem alone", "statement (1)", "statement (2)", "the two statements together"};
    for (int c = 0; c < 4; ++c) {
        // A case that no assignment meets, such as two statements that contradict each other,
        // makes the item undecidable and is refused.
        if (cases[c]->values.empty())
            throw MathError(QStringLiteral("no assignment meets %1").arg(QLatin1String(names[c])).toStdString());
        if (seen[c].size() > 1) {
            // seen is ordered by answer text, so the witness pairs the two answers first in that
            // order.
            auto it = seen[c].begin();
            const auto a = *it++;
            cases[c]->witness = QStringLiteral("%1 gives %2, %3 gives %4").arg(a.second, a.first, it->second, it->first);
        }
    }
    d.letter = letterFor(d.first.sufficient(), d.second.sufficient(), d.both.sufficient());
    return d;
}

}  // namespace sufficiency
