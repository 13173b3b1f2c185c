#pragma once
// Slant path: the attenuation of a path from a station up through the
// chosen reference atmosphere to its top, against elevation at one frequency or
// against frequency at one elevation.

#include "plots/pathtab.h"

#include "model/edition.h"

#include <vector>

class QCheckBox;

namespace plots {

class SlantTab : public PathTab {
    Q_OBJECT
public:
    // Elevations from 5 to 90 degrees in this step.
    static constexpr double kElevationStep = 0.5;
    // Even points across the frequency range; every line centre of the
    // edition's tables in the range, and points closing in on each, come on
    // top (LineRefinedFrequencies), so that the peaks are where they are.
    static constexpr int kFrequencyPoints = 400;
    static std::vector<double> SampledFrequencies(Edition which, double f0, double f1);
    enum Slot { kDry, kOxygen, kWater, kTotal };

    explicit SlantTab(QWidget* parent = nullptr);
    void Recompute() override;

    QCheckBox* LogarithmicY() const { return FLogY; }
    DataTable ExportTable() const override;

private:
    QCheckBox* FLogY;
};

} // namespace plots
