#include "plots/antennatab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "plots/formulas.h"

#include <QCheckBox>

#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace plots {

AntennaTab::AntennaTab(QWidget* parent) : PlotTab(parent)
{
    SetSuggestedFileName(QStringLiteral("antenna-pattern.png"));
    FAperture = AddField(QStringLiteral("Aperture (wavelengths)"), 1, 0.5, 200, 10);
    FFloor = AddField(QStringLiteral("Floor (dB)"), 0, -200, 0, -40);
    FCentre = AddField(QStringLiteral("Centre (dB)"), 0, -200, 0, -40);
    FMirror = new QCheckBox(QStringLiteral("Mirrored half"), this);
    FMirror->setChecked(true);
    AddWidget(FMirror);
    Remember(FMirror, QStringLiteral("mirrored"));
    connect(FMirror, &QCheckBox::toggled, this, &AntennaTab::Recompute);

    GraphPanel* panel = AddPanel();
    panel->FNoPaint = true;
    panel->FPolar = true;
    panel->FPolarLabelsLeft = true;
    // Room beside the plot for the labels ("-40 dB") and under it for the
    // legend.
    panel->FAutoMargins = false;
    panel->FLeftMargin = 60;
    panel->FRightMargin = 12;
    panel->FFixedTopMargin = 30;
    panel->FBottomMargin = 34;
    panel->FShowLegend = true;
    panel->SetCaption(QStringLiteral("Uniform aperture, sin x / x (dB)"));
    Recompute();
}

void AntennaTab::Recompute()
{
    const auto size = FieldValue(*FAperture), floor = FieldValue(*FFloor), centre = FieldValue(*FCentre);
    if (!size || !floor || !centre) {
        SetStatus(QStringLiteral("Waiting for a number in every field."));
        return;
    }
    // The peak is 0 dB: the centre must lie below it for the diagram to
    // have a radius.
    if (!(*centre < 0.0)) {
        SetStatus(QStringLiteral("The centre must lie below 0 dB."));
        return;
    }
    SetStatus(QString());
    const bool mirrored = FMirror->isChecked();
    // An aperture in a screen radiates into the half-space in front of it:
    // the pattern runs from -90 to 90 degrees, or 0 to 90 when the panel
    // mirrors the half it is given.
    const int steps = static_cast<int>(std::lround(90.0 / kStep));
    const int first = mirrored ? 0 : -steps;
    std::vector<double> angle, db;
    for (int i = first; i <= steps; ++i) {
        const double a = i * kStep;
        angle.push_back(a);
        db.push_back(AperturePatternDb(*size, a, *floor));
    }

    GraphPanel& panel = *Panel();
    const double radius = 0.0 - *centre;
    panel.FNoPaint = true;
    panel.FPolarFloor = *floor;
    panel.FPolarCenter = *centre;
    panel.FPolarMirror = mirrored;
    panel.DelAllGraphs();
    const double tick = panel.TickMark(radius, 4);
    panel.SetDX(tick);
    panel.SetDY(tick);
    panel.FGraphName[0] = QStringLiteral("%1 \u03bb").arg(qv::FormatG(*size, 5));
    panel.AddGraph(angle.data(), db.data(), 0, static_cast<int>(angle.size()) - 1, 0, 2, qv::clBlue);
    FitCircle();
}

void AntennaTab::FitCircle()
{
    GraphPanel& panel = *Panel();
    const double radius = 0.0 - panel.FPolarCenter;
    // The pattern lies in the half in front of the aperture, above the
    // horizontal axis, and mostly near boresight: the plot shows the part
    // of that half the curve reaches, from its base line to a little above
    // the peak, with the value labels beside it, where no lobe reaches.
    // Circles of equal value stay circles: equal units per pixel on both
    // axes, the range of the roomier axis widened.
    double reach = 0.05 * radius;
    for (int i = 0; i <= panel.FLastIndex[0] && panel.FXData[0] != nullptr; ++i) {
        const double r = std::max(panel.FYData[0][i], panel.FPolarFloor) - panel.FPolarCenter;
        reach = std::max(reach, std::fabs(r * std::sin(panel.FXData[0][i] * std::numbers::pi / 180.0)));
    }
    reach = std::min(reach * 1.05, radius);
    const double top = radius * 1.03;
    panel.FNoPaint = true;
    panel.SetXMin(-reach);
    panel.SetXMax(reach);
    panel.SetYMin(0);
    panel.SetYMax(top);
    // The ranges move the margins (the width of the numbers), so the fit is
    // repeated until the plot area stays as it is.
    for (int pass = 0; pass < 4; ++pass) {
        panel.SetScale();
        const double w = panel.FPlotWidth, h = panel.FPlotHeight;
        if (!(w > 0 && h > 0))
            break;
        const double perPixel = std::max(2.0 * reach / w, top / h);
        const double rx = perPixel * w / 2.0, ry = perPixel * h;
        if (panel.XMax() == rx && panel.YMax() == ry)
            break;
        panel.SetXMin(-rx);
        panel.SetXMax(rx);
        panel.SetYMin(0);
        panel.SetYMax(ry);
    }
    panel.FNoPaint = false;
    panel.Paint();
}

DataTable AntennaTab::ExportTable() const
{
    // The whole pattern from -90 to 90 degrees: a mirrored half is written
    // out with its mirror image.
    const GraphPanel& panel = *Panel();
    DataTable t;
    t.Header << QStringLiteral("Angle (\u00b0)") << QStringLiteral("Pattern (dB)");
    if (panel.FGraphCount < 1 || panel.FXData[0] == nullptr)
        return t;
    const int last = panel.FLastIndex[0];
    if (panel.FPolarMirror)
        for (int i = last; i >= 1; --i)
            t.Rows.push_back({-panel.FXData[0][i], panel.FYData[0][i]});
    for (int i = 0; i <= last; ++i)
        t.Rows.push_back({panel.FXData[0][i], panel.FYData[0][i]});
    return t;
}

void AntennaTab::resizeEvent(QResizeEvent* event)
{
    PlotTab::resizeEvent(event);
    if (Panel()->FGraphCount > 0)
        FitCircle();
}

} // namespace plots
