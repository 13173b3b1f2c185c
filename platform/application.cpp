/*
 * Turns escaping std::exceptions into error boxes at two boundaries. runReportingErrors wraps a
 * whole call, notify the delivery of one event, and both hand the text to showStandardError. The
 * box title is read anew each time.
 */
#include "application.h"

#include "messagebox.h"

#include <cstdio>
#include <exception>

namespace qv {

QString withFullStop(QString message)
{
    // A final "d" sorts after the stop and gains one; ")" (0x29 against 0x2E) does not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        message += QLatin1Char('.');
    return message;
}

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

void showStandardError(const QString& message)
{
    showMessageBox(
        QApplication::activeWindow(), applicationTitle(), withFullStop(message), MessageIcon::Error);
}

void runReportingErrors(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        // Without an application object there is nothing to show a box on.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            showStandardError(message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(withFullStop(message)));
    }
}

// QApplication keeps referring to argc and argv, so both must outlive this object.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::setTitle(const QString& title)
{
    setApplicationName(title);
}

QString Application::title() const
{
    return applicationName();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showStandardError(QString::fromLocal8Bit(e.what()));
    }
    // Reached only after a caught exception; normal delivery returns inside the try.
    return false;
}

} // namespace qv
