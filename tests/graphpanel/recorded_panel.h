#pragma once
// A graph panel that draws on the recording canvas (6 px per character,
// 13 px per line), with a fixed layout so that every pixel position can be
// worked out by hand:
//   panel 500 x 300, margins left 40, right 60, top 20, bottom 80
//   -> plot area columns 40 .. 440, rows 20 .. 220 (400 x 200 pixels).

#include "controls/graphpanel/graphpanel.h"
#include "platform/canvas_recording.h"

#include <QColor>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

using Kind = qv::CanvasOp::Kind;

// The fixed layout below on any panel (for tests that draw real pixels):
// 500 x 300 with host margins, so the plot area is 400 x 200 at (40, 20).
inline void UseFixedLayout(GraphPanel& p)
{
    p.resize(500, 300);
    p.FAutoMargins = false;
    p.FLeftMargin = 40;
    p.FRightMargin = 60;
    p.FBottomMargin = 80;
    p.FFixedTopMargin = 20;
}

// A TColor (0x00BBGGRR) as the picture's pixel value.
inline QRgb Rgb(qv::TColor c)
{
    return qRgb(qv::GetRValue(c), qv::GetGValue(c), qv::GetBValue(c));
}

// Test names from a case's name member, with everything but letters and
// digits turned into '_'.
struct ParamName {
    template <class Info> std::string operator()(const Info& info) const
    {
        std::string s = info.param.name;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    }
};

struct RecordedPanel {
    static constexpr int kWidth = 500, kHeight = 300;
    static constexpr int kLeft = 40, kRight = 60, kTop = 20, kBottom = 80;
    static constexpr int kPlotWidth = 400, kPlotHeight = 200;

    std::unique_ptr<GraphPanel> owner = std::make_unique<GraphPanel>();
    GraphPanel& p = *owner;
    qv::RecordingCanvas* canvas = nullptr;

    RecordedPanel()
    {
        UseFixedLayout(p);
        auto c = std::make_unique<qv::RecordingCanvas>();
        canvas = c.get();
        p.SetCanvasForTesting(std::move(c));
    }

    // Fixed ranges and ticks, set without painting.
    void Ranges(double xmin, double xmax, double ymin, double ymax, double xtick = 1, double ytick = 1)
    {
        p.FXMin = xmin;
        p.FXMax = xmax;
        p.FYMin = ymin;
        p.FYMax = ymax;
        p.FXTick = xtick;
        p.FYTick = ytick;
    }

    std::vector<qv::CanvasOp> Ops(Kind kind) const { return canvas->OpsOf(kind); }
    const std::vector<qv::CanvasOp>& All() const { return canvas->Ops(); }
    void Clear() { canvas->ClearOps(); }

    std::vector<std::vector<QPoint>> Polylines() const
    {
        std::vector<std::vector<QPoint>> out;
        for (const auto& op : Ops(Kind::Polyline))
            out.push_back(op.points);
        return out;
    }

    std::vector<qv::CanvasOp> Texts(unsigned align) const
    {
        std::vector<qv::CanvasOp> out;
        for (const auto& op : Ops(Kind::TextOut))
            if (op.align == align)
                out.push_back(op);
        return out;
    }
};

// A line drawn with LineTo, as (from, to).
inline std::pair<QPoint, QPoint> Segment(const qv::CanvasOp& op)
{
    return {op.points.at(0), op.points.at(1)};
}

} // namespace qvtest
