// A host window with one GraphPanel showing a coverage diagram or a duct
// graph:
//
//   ./coverage_demo [flat|curved|duct] [out.png]
//
// flat    two-ray path loss over range and height as colour bands, with the
//         colour scale and a grey no-data block behind a hill
// curved  the same over a curved earth (4/3 earth radius), with grid and
//         marker height
// duct    a modified-refractivity profile with a surface and an elevated duct
//
// With a file name the panel's picture is written there and the program
// exits; without one the window is shown.

#include "controls/graphpanel/graphpanel.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr float kNoData = 999.9f;

// Path loss in dB of a 3 GHz link with the transmitter 20 m high, at range
// d km and height h m: free space with the two-ray interference lobes.
float TwoRayLoss(double dKm, double hM)
{
    constexpr double lambda = 0.1;  // m
    constexpr double ht = 20.0;     // m
    const double dM = dKm * 1000.0;
    const double phase = 2.0 * std::numbers::pi * ht * hM / (lambda * dM);
    const double lobe = std::max(std::fabs(2.0 * std::sin(phase)), 1e-4);
    return static_cast<float>(102.0 + 20.0 * std::log10(dKm) - 20.0 * std::log10(lobe));
}

void ShowCoverage(GraphPanel& panel, bool curved)
{
    constexpr int columns = 300, rows = 200;
    constexpr double xMin = 1.0, xMax = 100.0, yMin = 0.0, yMax = 300.0;
    panel.FCoverXMin = xMin;
    panel.FCoverXMax = xMax;
    panel.FCoverYMin = yMin;
    panel.FCoverYMax = yMax;
    panel.SetXMin(xMin);
    panel.SetXMax(xMax);
    panel.SetDX(10);
    panel.SetYMin(yMin);
    panel.SetYMax(yMax);
    panel.SetDY(50);
    panel.SetXLabel(QStringLiteral("Range (km)"));
    panel.SetYLabel(QStringLiteral("Height (m)"));
    panel.SetCaption(curved ? QStringLiteral("Path loss over a curved earth")
                            : QStringLiteral("Path loss, two-ray model"));
    panel.FCoverQuantity = 1;
    panel.FLevelCount = 5;
    const double levels[] = {115, 125, 135, 145, 155};
    std::copy(std::begin(levels), std::end(levels), panel.FLevel + 1);

    float** grid = panel.AllocateCoverGraph(columns, rows);
    for (int j = 0; j < columns; ++j) {
        const double d = xMin + (xMax - xMin) * j / (columns - 1);
        for (int k = 0; k < rows; ++k) {
            const double h = yMin + (yMax - yMin) * (k + 0.5) / rows;
            // A hill between 60 and 68 km, 25 m high, hides what lies behind it.
            const bool shadowed = d > 60.0 && d < 68.0 && h < 25.0;
            grid[j][k] = shadowed ? kNoData : TwoRayLoss(d, h);
        }
    }
    if (curved) {
        // Drop of a 4/3 earth in metres at x km: x (D - x) / (2 k R).
        panel.FCurvature = true;
        panel.FCurvFactor = 1000.0 / (2.0 * 4.0 / 3.0 * 6371.0);
        panel.FGrid = true;
        panel.FShowMarker = true;
        panel.FMarkerX = 40.0;
        panel.FMarkerY = 150.0;
    }
    panel.CoverGraph();
}

void ShowDuct(GraphPanel& panel)
{
    // Modified refractivity: a surface duct below 15 m, the standard
    // gradient of 0.118 M-units per metre, and an elevated trapping layer
    // from 150 to 170 m.
    std::vector<double> m, h;
    for (int i = 0; i <= 300; i += 5) {
        double v = 330.0 + 0.118 * i;
        if (i < 15)
            v += 0.4 * (15 - i);
        if (i >= 150)
            v -= std::min(i - 150, 20) * 0.3;
        m.push_back(v);
        h.push_back(i);
    }
    panel.SetXMin(320);
    panel.SetXMax(360);
    panel.SetDX(40);
    panel.SetYMin(0);
    panel.SetYMax(300);
    panel.SetDY(50);
    panel.SetYLabel(QStringLiteral("Height (m)"));
    panel.SetCaption(QStringLiteral("Ducts"));
    panel.FDuctMode = true;
    panel.AddGraph(m.data(), h.data(), 0, static_cast<int>(m.size()) - 1, -1, -1, 0xE0A060);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qv::installFontSubstitutions();

    const char* mode = argc > 1 ? argv[1] : "flat";
    const char* out = argc > 2 ? argv[2] : nullptr;
    const bool duct = std::strcmp(mode, "duct") == 0;

    QWidget window;
    window.setWindowTitle(QStringLiteral("GraphPanel coverage demo"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* panel = new GraphPanel(&window);
    layout->addWidget(panel);
    window.resize(duct ? 260 : 760, 560);
    panel->resize(duct ? 244 : 744, 544);

    if (duct)
        ShowDuct(*panel);
    else
        ShowCoverage(*panel, std::strcmp(mode, "curved") == 0);

    if (out != nullptr) {
        panel->Paint();
        return panel->Picture().save(QString::fromLocal8Bit(out)) ? 0 : 1;
    }
    window.show();
    return app.exec();
}
