// quorvane-cli dispersion: the specific phase dispersion at one frequency,
// or over a range of frequencies.

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "cli/blocks.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "model/dispersion.h"

namespace qvcli {

std::string FormatDispersionPoint(const PointInput& In, Format Form)
{
    const PhaseDispersion r = SpecificPhaseDispersion(
        In.Which, In.Frequency, In.Air.Pressure, In.Air.Temperature, In.Air.WaterVapourDensity);
    std::string s;
    if (Form == Format::Text) {
        const auto number = [&s](double v) { AppendNumber(s, v); };
        s += "Phase dispersion at ";
        number(In.Frequency);
        s += " GHz, pressure ";
        number(In.Air.Pressure);
        s += " hPa, temperature ";
        number(In.Air.Temperature);
        s += " \u00B0C, water-vapour density ";
        number(In.Air.WaterVapourDensity);
        s += " g/m\u00B3, ITU-R ";
        s += EditionName(In.Which);
        s += '\n';
        s += "Dry air (Debye) ";
        number(r.Dry);
        s += " deg/km\nOxygen lines ";
        number(r.Oxygen);
        s += " deg/km\nWater vapour lines ";
        number(r.Water);
        s += " deg/km\nTotal phase dispersion ";
        number(r.Total);
        s += " deg/km\n";
        return s;
    }
    const TableWriter writer(Form == Format::Json ? Format::Ndjson : Form,
        {{"f_GHz", "frequency_GHz"}, {"P_hPa", "pressure_hPa"}, {"t_C", "temperature_C"},
            {"rho_g_m3", "density_g_m3"}, {"dry_deg_km", "dry_deg_km"}, {"oxygen_deg_km", "oxygen_deg_km"},
            {"water_deg_km", "water_deg_km"}, {"total_deg_km", "total_deg_km"}},
        std::array{EditionField(In.Which)});
    const Cell cells[] = {Cell::Of(In.Frequency), Cell::Of(In.Air.Pressure), Cell::Of(In.Air.Temperature),
        Cell::Of(In.Air.WaterVapourDensity), Cell::Of(r.Dry), Cell::Of(r.Oxygen), Cell::Of(r.Water),
        Cell::Of(r.Total)};
    writer.Begin(s);
    writer.Row(s, 0, cells);
    writer.End(s, 1);
    return s;
}

std::size_t WriteDispersionSweep(Edition Which, const Atmosphere& Air, const SweepPlan& Plan, Format Form,
    Sink& Out, Progress* Meter, unsigned Threads)
{
    const std::pair<std::string, Cell> constants[]
        = {{"pressure_hPa", Cell::Of(Air.Pressure)}, {"temperature_C", Cell::Of(Air.Temperature)},
            {"density_g_m3", Cell::Of(Air.WaterVapourDensity)}, EditionField(Which)};
    const TableWriter writer(Form,
        {{"f_GHz", "frequency_GHz"}, {"dry_deg_km", "dry_deg_km"}, {"oxygen_deg_km", "oxygen_deg_km"},
            {"water_deg_km", "water_deg_km"}, {"total_deg_km", "total_deg_km"}, {"error", "error"}},
        constants);
    std::string text;
    writer.Begin(text);
    Out.Write(text);

    std::atomic<std::size_t> faults = 0;
    // As the attenuation sweep: each block computed and formatted on one
    // thread, the blocks side by side.
    const auto block = [&](std::size_t begin, std::size_t end, std::string& rows) {
        const std::size_t n = end - begin;
        std::vector<double> f(n), dry(n), oxygen(n), water(n), total(n);
        std::vector<FloatingPointFault> status(n);
        for (std::size_t i = 0; i < n; ++i)
            f[i] = Plan[begin + i];
        faults += PhaseDispersionSpectrum(Which, Air, f, SpectrumOutputs{dry, oxygen, water, total, status});
        rows.reserve(n * 100);
        for (std::size_t i = 0; i < n; ++i) {
            const bool ok = status[i] == FloatingPointFault::None;
            const Cell empty = Cell::None();
            const Cell cells[] = {Cell::Of(f[i]), ok ? Cell::Of(dry[i]) : empty,
                ok ? Cell::Of(oxygen[i]) : empty, ok ? Cell::Of(water[i]) : empty,
                ok ? Cell::Of(total[i]) : empty, ok ? empty : Cell::Of(FaultMessage(status[i]))};
            writer.Row(rows, begin + i, cells);
        }
    };
    StreamBlocks(Plan.Size(), block, Out, Meter, kBlockSize, Threads);

    text.clear();
    writer.End(text, Plan.Size());
    Out.Write(text);
    return faults;
}

Command AddDispersionCommand(CLI::App& Tool)
{
    struct Options {
        NumberOption Frequency{"-f,--frequency", "frequency in GHz (default 24.048)"};
        AtmosphereOptions Air;
        SweepOptions Sweep;
        CommonOptions Common{true};
    };
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand(
        "dispersion", "the specific phase dispersion (deg/km) at one frequency or over frequencies");
    app->footer(std::string("The phase that the frequency-dependent part of the refractivity adds, in\n"
                            "degrees per km (P.676-13 Annex 1, section 3): the dry air's Debye term, the\n"
                            "oxygen lines and the water-vapour lines; negative just below a line, positive\n"
                            "just above. Missing options take the estimator's defaults (24.048 GHz, 1013\n"
                            "hPa, 15 \u00B0C, 7.5 g/m\u00B3). 'dispersion ... frequencies --from F --to F\n"
                            "--points N' sweeps the frequencies as sweep does and writes CSV of\n"
                            "f_GHz,dry_deg_km,oxygen_deg_km,water_deg_km,total_deg_km,error.\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    options->Air.AddTo(*app);
    options->Common.AddTo(*app);
    CLI::App* sweep = app->add_subcommand("frequencies", "the phase dispersion over a range of frequencies");
    sweep->footer(std::string("--from, --to, --step or --points and --log as in sweep.\n\n") + kExitCodes);
    sweep->fallthrough();
    options->Sweep.AddTo(*sweep);
    return {app, [options, sweep] {
                PointInput in;
                in.Air = options->Air.Value();
                in.Which = options->Common.Edition.Value();
                const Format form = options->Common.Output.Form();
                if (sweep->parsed()) {
                    if (options->Frequency.Given())
                        throw UsageError("--frequency: give one frequency or frequencies, not both");
                    const SweepPlan plan(options->Sweep.Value());
                    const std::unique_ptr<Sink> out = options->Common.Output.Open();
                    Progress meter(Progress::Wanted(out->Fd()), plan.Size(), "points");
                    const std::size_t faults = WriteDispersionSweep(
                        in.Which, in.Air, plan, form == Format::Text ? Format::Csv : form, *out, &meter, 0);
                    meter.Finish();
                    out->Close();
                    return faults == 0 ? kExitOk : kExitFaults;
                }
                in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
                const std::unique_ptr<Sink> out = options->Common.Output.Open();
                out->Write(FormatDispersionPoint(in, form));
                out->Close();
                return kExitOk;
            }};
}

} // namespace qvcli
