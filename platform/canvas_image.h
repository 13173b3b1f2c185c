#pragma once
// The canvas that draws into a QImage with QPainter, keeping GDI's meaning
// of every primitive (see canvas.h).

#include "platform/canvas.h"
#include "platform/pentable.h"

namespace qv {

class ImageCanvas final : public Canvas {
public:
    // Draws into *target, which must outlive the canvas. The image may be
    // replaced or resized between calls (a painter is opened per primitive).
    // Pictures are expected in QImage::Format_RGB32.
    explicit ImageCanvas(QImage* target);

    PenHandle CreatePen(int style, int width, TColor color) override;
    PenHandle ExtCreatePen(int style, int width, TColor color) override;
    PenHandle SelectPen(PenHandle pen) override;
    bool DeletePen(PenHandle pen) override;
    PenHandle SelectedPen() const override { return pens_.Selected(); }

    void SetPenColor(TColor color) override;
    void SetPenWidth(int width) override;
    void SetPenStyle(int style) override;
    PenSettings CanvasPen() const override { return pens_.CanvasPen(); }
    void SetPenMode(PenMode mode) override { mode_ = mode; }
    PenMode GetPenMode() const override { return mode_; }

    void SetBrushColor(TColor color) override { brushColor_ = color; }
    TColor BrushColor() const override { return brushColor_; }
    void SetBrushStyle(BrushStyle style) override { brushStyle_ = style; }
    BrushStyle GetBrushStyle() const override { return brushStyle_; }
    void SetFont(const QFont& font) override { font_ = font; }
    QFont Font() const override { return font_; }
    void SetFontColor(TColor color) override { fontColor_ = color; }
    TColor FontColor() const override { return fontColor_; }

    void MoveTo(int x, int y) override { pos_ = QPoint(x, y); }
    void LineTo(int x, int y) override;
    QPoint PenPos() const override { return pos_; }
    void Rectangle(int left, int top, int right, int bottom) override;
    void Polyline(std::span<const QPoint> points) override;

    unsigned SetTextAlign(unsigned align) override;
    unsigned TextAlign() const override { return align_; }
    void TextOut(int x, int y, const QString& text) override;
    int TextHeight(const QString& text) const override;
    int TextWidth(const QString& text) const override;

    void SetClipRect(int left, int top, int right, int bottom) override;
    void ClearClip() override { clipOn_ = false; }

    void StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
        const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight) override;
    QImage CopyArea(const QRect& area) const override;

private:
    QImage* target_;
    PenTable pens_;
    PenMode mode_ = PenMode::Copy;
    TColor brushColor_ = clWhite;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    QFont font_;
    TColor fontColor_ = clBlack;
    QPoint pos_;
    unsigned align_ = TA_LEFT | TA_TOP;
    bool clipOn_ = false;
    QRect clip_;
};

} // namespace qv
