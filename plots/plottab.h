#pragma once
// What every tab of quorvane-plots shares: a column of input fields beside
// the plot, Copy and Save... for the plot's picture, and a status line that
// says why nothing new is drawn. A tab recomputes on every change of its
// fields; a field whose text is not (yet) a number within its range makes it
// compute nothing, so a half-typed value never reaches the model.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GraphPanel;
class QFormLayout;
class QLabel;
class QMenu;
class QVBoxLayout;
class QHBoxLayout;
class TNumEdit;

namespace plots {

// Asks where to save a picture; returns the chosen path, or an empty string
// when the user cancels. The program uses a file dialog; tests put their own
// in its place, so that no dialog ever waits for a user.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggestedName)>;

// Installs chooser (an empty one restores the file dialog) and returns the
// one it replaces.
SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);

// Writes the panel's picture to path, as PNG, SVG or PDF by its extension.
// Returns an empty string on success, else the text to show the user.
QString SavePanelPicture(GraphPanel& panel, const QString& path);

// The value of a field if its text is a number within [Min, Max]; nothing
// while it is half typed, empty, too large for a double or out of range.
std::optional<double> FieldValue(const TNumEdit& field);

// The numbers a plot shows, as a table: one header per column (the
// quantity with its unit), rows of equal length. A NaN is an empty field
// (no value there: a gap, a cell without data).
struct DataTable {
    QStringList Header;
    std::vector<std::vector<double>> Rows;
};

// The table as CSV: the header line, then one line per row, every number
// in the shortest form that reads back as the same double, "." as the
// decimal separator whatever the locale; a field holding a comma or a quote
// is quoted.
QString CsvOf(const DataTable& table);

// Writes text to path, whole or not at all. Returns an empty string on
// success, else the text to show the user.
QString WriteTextFile(const QString& path, const QString& text);

// Where the plots program keeps its settings (Qt settings, organisation
// "Quorvane", application "quorvane-plots").
QSettings PlotSettings();

class PlotTab : public QWidget {
    Q_OBJECT
public:
    explicit PlotTab(QWidget* parent = nullptr);

    // The panel whose picture Copy and Save take.
    GraphPanel* Panel() const { return FPanel; }
    QString StatusText() const;

    // Puts the panel's picture (by default the first panel's) on the
    // clipboard.
    void Copy(GraphPanel* panel = nullptr);
    // Asks for a file and writes the picture there; a failure is reported
    // in a message box.
    void Save(GraphPanel* panel = nullptr);
    // Asks for a file and writes the plotted numbers there as CSV
    // (ExportTable); a failure is reported in a message box.
    void ExportData();

    // The menu of a plot: Copy, Save..., Export data..., Back, Reset view.
    // The caller shows it (a right-click on the panel does).
    std::unique_ptr<QMenu> PanelMenu(GraphPanel* panel);

    // The numbers the tab plots, with their units.
    virtual DataTable ExportTable() const = 0;

    // Reads the fields and redraws; does nothing while a field holds no
    // usable number.
    virtual void Recompute() = 0;

    // The tab's fields and choices to and from the settings, in the group
    // of the tab's key; loading recomputes once, after all are set. A
    // stored value the field does not take (out of range, not a number)
    // leaves the field as it is.
    void SaveSettings(QSettings& settings) const;
    void LoadSettings(QSettings& settings);

protected:
    // A field in the column, recomputing the tab on every change.
    TNumEdit* AddField(const QString& label, int decimals, double min, double max, double value);
    // A row of any other control in the column.
    void AddRow(const QString& label, QWidget* widget);
    void AddWidget(QWidget* widget);
    // A panel in the plot area; the first one added is the one Copy and
    // Save take.
    GraphPanel* AddPanel(int stretch = 1);
    // A panel for the four parts of an attenuation in slots 0-3 (dry air,
    // oxygen, water vapour, total), named in its legend, with a grid and an
    // automatic y axis; painting held back (FNoPaint) for the caller to finish.
    GraphPanel* AddAttenuationPanel(const QString& yLabel);
    void SetStatus(const QString& text);
    QString SuggestedFileName() const { return FFileName; }
    // The picture's file name the tab suggests; its base also names the
    // data file (spectrum.csv) and the group of the tab's settings.
    void SetSuggestedFileName(const QString& name) { FFileName = name; }
    // A choice that is kept in the settings under key.
    void Remember(QWidget* control, const QString& key);
    // The x values shared by curves of a panel, and their y values, as
    // columns: xHeader, then one column per curve slot given.
    static DataTable CurvesTable(
        const GraphPanel& panel, const QString& xHeader, const std::vector<std::pair<int, QString>>& columns);

private:
    QFormLayout* FFields;
    QVBoxLayout* FColumn;
    QHBoxLayout* FPlots;
    QLabel* FStatus;
    GraphPanel* FPanel = nullptr;
    QString FFileName = QStringLiteral("plot.png");
    QString BaseName() const;
};

} // namespace plots
