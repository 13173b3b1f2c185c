#include "cli/cli_core.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "cli/messages.h"
#include "model/textinput.h"

namespace qvcli {
namespace {

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text without its spaces and one leading '+', or nothing where a second
// sign follows ("+-1") or nothing is left.
std::optional<std::string_view> NumberText(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    return text;
}

// A non-negative double as M * 10^E with M the digits of its shortest
// round-trip text: the decimal that the user typed, for any input of up to
// 15 significant digits.
struct Decimal {
    long long Mantissa = 0;
    int Exponent = 0;
};

Decimal ToDecimal(double v)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Decimal d;
    int digits = 0;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') {
            d.Mantissa = d.Mantissa * 10 + (c - '0');
            ++digits;
        }
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    d.Exponent = exponent - (digits - 1);
    if (d.Mantissa == 0)
        d.Exponent = std::numeric_limits<int>::max(); // zero fits any scale
    while (d.Mantissa != 0 && d.Mantissa % 10 == 0) {
        d.Mantissa /= 10;
        ++d.Exponent;
    }
    return d;
}

// M * 10^(from - to) for to <= from, or nothing on overflow.
std::optional<long long> Rescale(const Decimal& d, int to)
{
    if (d.Mantissa == 0)
        return 0;
    long long m = d.Mantissa;
    for (int k = d.Exponent; k > to; --k)
        if (__builtin_mul_overflow(m, 10LL, &m))
            return std::nullopt;
    return m;
}

// The double nearest to m * 10^e.
double NearestDouble(long long m, int e)
{
    static constexpr double kExactPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Both operands exact, so one correctly rounded operation gives the
    // nearest double; other cases take the general conversion.
    if (m <= (1LL << 53) && e >= -22 && e <= 22) {
        const double mantissa = static_cast<double>(m);
        return e >= 0 ? mantissa * kExactPowers[e] : mantissa / kExactPowers[-e];
    }
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, "%llde%d", m, e);
    double v = 0;
    std::from_chars(buffer, buffer + n, v);
    return v;
}

std::string TooMany(double step)
{
    return ValueMessage("--step", FormatNumber(step),
        "the sweep would have more than " + std::to_string(kMaxSweepPoints) + " points");
}

} // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    const std::optional<std::string_view> number = NumberText(text);
    if (!number)
        return std::nullopt;
    double v = 0;
    const auto [end, ec]
        = std::from_chars(number->data(), number->data() + number->size(), v, std::chars_format::general);
    if (end != number->data() + number->size())
        return std::nullopt;
    // Too small for a double: it rounds to 0, as the nearest double is.
    if (ec == std::errc::result_out_of_range && p676detail::TinyMagnitude(*number))
        return 0.0;
    if (ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v == 0 ? 0.0 : v; // -0 is 0: no result of the tool is a signed zero from its input
}

bool Underflows(std::string_view text)
{
    const std::optional<std::string_view> number = NumberText(text);
    if (!number)
        return false;
    double v = 0;
    const auto [end, ec]
        = std::from_chars(number->data(), number->data() + number->size(), v, std::chars_format::general);
    return end == number->data() + number->size() && ec == std::errc::result_out_of_range
        && p676detail::TinyMagnitude(*number);
}

bool LooksLikeNumber(std::string_view text)
{
    const std::optional<std::string_view> number = NumberText(text);
    if (!number)
        return false;
    double v = 0;
    const auto [end, ec]
        = std::from_chars(number->data(), number->data() + number->size(), v, std::chars_format::general);
    // Out of range ("1e999") is still a number, only not a finite one.
    return (ec == std::errc() || ec == std::errc::result_out_of_range)
        && end == number->data() + number->size();
}

void AppendNumber(std::string& out, double v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

void AppendNumber(std::string& out, double v, int Digits)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, Digits);
    out.append(buffer, result.ptr);
}

std::string FormatNumber(double v)
{
    std::string s;
    AppendNumber(s, v);
    return s;
}

