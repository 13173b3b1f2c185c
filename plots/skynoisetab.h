#pragma once
// Sky noise: the brightness temperature of the sky seen from a station
// looking up through a reference atmosphere (the cosmic background behind
// it), beside P.618's sky noise temperature from the same path's
// attenuation and the upwelling temperature seen from space down the same
// ray; against elevation at one frequency or against frequency at one
// elevation.

#include "plots/pathtab.h"

namespace plots {

class SkyNoiseTab : public PathTab {
    Q_OBJECT
public:
    // Elevations from 0 to 90 degrees in this step.
    static constexpr double kElevationStep = 0.5;
    static constexpr int kFrequencyPoints = 400;
    enum Slot { kDownwelling, kSkyNoise, kUpwelling };

    explicit SkyNoiseTab(QWidget* parent = nullptr);
    void Recompute() override;
    DataTable ExportTable() const override;
};

} // namespace plots
