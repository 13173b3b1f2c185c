// DoAxis: ticks, numbers, grid, labels, caption and the series legend, as
// exact primitives on the recording canvas (fixed layout of RecordedPanel:
// plot columns 40 .. 440, rows 20 .. 220).

#include "controls/graphpanel/graphpanel.h"
#include "platform/locale.h"
#include "recorded_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using qv::CanvasOp;
using qvtest::Kind;
using qvtest::RecordedPanel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Seg = std::pair<QPoint, QPoint>;

// Paints a panel with known ranges on a recording canvas, then picks the recorded operations apart
// by text alignment, anchor position, and pen. The helpers keep drawing order, so a test can
// compare a whole list in one go. The canvas keeps recording until Clear is called, so a test that
// paints twice clears in between.
class AxesTest : public ::testing::Test {
protected:
    // Both ticks default to 1, which gives 11 numbers, 0 to 10, on each axis unless a test sets
    // other ranges.
    void SetUp() override { r.Ranges(0, 10, 0, 10); }

    // Tick numbers of the x axis: top-centred on the row below the marks.
    std::vector<CanvasOp> XNumbers(int row = 225) const
    {
        std::vector<CanvasOp> out;
        // The x label has the same alignment but sits lower, at row 238, so only the row keeps it
        // out of the list.
        for (const auto& op : r.Texts(qv::TA_CENTER | qv::TA_TOP))
            if (op.points[0].y() == row)
                out.push_back(op);
        return out;
    }
    // Y numbers are anchored 5 px left of the plot edge at column 40. Over a curved earth in cover
    // mode the y label has the same alignment but stands at column 43, so the column test leaves
    // it out.
    std::vector<CanvasOp> YNumbers() const
    {
        std::vector<CanvasOp> out;
        for (const auto& op : r.Texts(qv::TA_RIGHT | qv::TA_BOTTOM))
            if (op.points[0].x() == 35)
                out.push_back(op);
        return out;
    }
    // One-pixel cosmetic lines of one colour; wide or geometric pens are left out.
    std::vector<Seg> Lines(qv::TColor color) const
    {
        std::vector<Seg> out;
        for (const auto& op : r.Ops(Kind::LineTo))
            if (op.pen.color == color && !op.pen.geometric && op.pen.width == 1)
                out.push_back(qvtest::Segment(op));
        return out;
    }
    static std::vector<QString> TextsOf(const std::vector<CanvasOp>& ops)
    {
        std::vector<QString> out;
        for (const auto& op : ops)
            out.push_back(op.text);
        return out;
    }

    RecordedPanel r;
};

TEST_F(AxesTest, TicksAcrossZeroPrintZeroExactly)
{
    // Plot width 520 for the range 1.3: 400 px per unit, a tick every 40 px.
    r.p.resize(620, 300);
    // In doubles, adding 0.1 three times to -0.3 leaves about 2.8e-17 instead of 0, so the fourth
    // number shows whether that residue is kept out of the text.
    r.Ranges(-0.3, 1, 0, 10, 0.1, 1);
    r.p.Paint();
    const auto numbers = XNumbers();
    EXPECT_THAT(TextsOf(numbers),
        ElementsAre(
            "-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"));
    std::vector<Seg> marks;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        EXPECT_EQ(numbers[k].points[0], QPoint(40 + 40 * int(k), 225));
        // LineTo leaves out its end point, so 220 to 226 covers the six rows 220 .. 225.
        marks.push_back({{40 + 40 * int(k), 220}, {40 + 40 * int(k), 226}});
    }
    // Black is also used for the y marks, so each x mark is looked up in the list rather than
    // compared with all of it.
    const auto black = Lines(qv::clBlack);
    for (const Seg& m : marks)
        EXPECT_NE(std::find(black.begin(), black.end(), m), black.end())
            << "six-row mark at column " << m.first.x();
}

TEST_F(AxesTest, NumbersUseTheLocaleDecimalSeparator)
{
    // Must be in place before Paint, because the numbers become text while painting.
    qv::ScopedDecimalSeparator comma(',');
    r.p.resize(620, 300);
    r.Ranges(-0.3, 1, 0, 0.5, 0.1, 0.25);
    r.p.Paint();
    const auto x = TextsOf(XNumbers());
    // Thirteen steps of 0.1 make 14 numbers; stopping here on a mismatch keeps x[13] within the
    // vector.
    ASSERT_EQ(x.size(), 14u);
    EXPECT_EQ(x[0], "-0,3");
    EXPECT_EQ(x[3], "0");
    EXPECT_EQ(x[13], "1");
    EXPECT_THAT(TextsOf(YNumbers()), ElementsAre("0", "0,25", "0,5"));
}

