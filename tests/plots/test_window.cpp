// The plot window as the program builds it, offscreen.
#include "platform/programicon.h"
#include "plots/plotwindow.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

TEST(PlotWindow, BuildsWithItsTabsAndCarriesTheProgramIcon)
{
    plots::PlotWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvane Plots"));
    ASSERT_NE(window.Tabs(), nullptr);
    EXPECT_FALSE(qv::programIcon(QStringLiteral("quorvane-plots")).isNull());
}

} // namespace
