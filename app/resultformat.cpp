#include "resultformat.h"

#include "controls/numedit/numformat.h"

#include <algorithm>
#include <cmath>

std::string FormatResult(double v, char sep)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";

    const Numedit::Decimal exact = Numedit::ExactDecimal(v);
    // Digits up to the third decimal, but never more than seven.
    const Numedit::Decimal r = Numedit::RoundSignificant(exact, std::min(7, exact.exp10 + 4));

    if (!r.isZero() && r.exp10 >= 7) {
        std::string out;
        if (r.negative)
            out.push_back('-');
        out.push_back(r.digits[0]);
        if (r.digits.size() > 1) {
            out.push_back(sep);
            out.append(r.digits, 1, std::string::npos);
        }
        out.push_back('E');
        out += std::to_string(r.exp10);
        return out;
    }
    // Places beyond the kept digits are zeros; zero has no sign.
    return Numedit::FixedText(r, 3, sep);
}
