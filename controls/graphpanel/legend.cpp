// DrawLegend: the colour scale beside a coverage raster: one box per level
// in the level's colour with its threshold, a white box for "beyond the last
// level", and a title naming the quantity above the boxes.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/bands.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kBoxPitch = 20; // rows from one box to the next
constexpr int kBoxWidth = 12;
constexpr int kGap = 10; // columns between the plot area and the boxes
constexpr int kLevelDigits = 5;

// The title lines, from the top one down, written with their bottoms 30, 15
// and 0 rows above the first box; a null entry is no line.
struct Title {
    const char* lines[3];
};

Title TitleOf(int quantity)
{
    switch (quantity) {
    case 1: return {{"1-way", "path loss", "(dB)"}};
    case 2: return {{"2-way", "path loss", "(dB)"}};
    case 3: return {{"1-way", "prop fac", "(dB)"}};
    case 4: return {{"2-way", "prop fac", "(dB)"}};
    case 5: return {{nullptr, nullptr, "dB"}};
    default: return {{nullptr, nullptr, nullptr}};
    }
}

} // namespace

void GraphPanel::DrawLegend()
{
    DrawLegend(qv::FrameOf(*this));
}

void GraphPanel::DrawLegend(const qv::plot::Frame& frame)
{
    qv::Canvas& c = Canvas();
    // No more boxes than the raster has levels (CoverGraph caps the count at
    // 235; until it runs the count may be anything the host wrote), and
    // FLevel / FLevelColor are never read beyond the levels they hold.
    const std::int64_t n = qv::plot::LevelCountOf(FLevelCount);
    const std::int64_t height = Height();
    const std::int64_t total = (n + 1) * kBoxPitch;
    // Beside the plot area, centred on its height.
    const std::int64_t x0 = std::int64_t(frame.X.Start) + frame.X.Length + kGap;
    const std::int64_t y0 = frame.Y.Length / 2 + std::int64_t(frame.Y.Start) - total / 2;
    const int left = qv::plot::ClampPixel(x0);
    const int right = qv::plot::ClampPixel(x0 + kBoxWidth);

    c.SetTextAlign(qv::TA_LEFT | qv::TA_BASELINE);
    c.SetPenColor(qv::clGray);
    c.SetPenWidth(1);

    for (std::int64_t i = 1; i <= n; ++i) {
        const std::int64_t top = y0 + (i - 1) * kBoxPitch;
        const std::int64_t border = y0 + i * kBoxPitch; // shared with the next box
        if (top < 0 || border + 1 > height)
            continue; // a box that would leave the panel goes with its number
        c.SetBrushColor(FPalette[FLevelColor[i]]);
        c.Rectangle(left, qv::plot::ClampPixel(top), right, qv::plot::ClampPixel(border + 1));
        c.SetBrushColor(FColor);
        c.MoveTo(right, qv::plot::ClampPixel(border));
        c.LineTo(qv::plot::ClampPixel(x0 + kBoxWidth + 2), qv::plot::ClampPixel(border));
        c.TextOut(qv::plot::ClampPixel(x0 + 18), qv::plot::ClampPixel(border + 3),
            qv::FormatG(FLevel[i], kLevelDigits));
    }

    const std::int64_t whiteTop = y0 + n * kBoxPitch;
    const std::int64_t whiteBottom = y0 + (n + 1) * kBoxPitch;
    if (FShowBeyondBox && whiteTop > 0 && whiteBottom + 1 < height) {
        c.SetBrushColor(qv::clWhite);
        c.Rectangle(left, qv::plot::ClampPixel(whiteTop), right, qv::plot::ClampPixel(whiteBottom));
        c.SetBrushColor(FColor);
    }

    if (y0 - 30 < 0)
        return; // no room for a title above the boxes
    c.SetTextAlign(qv::TA_LEFT | qv::TA_BOTTOM);
    const int rowsAbove[3] = {30, 15, 0};
    if (!FCoverTitle.isEmpty()) {
        // The host's own title, its last line nearest the boxes.
        const QStringList lines = CoverTitleLines();
        const int first = 3 - static_cast<int>(lines.size());
        for (int k = 0; k < static_cast<int>(lines.size()); ++k)
            c.TextOut(left, qv::plot::ClampPixel(y0 - rowsAbove[first + k]), lines[k]);
    } else {
        const Title title = TitleOf(FCoverQuantity);
        for (int k = 0; k < 3; ++k)
            if (title.lines[k] != nullptr)
                c.TextOut(left, qv::plot::ClampPixel(y0 - rowsAbove[k]), QString::fromLatin1(title.lines[k]));
    }
    c.SetTextAlign(qv::TA_LEFT | qv::TA_TOP);
}

QStringList GraphPanel::CoverTitleLines() const
{
    QStringList lines = FCoverTitle.split(QLatin1Char('\n'));
    while (lines.size() > 3)
        lines.removeLast();
    return lines;
}

// The series legend along the bottom edge, in the x-y and the polar views:
// a sample line in each named series' pen, then its name. Entries that do
// not fit the panel's width go on to a further row below; the last row
// stands where the one row always stood, and the bottom margin grows by a
// line for each row above it (SetScale).
std::vector<qv::plot::LegendSlot> GraphPanel::SeriesLegendSlots()
{
    std::vector<int> widths;
    for (int i = 0; i < FGraphCount && i < kMaxGraphs; ++i)
        if (!FGraphName[i].isEmpty())
            widths.push_back(Canvas().TextWidth(FGraphName[i]));
    return qv::plot::LegendSlots(widths, Width());
}

void GraphPanel::DrawSeriesLegend(int lineHeight)
{
    qv::Canvas& c = Canvas();
    c.SetTextAlign(qv::TA_LEFT | qv::TA_BOTTOM);
    const std::vector<qv::plot::LegendSlot> places = SeriesLegendSlots();
    const int rows = qv::plot::LegendRowCount(places);
    const int pitch = lineHeight + 5;
    std::size_t entry = 0;
    for (int i = 0; i < FGraphCount && i < kMaxGraphs; ++i) {
        // Hidden series are listed too; only unnamed ones are left out.
        if (FGraphName[i].isEmpty())
            continue;
        const qv::plot::LegendSlot slot = places[entry++];
        const int up = (rows - 1 - slot.Row) * pitch;
        const int textRow = Height() - 5 - up;
        const int sampleRow = Height() - 5 - lineHeight / 2 - up;
        int x = slot.Column;
        const qv::PenHandle pen = MakeSeriesPen(FPenStyle[i], FPenWidth[i], FGraphColor[i]);
        const qv::PenHandle previous = c.SelectPen(pen);
        c.MoveTo(x, sampleRow);
        c.LineTo(x + 35, sampleRow);
        c.SelectPen(previous);
        c.DeletePen(pen);
        x += 40;
        c.TextOut(x, textRow, FGraphName[i]);
    }
}
