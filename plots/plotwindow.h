#pragma once
// The main window of quorvane-plots: one tab per kind of plot.

#include <QWidget>

class QTabWidget;

namespace plots {

class PlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlotWindow(QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return FTabs; }
    // Brings the tab of that title to the front (case does not matter);
    // false when there is none.
    bool ShowTab(const QString& title);

    // The window's size, its current tab and every tab's fields and
    // choices, to and from the program's settings (PlotSettings()).
    void SaveSettings() const;
    void LoadSettings();

private:
    QTabWidget* FTabs;
};

} // namespace plots
