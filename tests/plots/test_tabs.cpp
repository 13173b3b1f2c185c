// The tabs of quorvane-plots offscreen: each builds and paints, the curves
// hold exactly what the model and the formulas give for the fields' values,
// a half-typed field computes nothing, the coverage zoom samples again, and
// Copy and Save hand the panel's picture on.
#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "model/dispersion.h"
#include "model/p676.h"
#include "model/paths.h"
#include "model/referenceatmosphere.h"
#include "platform/messagebox.h"
#include "plots/antennatab.h"
#include "plots/coveragetab.h"
#include "plots/ducttab.h"
#include "plots/editionbox.h"
#include "plots/formulas.h"
#include "plots/plottab.h"
#include "plots/plotwindow.h"
#include "plots/slanttab.h"
#include "plots/spectrumtab.h"
#include "tests/graphpanel/text_ink.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using namespace plots;

// Whether any pixel of the picture has the colour (0x00BBGGRR).
bool HasColour(const QImage& picture, TColor colour)
{
    const QRgb want = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF))
                return true;
    return false;
}

// Types text into a field as a user does: the change is reported as typed.
void Type(TNumEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    field->insert(text);
}

TEST(PlotWindowTabs, EveryTabBuildsAndPaintsItsPlot)
{
    PlotWindow window;
    window.show();
    QTabWidget* tabs = window.Tabs();
    ASSERT_EQ(tabs->count(), 6);
    const char* titles[] = {"Spectrum", "Slant path", "Antenna pattern", "Coverage", "Ducts", "Sky noise"};
    // A colour each plot can only show when it has drawn its content: the
    // total curve, the total curve, the pattern, a band of the coverage
    // legend and raster (navy, the deepest nulls), the duct bands, the sky's
    // brightness.
    const TColor drawn[] = {qv::clBlack, qv::clBlack, qv::clBlue, qv::clNavy, 0xE0A060, qv::clBlack};
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(titles[i]));
        EXPECT_TRUE(window.ShowTab(QString::fromLatin1(titles[i]).toUpper()));
        EXPECT_EQ(tabs->currentIndex(), i);
        auto* tab = qobject_cast<PlotTab*>(tabs->widget(i));
        ASSERT_NE(tab, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(tab->StatusText().isEmpty()) << titles[i] << ": " << tab->StatusText().toStdString();
        EXPECT_EQ(tab->Panel()->Picture().size(), tab->Panel()->size()) << titles[i];
        EXPECT_TRUE(HasColour(tab->Panel()->Picture(), drawn[i])) << titles[i];
    }
    EXPECT_FALSE(window.ShowTab(QStringLiteral("Histogram")));
}

// On a screen of 1, 1.5 or 2 device pixels per pixel every text of every
// tab is drawn whole, at the window's first size: none runs off its panel
// or under a clip.
TEST(PlotWindowTabs, NoTextOfAnyTabIsCutOffAtTheCommonRatios)
{
    PlotWindow window;
    window.show();
    QTabWidget* tabs = window.Tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        auto* tab = qobject_cast<PlotTab*>(tabs->widget(i));
        ASSERT_NE(tab, nullptr);
        QApplication::processEvents();
        for (GraphPanel* panel : tab->findChildren<GraphPanel*>()) {
            for (double ratio : {1.0, 1.5, 2.0}) {
                panel->FDeviceRatio = ratio;
                qvtest::TextInkCanvas* ink = qvtest::InkCanvasOn(*panel);
                tab->Recompute();
                ink->Texts.clear();
                panel->Paint();
                EXPECT_FALSE(ink->Texts.empty()) << tabs->tabText(i).toStdString();
                for (const qvtest::InkedText& t : ink->Texts) {
                    SCOPED_TRACE(testing::Message() << tabs->tabText(i).toStdString() << " at " << ratio
                                                    << ": \"" << t.Text.toStdString() << "\"");
                    EXPECT_NEAR(t.Ink.width(), t.OpenInk.width(), 1);
                    EXPECT_NEAR(t.Ink.height(), t.OpenInk.height(), 1);
                }
            }
        }
    }
}

