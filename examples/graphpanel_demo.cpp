// A host window with one GraphPanel: three curves with grid, axis labels,
// caption and series legend.
//
//   ./graphpanel_demo            shows the window
//   ./graphpanel_demo out.png    writes the panel's picture (.png, .svg or .pdf) and exits

#include "controls/graphpanel/graphpanel.h"
#include "examples/demo_output.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <vector>

namespace {

// Three smooth curves over 0 .. 100 km: a free-space-like loss, the same
// with a two-ray interference ripple, and a slowly rising absorption.
void AddCurves(GraphPanel& panel)
{
    constexpr int n = 501;
    std::vector<double> x(n), a(n), b(n), c(n);
    for (int i = 0; i < n; ++i) {
        const double d = 0.2 + 99.8 * i / (n - 1);
        x[i] = d;
        a[i] = 12 + 20 * std::log10(d);
        b[i] = a[i] + 6 * std::sin(d / 3.0) * std::exp(-d / 60.0);
        c[i] = 0.35 * d;
    }
    panel.AddGraph(x.data(), a.data(), 0, n - 1, 0, 2, qv::clBlue);
    panel.AddGraph(x.data(), b.data(), 0, n - 1, 0, 1, qv::clRed);
    panel.AddGraph(x.data(), c.data(), 0, n - 1, 1, 1, qv::clGreen);
}

} // namespace

int main(int argc, char** argv)
{
    demo::UseOffscreenPlatformFor(argc > 1 ? argv[1] : nullptr);
    QApplication app(argc, argv);
    qv::installFontSubstitutions();

    QWidget window;
    window.setWindowTitle(QStringLiteral("GraphPanel demo"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* panel = new GraphPanel(&window);
    layout->addWidget(panel);
    window.resize(760, 560);

    // Settings first with painting held back, then one paint per curve.
    panel->FNoPaint = true;
    panel->SetCaption(QStringLiteral("Relative path loss over range"));
    panel->SetXLabel(QStringLiteral("Range (km)"));
    panel->SetYLabel(QStringLiteral("Loss (dB)"));
    panel->SetGrid(true);
    panel->SetXMin(0);
    panel->SetXMax(100);
    panel->SetDX(10);
    panel->SetYMin(-20);
    panel->SetYMax(60);
    panel->SetDY(10);
    panel->FShowLegend = true;
    panel->FGraphName[0] = QStringLiteral("free space");
    panel->FGraphName[1] = QStringLiteral("two-ray");
    panel->FGraphName[2] = QStringLiteral("absorption");
    panel->FNoPaint = false;
    AddCurves(*panel);

    if (argc > 1) {
        panel->resize(744, 544);
        return demo::WritePicture(*panel, argv[1]);
    }
    window.show();
    return app.exec();
}
