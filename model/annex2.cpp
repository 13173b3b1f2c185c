// The approximate slant-path method (P.676-13 Annex 2) and its coefficient
// tables.

#include "model/annex2.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/oxygenheightcoefficients.h"
#include "model/fpenv.h"
#include "model/messagenumber.h"
#include "model/p676.h"

namespace {

// Measured values in the error texts below go through this helper, so they are formatted alike.
std::string Number(double v)
{
    return p676detail::GeneralNumber(v, 10);
}

void CheckFrequency(double f)
{
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too. The range checks further down keep the same form.
    if (!(f >= 1.0 && f <= 350.0))
        throw Annex2ArgumentError(Annex2Argument::Frequency,
            "frequency " + Number(f) + " GHz is outside 1 to 350 GHz, where the approximate method holds");
}

// Refused rather than clamped: 1 / sin(elevation) makes the method wrong
// near the horizon.
void CheckElevation(double elevation)
{
    // Both ends are allowed. At 5 degrees the path factor 1 / sin is already about 11.5; at 90
    // degrees it is 1.
    if (!(elevation >= 5.0 && elevation <= 90.0))
        throw Annex2ArgumentError(Annex2Argument::Elevation,
            "elevation " + Number(elevation)
                + " degrees is outside 5 to 90 degrees, where the approximate method holds (use the layered"
                  " slant path below 5 degrees)");
}

// The argument "which" labels the state in messages: "mean" gives "pressure of the mean surface
// state ...", and an empty string leaves the label out. It must not be null, since its first
// character is read.
void CheckSurface(const SurfaceState& s, const char* which)
{
    const std::string of = which[0] ? std::string(" of the ") + which + " surface state" : std::string();
    if (!(s.Pressure > 0.0 && std::isfinite(s.Pressure)))
        throw Annex2ArgumentError(Annex2Argument::Pressure,
            "pressure" + of + " " + Number(s.Pressure) + " hPa: it must be above 0");
    if (!(s.Temperature > -273.15 && std::isfinite(s.Temperature)))
        throw Annex2ArgumentError(Annex2Argument::Temperature,
            "temperature" + of + " " + Number(s.Temperature) + " degrees C: it must be above -273.15");
    if (!(s.WaterVapourDensity >= 0.0 && std::isfinite(s.WaterVapourDensity)))
        throw Annex2ArgumentError(Annex2Argument::WaterVapourDensity,
            "water-vapour density" + of + " " + Number(s.WaterVapourDensity) + " g/m3: it must be 0 or more");
    // Vapour pressure in hPa from density and absolute temperature: 7.5 g/m3 at 15 degrees C gives
    // 7.5 * 288.15 / 216.7, about 9.97 hPa. It comes after the single-value checks, so its inputs
    // are finite and not negative. A product that overflows to infinity also fails the test below.
    const double e = s.WaterVapourDensity * (s.Temperature + 273.15) / 216.7;
    if (!(e < s.Pressure))
        throw Annex2ArgumentError(Annex2Argument::WaterVapourDensity,
            "water-vapour density" + of + " " + Number(s.WaterVapourDensity)
                + " g/m3: its vapour pressure is not below the pressure");
}

// Takes degrees. Callers divide by the result, so the elevation must have passed CheckElevation
// first.
double SinElevation(double elevation)
{
    return std::sin(elevation * (std::numbers::pi / 180.0));
}

// gamma_o (oxygen lines and dry continuum) and gamma_w of Annex 1 at the
// surface, dB/km.
struct SurfaceGammas {
    double Oxygen, Water;
};

SurfaceGammas Gammas(Edition which, double f, const SurfaceState& s)
{
    double dry, oxygen, water;
    // The last three arguments are outputs, which is why they are declared without values.
    GaseousAttenuation(which, f, s.Pressure, s.Temperature, s.WaterVapourDensity, dry, oxygen, water);
    return {dry + oxygen, water};
}

double OxygenHeight(double f, const SurfaceState& s)
{
    const OxygenHeightCoefficients c = Annex2OxygenCoefficients(f);
    // The fit takes kelvin, while the state holds degrees C. Here B goes with temperature, C with
    // pressure and D with density, so these coefficients cannot be swapped with those of the
    // water-vapour content formula.
    return c.A + c.B * (s.Temperature + 273.15) + c.C * s.Pressure + c.D * s.WaterVapourDensity;
}

// The slant value comes first, the zenith value second. A zenith attenuation of 0.2 dB at 30
// degrees gives {0.4, 0.2}, since sin 30 is 0.5.
Annex2Attenuation FromZenith(double zenith, double elevation)
{
    return {zenith / SinElevation(elevation), zenith};
}

// One line of a coefficient file: its numbers, split at blanks and commas.
bool ParseNumbers(std::string_view line, std::vector<double>& out)
{
    // The caller reuses one vector for all lines, so numbers from the line before must go. After a
    // false return it holds just the numbers ahead of the bad one.
    out.clear();
    std::size_t i = 0;
    // A run of separators counts as one, so "1,,2" yields two numbers and no empty field. '\r' is
    // included because the file is read in binary mode and CRLF lines keep it.
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && separator(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::size_t j = i;
        while (j < line.size() && !separator(line[j]))
            ++j;
        const char* first = line.data() + i;
        const char* last = line.data() + j;
        // std::from_chars does not accept a leading plus sign.
        if (*first == '+')
            ++first;
        double v;
        const auto [end, ec] = std::from_chars(first, last, v);
        // The end test refuses a number with text stuck to it, such as "1.5GHz". The finite test
        // is needed because from_chars reads "nan" and "inf" without an error.
        if (ec != std::errc() || end != last || !std::isfinite(v))
            return false;
        out.push_back(v);
        i = j;
    }
    // A blank line also ends here, with an empty result; the caller tells it apart by that.
    return true;
}

} // namespace