// The spectrum's curves against the model called with the same inputs at
// the panel's own stored frequencies.
void ExpectSpectrumOf(
    const GraphPanel& panel, Edition which, double p, double t, double rho, double f0, double f1)
{
    ASSERT_GE(panel.FGraphCount, 4);
    const int n = panel.FLastIndex[SpectrumTab::kTotal] + 1;
    ASSERT_EQ(n, SpectrumTab::kPoints);
    EXPECT_EQ(panel.FXData[SpectrumTab::kTotal][0], f0);
    EXPECT_EQ(panel.FXData[SpectrumTab::kTotal][n - 1], f1);
    for (int i = 0; i < n; ++i) {
        const double f = panel.FXData[SpectrumTab::kTotal][i];
        double dry, oxygen, water;
        const double total = GaseousAttenuation(which, f, p, t, rho, dry, oxygen, water);
        const double expected[4] = {dry, oxygen, water, total};
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(panel.FXData[k][i], f) << "curve " << k << " point " << i;
            ASSERT_EQ(panel.FYData[k][i], expected[k]) << "curve " << k << " at " << f << " GHz";
        }
        if (i > 0) {
            ASSERT_GT(f, panel.FXData[SpectrumTab::kTotal][i - 1]);
        }
    }
}

TEST(SpectrumTab, CurvesAreTheModelsValuesForTheEstimatorsDefaults)
{
    SpectrumTab tab;
    tab.show();
    EXPECT_EQ(tab.EditionChoice()->Current(), Edition::P676_9);
    ExpectSpectrumOf(*tab.Panel(), Edition::P676_9, 1013, 15, 7.5, 1, 350);
}

// The least of the four curves' values, or of those above zero.
double LeastValue(const GraphPanel& panel, bool positiveOnly)
{
    double least = HUGE_VAL;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= panel.FLastIndex[k]; ++i)
            if (!positiveOnly || panel.FYData[k][i] > 0.0)
                least = std::min(least, panel.FYData[k][i]);
    return least;
}

TEST(SpectrumTab, TheYAxisIsLogarithmicUnlessTheUserSwitchesItOff)
{
    SpectrumTab tab;
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    EXPECT_TRUE(tab.LogarithmicY()->isChecked());
    EXPECT_TRUE(panel.FYLog);
    // In a dry atmosphere the water-vapour lines absorb nothing, and the
    // oxygen lines' interference goes below zero between the lines: on a
    // logarithmic axis the marker spans the values above zero only, which
    // are all that has a place there.
    Type(tab.Density(), QStringLiteral("0"));
    ASSERT_LE(LeastValue(panel, false), 0.0);
    EXPECT_EQ(panel.FYData[SpectrumTab::kMarker][0], LeastValue(panel, true));
    tab.LogarithmicY()->setChecked(false);
    EXPECT_FALSE(panel.FYLog);
    EXPECT_EQ(panel.FYData[SpectrumTab::kMarker][0], LeastValue(panel, false));
    ExpectSpectrumOf(panel, Edition::P676_9, 1013, 15, 0, 1, 350);
}

TEST(SpectrumTab, ShowsThePhaseDispersionOnRequestOnALinearAxis)
{
    SpectrumTab tab;
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    EXPECT_FALSE(tab.DispersionOn()->isChecked());
    tab.DispersionOn()->setChecked(true);
    EXPECT_FALSE(panel.FYLog);
    EXPECT_EQ(panel.FGraphName[SpectrumTab::kDry], QStringLiteral("Dry air (Debye)"));
    ASSERT_EQ(panel.FLastIndex[SpectrumTab::kTotal], SpectrumTab::kPoints - 1);
    for (int i = 0; i < SpectrumTab::kPoints; i += 101) {
        const double f = panel.FXData[SpectrumTab::kTotal][i];
        const PhaseDispersion d = SpecificPhaseDispersion(Edition::P676_9, f, 1013, 15, 7.5);
        EXPECT_EQ(panel.FYData[SpectrumTab::kDry][i], d.Dry);
        EXPECT_EQ(panel.FYData[SpectrumTab::kOxygen][i], d.Oxygen);
        EXPECT_EQ(panel.FYData[SpectrumTab::kWater][i], d.Water);
        EXPECT_EQ(panel.FYData[SpectrumTab::kTotal][i], d.Total);
    }
    const PhaseDispersion m = SpecificPhaseDispersion(Edition::P676_9, 60, 1013, 15, 7.5);
    EXPECT_EQ(tab.MarkerLine(3), QStringLiteral("Total: %1 deg/km").arg(qv::FormatG(m.Total, 5)));
    EXPECT_EQ(tab.ExportTable().Header.at(1), QStringLiteral("Dry air (Debye) (deg/km)"));
    // Off again: the attenuation, on the logarithmic axis the user chose.
    tab.DispersionOn()->setChecked(false);
    EXPECT_TRUE(panel.FYLog);
    ExpectSpectrumOf(panel, Edition::P676_9, 1013, 15, 7.5, 1, 350);
    tab.DispersionOn()->setChecked(false);
}

