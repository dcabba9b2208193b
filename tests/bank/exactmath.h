#pragma once
// Exact arithmetic for checking the keys of the math banks: rationals, and sums of rational
// multiples of √n × π^k, which is every number the items use. Equality is decided exactly
// (the units √n for square-free n times powers of π are linearly independent over the
// rationals); only the order of two values known to differ is read from an approximation, and
// one too close to call is refused rather than guessed.

#include <QString>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

namespace exact {

// Any expression the evaluator cannot take exactly, and any overflow, ends the check with this.
struct MathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Rational {
public:
    Rational(std::int64_t n = 0, std::int64_t d = 1);
    std::int64_t num() const { return num_; }
    std::int64_t den() const { return den_; }
    bool isInteger() const { return den_ == 1; }
    int sign() const { return (num_ > 0) - (num_ < 0); }
    long double approx() const { return static_cast<long double>(num_) / static_cast<long double>(den_); }
    QString toString() const;

    friend Rational operator+(const Rational& a, const Rational& b);
    friend Rational operator-(const Rational& a, const Rational& b);
    friend Rational operator*(const Rational& a, const Rational& b);
    friend Rational operator/(const Rational& a, const Rational& b);
    Rational operator-() const;
    friend bool operator==(const Rational&, const Rational&) = default;

private:
    std::int64_t num_;
    std::int64_t den_;  // > 0, and the fraction is in lowest terms
};

// c × √radicand × π^piPower, with radicand square-free.
struct Unit {
    std::int64_t radicand = 1;
    int piPower = 0;
    auto operator<=>(const Unit&) const = default;
};

class Value {
public:
    Value() = default;  // zero
    Value(const Rational& r);
    static Value pi();

    Value operator+(const Value& o) const;
    Value operator-(const Value& o) const;
    Value operator-() const;
    Value operator*(const Value& o) const;
    // Divides by a single term; a sum such as 1 + √2 as divisor is refused.
    Value operator/(const Value& o) const;
    Value power(const Value& exponent) const;  // an integer exponent only
    Value sqrt() const;                        // of a non-negative rational times an even power of π

    bool isZero() const { return terms_.empty(); }
    bool isRational() const;
    Rational rational() const;  // throws unless isRational()
    int sign() const;           // exact for zero; otherwise from an approximation with a safety margin
    long double approx() const;
    QString toString() const;
    friend bool operator==(const Value&, const Value&) = default;

private:
    std::map<Unit, Rational> terms_;  // no zero coefficients
};

// -1, 0 or 1 as a is less than, equal to or greater than b.
int compare(const Value& a, const Value& b);

using Bindings = std::map<QString, Value>;

// Reads an expression over + − × ÷ * / ^ ² ³ √ π, parentheses, decimal numbers (with thousands
// separated by commas), single-letter variables from `vars`, juxtaposition as multiplication
// (2a, 3√13, (x + 1)(x − 1)) and the functions gcd, lcm, floor, median and divisors (the number
// of positive divisors). The whole text must be one expression.
Value evaluate(const QString& text, const Bindings& vars = {});

// Reads "expression relation expression" with one of = ≠ < > ≤ ≥ (or <= >=) and says whether it
// holds.
bool holds(const QString& relation, const Bindings& vars = {});

}  // namespace exact
