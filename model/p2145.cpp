// P.2145 maps: reading, caching, and the value at a station.

#include "model/p2145.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "model/fpenv.h"
#include "model/messagenumber.h"

namespace {

// Ten significant digits for the error messages below, with trailing zeros dropped: 90.5 is
// written "90.5".
std::string Number(double v)
{
    return p676detail::GeneralNumber(v, 10);
}

// A full rectangle stored row after row: with 1441 columns, At(1, 0) reads Values[1441]. At checks
// no bounds, so callers must keep r and c inside Rows and Columns.
struct Grid {
    std::size_t Rows = 0, Columns = 0;
    std::vector<double> Values; // row by row, the first row at -90 degrees
    double At(std::size_t r, std::size_t c) const { return Values[r * Columns + c]; }
};

// Takes the whole file into memory and parses it in one pass. It either returns a rectangle of
// finite numbers, at least 2 by 2, or throws a DataFileError; no partly filled grid gets out.
Grid ReadGrid(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataFileError(
            file, 0, "cannot be opened (the P.2145 maps are distributed by the ITU, not with this program)");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw DataFileError(file, 0, "cannot be read");
    Grid g;
    std::size_t pos = 0;
    int line = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline still counts; pos then moves past the end of the text and
        // the loop stops.
        if (end == std::string::npos)
            end = text.size();
        ++line;
        std::size_t count = 0;
        std::size_t i = pos;
        while (i < end) {
            while (i < end && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
                ++i;
            // Only blanks were left on the line, so there is no further number to read.
            if (i == end)
                break;
            std::size_t j = i;
            while (j < end && text[j] != ' ' && text[j] != '\t' && text[j] != '\r')
                ++j;
            const char* first = text.data() + i;
            // std::from_chars does not accept a leading plus sign, so it is stepped over.
            if (*first == '+')
                ++first;
            double v;
            const auto [stop, ec] = std::from_chars(first, text.data() + j, v);
            // The number must fill the whole token, so "12abc" is refused. from_chars does accept
            // "inf" and "nan", hence the separate finite test.
            if (ec != std::errc() || stop != text.data() + j || !std::isfinite(v))
                throw DataFileError(file, line, "\"" + text.substr(i, j - i) + "\" is not a number");
            g.Values.push_back(v);
            ++count;
            i = j;
        }
        pos = end + 1;
        if (count == 0) {
            // Blank lines may only end the file.
            if (text.find_first_not_of(" \t\r\n", pos) != std::string::npos)
                throw DataFileError(file, line, "a blank line inside the grid");
            break;
        }
        // The first line sets the width that the later ones must match; At finds a row by
        // multiplying by Columns, so one short line would shift every row after it.
        if (g.Rows == 0)
            g.Columns = count;
        else if (count != g.Columns)
            throw DataFileError(file, line,
                "holds " + std::to_string(count) + " numbers where the first line holds "
                    + std::to_string(g.Columns));
        ++g.Rows;
    }
    // Value divides by Rows - 1 and Columns - 1 and clamps to Rows - 2 and Columns - 2, which
    // needs two of each. An empty file ends up here too, with line still 0.
    if (g.Rows < 2 || g.Columns < 2)
        throw DataFileError(file, line, "is not a grid of at least 2 lines of 2 numbers");
    return g;
}

// The level tags of P.2145's file names: the level without its decimal point.
struct Level {
    double P;
    const char* Tag;
};
// Must stay in ascending order of P: Exceeded takes its limits from the ends and searches upward
// for the interval. The tags keep the leading zero, which tells 0.1 ("01") from 1 ("1").
constexpr Level kLevels[] = {{0.01, "001"}, {0.02, "002"}, {0.03, "003"}, {0.05, "005"}, {0.1, "01"},
    {0.2, "02"}, {0.3, "03"}, {0.5, "05"}, {1, "1"}, {2, "2"}, {3, "3"}, {5, "5"}, {10, "10"}, {20, "20"},
    {30, "30"}, {50, "50"}, {60, "60"}, {70, "70"}, {80, "80"}, {90, "90"}, {95, "95"}, {99, "99"}};
// An index into kLevels, not a percentage: monthly queries skip the four levels 0.01 to 0.05. It
// has to move if a level is inserted before 0.1.
constexpr std::size_t kFirstMonthlyLevel = 4; // 0.1 %

const char* Code(P2145Quantity q)
{
    switch (q) {
    case P2145Quantity::Pressure: return "P";
    case P2145Quantity::Temperature: return "T";
    case P2145Quantity::WaterVapourDensity: return "RHO";
    case P2145Quantity::WaterVapourContent: return "V";
    }
    return "";
}

// Each value map's scaling to the station height, with the map it takes
// (from the same folder): exponential with a scale height, or linear with
// a lapse rate; or none.
enum class Scaling { Exponential, Linear, None };

} // namespace