TEST(SpectrumTab, FollowsTheFieldsAndTheEditionAndOverlaysASecondEdition)
{
    SpectrumTab tab;
    tab.show();
    tab.FrequencyMin()->SetValue(50);
    tab.FrequencyMax()->SetValue(70);
    tab.Temperature()->SetValue(-10);
    tab.EditionChoice()->SetCurrent(Edition::P676_10);
    ExpectSpectrumOf(*tab.Panel(), Edition::P676_10, 1013, -10, 7.5, 50, 70);

    tab.CompareChoice()->SetCurrent(Edition::P676_13);
    tab.CompareOn()->setChecked(true);
    const GraphPanel& panel = *tab.Panel();
    ASSERT_EQ(panel.FLastIndex[SpectrumTab::kCompareTotal], SpectrumTab::kPoints - 1);
    for (int i = 0; i < SpectrumTab::kPoints; i += 97) {
        const double f = panel.FXData[SpectrumTab::kCompareTotal][i];
        double dry, oxygen, water;
        EXPECT_EQ(panel.FYData[SpectrumTab::kCompareTotal][i],
            GaseousAttenuation(Edition::P676_13, f, 1013, -10, 7.5, dry, oxygen, water));
    }
    EXPECT_EQ(panel.FGraphName[SpectrumTab::kCompareTotal], QStringLiteral("Total, P.676-13"));
    // Off again: the overlay slot holds no points.
    tab.CompareOn()->setChecked(false);
    EXPECT_LT(panel.FLastIndex[SpectrumTab::kCompareTotal], 0);
}

TEST(SpectrumTab, AHalfTypedNumberComputesNothingUntilItIsANumberInRange)
{
    SpectrumTab tab;
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    const double before = panel.FYData[SpectrumTab::kTotal][500];
    for (const char* partial : {"-", "", "+", "20000"}) {
        Type(tab.Pressure(), QString::fromLatin1(partial));
        EXPECT_EQ(panel.FYData[SpectrumTab::kTotal][500], before) << partial;
        EXPECT_FALSE(tab.StatusText().isEmpty()) << partial;
    }
    Type(tab.Pressure(), QStringLiteral("1e3"));
    EXPECT_TRUE(tab.StatusText().isEmpty());
    ExpectSpectrumOf(panel, Edition::P676_9, 1000, 15, 7.5, 1, 350);
    // An upper frequency not above the lower one draws nothing new either.
    Type(tab.FrequencyMax(), QStringLiteral("0.5"));
    EXPECT_FALSE(tab.StatusText().isEmpty());
    EXPECT_EQ(panel.FXData[SpectrumTab::kTotal][SpectrumTab::kPoints - 1], 350.0);
}

TEST(SpectrumTab, TheMarkerShowsTheFourValuesAtItsFrequency)
{
    SpectrumTab tab;
    tab.show();
    Type(tab.Marker(), QStringLiteral("22.235"));
    double v[4];
    v[3] = GaseousAttenuation(Edition::P676_9, 22.235, 1013, 15, 7.5, v[0], v[1], v[2]);
    const char* names[4] = {"Dry air continuum", "Oxygen", "Water vapour", "Total"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tab.MarkerLine(i),
            QStringLiteral("%1: %2 dB/km").arg(QLatin1String(names[i]), qv::FormatG(v[i], 5)));
    // The marker line stands at the frequency, within the curves' values.
    const GraphPanel& panel = *tab.Panel();
    ASSERT_EQ(panel.FLastIndex[SpectrumTab::kMarker], 1);
    EXPECT_EQ(panel.FXData[SpectrumTab::kMarker][0], 22.235);
    EXPECT_EQ(panel.FXData[SpectrumTab::kMarker][1], 22.235);
    EXPECT_LT(panel.FYData[SpectrumTab::kMarker][0], panel.FYData[SpectrumTab::kMarker][1]);
}

