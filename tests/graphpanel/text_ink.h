#pragma once
// A canvas for tests that draws like the panel's own (the exact-pixel canvas
// at ratio 1, the painter canvas above it) and notes, for every text it
// writes, the device pixels the text changed in the picture and the ink the
// same text has when nothing cuts it off. A text drawn too large shows in
// the first; a text cut off by the panel's edge or a clip rectangle shows
// as less ink in the picture than on an open page.

#include "platform/canvas_image.h"
#include "platform/canvas_painter.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace qvtest {

// The bounding box of the pixels where two pictures of one size differ.
inline QRect ChangedPixels(const QImage& before, const QImage& after)
{
    int left = after.width(), top = after.height(), right = -1, bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if ((a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

struct InkedText {
    QString Text;
    QRect Ink;     // device pixels it changed in the picture
    QSize OpenInk; // device pixels its ink covers on an open page
};

class TextInkCanvas final : public qv::Canvas {
public:
    // Draws into *picture, which must already have the device pixel ratio
    // it is drawn at.
    explicit TextInkCanvas(QImage* picture) : picture_(picture)
    {
        if (picture->devicePixelRatio() > 1.0)
            inner_ = std::make_unique<qv::PainterCanvas>(picture);
        else
            inner_ = std::make_unique<qv::ImageCanvas>(picture);
    }

    std::vector<InkedText> Texts;

    // The ink of the text alone, written with the canvas's font and the
    // picture's ratio on a page with room all round.
    QSize InkOnOpenPage(const QString& text) const
    {
        const qreal ratio = picture_->devicePixelRatio();
        const int w = TextWidth(text) + 40, h = TextHeight(text) + 40;
        QImage page(int(std::lround(w * ratio)), int(std::lround(h * ratio)), QImage::Format_RGB32);
        page.setDevicePixelRatio(ratio);
        page.setDotsPerMeterX(picture_->dotsPerMeterX());
        page.setDotsPerMeterY(picture_->dotsPerMeterY());
        page.fill(Qt::white);
        const QImage blank = page.copy();
        std::unique_ptr<qv::Canvas> c;
        if (ratio > 1.0)
            c = std::make_unique<qv::PainterCanvas>(&page);
        else
            c = std::make_unique<qv::ImageCanvas>(&page);
        c->SetFont(Font());
        c->SetFontColor(qv::clBlack);
        c->SetTextAlign(qv::TA_LEFT | qv::TA_TOP);
        c->TextOut(20, 20, text);
        return ChangedPixels(blank, page).size();
    }

    // --- the drawing, passed on -------------------------------------------------
    qv::PenHandle CreatePen(int style, int width, qv::TColor color) override
    {
        return inner_->CreatePen(style, width, color);
    }
    qv::PenHandle ExtCreatePen(int style, int width, qv::TColor color) override
    {
        return inner_->ExtCreatePen(style, width, color);
    }
    qv::PenHandle SelectPen(qv::PenHandle pen) override { return inner_->SelectPen(pen); }
    bool DeletePen(qv::PenHandle pen) override { return inner_->DeletePen(pen); }
    qv::PenHandle SelectedPen() const override { return inner_->SelectedPen(); }
    void SetPenColor(qv::TColor color) override { inner_->SetPenColor(color); }
    void SetPenWidth(int width) override { inner_->SetPenWidth(width); }
    void SetPenStyle(int style) override { inner_->SetPenStyle(style); }
    qv::PenSettings CanvasPen() const override { return inner_->CanvasPen(); }
    void SetPenMode(qv::PenMode mode) override { inner_->SetPenMode(mode); }
    qv::PenMode GetPenMode() const override { return inner_->GetPenMode(); }
    void SetBrushColor(qv::TColor color) override { inner_->SetBrushColor(color); }
    qv::TColor BrushColor() const override { return inner_->BrushColor(); }
    void SetBrushStyle(qv::BrushStyle style) override { inner_->SetBrushStyle(style); }
    qv::BrushStyle GetBrushStyle() const override { return inner_->GetBrushStyle(); }
    void SetFont(const QFont& font) override { inner_->SetFont(font); }
    QFont Font() const override { return inner_->Font(); }
    void SetFontColor(qv::TColor color) override { inner_->SetFontColor(color); }
    qv::TColor FontColor() const override { return inner_->FontColor(); }
    void MoveTo(int x, int y) override { inner_->MoveTo(x, y); }
    void LineTo(int x, int y) override { inner_->LineTo(x, y); }
    QPoint PenPos() const override { return inner_->PenPos(); }
    void Rectangle(int left, int top, int right, int bottom) override
    {
        inner_->Rectangle(left, top, right, bottom);
    }
    void Polyline(std::span<const QPoint> points) override { inner_->Polyline(points); }
    bool KeepsExactPositions() const override { return inner_->KeepsExactPositions(); }
    void PolylineF(std::span<const QPointF> points) override { inner_->PolylineF(points); }
    unsigned SetTextAlign(unsigned align) override { return inner_->SetTextAlign(align); }
    unsigned TextAlign() const override { return inner_->TextAlign(); }
    void TextOut(int x, int y, const QString& text) override
    {
        const QImage before = picture_->copy();
        inner_->TextOut(x, y, text);
        if (!text.trimmed().isEmpty())
            Texts.push_back({text, ChangedPixels(before, *picture_), InkOnOpenPage(text)});
    }
    int TextHeight(const QString& text) const override { return inner_->TextHeight(text); }
    int TextWidth(const QString& text) const override { return inner_->TextWidth(text); }
    void SetClipRect(int left, int top, int right, int bottom) override
    {
        inner_->SetClipRect(left, top, right, bottom);
    }
    void ClearClip() override { inner_->ClearClip(); }
    void StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
        const qv::PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight) override
    {
        inner_->StretchPaletteRaster(
            destX, destY, destWidth, destHeight, raster, srcX, srcY, srcWidth, srcHeight);
    }
    QImage CopyArea(const QRect& area) const override { return inner_->CopyArea(area); }

private:
    QImage* picture_;
    std::unique_ptr<qv::Canvas> inner_;
};

// Gives the panel a TextInkCanvas on its picture, painted once first so
// the picture has the panel's size and ratio; returns the canvas (the panel
// owns it).
template <class Panel> TextInkCanvas* InkCanvasOn(Panel& panel)
{
    panel.Paint();
    auto canvas = std::make_unique<TextInkCanvas>(const_cast<QImage*>(&panel.Picture()));
    canvas->SetFont(panel.Font());
    TextInkCanvas* raw = canvas.get();
    panel.SetCanvasForTesting(std::move(canvas));
    return raw;
}

} // namespace qvtest
