// A host window with one GraphPanel on logarithmic axes: the specific
// attenuation of the standard atmosphere (1013 hPa, 15 degrees C,
// 7.5 g/m3) from 1 to 1000 GHz, dry-air continuum, oxygen, water vapour and
// total, which together span five decades of dB/km.
//
//   ./spectrum_demo                          shows the window
//   ./spectrum_demo out.png|out.svg|out.pdf  writes the panel's picture and exits

#include "controls/graphpanel/graphpanel.h"
#include "examples/demo_output.h"
#include "model/spectrum.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <vector>

int main(int argc, char** argv)
{
    demo::UseOffscreenPlatformFor(argc > 1 ? argv[1] : nullptr);
    QApplication app(argc, argv);
    qv::installFontSubstitutions();

    QWidget window;
    window.setWindowTitle(QStringLiteral("GraphPanel logarithmic axes demo"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* panel = new GraphPanel(&window);
    layout->addWidget(panel);
    window.resize(760, 560);
    panel->resize(744, 544);

    // Frequencies evenly spaced in the logarithm, so each decade has as
    // many points.
    constexpr int n = 4000;
    std::vector<double> f(n), dry(n), oxygen(n), water(n), total(n);
    std::vector<FloatingPointFault> status(n);
    for (int i = 0; i < n; ++i)
        f[i] = std::pow(10.0, 3.0 * i / (n - 1));
    AttenuationSpectrum(Atmosphere{}, f, SpectrumOutputs{dry, oxygen, water, total, status});

    panel->FNoPaint = true;
    panel->FXLog = true;
    panel->FYLog = true;
    panel->SetCaption(QStringLiteral("Specific attenuation of the standard atmosphere"));
    panel->SetXLabel(QStringLiteral("Frequency (GHz)"));
    panel->SetYLabel(QStringLiteral("dB/km"));
    panel->SetGrid(true);
    panel->SetXMin(1);
    panel->SetXMax(1000);
    panel->SetYAutoScal(true);
    panel->FShowLegend = true;
    panel->FGraphName[0] = QStringLiteral("total");
    panel->FGraphName[1] = QStringLiteral("oxygen");
    panel->FGraphName[2] = QStringLiteral("water vapour");
    panel->FGraphName[3] = QStringLiteral("dry-air continuum");
    panel->FNoPaint = false;
    panel->AddGraph(f.data(), total.data(), 0, n - 1, qv::psSolid, 2, qv::clBlack);
    panel->AddGraph(f.data(), oxygen.data(), 0, n - 1, qv::psSolid, 1, qv::clBlue);
    panel->AddGraph(f.data(), water.data(), 0, n - 1, qv::psSolid, 1, qv::clRed);
    panel->AddGraph(f.data(), dry.data(), 0, n - 1, qv::psDash, 1, qv::clGreen);

    if (argc > 1)
        return demo::WritePicture(*panel, argv[1]);
    window.show();
    return app.exec();
}