TEST(SlantTab, AgainstElevationAndFrequencyTheCurvesAreTheSlantPaths)
{
    SlantTab tab;
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    const ReferenceAtmosphere air;
    // Against elevation: 5 to 90 degrees at 30 GHz from sea level.
    ASSERT_EQ(panel.FXData[SlantTab::kTotal][0], 5.0);
    const int last = panel.FLastIndex[SlantTab::kTotal];
    EXPECT_EQ(panel.FXData[SlantTab::kTotal][last], 90.0);
    for (int i : {0, last / 3, last}) {
        const double e = panel.FXData[SlantTab::kTotal][i];
        const PathLoss loss = SlantPath(Edition::P676_9, 30, {e, 0, 100}, air).Loss;
        EXPECT_DOUBLE_EQ(panel.FYData[SlantTab::kTotal][i], loss.Total) << e;
        EXPECT_DOUBLE_EQ(panel.FYData[SlantTab::kWater][i], loss.Water) << e;
    }
    // A lower elevation is a longer path through the air.
    EXPECT_GT(panel.FYData[SlantTab::kTotal][0], panel.FYData[SlantTab::kTotal][last]);

    tab.AxisChoice()->setCurrentIndex(SlantTab::kAgainstFrequency);
    tab.StationHeight()->SetValue(1.5);
    tab.Elevation()->SetValue(20);
    tab.EditionChoice()->SetCurrent(Edition::P676_13);
    const int n = static_cast<int>(SlantTab::SampledFrequencies(Edition::P676_13, 1, 100).size());
    ASSERT_GT(n, SlantTab::kFrequencyPoints);
    ASSERT_EQ(panel.FLastIndex[SlantTab::kTotal], n - 1);
    for (int i : {0, 123, n - 1}) {
        const double f = panel.FXData[SlantTab::kTotal][i];
        const PathLoss loss = SlantPath(Edition::P676_13, f, {20, 1.5, 100}, air).Loss;
        EXPECT_DOUBLE_EQ(panel.FYData[SlantTab::kTotal][i], loss.Total) << f;
    }
    EXPECT_EQ(panel.FXData[SlantTab::kTotal][0], 1.0);
    EXPECT_EQ(panel.FXData[SlantTab::kTotal][n - 1], 100.0);
    EXPECT_FALSE(panel.FYLog);
    tab.LogarithmicY()->setChecked(true);
    EXPECT_TRUE(panel.FYLog);
}

// y at x by straight lines between the points of a rising x.
double Interpolated(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    const auto it = std::lower_bound(xs.begin(), xs.end(), x);
    if (it == xs.begin())
        return ys.front();
    if (it == xs.end())
        return ys.back();
    const std::size_t i = static_cast<std::size_t>(it - xs.begin());
    if (xs[i] == x)
        return ys[i];
    return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
}

// The local maxima of a sampled curve, as (x, y).
std::vector<std::pair<double, double>> Peaks(const std::vector<double>& xs, const std::vector<double>& ys)
{
    std::vector<std::pair<double, double>> out;
    for (std::size_t i = 1; i + 1 < xs.size(); ++i)
        if (ys[i] > ys[i - 1] && ys[i] >= ys[i + 1])
            out.emplace_back(xs[i], ys[i]);
    return out;
}

TEST(SlantTab, AgainstFrequencyEveryPeakIsWithinOnePercentOfATenTimesDenserSampling)
{
    // Far up the lines are narrow: the path's total is a cusp at each line
    // centre, 1 % lower a few hundred kHz off it. The reference samples ten
    // times as densely as the tab's 400 even points, and every 20 kHz
    // within 1 MHz of each line centre of the tables.
    SlantTab tab;
    tab.show();
    tab.AxisChoice()->setCurrentIndex(SlantTab::kAgainstFrequency);
    Type(tab.FrequencyMax(), QStringLiteral("150"));
    const GraphPanel& panel = *tab.Panel();
    const int n = panel.FLastIndex[SlantTab::kTotal] + 1;
    const std::vector<double> xs(panel.FXData[SlantTab::kTotal], panel.FXData[SlantTab::kTotal] + n);
    const std::vector<double> ys(panel.FYData[SlantTab::kTotal], panel.FYData[SlantTab::kTotal] + n);
    ASSERT_EQ(xs.front(), 1.0);
    ASSERT_EQ(xs.back(), 150.0);
    ASSERT_TRUE(std::is_sorted(xs.begin(), xs.end()));

    std::vector<double> dense;
    for (int i = 0; i < 4000; ++i)
        dense.push_back(1 + 149.0 * i / 3999);
    const EditionTables tables = LineTablesOf(Edition::P676_9);
    std::vector<double> centres;
    for (const SpectralLine& l : tables.Oxygen)
        centres.push_back(l.F0);
    for (const SpectralLine& l : tables.WaterVapour)
        centres.push_back(l.F0);
    for (double c : centres)
        if (c > 1.001 && c < 149.999)
            for (int j = -50; j <= 50; ++j)
                dense.push_back(c + j * 2e-5);
    std::sort(dense.begin(), dense.end());
    dense.erase(std::unique(dense.begin(), dense.end()), dense.end());
    const ReferenceAtmosphere air;
    const LayeredAtmosphere layers(Edition::P676_9, air, 0, 100);
    std::vector<PathLoss> loss(dense.size());
    layers.Attenuation(layers.Trace(30), dense, loss);
    std::vector<double> reference;
    for (const PathLoss& l : loss)
        reference.push_back(l.Total);

    // The 60 GHz complex and the 118.75 GHz line peak at several hundred dB.
    const auto densePeaks = Peaks(dense, reference);
    ASSERT_GT(densePeaks.size(), 30u);
    for (const auto& [f, v] : densePeaks)
        EXPECT_NEAR(Interpolated(xs, ys, f), v, 0.01 * v) << "reference peak at " << f << " GHz";
    for (const auto& [f, v] : Peaks(xs, ys))
        EXPECT_NEAR(Interpolated(dense, reference, f), v, 0.01 * v) << "drawn peak at " << f << " GHz";
}

