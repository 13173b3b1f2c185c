/*
 * Turns canvas calls into CanvasOp records appended to ops_ in call order. makeOp takes a snapshot
 * of the inherited state, and each method then fills in the fields of its own operation. Pens,
 * position and clip are really updated, so later snapshots show the state those calls left behind.
 * Measuring text and copying an area are not logged.
 */
#include "platform/canvas_recording.h"

namespace qv {

// Returns copies in call order, which stay valid after ClearOps.
std::vector<CanvasOp> RecordingCanvas::OpsOf(CanvasOp::Kind kind) const
{
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : ops_)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// Copies the state as it is at this moment, so whether a method changes state before or after this
// call decides what its record shows.
CanvasOp RecordingCanvas::makeOp(CanvasOp::Kind kind) const
{
    CanvasOp op;
    op.kind = kind;
    op.pen = pens_.Current();
    op.handle = pens_.Selected();
    op.mode = mode_;
    op.brushColor = brushColor_;
    op.brushStyle = brushStyle_;
    op.fontColor = fontColor_;
    op.align = align_;
    op.clipped = clipOn_;
    op.clip = clip_;
    return op;
}

PenHandle RecordingCanvas::CreatePen(int style, int width, TColor color)
{
    const PenHandle h = pens_.Create(PenSettings{style, width, color, false});
    CanvasOp op = makeOp(CanvasOp::Kind::CreatePen);
    // Creating a pen does not select it, so the snapshot still holds the selected pen and must be
    // overwritten with the new one.
    op.handle = h;
    op.pen = PenSettings{style, width, color, false};
    ops_.push_back(op);
    return h;
}

PenHandle RecordingCanvas::ExtCreatePen(int style, int width, TColor color)
{
    const PenHandle h = pens_.Create(PenSettings{style, width, color, true});
    CanvasOp op = makeOp(CanvasOp::Kind::ExtCreatePen);
    op.handle = h;
    op.pen = PenSettings{style, width, color, true};
    ops_.push_back(op);
    return h;
}

PenHandle RecordingCanvas::SelectPen(PenHandle pen)
{
    const std::optional<PenHandle> previous = pens_.Select(pen);
    // A refused selection is not logged, and kCanvasPen is returned in place of a previous pen.
    if (!previous)
        return kCanvasPen;
    CanvasOp op = makeOp(CanvasOp::Kind::SelectPen);
    op.handle = pen;
    op.previous = *previous;
    ops_.push_back(op);
    return *previous;
}

bool RecordingCanvas::DeletePen(PenHandle pen)
{
    // Delete hands back the settings, which the record needs once the pen is gone. A refused
    // delete is not logged.
    const std::optional<PenSettings> gone = pens_.Delete(pen);
    if (!gone)
        return false;
    CanvasOp op = makeOp(CanvasOp::Kind::DeletePen);
    op.handle = pen;
    op.pen = *gone;
    ops_.push_back(op);
    return true;
}

void RecordingCanvas::MoveTo(int x, int y)
{
    pos_ = QPoint(x, y);
    CanvasOp op = makeOp(CanvasOp::Kind::MoveTo);
    op.points = {pos_};
    ops_.push_back(op);
}

void RecordingCanvas::LineTo(int x, int y)
{
    CanvasOp op = makeOp(CanvasOp::Kind::LineTo);
    // The start must be read before pos_ moves below.
    op.points = {pos_, QPoint(x, y)};
    ops_.push_back(op);
    pos_ = QPoint(x, y);
}

// Logs the edges as given, neither swapped nor checked, so reversed and empty rectangles are
// recorded too.
void RecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    CanvasOp op = makeOp(CanvasOp::Kind::Rectangle);
    op.left = left;
    op.top = top;
    op.right = right;
    op.bottom = bottom;
    ops_.push_back(op);
}

void RecordingCanvas::Polyline(std::span<const QPoint> points)
{
    CanvasOp op = makeOp(CanvasOp::Kind::Polyline);
    // The span only borrows the caller's points, so they are copied. The current position does not
    // change.
    op.points.assign(points.begin(), points.end());
    ops_.push_back(op);
}

void RecordingCanvas::TextOut(int x, int y, const QString& text)
{
    CanvasOp op = makeOp(CanvasOp::Kind::TextOut);
    op.points = {QPoint(x, y)};
    op.text = text;
    ops_.push_back(op);
}

int RecordingCanvas::TextHeight(const QString&) const
{
    return kTextHeight;
}

int RecordingCanvas::TextWidth(const QString& text) const
{
    // Counts UTF-16 units: "abc" is 18 wide, and a character stored as a surrogate pair counts
    // twice.
    return kCharWidth * static_cast<int>(text.size());
}

void RecordingCanvas::SetClipRect(int left, int top, int right, int bottom)
{
    // Set before makeOp, so the record shows the new clip. Edges 2, 3, 10, 8 are stored as a QRect
    // at (2, 3), 8 wide and 5 high.
    clipOn_ = true;
    clip_ = QRect(left, top, right - left, bottom - top);
    CanvasOp op = makeOp(CanvasOp::Kind::SetClip);
    op.left = left;
    op.top = top;
    op.right = right;
    op.bottom = bottom;
    ops_.push_back(op);
}

void RecordingCanvas::ClearClip()
{
    // clip_ keeps its old rectangle, so look at clipped before reading clip in a record.
    clipOn_ = false;
    ops_.push_back(makeOp(CanvasOp::Kind::ClearClip));
}

// Records the geometry only; the raster's bits and colours are neither read nor kept.
void RecordingCanvas::StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
    const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight)
{
    CanvasOp op = makeOp(CanvasOp::Kind::StretchRaster);
    op.dest = QRect(destX, destY, destWidth, destHeight);
    op.src = QRect(srcX, srcY, srcWidth, srcHeight);
    op.rasterWidth = raster.width;
    op.rasterHeight = raster.height;
    ops_.push_back(op);
}

QImage RecordingCanvas::CopyArea(const QRect& area) const
{
    // A negative size is raised to zero.
    QImage image(area.size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace qv
