// The Sky noise tab of quorvane-plots offscreen: its curves are the model's
// brightness and sky noise temperatures for the fields' values and the
// chosen atmosphere.
#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "model/brightness.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "model/seasonalatmosphere.h"
#include "plots/atmospherebox.h"
#include "plots/editionbox.h"
#include "plots/skynoisetab.h"
#include "plots/slanttab.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using namespace plots;

TEST(SkyNoiseTab, TheCurvesAreTheModelsTemperatures)
{
    SkyNoiseTab tab;
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    EXPECT_TRUE(tab.StatusText().isEmpty()) << tab.StatusText().toStdString();
    // Against elevation: 0 to 90 degrees at 22.235 GHz from sea level in
    // the mean annual global atmosphere.
    const int last = panel.FLastIndex[SkyNoiseTab::kDownwelling];
    ASSERT_EQ(last, 180);
    EXPECT_EQ(panel.FXData[SkyNoiseTab::kDownwelling][0], 0.0);
    EXPECT_EQ(panel.FXData[SkyNoiseTab::kDownwelling][last], 90.0);
    const ReferenceAtmosphere global;
    for (int i : {0, 60, last}) {
        const double e = panel.FXData[SkyNoiseTab::kDownwelling][i];
        const BrightnessTemperatures b = BrightnessTemperature(Edition::P676_13, 22.235, e, 0.0, global);
        EXPECT_EQ(panel.FYData[SkyNoiseTab::kDownwelling][i], b.Downwelling) << e;
        EXPECT_EQ(panel.FYData[SkyNoiseTab::kSkyNoise][i], b.SkyNoise) << e;
        EXPECT_EQ(panel.FYData[SkyNoiseTab::kUpwelling][i], b.Upwelling) << e;
    }
    // The sky is brighter towards the horizon, through more air.
    EXPECT_GT(panel.FYData[SkyNoiseTab::kDownwelling][0], panel.FYData[SkyNoiseTab::kDownwelling][last]);

    // Against frequency from a raised station in the high-latitude winter.
    tab.AxisChoice()->setCurrentIndex(SkyNoiseTab::kAgainstFrequency);
    tab.StationHeight()->SetValue(1.5);
    tab.Elevation()->SetValue(20);
    tab.EditionChoice()->SetCurrent(Edition::P676_9);
    tab.AtmosphereChoice()->SetCurrent(SeasonalProfile::HighLatitudeWinter);
    EXPECT_EQ(tab.AtmosphereChoice()->currentIndex(), 5);
    EXPECT_TRUE(tab.StatusText().isEmpty()) << tab.StatusText().toStdString();
    ASSERT_EQ(panel.FLastIndex[SkyNoiseTab::kDownwelling], SkyNoiseTab::kFrequencyPoints - 1);
    const SeasonalAtmosphere winter(SeasonalProfile::HighLatitudeWinter);
    for (int i : {0, 123, SkyNoiseTab::kFrequencyPoints - 1}) {
        const double f = panel.FXData[SkyNoiseTab::kDownwelling][i];
        const BrightnessTemperatures b = BrightnessTemperature(Edition::P676_9, f, 20.0, 1.5, winter);
        EXPECT_EQ(panel.FYData[SkyNoiseTab::kDownwelling][i], b.Downwelling) << f;
        EXPECT_EQ(panel.FYData[SkyNoiseTab::kSkyNoise][i], b.SkyNoise) << f;
    }
    EXPECT_EQ(panel.FXData[SkyNoiseTab::kDownwelling][0], 1.0);

    // A half-typed field computes nothing and says so.
    tab.FrequencyMax()->setText(QStringLiteral("-"));
    EXPECT_FALSE(tab.StatusText().isEmpty());
}

// The Slant path tab reads the atmosphere chosen beside it; the global one
// by default.
TEST(SlantTab, TheChosenReferenceAtmosphereIsThePathsAtmosphere)
{
    SlantTab tab;
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    EXPECT_EQ(tab.AtmosphereChoice()->Current(), std::nullopt);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Slant path to 100 km at 30 GHz (P.676-9)"));
    tab.AtmosphereChoice()->SetCurrent(SeasonalProfile::LowLatitude);
    EXPECT_TRUE(tab.StatusText().isEmpty()) << tab.StatusText().toStdString();
    EXPECT_EQ(panel.Caption(), QStringLiteral("Slant path to 100 km at 30 GHz (low latitude, P.676-9)"));
    const SeasonalAtmosphere tropics(SeasonalProfile::LowLatitude);
    const int last = panel.FLastIndex[SlantTab::kTotal];
    for (int i : {0, last / 2, last}) {
        const double e = panel.FXData[SlantTab::kTotal][i];
        const PathLoss loss = SlantPath(Edition::P676_9, 30, {e, 0, 100}, tropics).Loss;
        EXPECT_EQ(panel.FYData[SlantTab::kTotal][i], loss.Total) << e;
        EXPECT_EQ(panel.FYData[SlantTab::kWater][i], loss.Water) << e;
    }
}

} // namespace