TEST_F(AxesTest, FirstTickWithinAThousandthOfAStepBelowMin)
{
    // 0.0004 lies less than a thousandth of a step above 0: the first tick
    // is 0, at ToGraphX(0) = trunc(-0.0004 * 400 / 4.9996 + 0.5 + 40) = 40.
    r.Ranges(0.0004, 5, 0, 10, 1, 1);
    r.p.Paint();
    const auto numbers = XNumbers();
    ASSERT_EQ(numbers.size(), 6u);
    EXPECT_EQ(numbers[0].text, "0");
    EXPECT_EQ(numbers[0].points[0], QPoint(40, 225));
    EXPECT_EQ(numbers[5].text, "5");
    EXPECT_EQ(numbers[5].points[0], QPoint(440, 225));

    // Just over a thousandth: the first tick moves on to 1.
    r.Ranges(0.0011, 5, 0, 10, 1, 1);
    // Without this the first number found would still be the "0" of the first painting.
    r.Clear();
    r.p.Paint();
    EXPECT_EQ(XNumbers().at(0).text, "1");
}

TEST_F(AxesTest, AtMostAHundredTicksPerAxis)
{
    // A step of 0.001 over 0 .. 1 would need 1001 ticks; the cap keeps the first 100, so the last
    // is 99 * 0.001 = 0.099.
    r.Ranges(0, 1, 0, 1, 0.001, 0.001);
    r.p.Paint();
    const auto x = XNumbers();
    ASSERT_EQ(x.size(), 100u);
    EXPECT_EQ(x.front().text, "0");
    EXPECT_EQ(x.back().text, "0.099");
    const auto y = YNumbers();
    ASSERT_EQ(y.size(), 100u);
    EXPECT_EQ(y.back().text, "0.099");
}

TEST_F(AxesTest, YTicksGridAndNumbers)
{
    r.Ranges(0, 10, 0, 10, 5, 5);
    r.p.FGrid = true;
    r.p.Paint();
    // Rows 220, 120, 20; numbers bottom-right at column 35, 13 / 3 = 4 rows
    // below the tick.
    EXPECT_THAT(TextsOf(YNumbers()), ElementsAre("0", "5", "10"));
    std::vector<QPoint> anchors;
    for (const auto& op : YNumbers())
        anchors.push_back(op.points[0]);
    EXPECT_THAT(anchors, ElementsAre(QPoint(35, 224), QPoint(35, 124), QPoint(35, 24)));
    // The order counts: vertical lines from left to right, each drawn downwards, then horizontal
    // lines from the bottom up, each drawn from right to left.
    EXPECT_THAT(Lines(qv::clSilver),
        ElementsAre(Seg{{40, 20}, {40, 220}}, Seg{{240, 20}, {240, 220}}, Seg{{440, 20}, {440, 220}},
            Seg{{440, 220}, {40, 220}}, Seg{{440, 120}, {40, 120}}, Seg{{440, 20}, {40, 20}}));
    const auto black = Lines(qv::clBlack);
    for (int row : {220, 120, 20})
        EXPECT_NE(std::find(black.begin(), black.end(), Seg{{40, row}, {33, row}}), black.end())
            << "seven-pixel mark at row " << row;
}

