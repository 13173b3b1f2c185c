/*
 * Builds the input column shared by the tabs of an atmospheric path and turns it into one checked
 * set of numbers. AddPathFields has to run before ReadPathFields, as the control pointers are null
 * until then. A change of a choice or a number leads to Recompute, where a tab can call
 * ReadPathFields and stop when it gets nullopt.
 */
#include "plots/pathtab.h"

#include "controls/numedit/numedit.h"
#include "plots/atmospherebox.h"
#include "plots/editionbox.h"

#include <QComboBox>

#include <limits>

namespace plots {

PathTab::PathTab(QWidget* parent) : PlotTab(parent) {}

void PathTab::AddPathFields(Edition edition, double frequency, double lowestElevation)
{
    FAxis = new QComboBox(this);
    // The items follow the order of enum Axis, since ReadPathFields compares the index with it.
    FAxis->addItem(QStringLiteral("Against elevation"));
    FAxis->addItem(QStringLiteral("Against frequency"));
    AddRow(QStringLiteral("Plot"), FAxis);
    FEdition = new EditionBox(edition, this);
    AddRow(QStringLiteral("Edition"), FEdition);
    FAtmosphere = new AtmosphereBox(this);
    AddRow(QStringLiteral("Atmosphere"), FAtmosphere);
    FStation = AddField(QStringLiteral("Station height (km)"), 3, 0, 10, 0);
    FFrequency = AddField(QStringLiteral("Frequency (GHz)"), 3, 1, 1000, frequency);
    FElevation = AddField(QStringLiteral("Elevation (\u00b0)"), 1, lowestElevation, 90, 30);
    FFreqMin = AddField(QStringLiteral("From (GHz)"), 1, 1, 1000, 1);
    FFreqMax = AddField(QStringLiteral("To (GHz)"), 1, 1, 1000, 100);
    Remember(FAxis, QStringLiteral("plot"));
    Remember(FEdition, QStringLiteral("edition"));
    Remember(FAtmosphere, QStringLiteral("atmosphere"));
    // Connected last: the first addItem already moves the index from -1 to 0, when the number
    // fields are still null.
    connect(FAxis, &QComboBox::currentIndexChanged, this, &PathTab::Recompute);
    connect(FEdition, &QComboBox::currentIndexChanged, this, &PathTab::Recompute);
    connect(FAtmosphere, &QComboBox::currentIndexChanged, this, &PathTab::Recompute);
}

std::optional<PathTab::PathInputs> PathTab::ReadPathFields()
{
    const bool byElevation = FAxis->currentIndex() == kAgainstElevation;
    FFrequency->setEnabled(byElevation);
    FElevation->setEnabled(!byElevation);
    FFreqMin->setEnabled(!byElevation);
    FFreqMax->setEnabled(!byElevation);
    const auto station = FieldValue(*FStation);
    const auto f = FieldValue(*FFrequency), e = FieldValue(*FElevation);
    const auto f0 = FieldValue(*FFreqMin), f1 = FieldValue(*FFreqMax);
    // A blank To field does not hold up a plot against elevation.
    if (!station || (byElevation && !f) || (!byElevation && (!e || !f0 || !f1))) {
        SetStatus(QStringLiteral("Waiting for a number in every field."));
        return std::nullopt;
    }
    if (!byElevation && !(*f1 > *f0)) {
        SetStatus(QStringLiteral("The upper frequency must be above the lower one."));
        return std::nullopt;
    }
    // NaN marks a blank field of the other axis, so that using it by mistake spoils the result
    // instead of passing for a number.
    const double unread = std::numeric_limits<double>::quiet_NaN();
    return PathInputs{byElevation, *station, f.value_or(unread), e.value_or(unread), f0.value_or(unread),
        f1.value_or(unread)};
}

} // namespace plots
