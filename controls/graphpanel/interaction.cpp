// The panel's optional interactions, each off until the host turns it on:
// the readout of the point under the cursor, wheel zoom about the cursor,
// panning by dragging, and stepping back through the views. The arithmetic
// is in plot/interaction.h; here are the panel's fields and the Qt events.
//
// The readout is drawn by a child widget over the panel, never into the
// picture: Picture(), the clipboard and the saved files stay what the panel
// draws, and moving the mouse costs no repaint of the plot.

#include "controls/graphpanel/frame_of.h"
#include "controls/graphpanel/graphpanel.h"
#include "controls/graphpanel/plot/interaction.h"
#include "controls/graphpanel/plot/bands.h"
#include "controls/graphpanel/plot/curved_earth.h"
#include "controls/graphpanel/plot/polar.h"
#include "controls/graphpanel/series_of.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Digits of the values a readout shows.
constexpr int kReadoutDigits = 6;

// Draws the readout of its panel: a ring round the point and the box of
// lines beside it.
class ReadoutOverlay : public QWidget {
public:
    // The panel is the Qt parent, so it deletes the overlay with itself and FPanel stays valid for
    // the overlay's whole life.
    explicit ReadoutOverlay(GraphPanel* panel) : QWidget(panel), FPanel(panel)
    {
        // The overlay covers the whole panel; without this it would take the mouse moves, presses
        // and wheel turns that the panel's own handlers need.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Nothing is filled in beforehand, so the plot shows through everywhere but the ring and
        // the box.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // HideReadout() relies on this: its update() leads here with nothing to show, and the old
        // ring and box vanish.
        if (!FPanel->ReadoutShown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPoint at = FPanel->ReadoutPoint();
        const TColor c = FPanel->ReadoutColour();
        painter.setPen(QPen(QColor(qv::GetRValue(c), qv::GetGValue(c), qv::GetBValue(c)), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel right and down puts the centre of the ring in the middle of its pixel.
        painter.drawEllipse(QPointF(at) + QPointF(0.5, 0.5), 4.0, 4.0);
        const QRect box = FPanel->ReadoutBox();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(QColor(255, 255, 225));
        // A one-pixel outline covers one column and one row more than the rectangle it is given,
        // so the size is cut by one to stay inside the box.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.setFont(FPanel->font());
        const QFontMetrics metrics(FPanel->font());
        // drawText() takes the baseline, hence the ascent. The 3 rows here and the 4 columns below
        // are half of the 6 and 8 that UpdateReadout() adds to the size of the text.
        int y = box.top() + 3 + metrics.ascent();
        for (const QString& line : FPanel->ReadoutLines()) {
            painter.drawText(box.left() + 4, y, line);
            y += metrics.height();
        }
    }

private:
    GraphPanel* FPanel;
};

QString WithUnit(double v, const QString& unit)
{
    const QString number = qv::FormatG(v, kReadoutDigits);
    if (unit == QStringLiteral("\u00b0"))
        return number + unit; // degrees stand close: 30°
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

QString UnitOf(const QString& label)
{
    return QString::fromStdString(qv::plot::UnitOfLabel(label.toStdString()));
}

// Both edges count as inside: a margin of 50 and a width of 400 accept columns 50 to 450.
bool InPlotArea(const GraphPanel& p, int x, int y)
{
    return x >= p.FLeftMargin && x <= p.FLeftMargin + p.FPlotWidth && y >= p.FTopMargin
        && y <= p.FTopMargin + p.FPlotHeight;
}

} // namespace

// --- the view history --------------------------------------------------------------------

void GraphPanel::RememberView()
{
    // Callers must come here before they change a range or an automatic flag, since the fields are
    // stored as they stand now.
    if (FZoomHistory)
        FViewHistory.Push({FXMin, FXMax, FYMin, FYMax, FXAutoScale, FYAutoScale});
}

void GraphPanel::ZoomBack()
{
    // With no view left to step back to, the panel stays as it is and is not redrawn.
    const std::optional<qv::plot::View> v = FViewHistory.Pop();
    if (!v)
        return;
    FXMin = v->XMin;
    FXMax = v->XMax;
    FYMin = v->YMin;
    FYMax = v->YMax;
    // The automatic flags go back with the limits, so a view that was scaled automatically is so
    // again and does not stay fixed at its old numbers.
    FXAutoScale = v->XAuto;
    FYAutoScale = v->YAuto;
    HideReadout();
    ZoomRedraw();
}

// --- pan ---------------------------------------------------------------------------------

bool GraphPanel::PanStarts(const QMouseEvent& event) const
{
    // With both axes locked a drag could move nothing, so it does not start as a pan.
    if (!FPanDrag || !FMouseZoom || (FXZoomLock && FYZoomLock))
        return false;
    // Rounding down matters left of and above zero: -0.5 becomes -1, while cutting off the
    // fraction would give 0 and could count as inside.
    const QPoint at(
        qv::TruncToInt(std::floor(event.position().x())), qv::TruncToInt(std::floor(event.position().y())));
    if (!InPlotArea(*this, at.x(), at.y()))
        return false;
    if (event.button() == Qt::MiddleButton)
        return true;
    // A plain left press is not a pan; the left button needs Shift or Ctrl, while the middle one
    // pans by itself.
    return event.button() == Qt::LeftButton
        && (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
}

void GraphPanel::BeginPan(int x, int y, Qt::MouseButton button)
{
    FPanning = true;
    FPanMoved = false;
    FPanButton = button;
    FPanStartX = x;
    FPanStartY = y;
    // The maps are kept from the moment of the press. PanTo() changes the ranges at each move but
    // measures the whole way from the press against these maps, so shifts do not add up from one
    // move to the next.
    FPanXMap = qv::XAxisOf(*this);
    FPanYMap = qv::YAxisOf(*this);
}

void GraphPanel::PanTo(int x, int y)
{
    if (!FPanMoved) {
        // This holds only until the first real move. Later, coming back to the starting pixel is a
        // move like any other and brings the starting ranges back.
        if (x == FPanStartX && y == FPanStartY)
            return; // a press and release in place changes nothing
        // The view before the pan is the one to step back to.
        RememberView();
        // From here on the drag adds no further entry to the history, so one step back undoes all
        // of it.
        FPanMoved = true;
    }
    if (!FXZoomLock) {
        const qv::plot::Range r = qv::plot::PanRange(FPanXMap, FPanStartX, x, true);
        // Left on, automatic scaling would replace the limits set here at the redraw.
        FXAutoScale = false;
        FXMin = r.Min;
        FXMax = r.Max;
    }
    if (!FYZoomLock) {
        // Over a curved earth the rows of a column are lifted alike, so the
        // shift between two rows is the same as over a flat one.
        const qv::plot::Range r = qv::plot::PanRange(FPanYMap, FPanStartY, y, false);
        FYAutoScale = false;
        FYMin = r.Min;
        FYMax = r.Max;
    }
    ZoomRedraw();
}

// --- wheel zoom ------------------------------------------------------------------------------

void GraphPanel::wheelEvent(QWheelEvent* event)
{
    if (!FWheelZoom || !FMouseZoom) {
        // An ignored event goes on to the parent widget, so a scrolling area round the panel still
        // scrolls. With wheel zoom on, the event is accepted even where WheelZoom() finds nothing
        // to do.
        event->ignore();
        return;
    }
    WheelZoom(*event);
    event->accept();
}

void GraphPanel::WheelZoom(const QWheelEvent& event)
{
    const QPoint delta = event.angleDelta();
    // The horizontal turn counts only when there is no vertical one, as when the system reports a
    // wheel turned with a modifier key as sideways.
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    const double px = std::floor(event.position().x()), py = std::floor(event.position().y());
    if (turn == 0 || !InPlotArea(*this, qv::TruncToInt(px), qv::TruncToInt(py)))
        return;
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool xOnly = (mods & Qt::ShiftModifier) != 0, yOnly = (mods & Qt::ControlModifier) != 0;
    // Shift alone zooms x, Ctrl alone zooms y, and neither or both together zoom both axes; a
    // locked axis is left out in any case.
    const bool zoomX = !FXZoomLock && !(yOnly && !xOnly);
    const bool zoomY = !FYZoomLock && !(xOnly && !yOnly);
    // Leaving before RememberView() keeps a turn without effect out of the history.
    if (!zoomX && !zoomY)
        return;
    const double factor = qv::plot::WheelZoomFactor(turn);
    const qv::plot::AxisMap xa = qv::XAxisOf(*this), ya = qv::YAxisOf(*this);
    RememberView();
    HideReadout();
    if (zoomX) {
        // The anchor is the data value under the cursor, in the same terms as FXMin and FXMax also
        // on a log axis; ZoomAbout() is told by the last argument which kind of axis it is.
        const double anchor = qv::plot::ValueOfCoordinate(xa, qv::plot::AxisCoordinateAt(xa, px, true));
        const qv::plot::Range r = qv::plot::ZoomAbout({FXMin, FXMax}, anchor, factor, xa.Log);
        FXAutoScale = false;
        FXMin = r.Min;
        FXMax = r.Max;
    }
    if (zoomY) {
        const double anchor = qv::plot::ValueOfCoordinate(ya, qv::plot::AxisCoordinateAt(ya, py, false));
        const qv::plot::Range r = qv::plot::ZoomAbout({FYMin, FYMax}, anchor, factor, ya.Log);
        FYAutoScale = false;
        FYMin = r.Min;
        FYMax = r.Max;
    }
    ZoomRedraw();
}

// --- keys, leaving -------------------------------------------------------------------------

void GraphPanel::keyPressEvent(QKeyEvent* event)
{
    // Backspace is consumed even when the history is empty; with a modifier held, or with the
    // history off, it goes to QWidget like other keys.
    if (FZoomHistory && event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        ZoomBack();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GraphPanel::leaveEvent(QEvent* event)
{
    // No more mouse moves arrive once the cursor is outside, so the readout would otherwise stay
    // on the panel.
    HideReadout();
    QWidget::leaveEvent(event);
}

// --- the readout -------------------------------------------------------------------------------

void GraphPanel::HideReadout()
{
    // UpdateReadout() calls this at every move that has nothing to show; returning here spares the
    // overlay a repaint each time.
    if (!FReadoutShown)
        return;
    FReadoutShown = false;
    FReadoutLines.clear();
    if (FReadoutOverlay != nullptr)
        FReadoutOverlay->update();
}

// An empty list means no point was found; at and colour are then not to be used. Otherwise at is
// the pixel of the point itself, not of the cursor.
QStringList GraphPanel::CurveReadout(int x, int y, QPoint& at, TColor& colour) const
{
    const qv::SeriesViews series = qv::SeriesOf(*this);
    bool visible[kMaxGraphs];
    std::copy(std::begin(FGraphVisible), std::end(FGraphVisible), visible);
    const qv::plot::AxisMap xa = qv::XAxisOf(*this), ya = qv::YAxisOf(*this);

    if (!FPolar) {
        const qv::plot::NearestPoint n = qv::plot::FindNearestPoint(series.All(),
            std::span<const bool>(visible, static_cast<std::size_t>(series.Count)), xa, ya, x, y);
        if (n.Curve < 0)
            return {};
        at = QPoint(n.Column, n.Row);
        colour = FGraphColor[n.Curve];
        const QString name = FGraphName[n.Curve].isEmpty() ? QStringLiteral("Curve %1").arg(n.Curve + 1)
                                                           : FGraphName[n.Curve];
        // The numbers come from the stored arrays, not from the pixel, so they do not depend on
        // the zoom.
        return {name, QStringLiteral("x = ") + WithUnit(FXData[n.Curve][n.Index], UnitOf(FXLabel)),
            QStringLiteral("y = ") + WithUnit(FYData[n.Curve][n.Index], UnitOf(FYLabel))};
    }

    // The polar view: the stored points where the view draws them (both
    // halves of a mirrored one), read back as angle and value.
    double best = HUGE_VAL;
    int bestCurve = -1, bestIndex = -1;
    bool bestMirrored = false;
    for (int c = 0; c < series.Count; ++c) {
        if (!FGraphVisible[c] || FXData[c] == nullptr || FYData[c] == nullptr)
            continue;
        // FLastIndex is the last index in use, not a count, so the bound is included.
        for (int i = 0; i <= FLastIndex[c]; ++i) {
            for (int half = 0; half < (FPolarMirror ? 2 : 1); ++half) {
                const qv::plot::PolarPoint p
                    = qv::plot::ToPolar(FXData[c][i], FYData[c][i], FPolarFloor, FPolarCenter, half == 1);
                if (!std::isfinite(p.X) || !std::isfinite(p.Y) || p.X == qv::plot::kGapMarker)
                    continue;
                if (p.X < xa.Min || p.X > xa.Max || p.Y < ya.Min || p.Y > ya.Max)
                    continue;
                // Distance is measured in pixels, as the eye sees it, and left squared since it is
                // only compared: 3 columns and 4 rows give 25. A tie keeps the point found first,
                // and there is no limit on how far away the nearest may be.
                const double dx = qv::plot::ToColumn(xa, p.X) - x, dy = qv::plot::ToRow(ya, p.Y) - y;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    bestCurve = c;
                    bestIndex = i;
                    bestMirrored = half == 1;
                    at = QPoint(qv::plot::ToColumn(xa, p.X), qv::plot::ToRow(ya, p.Y));
                }
            }
        }
    }
    if (bestCurve < 0)
        return {};
    colour = FGraphColor[bestCurve];
    // The mirrored half reads with the opposite sign: a point stored at 30 shows -30°.
    const double angle = bestMirrored ? -FXData[bestCurve][bestIndex] : FXData[bestCurve][bestIndex];
    const QString name = FGraphName[bestCurve].isEmpty() ? QStringLiteral("Curve %1").arg(bestCurve + 1)
                                                         : FGraphName[bestCurve];
    return {name, QStringLiteral("angle = ") + WithUnit(angle, QStringLiteral("\u00b0")),
        QStringLiteral("value = ") + qv::FormatG(FYData[bestCurve][bestIndex], kReadoutDigits)};
}

QStringList GraphPanel::CoverReadout(int x, int y, QPoint& at) const
{
    if (FCoverData == nullptr || FCoverColumns <= 0 || FCoverRows <= 0 || FRasterBits == nullptr)
        return {};
    const qv::plot::Frame frame = qv::FrameOf(*this);
    // The raster is stretched over the plot area one pixel in from its left
    // and top edges (over a curved earth, lifted by the largest drop).
    const int lift = frame.Curved ? qv::plot::LiftOf(frame.Y.Scale, frame.CurvDrop) : 0;
    // The subtraction is done in 64 bits so that an extreme axis start cannot overflow it.
    const int j
        = qv::plot::StretchedCell(std::int64_t(x) - (frame.X.Start + 1), frame.X.Length, FRasterWidth);
    // Rows are counted from the raster's top, which is its last row.
    const std::int64_t top = std::int64_t(frame.Y.Start) + 1 - lift;
    // Counting is turned round here: in a raster 100 rows high, cell 0 at the top is row 99 and
    // cell 99 is row 0.
    const int rasterRow
        = FRasterHeight - 1 - qv::plot::StretchedCell(y - top, frame.Y.Length + lift, FRasterHeight);
    int k = rasterRow;
    if (frame.Curved) {
        // A single column has no step, and the test avoids dividing by zero.
        const double dx = FCoverColumns > 1 ? (FXMax - FXMin) / (FCoverColumns - 1) : 0.0;
        const double drop = qv::plot::DropAt(FXMin + dx * j, FXMin, FXMax, FCurvFactor);
        // Takes the lift of this column back out: where the drop makes 5 rows, raster row 40 shows
        // data row 35.
        k = rasterRow - static_cast<int>(qv::plot::RowsFor(drop, FCoverRows, FYMax - FYMin));
    }
    // Must stand before FCoverData is read. Until here j and k were used in arithmetic only and
    // may lie outside the data, as in the strip that the curvature leaves empty.
    if (j < 0 || j >= FCoverColumns || k < 0 || k >= FCoverRows)
        return {};
    at = QPoint(x, y);
    const float value = FCoverData[j][k];
    const double vx = qv::plot::ColumnToData(frame.X, x);
    const double vy = FCurvature ? ToDataYCurv(x, y) : qv::plot::RowToData(frame.Y, y);
    QStringList lines{QStringLiteral("x = ") + WithUnit(vx, UnitOf(FXLabel)),
        QStringLiteral("y = ") + WithUnit(vy, UnitOf(FYLabel))};
    // The f is needed: 999.9 as a float and as a double are different numbers, and the comparison
    // would never hold.
    if (value == 999.9f) {
        lines << QStringLiteral("no data");
        return lines;
    }
    const QString unit = FCoverQuantity >= 1 && FCoverQuantity <= 5 ? QStringLiteral("dB") : QString();
    const int levels = qv::plot::LevelCountOf(FLevelCount);
    // Bands count from 1. With levels 100, 120 and 140 ascending, band 1 reads "≤ 100", band 2
    // "100 … 120" and band 4 "> 140".
    const int b = qv::plot::BandOfValue(FLevel, levels, FLevelsDescending, value);
    QString band;
    const QString lessOrEqual = FLevelsDescending ? QStringLiteral("\u2265 ") : QStringLiteral("\u2264 ");
    const QString beyond = FLevelsDescending ? QStringLiteral("< ") : QStringLiteral("> ");
    // Tested first, because the other branches read FLevel entries that mean nothing without
    // levels.
    if (levels == 0)
        band = QString();
    else if (b == 1)
        band = lessOrEqual + qv::FormatG(FLevel[1], 5);
    else if (b > levels)
        band = beyond + qv::FormatG(FLevel[levels], 5);
    else
        band = qv::FormatG(FLevel[b - 1], 5) + QStringLiteral(" \u2026 ") + qv::FormatG(FLevel[b], 5);
    lines << WithUnit(value, unit);
    if (!band.isEmpty())
        lines << QStringLiteral("band ") + band;
    return lines;
}

void GraphPanel::UpdateReadout(int x, int y)
{
    // While a drag or zoom is under way the view is changing under the cursor, so the readout goes
    // away until it ends.
    if (!FReadout || FDuctMode || FZooming || FXAxisDrag || FYAxisDrag || FPanning
        || !InPlotArea(*this, x, y)) {
        HideReadout();
        return;
    }
    QPoint at;
    // CoverReadout() sets no colour, so the ring over a raster stays black.
    TColor colour = qv::clBlack;
    const QStringList lines = FCoverMode ? CoverReadout(x, y, at) : CurveReadout(x, y, at, colour);
    if (lines.isEmpty()) {
        HideReadout();
        return;
    }
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Three lines of 15 rows make a box 51 high.
    const int w = width + 8, h = static_cast<int>(lines.size()) * metrics.height() + 6;
    const qv::plot::Box box = qv::plot::PlaceReadout(
        at.x(), at.y(), w, h, {FLeftMargin + 1, FTopMargin + 1, FPlotWidth, FPlotHeight});
    // The overlay keeps no copy of its own and reads these fields when it paints, so they are all
    // set before update() is called.
    FReadoutLines = lines;
    FReadoutPoint = at;
    FReadoutBox = QRect(box.Left, box.Top, box.Width, box.Height);
    FReadoutColour = colour;
    FReadoutShown = true;
    if (FReadoutOverlay == nullptr) {
        FReadoutOverlay = new ReadoutOverlay(this);
        // A child made after its parent is on screen stays hidden until it is shown explicitly.
        FReadoutOverlay->show();
    }
    // Set each time, so the overlay follows a resized panel and its pixels keep the panel's own
    // coordinates, in which the point and the box are given.
    FReadoutOverlay->setGeometry(rect());
    FReadoutOverlay->raise();
    FReadoutOverlay->update();
}
