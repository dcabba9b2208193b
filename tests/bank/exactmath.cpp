/*
 * Exact arithmetic for checking bank items: a Rational is an int64 fraction kept in lowest terms
 * with a positive denominator, and a Value is a sum of rational coefficients, each on a unit that
 * pairs a square-free radicand with a power of π. Every operation is checked and throws MathError
 * instead of wrapping or rounding. A recursive-descent Parser turns item text (ASCII or
 * typographic signs, juxtaposition, variables, a few named functions) into a Value, reading its
 * variables from Bindings. holds splits a relation at its sign, evaluates both sides and compares
 * them by the sign of their difference.
 */
#include "exactmath.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace exact {

namespace {

// Only approx and sign use this; exact results never pass through it.
constexpr long double piApprox = 3.14159265358979323846264338327950288L;

// __builtin_add_overflow and __builtin_mul_overflow (GCC/Clang) report when the true result does
// not fit in int64, so a fraction is never silently wrapped.
std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw MathError("overflow");
    return r;
}

std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw MathError("overflow");
    return r;
}

// n = outside² × inside with inside square-free; n ≥ 1. Trial division is plenty for the
// radicands of hand-sized items.
void splitSquare(std::int64_t n, std::int64_t& outside, std::int64_t& inside)
{
    if (n < 1)
        throw MathError("square root of a number below 1 after scaling");
    // The cap keeps the trial division below 10^7 divisors, the square root of 10^14.
    if (n > 100'000'000'000'000LL)
        throw MathError("radicand too large");
    outside = 1;
    inside = 1;
    // For example, n = 72 = 2³·3²: p = 2 has e = 3, giving outside 2 and inside 2; p = 3 has e =
    // 2, so outside becomes 6 and n becomes 1, giving 72 = 6² × 2.
    for (std::int64_t p = 2; p * p <= n; ++p) {
        int e = 0;
        while (n % p == 0) {
            n /= p;
            ++e;
        }
        for (int i = 0; i < e / 2; ++i)
            outside *= p;
        if (e % 2)
            inside *= p;
    }
    // The loop tests p against the shrinking n, so a remainder above 1 has no factor up to its own
    // root and appears once.
    inside *= n;  // what is left is 1 or a prime
}

}  // namespace

// ---- Rational ----

Rational::Rational(std::int64_t n, std::int64_t d)
{
    if (d == 0)
        throw MathError("division by zero");
    // INT64_MIN has no positive counterpart, so it is refused before the sign flip below.
    if (n == INT64_MIN || d == INT64_MIN)
        throw MathError("overflow");
    // With the sign kept in the numerator and the fraction reduced, equal rationals have equal
    // fields: Rational(4, −6) becomes n = −4, d = 6, g = 2, so −2/3.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // gcd(0, d) is d, so any zero becomes 0/1.
    const std::int64_t g = std::gcd(n < 0 ? -n : n, d);
    num_ = n / g;
    den_ = d / g;
}

QString Rational::toString() const
{
    return den_ == 1 ? QString::number(num_) : QStringLiteral("%1/%2").arg(num_).arg(den_);
}

Rational operator+(const Rational& a, const Rational& b)
{
    // Works over the least common multiple to keep products small: 1/6 + 1/4 has g = 2 and l = 12,
    // so it adds 2/12 and 3/12 to get 5/12.
    const std::int64_t g = std::gcd(a.den_, b.den_);
    const std::int64_t l = checkedMul(a.den_ / g, b.den_);
    return Rational(checkedAdd(checkedMul(a.num_, l / a.den_), checkedMul(b.num_, l / b.den_)), l);
}

Rational Rational::operator-() const { return Rational(-num_, den_); }

Rational operator-(const Rational& a, const Rational& b) { return a + (-b); }

Rational operator*(const Rational& a, const Rational& b)
{
    // Cross-cancelling before multiplying lowers the risk of overflow: (4/9) × (3/8) has g1 = 4
    // and g2 = 3, so it computes 1/(3·2) = 1/6.
    const std::int64_t g1 = std::gcd(a.num_ < 0 ? -a.num_ : a.num_, b.den_);
    const std::int64_t g2 = std::gcd(b.num_ < 0 ? -b.num_ : b.num_, a.den_);
    return Rational(checkedMul(a.num_ / g1, b.num_ / g2), checkedMul(a.den_ / g2, b.den_ / g1));
}