// Control characters written as escapes: a message stays on one line, and
// the terminal is not driven by what a file holds.
std::string EscapeControls(std::string_view text)
{
    return p676detail::EscapeControls(text);
}

std::string Echo(std::string_view text)
{
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest)
        return "'" + EscapeControls(text) + "'";
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // back to the first byte of a UTF-8 character
    return "'" + EscapeControls(text.substr(0, cut)) + "\u2026' (" + std::to_string(text.size()) + " bytes)";
}

std::string NameForMessage(std::string_view name)
{
    const bool plain = name.size() <= 40 && std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    return plain ? std::string(name) : Echo(name);
}

const char* AllowedRange(Quantity q)
{
    switch (q) {
    case Quantity::Frequency: return "0 GHz and above";
    case Quantity::Pressure: return "above 0 hPa";
    case Quantity::Temperature: return "above -273.15 \u00B0C";
    case Quantity::Density: return "0 g/m\u00B3 and above";
    }
    return "";
}

bool InRange(Quantity q, double v)
{
    if (!std::isfinite(v))
        return false;
    switch (q) {
    case Quantity::Frequency:
    case Quantity::Density: return v >= 0;
    case Quantity::Pressure: return v > 0;
    case Quantity::Temperature: return v > -273.15;
    }
    return false;
}

std::string OutOfRange(std::string_view name, Quantity q, std::string_view shown)
{
    return ValueMessage(name, shown, std::string("out of range (allowed: ") + AllowedRange(q) + ")");
}

std::optional<std::string> CheckRange(std::string_view name, Quantity q, double v)
{
    if (InRange(q, v))
        return std::nullopt;
    return OutOfRange(name, q, FormatNumber(v));
}

std::optional<std::string> CheckRange(std::string_view name, Quantity q, double v, std::string_view text)
{
    if (InRange(q, v))
        return std::nullopt;
    if (Underflows(text))
        return ValueMessage(name, Echo(Trim(text)),
            std::string("too small to represent (it underflows to 0), and 0 is out of range (allowed: ")
                + AllowedRange(q) + ")");
    return OutOfRange(name, q, FormatNumber(v));
}