TEST_F(AxesTest, CurvedEarthGridIsVerticalAndRaisedByTheDrop)
{
    // Drop 2.5 units at mid-range: y scale 10 * 20 / 12.5 = 16, plot rows
    // 60 .. 220; the drop at tick v is trunc(16 * v (10 - v) 0.1 + 0.5).
    r.p.FCurvature = true;
    // The largest drop is at the middle of the range: 5 * 5 * 0.1 = 2.5 units.
    r.p.FCurvFactor = 0.1;
    r.p.FCurvDrop = 2.5;
    r.p.FGrid = true;
    r.p.FXLabel = QStringLiteral("range");
    r.p.Paint();
    // For example, v = 1 gives trunc(14.4 + 0.5) = 14 and v = 4 gives trunc(38.4 + 0.5) = 38.
    const int drop[11] = {0, 14, 26, 34, 38, 40, 38, 34, 26, 14, 0};
    std::vector<Seg> grid;
    // Each line keeps its length of 160 rows and moves up as a whole by the drop at its column.
    for (int v = 0; v <= 10; ++v)
        grid.push_back({{40 + 40 * v, 60 - drop[v]}, {40 + 40 * v, 220 - drop[v]}});
    EXPECT_THAT(Lines(qv::clSilver), ElementsAreArray(grid));

    std::vector<QPoint> numbers;
    // XNumbers looks at a single row, but here the numbers follow the arc, so they are told from
    // the label by text.
    for (const auto& op : r.Texts(qv::TA_CENTER | qv::TA_TOP))
        if (op.text != "range")
            numbers.push_back(op.points[0]);
    ASSERT_EQ(numbers.size(), 11u);
    for (int v = 0; v <= 10; ++v)
        EXPECT_EQ(numbers[v], QPoint(40 + 40 * v, 225 - drop[v]));

    // The label moves up by trunc(16 * 2.5 + 0.5 - 5) = 35.
    const auto label = r.Texts(qv::TA_CENTER | qv::TA_TOP);
    const auto it
        = std::find_if(label.begin(), label.end(), [](const CanvasOp& op) { return op.text == "range"; });
    ASSERT_NE(it, label.end());
    EXPECT_EQ(it->points[0], QPoint(240, 220 + 18 - 35));
}

TEST_F(AxesTest, WithoutXNumbersOnlyTheLabelIsWritten)
{
    r.p.FXNumbers = false;
    r.p.FGrid = true;
    r.p.FXLabel = QStringLiteral("km");
    r.p.Paint();
    const auto top = r.Texts(qv::TA_CENTER | qv::TA_TOP);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].text, "km");
    EXPECT_EQ(top[0].points[0], QPoint(240, 220 + 13 + 5));
    for (const Seg& s : Lines(qv::clSilver))
        EXPECT_EQ(s.first.y(), s.second.y()) << "only horizontal grid lines";
    // The loop above would also pass with no grid at all; the count requires all 11 y lines.
    EXPECT_EQ(Lines(qv::clSilver).size(), 11u);
    for (const Seg& s : Lines(qv::clBlack))
        EXPECT_FALSE(s.first.x() == s.second.x() && s.first.y() == 220 && s.second.y() == 226);
}

TEST_F(AxesTest, YLabelAndCaptionPlacement)
{
    r.p.FYLabel = QStringLiteral("dB/km");
    r.p.FCaption = QStringLiteral("Specific attenuation");
    r.p.Paint();
    const auto left = r.Texts(qv::TA_LEFT | qv::TA_BOTTOM);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text, "dB/km");
    EXPECT_EQ(left[0].points[0], QPoint(35, 10));
    const auto caption = r.Texts(qv::TA_CENTER | qv::TA_BOTTOM);
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_EQ(caption[0].text, "Specific attenuation");
    EXPECT_EQ(caption[0].points[0], QPoint(240, 13));

    // Coverage over a curved earth: right-aligned just inside the left edge
    // (top margin 20 + the drop of 40 px).
    r.p.FCoverMode = true;
    r.p.FCurvature = true;
    r.p.FCurvFactor = 0.1;
    // Drops the flat painting, whose y label was left-aligned at (35, 10).
    r.Clear();
    r.p.Paint();
    std::vector<CanvasOp> right;
    // The y numbers share this alignment, so the label is found by its text.
    for (const auto& op : r.Texts(qv::TA_RIGHT | qv::TA_BOTTOM))
        if (op.text == "dB/km")
            right.push_back(op);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].points[0], QPoint(43, 60 - 10));
}

