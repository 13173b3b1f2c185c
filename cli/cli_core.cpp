#include "cli/cli_core.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "model/p676.h"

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

void AppendRow(std::string& out, double f, const double* values, FloatingPointFault fault)
{
    AppendNumber(out, f);
    if (fault == FloatingPointFault::None) {
        for (int k = 0; k < 4; ++k) {
            out += ',';
            AppendNumber(out, values[k]);
        }
    } else {
        out += ",,,,,";
        out += FaultMessage(fault);
    }
    out += '\n';
}

} // namespace

std::optional<double> ParseNumber(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double v = 0;
    const auto [end, ec]
        = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void AppendNumber(std::string& out, double v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, result.ptr);
}

std::string FormatNumber(double v)
{
    std::string s;
    AppendNumber(s, v);
    return s;
}

std::vector<double> SweepFrequencies(const SweepRequest& sweep)
{
    if (sweep.Step.has_value() == sweep.Points.has_value())
        throw UsageError("give either --step or --points");
    if (sweep.To < sweep.From)
        throw UsageError("--to must not be below --from");
    if (sweep.Log && sweep.From <= 0)
        throw UsageError("--log needs a positive --from");

    std::vector<double> f;
    if (sweep.Points) {
        const long long n = *sweep.Points;
        if (n < 1)
            throw UsageError("--points must be at least 1");
        if (n > kMaxSweepPoints)
            throw UsageError("--points must not exceed " + std::to_string(kMaxSweepPoints));
        f.resize(static_cast<std::size_t>(n));
        if (n == 1) {
            f[0] = sweep.From;
            return f;
        }
        const double last = static_cast<double>(n - 1);
        if (sweep.Log) {
            // From * ratio^x keeps round values round (1 to 100 in 3 points: 10).
            const double ratio = sweep.To / sweep.From;
            for (long long i = 0; i < n; ++i)
                f[static_cast<std::size_t>(i)] = sweep.From * std::pow(ratio, static_cast<double>(i) / last);
        } else {
            const double span = sweep.To - sweep.From;
            for (long long i = 0; i < n; ++i)
                f[static_cast<std::size_t>(i)] = sweep.From + span * (static_cast<double>(i) / last);
        }
        // Both ends exactly as given, whatever the rounding in between.
        f.front() = sweep.From;
        f.back() = sweep.To;
        return f;
    }

    const double step = *sweep.Step;
    // Counts that come within this fraction of a whole step of the end include it.
    constexpr double kSlack = 1e-9;
    double count;
    if (sweep.Log) {
        if (!(step > 1))
            throw UsageError("--step with --log is a factor and must exceed 1");
        count = std::floor(std::log(sweep.To / sweep.From) / std::log(step) + kSlack) + 1;
    } else {
        if (!(step > 0))
            throw UsageError("--step must be positive");
        count = std::floor((sweep.To - sweep.From) / step + kSlack) + 1;
    }
    if (!(count <= static_cast<double>(kMaxSweepPoints)))
        throw UsageError("the sweep would exceed " + std::to_string(kMaxSweepPoints) + " points");
    const auto n = static_cast<std::size_t>(count);
    f.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        f[i] = sweep.Log ? sweep.From * std::pow(step, x) : sweep.From + x * step;
    }
    // A last point that overshoots the end only by rounding is the end.
    if (f.back() > sweep.To)
        f.back() = sweep.To;
    return f;
}

PointFormat ParsePointFormat(std::string_view name)
{
    if (name == "text")
        return PointFormat::Text;
    if (name == "csv")
        return PointFormat::Csv;
    if (name == "json")
        return PointFormat::Json;
    throw UsageError("--format must be text, csv or json, not '" + std::string(name) + "'");
}

