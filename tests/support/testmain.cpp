// Shared main for every GUI test: one QApplication on the offscreen
// platform, the pinned font substitute, a message-box handler that fails
// the running test unless a test installed its own recorder, and settings
// kept in a folder of this run, never the user's own.
#include "platform/fonts.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid())
        return 1;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settingsDir.path());
    qv::installFontSubstitutions();
    qv::setMessageBoxHandler([](QWidget*, const qv::MessageRecord& r) {
        ADD_FAILURE() << "unexpected message box \"" << r.title.toStdString()
                      << "\": " << r.text.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