SweepPlan::SweepPlan(const SweepRequest& sweep) : FSweep(sweep)
{
    if (sweep.Step.has_value() == sweep.Points.has_value())
        throw UsageError("give either --step or --points");
    for (const auto& [name, value] : {std::pair{"--from", sweep.From}, std::pair{"--to", sweep.To}})
        if (const auto problem = CheckRange(name, Quantity::Frequency, value))
            throw UsageError(*problem);
    if (sweep.To < sweep.From)
        throw UsageError(ValueMessage("--to", FormatNumber(sweep.To),
            "below --from " + FormatNumber(sweep.From) + " (allowed: --from and above)"));
    // One frequency is --from; a different --to would be ignored.
    if (sweep.Points && *sweep.Points == 1 && sweep.To != sweep.From)
        throw UsageError(ValueMessage("--to", FormatNumber(sweep.To),
            "not used: --points 1 is the one frequency --from " + FormatNumber(sweep.From)
                + " (give --to equal to --from, or --points 2 or more)"));
    if (sweep.Log && !(sweep.From > 0))
        throw UsageError(ValueMessage(
            "--from", FormatNumber(sweep.From), "out of range for --log (allowed: above 0 GHz)"));
    if (sweep.Log && !std::isfinite(sweep.To / sweep.From))
        throw UsageError(ValueMessage(
            "--to", FormatNumber(sweep.To), "--to / --from overflows: too wide for a logarithmic sweep"));

    if (sweep.Points) {
        const long long n = *sweep.Points;
        if (n < 1 || n > kMaxSweepPoints)
            throw UsageError(ValueMessage("--points", std::to_string(n),
                "out of range (allowed: 1 to " + std::to_string(kMaxSweepPoints) + ")"));
        FKind = sweep.Log ? Kind::LogPoints : Kind::Points;
        FCount = static_cast<std::size_t>(n);
        return;
    }

    const double step = *sweep.Step;
    if (sweep.Log) {
        if (!(step > 1))
            throw UsageError(ValueMessage(
                "--step", FormatNumber(step), "out of range (allowed with --log: a factor above 1)"));
        // Counts that come within this fraction of a whole step of the end include it.
        const double count = std::floor(std::log(sweep.To / sweep.From) / std::log(step) + 1e-9) + 1;
        if (!(count <= static_cast<double>(kMaxSweepPoints)))
            throw UsageError(TooMany(step));
        FKind = Kind::LogStep;
        FCount = static_cast<std::size_t>(count);
        return;
    }
    if (!(step > 0))
        throw UsageError(ValueMessage("--step", FormatNumber(step), "out of range (allowed: above 0 GHz)"));

    // In decimal, From + i * Step is exact and the count needs no slack.
    const Decimal from = ToDecimal(sweep.From), to = ToDecimal(sweep.To), increment = ToDecimal(step);
    const int exponent = std::min({from.Exponent, to.Exponent, increment.Exponent});
    const std::optional<long long> start = Rescale(from, exponent), end = Rescale(to, exponent),
                                   each = Rescale(increment, exponent);
    if (start && end && each) {
        const long long count = (*end - *start) / *each + 1;
        if (count > kMaxSweepPoints)
            throw UsageError(TooMany(step));
        FKind = Kind::DecimalStep;
        FCount = static_cast<std::size_t>(count);
        FStart = *start;
        FIncrement = *each;
        FExponent = exponent;
        return;
    }
    // Decimals too far apart for 63 bits (1e-30 steps to 1e10): doubles.
    const double count = std::floor((sweep.To - sweep.From) / step + 1e-9) + 1;
    if (!(count <= static_cast<double>(kMaxSweepPoints)))
        throw UsageError(TooMany(step));
    FKind = Kind::Step;
    FCount = static_cast<std::size_t>(count);
}

double SweepPlan::operator[](std::size_t i) const
{
    const double x = static_cast<double>(i);
    const bool last = i + 1 == FCount;
    switch (FKind) {
    case Kind::Points:
    case Kind::LogPoints: {
        // Both ends exactly as given, whatever the rounding in between.
        if (i == 0)
            return FSweep.From;
        if (last)
            return FSweep.To;
        const double fraction = x / static_cast<double>(FCount - 1);
        if (FKind == Kind::LogPoints) // From * ratio^x keeps round values round (1 to 100 in 3 points: 10)
            return FSweep.From * std::pow(FSweep.To / FSweep.From, fraction);
        return FSweep.From + (FSweep.To - FSweep.From) * fraction;
    }
    case Kind::DecimalStep: return NearestDouble(FStart + static_cast<long long>(i) * FIncrement, FExponent);
    case Kind::Step:
    case Kind::LogStep: {
        const double f = FKind == Kind::LogStep ? FSweep.From * std::pow(*FSweep.Step, x)
                                                : FSweep.From + x * *FSweep.Step;
        // A last point that overshoots the end only by rounding is the end.
        return last && f > FSweep.To ? FSweep.To : f;
    }
    }
    return 0;
}

std::string UndefinedFrequencyWarning(std::string_view name, double f)
{
    return ValueMessage(name, FormatNumber(f),
        "outside 1 to 1000 GHz, where the line-by-line method is defined (computed all the same)");
}

std::string UndefinedFrequenciesWarning(std::size_t Count, std::size_t Total, std::string_view Items)
{
    return std::to_string(Count) + " of " + std::to_string(Total) + " " + std::string(Items)
        + " outside 1 to 1000 GHz, where the line-by-line method is defined (computed all the same)";
}

std::vector<double> SweepFrequencies(const SweepRequest& sweep)
{
    const SweepPlan plan(sweep);
    std::vector<double> f(plan.Size());
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = plan[i];
    return f;
}

} // namespace qvcli
