// A host window with one GraphPanel in polar mode: the radiation patterns
// of a six-element end-fire array and of a half-wave dipole, each stored as
// one half (0 .. 180 degrees) and mirrored about the vertical axis, in dB
// relative to the maximum, with a floor at -40 dB.
//
//   ./polar_demo            shows the window
//   ./polar_demo out.png    writes the panel's picture (.png, .svg or .pdf) and exits

#include "controls/graphpanel/graphpanel.h"
#include "examples/demo_output.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

double ToDb(double fieldStrength)
{
    return 20 * std::log10(std::max(fieldStrength, 1e-6));
}

// Array factor of n isotropic elements a quarter wavelength apart, phased
// for end-fire towards 0 degrees.
double EndFire(double thetaDeg, int n)
{
    const double psi = kPi / 2 * (std::cos(thetaDeg * kPi / 180) - 1);
    const double den = n * std::sin(psi / 2);
    return std::fabs(den) < 1e-12 ? 1.0 : std::fabs(std::sin(n * psi / 2) / den);
}

// Half-wave dipole lying across the 0-degree direction.
double Dipole(double thetaDeg)
{
    const double t = thetaDeg * kPi / 180;
    const double s = std::sin(t);
    return std::fabs(s) < 1e-12 ? 0.0 : std::fabs(std::cos(kPi / 2 * std::cos(t)) / s);
}

void AddPatterns(GraphPanel& panel)
{
    constexpr int n = 361;
    std::vector<double> angle(n), array(n), dipole(n);
    for (int i = 0; i < n; ++i) {
        angle[i] = 180.0 * i / (n - 1);
        array[i] = ToDb(EndFire(angle[i], 6));
        // The dipole's maximum is broadside (90 degrees), 3 dB below the
        // array's.
        dipole[i] = ToDb(Dipole(angle[i])) - 3;
    }
    panel.AddGraph(angle.data(), array.data(), 0, n - 1, 0, 2, qv::clBlue);
    panel.AddGraph(angle.data(), dipole.data(), 0, n - 1, 1, 1, qv::clRed);
}

} // namespace

int main(int argc, char** argv)
{
    demo::UseOffscreenPlatformFor(argc > 1 ? argv[1] : nullptr);
    QApplication app(argc, argv);
    qv::installFontSubstitutions();

    QWidget window;
    window.setWindowTitle(QStringLiteral("GraphPanel polar demo"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* panel = new GraphPanel(&window);
    layout->addWidget(panel);
    window.resize(616, 656);

    // A distance of 40 from the centre is 0 dB; the floor keeps the nulls
    // from pulling the curve through the centre.
    panel->FNoPaint = true;
    panel->FPolar = true;
    panel->FPolarMirror = true;
    panel->FPolarCenter = -40;
    panel->FPolarFloor = -40;
    panel->FLockPlotWidth = true;
    panel->FLockedPlotWidth = 480;
    panel->FLockPlotHeight = true;
    panel->FLockedPlotHeight = 480;
    panel->SetCaption(QStringLiteral("Horizontal radiation patterns (dB)"));
    panel->SetXMin(-42);
    panel->SetXMax(42);
    panel->SetDX(10);
    panel->SetYMin(-42);
    panel->SetYMax(42);
    panel->SetDY(10);
    panel->FShowLegend = true;
    panel->FGraphName[0] = QStringLiteral("6-element end-fire array");
    panel->FGraphName[1] = QStringLiteral("half-wave dipole");
    panel->FNoPaint = false;
    AddPatterns(*panel);

    if (argc > 1) {
        panel->resize(600, 640);
        return demo::WritePicture(*panel, argv[1]);
    }
    window.show();
    return app.exec();
}
