#pragma once
// The canvas on QPainter over any paint device: the panel's picture at a
// device pixel ratio above 1, an SVG generator, a PDF writer. It keeps the
// meaning of every primitive (see canvas.h) in the panel's pixel grid, and
// draws each one as finely as the device allows:
//
// - a one-pixel pen is a hairline: one device pixel thin on a raster device
//   (QImage with setDevicePixelRatio), one panel pixel wide on a vector
//   device; it runs along the top-left device pixel of each panel pixel it
//   covers, so a frame, a tick and a rectangle outline meet as they do at
//   ratio 1;
// - text is laid out in panel pixels and rendered by the device (at device
//   size on a raster, as text in SVG and PDF);
// - a palette raster is stretched by nearest pixel to the device's own
//   resolution and drawn as one image (embedded as an image in SVG and PDF).
//
// At ratio 1 the image canvas (canvas_image.h) is the exact-pixel device;
// this one is for everything finer.

#include "platform/canvas_state.h"

#include <QPainter>

#include <vector>

namespace qv {

class PainterCanvas final : public CanvasState {
public:
    // Draws into *picture, which must outlive the canvas and may be replaced
    // or resized between calls (a painter is opened per primitive). The
    // picture's devicePixelRatio says how many device pixels make one panel
    // pixel.
    explicit PainterCanvas(QImage* picture);
    // Draws through a painter the caller has begun on its device and keeps
    // active while the canvas is used; one unit of the painter's coordinates
    // is one panel pixel. The canvas saves and restores the painter's state
    // around each primitive.
    explicit PainterCanvas(QPainter* painter);

    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Polyline(std::span<const QPoint> points) override;
    void DrawCurves(std::span<const CurveRuns> curves) override;
    bool KeepsExactPositions() const override { return IsVector(); }
    void PolylineF(std::span<const QPointF> points) override;

    void TextOut(int x, int y, const QString& text) override;
    int TextHeight(const QString& text) const override;
    int TextWidth(const QString& text) const override;

    void StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
        const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight) override;
    // The pixels of the area (in panel pixels) at the device's resolution,
    // the copy carrying the device pixel ratio; a device without pixels
    // (SVG, PDF) gives a white image of the area's size.
    QImage CopyArea(const QRect& area) const override;

    // Device pixels per panel pixel on a raster device; 1 on a vector device.
    qreal DeviceScale() const;
    // Whether the device keeps vectors (SVG, PDF) rather than pixels.
    bool IsVector() const;

private:
    template <class Draw> void WithPainter(Draw&& draw);
    QPaintDevice* Device() const;
    // Width of a hairline in panel pixels: one device pixel, or one panel
    // pixel on a vector device.
    qreal Hairline() const;
    QPen PenFor(const PenSettings& pen) const;
    // Where a hairline through panel pixel p runs.
    QPointF HairlinePoint(QPoint p) const;
    // Whether one-pixel pens go straight into the picture's device pixels
    // (the panel's own picture, made RGB32 if it is not).
    bool ExactPixels();
    QPoint DevicePoint(QPoint p) const;
    QRect DeviceRect(const QRect& r) const;
    // A broken pen's runs in device pixels.
    std::vector<int> DevicePattern(int style) const;

    QImage* picture_ = nullptr;
    QPainter* painter_ = nullptr;
};

} // namespace qv
