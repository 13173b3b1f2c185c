#pragma once
// Coverage: the two-ray propagation factor over range and height above a
// smooth curved earth, drawn as ten colour bands with their legend. A zoom
// samples the formula again over the ranges it shows.

#include "plots/plottab.h"

class QCheckBox;

namespace plots {

class CoverageTab : public PlotTab {
    Q_OBJECT
public:
    static constexpr int kColumns = 300;
    static constexpr int kRows = 200;
    static constexpr int kLevels = 10;
    // Band thresholds in dB, ascending: deep nulls up to the +6 dB of two
    // rays in phase.
    static constexpr double kLevelsDb[kLevels] = {-30, -20, -15, -10, -6, -3, 0, 2, 4, 6.03};
    // Propagation factors below this are drawn as this (a null is -inf).
    static constexpr double kFloorDb = -60;
    // The grid value of a cell the two-ray model does not reach.
    static constexpr float kNoData = 999.9f;

    explicit CoverageTab(QWidget* parent = nullptr);
    ~CoverageTab() override;
    void Recompute() override;

    // Fills the grid over the ranges the panel shows (its whole extent while
    // it scales automatically) and rebuilds the raster.
    void Resample();

    TNumEdit* TxHeight() const { return FTxHeight; }
    TNumEdit* Frequency() const { return FFrequency; }
    TNumEdit* KFactor() const { return FK; }
    TNumEdit* MaxRange() const { return FRange; }
    TNumEdit* MaxHeight() const { return FHeight; }
    QCheckBox* Curved() const { return FCurved; }
    DataTable ExportTable() const override;

private:
    TNumEdit* FTxHeight;
    TNumEdit* FFrequency;
    TNumEdit* FK;
    TNumEdit* FRange;
    TNumEdit* FHeight;
    QCheckBox* FCurved;
    // The inputs of the last complete Recompute, which a zoom samples with.
    double FTx = 20, FFreq = 1, FKValue = 4.0 / 3.0;
    // The ranges the grid was last sampled over.
    double FGridX0 = 0, FGridX1 = 0, FGridY0 = 0, FGridY1 = 0;
};

} // namespace plots