Rational operator/(const Rational& a, const Rational& b)
{
    if (b.num_ == 0)
        throw MathError("division by zero");
    return a * Rational(b.den_, b.num_);
}

// ---- Value ----

Value::Value(const Rational& r)
{
    // Zero is stored as no terms at all; operator+ erases terms that cancel so that this holds.
    if (r.sign() != 0)
        terms_[Unit{}] = r;
}

Value Value::pi()
{
    Value v;
    // Radicand 1 with π to the first power.
    v.terms_[Unit{1, 1}] = Rational(1);
    return v;
}

Value Value::operator+(const Value& o) const
{
    Value r = *this;
    for (const auto& [unit, c] : o.terms_) {
        // Terms that cancel are erased, so no stored coefficient is ever zero; isRational, sqrt
        // and toString depend on that.
        const Rational sum = r.terms_.count(unit) ? r.terms_[unit] + c : c;
        if (sum.sign() == 0)
            r.terms_.erase(unit);
        else
            r.terms_[unit] = sum;
    }
    return r;
}

Value Value::operator-() const
{
    Value r = *this;
    for (auto& [unit, c] : r.terms_)
        c = -c;
    return r;
}

Value Value::operator-(const Value& o) const { return *this + (-o); }

Value Value::operator*(const Value& o) const
{
    Value r;
    for (const auto& [u1, c1] : terms_)
        for (const auto& [u2, c2] : o.terms_) {
            std::int64_t outside, inside;
            // √2 × √6 has radicand 12, which splits into outside 2 and inside 3, giving 2√3; the
            // powers of π add.
            splitSquare(checkedMul(u1.radicand, u2.radicand), outside, inside);
            Value t;
            t.terms_[Unit{inside, u1.piPower + u2.piPower}] = c1 * c2 * Rational(outside);
            // Adding through operator+ merges like units and drops the ones that cancel.
            r = r + t;
        }
    return r;
}

Value Value::operator/(const Value& o) const
{
    if (o.isZero())
        throw MathError("division by zero");
    // Only a single term can be inverted, because a sum of unlike terms would have to be
    // rationalised.
    if (o.terms_.size() != 1)
        throw MathError("division by a sum of unlike terms: " + o.toString().toStdString());
    const auto& [u, c] = *o.terms_.begin();
    // 1 / (c √r π^k) = √r / (c r) × π^(−k)
    Value inverse;
    // For example, 3√2π inverts to √2·π^−1 with coefficient 1/(3·2) = 1/6, and 3√2π × √2/(6π) = 1.
    inverse.terms_[Unit{u.radicand, -u.piPower}] = Rational(1) / (c * Rational(u.radicand));
    return *this * inverse;
}

Value Value::power(const Value& exponent) const
{
    if (!exponent.isRational() || !exponent.rational().isInteger())
        throw MathError("only integer exponents are exact here");
    const std::int64_t n = exponent.rational().num();
    // The bound limits the loop below to 64 multiplications.
    if (n > 64 || n < -64)
        throw MathError("exponent too large");
    if (isZero() && n <= 0)
        throw MathError("zero to a power that is not positive");
    Value r(Rational(1));
    for (std::int64_t i = 0; i < (n < 0 ? -n : n); ++i)
        r = r * *this;
    // A negative exponent inverts at the end, so it throws unless the power is a single term.
    return n < 0 ? Value(Rational(1)) / r : r;
}

Value Value::sqrt() const
{
    if (isZero())
        return {};
    const auto& [u, c] = *terms_.begin();
    // The root is exact only for a single rational term times an even power of π.
    if (terms_.size() != 1 || u.radicand != 1 || u.piPower % 2 != 0)
        throw MathError("square root of " + toString().toStdString() + " is not exact here");
    if (c.sign() < 0)
        throw MathError("square root of a negative number");
    // √(p/q) = √(pq) / q
    std::int64_t outside, inside;
    // √(3/4): 3·4 = 12 splits into 2 and 3, so the result is (2/4)√3 = √3/2.
    splitSquare(checkedMul(c.num(), c.den()), outside, inside);
    Value r;
    r.terms_[Unit{inside, u.piPower / 2}] = Rational(outside, c.den());
    return r;
}

bool Value::isRational() const { return terms_.empty() || (terms_.size() == 1 && terms_.begin()->first == Unit{}); }

