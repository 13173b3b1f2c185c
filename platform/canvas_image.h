#pragma once
// The canvas that draws into a QImage with QPainter, keeping GDI's meaning
// of every primitive (see canvas.h).

#include "platform/canvas_state.h"

namespace qv {

class ImageCanvas final : public CanvasState {
public:
    // Draws into *target, which must outlive the canvas. The image may be
    // replaced or resized between calls (a painter is opened per primitive).
    // Pictures are expected in QImage::Format_RGB32.
    explicit ImageCanvas(QImage* target);

    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Polyline(std::span<const QPoint> points) override;
    void DrawCurves(std::span<const CurveRuns> curves) override;

    void TextOut(int x, int y, const QString& text) override;
    int TextHeight(const QString& text) const override;
    int TextWidth(const QString& text) const override;

    void StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
        const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight) override;
    QImage CopyArea(const QRect& area) const override;

private:
    QImage* target_;
};

} // namespace qv
