// The event-dispatch boundary of the application object: an exception that
// escapes an event handler is shown by the standard error display, and the
// event loop goes on. This program runs on our own application class.
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Holds the one application object that all tests of this program share, from before the first
// test until after the last.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Static because Qt keeps a reference to argc and the argv pointer for as long as the
        // application object lives, well past the end of SetUp.
        static int argc = 1;
        static char name[] = "test_application_events";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<qv::Application>(argc, argv);
        app_->setTitle(QStringLiteral("Quorvane"));
        qv::installFontSubstitutions();
        // Makes any message box a test failure by default. Tests that expect one put a
        // MessageBoxRecorder in their own scope.
        qv::setMessageBoxHandler([](QWidget*, const qv::MessageRecord& r) {
            ADD_FAILURE() << "unexpected message box \"" << r.title.toStdString()
                          << "\": " << r.text.toStdString();
        });
    }
    void TearDown() override
    {
        qv::setMessageBoxHandler({});
        app_.reset();
    }

private:
    std::unique_ptr<qv::Application> app_;
};

// The initialiser runs before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Both types lie above QEvent::User, the range Qt leaves to applications, so Qt's own events
// cannot be mistaken for them.
const QEvent::Type Throw = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type Count = static_cast<QEvent::Type>(QEvent::User + 2);

class Receiver : public QObject {
public:
    int counted = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == Throw)
            throw std::runtime_error("Floating point overflow");
        if (e->type() == Count) {
            ++counted;
            return true;
        }
        // Other events keep QObject's normal handling.
        return QObject::event(e);
    }
};

class ThrowingKeys : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { throw std::invalid_argument("Key handler failed"); }
};

TEST(ApplicationObject, HasTheTitleAsItsName)
{
    auto* app = qobject_cast<qv::Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->title(), QStringLiteral("Quorvane"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quorvane"));
    EXPECT_EQ(qv::applicationTitle(), QStringLiteral("Quorvane"));
}

// The throwing event is queued ahead of the counting one, so a count of 1 proves that the queue
// went on after the exception. Passing the receiver to sendPostedEvents keeps other objects'
// events out of it.
TEST(ApplicationObject, ShowsAnExceptionFromAPostedEventOnceAndKeepsDispatching)
{
    qv::MessageBoxRecorder boxes;
    Receiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(Throw));
    QCoreApplication::postEvent(&receiver, new QEvent(Count));
    EXPECT_NO_THROW(QCoreApplication::sendPostedEvents(&receiver));

    // An assertion rather than an expectation, since the next lines read the first record.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    // The exception's text has no full stop; the error display adds it.
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Floating point overflow."));
    EXPECT_EQ(boxes.records()[0].icon, qv::MessageIcon::Error);
    // The event posted after the failing one is still delivered.
    EXPECT_EQ(receiver.counted, 1);

    // And later events too, with no further box.
    QCoreApplication::postEvent(&receiver, new QEvent(Count));
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.counted, 2);
    EXPECT_EQ(boxes.count(), 1u);
}

TEST(ApplicationObject, ShowsAnExceptionFromAWidgetKeyHandler)
{
    qv::MessageBoxRecorder boxes;
    ThrowingKeys widget;
    widget.show();
    // The window has to be on screen before the key click is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_NO_THROW(QTest::keyClick(&widget, Qt::Key_A));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.records()[0].title, QStringLiteral("Quorvane"));
    EXPECT_EQ(boxes.records()[0].text, QStringLiteral("Key handler failed."));
    // The exception must not take the window down with it.
    EXPECT_TRUE(widget.isVisible());
}

} // namespace
