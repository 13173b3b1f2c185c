/*
 * Forms the common base of the plot tabs: a column of inputs beside the panels, with ways to save
 * pictures, export the curves as CSV and keep the inputs between runs. A number field reports a
 * change to Recompute, which the derived tab supplies. The object name of a control doubles as its
 * settings key, in a group named after the tab's file name, so both have to stay the same for
 * stored values to be found. Picture and table saving ask the same replaceable chooser for a path
 * and show a message box on failure.
 */
#include "plots/plottab.h"

#include "controls/graphpanel/graphpanel.h"
#include "controls/numedit/numedit.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace plots {

namespace {

// Empty until SetSaveFileChooser fills it; Save and ExportData fall back on DialogChooser while it
// is.
SaveFileChooser& Chooser()
{
    static SaveFileChooser chooser;
    return chooser;
}

// The suffix of the suggested name picks the dialog: .csv asks for a table, anything else for a
// picture. A cancelled dialog gives an empty path.
QString DialogChooser(QWidget* parent, const QString& suggestedName)
{
    if (suggestedName.endsWith(QStringLiteral(".csv")))
        return QFileDialog::getSaveFileName(
            parent, QStringLiteral("Export data"), suggestedName, QStringLiteral("CSV table (*.csv)"));
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save picture"), suggestedName,
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
}

const char* const kMessageTitle = "Quorvane Plots";
// A data file that could not be written: its path and the system's reason.
const char* const kCouldNotWrite = "Could not write %1: %2";

// A settings key from a field's label: "Pressure (hPa)" -> "pressure-hpa".
QString KeyOf(const QString& label)
{
    // A changed label means a new key, under which the old stored value is not found. Two labels
    // of one tab must not reduce to the same key.
    QString key;
    for (QChar ch : label.toLower()) {
        // A run of other characters gives one hyphen, and none at the start: "Elevation (°)"
        // becomes "elevation-" here and loses the hyphen below.
        if (ch.isLetterOrNumber() && ch.unicode() < 128)
            key += ch;
        else if (!key.isEmpty() && !key.endsWith(QLatin1Char('-')))
            key += QLatin1Char('-');
    }
    while (key.endsWith(QLatin1Char('-')))
        key.chop(1);
    return key;
}

// Quotes a field only if a comma, quote or line break would split it, doubling the quotes inside:
// M, "dry" becomes "M, ""dry""".
QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// NaN and the panel's gap marker become an empty field. Other values get the shortest text that
// reads back as the same double, with a decimal point in any locale, so that no decimal comma
// splits the field.
QString NumberField(double v)
{
    if (std::isnan(v) || v == GraphPanel::kGapMarker)
        return QString();
    // The longest such text of a double has 24 characters.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
}

} // namespace

