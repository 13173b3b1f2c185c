#pragma once
// How a canvas shows a pen: its colour as Qt takes it and the dash patterns
// Windows draws for each broken style. Every canvas that puts pixels or
// vectors on a device draws pens by these rules, so a curve looks the same
// on the screen, at a device pixel ratio and in an exported file.

#include "platform/canvas.h"

#include <QColor>
#include <QList>

#include <vector>

namespace qv {

// The style that draws nothing.
inline constexpr int psNull = 5;

inline QRgb RgbOf(TColor c)
{
    // System colours carry a flag in the high byte; the only one the panel's
    // hosts hand over is the button face, which Windows shows as light grey.
    if (c == clBtnFace)
        return qRgb(240, 240, 240);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// On/off run lengths of the broken one-pixel pens, in pixels; empty for a
// solid pen.
inline std::vector<int> ThinDashPattern(int style)
{
    switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// The dashes of a wide geometric pen, in pen widths, for a round-capped
// QPen. Round caps add half a width to each end of every dash, so the drawn
// dashes are one width longer and the gaps one width shorter than written:
// a dash shows 3 widths long, a dot as a round dot, each gap 2 widths.
// Empty for a solid pen (and for ordinary wide pens, which draw solid).
inline QList<qreal> GeometricDashes(int style)
{
    constexpr qreal dot = 0.01;
    switch (style) {
    case psDash: return {2, 3};
    case psDot: return {dot, 3};
    case psDashDot: return {2, 3, dot, 3};
    case psDashDotDot: return {2, 3, dot, 3, dot, 3};
    default: return {};
    }
}

} // namespace qv
