// The menu of every plot and the plotted numbers as CSV: the actions it
// offers and what they do, the CSV rules (header with units, shortest
// round-trip numbers, empty fields for gaps, quoting), and the table each
// tab writes against the values it plots.
#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "platform/messagebox.h"
#include "plots/antennatab.h"
#include "plots/coveragetab.h"
#include "plots/ducttab.h"
#include "plots/formulas.h"
#include "plots/plottab.h"
#include "plots/slanttab.h"
#include "plots/spectrumtab.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace plots;

// Matches the whole label and returns null when no action carries it. The tests use the result
// without a check, so a label changed in the menu has to be changed in their calls too.
QAction* ActionOf(QMenu& menu, const char* text)
{
    for (QAction* a : menu.actions())
        if (a->text() == QLatin1String(text))
            return a;
    return nullptr;
}

// Replaces the file dialog for one test.
class ChosenFile {
public:
    // The installed function holds a pointer to this object, so the object has to stay alive and
    // in place until the destructor puts the previous chooser back. It answers with the fixed path
    // and notes the file name the export proposed.
    explicit ChosenFile(QString path)
    {
        previous_ = SetSaveFileChooser([this, path](QWidget*, const QString& suggested) {
            suggested_ = suggested;
            return path;
        });
    }
    // Restoring the previous chooser lets two of these nest: when the inner one ends, the outer
    // one answers again.
    ~ChosenFile() { SetSaveFileChooser(previous_); }
    // Stays empty until an export asks for a file.
    QString suggested_;

private:
    SaveFileChooser previous_;
};

// A file that cannot be opened gives an empty list, which a caller's check on the line count then
// catches.
QStringList LinesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The newline that ends the last row leaves one empty piece after the split; only that one is
    // dropped, so "a\nb\n" gives two lines and a blank line further up still counts.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(Csv, HeaderShortestNumbersEmptyGapsAndQuoting)
{
    DataTable t;
    // The second name has a comma and the third has quotes, so both must come out quoted, with the
    // inner quotes doubled; the first needs neither and stays bare.
    t.Header << QStringLiteral("Frequency (GHz)") << QStringLiteral("Loss, total (dB)")
             << QStringLiteral("Say \"hi\"");
    // One third needs 16 digits to read back as the same double, 0.1 needs one, and 1e-300 is only
    // short with an exponent.
    t.Rows.push_back({0.1, 1.0 / 3.0, 1e-300});
    // Both kinds of gap, NaN and the panel's own marker, must end as empty fields, not as numbers.
    t.Rows.push_back({60, NAN, GraphPanel::kGapMarker});
    t.Rows.push_back({-2.5}); // a short row is filled with empty fields
    EXPECT_EQ(CsvOf(t),
        QStringLiteral("Frequency (GHz),\"Loss, total (dB)\",\"Say \"\"hi\"\"\"\n"
                       "0.1,0.3333333333333333,1e-300\n"
                       "60,,\n"
                       "-2.5,,\n"));
}

TEST(PlotMenu, OffersCopySaveExportBackAndReset)
{
    SpectrumTab tab;
    // The drag below reaches 250 pixels right and 200 down from the plot's margins, so the size is
    // set here and not left to the layout.
    tab.resize(900, 600);
    tab.show();
    GraphPanel& panel = *tab.Panel();
    const std::unique_ptr<QMenu> menu = tab.PanelMenu(&panel);
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts,
        (QStringList{QStringLiteral("Copy"), QStringLiteral("Save..."), QStringLiteral("Export data..."),
            QStringLiteral("Back"), QStringLiteral("Reset view")}));
    EXPECT_FALSE(ActionOf(*menu, "Back")->isEnabled()) << "nothing to step back to yet";

    // Every plot of the program has the interactions on.
    EXPECT_TRUE(panel.FReadout && panel.FWheelZoom && panel.FPanDrag && panel.FZoomHistory);

    // A zoom, then Back and Reset view from the menu.
    const double x0 = panel.XMin(), x1 = panel.XMax();
    // A left-button drag to the right and down picks the zoom area. It starts 50 pixels inside the
    // left margin, so the new XMin must be greater than the old one.
    panel.MouseDown(mbLeft, ssLeft, panel.FLeftMargin + 50, panel.FTopMargin + 30);
    panel.MouseMove(ssLeft, panel.FLeftMargin + 250, panel.FTopMargin + 200);
    panel.MouseUp(mbLeft, 0, panel.FLeftMargin + 250, panel.FTopMargin + 200);
    ASSERT_GT(panel.XMin(), x0);
    // The first menu was built before there was a step to go back to, so a new one is asked for
    // after the zoom.
    const std::unique_ptr<QMenu> after = tab.PanelMenu(&panel);
    ASSERT_TRUE(ActionOf(*after, "Back")->isEnabled());
    ActionOf(*after, "Back")->trigger();
    // Compared exactly: Back has to bring back the same limits, not ones recalculated with
    // rounding.
    EXPECT_EQ(panel.XMin(), x0);
    EXPECT_EQ(panel.XMax(), x1);
    ActionOf(*after, "Reset view")->trigger();
    EXPECT_TRUE(panel.Xauto_scale());
    EXPECT_TRUE(panel.Yauto_scale());

    // Emptied first, so that an image left from earlier cannot pass for the copied plot.
    QApplication::clipboard()->clear();
    ActionOf(*after, "Copy")->trigger();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

