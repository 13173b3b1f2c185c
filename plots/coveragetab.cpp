#include "plots/coveragetab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "plots/formulas.h"

#include <QCheckBox>

#include <cmath>

namespace plots {

namespace {

// CoverZoomHook is one function for all panels; it serves the coverage tab
// that exists (the program has one).
CoverageTab* gZoomTarget = nullptr;

void ResampleAfterZoom()
{
    if (gZoomTarget != nullptr)
        gZoomTarget->Resample();
}

} // namespace

CoverageTab::CoverageTab(QWidget* parent) : PlotTab(parent)
{
    SetSuggestedFileName(QStringLiteral("coverage.png"));
    FTxHeight = AddField(QStringLiteral("Transmitter height (m)"), 1, 0.1, 10000, 20);
    FFrequency = AddField(QStringLiteral("Frequency (GHz)"), 3, 0.01, 100, 1);
    FK = AddField(QStringLiteral("Earth radius factor k"), 3, 0.1, 100, 1.333);
    FRange = AddField(QStringLiteral("Range to (km)"), 1, 1, 1000, 100);
    FHeight = AddField(QStringLiteral("Height to (m)"), 0, 10, 30000, 300);
    FCurved = new QCheckBox(QStringLiteral("Draw over the curved earth"), this);
    FCurved->setChecked(true);
    AddWidget(FCurved);
    Remember(FCurved, QStringLiteral("curved"));
    connect(FCurved, &QCheckBox::toggled, this, &CoverageTab::Recompute);

    GraphPanel* panel = AddPanel();
    panel->FNoPaint = true;
    panel->SetCaption(QStringLiteral("Two-ray propagation factor"));
    panel->SetXLabel(QStringLiteral("Range (km)"));
    // Over a curved earth the height label ends at the plot's left edge, so
    // it is kept short.
    panel->SetYLabel(QStringLiteral("h (m)"));
    panel->SetXAutoTic(true);
    panel->SetYAutoTic(true);
    panel->FCoverQuantity = 3;
    panel->FCoverTitle = QStringLiteral("One-way\npropagation\nfactor (dB)");
    // Two rays in phase give at most 20 log10 2 = 6.02 dB, inside the top
    // band: no value is ever beyond it, so the legend has no white box.
    panel->FShowBeyondBox = false;
    panel->FLevelCount = kLevels;
    // Deep nulls dark, the lobes' crests warm; no band takes the grey of
    // the cells without data.
    const unsigned char colours[kLevels] = {20, 11, 16, 14, 12, 21, 10, 15, 13, 18};
    for (int i = 0; i < kLevels; ++i) {
        panel->FLevel[i + 1] = kLevelsDb[i];
        panel->FLevelColor[i + 1] = colours[i];
    }
    gZoomTarget = this;
    CoverZoomHook = &ResampleAfterZoom;
    Recompute();
}

CoverageTab::~CoverageTab()
{
    if (gZoomTarget == this) {
        gZoomTarget = nullptr;
        CoverZoomHook = nullptr;
    }
}

void CoverageTab::Recompute()
{
    const auto tx = FieldValue(*FTxHeight), f = FieldValue(*FFrequency), k = FieldValue(*FK);
    const auto range = FieldValue(*FRange), height = FieldValue(*FHeight);
    if (!tx || !f || !k || !range || !height) {
        SetStatus(QStringLiteral("Waiting for a number in every field."));
        return;
    }
    SetStatus(QString());
    FTx = *tx;
    FFreq = *f;
    FKValue = *k;

    GraphPanel& panel = *Panel();
    panel.FNoPaint = true;
    panel.FCoverXMin = 0;
    panel.FCoverXMax = *range;
    panel.FCoverYMin = 0;
    panel.FCoverYMax = *height;
    panel.SetXAutoScal(false);
    panel.SetYAutoScal(false);
    panel.SetXMin(0);
    panel.SetXMax(*range);
    panel.SetYMin(0);
    panel.SetYMax(*height);
    panel.FCurvature = FCurved->isChecked();
    // Drop in metres at x km below the chord of the range: x (D - x) / 2 kR,
    // with kR in km and the result scaled from km to m.
    panel.FCurvFactor = 1000.0 / (2.0 * *k * kEarthRadiusKm);
    panel.FGrid = panel.FCurvature;
    panel.FNoPaint = false;
    Resample();
}

void CoverageTab::Resample()
{
    GraphPanel& panel = *Panel();
    // While scaling automatically (after the double-click back) the panel
    // shows the grid's whole extent; otherwise the zoomed ranges.
    const double x0 = panel.Xauto_scale() ? panel.FCoverXMin : panel.XMin();
    const double x1 = panel.Xauto_scale() ? panel.FCoverXMax : panel.XMax();
    const double y0 = panel.Yauto_scale() ? panel.FCoverYMin : panel.YMin();
    const double y1 = panel.Yauto_scale() ? panel.FCoverYMax : panel.YMax();
    FGridX0 = x0;
    FGridX1 = x1;
    FGridY0 = y0;
    FGridY1 = y1;
    float** grid = panel.AllocateCoverGraph(kColumns, kRows);
    for (int j = 0; j < kColumns; ++j) {
        // Columns where a curved earth places them; rows at the middle of
        // their height band.
        const double d = x0 + (x1 - x0) * j / (kColumns - 1);
        for (int r = 0; r < kRows; ++r) {
            const double h = y0 + (y1 - y0) * (r + 0.5) / kRows;
            const auto db = TwoRayFactorDb(d, FTx, h, FFreq, FKValue, kFloorDb);
            grid[j][r] = db ? static_cast<float>(*db) : kNoData;
        }
    }
    panel.CoverGraph();
}

DataTable CoverageTab::ExportTable() const
{
    // Every cell at the range and height it was sampled at; a cell the
    // two-ray model does not reach has no value.
    const GraphPanel& panel = *Panel();
    DataTable t;
    t.Header << QStringLiteral("Range (km)") << QStringLiteral("Height (m)")
             << QStringLiteral("One-way propagation factor (dB)");
    if (panel.FCoverData == nullptr || panel.FCoverColumns != kColumns || panel.FCoverRows != kRows)
        return t;
    for (int j = 0; j < kColumns; ++j) {
        const double d = FGridX0 + (FGridX1 - FGridX0) * j / (kColumns - 1);
        for (int r = 0; r < kRows; ++r) {
            const double h = FGridY0 + (FGridY1 - FGridY0) * (r + 0.5) / kRows;
            const float v = panel.FCoverData[j][r];
            t.Rows.push_back({d, h, v == kNoData ? NAN : static_cast<double>(v)});
        }
    }
    return t;
}

} // namespace plots
