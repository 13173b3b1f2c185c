#pragma once
// The pens of one canvas, kept the way a GDI device context keeps them: the
// canvas's own pen (shaped by SetPenColor/Width/Style, which also select
// it), the created pens by handle, and the one that is selected. Every
// canvas keeps its pens like this; they differ only in what they draw.

#include "platform/canvas.h"

#include <map>
#include <optional>

namespace qv {

class PenTable {
public:
    PenHandle Create(const PenSettings& settings)
    {
        const PenHandle h{next_++};
        pens_[h.id] = settings;
        return h;
    }

    // Selects a known pen and returns the one selected before; an unknown
    // handle changes nothing (nullopt).
    std::optional<PenHandle> Select(PenHandle pen)
    {
        if (pen != kCanvasPen && pens_.find(pen.id) == pens_.end())
            return std::nullopt;
        const PenHandle previous = selected_;
        selected_ = pen;
        return previous;
    }

    // Deletes a created pen that is not selected and returns what it was;
    // the canvas's own pen, the selected pen and unknown handles stay.
    std::optional<PenSettings> Delete(PenHandle pen)
    {
        if (pen == kCanvasPen || pen == selected_)
            return std::nullopt;
        const auto it = pens_.find(pen.id);
        if (it == pens_.end())
            return std::nullopt;
        const PenSettings gone = it->second;
        pens_.erase(it);
        return gone;
    }

    // The settings of the selected pen.
    PenSettings Current() const
    {
        if (selected_ == kCanvasPen)
            return canvasPen_;
        const auto it = pens_.find(selected_.id);
        return it != pens_.end() ? it->second : canvasPen_;
    }

    PenHandle Selected() const { return selected_; }
    // Created pens not yet deleted.
    int Count() const { return static_cast<int>(pens_.size()); }
    const PenSettings& CanvasPen() const { return canvasPen_; }

    void SetCanvasColor(TColor color)
    {
        canvasPen_.color = color;
        selected_ = kCanvasPen;
    }
    void SetCanvasWidth(int width)
    {
        canvasPen_.width = width;
        selected_ = kCanvasPen;
    }
    void SetCanvasStyle(int style)
    {
        canvasPen_.style = style;
        selected_ = kCanvasPen;
    }

private:
    PenSettings canvasPen_;
    std::map<int, PenSettings> pens_;
    int next_ = 1;
    PenHandle selected_ = kCanvasPen;
};

} // namespace qv
