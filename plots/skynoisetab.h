#pragma once
// Sky noise: the brightness temperature of the sky seen from a station
// looking up through a reference atmosphere (the cosmic background behind
// it), beside P.618's sky noise temperature from the same path's
// attenuation and the upwelling temperature seen from space down the same
// ray; against elevation at one frequency or against frequency at one
// elevation.

#include "plots/plottab.h"

class QComboBox;

namespace plots {

class AtmosphereBox;
class EditionBox;

class SkyNoiseTab : public PlotTab {
    Q_OBJECT
public:
    enum Axis { kAgainstElevation, kAgainstFrequency };
    // Elevations from 0 to 90 degrees in this step.
    static constexpr double kElevationStep = 0.5;
    static constexpr int kFrequencyPoints = 400;
    enum Slot { kDownwelling, kSkyNoise, kUpwelling };

    explicit SkyNoiseTab(QWidget* parent = nullptr);
    void Recompute() override;
    DataTable ExportTable() const override;

    QComboBox* AxisChoice() const { return FAxis; }
    EditionBox* EditionChoice() const { return FEdition; }
    AtmosphereBox* AtmosphereChoice() const { return FAtmosphere; }
    TNumEdit* Frequency() const { return FFrequency; }
    TNumEdit* Elevation() const { return FElevation; }
    TNumEdit* StationHeight() const { return FStation; }
    TNumEdit* FrequencyMin() const { return FFreqMin; }
    TNumEdit* FrequencyMax() const { return FFreqMax; }

private:
    QComboBox* FAxis;
    EditionBox* FEdition;
    AtmosphereBox* FAtmosphere;
    TNumEdit* FFrequency;
    TNumEdit* FElevation;
    TNumEdit* FStation;
    TNumEdit* FFreqMin;
    TNumEdit* FFreqMax;
};

} // namespace plots
