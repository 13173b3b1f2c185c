// A host window with one GraphPanel showing a coverage diagram or a duct
// graph:
//
//   ./coverage_demo [flat|curved|duct] [out.png|out.svg|out.pdf]
//
// flat    two-ray path loss over range and height as colour bands, with the
//         colour scale and a grey no-data block behind a hill
// curved  the same over a curved earth (4/3 earth radius), with grid and
//         marker height
// duct    a modified-refractivity profile with a surface and an elevated duct
//
// A zoom in either coverage view samples the scene again over the zoomed
// ranges (coverage_scene.h), so the axes always label what is shown.
//
// With a file name the panel's picture is written there and the program
// exits; without one the window is shown.

#include "controls/graphpanel/graphpanel.h"
#include "examples/coverage_scene.h"
#include "examples/demo_output.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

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
    demo::UseOffscreenPlatformFor(argc > 2 ? argv[2] : nullptr);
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
        coverage_scene::ShowCoverage(*panel, std::strcmp(mode, "curved") == 0);

    if (out != nullptr) {
        return demo::WritePicture(*panel, out);
    }
    window.show();
    return app.exec();
}