Rational Value::rational() const
{
    if (!isRational())
        throw MathError(toString().toStdString() + " is not a rational number");
    return terms_.empty() ? Rational(0) : terms_.begin()->second;
}

long double Value::approx() const
{
    long double sum = 0;
    for (const auto& [u, c] : terms_)
        sum += c.approx() * std::sqrt(static_cast<long double>(u.radicand)) * std::pow(piApprox, u.piPower);
    return sum;
}

int Value::sign() const
{
    if (isZero())
        return 0;
    // A rational's sign is exact; only irrational sums fall back to the approximation below.
    if (isRational())
        return rational().sign();
    long double sum = 0, magnitude = 0;
    for (const auto& [u, c] : terms_) {
        const long double t = c.approx() * std::sqrt(static_cast<long double>(u.radicand)) * std::pow(piApprox, u.piPower);
        sum += t;
        magnitude += std::fabs(t);
    }
    // Long double carries about 18 digits; a margin of 1e-12 of the terms' size leaves the
    // rounding far behind while no nonzero value an item uses comes that close to zero.
    if (std::fabs(sum) <= magnitude * 1e-12L)
        throw MathError("the sign of " + toString().toStdString() + " is too close to call");
    return sum > 0 ? 1 : -1;
}

QString Value::toString() const
{
    if (terms_.empty())
        return QStringLiteral("0");
    QStringList parts;
    for (const auto& [u, c] : terms_) {
        QString t = c.toString();
        // Prints terms such as "3√2π" or "1/2π^-1", joined by " + ", so a negative term shows as
        // "+ -…".
        if (u.radicand != 1)
            t += QStringLiteral("√%1").arg(u.radicand);
        if (u.piPower == 1)
            t += QStringLiteral("π");
        else if (u.piPower != 0)
            t += QStringLiteral("π^%1").arg(u.piPower);
        parts << t;
    }
    return parts.join(QStringLiteral(" + "));
}

// This can throw through sign when the two values are too close to tell apart.
int compare(const Value& a, const Value& b) { return (a - b).sign(); }

// ---- Parser ----

namespace {

const QChar minusSign(0x2212);
const QChar timesSign(0x00D7);
const QChar divideSign(0x00F7);
const QChar rootSign(0x221A);
const QChar piSign(0x03C0);
const QChar squared(0x00B2);
const QChar cubed(0x00B3);

// Only ASCII letters are variables, so π never becomes one.
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Precedence from lowest to highest: expression (+ −), term (× ÷ and juxtaposition), unary sign,
// power (^), postfix (² ³), primary.
class Parser {
public:
    Parser(const QString& text, const Bindings& vars) : s_(text), vars_(vars) {}

    Value whole()
    {
        Value v = expression();
        skipSpace();
        // The whole text must be read; trailing text such as a second relation sign fails here.
        if (pos_ < s_.size())
            fail(QStringLiteral("unexpected text"));
        return v;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        throw MathError(QStringLiteral("%1 at position %2 of \"%3\"").arg(why).arg(pos_).arg(s_).toStdString());
    }

    void skipSpace()
    {
        // No-break spaces count as space.
        while (pos_ < s_.size() && (s_[pos_] == u' ' || s_[pos_] == QChar(0x00A0)))
            ++pos_;
    }

    QChar peek()
    {
        skipSpace();
        return pos_ < s_.size() ? s_[pos_] : QChar();
    }

    bool startsFactor()
    {
        const QChar c = peek();
        // Decides whether a factor that follows directly multiplies in.
        return c.isDigit() || c == u'(' || c == piSign || c == rootSign || isLetter(c);
    }

    Value expression()
    {
        Value v = term();
        for (;;) {
            const QChar c = peek();
            if (c == u'+') {
                ++pos_;
                v = v + term();
            } else if (c == u'-' || c == minusSign) {
                ++pos_;
                v = v - term();
            } else {
                return v;
            }
        }
    }

    Value term()
    {
        Value v = unary();
        for (;;) {
            const QChar c = peek();
            if (c == u'*' || c == timesSign) {
                ++pos_;
                v = v * unary();
            } else if (c == u'/' || c == divideSign) {
                ++pos_;
                v = v / unary();
            } else if (startsFactor()) {
                // Juxtaposition binds like ×, left to right: "6/2a" reads (6/2)·a = 3a. A '−'
                // never starts a factor, so "2 − 3" stays a subtraction.
                v = v * power();  // juxtaposition: 2a, 3√13, (x + 1)(x − 1)
            } else {
                return v;
            }
        }
    }

