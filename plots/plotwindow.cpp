/*
 * Builds the row of plot tabs and carries the window's state from one run to the next. Saving and
 * loading each open one QSettings object and hand it to every page that is a PlotTab, which stores
 * its own fields; the window itself keeps just its size and the current tab.
 */
#include "plots/plotwindow.h"

#include "plots/antennatab.h"
#include "plots/coveragetab.h"
#include "plots/ducttab.h"
#include "plots/plottab.h"
#include "plots/skynoisetab.h"
#include "plots/slanttab.h"
#include "plots/spectrumtab.h"

#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace plots {

PlotWindow::PlotWindow(QWidget* parent) : QWidget(parent), FTabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Quorvane Plots"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FTabs);
    // addTab makes the tab widget the parent of the page, so the pages are destroyed with it and
    // need no delete here.
    FTabs->addTab(new SpectrumTab, QStringLiteral("Spectrum"));
    FTabs->addTab(new SlantTab, QStringLiteral("Slant path"));
    FTabs->addTab(new AntennaTab, QStringLiteral("Antenna pattern"));
    FTabs->addTab(new CoverageTab, QStringLiteral("Coverage"));
    FTabs->addTab(new DuctTab, QStringLiteral("Ducts"));
    FTabs->addTab(new SkyNoiseTab, QStringLiteral("Sky noise"));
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

void PlotWindow::SaveSettings() const
{
    QSettings settings = PlotSettings();
    settings.setValue(QStringLiteral("window/size"), size());
    // Stored by title, not index, so reordering the tabs does not bring back the wrong one.
    settings.setValue(QStringLiteral("window/tab"), FTabs->tabText(FTabs->currentIndex()));
    for (int i = 0; i < FTabs->count(); ++i)
        if (const auto* tab = qobject_cast<const PlotTab*>(FTabs->widget(i)))
            tab->SaveSettings(settings);
}

void PlotWindow::LoadSettings()
{
    QSettings settings = PlotSettings();
    for (int i = 0; i < FTabs->count(); ++i)
        if (auto* tab = qobject_cast<PlotTab*>(FTabs->widget(i)))
            tab->LoadSettings(settings);
    // A missing key gives an invalid size, and the window keeps the one it has. Each side is
    // capped by itself: a stored 10000 x 600 becomes 8192 x 600.
    const QSize stored = settings.value(QStringLiteral("window/size")).toSize();
    if (stored.isValid() && stored.width() >= 200 && stored.height() >= 150)
        resize(stored.boundedTo(QSize(8192, 8192)));
    const QString tab = settings.value(QStringLiteral("window/tab")).toString();
    if (!tab.isEmpty())
        ShowTab(tab);
}

} // namespace plots