TEST_F(AxesTest, LegendSkipsEmptyNamesAndUsesTheSeriesPens)
{
    std::vector<double> x{1, 2}, y{1, 2};
    // Keeps the three AddGraph calls from painting before the names are set.
    r.p.FNoPaint = true;
    for (int i = 0; i < 3; ++i)
        r.p.AddGraph(x.data(), y.data(), 0, 1, -1, -1, qv::clBtnFace);
    r.p.FNoPaint = false;
    // Series 1 stays unnamed and must take up no room in the legend.
    r.p.FGraphName[0] = QStringLiteral("alpha");
    r.p.FGraphName[2] = QStringLiteral("gamma");
    r.p.FShowLegend = true;
    r.p.Paint();

    // Text row 300 - 5, sample row 295 - 13 / 2 = 289; "alpha" is 30 px wide.
    std::vector<CanvasOp> texts;
    for (const auto& op : r.Texts(qv::TA_LEFT | qv::TA_BOTTOM))
        if (op.points[0].y() == 295)
            texts.push_back(op);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "alpha");
    EXPECT_EQ(texts[0].points[0], QPoint(43, 295));
    EXPECT_EQ(texts[1].text, "gamma");
    // "alpha" ends at 43 + 30 = 73; 20 px further the next sample starts at 93, runs 35 px to 128,
    // and its text follows 5 px later at 133.
    EXPECT_EQ(texts[1].points[0], QPoint(133, 295));

    std::vector<qv::CanvasOp> samples;
    for (const auto& op : r.Ops(Kind::LineTo))
        if (op.points[0].y() == 289)
            samples.push_back(op);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(qvtest::Segment(samples[0]), (Seg{{3, 289}, {38, 289}}));
    EXPECT_EQ(samples[0].pen, (qv::PenSettings{0, 1, qv::clBlue, false}));
    EXPECT_EQ(qvtest::Segment(samples[1]), (Seg{{93, 289}, {128, 289}}));
    EXPECT_EQ(samples[1].pen, (qv::PenSettings{0, 1, qv::clLime, false}));
    // Every pen made for the legend has been deleted again.
    EXPECT_EQ(r.canvas->LivePens(), 0);
}

TEST_F(AxesTest, LegendPenKindByStyleAndWidth)
{
    struct Case {
        int style, width;
        Kind made;
    };
    // Only a pen that is both styled and wider than one pixel is made with ExtCreatePen; a solid
    // wide pen or a styled thin one comes from CreatePen.
    for (const Case c : {Case{1, 3, Kind::ExtCreatePen}, Case{1, 1, Kind::CreatePen},
             Case{0, 3, Kind::CreatePen}, Case{3, 2, Kind::ExtCreatePen}}) {
        std::vector<double> x{1, 2}, y{1, 2};
        r.p.FNoPaint = true;
        // Leaves one series per case, so it is always series 0 and its default colour is blue.
        r.p.DelAllGraphs();
        r.p.AddGraph(x.data(), y.data(), 0, 1, c.style, c.width, qv::clBtnFace);
        r.p.FNoPaint = false;
        r.p.FGraphName[0] = QStringLiteral("s");
        r.p.FShowLegend = true;
        r.p.SetScale();
        // Two cases in a row expect CreatePen, so pens recorded for the earlier one would spoil
        // the count of one.
        r.Clear();
        // Called directly instead of through Paint, so that the pens counted come from the axes
        // and legend and not from drawing the curve.
        r.p.DoAxis();
        const auto made = r.Ops(c.made);
        ASSERT_EQ(made.size(), 1u) << c.style << "/" << c.width;
        EXPECT_EQ(made[0].pen, (qv::PenSettings{c.style, c.width, qv::clBlue, c.made == Kind::ExtCreatePen}));
        const auto samples = r.Ops(Kind::LineTo);
        ASSERT_FALSE(samples.empty());
        // The legend sample is the last line DoAxis draws.
        EXPECT_EQ(samples.back().pen, made[0].pen);
        EXPECT_EQ(r.canvas->LivePens(), 0);
        // The canvas's own pen is selected again, so no deleted legend pen stays in use.
        EXPECT_EQ(r.canvas->SelectedPen(), qv::kCanvasPen);
    }
}

TEST_F(AxesTest, AxisColoursAndAnchors)
{
    r.p.Paint();
    // This loop would pass with no text at all; the counts below make sure that both axes were
    // written.
    for (const auto& op : r.Ops(Kind::TextOut))
        EXPECT_EQ(op.fontColor, qv::clBlack) << op.text.toStdString();
    // Every number of either axis has its anchor mode.
    EXPECT_EQ(XNumbers().size(), 11u);
    EXPECT_EQ(YNumbers().size(), 11u);
}

} // namespace
