#pragma once
// The application object: its title, and the standard error display that
// reports every error reaching the application (from start-up, from an
// event handler, or from a handler that catches at a signal boundary).

#include <QApplication>
#include <QString>

#include <functional>

namespace qv {

// The message as the error display shows it: a full stop is appended
// unless the text already ends in one or in a character that sorts before
// it (a closing quote, a comma, a blank, ...). An empty message stays empty:
// a lone full stop would say nothing more.
QString withFullStop(QString message);

// The title of the running application (its name); "Quorvane" once set.
QString applicationTitle();

// Modal box titled with the application title, error icon, one OK.
void showStandardError(const QString& message);

// Runs body; an exception that escapes it is shown by the standard error
// display (or written to stderr when there is no application object to show
// a box with) instead of ending the process.
void runReportingErrors(const std::function<void()>& body);

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The application title is its name. The display name is left unset on
    // purpose: some window systems append a set display name to every window
    // caption, and the window's caption must stay exactly as designed.
    void setTitle(const QString& title);
    QString title() const;

    // The event-dispatch boundary: an exception thrown by an event handler
    // is reported here and the event counts as not handled, so the loop
    // keeps running.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qv
