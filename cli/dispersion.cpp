// quorvane-cli dispersion: the specific phase dispersion at one frequency,
// or over a range of frequencies.

#include <unistd.h>

#include <iostream>
#include <memory>

#include "cli/columns.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "model/dispersion.h"

namespace qvcli {

TableWriter DispersionWriter(Format Form, Edition Which, const Atmosphere& Air, int Digits)
{
    return ComponentsWriter(Form, Which, Air, Digits,
        {columns::kDispersionDry, columns::kDispersionOxygen, columns::kDispersionWater,
            columns::kDispersionTotal});
}

std::string FormatDispersionPoint(const PointInput& In, Format Form)
{
    // Computed once, before the form is looked at, so the text lines and the table row show the
    // same four numbers.
    const PhaseDispersion r = SpecificPhaseDispersion(
        In.Which, In.Frequency, In.Air.Pressure, In.Air.Temperature, In.Air.WaterVapourDensity);
    std::string s;
    // Text has no table: the inputs come first, then one labelled line per component, and the
    // function returns before any TableWriter is made.
    if (Form == Format::Text) {
        AppendPointInputLines(s, In);
        AppendTextLine(s, "Dry air (Debye) phase dispersion", r.Dry, "deg/km", In.Digits);
        AppendTextLine(s, "Oxygen lines phase dispersion", r.Oxygen, "deg/km", In.Digits);
        AppendTextLine(s, "Water vapour lines phase dispersion", r.Water, "deg/km", In.Digits);
        AppendTextLine(s, "Total phase dispersion", r.Total, "deg/km", In.Digits);
        return s;
    }
    // One point is one object in JSON, with the columns of the sweep.
    return OnePointTable(
        DispersionWriter(Form == Format::Json ? Format::Ndjson : Form, In.Which, In.Air, In.Digits),
        In.Frequency, r.Dry, r.Oxygen, r.Water, r.Total);
}

std::size_t WriteDispersionSweep(Edition Which, const Atmosphere& Air, const SweepPlan& Plan, Format Form,
    Sink& Out, Progress* Meter, unsigned Threads, int Digits, std::size_t* Undefined)
{
    // PhaseDispersionSpectrum is handed over as a function; what makes this sweep a dispersion
    // sweep is that function and the writer's columns.
    return WriteComponentsSweep(DispersionWriter(Form, Which, Air, Digits), PhaseDispersionSpectrum, Which,
        Air, Plan, Out, Meter, Threads, Undefined);
}

Command AddDispersionCommand(CLI::App& Tool)
{
    struct Options {
        NumberOption Frequency{"-f,--frequency", "frequency in GHz (default 24.048)"};
        AtmosphereOptions Air;
        SweepOptions Sweep;
        CommonOptions Common{true};
    };
    // CLI11 writes the parsed texts into the fields of this object after the function has
    // returned. The copy of the shared pointer in the action below keeps them alive, at an
    // unchanged address, until the command runs.
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand(
        "dispersion", "the specific phase dispersion (deg/km) at one frequency or over frequencies");
    app->footer(std::string("The phase that the frequency-dependent part of the refractivity adds, in\n"
                            "degrees per km (P.676-13 Annex 1, section 3): the dry air's Debye term, the\n"
                            "oxygen lines and the water-vapour lines; negative just below a line, positive\n"
                            "just above. Missing options take the estimator's defaults (24.048 GHz, 1013\n"
                            "hPa, 15 \u00B0C, 7.5 g/m\u00B3). 'dispersion ... frequencies --from F --to F\n"
                            "--points N' sweeps the frequencies as sweep does and writes CSV of\n"
                            "frequency_GHz, pressure_hPa, temperature_C, density_g_m3, dry_deg_km,\n"
                            "oxygen_deg_km, water_deg_km, total_deg_km, error, edition.\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    options->Air.AddTo(*app);
    options->Common.AddTo(*app);
    CLI::App* sweep = app->add_subcommand("frequencies", "the phase dispersion over a range of frequencies");
    sweep->footer(std::string("--from, --to, --step or --points and --log as in sweep; a faulting frequency\n"
                              "gets empty values and the fault in its error column (exit status 1).\n\n")
        + kExitCodes);
    // Lets options of the parent be written after 'frequencies' too, so --format or --output is
    // found there instead of being refused as unknown.
    sweep->fallthrough();
    options->Sweep.AddTo(*sweep);
    return {
        app, [options, sweep] {
            PointInput in;
            // Decides between the two modes: the subcommand's presence, not the presence of --from
            // or --to, makes the run a sweep.
            const bool spectrum = sweep->parsed();
            // A sweep takes its frequencies from --from and --to: a single
            // one given as well would be ignored.
            if (spectrum && options->Frequency.Given())
                throw UsageError(options->Frequency.Name()
                    + ": not used with 'frequencies' (the frequencies are --from, --to and --step or "
                      "--points)");
            in.Air = options->Air.Value();
            in.Which = options->Common.Edition.Value();
            in.Digits = options->Common.Output.Digits();
            Format form = options->Common.Output.Form();
            if (spectrum) {
                if (form == Format::Text) {
                    // A spectrum is a table: text is asked for in vain.
                    if (options->Common.Output.FormatGiven())
                        throw UsageError(ValueMessage("--format", "'text'",
                            "not a format with 'frequencies' (allowed: "
                                + ChoiceList({"csv", "json", "ndjson"}) + ")"));
                    // Form() also yields text when no --format was given, from the default or from
                    // a .txt output name. That case is turned into CSV; only an explicit request
                    // for text is refused.
                    form = Format::Csv;
                }
                const SweepPlan plan(options->Sweep.Value());
                // The lambda holds references to plan, form and in, which live on this action's
                // stack, so it must not be kept beyond the RunSweep call.
                return RunSweep(
                    options->Common.Output, plan, [&](Sink& out, Progress* meter, std::size_t* undefined) {
                        return WriteDispersionSweep(
                            in.Which, in.Air, plan, form, out, meter, 0, in.Digits, undefined);
                    });
            }
            // The frequency already in the PointInput serves as the fallback when -f is absent.
            // Checked applies the range test to that value as well as to a given one.
            in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
            const std::string result = FormatDispersionPoint(in, form);
            return WritePointResult(result, options->Frequency.Name(), in.Frequency, options->Common.Output);
        }};
}

} // namespace qvcli