// Lock guards Cache alone. The grids are const and held by shared pointers, so a query goes on
// using its maps after the lock is released.
struct P2145Maps::Data {
    std::filesystem::path Root;
    mutable std::mutex Lock;
    mutable std::map<std::filesystem::path, std::shared_ptr<const Grid>> Cache;

    // Returns the cached grid or reads it on first use. If ReadGrid throws, nothing has been
    // stored, so the next query tries the file again.
    std::shared_ptr<const Grid> Map(const std::filesystem::path& folder, const std::string& name) const
    {
        std::filesystem::path file = Root / folder / (name + ".TXT");
        // On a case-sensitive file system the extension may be in either case. When neither file
        // exists the upper-case name is kept and is the one the error reports.
        if (!std::filesystem::exists(file)) {
            const std::filesystem::path lower = Root / folder / (name + ".txt");
            if (std::filesystem::exists(lower))
                file = lower;
        }
        {
            const std::lock_guard<std::mutex> guard(Lock);
            if (auto found = Cache.find(file); found != Cache.end())
                return found->second;
        }
        // Read outside the lock: another thread may read the same map at the
        // same time, and the first one kept wins.
        auto grid = std::make_shared<const Grid>(ReadGrid(file));
        const std::lock_guard<std::mutex> guard(Lock);
        // emplace leaves an existing entry alone, so a thread that comes second drops its own copy
        // and returns the grid already kept.
        return Cache.emplace(file, std::move(grid)).first->second;
    }

    // The value of map name in folder at the site, scaled to its height.
    double Value(const std::filesystem::path& folder, const std::string& name, const char* scaleName,
        Scaling scaling, const P2145Site& site) const
    {
        const std::shared_ptr<const Grid> value = Map(folder, name);
        std::shared_ptr<const Grid> scale, ground;
        if (scaling != Scaling::None) {
            scale = Map(folder, scaleName);
            ground = Map(folder, "Z_ground");
            // The three maps are read with the same row and column, so a difference in size would
            // pair the wrong points or run past the end of the smaller one.
            for (const auto* g : {scale.get(), ground.get()})
                if (g->Rows != value->Rows || g->Columns != value->Columns)
                    throw DataFileError(Root / folder, 0,
                        "the maps of this folder are not all of the same size (" + name + ": "
                            + std::to_string(value->Rows) + " x " + std::to_string(value->Columns) + ")");
        }
        const Grid& v = *value;
        // Fractional row, counted from -90 degrees. With 721 rows the step is 0.25 degrees, so
        // latitude 45.1 gives 135.1 / 0.25 = 540.4: row 540 and 0.4 of the way to the next.
        const double r = (site.Latitude + 90.0) / (180.0 / static_cast<double>(v.Rows - 1));
        // 200 becomes -160, while exactly 180 stays and falls on the last column.
        double lon = site.Longitude > 180.0 ? site.Longitude - 360.0 : site.Longitude;
        const double c = (lon + 180.0) / (360.0 / static_cast<double>(v.Columns - 1));
        // The last cell serves the poles' line and +180 degrees.
        const std::size_t R = std::min(static_cast<std::size_t>(std::floor(r)), v.Rows - 2);
        // At +180 degrees with 1441 columns c is 1440; C is held at 1439 and dc becomes 1, so
        // column 1440 gets the full weight and C + 1 stays inside the grid. CheckSite has already
        // ruled out negative c.
        const std::size_t C = std::min(static_cast<std::size_t>(std::floor(c)), v.Columns - 2);
        // Each corner is brought from its own ground height to the station's before the corners
        // are mixed.
        const auto scaled = [&](std::size_t i, std::size_t j) {
            const double x = v.At(i, j);
            switch (scaling) {
            case Scaling::Exponential:
                // A station 1 km above the grid's ground with a scale height of 8 km gets x *
                // exp(-1/8), about 0.88 x; one below the ground gets more than x.
                return x * std::exp(-(site.Height - ground->At(i, j)) / scale->At(i, j));
            case Scaling::Linear: return x + scale->At(i, j) * (site.Height - ground->At(i, j));
            case Scaling::None: break;
            }
            return x;
        };
        const double dr = r - static_cast<double>(R);
        const double dc = c - static_cast<double>(C);
        const double R1 = 1.0 - dr;
        const double C1 = 1.0 - dc;
        // The four weights sum to 1: dr = 0.4 and dc = 0.25 give 0.45, 0.30, 0.15 and 0.10.
        return scaled(R, C) * R1 * C1 + scaled(R + 1, C) * dr * C1 + scaled(R, C + 1) * R1 * dc
            + scaled(R + 1, C + 1) * dr * dc;
    }