    Value unary()
    {
        const QChar c = peek();
        if (c == u'-' || c == minusSign) {
            ++pos_;
            // The sign applies after power, so "−2^2" gives −(2^2) = −4.
            return -unary();
        }
        if (c == u'+') {
            ++pos_;
            return unary();
        }
        return power();
    }

    Value power()
    {
        Value base = postfix();
        if (peek() == u'^') {
            ++pos_;
            // The exponent is read by unary, so "2^−1" works and "2^3^2" is 2^(3^2).
            return base.power(unary());  // right-associative; allows 2^−1
        }
        return base;
    }

    Value postfix()
    {
        Value v = primary();
        for (;;) {
            const QChar c = peek();
            if (c == squared) {
                ++pos_;
                // ² and ³ bind tighter than ^ and a sign: "−3²" is −9.
                v = v * v;
            } else if (c == cubed) {
                ++pos_;
                v = v * v * v;
            } else {
                return v;
            }
        }
    }

    Value primary()
    {
        const QChar c = peek();
        if (c.isDigit())
            return number();
        if (c == u'(') {
            ++pos_;
            Value v = expression();
            if (peek() != u')')
                fail(QStringLiteral("a parenthesis is not closed"));
            ++pos_;
            return v;
        }
        if (c == piSign) {
            ++pos_;
            return Value::pi();
        }
        if (c == rootSign) {
            ++pos_;
            // The root takes only the next primary: "√2π" is √2·π and "√4+5" is 7.
            return primary().sqrt();
        }
        if (isLetter(c))
            return name();
        // fail never returns, so no value is needed after it.
        fail(c.isNull() ? QStringLiteral("the expression ends early") : QStringLiteral("unexpected character"));
    }

    Value number()
    {
        QString digits;
        while (pos_ < s_.size() && s_[pos_].isDigit())
            digits += s_[pos_++];
        // A thousands separator is a comma followed by exactly three digits.
        while (pos_ + 3 < s_.size() && s_[pos_] == u',' && s_[pos_ + 1].isDigit() && s_[pos_ + 2].isDigit() &&
               s_[pos_ + 3].isDigit() && (pos_ + 4 >= s_.size() || !s_[pos_ + 4].isDigit())) {
            digits += s_.mid(pos_ + 1, 3);
            pos_ += 4;
        }
        QString fraction;
        // A point counts only when a digit follows it.
        if (pos_ + 1 < s_.size() && s_[pos_] == u'.' && s_[pos_ + 1].isDigit()) {
            ++pos_;
            while (pos_ < s_.size() && s_[pos_].isDigit())
                fraction += s_[pos_++];
        }
        // At most 17 digits keep both the numerator and the scale below 10^17, inside int64.
        if (digits.size() + fraction.size() > 17)
            fail(QStringLiteral("too many digits"));
        std::int64_t scale = 1;
        for (int i = 0; i < fraction.size(); ++i)
            scale *= 10;
        // "2.25" becomes 225/100, which reduces to 9/4.
        return Value(Rational((digits + fraction).toLongLong(), scale));
    }

    Value name()
    {
        const int start = pos_;
        while (pos_ < s_.size() && isLetter(s_[pos_]))
            ++pos_;
        const QString word = s_.mid(start, pos_ - start);
        static const QStringList functions = {QStringLiteral("gcd"), QStringLiteral("lcm"), QStringLiteral("floor"),
                                              QStringLiteral("median"), QStringLiteral("divisors")};
        // A function name counts only when '(' follows; otherwise its letters are variables.
        if (functions.contains(word) && peek() == u'(')
            return call(word);
        // Otherwise every letter is a variable of its own: xy is x × y.
        pos_ = start + 1;
        const auto it = vars_.find(word.left(1));
        if (it == vars_.end())
            fail(QStringLiteral("no value for %1").arg(word.left(1)));
        return it->second;
    }

