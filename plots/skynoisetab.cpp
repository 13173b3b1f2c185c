/*
 * Computes three brightness temperatures for a ray through the chosen atmosphere and draws them as
 * three curves. Recompute reads the path fields, fills x and t in step by sweeping either
 * elevation or frequency, splits t into one array per curve and rebuilds the panel. The Slot
 * values tie the parts together: they index the legend names set in the constructor, the y arrays
 * and the exported columns, and they must match the order of the AddGraph calls. ExportTable reads
 * back what the panel holds, so it reflects the last Recompute that got as far as drawing.
 */
#include "plots/skynoisetab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "model/brightness.h"
#include "model/paths.h"
#include "plots/atmospherebox.h"
#include "plots/editionbox.h"

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace plots {

SkyNoiseTab::SkyNoiseTab(QWidget* parent) : PathTab(parent)
{
    SetSuggestedFileName(QStringLiteral("sky-noise.png"));
    AddPathFields(Edition::P676_13, 22.235, 0);

    GraphPanel* panel = AddPanel();
    panel->FNoPaint = true;
    panel->SetYLabel(QStringLiteral("K"));
    panel->SetGrid(true);
    panel->SetXAutoTic(true);
    panel->SetYAutoScal(true);
    panel->SetYAutoTic(true);
    panel->FShowLegend = true;
    panel->FGraphName[kDownwelling] = QStringLiteral("Sky (down)");
    panel->FGraphName[kSkyNoise] = QStringLiteral("P.618 sky noise");
    panel->FGraphName[kUpwelling] = QStringLiteral("From space (up)");
    Recompute();
}

void SkyNoiseTab::Recompute()
{
    const std::optional<PathInputs> in = ReadPathFields();
    if (!in)
        return;
    const bool byElevation = in->ByElevation;
    const double station = in->Station, f = in->Frequency, e = in->Elevation, f0 = in->From, f1 = in->To;
    const Edition which = FEdition->Current();
    const std::unique_ptr<AtmosphereProfile> air = FAtmosphere->Profile();
    std::vector<double> x;
    std::vector<BrightnessTemperatures> t;
    try {
        if (byElevation) {
            // One layering serves all 181 rays (0, 0.5, ... 90 degrees); just the trace and the
            // result change from ray to ray.
            const LayeredAtmosphere layers(which, *air, station, 100.0);
            const int n = static_cast<int>(std::lround(90.0 / kElevationStep));
            for (int i = 0; i <= n; ++i) {
                const double elevation = i * kElevationStep;
                x.push_back(elevation);
                t.push_back(layers.Brightness(layers.Trace(elevation), f, {}));
            }
        } else {
            // With f0 = 1 and f1 = 400 the step is 399 / 399 = 1 GHz. The product comes first and
            // is a double, so this is no integer division.
            for (int i = 0; i < kFrequencyPoints; ++i)
                x.push_back(f0 + (f1 - f0) * i / (kFrequencyPoints - 1));
            x.back() = f1;
            // The results are written into t by index, so it needs the length of x before the
            // call.
            t.resize(x.size());
            BrightnessTemperatureSpectrum(which, e, station, *air, x, t);
        }
    } catch (const std::exception& error) {
        // The panel has not been touched yet, so the previous curves stay visible beside the
        // message.
        SetStatus(QString::fromUtf8(error.what()));
        return;
    }
    SetStatus(QString());

    std::vector<double> y[3];
    for (const BrightnessTemperatures& b : t) {
        y[kDownwelling].push_back(b.Downwelling);
        y[kSkyNoise].push_back(b.SkyNoise);
        y[kUpwelling].push_back(b.Upwelling);
    }
    GraphPanel& panel = *Panel();
    panel.FNoPaint = true;
    panel.DelAllGraphs();
    panel.SetXMin(x.front());
    panel.SetXMax(x.back());
    panel.SetXLabel(byElevation ? QStringLiteral("Elevation (\u00b0)") : QStringLiteral("Frequency (GHz)"));
    const QString where = FAtmosphere->currentText().toLower();
    panel.SetCaption(byElevation
            ? QStringLiteral("Brightness temperature at %1 GHz, %2 (%3)")
                  .arg(qv::FormatG(f, 7), where, QString::fromLatin1(EditionName(which)))
            : QStringLiteral("Brightness temperature at %1\u00b0, %2 (%3)")
                  .arg(qv::FormatG(e, 7), where, QString::fromLatin1(EditionName(which))));
    const TColor colours[3] = {qv::clBlack, qv::clRed, qv::clBlue};
    const int widths[3] = {2, 1, 1};
    const int last = static_cast<int>(x.size()) - 1;
    for (int k = 0; k < 3; ++k)
        panel.AddGraph(x.data(), y[k].data(), 0, last, 0, widths[k], colours[k]);
    panel.FNoPaint = false;
    panel.Paint();
}

DataTable SkyNoiseTab::ExportTable() const
{
    const GraphPanel& panel = *Panel();
    std::vector<std::pair<int, QString>> columns;
    for (int slot : {kDownwelling, kSkyNoise, kUpwelling})
        columns.emplace_back(slot, panel.FGraphName[slot] + QStringLiteral(" (K)"));
    // The x header is the axis label, which Recompute sets together with the curves, so it still
    // fits the data when a later Recompute returned early.
    return CurvesTable(panel, panel.XLabel(), columns);
}

} // namespace plots
