// The edit field's number syntax and display format on arbitrary input.
//
// Properties (the run aborts when one breaks):
//  1. Any bytes, with '.' or ',' as the separator, parse without a fault; a
//     text that parses gives a finite long double.
//  2. Storing a parsed value as a double gives a finite double, or throws
//     std::overflow_error exactly when the value lies beyond the double range.
//  3. Every text FormatValue writes for a finite double (decimals 0..15),
//     and every text of FormatInteger and FormatGeneral15, parses back to a
//     value within half a unit of the text's last digit of the double
//     formatted; UsesScientific says whether the text has an exponent; a text
//     that reads as zero carries no minus sign.
//  4. Non-finite values are formatted without a fault.

#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "controls/numedit/numformat.h"
#include "fuzz/check.h"

namespace {

// The place of a formatted text's last digit, as a power of ten, read from
// the text itself: digits after the separator lower it, the exponent moves it.
int LastDigitPlace(const std::string& text, char sep)
{
    int place = 0;
    std::size_t i = 0;
    bool afterSeparator = false;
    for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
        if (text[i] == sep)
            afterSeparator = true;
        else if (afterSeparator && text[i] >= '0' && text[i] <= '9')
            --place;
    }
    if (i < text.size())
        place += std::stoi(text.substr(i + 1));
    return place;
}

void CheckParsesBack(const std::string& text, double v, char sep, const char* what)
{
    const auto parsed = Numedit::ParseNumber(text, sep);
    FUZZ_REQUIRE(parsed.has_value(), "%s wrote \"%s\" for %a, which does not parse", what, text.c_str(), v);
    const long double unit = std::pow(10.0L, LastDigitPlace(text, sep));
    const long double difference = std::fabs(*parsed - static_cast<long double>(v));
    // Half a unit, widened by the rounding of pow and of the parse itself.
    const long double bound = 0.5L * unit * (1.0L + 1e-15L) + 4.0L * LDBL_EPSILON * std::fabs(*parsed);
    FUZZ_REQUIRE(difference <= bound, "%s wrote \"%s\" for %a: off by %Lg, more than half of %Lg", what,
        text.c_str(), v, difference, unit);
    if (*parsed == 0.0L)
        FUZZ_REQUIRE(text.find('-') == std::string::npos || text.find('-') > text.find_first_of("Ee"),
            "%s wrote \"%s\" (a negative zero) for %a", what, text.c_str(), v);
}

void CheckParse(std::string_view text, char sep)
{
    const auto parsed = Numedit::ParseNumber(text, sep);
    if (!parsed)
        return;
    FUZZ_REQUIRE(std::isfinite(*parsed), "\"%.*s\" parsed to a non-finite %Lg", static_cast<int>(text.size()),
        text.data(), *parsed);
    try {
        const double d = Numedit::StoreAsDouble(*parsed);
        FUZZ_REQUIRE(std::isfinite(d), "%Lg stored as the non-finite %g", *parsed, d);
    } catch (const std::overflow_error&) {
        FUZZ_REQUIRE(
            std::fabs(*parsed) > static_cast<long double>(DBL_MAX), "%Lg refused as an overflow", *parsed);
    }
}

void CheckFormat(double v, int decimals, char sep)
{
    const std::string text = Numedit::FormatValue(v, decimals, sep);
    if (!std::isfinite(v))
        return;
    CheckParsesBack(text, v, sep, "FormatValue");
    // The scientific form always signs its exponent; the general notation
    // (two decimals or more) also writes an exponent for small or long
    // values, with a sign only when negative.
    const bool signedExponent = text.find("E+") != std::string::npos || text.find("E-") != std::string::npos;
    if (Numedit::UsesScientific(v))
        FUZZ_REQUIRE(signedExponent, "FormatValue wrote \"%s\" for %a, scientific", text.c_str(), v);
    else if (text.find('E') != std::string::npos)
        FUZZ_REQUIRE(
            decimals >= 2, "FormatValue wrote \"%s\" for %a with %d decimals", text.c_str(), v, decimals);
    CheckParsesBack(Numedit::FormatGeneral15(v, sep), v, sep, "FormatGeneral15");
    // FormatInteger serves values that fit an integer text; beyond 1e300 the
    // text is still exact, so the check holds everywhere.
    CheckParsesBack(Numedit::FormatInteger(v), v, '.', "FormatInteger");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const char sep = in.ConsumeBool() ? ',' : '.';
    const int decimals = in.ConsumeIntegralInRange(0, 15);
    double v = 0;
    if (in.remaining_bytes() >= sizeof v) {
        const auto bits = in.ConsumeIntegral<std::uint64_t>();
        std::memcpy(&v, &bits, sizeof v);
    }
    CheckFormat(v, decimals, sep);
    const std::string text = in.ConsumeRemainingBytesAsString();
    CheckParse(text, sep);
    CheckParse(text, sep == '.' ? ',' : '.');
    // The text read as a value also goes round the format.
    if (const auto parsed = Numedit::ParseNumber(text, sep)) {
        if (std::fabs(*parsed) <= static_cast<long double>(DBL_MAX))
            CheckFormat(static_cast<double>(*parsed), decimals, sep);
    }
    return 0;
}
