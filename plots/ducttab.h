#pragma once
// Ducts: a modified-refractivity profile with a surface and an elevated
// trapping layer from the user's parameters, its ducts drawn as bands, with
// the profile curve beside them on the same height scale.

#include "plots/formulas.h"
#include "plots/plottab.h"

#include <vector>

class GraphPanel;
class QLabel;

namespace plots {

class DuctTab : public PlotTab {
    Q_OBJECT
public:
    explicit DuctTab(QWidget* parent = nullptr);
    void Recompute() override;

    // The profile curve; Panel() holds the bands.
    GraphPanel* ProfilePanel() const { return FProfilePanel; }
    QString DuctText() const;

    TNumEdit* SurfaceM() const { return FSurfaceM; }
    TNumEdit* SurfaceHeight() const { return FSurfaceHeight; }
    TNumEdit* SurfaceDeficit() const { return FSurfaceDeficit; }
    TNumEdit* ElevatedBase() const { return FElevatedBase; }
    TNumEdit* ElevatedThickness() const { return FElevatedThickness; }
    TNumEdit* ElevatedDeficit() const { return FElevatedDeficit; }
    TNumEdit* Top() const { return FTop; }
    DataTable ExportTable() const override;

private:
    TNumEdit* FSurfaceM;
    TNumEdit* FSurfaceHeight;
    TNumEdit* FSurfaceDeficit;
    TNumEdit* FElevatedBase;
    TNumEdit* FElevatedThickness;
    TNumEdit* FElevatedDeficit;
    TNumEdit* FTop;
    QLabel* FDucts;
    GraphPanel* FProfilePanel;
    std::vector<Duct> FFound; // the ducts of the last complete Recompute
};

} // namespace plots
