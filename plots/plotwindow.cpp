#include "plots/plotwindow.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace plots {

PlotWindow::PlotWindow(QWidget* parent)
    : QWidget(parent)
    , FTabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Quorvane Plots"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FTabs);
    resize(800, 600);
}

} // namespace plots
