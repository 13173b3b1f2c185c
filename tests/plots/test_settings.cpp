// quorvane-plots keeps its fields, choices, window size and current tab
// between runs. The shared test main keeps settings in a folder of this run.
#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "plots/antennatab.h"
#include "plots/coveragetab.h"
#include "plots/editionbox.h"
#include "plots/plottab.h"
#include "plots/plotwindow.h"
#include "plots/slanttab.h"
#include "plots/spectrumtab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using namespace plots;

// Gives null if the tab at this index is of another type, so index and type have to agree: 0
// spectrum, 1 slant, 2 antenna, 3 coverage.
template <class Tab> Tab* TabOf(PlotWindow& w, int index)
{
    return qobject_cast<Tab*>(w.Tabs()->widget(index));
}

TEST(PlotSettings, FieldsChoicesSizeAndTabComeBackInTheNextWindow)
{
    // The tests of this run share one settings store, so each clears it before and after.
    PlotSettings().clear();
    {
        // This window is gone before the second one loads, so the values can only arrive through
        // the settings.
        PlotWindow window;
        window.resize(910, 640);
        auto* spectrum = TabOf<SpectrumTab>(window, 0);
        // Values away from the defaults, or the test would pass without loading: the pressure
        // starts at 1013 and the edition at P676_9, as the next test shows.
        spectrum->Pressure()->SetValue(900);
        spectrum->FrequencyMax()->SetValue(120.5);
        spectrum->EditionChoice()->SetCurrent(Edition::P676_13);
        spectrum->LogarithmicX()->setChecked(true);
        spectrum->LogarithmicY()->setChecked(false);
        auto* slant = TabOf<SlantTab>(window, 1);
        slant->AxisChoice()->setCurrentIndex(SlantTab::kAgainstFrequency);
        slant->StationHeight()->SetValue(2.5);
        auto* antenna = TabOf<AntennaTab>(window, 2);
        antenna->Mirror()->setChecked(false);
        TabOf<CoverageTab>(window, 3)->Frequency()->SetValue(3.5);
        // The tab is chosen by its title here and checked by its index, 3, in the second window.
        window.ShowTab(QStringLiteral("Coverage"));
        window.SaveSettings();
    }
    PlotWindow window;
    window.LoadSettings();
    EXPECT_EQ(window.size(), QSize(910, 640));
    EXPECT_EQ(window.Tabs()->currentIndex(), 3);
    auto* spectrum = TabOf<SpectrumTab>(window, 0);
    EXPECT_EQ(FieldValue(*spectrum->Pressure()), 900.0);
    EXPECT_EQ(FieldValue(*spectrum->FrequencyMax()), 120.5);
    EXPECT_EQ(spectrum->EditionChoice()->Current(), Edition::P676_13);
    EXPECT_TRUE(spectrum->LogarithmicX()->isChecked());
    EXPECT_FALSE(spectrum->LogarithmicY()->isChecked());
    // Loading recomputed the plot with what it loaded.
    EXPECT_EQ(spectrum->Panel()->FXData[SpectrumTab::kTotal][SpectrumTab::kPoints - 1], 120.5);
    EXPECT_TRUE(spectrum->Panel()->FXLog);
    auto* slant = TabOf<SlantTab>(window, 1);
    EXPECT_EQ(slant->AxisChoice()->currentIndex(), int(SlantTab::kAgainstFrequency));
    EXPECT_EQ(FieldValue(*slant->StationHeight()), 2.5);
    EXPECT_FALSE(TabOf<AntennaTab>(window, 2)->Mirror()->isChecked());
    // The panel has to follow the check box, not only the box its stored state.
    EXPECT_FALSE(TabOf<AntennaTab>(window, 2)->Panel()->FPolarMirror);
    EXPECT_EQ(FieldValue(*TabOf<CoverageTab>(window, 3)->Frequency()), 3.5);
    PlotSettings().clear();
}

TEST(PlotSettings, StoredValuesAFieldDoesNotTakeLeaveItAsItIs)
{
    PlotSettings().clear();
    {
        // Written straight to the store, past the fields, which would not take such values
        // themselves.
        QSettings s = PlotSettings();
        s.setValue(QStringLiteral("spectrum/pressure-hpa"), 20000); // beyond 10000
        // A text where a number is expected.
        s.setValue(QStringLiteral("spectrum/temperature-c"), QStringLiteral("warm"));
        s.setValue(QStringLiteral("spectrum/edition"), 7); // no such entry
        s.setValue(QStringLiteral("window/size"), QSize(10, 10));
        // Not the title of a tab, so the first one stays current.
        s.setValue(QStringLiteral("window/tab"), QStringLiteral("Histogram"));
    }
    PlotWindow window;
    // Taken before loading, so the check does not depend on what the default size is.
    const QSize before = window.size();
    window.LoadSettings();
    auto* spectrum = TabOf<SpectrumTab>(window, 0);
    // The text is compared, not the value, so the default's own format has to survive too, as in
    // 15.0.
    EXPECT_EQ(spectrum->Pressure()->text(), QStringLiteral("1013"));
    EXPECT_EQ(spectrum->Temperature()->text(), QStringLiteral("15.0"));
    EXPECT_EQ(spectrum->EditionChoice()->Current(), Edition::P676_9);
    EXPECT_EQ(window.size(), before);
    EXPECT_EQ(window.Tabs()->currentIndex(), 0);
    PlotSettings().clear();
}

} // namespace
