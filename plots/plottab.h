#pragma once
// What every tab of quorvane-plots shares: a column of input fields beside
// the plot, Copy and Save... for the plot's picture, and a status line that
// says why nothing new is drawn. A tab recomputes on every change of its
// fields; a field whose text is not (yet) a number within its range makes it
// compute nothing, so a half-typed value never reaches the model.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class GraphPanel;
class QFormLayout;
class QLabel;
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

class PlotTab : public QWidget {
    Q_OBJECT
public:
    explicit PlotTab(QWidget* parent = nullptr);

    // The panel whose picture Copy and Save take.
    GraphPanel* Panel() const { return FPanel; }
    QString StatusText() const;

    // Puts the panel's picture on the clipboard.
    void Copy();
    // Asks for a file and writes the picture there; a failure is reported
    // in a message box.
    void Save();

    // Reads the fields and redraws; does nothing while a field holds no
    // usable number.
    virtual void Recompute() = 0;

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
    void SetSuggestedFileName(const QString& name) { FFileName = name; }

private:
    QFormLayout* FFields;
    QVBoxLayout* FColumn;
    QHBoxLayout* FPlots;
    QLabel* FStatus;
    GraphPanel* FPanel = nullptr;
    QString FFileName = QStringLiteral("plot.png");
};

} // namespace plots
