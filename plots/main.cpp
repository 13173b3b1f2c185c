// Start-up of quorvane-plots: the application object, its title and icon, the
// plot window and the message loop. An error on the way is shown, and the
// process ends with 0 whatever happened, as the estimator does.
//
//   quorvane-plots [Spectrum|"Slant path"|"Antenna pattern"|Coverage|Ducts|"Sky noise"]
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "plots/plotwindow.h"

#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<qv::Application> application;
    std::unique_ptr<plots::PlotWindow> window;
    qv::runReportingErrors([&] {
        application = std::make_unique<qv::Application>(argc, argv);
        qv::installFontSubstitutions();
        application->setTitle(QStringLiteral("Quorvane Plots"));
        // The icon of the window and the desktop entry that a window system
        // matches it with (quorvane-plots.desktop).
        application->setWindowIcon(qv::programIcon(QStringLiteral("quorvane-plots")));
        QGuiApplication::setDesktopFileName(QStringLiteral("quorvane-plots"));
        window = std::make_unique<plots::PlotWindow>();
        // Fields, choices, size and tab as they were at the last close.
        window->LoadSettings();
        // quorvane-plots [tab]: start on the tab of that title.
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() > 1)
            window->ShowTab(arguments.at(1));
        window->show();
        application->exec();
        window->SaveSettings();
    });
    window.reset();
    application.reset();
    return 0;
}
