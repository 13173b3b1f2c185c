#pragma once
// Spectrum: the dry-air continuum, oxygen, water-vapour and total specific
// attenuation against frequency for one atmosphere, optionally with the
// total of a second edition over it, and the four values at a marker
// frequency beside the plot; on request the specific phase dispersion
// (deg/km) in their place.

#include "plots/plottab.h"

#include "model/edition.h"

class QCheckBox;
class QLabel;

namespace plots {

class EditionBox;

class SpectrumTab : public PlotTab {
    Q_OBJECT
public:
    // Points across the frequency range: enough for the oxygen lines near
    // 60 GHz and the narrow water lines to keep their shape.
    static constexpr int kPoints = 10000;
    // Slots of the curves in the panel.
    // kDryAir, shown on request, is the dry air's whole attenuation, the
    // continuum and the oxygen lines together (gamma_o of P.676 Annex 1).
    enum Slot { kDry, kOxygen, kWater, kTotal, kCompareTotal, kMarker, kDryAir };

    explicit SpectrumTab(QWidget* parent = nullptr);

    void Recompute() override;

    TNumEdit* Pressure() const { return FPressure; }
    TNumEdit* Temperature() const { return FTemperature; }
    TNumEdit* Density() const { return FDensity; }
    TNumEdit* FrequencyMin() const { return FFreqMin; }
    TNumEdit* FrequencyMax() const { return FFreqMax; }
    TNumEdit* Marker() const { return FMarker; }
    EditionBox* EditionChoice() const { return FEdition; }
    EditionBox* CompareChoice() const { return FCompareEdition; }
    QCheckBox* CompareOn() const { return FCompare; }
    QCheckBox* LogarithmicY() const { return FLogY; }
    QCheckBox* LogarithmicX() const { return FLogX; }
    QCheckBox* DryAirOn() const { return FDryAir; }
    QCheckBox* DispersionOn() const { return FDispersion; }
    DataTable ExportTable() const override;
    // The four lines beside the plot: dry, oxygen, water vapour, total.
    QString MarkerLine(int i) const;

private:
    void ShowMarkerValues(Edition which, double f, double p, double t, double rho);

    TNumEdit* FPressure;
    TNumEdit* FTemperature;
    TNumEdit* FDensity;
    TNumEdit* FFreqMin;
    TNumEdit* FFreqMax;
    TNumEdit* FMarker;
    EditionBox* FEdition;
    QCheckBox* FCompare;
    EditionBox* FCompareEdition;
    QCheckBox* FLogY;
    QCheckBox* FLogX;
    QCheckBox* FDryAir;
    QCheckBox* FDispersion;
    QLabel* FMarkerTitle;
    QLabel* FMarkerLines[4];
};

} // namespace plots
