// quorvane-cli: specific attenuation of the atmospheric gases from the
// command line, for points, sweeps and grids.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_core.h"
#include "model/p676.h"

namespace {

constexpr const char* kExitCodes = "Exit status: 0 success; 1 a row was malformed or a computation faulted\n"
                                   "(division by zero, invalid operation, overflow); 2 bad usage (unknown\n"
                                   "option, bad number, impossible sweep, unreadable file).";

// Numbers are taken as text and read with the tool's own syntax, so that
// "." is the separator whatever the locale and the message names the option.
struct NumberOption {
    std::string Text;
    const char* Name;
    double Value(double fallback) const
    {
        if (Text.empty())
            return fallback;
        const std::optional<double> v = qvcli::ParseNumber(Text);
        if (!v)
            throw qvcli::UsageError(std::string(Name) + ": '" + Text + "' is not a number");
        return *v;
    }
    bool Given() const { return !Text.empty(); }
};

struct AtmosphereOptions {
    NumberOption Pressure{"", "--pressure"};
    NumberOption Temperature{"", "--temperature"};
    NumberOption Density{"", "--density"};

    void AddTo(CLI::App& app)
    {
        app.add_option("-p,--pressure", Pressure.Text, "barometric pressure in hPa (default 1013)")
            ->type_name("NUMBER");
        app.add_option("-t,--temperature", Temperature.Text, "air temperature in \u00B0C (default 15)")
            ->type_name("NUMBER");
        app.add_option("-d,--density", Density.Text, "water-vapour density in g/m\u00B3 (default 7.5)")
            ->type_name("NUMBER");
    }
    Atmosphere Value() const
    {
        const Atmosphere defaults;
        return {Pressure.Value(defaults.Pressure), Temperature.Value(defaults.Temperature),
            Density.Value(defaults.WaterVapourDensity)};
    }
};

int Run(int argc, char** argv)
{
    CLI::App app{"quorvane-cli: specific attenuation of the atmospheric gases (dB/km), "
                 "Liebe line-by-line model with 44 oxygen and 35 water-vapour lines."};
    app.name("quorvane-cli");
    app.footer(kExitCodes);
    app.require_subcommand(1);

    CLI::App* point = app.add_subcommand("point", "the four components at one frequency");
    point->footer(
        std::string("Missing options take the estimator's defaults: 24.048 GHz, 1013 hPa, 15 \u00B0C,\n"
                    "7.5 g/m\u00B3. Numbers use \".\" as decimal separator.\n\n")
        + kExitCodes);
    NumberOption frequency{"", "--frequency"};
    std::string format = "text";
    AtmosphereOptions pointAir;
    point->add_option("-f,--frequency", frequency.Text, "frequency in GHz (default 24.048)")
        ->type_name("NUMBER");
    pointAir.AddTo(*point);
    point->add_option("--format", format, "text (default), csv or json")->type_name("FORMAT");

    CLI::App* sweep = app.add_subcommand(
        "sweep", "CSV f_GHz,dry_dB_km,oxygen_dB_km,water_dB_km,total_dB_km over a frequency range");
    sweep->footer(
        std::string("Frequencies from --from to --to, both included when the steps reach them:\n"
                    "--step S adds S GHz (with --log it multiplies by S); --points N spaces N\n"
                    "frequencies evenly (with --log evenly in the logarithm). A faulting frequency\n"
                    "gets empty losses and the fault's message in a sixth column.\n\n")
        + kExitCodes);
    NumberOption from{"", "--from"}, to{"", "--to"}, step{"", "--step"};
    long long points = 0;
    bool logScale = false;
    std::string output;
    AtmosphereOptions sweepAir;
    sweep->add_option("--from", from.Text, "first frequency in GHz")->required()->type_name("NUMBER");
    sweep->add_option("--to", to.Text, "last frequency in GHz")->required()->type_name("NUMBER");
    CLI::Option* stepOption
        = sweep->add_option("--step", step.Text, "spacing in GHz (with --log: a factor above 1)")
              ->type_name("NUMBER");
    CLI::Option* pointsOption
        = sweep->add_option("--points", points, "number of frequencies, both ends included")
              ->type_name("COUNT");
    stepOption->excludes(pointsOption);
    sweep->add_flag("--log", logScale, "logarithmic spacing");
    sweepAir.AddTo(*sweep);
    sweep->add_option("-o,--output", output, "write to this file instead of standard output")
        ->type_name("FILE");

    CLI::App* grid = app.add_subcommand(
        "grid", "rows f,P,t,rho in, the same rows with dry,oxygen,water,total appended out");
    grid->footer(
        std::string("Reads CSV rows f,P,t,rho (GHz, hPa, \u00B0C, g/m\u00B3); a first line that does not\n"
                    "start with a number is a header and is echoed with dry,oxygen,water,total,error\n"
                    "appended. Each row is written back with the four losses in dB/km; a row whose\n"
                    "computation faults gets empty losses and the fault's message in the error\n"
                    "column, and the run goes on. Malformed rows are reported on standard error\n"
                    "with their line number and left out.\n\n")
        + kExitCodes);
    std::string gridFile;
    grid->add_option("FILE", gridFile, "CSV input; - or none: standard input")
        ->check(CLI::Validator(
            [](std::string& name) { return name == "-" ? std::string() : CLI::ExistingFile(name); }, "FILE"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::RequiredError& e) {
        // Without a known command CLI11 only says that one is required.
        if (argc > 1 && argv[1][0] != '-' && app.get_subcommands().empty()) {
            std::cerr << "quorvane-cli: unknown command '" << argv[1]
                      << "' (the commands are point, sweep and grid)\nRun with --help for more "
                         "information.\n";
            return qvcli::kExitUsage;
        }
        app.exit(e);
        return qvcli::kExitUsage;
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? qvcli::kExitOk : qvcli::kExitUsage;
    }

    try {
        if (point->parsed()) {
            qvcli::PointInput in;
            in.Frequency = frequency.Value(in.Frequency);
            in.Air = pointAir.Value();
            std::cout << qvcli::FormatPoint(in, qvcli::ParsePointFormat(format)) << std::flush;
            return qvcli::kExitOk;
        }
        if (sweep->parsed()) {
            qvcli::SweepRequest sweep;
            sweep.From = from.Value(0);
            sweep.To = to.Value(0);
            if (step.Given())
                sweep.Step = step.Value(0);
            if (pointsOption->count() > 0)
                sweep.Points = points;
            sweep.Log = logScale;
            const Atmosphere air = sweepAir.Value();
            const std::vector<double> f = qvcli::SweepFrequencies(sweep);
            std::size_t faults;
            if (output.empty()) {
                faults = qvcli::WriteSweep(air, f, std::cout);
                std::cout.flush();
            } else {
                std::ofstream file(output, std::ios::binary);
                if (!file)
                    throw qvcli::UsageError("cannot write " + output);
                faults = qvcli::WriteSweep(air, f, file);
                file.close();
                if (!file) {
                    std::cerr << "quorvane-cli: writing " << output << " failed\n";
                    return qvcli::kExitFaults;
                }
            }
            return faults == 0 ? qvcli::kExitOk : qvcli::kExitFaults;
        }
        if (grid->parsed()) {
            if (gridFile.empty() || gridFile == "-")
                return qvcli::RunGrid(std::cin, std::cout, std::cerr);
            std::ifstream file(gridFile);
            if (!file)
                throw qvcli::UsageError("cannot read " + gridFile);
            return qvcli::RunGrid(file, std::cout, std::cerr);
        }
    } catch (const qvcli::UsageError& e) {
        std::cerr << "quorvane-cli: " << e.what() << "\nRun with --help for more information.\n";
        return qvcli::kExitUsage;
    } catch (const FloatingPointError& e) {
        std::cerr << "quorvane-cli: " << e.what() << '\n';
        return qvcli::kExitFaults;
    }
    return qvcli::kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return Run(argc, argv);
}
