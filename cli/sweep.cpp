// quorvane-cli sweep: the four components over a range of frequencies.

#include <atomic>
#include <iostream>
#include <memory>
#include <vector>

#include "cli/blocks.h"
#include "cli/columns.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress.h"

namespace qvcli {

// Computes four attenuation components over a planned range of frequencies and streams them as a
// table. RunSweep opens the output and the progress meter, then calls back into WriteSweep, which
// picks columns and model function for WriteComponentsSweep. There StreamBlocks hands out index
// ranges to a block function that computes and formats its rows. The counts of faults and
// undefined frequencies travel back up to RunSweep, where they become the exit status and one
// closing warning.
TableWriter ComponentsWriter(Format Form, Edition Which, const Atmosphere& Air, int Digits,
    const std::array<const char*, 4>& Components)
{
    TableWriter writer(Form,
        {Named(columns::kFrequency), FixedColumn(columns::kPressure, Cell::Of(Air.Pressure)),
            FixedColumn(columns::kTemperature, Cell::Of(Air.Temperature)),
            FixedColumn(columns::kDensity, Cell::Of(Air.WaterVapourDensity)), Named(Components[0], true),
            Named(Components[1], true), Named(Components[2], true), Named(Components[3], true),
            Named(columns::kError), EditionColumn(Which)});
    writer.SetDigits(Digits);
    return writer;
}

std::string OnePointTable(
    const TableWriter& Writer, double Frequency, double Dry, double Oxygen, double Water, double Total)
{
    // One cell for each Named column, in the order of ComponentsWriter: frequency, four
    // components, error. Pressure, temperature, density and edition are fixed columns set when the
    // writer was built, so they are not passed with the row.
    const Cell cells[] = {
        Cell::Of(Frequency), Cell::Of(Dry), Cell::Of(Oxygen), Cell::Of(Water), Cell::Of(Total), Cell::None()};
    std::string s;
    Writer.Begin(s);
    Writer.Row(s, 0, cells);
    Writer.End(s, 1);
    return s;
}

TableWriter SweepWriter(Format Form, Edition Which, const Atmosphere& Air, int Digits)
{
    // Cells are matched to columns by position, so this order must stay that of the cells in
    // OnePointTable and WriteComponentsSweep.
    return ComponentsWriter(
        Form, Which, Air, Digits, {columns::kDry, columns::kOxygen, columns::kWater, columns::kTotal});
}

std::size_t WriteSweep(Edition Which, const Atmosphere& Air, const SweepPlan& Plan, Format Form, Sink& Out,
    Progress* Meter, unsigned Threads, int Digits, std::size_t* Undefined)
{
    return WriteComponentsSweep(SweepWriter(Form, Which, Air, Digits), AttenuationSpectrum, Which, Air, Plan,
        Out, Meter, Threads, Undefined);
}

// Returns the sum of the fault counts that Compute reports for the blocks. Undefined may be null;
// otherwise it is set only once the whole table has been written.
std::size_t WriteComponentsSweep(const TableWriter& Writer, ComponentsSpectrum Compute, Edition Which,
    const Atmosphere& Air, const SweepPlan& Plan, Sink& Out, Progress* Meter, unsigned Threads,
    std::size_t* Undefined)
{
    std::string text;
    Writer.Begin(text);
    Out.Write(text);

    // Atomic because blocks on different threads add to them.
    std::atomic<std::size_t> undefined = 0;
    std::atomic<std::size_t> faults = 0;
    // Each block is computed on one thread and formatted there; the blocks
    // run side by side, so both the model and the number formatting (which
    // costs more) use every core.
    const auto block = [&](std::size_t begin, std::size_t end, std::string& rows) {
        const std::size_t n = end - begin;
        // Local to the block, so threads share no buffers.
        std::vector<double> f(n), dry(n), oxygen(n), water(n), total(n);
        std::vector<FloatingPointFault> status(n);
        std::size_t outside = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Plan counts from the start of the sweep, the vectors from the start of the block:
            // with begin 1000 and i 3, f[3] is Plan[1003].
            f[i] = Plan[begin + i];
            // Adds 1 for a frequency outside the defined range. The plain local count means the
            // shared atomic is touched once per block, not once per row.
            outside += !FrequencyDefined(f[i]);
        }
        undefined += outside;
        faults += Compute(Which, Air, f, SpectrumOutputs{dry, oxygen, water, total, status});
        // An estimate of 100 bytes a row that saves reallocations; longer rows still fit, as the
        // string grows.
        rows.reserve(n * 100);
        for (std::size_t i = 0; i < n; ++i) {
            const bool ok = status[i] == FloatingPointFault::None;
            const Cell empty = Cell::None();
            // A row has either its four losses or a fault message, never both; the frequency is
            // kept in either case.
            const Cell cells[] = {Cell::Of(f[i]), ok ? Cell::Of(dry[i]) : empty,
                ok ? Cell::Of(oxygen[i]) : empty, ok ? Cell::Of(water[i]) : empty,
                ok ? Cell::Of(total[i]) : empty, ok ? empty : Cell::Of(FaultMessage(status[i]))};
            Writer.Row(rows, begin + i, cells);
        }
    };
    StreamBlocks(Plan.Size(), block, Out, Meter, kBlockSize, Threads);