TEST(AntennaTab, ThePatternOfTheApertureMirroredOrWholeWithFloorAndCentre)
{
    AntennaTab tab;
    tab.resize(700, 500);
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    EXPECT_TRUE(panel.FPolar);
    EXPECT_TRUE(panel.FPolarMirror);
    EXPECT_EQ(panel.FPolarFloor, -40.0);
    EXPECT_EQ(panel.FPolarCenter, -40.0);
    // One half, 0 to 90 degrees, each value the aperture's pattern.
    EXPECT_EQ(panel.FXData[0][0], 0.0);
    EXPECT_NEAR(panel.FXData[0][panel.FLastIndex[0]], 90.0, 1e-9);
    for (int i = 0; i <= panel.FLastIndex[0]; i += 50)
        EXPECT_EQ(panel.FYData[0][i], AperturePatternDb(10, panel.FXData[0][i], -40));
    // Equal units per pixel on both axes, so circles stay round.
    EXPECT_NEAR(panel.FXScale, panel.FYScale, 0.02 * panel.FXScale);

    Type(tab.Aperture(), QStringLiteral("3"));
    Type(tab.Floor(), QStringLiteral("-30"));
    Type(tab.Centre(), QStringLiteral("-50"));
    tab.Mirror()->setChecked(false);
    EXPECT_FALSE(panel.FPolarMirror);
    EXPECT_EQ(panel.FPolarFloor, -30.0);
    EXPECT_EQ(panel.FPolarCenter, -50.0);
    EXPECT_NEAR(panel.FXData[0][0], -90.0, 1e-9);
    for (int i = 0; i <= panel.FLastIndex[0]; i += 77)
        EXPECT_EQ(panel.FYData[0][i], AperturePatternDb(3, panel.FXData[0][i], -30));
    // A centre at or above the peak gives the diagram no radius.
    Type(tab.Centre(), QStringLiteral("0"));
    EXPECT_FALSE(tab.StatusText().isEmpty());
    EXPECT_EQ(panel.FPolarCenter, -50.0);
}

TEST(AntennaTab, ThePlotIsTheFrontHalfUpToThePeakWithTheLabelsBesideIt)
{
    AntennaTab tab;
    tab.resize(700, 500);
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    // The pattern lies over the horizontal axis (0 dB is 40 units out):
    // the plot's base line is that axis and its top a little above the
    // peak, no empty half below.
    EXPECT_EQ(panel.YMin(), 0.0);
    EXPECT_GE(panel.YMax(), 40.0);
    EXPECT_LT(panel.YMax(), 1.1 * 40.0);
    EXPECT_NEAR(panel.XMin(), -panel.XMax(), 1e-9);
    EXPECT_NEAR(panel.FXScale, panel.FYScale, 0.02 * panel.FXScale);
    // The labels stand beside the plot, not on the vertical axis through
    // the main lobe.
    EXPECT_TRUE(panel.FPolarLabelsLeft);
    EXPECT_GE(panel.FLeftMargin, 50);
    // In the lower half of the picture the pattern is drawn: blue there.
    const QImage lower = panel.Picture().copy(0, panel.height() / 2, panel.width(), panel.height() / 2);
    EXPECT_TRUE(HasColour(lower, qv::clBlue));
}

float Cell(const GraphPanel& panel, int column, int row)
{
    return panel.FCoverData[column][row];
}