std::string FormatPoint(const PointInput& in, PointFormat format)
{
    double dry, oxygen, water;
    const double total = GaseousAttenuation(
        in.Frequency, in.Air.Pressure, in.Air.Temperature, in.Air.WaterVapourDensity, dry, oxygen, water);
    std::string s;
    const auto number = [&s](double v) { AppendNumber(s, v); };
    switch (format) {
    case PointFormat::Text:
        s += "Frequency ";
        number(in.Frequency);
        s += " GHz, pressure ";
        number(in.Air.Pressure);
        s += " hPa, temperature ";
        number(in.Air.Temperature);
        s += " \u00B0C, water-vapour density ";
        number(in.Air.WaterVapourDensity);
        s += " g/m\u00B3\n";
        s += "Dry air continuum Loss ";
        number(dry);
        s += " dB/km\nOxygen Attenuation ";
        number(oxygen);
        s += " dB/km\nWater Vapour Loss ";
        number(water);
        s += " dB/km\nTotal Gas Loss ";
        number(total);
        s += " dB/km\n";
        break;
    case PointFormat::Csv:
        s += "f_GHz,P_hPa,t_C,rho_g_m3,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km\n";
        for (const char* sep = ""; double v : {in.Frequency, in.Air.Pressure, in.Air.Temperature,
                                       in.Air.WaterVapourDensity, dry, oxygen, water, total}) {
            s += sep;
            number(v);
            sep = ",";
        }
        s += '\n';
        break;
    case PointFormat::Json: {
        const std::pair<const char*, double> fields[]
            = {{"frequency_GHz", in.Frequency}, {"pressure_hPa", in.Air.Pressure},
                {"temperature_C", in.Air.Temperature}, {"density_g_m3", in.Air.WaterVapourDensity},
                {"dry_dB_km", dry}, {"oxygen_dB_km", oxygen}, {"water_dB_km", water}, {"total_dB_km", total}};
        s += '{';
        bool first = true;
        for (const auto& [key, value] : fields) {
            if (!first)
                s += ", ";
            first = false;
            s += '"';
            s += key;
            s += "\": ";
            number(value);
        }
        s += "}\n";
        break;
    }
    }
    return s;
}

std::size_t WriteSweep(const Atmosphere& air, std::span<const double> frequencies, std::ostream& out)
{
    const std::size_t n = frequencies.size();
    std::vector<double> dry(n), oxygen(n), water(n), total(n);
    std::vector<FloatingPointFault> status(n);
    const std::size_t faults
        = AttenuationSpectrumParallel(air, frequencies, SpectrumOutputs{dry, oxygen, water, total, status});

    out << kSweepHeader << '\n';
    // Formatting the numbers costs more than computing them: chunks of rows
    // are formatted side by side and written in order.
    constexpr std::size_t kRowsPerChunk = 65536;
    const std::size_t chunks = (n + kRowsPerChunk - 1) / kRowsPerChunk;
    const auto format = [&](std::size_t chunk, std::string& text) {
        const std::size_t begin = chunk * kRowsPerChunk;
        const std::size_t end = std::min(n, begin + kRowsPerChunk);
        text.clear();
        text.reserve((end - begin) * 100);
        for (std::size_t i = begin; i < end; ++i) {
            const double values[4] = {dry[i], oxygen[i], water[i], total[i]};
            AppendRow(text, frequencies[i], values, status[i]);
        }
    };
    const std::size_t workers
        = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(chunks, 1));
    std::vector<std::string> texts(chunks);
    {
        std::vector<std::jthread> threads;
        for (std::size_t w = 1; w < workers; ++w)
            threads.emplace_back([&, w] {
                for (std::size_t c = w; c < chunks; c += workers)
                    format(c, texts[c]);
            });
        for (std::size_t c = 0; c < chunks; c += workers)
            format(c, texts[c]);
    }
    for (const std::string& text : texts)
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return faults;
}

int RunGrid(std::istream& in, std::ostream& out, std::ostream& err)
{
    bool bad = false;
    bool firstLine = true;
    std::string line;
    std::string text;
    long long number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string_view row = Trim(line);
        if (row.empty())
            continue;
        std::vector<std::string_view> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = row.find(',', start);
            fields.push_back(
                Trim(row.substr(start, comma == std::string_view::npos ? row.npos : comma - start)));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
        const bool header = firstLine && !ParseNumber(fields[0]);
        firstLine = false;
        if (header) {
            out << row << ",dry,oxygen,water,total,error\n";
            continue;
        }
        if (fields.size() != 4) {
            err << "quorvane-cli: line " << number << ": expected 4 values f,P,t,rho, found " << fields.size()
                << '\n';
            bad = true;
            continue;
        }
        double v[4];
        bool parsed = true;
        for (int k = 0; k < 4 && parsed; ++k) {
            const std::optional<double> x = ParseNumber(fields[static_cast<std::size_t>(k)]);
            if (!x) {
                err << "quorvane-cli: line " << number << ": '" << fields[static_cast<std::size_t>(k)]
                    << "' is not a number\n";
                parsed = false;
            } else {
                v[k] = *x;
            }
        }
        if (!parsed) {
            bad = true;
            continue;
        }
        text.clear();
        for (int k = 0; k < 4; ++k) {
            AppendNumber(text, v[k]);
            text += ',';
        }
        try {
            double dry, oxygen, water;
            const double total = GaseousAttenuation(v[0], v[1], v[2], v[3], dry, oxygen, water);
            for (double r : {dry, oxygen, water}) {
                AppendNumber(text, r);
                text += ',';
            }
            AppendNumber(text, total);
        } catch (const FloatingPointError& error) {
            text += ",,,,";
            text += error.what();
            bad = true;
        }
        text += '\n';
        out << text;
    }
    return bad ? kExitFaults : kExitOk;
}

} // namespace qvcli