const char* Annex2ArgumentName(Annex2Argument Which) noexcept
{
    switch (Which) {
    case Annex2Argument::Frequency: return "frequency";
    case Annex2Argument::Elevation: return "elevation";
    case Annex2Argument::Pressure: return "pressure";
    case Annex2Argument::Temperature: return "temperature";
    case Annex2Argument::WaterVapourDensity: return "water-vapour density";
    case Annex2Argument::WaterVapourContent: return "water-vapour content";
    case Annex2Argument::Probability: return "probability";
    case Annex2Argument::WeibullScale: return "Weibull scale";
    case Annex2Argument::WeibullShape: return "Weibull shape";
    }
    // Reached only for a value that is none of the cases above; the result is then an empty
    // string, not null.
    return "";
}

DataFileError::DataFileError(const std::filesystem::path& File, int Line, const std::string& What)
    : std::runtime_error(
        File.string() + (Line > 0 ? ", line " + std::to_string(Line) : std::string()) + ": " + What),
      FFile(File),
      FLine(Line)
{}

Annex2CoefficientTable::Annex2CoefficientTable(std::vector<Row> Rows) : FRows(std::move(Rows))
{
    // The body checks FRows, because Rows has already been moved from. At() interpolates between
    // two neighbouring rows, hence the minimum of two.
    if (FRows.size() < 2)
        throw std::invalid_argument("a coefficient table needs at least two rows");
    // Strict increase keeps the divisor in At() above zero and the binary search valid. A NaN
    // frequency fails the comparison too.
    for (std::size_t i = 1; i < FRows.size(); ++i)
        if (!(FRows[i].F > FRows[i - 1].F))
            throw std::invalid_argument("the frequencies of a coefficient table must increase");
}

namespace {

// The rows of a coefficient file, with the lines that hold its first and its
// last row, so that a table that starts or stops where it should not can be
// reported where it does.
struct CoefficientRows {
    std::vector<Annex2CoefficientTable::Row> Rows;
    int FirstLine = 0;
    int LastLine = 0;
};

// Stops at the first bad line and throws with its number, so a caller gets either all rows or
// none.
CoefficientRows ReadCoefficientRows(const std::filesystem::path& File)
{
    std::ifstream in(File, std::ios::binary);
    if (!in)
        throw DataFileError(File, 0, "cannot be opened");
    CoefficientRows read;
    std::vector<Annex2CoefficientTable::Row>& rows = read.Rows;
    std::vector<double> numbers;
    std::string line;
    int number = 0;
    bool first = true;
    while (std::getline(in, line)) {
        // Header and blank lines count as well, so the number matches what an editor shows.
        ++number;
        if (!ParseNumbers(line, numbers)) {
            // A first line that is not numbers is a header.
            if (first) {
                // Blank lines leave this flag alone, so a header may follow them; a second line of
                // text is an error.
                first = false;
                continue;
            }
            throw DataFileError(File, number, "not a line of numbers");
        }
        if (numbers.empty())
            continue;
        first = false;
        if (numbers.size() != 5)
            throw DataFileError(File, number,
                "holds " + std::to_string(numbers.size())
                    + " numbers; each line holds five (frequency and four coefficients)");
        // The table's constructor tests the order again, but only here is the line number known.
        if (!rows.empty() && !(numbers[0] > rows.back().F))
            throw DataFileError(File, number,
                "frequency " + Number(numbers[0]) + " GHz does not increase on " + Number(rows.back().F)
                    + " GHz");
        rows.push_back({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]});
        if (rows.size() == 1)
            read.FirstLine = number;
        read.LastLine = number;
    }
    // getline stops both at the end of the file and on a read error; without this test a partly
    // read file would pass as complete.
    if (in.bad())
        throw DataFileError(File, number, "cannot be read");
    // For an empty file the number is still 0, so the message names no line.
    if (rows.size() < 2)
        throw DataFileError(File, number, "holds fewer than two rows of coefficients");
    return read;
}

} // namespace