TEST(CoverageTab, TheGridIsTheTwoRayFactorAndAZoomSamplesItAgain)
{
    PlotWindow window; // the tab among the others, as the program has it
    window.resize(900, 650);
    window.show();
    window.ShowTab(QStringLiteral("Coverage"));
    auto* tab = qobject_cast<CoverageTab*>(window.Tabs()->currentWidget());
    ASSERT_NE(tab, nullptr);
    GraphPanel& panel = *tab->Panel();
    QApplication::processEvents();
    ASSERT_TRUE(panel.FCoverMode);
    ASSERT_EQ(panel.FCoverColumns, CoverageTab::kColumns);
    ASSERT_EQ(panel.FCoverRows, CoverageTab::kRows);
    EXPECT_TRUE(panel.FCurvature);
    EXPECT_NEAR(panel.FCurvFactor, 1000.0 / (2 * 1.333 * 6371.0), 1e-12);
    // Column j at range 100 j / 299 km, row k at 300 (k + 0.5) / 200 m.
    auto expectCell = [&](int j, int k, double x0, double x1, double y0, double y1) {
        const double d = x0 + (x1 - x0) * j / (CoverageTab::kColumns - 1);
        const double h = y0 + (y1 - y0) * (k + 0.5) / CoverageTab::kRows;
        const auto db = TwoRayFactorDb(d, 20, h, 1, 1.333, CoverageTab::kFloorDb);
        EXPECT_EQ(Cell(panel, j, k), db ? static_cast<float>(*db) : CoverageTab::kNoData) << j << " " << k;
    };
    // At range 0 there is no reflection: no data.
    EXPECT_EQ(Cell(panel, 0, 10), CoverageTab::kNoData);
    for (int j : {1, 100, 299})
        for (int k : {0, 57, 199})
            expectCell(j, k, 0, 100, 0, 300);

    // A rubber band over the middle of the plot zooms in: the hook samples
    // the formula over the new ranges, so column 0 now holds data.
    const int x0 = panel.FLeftMargin + panel.FPlotWidth / 4, x1 = panel.FLeftMargin + panel.FPlotWidth / 2;
    const int y0 = panel.FTopMargin + panel.FPlotHeight / 4,
              y1 = panel.FTopMargin + 3 * panel.FPlotHeight / 4;
    panel.MouseDown(mbLeft, ssLeft, x0, y0);
    panel.MouseMove(ssLeft, x1, y1);
    panel.MouseUp(mbLeft, ssLeft, x1, y1);
    ASSERT_GT(panel.XMin(), 0.0);
    ASSERT_LT(panel.XMax(), 100.0);
    for (int j : {0, 150, 299})
        for (int k : {0, 199})
            expectCell(j, k, panel.XMin(), panel.XMax(), panel.YMin(), panel.YMax());
    // The double-click returns to the whole extent, sampled again.
    panel.DblClick();
    EXPECT_EQ(Cell(panel, 0, 10), CoverageTab::kNoData);
    expectCell(100, 57, 0, 100, 0, 300);

    // A field change recomputes the grid with the new inputs.
    tab->TxHeight()->SetValue(50);
    tab->Frequency()->SetValue(2);
    tab->KFactor()->SetValue(1);
    const auto db = TwoRayFactorDb(100.0 * 100 / 299, 50, 300 * 57.5 / 200, 2, 1, CoverageTab::kFloorDb);
    ASSERT_TRUE(db);
    EXPECT_EQ(Cell(panel, 100, 57), static_cast<float>(*db));
}

TEST(CoverageTab, TheLegendTitleReadsAsWordsAndHasNoEmptyWhiteEntry)
{
    CoverageTab tab;
    tab.resize(900, 650);
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    EXPECT_EQ(panel.FCoverTitle, QStringLiteral("One-way\npropagation\nfactor (dB)"));
    // Where the white box for values beyond 6.03 dB stood (grey-bordered,
    // under the last box), the panel's background: no value of the two-ray
    // factor (at most 20 log10 2 = 6.02 dB) is ever drawn white.
    const int n = CoverageTab::kLevels;
    const int x0 = panel.FLeftMargin + panel.FPlotWidth + 10;
    const int y0 = panel.FPlotHeight / 2 + panel.FTopMargin - (n + 1) * 20 / 2;
    const QImage picture = panel.Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.pixel(x0, y0 + n * 20 - 10) & 0xFFFFFF, 0x808080u) << "the last box's border";
    for (int row = y0 + n * 20 + 3; row < y0 + (n + 1) * 20 - 1; ++row)
        EXPECT_EQ(picture.pixel(x0, row) & 0xFFFFFF, 0xFFFFFFu) << row;
    EXPECT_LE(*std::max_element(std::begin(CoverageTab::kLevelsDb), std::end(CoverageTab::kLevelsDb)),
        CoverageTab::kLevelsDb[n - 1]);
    EXPECT_GT(CoverageTab::kLevelsDb[n - 1], 20 * std::log10(2.0));
}

