// A host program of the controls and the model, as a project that uses
// Quorvane builds it: one point computed, and one graph panel shown with a
// curve of the total attenuation. Exit 0 only if both did what they should.
#include "controls/graphpanel/graphpanel.h"
#include "model/p676.h"
#include "model/version.h"

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    double dry = 0, oxygen = 0, water = 0;
    const double total = GaseousAttenuation(24.048, 1013, 15, 7.5, dry, oxygen, water);
    // Near the 22.235 GHz water line, in humid air, the water-vapour loss is
    // most of the total, and the total is the sum of its three parts.
    bool ok = dry > 0 && oxygen > 0 && water > dry + oxygen
        && std::fabs(total - (dry + oxygen + water)) <= 1e-12 * total;
    std::printf("Quorvane %s: total gas loss at 24.048 GHz %.6f dB/km\n", QuorvaneVersion(), total);

    std::vector<double> f, a;
    for (double x = 10; x <= 40; x += 0.25) {
        double d, o, w;
        f.push_back(x);
        a.push_back(GaseousAttenuation(x, 1013, 15, 7.5, d, o, w));
    }
    GraphPanel panel;
    panel.resize(320, 240);
    panel.SetXAutoScal(true);
    panel.SetYAutoScal(true);
    panel.AddGraph(f.data(), a.data(), 0, int(f.size()) - 1, 0, 2, qv::clRed);
    panel.show();
    QApplication::processEvents();

    // The curve is the only red on the panel.
    const QImage picture = panel.Picture().convertToFormat(QImage::Format_RGB32);
    long red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixel(x, y) == qRgb(255, 0, 0);
    std::printf("panel %d x %d, %ld pixels of the curve\n", picture.width(), picture.height(), red);
    ok = ok && picture.size() == QSize(320, 240) && red > 100;

    std::puts(ok ? "host OK" : "host FAILED");
    return ok ? 0 : 1;
}
