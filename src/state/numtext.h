#pragma once
// Numbers as the program shows them. Two forms exist and captions depend on the difference:
//  - str(): the number-to-text form, one leading blank for a number that is not negative
//    (" 5", " 29", "-3");
//  - numText(): a number joined directly to text, its shortest decimal form of at most 15
//    significant digits with no blank (30, 1.3; 14 x 0.1 shows as 1.4).
// Both ignore the user's locale: the decimal separator is always a period.

#include <QString>

#include <optional>

QString numText(double value);
QString str(double value);

// An empty value joins as nothing.
template <typename T>
QString numText(const std::optional<T>& value)
{
    return value ? numText(static_cast<double>(*value)) : QString();
}
