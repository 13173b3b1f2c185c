/*
 * Builds the frame shared by the plot tabs: fields, status line and buttons in a left column,
 * panels on the right. Derived constructors fill it through AddField and AddPanel; afterwards a
 * changed field calls the derived Recompute, which reads its inputs through FieldValue. Save gets
 * a path from the installed chooser or the file dialog, then writes the first panel's picture. The
 * chooser is one object shared by all tabs.
 */
#include "plots/plottab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "platform/messagebox.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace plots {

namespace {

// Created empty on first use; while it is empty, Save falls back to DialogChooser. Returning a
// reference lets SetSaveFileChooser replace it in place.
SaveFileChooser& Chooser()
{
    static SaveFileChooser chooser;
    return chooser;
}

QString DialogChooser(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save picture"), suggestedName,
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
}

} // namespace

SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser)
{
    // The old chooser is moved out first, since the assignment below would destroy it before it
    // could be returned.
    SaveFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

QString SavePanelPicture(GraphPanel& panel, const QString& path)
{
    try {
        panel.SavePicture(path);
    } catch (const std::exception& e) {
        // The exception ends here and its text, read as UTF-8, becomes the result, so callers test
        // for an empty string instead of catching.
        return QString::fromUtf8(e.what());
    }
    return {};
}

std::optional<double> FieldValue(const TNumEdit& field)
{
    double v = 0;
    try {
        if (!field.TryGetValue(v))
            return std::nullopt;
    } catch (const std::overflow_error&) {
        // A number too large for a double counts as no value, like half-typed text.
        return std::nullopt;
    }
    // Both limits are allowed. The negated form also rejects NaN, which fails every comparison.
    if (!(v >= field.Min() && v <= field.Max()))
        return std::nullopt;
    return v;
}

PlotTab::PlotTab(QWidget* parent)
    : QWidget(parent),
      FFields(new QFormLayout),
      FColumn(new QVBoxLayout),
      FPlots(new QHBoxLayout),
      FStatus(new QLabel(this))
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    FColumn->addLayout(FFields);
    outer->addLayout(FColumn, 0);
    // With stretch 1 against the column's 0, the plots take the extra width when the window grows.
    outer->addLayout(FPlots, 1);

    FStatus->setWordWrap(true);
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    auto* save = new QPushButton(QStringLiteral("Save..."), this);
    copy->setObjectName(QStringLiteral("copy"));
    save->setObjectName(QStringLiteral("save"));
    connect(copy, &QPushButton::clicked, this, &PlotTab::Copy);
    connect(save, &QPushButton::clicked, this, &PlotTab::Save);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(save);
    // The stretch takes the spare height, keeping fields at the top and the status and buttons at
    // the bottom.
    FColumn->addStretch(1);
    FColumn->addWidget(FStatus);
    FColumn->addLayout(buttons);
}

QString PlotTab::StatusText() const
{
    return FStatus->text();
}

void PlotTab::Copy()
{
    if (FPanel != nullptr)
        FPanel->CopyToClip();
}

void PlotTab::Save()
{
    if (FPanel == nullptr)
        return;
    const SaveFileChooser& chooser = Chooser();
    const QString path = chooser ? chooser(this, FFileName) : DialogChooser(this, FFileName);
    // An empty path means the user cancelled, so nothing is written or reported.
    if (path.isEmpty())
        return;
    const QString error = SavePanelPicture(*FPanel, path);
    if (!error.isEmpty())
        qv::showMessageBox(this, QStringLiteral("Quorvane Plots"), error);
}

TNumEdit* PlotTab::AddField(const QString& label, int decimals, double min, double max, double value)
{
    auto* field = new TNumEdit(this);
    field->SetDecimals(decimals);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetValue(value);
    field->setMaximumWidth(90);
    FFields->addRow(label, field);
    // Connected after the limits and value are set, so this setup cannot trigger Recompute while
    // the derived constructor still has fields and panels to create.
    connect(field, &TNumEdit::OnChange, this, &PlotTab::Recompute);
    return field;
}

void PlotTab::AddRow(const QString& label, QWidget* widget)
{
    FFields->addRow(label, widget);
}

void PlotTab::AddWidget(QWidget* widget)
{
    FFields->addRow(widget);
}

GraphPanel* PlotTab::AddPanel(int stretch)
{
    auto* panel = new GraphPanel(this);
    panel->setMinimumSize(240, 300);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FPlots->addWidget(panel, stretch);
    // Later panels leave FPanel alone, so the order of AddPanel calls decides which picture Copy
    // and Save use.
    if (FPanel == nullptr)
        FPanel = panel;
    return panel;
}

GraphPanel* PlotTab::AddAttenuationPanel(const QString& yLabel)
{
    GraphPanel* panel = AddPanel();
    panel->FNoPaint = true;
    panel->SetYLabel(yLabel);
    panel->SetGrid(true);
    panel->SetXAutoTic(true);
    panel->SetYAutoScal(true);
    panel->SetYAutoTic(true);
    panel->FShowLegend = true;
    const QString names[]
        = {QStringLiteral("Dry"), QStringLiteral("Oxygen"), QStringLiteral("Water"), QStringLiteral("Total")};
    // The index is the graph slot, so the order of names must match the slots in which callers put
    // their curves.
    for (int slot = 0; slot < 4; ++slot)
        panel->FGraphName[slot] = names[slot];
    return panel;
}

void PlotTab::SetStatus(const QString& text)
{
    FStatus->setText(text);
}

} // namespace plots
