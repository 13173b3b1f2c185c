/*
 * Offers the reference atmospheres in a combo box and turns the selection back into an optional
 * season or a newly built profile owned by the caller. Each item's data holds the choice, so the
 * lookups in both directions do not depend on the item texts.
 */
#include "plots/atmospherebox.h"

#include "model/referenceatmosphere.h"

namespace plots {

namespace {

constexpr SeasonalProfile kSeasonal[]
    = {SeasonalProfile::LowLatitude, SeasonalProfile::MidLatitudeSummer, SeasonalProfile::MidLatitudeWinter,
        SeasonalProfile::HighLatitudeSummer, SeasonalProfile::HighLatitudeWinter};

// The item data of the global atmosphere; the seasonal ones carry their
// enumerator.
constexpr int kGlobal = -1;

} // namespace

AtmosphereBox::AtmosphereBox(QWidget* parent) : QComboBox(parent)
{
    addItem(QStringLiteral("Mean annual global"), kGlobal);
    for (SeasonalProfile p : kSeasonal) {
        QString name = QString::fromLatin1(SeasonalProfileName(p));
        // Indexing the first character needs a name that is not empty.
        name[0] = name[0].toUpper();
        addItem(name, static_cast<int>(p));
    }
}

std::optional<SeasonalProfile> AtmosphereBox::Current() const
{
    const int data = currentData().toInt();
    // kGlobal must stay different from every enumerator, or that season would read back as the
    // global atmosphere.
    if (data == kGlobal)
        return std::nullopt;
    return static_cast<SeasonalProfile>(data);
}

void AtmosphereBox::SetCurrent(std::optional<SeasonalProfile> which)
{
    setCurrentIndex(findData(which ? static_cast<int>(*which) : kGlobal));
}

std::unique_ptr<AtmosphereProfile> AtmosphereBox::Profile() const
{
    if (const auto seasonal = Current())
        return std::make_unique<SeasonalAtmosphere>(*seasonal);
    return std::make_unique<ReferenceAtmosphere>();
}

} // namespace plots