TEST(CoverageTab, TheReadoutsBandIsTheColourUnderTheCursor)
{
    CoverageTab tab;
    tab.resize(900, 650);
    tab.show();
    GraphPanel& panel = *tab.Panel();
    ASSERT_TRUE(panel.FCurvature);
    const QImage picture = panel.Picture().convertToFormat(QImage::Format_RGB32);
    int checked = 0;
    for (int x = panel.FLeftMargin + 20; x < panel.FLeftMargin + panel.FPlotWidth; x += 37)
        for (int y = panel.FTopMargin + 10; y < panel.FTopMargin + panel.FPlotHeight; y += 23) {
            panel.UpdateReadout(x, y);
            if (!panel.ReadoutShown() || panel.ReadoutLines().size() < 3)
                continue;
            const QString line = panel.ReadoutLines()[2];
            if (line == QStringLiteral("no data"))
                continue;
            const double v = line.section(QLatin1Char(' '), 0, 0).toDouble();
            int band = 1;
            while (band <= CoverageTab::kLevels && v > CoverageTab::kLevelsDb[band - 1])
                ++band;
            ASSERT_LE(band, CoverageTab::kLevels);
            const TColor c = panel.FPalette[panel.FLevelColor[band]];
            const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            // The grid's circles and the earth's lines are drawn over the
            // cells: such a pixel shows no band.
            const QRgb shown = picture.pixel(x, y) & 0xFFFFFF;
            if (shown == 0xC0C0C0u || shown == 0u)
                continue;
            EXPECT_EQ(shown, want & 0xFFFFFF) << x << "," << y << ": " << line.toStdString();
            ++checked;
        }
    EXPECT_GT(checked, 30);
}

TEST(SpectrumTab, ThePartsAreNamedAsTheRecommendationNamesThemWithDryAirOnRequest)
{
    SpectrumTab tab;
    tab.show();
    const GraphPanel& panel = *tab.Panel();
    EXPECT_EQ(panel.FGraphName[SpectrumTab::kDry], QStringLiteral("Dry air continuum"));
    EXPECT_EQ(panel.FGraphName[SpectrumTab::kOxygen], QStringLiteral("Oxygen lines"));
    EXPECT_EQ(panel.FGraphName[SpectrumTab::kWater], QStringLiteral("Water-vapour lines"));
    EXPECT_EQ(panel.FGraphName[SpectrumTab::kTotal], QStringLiteral("Total"));
    // Off: the slot is empty and unnamed.
    EXPECT_LT(panel.FLastIndex[SpectrumTab::kDryAir], 0);
    EXPECT_TRUE(panel.FGraphName[SpectrumTab::kDryAir].isEmpty());
    tab.DryAirOn()->setChecked(true);
    EXPECT_EQ(panel.FGraphName[SpectrumTab::kDryAir], QStringLiteral("Dry air (continuum + oxygen)"));
    ASSERT_EQ(panel.FLastIndex[SpectrumTab::kDryAir], SpectrumTab::kPoints - 1);
    for (int i = 0; i < SpectrumTab::kPoints; i += 250) {
        const double f = panel.FXData[SpectrumTab::kDryAir][i];
        double dry, oxygen, water;
        GaseousAttenuation(Edition::P676_9, f, 1013, 15, 7.5, dry, oxygen, water);
        EXPECT_EQ(panel.FYData[SpectrumTab::kDryAir][i], dry + oxygen) << f;
    }
    // Far from the oxygen lines in dry air their own sum goes below zero,
    // while dry air as a whole stays above.
    Type(tab.Density(), QStringLiteral("0"));
    bool negativeLines = false;
    for (int i = 0; i < SpectrumTab::kPoints; ++i) {
        negativeLines = negativeLines || panel.FYData[SpectrumTab::kOxygen][i] < 0;
        EXPECT_GT(panel.FYData[SpectrumTab::kDryAir][i], 0) << panel.FXData[SpectrumTab::kDryAir][i];
    }
    EXPECT_TRUE(negativeLines);

    EXPECT_FALSE(panel.FXLog);
    tab.LogarithmicX()->setChecked(true);
    EXPECT_TRUE(panel.FXLog);
    EXPECT_EQ(panel.XMin(), 1.0);
    EXPECT_EQ(panel.XMax(), 350.0);
}

TEST(DuctTab, TheProfileItsBandsAndTheDuctsItHas)
{
    DuctTab tab;
    tab.show();
    const GraphPanel& bands = *tab.Panel();
    const GraphPanel& curve = *tab.ProfilePanel();
    EXPECT_TRUE(bands.FDuctMode);
    EXPECT_FALSE(curve.FDuctMode);
    // The default profile at its breakpoints: 0, 15, 150, 170, 300 m.
    const double h[] = {0, 15, 150, 170, 300};
    const double m[] = {330, 324, 324 + 0.118 * 135, 318 + 0.118 * 135, 318 + 0.118 * 265};
    for (const GraphPanel* p : {&bands, &curve}) {
        ASSERT_EQ(p->FLastIndex[0], 4);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(p->FYData[0][i], h[i]);
            EXPECT_NEAR(p->FXData[0][i], m[i], 1e-9);
        }
        // One scale for both: whole tens around the profile, 0 to 300 m.
        EXPECT_EQ(p->XMin(), 320.0);
        EXPECT_EQ(p->XMax(), 350.0);
        EXPECT_EQ(p->YMax(), 300.0);
    }
    EXPECT_EQ(tab.DuctText(), QStringLiteral("Duct from 99.153 m to 170 m\nDuct from 0 m to 15 m"));
    EXPECT_TRUE(HasColour(bands.Picture(), 0xE0A060));

    Type(tab.SurfaceHeight(), QStringLiteral("0"));
    Type(tab.ElevatedThickness(), QStringLiteral("0"));
    EXPECT_EQ(tab.DuctText(), QStringLiteral("No duct below 300 m"));
    EXPECT_FALSE(HasColour(bands.Picture(), 0xE0A060));
}

