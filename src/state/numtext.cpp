#include "numtext.h"

#include <charconv>
#include <cmath>

QString numText(double value)
{
    if (value == 0)
        return QStringLiteral("0");  // also -0.0, which would otherwise print as "-0"
    // %.15g semantics without the C library's locale: std::to_chars never uses a comma.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString str(double value)
{
    return std::signbit(value) && value != 0 ? numText(value) : QLatin1Char(' ') + numText(value);
}
