#include "resultformat.h"

#include "text/decimal.h"

#include <algorithm>
#include <cmath>

std::string FormatResult(double v, char sep)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";

    const qv::text::Decimal exact = qv::text::ExactDecimal(v);
    // Digits up to the third decimal, but never more than seven.
    const qv::text::Decimal r = qv::text::RoundSignificant(exact, std::min(7, exact.Exp10 + 4));

    if (!r.IsZero() && r.Exp10 >= 7)
        return qv::text::ExponentText(r, sep);
    // Places beyond the kept digits are zeros; zero has no sign.
    return qv::text::FixedText(r, 3, sep);
}
