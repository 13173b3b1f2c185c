/*
 * Draws specific attenuation, or phase dispersion in its place, over a frequency range for one
 * edition of the model, and lists the values at a marker frequency. Recompute checks the fields,
 * evaluates the model on an even grid, and adds the graphs in a fixed order: the four parts, the
 * compared total, the marker, the dry-air sum. Names, colours and export all rely on that order,
 * so a curve that is switched off still gets an empty graph. ShowMarkerValues runs last and asks
 * the model afresh, while ExportTable reads the curves back from the panel.
 */
#include "plots/spectrumtab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "model/dispersion.h"
#include "model/p676.h"
#include "model/spectrum.h"
#include "plots/editionbox.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>
#include <vector>

namespace plots {

namespace {

const char* const kMarkerNames[4] = {"Dry air continuum", "Oxygen", "Water vapour", "Total"};

QString WithUnit(const QString& name, bool dispersion)
{
    return name + (dispersion ? QStringLiteral(" (deg/km)") : QStringLiteral(" (dB/km)"));
}

} // namespace

SpectrumTab::SpectrumTab(QWidget* parent) : PlotTab(parent)
{
    SetSuggestedFileName(QStringLiteral("spectrum.png"));
    // The estimator's atmosphere: its defaults, decimals and ranges.
    FPressure = AddField(QStringLiteral("Pressure (hPa)"), 0, 0, 10000, 1013);
    FTemperature = AddField(QStringLiteral("Temperature (\u00b0C)"), 1, -100, 100, 15);
    FDensity = AddField(QStringLiteral("Water vapour (g/m\u00b3)"), 1, 0, 50, 7.5);
    FFreqMin = AddField(QStringLiteral("From (GHz)"), 1, 0.1, 1000, 1);
    FFreqMax = AddField(QStringLiteral("To (GHz)"), 1, 0.1, 1000, 350);
    FEdition = new EditionBox(Edition::P676_9, this);
    AddRow(QStringLiteral("Edition"), FEdition);
    FCompare = new QCheckBox(QStringLiteral("Compare with"), this);
    FCompareEdition = new EditionBox(Edition::P676_13, this);
    AddRow(QString(), FCompare);
    AddRow(QString(), FCompareEdition);
    // The spectrum spans some five decades, from the continuum's thousandths
    // of a dB/km to the peaks of the lines: a logarithmic axis shows them all.
    FLogY = new QCheckBox(QStringLiteral("Logarithmic y axis"), this);
    // Set before the connections below are made, so this does not start a Recompute while later
    // controls and the panel are still to be created.
    FLogY->setChecked(true);
    AddWidget(FLogY);
    FLogX = new QCheckBox(QStringLiteral("Logarithmic x axis"), this);
    AddWidget(FLogX);
    FDryAir = new QCheckBox(QStringLiteral("Dry air (continuum + oxygen)"), this);
    AddWidget(FDryAir);
    // The phase dispersion changes sign across every line: it has no place
    // on a logarithmic axis, so the y axis is linear while it is shown.
    FDispersion = new QCheckBox(QStringLiteral("Phase dispersion (deg/km) instead"), this);
    AddWidget(FDispersion);
    Remember(FEdition, QStringLiteral("edition"));
    Remember(FCompare, QStringLiteral("compare"));
    Remember(FCompareEdition, QStringLiteral("compare-edition"));
    Remember(FLogY, QStringLiteral("log-y"));
    Remember(FLogX, QStringLiteral("log-x"));
    Remember(FDryAir, QStringLiteral("dry-air"));
    Remember(FDispersion, QStringLiteral("dispersion"));
    FMarker = AddField(QStringLiteral("Marker (GHz)"), 3, 0.1, 1000, 60);
    FMarkerTitle = new QLabel(this);
    AddWidget(FMarkerTitle);
    // The loop variable is a reference to the pointer, so each new label lands in the member
    // array. The labels have to exist before the first Recompute, which writes to them.
    for (QLabel*& line : FMarkerLines) {
        line = new QLabel(this);
        AddWidget(line);
    }
    connect(FEdition, &QComboBox::currentIndexChanged, this, &SpectrumTab::Recompute);
    connect(FCompareEdition, &QComboBox::currentIndexChanged, this, &SpectrumTab::Recompute);
    connect(FCompare, &QCheckBox::toggled, this, &SpectrumTab::Recompute);
    connect(FLogY, &QCheckBox::toggled, this, &SpectrumTab::Recompute);
    connect(FLogX, &QCheckBox::toggled, this, &SpectrumTab::Recompute);
    connect(FDryAir, &QCheckBox::toggled, this, &SpectrumTab::Recompute);
    connect(FDispersion, &QCheckBox::toggled, this, &SpectrumTab::Recompute);

    GraphPanel* panel = AddAttenuationPanel(QStringLiteral("dB/km"));
    panel->SetCaption(QStringLiteral("Specific attenuation"));
    panel->SetXLabel(QStringLiteral("Frequency (GHz)"));
    Recompute();
}

QString SpectrumTab::MarkerLine(int i) const
{
    return FMarkerLines[i]->text();
}

void SpectrumTab::Recompute()
{
    const auto p = FieldValue(*FPressure), t = FieldValue(*FTemperature), rho = FieldValue(*FDensity);
    const auto f0 = FieldValue(*FFreqMin), f1 = FieldValue(*FFreqMax), fm = FieldValue(*FMarker);
    // The marker field counts as well: while it is half typed, the curves are not redrawn either,
    // and the last picture stays.
    if (!p || !t || !rho || !f0 || !f1 || !fm) {
        SetStatus(QStringLiteral("Waiting for a number in every field."));
        return;
    }
    // Equal ends are refused too: from 10 to 10 would put every point at the same frequency and
    // leave the x axis without width.
    if (!(*f1 > *f0)) {
        SetStatus(QStringLiteral("The upper frequency must be above the lower one."));
        return;
    }
    SetStatus(QString());
    const Edition which = FEdition->Current();
    const Atmosphere air{*p, *t, *rho};
    const bool dispersion = FDispersion->isChecked();

    std::vector<double> f(kPoints);
    for (int i = 0; i < kPoints; ++i)
        f[i] = *f0 + (*f1 - *f0) * i / (kPoints - 1);
    // f[last] is the upper end itself, not a rounding away from it.
    f.back() = *f1;

    // Fills values with the four parts for edition e: 0 dry, 1 oxygen, 2 water vapour, 3 total.
    // The vectors get their full length before out is built on them, because the model writes
    // through out by index. A fault at a point blanks all four parts there, so one part never
    // shows a value where another has a gap; the dry-air sum below relies on this.
    auto spectrum = [&](Edition e, std::vector<double>(&values)[4]) {
        for (auto& v : values)
            v.assign(kPoints, 0.0);
        std::vector<FloatingPointFault> status(kPoints);
        const SpectrumOutputs out{values[0], values[1], values[2], values[3], status};
        if (dispersion)
            PhaseDispersionSpectrum(e, air, f, out);
        else
            AttenuationSpectrum(e, air, f, out);
        // A point where the model faults has no value: it is a gap in the
        // curves rather than a zero.
        for (int i = 0; i < kPoints; ++i)
            if (status[i] != FloatingPointFault::None)
                for (auto& v : values)
                    v[i] = GraphPanel::kGapMarker;
    };
    std::vector<double> values[4];
    spectrum(which, values);

    GraphPanel& panel = *Panel();
    panel.FNoPaint = true;
    panel.DelAllGraphs();
    panel.SetXMin(*f0);
    panel.SetXMax(*f1);
    // Dispersion overrides the check box without changing it, so the user's choice applies again
    // once attenuation is back.
    const bool logY = FLogY->isChecked() && !dispersion;
    panel.SetYLabel(dispersion ? QStringLiteral("deg/km") : QStringLiteral("dB/km"));
    panel.SetCaption(
        dispersion ? QStringLiteral("Specific phase dispersion") : QStringLiteral("Specific attenuation"));
    panel.FGraphName[kDry]
        = dispersion ? QStringLiteral("Dry air (Debye)") : QStringLiteral("Dry air continuum");
    panel.FYLog = logY;
    panel.FXLog = FLogX->isChecked();
    const TColor colours[4] = {qv::clGreen, qv::clBlue, qv::clRed, qv::clBlack};
    const int widths[4] = {1, 1, 1, 2};
    for (int k = 0; k < 4; ++k)
        panel.AddGraph(f.data(), values[k].data(), 0, kPoints - 1, 0, widths[k], colours[k]);

    // The lowest and highest value the four main curves show, which become the ends of the marker
    // line. On a logarithmic axis, values of 0, 0.002 and 15 give 0.002 to 15; on a linear one the
    // 0 counts and the line starts there. The compared edition is not included. If every point is
    // a gap, both stay 0.
    double low = 0, high = 0;
    {
        std::vector<double> all;
        for (const auto& v : values)
            for (double x : v)
                // On a logarithmic axis a value of 0 or less is a gap.
                if (x != GraphPanel::kGapMarker && (!logY || x > 0.0))
                    all.push_back(x);
        if (!all.empty()) {
            low = *std::min_element(all.begin(), all.end());
            high = *std::max_element(all.begin(), all.end());
        }
    }
    if (FCompare->isChecked()) {
        std::vector<double> other[4];
        const Edition second = FCompareEdition->Current();
        spectrum(second, other);
        panel.FGraphName[kCompareTotal]
            = QStringLiteral("Total, %1").arg(QString::fromLatin1(EditionName(second)));
        // Just the second edition's total is drawn; its other three parts are computed along with
        // it and dropped.
        panel.AddGraph(f.data(), other[3].data(), 0, kPoints - 1, 1, 1, 0xFF00FF);
    } else {
        // An empty slot keeps the marker in its own slot and colour.
        panel.FGraphName[kCompareTotal] = QString();
        // A last index of -1 means no points, and ExportTable uses that, with the empty name, to
        // leave the slot out.
        panel.AddGraph(f.data(), f.data(), 0, -1, 0, 1, 0xFF00FF);
    }
    // The marker as a vertical line spanning the values already drawn, so it
    // never widens the automatic y range.
    double mx[2] = {*fm, *fm};
    double my[2] = {low, high};
    panel.FGraphName[kMarker] = QStringLiteral("Marker");
    panel.AddGraph(mx, my, 0, 1, 2, 1, qv::clGray);
    if (FDryAir->isChecked()) {
        std::vector<double> dryAir(kPoints);
        // Testing values[0] is enough, since a fault blanks all parts of a point together. Without
        // the test, two gap markers would be added up, and the sum need not be recognised as a
        // gap. Elsewhere the parts simply add: 0.01 and 0.2 give 0.21.
        for (int i = 0; i < kPoints; ++i)
            dryAir[i] = values[0][i] == GraphPanel::kGapMarker ? GraphPanel::kGapMarker
                                                               : values[0][i] + values[1][i];
        panel.FGraphName[kDryAir] = dispersion ? QStringLiteral("Dry air (Debye + oxygen)")
                                               : QStringLiteral("Dry air (continuum + oxygen)");
        panel.AddGraph(f.data(), dryAir.data(), 0, kPoints - 1, 1, 2, 0x008080);
    } else {
        panel.FGraphName[kDryAir] = QString();
        panel.AddGraph(f.data(), f.data(), 0, -1, 1, 2, 0x008080);
    }
    panel.FNoPaint = false;
    panel.Paint();

    // Reached only when all fields are usable, so the texts and the curves come from the same
    // inputs. The marker may lie outside the plotted range and still gets its values.
    ShowMarkerValues(which, *fm, *p, *t, *rho);
}

DataTable SpectrumTab::ExportTable() const
{
    const GraphPanel& panel = *Panel();
    std::vector<std::pair<int, QString>> columns;
    // The order here is the order of the columns: the dry-air sum comes before the compared total,
    // although it is added to the panel later. The marker is left out because its two points do
    // not share the curves' x values. The slot is checked against the graph count first, before it
    // is used as an index for the last point.
    for (int slot : {kDry, kOxygen, kWater, kTotal, kDryAir, kCompareTotal})
        if (slot < panel.FGraphCount && panel.FLastIndex[slot] >= 0 && !panel.FGraphName[slot].isEmpty())
            columns.emplace_back(slot, WithUnit(panel.FGraphName[slot], FDispersion->isChecked()));
    return CurvesTable(panel, QStringLiteral("Frequency (GHz)"), columns);
}

// Evaluates the model at exactly f instead of reading a neighbouring grid point, so a narrow line
// between two points of the curve shows its true value here.
void SpectrumTab::ShowMarkerValues(Edition which, double f, double p, double t, double rho)
{
    FMarkerTitle->setText(
        QStringLiteral("At %1 GHz (%2):").arg(qv::FormatG(f, 7), QString::fromLatin1(EditionName(which))));
    double v[4] = {};
    const bool dispersion = FDispersion->isChecked();
    try {
        if (dispersion) {
            const PhaseDispersion d = SpecificPhaseDispersion(which, f, p, t, rho);
            v[0] = d.Dry, v[1] = d.Oxygen, v[2] = d.Water, v[3] = d.Total;
        } else {
            // The total is the return value; the three parts come back through the last three
            // arguments, in the order of kMarkerNames.
            v[3] = GaseousAttenuation(which, f, p, t, rho, v[0], v[1], v[2]);
        }
    } catch (const FloatingPointError& e) {
        // The message replaces all four values, so no number from an earlier marker position stays
        // under the new title.
        for (int i = 0; i < 4; ++i)
            FMarkerLines[i]->setText(
                QStringLiteral("%1: %2").arg(QLatin1String(kMarkerNames[i]), QString::fromUtf8(e.what())));
        return;
    }
    // In dispersion mode the first part goes by another name, the same one Recompute gives its
    // curve in the legend.
    for (int i = 0; i < 4; ++i)
        FMarkerLines[i]->setText(
            QStringLiteral("%1: %2 %3")
                .arg(QLatin1String(dispersion && i == 0 ? "Dry air (Debye)" : kMarkerNames[i]),
                    qv::FormatG(v[i], 5), dispersion ? QStringLiteral("deg/km") : QStringLiteral("dB/km")));
}

} // namespace plots
