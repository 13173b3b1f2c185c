// CopyToClip: the panel's picture, as it is on the canvas now, onto the
// clipboard as an image.

#include "controls/graphpanel/graphpanel.h"

#include <QClipboard>
#include <QGuiApplication>

void GraphPanel::CopyToClip()
{
    // The copy keeps to whole groups of four columns and leaves out the two
    // bottom rows, the size hosts that paste the graph have always received.
    const int width = Width() / 4 * 4;
    const int height = Height() - 2;

    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    // What is on the canvas now, outlines of a mouse gesture included: no
    // repaint. A panel too small for any pixel still empties the clipboard.
    if (width <= 0 || height <= 0) {
        clipboard->clear();
        return;
    }
    clipboard->setImage(Canvas().CopyArea(QRect(0, 0, width, height)));
}
