// Start-up of the estimator: the application object, its title, the main
// window, the message loop. Any error on the way is shown, and the process
// ends with 0 whatever happened.
#include "app/form1.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/programicon.h"

#include <memory>

int main(int argc, char** argv)
{
    std::unique_ptr<qv::Application> application;
    std::unique_ptr<TForm1> form;
    qv::runReportingErrors([&] {
        application = std::make_unique<qv::Application>(argc, argv);
        qv::installFontSubstitutions();
        application->setTitle(QStringLiteral("Quorvane"));
        // The icon of the window and the desktop entry that a window
        // system matches it with (quorvane.desktop).
        application->setWindowIcon(qv::programIcon(QStringLiteral("quorvane")));
        QGuiApplication::setDesktopFileName(QStringLiteral("quorvane"));
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->show();
        form->activateWindow();
        application->exec();
    });
    Form1 = nullptr;
    form.reset();
    application.reset();
    return 0;
}