    // Month 0 gives "P_Annual", month 3 "P_Month03"; the month is padded to two digits.
    static std::filesystem::path Folder(P2145Quantity q, int month)
    {
        char text[32];
        if (month == 0)
            std::snprintf(text, sizeof text, "%s_Annual", Code(q));
        else
            std::snprintf(text, sizeof text, "%s_Month%02d", Code(q), month);
        return text;
    }

    static const char* ScaleName(P2145Quantity q)
    {
        switch (q) {
        case P2145Quantity::Pressure: return "PSCH";
        case P2145Quantity::Temperature: return "TSCH";
        case P2145Quantity::WaterVapourDensity:
        case P2145Quantity::WaterVapourContent: return "VSCH";
        }
        return "";
    }

    // Builds the folder, map and scale names for one quantity. Temperature changes linearly with
    // height, the other three exponentially.
    double Of(P2145Quantity q, int month, const std::string& suffix, const P2145Site& site) const
    {
        return Value(Folder(q, month), std::string(Code(q)) + "_" + suffix, ScaleName(q),
            q == P2145Quantity::Temperature ? Scaling::Linear : Scaling::Exponential, site);
    }
};

namespace {

void CheckSite(const P2145Site& s)
{
    // The ranges are written as negated conditions so that a NaN, which fails every comparison, is
    // refused as well.
    if (!(s.Latitude >= -90.0 && s.Latitude <= 90.0))
        throw P2145ArgumentError(P2145Argument::Latitude,
            "latitude " + Number(s.Latitude) + " degrees is outside -90 to 90 degrees");
    if (!(s.Longitude >= -180.0 && s.Longitude <= 360.0))
        throw P2145ArgumentError(P2145Argument::Longitude,
            "longitude " + Number(s.Longitude) + " degrees is outside -180 to 360 degrees");
    if (!std::isfinite(s.Height))
        throw P2145ArgumentError(P2145Argument::Height, "height " + Number(s.Height) + " km is not a number");
}

void CheckMonth(int month)
{
    if (month < 0 || month > 12)
        throw P2145ArgumentError(P2145Argument::Month,
            "month " + std::to_string(month) + " is not 1 to 12 (or 0 for the annual maps)");
}

} // namespace

P2145Maps::P2145Maps(std::filesystem::path Directory) : FData(std::make_unique<Data>())
{
    FData->Root = std::move(Directory);
}
// The destructor and the moves are defined here because the unique_ptr needs the complete Data to
// delete it. A moved-from object holds no Data and may only be destroyed or assigned to.
P2145Maps::~P2145Maps() = default;
P2145Maps::P2145Maps(P2145Maps&&) noexcept = default;
P2145Maps& P2145Maps::operator=(P2145Maps&&) noexcept = default;

const std::filesystem::path& P2145Maps::Directory() const noexcept
{
    return FData->Root;
}

double P2145Maps::Mean(P2145Quantity Which, int Month, const P2145Site& Site) const
{
    // Declared first, so that the checks, any reading and the interpolation all run inside it.
    p676detail::HeldEnvironment held;
    CheckSite(Site);
    CheckMonth(Month);
    return FData->Of(Which, Month, "mean", Site);
}

