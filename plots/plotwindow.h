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

private:
    QTabWidget* FTabs;
};

} // namespace plots
