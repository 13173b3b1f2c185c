#pragma once
// What the demo programs share when they write their picture to a file
// instead of showing a window: no display is needed, and the file's
// extension (.png, .svg, .pdf) chooses the format.

#include "controls/graphpanel/graphpanel.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <exception>

namespace demo {

// Call before the QApplication is made: a program that only writes a file
// runs on Qt's offscreen platform unless the caller chose a platform.
inline void UseOffscreenPlatformFor(const char* outputFile)
{
    if (outputFile != nullptr && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Paints the panel and saves its picture; returns the exit status.
inline int WritePicture(GraphPanel& panel, const char* outputFile)
{
    panel.Paint();
    try {
        panel.SavePicture(QString::fromLocal8Bit(outputFile));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace demo
