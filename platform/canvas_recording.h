#pragma once
// A canvas for tests: draws nothing, logs every primitive with the state it
// was drawn in, and measures text with fixed metrics (every character 6
// pixels wide, every text 13 pixels high), so layouts that depend on text
// sizes can be asserted exactly.

#include "platform/canvas_state.h"

#include <vector>

namespace qv {

struct CanvasOp {
    enum class Kind {
        CreatePen,    // handle, pen (geometric false)
        ExtCreatePen, // handle, pen (geometric true)
        SelectPen,    // handle (the newly selected), previous
        DeletePen,    // handle
        MoveTo,       // points[0]
        LineTo,       // points[0] = from, points[1] = to
        Rectangle,    // left, top, right, bottom
        Polyline,     // points
        TextOut,      // points[0] = anchor, text, align
        SetClip,      // left, top, right, bottom
        ClearClip,
        StretchRaster, // dest, src (src y from the bottom), rasterWidth/Height
    };
    Kind kind{};
    std::vector<QPoint> points;
    int left = 0, top = 0, right = 0, bottom = 0;
    QRect dest, src;
    int rasterWidth = 0, rasterHeight = 0;
    QString text;
    PenHandle handle;
    PenHandle previous;
    // State in effect when the primitive was drawn.
    PenSettings pen; // the selected pen (for pen operations: the pen concerned)
    PenMode mode = PenMode::Copy;
    TColor brushColor = clWhite;
    BrushStyle brushStyle = BrushStyle::Solid;
    TColor fontColor = clBlack;
    unsigned align = 0;
    bool clipped = false;
    QRect clip; // as QRect(left, top, right - left, bottom - top)
};

class RecordingCanvas final : public CanvasState {
public:
    static constexpr int kCharWidth = 6;
    static constexpr int kTextHeight = 13;

    RecordingCanvas() = default;

    const std::vector<CanvasOp>& Ops() const { return ops_; }
    std::vector<CanvasOp> OpsOf(CanvasOp::Kind kind) const;
    void ClearOps() { ops_.clear(); }
    // Pens created and not yet deleted.
    int LivePens() const { return pens_.Count(); }
    bool ClipOn() const { return clipOn_; }

    PenHandle CreatePen(int style, int width, TColor color) override;
    PenHandle ExtCreatePen(int style, int width, TColor color) override;
    PenHandle SelectPen(PenHandle pen) override;
    bool DeletePen(PenHandle pen) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Polyline(std::span<const QPoint> points) override;

    void TextOut(int x, int y, const QString& text) override;
    int TextHeight(const QString& text) const override;
    int TextWidth(const QString& text) const override;

    void SetClipRect(int left, int top, int right, int bottom) override;
    void ClearClip() override;

    void StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
        const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight) override;
    // There are no pixels: an RGB32 image of the area's size, all white.
    QImage CopyArea(const QRect& area) const override;

private:
    CanvasOp makeOp(CanvasOp::Kind kind) const;

    std::vector<CanvasOp> ops_;
};

} // namespace qv
