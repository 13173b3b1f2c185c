#pragma once
// A chooser of the reference atmosphere: the mean annual global one (the
// first item), then P.835's latitude and season profiles.

#include <QComboBox>

#include <memory>
#include <optional>

#include "model/atmosphereprofile.h"
#include "model/seasonalatmosphere.h"

namespace plots {

class AtmosphereBox : public QComboBox {
    Q_OBJECT
public:
    explicit AtmosphereBox(QWidget* parent = nullptr);
    // None for the mean annual global atmosphere.
    std::optional<SeasonalProfile> Current() const;
    void SetCurrent(std::optional<SeasonalProfile> which);
    // The chosen atmosphere, the global one with its reference water vapour.
    std::unique_ptr<AtmosphereProfile> Profile() const;
};

} // namespace plots