TEST(PlotMenu, ExportDataWritesTheSpectrumsCurvesWithUnits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SpectrumTab tab;
    tab.show();
    tab.DryAirOn()->setChecked(true);
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    // Has to be in place before the action is triggered, as the export asks the chooser for its
    // path.
    ChosenFile chosen(path);
    const std::unique_ptr<QMenu> menu = tab.PanelMenu(tab.Panel());
    ActionOf(*menu, "Export data...")->trigger();
    EXPECT_EQ(chosen.suggested_, QStringLiteral("spectrum.csv"));
    const QStringList lines = LinesOf(path);
    // One line for each point plus the header. The indexing below relies on this count, hence
    // ASSERT.
    ASSERT_EQ(lines.size(), SpectrumTab::kPoints + 1);
    EXPECT_EQ(lines[0],
        QStringLiteral("Frequency (GHz),Dry air continuum (dB/km),Oxygen lines (dB/km),Water-vapour lines "
                       "(dB/km),Total (dB/km),Dry air (continuum + oxygen) (dB/km)"));
    // Row i holds the panel's values, read back to the same doubles.
    const GraphPanel& panel = *tab.Panel();
    // The first, an inner and the last point; the header shifts them by one, so point 1234 is on
    // lines[1235].
    for (int i : {0, 1234, SpectrumTab::kPoints - 1}) {
        const QStringList fields = lines[i + 1].split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), 6);
        EXPECT_EQ(fields[0].toDouble(), panel.FXData[SpectrumTab::kTotal][i]);
        // The curves in the order of the file's columns: column k + 1 holds curve parts[k],
        // whatever its index in the panel.
        const int parts[] = {SpectrumTab::kDry, SpectrumTab::kOxygen, SpectrumTab::kWater,
            SpectrumTab::kTotal, SpectrumTab::kDryAir};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(fields[k + 1].toDouble(), panel.FYData[parts[k]][i]) << i << " " << k;
    }
}

