#pragma once
// What the tabs of a path up through a reference atmosphere share: the
// choice of axis (against elevation at one frequency or against frequency
// at one elevation), the edition and atmosphere, the station height, and
// the fields of both axes; reading them, only those of the chosen axis
// mattering, before a tab computes.

#include "plots/plottab.h"

#include "model/edition.h"

#include <optional>

class QComboBox;

namespace plots {

class AtmosphereBox;
class EditionBox;

class PathTab : public PlotTab {
    Q_OBJECT
public:
    enum Axis { kAgainstElevation, kAgainstFrequency };

    QComboBox* AxisChoice() const { return FAxis; }
    EditionBox* EditionChoice() const { return FEdition; }
    AtmosphereBox* AtmosphereChoice() const { return FAtmosphere; }
    TNumEdit* Frequency() const { return FFrequency; }
    TNumEdit* Elevation() const { return FElevation; }
    TNumEdit* StationHeight() const { return FStation; }
    TNumEdit* FrequencyMin() const { return FFreqMin; }
    TNumEdit* FrequencyMax() const { return FFreqMax; }

protected:
    explicit PathTab(QWidget* parent = nullptr);

    // Adds the rows, in the column's order, and keeps the choices in the
    // settings; a change of any recomputes the tab.
    void AddPathFields(Edition edition, double frequency, double lowestElevation);

    // The fields of the chosen axis; those of the other one stay unread.
    struct PathInputs {
        bool ByElevation;
        double Station;
        double Frequency;           // against elevation
        double Elevation, From, To; // against frequency
    };
    // Enables the fields of the chosen axis and reads them; nothing, with the
    // reason in the status line, while one of them holds no usable number or
    // the frequency range is empty.
    std::optional<PathInputs> ReadPathFields();

    QComboBox* FAxis = nullptr;
    EditionBox* FEdition = nullptr;
    AtmosphereBox* FAtmosphere = nullptr;
    TNumEdit* FFrequency = nullptr;
    TNumEdit* FElevation = nullptr;
    TNumEdit* FStation = nullptr;
    TNumEdit* FFreqMin = nullptr;
    TNumEdit* FFreqMax = nullptr;
};

} // namespace plots