    // The buffer still holds the table's beginning, which would otherwise be written again.
    text.clear();
    Writer.End(text, Plan.Size());
    Out.Write(text);
    if (Undefined != nullptr)
        *Undefined = undefined;
    return faults;
}

int RunSweep(const OutputOptions& Output, const SweepPlan& Plan,
    const std::function<std::size_t(Sink& Out, Progress* Meter, std::size_t* Undefined)>& Write)
{
    const std::unique_ptr<Sink> out = Output.Open();
    // The sink has to be open first, since its descriptor decides whether the progress line is
    // shown.
    Progress meter(Progress::Wanted(out->Fd()), Plan.Size(), "points");
    std::size_t undefined = 0;
    const std::size_t faults = Write(*out, &meter, &undefined);
    // Clears the progress line before the warning below goes to the same standard error.
    meter.Finish();
    out->Close();
    if (undefined > 0)
        std::cerr << kMessagePrefix << kWarningPrefix
                  << UndefinedFrequenciesWarning(undefined, Plan.Size(), "frequencies are") << '\n';
    // Undefined frequencies leave the status alone; a single fault changes it, although the table
    // has been written in full.
    return faults == 0 ? kExitOk : kExitFaults;
}

Command AddSweepCommand(CLI::App& Tool)
{
    struct Options {
        SweepOptions Sweep;
        AtmosphereOptions Air;
        CommonOptions Common;
    };
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand("sweep",
        "the four components over a range of frequencies: CSV frequency_GHz, pressure_hPa, temperature_C, "
        "density_g_m3, dry_dB_km, oxygen_dB_km, water_dB_km, total_dB_km, error, edition");
    app->footer(std::string("Frequencies from --from to --to, both included when the steps reach them:\n"
                            "--step S adds S GHz (with --log it multiplies by S); --points N spaces N\n"
                            "frequencies evenly (with --log evenly in the logarithm). A decimal step gives\n"
                            "the decimal frequencies (0.1, 0.2, 0.3). A faulting frequency gets empty\n"
                            "losses and the fault's message in the error column.\n\n")
        + kExitCodes);
    options->Sweep.AddTo(*app);
    options->Air.AddTo(*app);
    options->Common.AddTo(*app);
    return {app, [options] {
                // These values are read before RunSweep opens the output, so an exception from one
                // of them comes before that.
                const SweepPlan plan(options->Sweep.Value());
                const Atmosphere air = options->Air.Value();
                const Format form = options->Common.Output.Form();
                const Edition edition = options->Common.Edition.Value();
                return RunSweep(
                    options->Common.Output, plan, [&](Sink& out, Progress* meter, std::size_t* undefined) {
                        return WriteSweep(edition, air, plan, form, out, meter, 0,
                            options->Common.Output.Digits(), undefined);
                    });
            }};
}

} // namespace qvcli