    Value call(const QString& f)
    {
        ++pos_;  // (
        std::vector<Value> args{expression()};
        while (peek() == u',') {
            ++pos_;
            args.push_back(expression());
        }
        if (peek() != u')')
            fail(QStringLiteral("the arguments of %1 are not closed").arg(f));
        ++pos_;
        const auto integer = [&](const Value& v) {
            if (!v.isRational() || !v.rational().isInteger())
                fail(QStringLiteral("%1 takes integers").arg(f));
            return v.rational().num();
        };
        if (f == QLatin1String("gcd") || f == QLatin1String("lcm")) {
            std::int64_t r = integer(args[0]);
            for (std::size_t i = 1; i < args.size(); ++i) {
                const std::int64_t a = integer(args[i]);
                // lcm is r / gcd(r, a) × a, the multiplication checked for overflow.
                r = f == QLatin1String("gcd") ? std::gcd(r, a) : checkedMul(r / std::gcd(r, a), a);
            }
            // The result is made non-negative whatever the signs of the arguments.
            return Value(Rational(r < 0 ? -r : r));
        }
        if (f == QLatin1String("floor")) {
            if (args.size() != 1 || !args[0].isRational())
                fail(QStringLiteral("floor takes one rational number"));
            const Rational q = args[0].rational();
            // Integer division truncates toward zero, so a negative non-integer steps down: −7/2
            // gives −3, then −4.
            std::int64_t fl = q.num() / q.den();
            if (q.num() % q.den() != 0 && q.num() < 0)
                --fl;
            return Value(Rational(fl));
        }
        if (f == QLatin1String("median")) {
            // Sorting uses exact comparison, so irrational arguments work too; median(1, 5, 2, 8)
            // sorts to 1, 2, 5, 8 and gives (2 + 5)/2 = 7/2.
            std::sort(args.begin(), args.end(), [](const Value& a, const Value& b) { return compare(a, b) < 0; });
            const std::size_t n = args.size();
            return n % 2 ? args[n / 2] : (args[n / 2 - 1] + args[n / 2]) / Value(Rational(2));
        }
        // divisors
        const std::int64_t n = integer(args[0]);
        // The cap keeps the loop below 10^6 steps.
        if (args.size() != 1 || n < 1 || n > 1'000'000'000'000LL)
            fail(QStringLiteral("divisors takes one positive integer"));
        std::int64_t count = 0;
        // Each divisor d at or below √n pairs with n/d, and a square root is counted once: 36
        // gives 9.
        for (std::int64_t d = 1; d * d <= n; ++d)
            if (n % d == 0)
                count += d * d == n ? 1 : 2;
        return Value(Rational(count));
    }

    const QString s_;
    // A reference, so the Bindings must outlive the parser; evaluate keeps the parser only for the
    // one call.
    const Bindings& vars_;
    int pos_ = 0;
};

}  // namespace

Value evaluate(const QString& text, const Bindings& vars) { return Parser(text, vars).whole(); }

bool holds(const QString& relation, const Bindings& vars)
{
    // The first relation sign outside parentheses splits the two sides.
    static const QStringList signs = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("≤"),
                                      QStringLiteral("≥"),  QStringLiteral("≠"),  QStringLiteral("<"),
                                      QStringLiteral(">"),  QStringLiteral("=")};
    // depth tracks nesting, so signs inside parentheses are ignored.
    int depth = 0;
    for (int i = 0; i < relation.size(); ++i) {
        const QChar c = relation[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (depth != 0)
            continue;
        // Two-character signs come before "<" and ">" in the list, so "<=" is never read as "<"
        // followed by "=".
        for (const QString& sign : signs) {
            if (relation.mid(i, sign.size()) != sign)
                continue;
            // Only the first sign splits: "x + 1 ≤ 2x" with x = 3 compares 4 with 6 and holds,
            // while "1 < x < 3" fails, because evaluate rejects "x < 3" as unexpected text.
            const int order = compare(evaluate(relation.left(i), vars), evaluate(relation.mid(i + sign.size()), vars));
            if (sign == QLatin1String("<"))
                return order < 0;
            if (sign == QLatin1String(">"))
                return order > 0;
            if (sign == QLatin1String("<=") || sign == QStringLiteral("≤"))
                return order <= 0;
            if (sign == QLatin1String(">=") || sign == QStringLiteral("≥"))
                return order >= 0;
            if (sign == QStringLiteral("≠"))
                return order != 0;
            return order == 0;
        }
    }
    // Reached only when no sign appears outside parentheses.
    throw MathError(QStringLiteral("no relation in \"%1\"").arg(relation).toStdString());
}

}  // namespace exact