// Hands back the chooser it replaces, so that a caller can put it back afterwards.
SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser)
{
    SaveFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// Returns an empty string on success, otherwise the text of the exception.
QString SavePanelPicture(GraphPanel& panel, const QString& path)
{
    try {
        panel.SavePicture(path);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString CsvOf(const DataTable& table)
{
    QString out;
    QStringList header;
    for (const QString& h : table.Header)
        header << CsvField(h);
    out += header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const std::vector<double>& row : table.Rows) {
        QStringList fields;
        // The header sets the width: under three headings a row of 1 and 2 is written as "1,2,",
        // and values past the last heading are dropped.
        for (std::size_t i = 0; i < static_cast<std::size_t>(table.Header.size()); ++i)
            fields << (i < row.size() ? NumberField(row[i]) : QString());
        out += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

QString WriteTextFile(const QString& path, const QString& text)
{
    // Written beside the target and renamed over it when complete.
    QSaveFile file(path);
    // Both arguments are filled in at one pass, so a %2 within the path stays as it is.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString::fromLatin1(kCouldNotWrite).arg(path, file.errorString());
    const QByteArray bytes = text.toUtf8();
    // After a short write commit is not reached, and the destructor of QSaveFile drops the partial
    // file, leaving an existing target as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QString::fromLatin1(kCouldNotWrite).arg(path, file.errorString());
    return {};
}

QSettings PlotSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
        QStringLiteral("quorvane-plots"));
}

std::optional<double> FieldValue(const TNumEdit& field)
{
    double v = 0;
    try {
        if (!field.TryGetValue(v))
            return std::nullopt;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    // Both limits are allowed. Written as a negation so that NaN, which fails each comparison, is
    // refused too.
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
    // With stretch 0 against 1, extra width goes to the plots and not to the fields.
    outer->addLayout(FColumn, 0);
    outer->addLayout(FPlots, 1);

    FStatus->setWordWrap(true);
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    auto* save = new QPushButton(QStringLiteral("Save..."), this);
    copy->setObjectName(QStringLiteral("copy"));
    save->setObjectName(QStringLiteral("save"));
    connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(save);
    // The stretch keeps the status and buttons at the bottom; rows added later go into FFields,
    // above it.
    FColumn->addStretch(1);
    FColumn->addWidget(FStatus);
    FColumn->addLayout(buttons);
}

QString PlotTab::StatusText() const
{
    return FStatus->text();
}

// Null stands for the tab's first panel; without one nothing happens.
void PlotTab::Copy(GraphPanel* panel)
{
    if (panel == nullptr)
        panel = FPanel;
    if (panel != nullptr)
        panel->CopyToClip();
}

void PlotTab::Save(GraphPanel* panel)
{
    if (panel == nullptr)
        panel = FPanel;
    // Checked before the chooser, so that no path is asked for when there is nothing to save.
    if (panel == nullptr)
        return;
    const SaveFileChooser& chooser = Chooser();
    const QString path = chooser ? chooser(this, FFileName) : DialogChooser(this, FFileName);
    if (path.isEmpty())
        return;
    const QString error = SavePanelPicture(*panel, path);
    if (!error.isEmpty())
        qv::showMessageBox(this, QLatin1String(kMessageTitle), error);
}

QString PlotTab::BaseName() const
{
    // Drops the last suffix only: "a.b.png" gives "a.b".
    return QFileInfo(FFileName).completeBaseName();
}

void PlotTab::ExportData()
{
    const QString suggested = BaseName() + QStringLiteral(".csv");
    const SaveFileChooser& chooser = Chooser();
    const QString path = chooser ? chooser(this, suggested) : DialogChooser(this, suggested);
    if (path.isEmpty())
        return;
    // The table is made after the path is chosen, so a cancelled export does not build it.
    const QString error = WriteTextFile(path, CsvOf(ExportTable()));
    if (!error.isEmpty())
        qv::showMessageBox(this, QLatin1String(kMessageTitle), error);
}

std::unique_ptr<QMenu> PlotTab::PanelMenu(GraphPanel* panel)
{
    auto menu = std::make_unique<QMenu>(this);
    connect(
        menu->addAction(QStringLiteral("Copy")), &QAction::triggered, this, [this, panel] { Copy(panel); });
    connect(menu->addAction(QStringLiteral("Save...")), &QAction::triggered, this,
        [this, panel] { Save(panel); });
    connect(
        menu->addAction(QStringLiteral("Export data...")), &QAction::triggered, this, &PlotTab::ExportData);
    menu->addSeparator();
    QAction* back = menu->addAction(QStringLiteral("Back"));
    back->setShortcut(QKeySequence(Qt::Key_Backspace));
    // Read once, when the menu is built, so a menu kept for later would show an outdated state;
    // AddPanel builds a new one at each request.
    back->setEnabled(panel->CanZoomBack());
    connect(back, &QAction::triggered, panel, &GraphPanel::ZoomBack);
    connect(
        menu->addAction(QStringLiteral("Reset view")), &QAction::triggered, panel, &GraphPanel::ResetView);
    return menu;
}

// For controls that AddField did not name. A control without a name is passed over by SaveSettings
// and LoadSettings.
void PlotTab::Remember(QWidget* control, const QString& key)
{
    control->setObjectName(key);
}

void PlotTab::SaveSettings(QSettings& settings) const
{
    settings.beginGroup(BaseName());
    // The search also reaches widgets nested inside the controls and the named buttons; what is
    // neither a number field, a check box nor a combo box is not stored.
    for (const QWidget* w : findChildren<QWidget*>()) {
        const QString key = w->objectName();
        if (key.isEmpty())
            continue;
        if (const auto* field = qobject_cast<const TNumEdit*>(w)) {
            // A field without a usable number is skipped, which leaves its last stored value in
            // place.
            if (const auto v = FieldValue(*field))
                settings.setValue(key, *v);
        } else if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
            settings.setValue(key, box->isChecked());
        } else if (const auto* choice = qobject_cast<const QComboBox*>(w)) {
            settings.setValue(key, choice->currentIndex());
        }
    }
    settings.endGroup();
}

void PlotTab::LoadSettings(QSettings& settings)
{
    settings.beginGroup(BaseName());
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString key = w->objectName();
        if (key.isEmpty() || !settings.contains(key))
            continue;
        const QVariant stored = settings.value(key);
        // Blocks the change signals, so that putting back ten fields does not recompute ten times
        // on half-restored inputs; the call at the end does it once.
        const QSignalBlocker quiet(w);
        if (auto* field = qobject_cast<TNumEdit*>(w)) {
            bool ok = false;
            const double v = stored.toDouble(&ok);
            // The limits may differ from those the value was stored under; one outside them is
            // ignored and the field keeps what it has.
            if (ok && std::isfinite(v) && v >= field->Min() && v <= field->Max())
                field->SetValue(v);
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->setChecked(stored.toBool());
        } else if (auto* choice = qobject_cast<QComboBox*>(w)) {
            bool ok = false;
            const int i = stored.toInt(&ok);
            if (ok && i >= 0 && i < choice->count())
                choice->setCurrentIndex(i);
        }
    }
    settings.endGroup();
    Recompute();
}

DataTable PlotTab::CurvesTable(
    const GraphPanel& panel, const QString& xHeader, const std::vector<std::pair<int, QString>>& columns)
{
    DataTable t;
    t.Header << xHeader;
    for (const auto& c : columns)
        t.Header << c.second;
    if (columns.empty())
        return t;
    // The first column's slot supplies x and the number of rows. Row i takes point i of each curve
    // without comparing their x values, so the curves have to share them.
    const int slot = columns.front().first;
    if (slot >= panel.FGraphCount || panel.FXData[slot] == nullptr)
        return t;
    // FLastIndex is an index, not a count: -1 gives no rows.
    const int n = panel.FLastIndex[slot] + 1;
    for (int i = 0; i < n; ++i) {
        std::vector<double> row{panel.FXData[slot][i]};
        for (const auto& c : columns) {
            // With last indices 4 and 2 there are five rows, and the second curve is NaN in the
            // last two, which CsvOf writes as empty fields.
            const bool has = c.first < panel.FGraphCount && panel.FYData[c.first] != nullptr
                && panel.FLastIndex[c.first] >= i;
            row.push_back(has ? panel.FYData[c.first][i] : NAN);
        }
        t.Rows.push_back(std::move(row));
    }
    return t;
}

TNumEdit* PlotTab::AddField(const QString& label, int decimals, double min, double max, double value)
{
    auto* field = new TNumEdit(this);
    field->SetDecimals(decimals);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->SetValue(value);
    field->setMaximumWidth(90);
    field->setObjectName(KeyOf(label));
    FFields->addRow(label, field);
    // Connected after SetValue, so that the starting value does not call Recompute on a tab still
    // under construction.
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
    // Every plot reads out the point under the cursor, zooms with the
    // wheel, pans with the middle button (or Shift or Ctrl and the left
    // one), steps back with Backspace, and has its menu on the right button.
    panel->FReadout = true;
    panel->FWheelZoom = true;
    panel->FPanDrag = true;
    panel->FZoomHistory = true;
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, this, [this, panel](const QPoint& at) {
        // exec returns once the menu has closed, and the pointer then deletes it rather than
        // leaving it to the tab.
        const std::unique_ptr<QMenu> menu = PanelMenu(panel);
        menu->exec(panel->mapToGlobal(at));
    });
    FPlots->addWidget(panel, stretch);
    // The first panel added becomes the one that Copy and Save use by default, so the order of the
    // calls matters.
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
    // As P.676 Annex 1 names the parts: the dry-air continuum and the sums
    // of the oxygen and of the water-vapour lines (the oxygen lines' sum on
    // its own goes slightly below zero far from its lines).
    const QString names[] = {QStringLiteral("Dry air continuum"), QStringLiteral("Oxygen lines"),
        QStringLiteral("Water-vapour lines"), QStringLiteral("Total")};
    // The names are tied to slots 0 to 3, so a tab has to put its curves in this order, the total
    // in slot 3.
    for (int slot = 0; slot < 4; ++slot)
        panel->FGraphName[slot] = names[slot];
    return panel;
}

void PlotTab::SetStatus(const QString& text)
{
    FStatus->setText(text);
}

} // namespace plots
