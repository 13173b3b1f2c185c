/*
 * Turns the number fields into a refractivity profile and shows it in two panels, a narrow one for
 * duct bands and a wide one for the curve of M against height, with the ducts also listed as text.
 * Recompute samples the profile at its breakpoints, keeps the found ducts and loads the same
 * points into both panels. ExportTable later reads the points back from the curve panel and pairs
 * them with the kept ducts. A change of view on either panel is copied to the other.
 */
#include "plots/ducttab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "plots/formulas.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <vector>

namespace plots {

DuctTab::DuctTab(QWidget* parent) : PlotTab(parent)
{
    SetSuggestedFileName(QStringLiteral("ducts.png"));
    // A default-constructed profile supplies the starting values of the six profile fields; only
    // the top height has its own here.
    const DuctProfile d;
    FSurfaceM = AddField(QStringLiteral("M at the surface"), 1, 0, 1000, d.SurfaceM);
    FSurfaceHeight = AddField(QStringLiteral("Surface layer to (m)"), 1, 0, 10000, d.SurfaceHeight);
    FSurfaceDeficit = AddField(QStringLiteral("Surface deficit (M)"), 1, 0, 500, d.SurfaceDeficit);
    FElevatedBase = AddField(QStringLiteral("Elevated layer from (m)"), 1, 0, 10000, d.ElevatedBase);
    FElevatedThickness = AddField(QStringLiteral("Elevated thickness (m)"), 1, 0, 10000, d.ElevatedThickness);
    FElevatedDeficit = AddField(QStringLiteral("Elevated deficit (M)"), 1, 0, 500, d.ElevatedDeficit);
    FTop = AddField(QStringLiteral("Height to (m)"), 0, 10, 10000, 300);
    FDucts = new QLabel(this);
    FDucts->setWordWrap(true);
    AddWidget(FDucts);

    GraphPanel* bands = AddPanel(0);
    FProfilePanel = AddPanel(1);
    // A duct graph is a 30-pixel column beside its height axis.
    bands->setMinimumWidth(110);
    // An equal minimum and maximum fix the width, so the profile panel takes up any change in the
    // tab's width.
    bands->setMaximumWidth(110);
    for (GraphPanel* p : {bands, FProfilePanel}) {
        p->FNoPaint = true;
        p->SetXLabel(QStringLiteral("M-units"));
        p->SetYLabel(QStringLiteral("Height (m)"));
        p->SetXAutoTic(true);
        p->SetYAutoTic(true);
    }
    bands->SetCaption(QStringLiteral("Ducts"));
    bands->FDuctMode = true;
    // The bands span the whole M range; its numbers are on the profile.
    bands->FXNumbers = false;
    FProfilePanel->SetCaption(QStringLiteral("Modified refractivity"));
    FProfilePanel->SetGrid(true);
    // One height scale for both: a zoom, pan or step back on either shows
    // the same heights (and M range) on the other.
    auto follow = [](GraphPanel* from, GraphPanel* to) {
        to->FXAutoScale = from->Xauto_scale();
        to->FYAutoScale = from->Yauto_scale();
        to->FXMin = from->XMin();
        to->FXMax = from->XMax();
        to->FYMin = from->YMin();
        to->FYMax = from->YMax();
        to->Paint();
    };
    // The captures are by value because bands and follow are locals of the constructor and the
    // connection outlives it.
    connect(bands, &GraphPanel::OnViewChanged, this, [=, this] { follow(bands, FProfilePanel); });
    connect(FProfilePanel, &GraphPanel::OnViewChanged, this, [=, this] { follow(FProfilePanel, bands); });
    // Comes last because it reads every field and writes to the label and both panels.
    Recompute();
}

QString DuctTab::DuctText() const
{
    return FDucts->text();
}

void DuctTab::Recompute()
{
    const auto m0 = FieldValue(*FSurfaceM), sh = FieldValue(*FSurfaceHeight),
               sd = FieldValue(*FSurfaceDeficit);
    const auto eb = FieldValue(*FElevatedBase), et = FieldValue(*FElevatedThickness),
               ed = FieldValue(*FElevatedDeficit), top = FieldValue(*FTop);
    // Returning here leaves the old curves, duct text and FFound untouched, so they still agree
    // with each other and with an export.
    if (!m0 || !sh || !sd || !eb || !et || !ed || !top) {
        SetStatus(QStringLiteral("Waiting for a number in every field."));
        return;
    }
    SetStatus(QString());
    const DuctProfile profile{*m0, *sh, *sd, *eb, *et, *ed};
    // h and m run in parallel: m[i] is the value at height h[i], and both graphs use one last
    // index for the two arrays.
    std::vector<double> h = ProfileBreakpoints(profile, *top), m;
    for (double v : h)
        m.push_back(ModifiedRefractivity(profile, v));

    QStringList lines;
    FFound = FindDucts(profile, *top);
    for (const Duct& d : FFound)
        lines
            << QStringLiteral("Duct from %1 m to %2 m").arg(qv::FormatG(d.Bottom, 5), qv::FormatG(d.Top, 5));
    FDucts->setText(lines.isEmpty() ? QStringLiteral("No duct below %1 m").arg(qv::FormatG(*top, 5))
                                    : lines.join(QLatin1Char('\n')));

    // Both panels on one scale, in whole tens of M-units around the profile.
    const auto [lo, hi] = std::minmax_element(m.begin(), m.end());
    // Values from 318 to 352 give an axis from 310 to 360. A constant 320 rounds to 320 at both
    // ends, so the upper end moves to 330 to keep the range from being empty.
    double x0 = std::floor(*lo / 10.0) * 10.0, x1 = std::ceil(*hi / 10.0) * 10.0;
    if (!(x1 > x0))
        x1 = x0 + 10.0;
    const int last = static_cast<int>(h.size()) - 1;
    // Old graphs are deleted first so that the new one takes index 0, which ExportTable reads.
    // FNoPaint is cleared only once both panels have their ranges and data.
    for (GraphPanel* p : {Panel(), FProfilePanel}) {
        p->FNoPaint = true;
        p->DelAllGraphs();
        p->SetXMin(x0);
        p->SetXMax(x1);
        p->SetYMin(0);
        p->SetYMax(*top);
    }
    Panel()->AddGraph(m.data(), h.data(), 0, last, 0, 1, 0xE0A060);
    FProfilePanel->AddGraph(m.data(), h.data(), 0, last, 0, 2, qv::clBlue);
    for (GraphPanel* p : {Panel(), FProfilePanel}) {
        p->FNoPaint = false;
        p->Paint();
    }
}

DataTable DuctTab::ExportTable() const
{
    // The profile at its breakpoints and, beside its first rows, the ducts
    // from the highest down; a row with no duct left has empty duct fields.
    const GraphPanel& curve = *FProfilePanel;
    DataTable t;
    t.Header << QStringLiteral("Height (m)") << QStringLiteral("M (M-units)")
             << QStringLiteral("Duct bottom (m)") << QStringLiteral("Duct top (m)");
    // FLastIndex is inclusive, hence the + 1; without a graph the count is 0.
    const int points = curve.FGraphCount > 0 && curve.FXData[0] != nullptr ? curve.FLastIndex[0] + 1 : 0;
    const std::size_t rows = std::max<std::size_t>(static_cast<std::size_t>(points), FFound.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const bool point = i < static_cast<std::size_t>(points);
        const bool duct = i < FFound.size();
        // The graph has M on x and height on y, so y is written first to match the header. With
        // five points and two ducts, rows 0 and 1 are full and rows 2 to 4 have NAN for the duct.
        t.Rows.push_back({point ? curve.FYData[0][i] : NAN, point ? curve.FXData[0][i] : NAN,
            duct ? FFound[i].Bottom : NAN, duct ? FFound[i].Top : NAN});
    }
    return t;
}

} // namespace plots
