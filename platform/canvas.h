#pragma once
// A GDI-like drawing surface. The graph panel was designed around device
// context calls (pens selected and restored, LineTo without its end pixel,
// Rectangle with exclusive right/bottom edges, text anchored by alignment
// flags, stretched palette bitmaps); this interface keeps those meanings so
// the panel's geometry reads the same as it was designed.
//
// Implementations, each on CanvasState (platform/canvas_state.h), which
// keeps the drawing state alike for all of them:
//   ImageCanvas      draws into a QImage, exactly to the pixel at ratio 1
//                    (platform/canvas_image.h)
//   PainterCanvas    draws with QPainter on any device: a picture with a
//                    device pixel ratio, an SVG generator, a PDF writer
//                    (platform/canvas_painter.h)
//   RecordingCanvas  logs each primitive and measures text with fixed
//                    metrics, for tests (platform/canvas_recording.h)

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <cmath>
#include <span>
#include <vector>

namespace qv {

// Colours as the panel's host hands them over: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// A system colour, not an RGB value; the panel's curve operations read it as
// "keep the current colour".
inline constexpr TColor clBtnFace = 0x8000000F;

inline constexpr int GetRValue(TColor c)
{
    return static_cast<int>(c & 0xFF);
}
inline constexpr int GetGValue(TColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int GetBValue(TColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// Pen styles, numbered as the host passes them.
inline constexpr int psSolid = 0;
inline constexpr int psDash = 1;
inline constexpr int psDot = 2;
inline constexpr int psDashDot = 3;
inline constexpr int psDashDotDot = 4;

enum class PenMode { Copy, NotXor };
enum class BrushStyle { Solid, Clear };

// Text alignment flags, combined with | (one horizontal, one vertical).
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;
inline constexpr unsigned TA_HORZ_MASK = 6;
inline constexpr unsigned TA_VERT_MASK = 24;

// What a pen draws with. Geometric pens have round ends and joins and keep
// their dash pattern at any width; ordinary pens wider than one pixel draw
// solid, as GDI's cosmetic-style pens do.
struct PenSettings {
    int style = psSolid;
    int width = 1;
    TColor color = clBlack;
    bool geometric = false;
    friend bool operator==(const PenSettings&, const PenSettings&) = default;
};

// A pen created on a canvas. Value 0 stands for the canvas's own pen (the one
// SetPenColor/SetPenWidth/SetPenStyle shape); created pens are numbered from 1.
struct PenHandle {
    int id = 0;
    friend bool operator==(PenHandle, PenHandle) = default;
};
inline constexpr PenHandle kCanvasPen{0};

// One colour-table entry of a palette bitmap, in the bitmap's byte order.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// An 8-bit palette raster whose row 0 is the BOTTOM row, as device-
// independent bitmaps with positive height store it.
struct PaletteRaster {
    const unsigned char* bits = nullptr;
    int width = 0;                   // pixels per row
    int height = 0;                  // rows
    int stride = 0;                  // bytes from one row to the next (>= width)
    const RgbQuad* colors = nullptr; // 256 entries
};

// The header of a device-independent bitmap (the 40-byte information
// header) followed by its 256-entry colour table, kept in one block.
struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0; // positive: rows stored bottom-up
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 8;
    std::uint32_t biCompression = 0; // BI_RGB
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    RgbQuad bmiColors[256];
};
static_assert(sizeof(BitmapInfo) == 1064);

// One curve for Canvas::DrawCurves: the pen it is drawn with (made as
// CreatePen, or ExtCreatePen when geometric), the rectangle it is clipped
// to (SetClipRect's left, top, right, bottom) and its polylines: the
// points, and where in them each polyline ends.
struct CurveRuns {
    PenSettings pen;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    std::span<const QPoint> points;
    std::span<const std::size_t> runEnds;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // --- pens -------------------------------------------------------------
    // CreatePen: an ordinary pen. ExtCreatePen: a geometric one (round ends
    // and joins). Both stay alive until DeletePen; deleting the selected pen
    // is refused (returns false), as GDI refuses it.
    virtual PenHandle CreatePen(int style, int width, TColor color) = 0;
    virtual PenHandle ExtCreatePen(int style, int width, TColor color) = 0;
    // Makes pen current for lines, rectangle outlines and polylines; returns
    // the pen that was current. Selecting an unknown handle changes nothing
    // and returns kCanvasPen.
    virtual PenHandle SelectPen(PenHandle pen) = 0;
    virtual bool DeletePen(PenHandle pen) = 0;
    virtual PenHandle SelectedPen() const = 0;

    // The canvas's own pen. Changing any of its settings selects it again,
    // the way a class-library canvas re-selects its pen when it changes.
    virtual void SetPenColor(TColor color) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetPenStyle(int style) = 0;
    virtual PenSettings CanvasPen() const = 0;
    // Raster mode of every line and outline: copy, or not-xor (drawing the
    // same thing twice restores the picture).
    virtual void SetPenMode(PenMode mode) = 0;
    virtual PenMode GetPenMode() const = 0;

    // --- brush and font ------------------------------------------------------
    virtual void SetBrushColor(TColor color) = 0;
    virtual TColor BrushColor() const = 0;
    virtual void SetBrushStyle(BrushStyle style) = 0;
    virtual BrushStyle GetBrushStyle() const = 0;
    virtual void SetFont(const QFont& font) = 0;
    virtual QFont Font() const = 0;
    virtual void SetFontColor(TColor color) = 0;
    virtual TColor FontColor() const = 0;

    // --- lines and shapes -----------------------------------------------------
    virtual void MoveTo(int x, int y) = 0;
    // From the current position to (x, y), the end pixel left out; (x, y)
    // becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    virtual QPoint PenPos() const = 0;
    // Outline with the current pen, inside filled with the brush (unless the
    // brush is clear); right and bottom edges exclusive: a one-pixel pen
    // covers columns left..right-1 and rows top..bottom-1.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // Connected segments through the points, the last point's pixel left
    // out; does not move the current position.
    virtual void Polyline(std::span<const QPoint> points) = 0;

    // Draws the curves one after the other, each as SetClipRect, its pen
    // made and selected, one Polyline per run, ClearClip, the previous pen
    // selected again and the pen deleted. A device of pixels may draw
    // horizontal bands of the picture side by side; the pixels are the same.
    virtual void DrawCurves(std::span<const CurveRuns> curves)
    {
        for (const CurveRuns& curve : curves) {
            SetClipRect(curve.clipLeft, curve.clipTop, curve.clipRight, curve.clipBottom);
            const PenSettings& p = curve.pen;
            const PenHandle pen = p.geometric ? ExtCreatePen(p.style, p.width, p.color)
                                              : CreatePen(p.style, p.width, p.color);
            const PenHandle previous = SelectPen(pen);
            std::size_t begin = 0;
            for (std::size_t end : curve.runEnds) {
                Polyline(curve.points.subspan(begin, end - begin));
                begin = end;
            }
            ClearClip();
            SelectPen(previous);
            DeletePen(pen);
        }
    }

    // --- exact positions (vector devices) ------------------------------------------
    // Whether the device keeps positions finer than the panel's pixels (an
    // SVG or PDF file). The panel then draws curves, grid lines and ticks
    // through PolylineF at their exact places; on a device of pixels it
    // draws them through the pixel primitives above.
    virtual bool KeepsExactPositions() const { return false; }
    // Connected segments through points in panel pixels as real numbers:
    // (c, r) is where the pixel point (c, r) is, a value between two pixels
    // lies between them. A device of pixels draws the nearest pixels.
    virtual void PolylineF(std::span<const QPointF> points)
    {
        std::vector<QPoint> pixels;
        pixels.reserve(points.size());
        for (const QPointF& p : points)
            pixels.emplace_back(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
        Polyline(pixels);
    }
    void LineF(QPointF from, QPointF to)
    {
        const QPointF points[2] = {from, to};
        PolylineF(points);
    }

    // --- text -----------------------------------------------------------------
    // Returns the previous alignment.
    virtual unsigned SetTextAlign(unsigned align) = 0;
    virtual unsigned TextAlign() const = 0;
    // Writes text anchored at (x, y) by the alignment, in the font colour,
    // with a transparent background.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual int TextHeight(const QString& text) const = 0;
    virtual int TextWidth(const QString& text) const = 0;

    // --- clipping ---------------------------------------------------------------
    // Only pixels with left <= x < right and top <= y < bottom are drawn
    // until ClearClip.
    virtual void SetClipRect(int left, int top, int right, int bottom) = 0;
    virtual void ClearClip() = 0;

    // --- images -----------------------------------------------------------------
    // Stretches the source rectangle of the raster (srcX, srcY measured from
    // the raster's bottom-left corner, y upwards) onto the destination
    // rectangle, each destination pixel taking the colour of the nearest
    // source pixel (no blending).
    virtual void StretchPaletteRaster(int destX, int destY, int destWidth, int destHeight,
        const PaletteRaster& raster, int srcX, int srcY, int srcWidth, int srcHeight)
        = 0;
    // The pixels of the given area as they are now (RGB32).
    virtual QImage CopyArea(const QRect& area) const = 0;
};

} // namespace qv
