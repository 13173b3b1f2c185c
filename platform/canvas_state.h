#pragma once
// The drawing state every canvas keeps alike: the pens, the pen mode, the
// brush, the font, the current position, the text alignment and the clip
// rectangle. A canvas derives from this and draws; what setting the state
// means is the same on every device, so it is written once here.

#include "platform/canvas.h"
#include "platform/pentable.h"

#include <QFontMetrics>

#include <algorithm>

namespace qv {

class CanvasState : public Canvas {
public:
    PenHandle CreatePen(int style, int width, TColor color) override
    {
        return pens_.Create(PenSettings{style, width, color, false});
    }
    PenHandle ExtCreatePen(int style, int width, TColor color) override
    {
        return pens_.Create(PenSettings{style, width, color, true});
    }
    PenHandle SelectPen(PenHandle pen) override { return pens_.Select(pen).value_or(kCanvasPen); }
    bool DeletePen(PenHandle pen) override { return pens_.Delete(pen).has_value(); }
    PenHandle SelectedPen() const override { return pens_.Selected(); }

    void SetPenColor(TColor color) override { pens_.SetCanvasColor(color); }
    void SetPenWidth(int width) override { pens_.SetCanvasWidth(width); }
    void SetPenStyle(int style) override { pens_.SetCanvasStyle(style); }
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
    QPoint PenPos() const override { return pos_; }

    unsigned SetTextAlign(unsigned align) override
    {
        const unsigned previous = align_;
        align_ = align;
        return previous;
    }
    unsigned TextAlign() const override { return align_; }

    void SetClipRect(int left, int top, int right, int bottom) override
    {
        clipOn_ = true;
        // QRect(l, t, w, h) covers l .. l+w-1: right and bottom stay outside.
        clip_ = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
    void ClearClip() override { clipOn_ = false; }

protected:
    // Where a text anchored at (x, y) by the alignment is drawn from: its
    // left edge and its baseline, by the metrics it is drawn with.
    QPoint TextOrigin(const QFontMetrics& fm, int x, int y, const QString& text) const
    {
        const int width = fm.horizontalAdvance(text);
        int left = x;
        switch (align_ & TA_HORZ_MASK) {
        case TA_RIGHT: left = x - width; break;
        case TA_CENTER: left = x - width / 2; break;
        default: break;
        }
        int baseline = y + fm.ascent();
        switch (align_ & TA_VERT_MASK) {
        case TA_BOTTOM: baseline = y - fm.descent(); break;
        case TA_BASELINE: baseline = y; break;
        default: break;
        }
        return {left, baseline};
    }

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