double P2145Maps::Exceeded(P2145Quantity Which, int Month, double Probability, const P2145Site& Site) const
{
    p676detail::HeldEnvironment held;
    CheckSite(Site);
    CheckMonth(Month);
    const std::size_t first = Month == 0 ? 0 : kFirstMonthlyLevel;
    const double lowest = kLevels[first].P;
    const double highest = std::end(kLevels)[-1].P;
    if (!(Probability >= lowest && Probability <= highest))
        throw P2145ArgumentError(P2145Argument::Probability,
            "probability " + Number(Probability) + " % is outside the " + (Month == 0 ? "annual" : "monthly")
                + " maps' levels, " + Number(lowest) + " to " + Number(highest) + " %");
    // A probability equal to a level needs that level's map only. This also settles both end
    // points, so the search below always has a level above it.
    for (std::size_t k = first; k < std::size(kLevels); ++k)
        if (Probability == kLevels[k].P)
            return FData->Of(Which, Month, kLevels[k].Tag, Site);
    std::size_t k = first;
    // Stops at the last level below Probability: for 4 % that is 3 %, with 5 % above it.
    while (kLevels[k + 1].P < Probability)
        ++k;
    const Level& lo = kLevels[k];
    const Level& hi = kLevels[k + 1];
    const double x0 = FData->Of(Which, Month, lo.Tag, Site);
    const double x1 = FData->Of(Which, Month, hi.Tag, Site);
    // Linear in the logarithm of the probability: at 4 % between 3 and 5 % the weights are
    // ln(5/4)/ln(5/3) = 0.44 for x0 and ln(4/3)/ln(5/3) = 0.56 for x1.
    return (x0 * std::log(hi.P / Probability) + x1 * std::log(Probability / lo.P)) / std::log(hi.P / lo.P);
}

WeibullParameters P2145Maps::Weibull(const P2145Site& Site) const
{
    p676detail::HeldEnvironment held;
    CheckSite(Site);
    // The scale is scaled to the height as the content is; the shape is not.
    const double scale = FData->Value("Weibull_Annual", "lambdaV", "VSCH", Scaling::Exponential, Site);
    // With Scaling::None the scale name is not used, and neither a scale map nor Z_ground is
    // loaded.
    const double shape = FData->Value("Weibull_Annual", "kV", "", Scaling::None, Site);
    return {scale, shape};
}

SurfaceState P2145Maps::MeanSurface(int Month, const P2145Site& Site) const
{
    // Mean checks the site and month itself on each call. The maps hold kelvin, hence the 273.15
    // taken off the temperature.
    return {Mean(P2145Quantity::Pressure, Month, Site),
        Mean(P2145Quantity::Temperature, Month, Site) - 273.15,
        Mean(P2145Quantity::WaterVapourDensity, Month, Site)};
}

SurfaceState P2145Maps::ExceededSurface(int Month, double Probability, const P2145Site& Site) const
{
    // Each quantity is taken at the same percentage from its own maps, independently of the other
    // two.
    return {Exceeded(P2145Quantity::Pressure, Month, Probability, Site),
        Exceeded(P2145Quantity::Temperature, Month, Probability, Site) - 273.15,
        Exceeded(P2145Quantity::WaterVapourDensity, Month, Probability, Site)};
}

Annex2Attenuation Annex2OxygenExceeded(Edition Which, const P2145Maps& Maps, const P2145Site& Site, int Month,
    double Probability, double Frequency, double Elevation)
{
    return Annex2OxygenStatistical(Which, Frequency, Elevation, Maps.MeanSurface(Month, Site),
        Maps.ExceededSurface(Month, Probability, Site));
}

Annex2Attenuation Annex2WaterVapourExceeded(const Annex2CoefficientTable& Part2, const P2145Maps& Maps,
    const P2145Site& Site, int Month, double Probability, double Frequency, double Elevation)
{
    // Only the content depends on Probability; the surface state is the mean of the same month.
    return Annex2WaterVapourFromContent(Part2, Frequency, Elevation, Maps.MeanSurface(Month, Site),
        Maps.Exceeded(P2145Quantity::WaterVapourContent, Month, Probability, Site));
}

Annex2Attenuation Annex2WaterVapourWeibull(const Annex2CoefficientTable& Part2, const P2145Maps& Maps,
    const P2145Site& Site, double Probability, double Frequency, double Elevation)
{
    const WeibullParameters w = Maps.Weibull(Site);
    // The Weibull maps are annual, so the mean surface is fixed to month 0 and the function takes
    // no month. Probability goes straight to Annex2WeibullContent, without the level limits that
    // Exceeded applies.
    return Annex2WaterVapourFromContent(Part2, Frequency, Elevation, Maps.MeanSurface(0, Site),
        Annex2WeibullContent(w.Scale, w.Shape, Probability));
}
