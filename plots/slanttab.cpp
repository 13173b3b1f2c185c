/*
 * Computes the loss of a path up through the chosen atmosphere, split into dry air, oxygen, water
 * vapour and total. Recompute sweeps either the elevation, tracing a new ray for each point, or
 * the frequency, tracing one ray and evaluating it on the grid from SampledFrequencies. Both
 * sweeps leave x and loss equally long, so the drawing code after them is shared. The Slot order
 * has to agree with the names AddAttenuationPanel puts in slots 0-3, with the AddGraph calls and
 * with the columns of ExportTable.
 */
#include "plots/slanttab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "model/p676.h"
#include "model/paths.h"
#include "plots/atmospherebox.h"
#include "plots/editionbox.h"
#include "plots/formulas.h"

#include <QCheckBox>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace plots {

// Takes the line centres of both tables unfiltered and in table order, also those outside f0 to
// f1; LineRefinedFrequencies does the selection. The grid depends on the edition because the
// tables do.
std::vector<double> SlantTab::SampledFrequencies(Edition which, double f0, double f1)
{
    const EditionTables tables = LineTablesOf(which);
    std::vector<double> centres;
    for (const SpectralLine& l : tables.Oxygen)
        centres.push_back(l.F0);
    for (const SpectralLine& l : tables.WaterVapour)
        centres.push_back(l.F0);
    return LineRefinedFrequencies(f0, f1, kFrequencyPoints, centres);
}

SlantTab::SlantTab(QWidget* parent) : PathTab(parent)
{
    SetSuggestedFileName(QStringLiteral("slant-path.png"));
    AddPathFields(Edition::P676_9, 30, 5);
    // Against frequency the loss spans decades, from the windows between
    // the lines to the oxygen band at 60 GHz.
    FLogY = new QCheckBox(QStringLiteral("Logarithmic y axis"), this);
    AddWidget(FLogY);
    Remember(FLogY, QStringLiteral("log-y"));
    connect(FLogY, &QCheckBox::toggled, this, &SlantTab::Recompute);

    AddAttenuationPanel(QStringLiteral("dB"));
    // The first drawing comes last, since Recompute reads FLogY and needs the panel.
    Recompute();
}

void SlantTab::Recompute()
{
    const std::optional<PathInputs> in = ReadPathFields();
    if (!in)
        return;
    const bool byElevation = in->ByElevation;
    const double station = in->Station, f = in->Frequency, e = in->Elevation, f0 = in->From, f1 = in->To;
    const Edition which = FEdition->Current();
    const std::unique_ptr<AtmosphereProfile> air = FAtmosphere->Profile();
    std::vector<double> x;
    std::vector<PathLoss> loss;
    try {
        // The captions below spell out this 100 km as fixed text, so the two have to be changed
        // together.
        const LayeredAtmosphere layers(which, *air, station, 100.0);
        if (byElevation) {
            // 85 / 0.5 gives n = 170, hence 171 points from 5 to 90 degrees. Rounding keeps the
            // end point should another step give a quotient just under a whole number, and
            // computing each elevation from i keeps errors from adding up.
            const int n = static_cast<int>(std::lround((90.0 - 5.0) / kElevationStep));
            for (int i = 0; i <= n; ++i) {
                const double elevation = 5.0 + i * kElevationStep;
                x.push_back(elevation);
                loss.push_back(layers.Attenuation(layers.Trace(elevation), f));
            }
        } else {
            x = SampledFrequencies(which, f0, f1);
            // The refined grid can hold more than kFrequencyPoints values, so the length is taken
            // from x and not from the constant.
            loss.resize(x.size());
            layers.Attenuation(layers.Trace(e), x, loss);
        }
    } catch (const std::exception& error) {
        SetStatus(QString::fromUtf8(error.what()));
        return;
    }
    SetStatus(QString());

    std::vector<double> y[4];
    for (const PathLoss& l : loss) {
        y[kDry].push_back(l.Dry);
        y[kOxygen].push_back(l.Oxygen);
        y[kWater].push_back(l.Water);
        y[kTotal].push_back(l.Total);
    }
    GraphPanel& panel = *Panel();
    panel.FNoPaint = true;
    panel.DelAllGraphs();
    // Read on each pass, so the axis follows the check box in both sweeps.
    panel.FYLog = FLogY->isChecked();
    panel.SetXMin(x.front());
    panel.SetXMax(x.back());
    panel.SetXLabel(byElevation ? QStringLiteral("Elevation (\u00b0)") : QStringLiteral("Frequency (GHz)"));
    // The caption names a seasonal atmosphere; the global one is the
    // default and goes unnamed.
    const QString edition = FAtmosphere->Current() ? QStringLiteral("%1, %2").arg(
                                FAtmosphere->currentText().toLower(), QString::fromLatin1(EditionName(which)))
                                                   : QString::fromLatin1(EditionName(which));
    panel.SetCaption(byElevation
            ? QStringLiteral("Slant path to 100 km at %1 GHz (%2)").arg(qv::FormatG(f, 7), edition)
            : QStringLiteral("Slant path to 100 km at %1\u00b0 (%2)").arg(qv::FormatG(e, 7), edition));
    const TColor colours[4] = {qv::clGreen, qv::clBlue, qv::clRed, qv::clBlack};
    const int widths[4] = {1, 1, 1, 2};
    const int last = static_cast<int>(x.size()) - 1;
    // Graphs take slots in the order they are added, so k is at once the Slot value and the index
    // of the colour and width.
    for (int k = 0; k < 4; ++k)
        panel.AddGraph(x.data(), y[k].data(), 0, last, 0, widths[k], colours[k]);
    panel.FNoPaint = false;
    panel.Paint();
}

DataTable SlantTab::ExportTable() const
{
    const GraphPanel& panel = *Panel();
    std::vector<std::pair<int, QString>> columns;
    for (int slot : {kDry, kOxygen, kWater, kTotal})
        columns.emplace_back(slot, panel.FGraphName[slot] + QStringLiteral(" (dB)"));
    return CurvesTable(panel, panel.XLabel(), columns);
}

} // namespace plots
