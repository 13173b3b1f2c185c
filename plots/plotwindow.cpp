#include "plots/plotwindow.h"

#include "plots/antennatab.h"
#include "plots/coveragetab.h"
#include "plots/ducttab.h"
#include "plots/skynoisetab.h"
#include "plots/slanttab.h"
#include "plots/spectrumtab.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace plots {

PlotWindow::PlotWindow(QWidget* parent) : QWidget(parent), FTabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Quorvane Plots"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FTabs);
    FTabs->addTab(new SpectrumTab, QStringLiteral("Spectrum"));
    FTabs->addTab(new SlantTab, QStringLiteral("Slant path"));
    FTabs->addTab(new SkyNoiseTab, QStringLiteral("Sky noise"));
    FTabs->addTab(new AntennaTab, QStringLiteral("Antenna pattern"));
    FTabs->addTab(new CoverageTab, QStringLiteral("Coverage"));
    FTabs->addTab(new DuctTab, QStringLiteral("Ducts"));
    resize(800, 600);
}

bool PlotWindow::ShowTab(const QString& title)
{
    for (int i = 0; i < FTabs->count(); ++i) {
        if (FTabs->tabText(i).compare(title, Qt::CaseInsensitive) == 0) {
            FTabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

} // namespace plots