TEST(DuctTab, AZoomOnEitherPanelShowsTheSameHeightsOnTheOther)
{
    DuctTab tab;
    tab.resize(800, 560);
    tab.show();
    GraphPanel& bands = *tab.Panel();
    GraphPanel& curve = *tab.ProfilePanel();
    // A wheel notch in over the middle of the profile: 0.8 of 0 .. 300 m.
    const QPoint at(curve.FLeftMargin + curve.FPlotWidth / 2, curve.FTopMargin + curve.FPlotHeight / 2);
    QWheelEvent e(QPointF(at), QPointF(curve.mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&curve, &e);
    ASSERT_LT(curve.YMax() - curve.YMin(), 300.0);
    EXPECT_EQ(bands.YMin(), curve.YMin());
    EXPECT_EQ(bands.YMax(), curve.YMax());
    // And back, from the bands' side.
    bands.ZoomBack();
    EXPECT_EQ(bands.YMax(), curve.YMax()) << "the bands' own history is empty: nothing moved";
    curve.ZoomBack();
    EXPECT_EQ(curve.YMin(), 0.0);
    EXPECT_EQ(curve.YMax(), 300.0);
    EXPECT_EQ(bands.YMin(), 0.0);
    EXPECT_EQ(bands.YMax(), 300.0);
}

TEST(CopyAndSave, CopyPutsThePanelsPictureOnTheClipboard)
{
    SpectrumTab tab;
    tab.resize(803, 500);
    tab.show();
    QApplication::clipboard()->clear();
    tab.findChild<QPushButton*>(QStringLiteral("copy"))->click();
    const QImage copied = QApplication::clipboard()->image();
    const GraphPanel& panel = *tab.Panel();
    const QSize expected(panel.width() / 4 * 4, panel.height() - 2);
    ASSERT_EQ(copied.size(), expected);
    const QImage shown
        = panel.Picture().copy(QRect(QPoint(0, 0), expected)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), shown);
}

// Replaces the file dialog for one test.
class ChosenFile {
public:
    explicit ChosenFile(QString path)
    {
        previous_ = SetSaveFileChooser([this, path](QWidget*, const QString& suggested) {
            suggested_ = suggested;
            ++asked_;
            return path;
        });
    }
    ~ChosenFile() { SetSaveFileChooser(previous_); }
    QString suggested_;
    int asked_ = 0;

private:
    SaveFileChooser previous_;
};

TEST(CopyAndSave, SaveWritesTheFileTheUserChoseInItsFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DuctTab tab;
    tab.show();
    struct Case {
        const char* name;
        const char* signature;
    };
    const Case cases[] = {{"ducts.png", "\x89PNG"}, {"ducts.svg", "<?xml"}, {"ducts.pdf", "%PDF"}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ChosenFile chosen(path);
        tab.findChild<QPushButton*>(QStringLiteral("save"))->click();
        EXPECT_EQ(chosen.asked_, 1);
        EXPECT_EQ(chosen.suggested_, QStringLiteral("ducts.png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_TRUE(file.read(16).startsWith(c.signature)) << c.name;
    }
    const QImage png(dir.filePath(QStringLiteral("ducts.png")));
    EXPECT_EQ(png.size(), tab.Panel()->Picture().size());
}

TEST(CopyAndSave, CancellingWritesNothingAndAFailureIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AntennaTab tab;
    tab.show();
    {
        ChosenFile cancelled{QString()};
        qv::MessageBoxRecorder boxes;
        tab.Save();
        EXPECT_EQ(cancelled.asked_, 1);
        EXPECT_EQ(boxes.count(), 0u);
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
    for (const QString& bad :
        {dir.filePath(QStringLiteral("no/such/folder/p.png")), dir.filePath(QStringLiteral("p.bmp"))}) {
        ChosenFile chosen(bad);
        qv::MessageBoxRecorder boxes;
        tab.Save();
        ASSERT_EQ(boxes.count(), 1u) << bad.toStdString();
        EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane Plots"));
        EXPECT_TRUE(boxes.records()[0].text.contains(bad)) << boxes.records()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(bad));
    }
}

} // namespace
