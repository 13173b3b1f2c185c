// quorvane-cli point: the four components at one frequency.

#include <array>
#include <iostream>
#include <memory>

#include "cli/columns.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "model/p676.h"

namespace qvcli {

// Evaluates the gas attenuation at a single frequency and prints it as text or as one table row.
// The command's lambda first gathers the options into a PointInput, then FormatPoint computes and
// renders the whole result as a string, and only then does WritePointResult open the output. An
// exception from the options or the model therefore leaves before an output has been opened.
void AppendPointInputLines(std::string& Out, const PointInput& In)
{
    AppendTextLine(Out, "Frequency", In.Frequency, "GHz");
    AppendTextLine(Out, "Pressure", In.Air.Pressure, "hPa");
    AppendTextLine(Out, "Temperature", In.Air.Temperature, "\u00B0C");
    AppendTextLine(Out, "Water-vapour density", In.Air.WaterVapourDensity, "g/m\u00B3");
    AppendTextLine(Out, "Edition", std::string("ITU-R ") + EditionName(In.Which));
}

// The text form repeats the inputs above the losses. In.Digits applies to the four losses alone,
// since the input lines are written without it.
std::string FormatPoint(const PointInput& In, Format Form)
{
    double dry, oxygen, water;
    const double total = GaseousAttenuation(In.Which, In.Frequency, In.Air.Pressure, In.Air.Temperature,
        In.Air.WaterVapourDensity, dry, oxygen, water);
    std::string s;
    if (Form == Format::Text) {
        AppendPointInputLines(s, In);
        AppendTextLine(s, "Dry air continuum Loss", dry, "dB/km", In.Digits);
        AppendTextLine(s, "Oxygen Attenuation", oxygen, "dB/km", In.Digits);
        AppendTextLine(s, "Water Vapour Loss", water, "dB/km", In.Digits);
        AppendTextLine(s, "Total Gas Loss", total, "dB/km", In.Digits);
        return s;
    }
    // One point is one object in JSON too, not an array of one; its columns
    // are those of a sweep.
    return OnePointTable(
        SweepWriter(Form == Format::Json ? Format::Ndjson : Form, In.Which, In.Air, In.Digits), In.Frequency,
        dry, oxygen, water, total);
}

int WritePointResult(
    const std::string& Result, std::string_view Option, double F, const OutputOptions& Output)
{
    // An undefined frequency only warns: the result is still written and the status is success.
    WarnIfUndefined(Option, F);
    const std::unique_ptr<Sink> out = Output.Open();
    out->Write(Result);
    out->Close();
    return kExitOk;
}

Command AddPointCommand(CLI::App& Tool)
{
    struct Options {
        NumberOption Frequency{"-f,--frequency", "frequency in GHz (default 24.048)"};
        AtmosphereOptions Air;
        CommonOptions Common{true};
    };
    // The parser fills these options after this function has returned, so the lambda holds its own
    // shared pointer to keep them alive until the command runs.
    auto options = std::make_shared<Options>();
    CLI::App* app = Tool.add_subcommand("point", "the four components at one frequency");
    app->footer(
        std::string("Missing options take the estimator's defaults: 24.048 GHz, 1013 hPa, 15 \u00B0C,\n"
                    "7.5 g/m\u00B3. Numbers use \".\" as decimal separator.\n\n")
        + kExitCodes);
    options->Frequency.AddTo(*app);
    options->Air.AddTo(*app);
    options->Common.AddTo(*app);
    return {app, [options] {
                PointInput in;
                // The argument in.Frequency is read before the assignment, so it is still
                // PointInput's initial value.
                in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
                in.Air = options->Air.Value();
                in.Which = options->Common.Edition.Value();
                in.Digits = options->Common.Output.Digits();
                const Format form = options->Common.Output.Form();
                const std::string result = FormatPoint(in, form);
                return WritePointResult(
                    result, options->Frequency.Name(), in.Frequency, options->Common.Output);
            }};
}

} // namespace qvcli