// Accepts any frequency span; At() later refuses frequencies outside it.
Annex2CoefficientTable Annex2CoefficientTable::Load(const std::filesystem::path& File)
{
    return Annex2CoefficientTable(ReadCoefficientRows(File).Rows);
}

Annex2CoefficientTable::Row Annex2CoefficientTable::At(double Frequency) const
{
    const double f = Frequency;
    if (!(f >= FRows.front().F && f <= FRows.back().F))
        throw Annex2ArgumentError(Annex2Argument::Frequency,
            "frequency " + Number(f) + " GHz is outside the coefficient table's " + Number(FRows.front().F)
                + " to " + Number(FRows.back().F) + " GHz");
    // The first row above f: so a row's own frequency takes that row as
    // the lower end, and returns it exactly.
    const auto above
        = std::upper_bound(FRows.begin(), FRows.end(), f, [](double x, const Row& r) { return x < r.F; });
    // With the range checked, this happens only when f equals the last frequency. Likewise f is
    // not below the first row, so "above - 1" is always a valid row.
    if (above == FRows.end())
        return FRows.back();
    const Row& lo = *(above - 1);
    const Row& hi = *above;
    // At 60.5 between rows at 60 and 62, t is 0.25, so values of 2 and 4 give 2.5.
    const double t = (f - lo.F) / (hi.F - lo.F);
    return {f, lo.A + (hi.A - lo.A) * t, lo.B + (hi.B - lo.B) * t, lo.C + (hi.C - lo.C) * t,
        lo.D + (hi.D - lo.D) * t};
}

Annex2CoefficientTable LoadAnnex2WaterVapourTable(const std::filesystem::path& File)
{
    CoefficientRows read = ReadCoefficientRows(File);
    const auto& rows = read.Rows;
    // Exact comparison works because 1 and 350 have exact double values. A damaged first row is
    // skipped as a header by the reader, and the missing 1 GHz start is noticed here.
    if (rows.front().F != 1.0 || rows.back().F != 350.0)
        throw DataFileError(File, rows.front().F != 1.0 ? read.FirstLine : read.LastLine,
            "runs from " + Number(rows.front().F) + " to " + Number(rows.back().F)
                + " GHz, where the Part 2 coefficients run from 1 to 350 GHz (is the file cut short?)");
    // "rows" refers into "read", so it must not be used after this move.
    return Annex2CoefficientTable(std::move(read.Rows));
}

const Annex2CoefficientTable& Annex2OxygenTable()
{
    // Built once, on the first call, with thread-safe initialisation; the returned reference stays
    // valid until static objects are destroyed at exit.
    static const Annex2CoefficientTable table = [] {
        std::vector<Annex2CoefficientTable::Row> rows;
        rows.reserve(std::size(p676detail::kAnnex2Part1));
        for (const p676detail::Annex2Part1Row& r : p676detail::kAnnex2Part1)
            rows.push_back({r.F, r.A, r.B, r.C, r.D});
        return Annex2CoefficientTable(std::move(rows));
    }();
    return table;
}

OxygenHeightCoefficients Annex2OxygenCoefficients(double Frequency)
{
    p676detail::HeldEnvironment held;
    // Comes before the lookup so that the error states the method's range, not the table's.
    CheckFrequency(Frequency);
    const Annex2CoefficientTable::Row r = Annex2OxygenTable().At(Frequency);
    return {r.A, r.B, r.C, r.D};
}

Annex2Attenuation Annex2Oxygen(Edition Which, double Frequency, double Elevation, const SurfaceState& Surface)
{
    return Annex2OxygenStatistical(Which, Frequency, Elevation, Surface, Surface);
}

