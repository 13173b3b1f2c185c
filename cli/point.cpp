// quorvane-cli point: the four components at one frequency.

#include <array>
#include <memory>

#include "cli/commands.h"
#include "cli/options.h"
#include "model/p676.h"

namespace qvcli {

std::string FormatPoint(const PointInput& In, Format Form)
{
    // Left unset on purpose: GaseousAttenuation fills the three parts through its last arguments
    // and returns the total, so they may be read only after the call.
    double dry, oxygen, water;
    const double total = GaseousAttenuation(In.Which, In.Frequency, In.Air.Pressure, In.Air.Temperature,
        In.Air.WaterVapourDensity, dry, oxygen, water);
    std::string s;
    if (Form == Format::Text) {
        // Appends to s, which it holds by reference, so numbers and literal text land in the order
        // of the statements.
        const auto number = [&s](double v) { AppendNumber(s, v); };
        s += "Frequency ";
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
        s += "Dry air continuum Loss ";
        number(dry);
        s += " dB/km\nOxygen Attenuation ";
        number(oxygen);
        s += " dB/km\nWater Vapour Loss ";
        number(water);
        s += " dB/km\nTotal Gas Loss ";
        number(total);
        s += " dB/km\n";
        return s;
    }
    // One point is one object in JSON too, not an array of one.
    const TableWriter writer(Form == Format::Json ? Format::Ndjson : Form,
        {{"f_GHz", "frequency_GHz"}, {"P_hPa", "pressure_hPa"}, {"t_C", "temperature_C"},
            {"rho_g_m3", "density_g_m3"}, {"dry_dB_km", "dry_dB_km"}, {"oxygen_dB_km", "oxygen_dB_km"},
            {"water_dB_km", "water_dB_km"}, {"total_dB_km", "total_dB_km"}},
        std::array{EditionField(In.Which)});
    // Eight cells for the eight columns above, matched by position; a change to one list needs the
    // same change in the other.
    const Cell cells[] = {Cell::Of(In.Frequency), Cell::Of(In.Air.Pressure), Cell::Of(In.Air.Temperature),
        Cell::Of(In.Air.WaterVapourDensity), Cell::Of(dry), Cell::Of(oxygen), Cell::Of(water),
        Cell::Of(total)};
    // s is still empty here, since the text form has already returned. The index 0 and the count 1
    // describe the single row.
    writer.Begin(s);
    writer.Row(s, 0, cells);
    writer.End(s, 1);
    return s;
}

Command AddPointCommand(CLI::App& Tool)
{
    struct Options {
        NumberOption Frequency{"-f,--frequency", "frequency in GHz (default 24.048)"};
        AtmosphereOptions Air;
        CommonOptions Common{true};
    };
    // Shared with the action below, which runs after this function has returned and reads the
    // parsed values from it.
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
                // PointInput's own frequency is passed as the fallback for a missing option, so
                // the default quoted in the help has to follow that struct.
                in.Frequency = options->Frequency.Checked(Quantity::Frequency, in.Frequency);
                in.Air = options->Air.Value();
                in.Which = options->Common.Edition.Value();
                const Format form = options->Common.Output.Form();
                // Form and edition are read before this line, so a bad value reported there leaves
                // an existing output file untouched.
                const std::unique_ptr<Sink> out = options->Common.Output.Open();
                out->Write(FormatPoint(in, form));
                // Called explicitly so that a failed write throws before success is returned.
                out->Close();
                return kExitOk;
            }};
}

} // namespace qvcli
