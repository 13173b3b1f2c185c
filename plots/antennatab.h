#pragma once
// Antenna pattern: the polar diagram in dB of a uniformly illuminated
// aperture, one half stored and mirrored, with the floor and the value at
// the centre as the user sets them.

#include "plots/plottab.h"

class QCheckBox;

namespace plots {

class AntennaTab : public PlotTab {
    Q_OBJECT
public:
    // Angle step of the stored pattern, in degrees.
    static constexpr double kStep = 0.1;

    explicit AntennaTab(QWidget* parent = nullptr);
    void Recompute() override;

    TNumEdit* Aperture() const { return FAperture; }
    TNumEdit* Floor() const { return FFloor; }
    TNumEdit* Centre() const { return FCentre; }
    QCheckBox* Mirror() const { return FMirror; }
    DataTable ExportTable() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sets the ranges for the panel's present size and repaints.
    void FitCircle();

    TNumEdit* FAperture;
    TNumEdit* FFloor;
    TNumEdit* FCentre;
    QCheckBox* FMirror;
};

} // namespace plots