TEST(PlotMenu, EachTabWritesItsOwnNumbers)
{
    {
        SlantTab tab;
        tab.show();
        const DataTable t = tab.ExportTable();
        EXPECT_EQ(t.Header,
            (QStringList{QStringLiteral("Elevation (\u00b0)"), QStringLiteral("Dry air continuum (dB)"),
                QStringLiteral("Oxygen lines (dB)"), QStringLiteral("Water-vapour lines (dB)"),
                QStringLiteral("Total (dB)")}));
        // FLastIndex is the index of the last point in use, so the number of rows is one more.
        ASSERT_EQ(static_cast<int>(t.Rows.size()), tab.Panel()->FLastIndex[SlantTab::kTotal] + 1);
        EXPECT_EQ(t.Rows.front()[0], 5.0);
        EXPECT_EQ(t.Rows.back()[4], tab.Panel()->FYData[SlantTab::kTotal][t.Rows.size() - 1]);
    }
    {
        // The mirrored half written out whole: -90 .. 90 in 0.1 degree steps.
        AntennaTab tab;
        tab.show();
        const DataTable t = tab.ExportTable();
        EXPECT_EQ(t.Header, (QStringList{QStringLiteral("Angle (\u00b0)"), QStringLiteral("Pattern (dB)")}));
        // 180 degrees in steps of 0.1 are 1800 steps and 1801 rows; row 900 is boresight and must
        // be exactly 0.
        ASSERT_EQ(t.Rows.size(), 1801u);
        EXPECT_NEAR(t.Rows.front()[0], -90, 1e-9);
        EXPECT_EQ(t.Rows[900][0], 0.0);
        EXPECT_NEAR(t.Rows.back()[0], 90, 1e-9);
        // The formula gets the angle of the row itself, so rounding in the angle cannot upset the
        // exact comparison. Row 450 is at -45 degrees.
        for (std::size_t i : {std::size_t(0), std::size_t(450), std::size_t(1800)})
            EXPECT_EQ(t.Rows[i][1], AperturePatternDb(10, t.Rows[i][0], -40)) << i;
    }
    {
        CoverageTab tab;
        tab.show();
        const DataTable t = tab.ExportTable();
        EXPECT_EQ(t.Header,
            (QStringList{QStringLiteral("Range (km)"), QStringLiteral("Height (m)"),
                QStringLiteral("One-way propagation factor (dB)")}));
        ASSERT_EQ(t.Rows.size(), std::size_t(CoverageTab::kColumns) * CoverageTab::kRows);
        // Column 0 (range 0) has no data; cell (100, 57) at 100 * 100 / 299 km
        // and 300 * 57.5 / 200 m.
        EXPECT_TRUE(std::isnan(t.Rows[10][2]));
        // The rows run through the heights of one column before the next column starts, so a cell
        // is at column * kRows + row.
        const std::vector<double>& row = t.Rows[100 * CoverageTab::kRows + 57];
        EXPECT_DOUBLE_EQ(row[0], 100.0 * 100 / 299);
        EXPECT_DOUBLE_EQ(row[1], 300 * 57.5 / 200);
        // The expected value is narrowed to float because the table's number carries only that
        // precision. Dereferencing is possible as the cell lies within the horizon: about 33.4 km
        // away, against roughly 18.4 km for 20 m plus 38.3 km for 86.25 m.
        EXPECT_EQ(
            row[2], static_cast<float>(*TwoRayFactorDb(row[0], 20, row[1], 1, 1.333, CoverageTab::kFloorDb)));
    }
    {
        // The default profile at its breakpoints, the two ducts beside it.
        DuctTab tab;
        tab.show();
        const DataTable t = tab.ExportTable();
        EXPECT_EQ(t.Header,
            (QStringList{QStringLiteral("Height (m)"), QStringLiteral("M (M-units)"),
                QStringLiteral("Duct bottom (m)"), QStringLiteral("Duct top (m)")}));
        ASSERT_EQ(t.Rows.size(), 5u);
        EXPECT_EQ(t.Rows[1][0], 15.0);
        // 330 less 0.4 per metre over the 15 m of the surface layer.
        EXPECT_NEAR(t.Rows[1][1], 324, 1e-9);
        // The duct columns are a list of their own, highest duct first, and do not belong to the
        // height in the same row. Row 0 has the elevated duct, row 1 the surface duct, and row 2
        // is NaN because there is no third.
        EXPECT_NEAR(t.Rows[0][2], 99.153, 1e-3);
        EXPECT_EQ(t.Rows[0][3], 170.0);
        EXPECT_EQ(t.Rows[1][2], 0.0);
        EXPECT_EQ(t.Rows[1][3], 15.0);
        EXPECT_TRUE(std::isnan(t.Rows[2][2]));
    }
}

TEST(PlotMenu, AnExportThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DuctTab tab;
    tab.show();
    // The new temporary folder has no such subfolders, so the file cannot be created.
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/d.csv"));
    ChosenFile chosen(bad);
    // Has to exist before the export, so that the message is recorded here.
    qv::MessageBoxRecorder boxes;
    tab.ExportData();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane Plots"));
    // Only the start is fixed; what follows the path is left open.
    EXPECT_TRUE(boxes.records()[0].text.startsWith(QStringLiteral("Could not write ") + bad))
        << boxes.records()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(bad));
    {
        // An empty path is what a cancelled dialog gives. This chooser stands in for the outer one
        // until the block ends.
        ChosenFile cancelled{QString()};
        tab.ExportData();
    }
    EXPECT_EQ(boxes.count(), 1u) << "cancelling says nothing";
}

} // namespace