Annex2Attenuation Annex2OxygenStatistical(
    Edition Which, double Frequency, double Elevation, const SurfaceState& Mean, const SurfaceState& Exceeded)
{
    p676detail::HeldEnvironment held;
    CheckFrequency(Frequency);
    CheckElevation(Elevation);
    // Compares addresses, not values: Annex2Oxygen passes one object twice and gets unlabelled
    // messages and a single check. Two separate but equal states are still labelled "mean" and
    // "exceeded".
    const bool same = &Mean == &Exceeded;
    CheckSurface(Mean, same ? "" : "mean");
    if (!same)
        CheckSurface(Exceeded, "exceeded");
    // The specific attenuation comes from the mean state, while the equivalent height below uses
    // the exceeded one; swapping them changes the result.
    const double gamma = Gammas(Which, Frequency, Mean).Oxygen;
    return FromZenith(gamma * OxygenHeight(Frequency, Exceeded), Elevation);
}

double Annex2WaterVapourHeight(double Frequency)
{
    p676detail::HeldEnvironment held;
    CheckFrequency(Frequency);
    const double f = Frequency;
    // Table 4: line frequencies f_i (GHz), a_i (km GHz^2), b_i (GHz^2).
    struct Term {
        double F, A, B;
    };
    constexpr Term kTerms[]
        = {{22.235080, 2.6846, 2.7649}, {183.310087, 5.8905, 4.9219}, {325.152888, 2.9810, 3.0748}};
    double h = 5.6585e-5 * f + 1.8348;
    // Each term peaks at A / B on its line and fades with distance. At 22.23508 GHz the first adds
    // about 0.97 km to a base of 1.836 km, for about 2.81 km in all. B is positive, so the divisor
    // never reaches zero.
    for (const Term& t : kTerms)
        h += t.A / ((f - t.F) * (f - t.F) + t.B);
    return h;
}

Annex2Attenuation Annex2WaterVapour(
    Edition Which, double Frequency, double Elevation, const SurfaceState& Surface)
{
    p676detail::HeldEnvironment held;
    CheckFrequency(Frequency);
    CheckElevation(Elevation);
    CheckSurface(Surface, "");
    const double gamma = Gammas(Which, Frequency, Surface).Water;
    return FromZenith(gamma * Annex2WaterVapourHeight(Frequency), Elevation);
}

Annex2Attenuation Annex2WaterVapourFromContent(const Annex2CoefficientTable& Part2, double Frequency,
    double Elevation, const SurfaceState& Surface, double Content)
{
    p676detail::HeldEnvironment held;
    CheckFrequency(Frequency);
    CheckElevation(Elevation);
    CheckSurface(Surface, "");
    if (!(Content >= 0.0 && std::isfinite(Content)))
        throw Annex2ArgumentError(Annex2Argument::WaterVapourContent,
            "water-vapour content " + Number(Content) + " kg/m2: it must be 0 or more");
    // Part2 may cover less than 1 to 350 GHz, so At() can still refuse a frequency that passed the
    // check above.
    const Annex2CoefficientTable::Row c = Part2.At(Frequency);
    // b_V goes with the density and d_V with the pressure (the other way
    // round from h_o).
    const double kv = c.A + c.B * Surface.WaterVapourDensity + c.C * (Surface.Temperature + 273.15)
        + c.D * Surface.Pressure;
    // The surface state only sets the coefficient kv; the zenith attenuation is proportional to
    // the content, and zero content gives zero.
    return FromZenith(kv * Content, Elevation);
}

double Annex2WeibullContent(double Scale, double Shape, double Probability)
{
    p676detail::HeldEnvironment held;
    if (!(Scale >= 0.0 && std::isfinite(Scale)))
        throw Annex2ArgumentError(
            Annex2Argument::WeibullScale, "Weibull scale " + Number(Scale) + " kg/m2: it must be 0 or more");
    if (!(Shape > 0.0 && std::isfinite(Shape)))
        throw Annex2ArgumentError(
            Annex2Argument::WeibullShape, "Weibull shape " + Number(Shape) + ": it must be above 0");
    // Both ends are excluded: the logarithm has no finite value at 0, and at 100 it is zero.
    if (!(Probability > 0.0 && Probability < 100.0))
        throw Annex2ArgumentError(Annex2Argument::Probability,
            "probability " + Number(Probability) + " %: it must be above 0 and below 100");
    // Solves P / 100 = exp(-(x / Scale)^Shape) for x, the content exceeded for that percentage.
    // Scale 20, shape 2 and 1 % give 20 * sqrt(4.605), about 42.9 kg/m2; a smaller percentage
    // gives a larger content.
    return Scale * std::pow(-std::log(Probability / 100.0), 1.0 / Shape);
}
