#pragma once
// GraphPanel: a panel that plots up to ten x-y curves (or a polar view, a
// coverage raster, a duct graph) on its own picture, with axes, grid, labels,
// legends, mouse zoom and a copy to the clipboard.
//
// One class, one source per feature:
//   object.cpp    construction (each default lives once, in this header),
//                 properties, registration, ownership of curve copies,
//                 coverage grid and raster
//   scaling.cpp   TickMark, SetScale
//   mapping.cpp   ToGraphX/Y, ToDataX/Y, ToDataYCurv over the axis maps
//   axes.cpp      DoAxis, FormatG
//   series.cpp    AddGraph ... DelAllGraphs
//   painting.cpp  Paint, PlotArray and the series pen
//   legend.cpp    both legends: the coverage colour scale and the series legend
//   polar.cpp  coverage.cpp  duct.cpp  zoom.cpp  clipboard.cpp  export.cpp
//   logaxes.cpp   logarithmic axes: their ranges, scales and ticks
//   interaction.cpp  the optional interactions (readout, wheel zoom, pan,
//                 stepping back through the views), all off by default
//   frame_of.h    the panel's last scaling as the plot arithmetic takes it
//   series_of.h   the panel's curves as the plot arithmetic's scans read them
//   plot/         the pure arithmetic, namespace qv::plot, nothing of the
//                 panel: pixels.h (saturating conversions, the one pixel
//                 clamp), axis_map.h (data <-> pixels per axis), frame.h,
//                 gap.h (where a curve breaks), scale.h/.cpp (the tick
//                 step, the one tick walk, snapping, widening, the scans
//                 of the curves' ranges), layout.h/.cpp (margins, plot
//                 area and scales from the label sizes), curveclip.h
//                 (a curve's pre-clip, mapping and column reduction),
//                 curved_earth.h (the drop and the lift), format.h/.cpp
//                 (the numbers' text), zoom_geometry.h (the mouse zoom's
//                 arithmetic), bands.h/.cpp (the band search, the level
//                 count, raster rows, the ducts of a profile), polar.h
//                 (the polar transform and its label values),
//                 log_scale.h/.cpp (a logarithmic axis's ticks and snaps),
//                 interaction.h/.cpp (nearest point, zoom about a point,
//                 pan, view history, legend rows, readout placement)
//
// Drawing: the panel owns its picture as a QImage and draws on it through a
// qv::Canvas (Canvas()). Paint() draws synchronously, then asks Qt to show
// the picture; paintEvent only copies the picture to the screen. After its
// scaling, Paint builds one frame (plot/frame.h: both axis maps and the
// curved earth) and hands it to every drawing step, so a step places things
// only by that frame; the public drawing members, called from outside,
// build the frame of the last scaling and draw by it.
//
// Members keep the names the panel's hosts know: published properties are
// read through XMin(), XMax(), ... and written through their setters, which
// repaint; the fields behind them (FXMin, FXMax, ...) are what the panel's
// own code reads and writes (the scaling and the mouse zoom overwrite them
// without repainting). Public data members are set by the host directly.
//
// Ownership: FXData[i] / FYData[i] are plain pointers that always equal the
// storage owned by the slot (FXStore[i] / FYStore[i]); change a slot's data
// only through StoreCurveCopy, FreeCurve and MoveCurve so the two never part.
// FCoverData is the column table of the grid owned behind it (allocated by
// AllocateCoverGraph); FRasterBits points into FRasterBitmap.

#include "controls/graphpanel/plot/axis_map.h"
#include "controls/graphpanel/plot/interaction.h"
#include "controls/graphpanel/plot/pixels.h"
#include "platform/canvas.h"

#include <QFont>
#include <QPainter>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <climits>
#include <functional>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

using qv::TColor;

namespace qv::plot {
struct Frame;
}
namespace qv {
struct ReducedCurve;
}

// Mouse button and shift state as the zoom handlers receive them.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;
inline constexpr TShiftState ssDouble = 1u << 6;

// Unit-level hooks shared by all panels; null unless the host sets them.
// CoverZoomHook: called by the mouse zoom in coverage mode instead of
// CoverGraph. AfterPaintHook: called at the end of every completed Paint.
extern void (*CoverZoomHook)();
extern void (*AfterPaintHook)();

namespace qv {

// The saturating conversions of the panel's arithmetic (plot/pixels.h),
// under the names the panel's users know.
using plot::kFarPixel;
using plot::TruncToInt;

// A number in the general notation with the given significant digits, as
// printf's %.<digits>g writes it, with the user's decimal separator.
QString FormatG(double value, int significantDigits);

} // namespace qv

class GraphPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Grid READ Grid WRITE SetGrid)
    Q_PROPERTY(bool Xauto_tick READ Xauto_tick WRITE SetXAutoTic)
    Q_PROPERTY(bool Xauto_scale READ Xauto_scale WRITE SetXAutoScal)
    Q_PROPERTY(double XMax READ XMax WRITE SetXMax)
    Q_PROPERTY(double XMin READ XMin WRITE SetXMin)
    Q_PROPERTY(double XTick READ XTick WRITE SetDX)
    Q_PROPERTY(QString XLabel READ XLabel WRITE SetXLabel)
    Q_PROPERTY(bool Yauto_tick READ Yauto_tick WRITE SetYAutoTic)
    Q_PROPERTY(bool Yauto_scale READ Yauto_scale WRITE SetYAutoScal)
    Q_PROPERTY(double YMax READ YMax WRITE SetYMax)
    Q_PROPERTY(double YMin READ YMin WRITE SetYMin)
    Q_PROPERTY(double YTick READ YTick WRITE SetDY)
    Q_PROPERTY(QString YLabel READ YLabel WRITE SetYLabel)

public:
    static constexpr int kMaxGraphs = 10;
    static constexpr int kLevelSlots = 237; // FLevel indices 0 .. 236
    static constexpr int kLevelColors = 250;
    static constexpr double kGapMarker = -1000000.0;
    // The coverage raster holds one byte per pixel: the grid's columns by its
    // rows plus the curved earth's bulge, each rounded up to whole words.
    // A raster beyond this many bytes (64 MiB, for example a bulge of a
    // thousand grid heights over a 300 x 200 grid) is not built: the plot
    // area stays empty and says "Raster too large to draw!".
    static constexpr std::size_t kMaxRasterBytes = std::size_t(64) << 20;

    explicit GraphPanel(QWidget* owner = nullptr);
    ~GraphPanel() override;
    GraphPanel(const GraphPanel&) = delete;
    GraphPanel& operator=(const GraphPanel&) = delete;

    // --- inherited properties, in the panel's own terms -----------------------
    // The widget's size, or the size a sized SavePicture draws at.
    int Width() const { return FRenderSize.isEmpty() ? width() : FRenderSize.width(); }
    int Height() const { return FRenderSize.isEmpty() ? height() : FRenderSize.height(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor color); // stores, then Paint()
    QFont Font() const { return font(); }

    // --- published properties ------------------------------------------------
    QString Caption() const { return FCaption; }
    bool Grid() const { return FGrid; }
    bool Xauto_tick() const { return FXAutoTick; }
    bool Xauto_scale() const { return FXAutoScale; }
    double XMax() const { return FXMax; }
    double XMin() const { return FXMin; }
    double XTick() const { return FXTick; }
    QString XLabel() const { return FXLabel; }
    bool Yauto_tick() const { return FYAutoTick; }
    bool Yauto_scale() const { return FYAutoScale; }
    double YMax() const { return FYMax; }
    double YMin() const { return FYMin; }
    double YTick() const { return FYTick; }
    QString YLabel() const { return FYLabel; }

    // Each setter stores the value without any test and repaints at once,
    // even when the value is unchanged.
    void SetCaption(const QString& value);
    void SetGrid(bool value);
    void SetXAutoTic(bool value);
    void SetXAutoScal(bool value);
    void SetXMax(double value);
    void SetXMin(double value);
    void SetDX(double value);
    void SetXLabel(const QString& value);
    void SetYAutoTic(bool value);
    void SetYAutoScal(bool value);
    void SetYMax(double value);
    void SetYMin(double value);
    void SetDY(double value);
    void SetYLabel(const QString& value);

    // --- scaling (scaling.cpp) ----------------------------------------------
    double TickMark(double range, int count) const;
    void SetScale();

    // --- mapping (mapping.cpp) ----------------------------------------------
    int ToGraphX(double x) const;
    int ToGraphY(double y) const;
    double ToDataX(int px) const;
    double ToDataY(int py) const;
    double ToDataYCurv(int px, int py) const;

    // --- axes (axes.cpp) ---------------------------------------------------
    void DoAxis();

    // --- series store (series.cpp) -----------------------------------------
    void AddGraph(double* x, double* y, int first, int last, int style, int width, TColor color);
    void UpdateGraph(
        int index, double* x, double* y, int first, int last, int style, int width, TColor color);
    void UpdateGraphOnly(int index, double* x, double* y, int first, int last);
    void DelGraph(int index);
    void ResetGraph(int index);
    void DelAllGraphs();

    // --- painting (painting.cpp) -------------------------------------------
    // Paint() increments FPaintCount on entry and calls EnsurePictureSize()
    // before drawing.
    void Paint();
    void PlotArray(double* x, double* y, int first, int last, int style, int width, TColor color);

    // --- legends (legend.cpp), polar view, coverage, ducts, zoom, clipboard -----
    void DrawLegend();
    void PlotPolar();
    // Frees any previous grid, then allocates columns arrays of rows floats
    // (values uninitialised) and returns the column table; the panel owns it.
    float** AllocateCoverGraph(int columns, int rows);
    void CoverGraph();
    void PlotDuctGraph();
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void DblClick();
    void CopyToClip();

    // --- drawing surface ---------------------------------------------------------
    qv::Canvas& Canvas() { return *FCanvas; }
    const QImage& Picture() const { return FPicture; }
    // Makes the picture the panel's size (a hidden widget gets no resize
    // event, so Paint() calls this too).
    void EnsurePictureSize();
    // The series pen: an ordinary pen for style 0 or width 1, otherwise a
    // geometric one (round ends and joins) that keeps its dashes at any width.
    // The caller selects it, restores the previous pen and deletes it.
    qv::PenHandle MakeSeriesPen(int style, int width, TColor color);
    // The series legend along the bottom edge (x-y and polar views): a sample
    // line with each named series' pen, then its name.
    void DrawSeriesLegend(int lineHeight);
    // Where each named series' legend entry goes, in rows that fit the
    // panel's width (one row whenever they all fit).
    std::vector<qv::plot::LegendSlot> SeriesLegendSlots();
    // FCoverTitle's lines, at most three.
    QStringList CoverTitleLines() const;

    // --- curve storage (keeps FXData/FYData equal to the owned arrays) -------------
    // Frees the slot's arrays, sets FLastIndex[slot] = last - first and copies
    // x[first..last], y[first..last]. A last below first stores no points.
    void StoreCurveCopy(int slot, const double* x, const double* y, int first, int last);
    void FreeCurve(int slot);
    // Moves the data arrays and the last index of slot from to slot to
    // (whatever slot to held is freed); slot from is left without data.
    void MoveCurve(int from, int to);

    // --- device resolution and files (export.cpp) ------------------------------
    // Writes the picture to a file chosen by its extension: .png (the
    // picture as it is, at the panel's size and device pixel ratio), .svg
    // or .pdf (the same drawing as vectors: curves, grid and ticks at their
    // exact places, not at pixels; text as text; a coverage raster as an
    // image). Throws std::runtime_error, naming the path and the
    // reason, on any other extension or when the file cannot be written;
    // the file is written beside its target and renamed over it only when
    // complete, so a failure leaves nothing half-written.
    void SavePicture(const QString& path);
    // The same file drawn for a size in panel pixels (width x height, each
    // 1 to 16384) and, for PNG, a scale (device pixels per panel pixel, 1
    // to 8; a PNG of width x scale by height x scale pixels, text and lines
    // as at that device pixel ratio). The panel on the screen stays as it
    // is. Throws std::runtime_error as above, and for a size or scale out
    // of range.
    void SavePicture(const QString& path, int width, int height, double scale = 1.0);
    // Device pixels per panel pixel of the picture: FDeviceRatio when it is
    // set (> 0), else the screen's; ratios up to 1 (and beyond 8) draw at 1,
    // the exact-pixel picture.
    double PictureRatio() const;

    // --- logarithmic axes (logaxes.cpp) -----------------------------------------
    // In the x-y view (not the coverage, polar or duct views) an axis whose
    // FXLog / FYLog is set is logarithmic: decades apart by equal pixels,
    // ticks at the decades (with 2 and 5 where there is room), automatic
    // ranges snapped out to whole decades, zoom in the logarithm, and a
    // value <= 0 a gap in its curve.
    bool LogX() const;
    bool LogY() const;

    // --- optional interactions (interaction.cpp) ----------------------------------
    // Each is off until the host sets its field; with all of them off the
    // panel behaves and draws exactly as without them.
    //   FReadout     while the mouse is over the plot area, the nearest point
    //                of the shown curves (in pixels) is marked and its curve's
    //                name and values are shown with the axes' units in a box
    //                beside it; in the coverage view the cell's value and band.
    //   FWheelZoom   the wheel zooms about the cursor (Shift: x only, Ctrl:
    //                y only; a logarithmic axis zooms in the logarithm).
    //   FPanDrag     a drag with the middle button, or with the left one
    //                while Shift or Ctrl is held, moves the view.
    //   FZoomHistory every zoom, pan, axis drag and double-click keeps the
    //                view before it; ZoomBack() or Backspace steps back.
    // The wheel and the drags obey FMouseZoom and the zoom locks.
    void ZoomBack();
    bool CanZoomBack() const { return !FViewHistory.Empty(); }
    // Back to automatic scaling, as the double-click does (kept in the
    // history when it is on), without raising OnDblClick.
    void ResetView();
    // The readout as it is shown (nothing when none is).
    bool ReadoutShown() const { return FReadoutShown; }
    QStringList ReadoutLines() const { return FReadoutLines; }
    QPoint ReadoutPoint() const { return FReadoutPoint; }
    QRect ReadoutBox() const { return FReadoutBox; }
    TColor ReadoutColour() const { return FReadoutColour; } // of the point's curve
    // Shows the readout for the cursor at panel pixel (x, y), or hides it
    // off the plot area; the mouse moves call it.
    void UpdateReadout(int x, int y);
    void HideReadout();

    // --- test seams -------------------------------------------------------------
    void SetCanvasForTesting(std::unique_ptr<qv::Canvas> canvas);
    int PaintCount() const { return FPaintCount; }

    // ===== fields ==================================================================

    // Published property fields.
    QString FCaption;
    bool FGrid = false;
    bool FXAutoTick = false;
    bool FXAutoScale = false;
    double FXMax = 1.0;
    double FXMin = 0.0;
    double FXTick = 0.1;
    QString FXLabel;
    bool FYAutoTick = false;
    bool FYAutoScale = false;
    double FYMax = 1.0;
    double FYMin = 0.0;
    double FYTick = 0.1;
    QString FYLabel;
    TColor FColor = qv::clWhite;

    // Plot geometry (computed by SetScale before every paint).
    int FLeftMargin = 0;
    int FRightMargin = 0;
    int FTopMargin = 0;
    int FBottomMargin = 0;
    int FPlotWidth = 200;
    int FPlotHeight = 200;
    double FXScale = 0.0;
    double FYScale = 0.0;
    double FXResolution = 1.0;
    double FYResolution = 1.0;

    // Scaling and layout options.
    bool FYIndependent = false;
    bool FXNumbers = true;
    bool FYNumbers = true;
    bool FXSnapToTick = true;
    bool FYSnapToTick = true;
    bool FEqualAspect = false;
    int FMinTickSpacing = 30;
    bool FAutoMargins = true;
    int FFixedTopMargin = 0;
    bool FLockPlotWidth = false;
    int FLockedPlotWidth = 0;
    bool FLockPlotHeight = false;
    int FLockedPlotHeight = 0;
    bool FXReversed = false;
    bool FYReversed = false;

    // Curve store, ten slots.
    int FGraphCount = 0;
    double* FXData[kMaxGraphs] = {};
    double* FYData[kMaxGraphs] = {};
    int FLastIndex[kMaxGraphs] = {};
    int FPenStyle[kMaxGraphs] = {};
    int FPenWidth[kMaxGraphs] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // blue, red, lime, purple, aqua, yellow, fuchsia, black, navy, grey
    TColor FGraphColor[kMaxGraphs] = {qv::clBlue, qv::clRed, qv::clLime, qv::clPurple, qv::clAqua,
        qv::clYellow, qv::clFuchsia, qv::clBlack, qv::clNavy, qv::clGray};
    QString FGraphName[kMaxGraphs];
    bool FGraphVisible[kMaxGraphs] = {true, true, true, true, true, true, true, true, true, true};
    bool FShowLegend = false;

    // Display modes.
    bool FNoPaint = false;
    bool FEraseBackground = true;
    bool FPolar = false;
    double FPolarFloor = 0.0;
    double FPolarCenter = 0.0;
    bool FPolarMirror = false;
    // The polar view's value labels beside the plot area's left edge, at
    // the rows where they stand on the vertical axis, instead of on the
    // axis (polar.cpp); off as constructed. The host leaves the margin.
    bool FPolarLabelsLeft = false;
    bool FDuctMode = false;
    bool FShowMarker = false;
    double FMarkerX = 0.0;
    double FMarkerY = 0.0;

    // Coverage raster.
    bool FCoverMode = false;
    float** FCoverData = nullptr;
    int FCoverColumns = 0;
    int FCoverRows = 0;
    double FCoverXMin = 0.0;
    double FCoverXMax = 0.0;
    double FCoverYMin = 0.0;
    double FCoverYMax = 0.0;
    int FLevelCount = 5;
    double FLevel[kLevelSlots] = {};
    bool FLevelsDescending = false;
    unsigned char FLevelColor[kLevelColors] = {};
    TColor FPalette[256] = {};
    std::unique_ptr<qv::BitmapInfo> FBitmapInfo;
    std::unique_ptr<unsigned char[]> FRasterBitmap; // pixel memory of the raster
    unsigned char* FRasterBits = nullptr;           // == FRasterBitmap.get()
    int FRasterWidth = 0;
    int FRasterHeight = 0;
    int FCoverQuantity = 0;
    // A title of the host's own for the colour scale, up to three lines
    // parted by '\n', in place of FCoverQuantity's; the right margin makes
    // room for it. Empty as constructed (legend.cpp).
    QString FCoverTitle;
    // The white box under the levels, for values beyond the last; a host
    // whose values never go there leaves it out.
    bool FShowBeyondBox = true;
    bool FCurvature = false;
    double FCurvFactor = 0.0;
    double FCurvDrop = 0.0;

    // Mouse zoom.
    bool FMouseZoom = true;
    bool FXZoomLock = false;
    bool FYZoomLock = false;
    bool FZooming = false;
    bool FXAxisDrag = false;
    bool FYAxisDrag = false;
    bool FDragRightTop = false;
    int FDragStartX = 0;
    int FDragStartY = 0;
    int FDragEndX = 0;
    int FDragEndY = 0;

    // Logarithmic x and y axes (logaxes.cpp); off draws as ever.
    bool FXLog = false;
    bool FYLog = false;

    // Optional interactions (interaction.cpp); off as constructed.
    bool FReadout = false;
    bool FWheelZoom = false;
    bool FPanDrag = false;
    bool FZoomHistory = false;

    // Device pixel ratio of the picture; 0 follows the screen (export.cpp).
    double FDeviceRatio = 0.0;

    // Paints begun (every Paint() entry counts, also one that draws nothing).
    int FPaintCount = 0;

signals:
    // The standard mouse events, raised after the panel's own handling.
    void OnMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void OnMouseMove(TShiftState shift, int x, int y);
    void OnMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void OnDblClick();
    // The view changed by the user (a zoom, pan, axis drag, double-click or
    // a step back), after the panel has been drawn again.
    void OnViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Mouse events feed MouseDown, MouseMove, MouseUp and DblClick (zoom.cpp).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void FreeCoverGrid();

    // After a zoom the picture is rebuilt at once; in the coverage view
    // that is the raster, through the host's hook when it has one (zoom.cpp).
    void ZoomRedraw();

    // Optional interactions (interaction.cpp).
    void RememberView();
    bool PanStarts(const QMouseEvent& event) const;
    void BeginPan(int x, int y, Qt::MouseButton button);
    void PanTo(int x, int y);
    void WheelZoom(const QWheelEvent& event);
    QStringList CurveReadout(int x, int y, QPoint& at, TColor& colour) const;
    QStringList CoverReadout(int x, int y, QPoint& at) const;
    qv::plot::ViewHistory FViewHistory;
    bool FPanning = false;
    bool FPanMoved = false; // the view has moved since the pan began
    Qt::MouseButton FPanButton = Qt::NoButton;
    int FPanStartX = 0, FPanStartY = 0;
    qv::plot::AxisMap FPanXMap, FPanYMap;
    bool FReadoutShown = false;
    QStringList FReadoutLines;
    QPoint FReadoutPoint;
    QRect FReadoutBox;
    TColor FReadoutColour = 0;
    QWidget* FReadoutOverlay = nullptr; // a child drawn over the picture, never into it

    // The drawing steps of one paint, each placing things by the frame of
    // that paint's scaling (painting.cpp builds it once); the public members
    // of the same names build the frame of the last scaling and forward.
    void DoAxis(const qv::plot::Frame& frame);
    void DrawLegend(const qv::plot::Frame& frame);
    void PlotDuctGraph(const qv::plot::Frame& frame);
    void PlotPolar(const qv::plot::Frame& frame);
    void PlotArray(const qv::plot::Frame& frame, const double* x, const double* y, int first, int last,
        int style, int width, TColor color);
    // Every visible curve of the x-y view, in slot order (painting.cpp).
    void PlotCurves(const qv::plot::Frame& frame);
    // A curve reduced to its polylines (painting.cpp), drawn with its pen.
    void DrawReducedCurve(
        const qv::plot::Frame& frame, const qv::ReducedCurve& curve, int style, int width, TColor color);
    // PlotArray on a canvas that keeps exact positions (SVG, PDF).
    void PlotArrayExact(const qv::plot::Frame& frame, const double* x, const double* y, int first, int last,
        int style, int width, TColor color);

    // The last CoverGraph found the raster beyond kMaxRasterBytes.
    bool FRasterTooLarge = false;

    // Owned storage behind FXData/FYData and FCoverData.
    std::unique_ptr<double[]> FXStore[kMaxGraphs];
    std::unique_ptr<double[]> FYStore[kMaxGraphs];
    std::unique_ptr<float*[]> FCoverTable;
    std::vector<std::unique_ptr<float[]>> FCoverColumnStore;

    // Logarithmic axes (logaxes.cpp): the ranges and scales
    // after the linear scaling, the ticks, the curves, the axis drag.
    bool LogLimitsDrawable() const;
    void ApplyLogScales();
    bool DrawLogAxes(const qv::plot::Frame& frame);
    void PlotArrayLog(const qv::plot::Frame& frame, const double* x, const double* y, int first, int last,
        int style, int width, TColor color);
    void WidenInLogarithm(bool xAxis, const std::function<void()>& widen);
    bool FLogAxisPass = false;

    // A blank picture for the panel's size at PictureRatio().
    QImage NewPicture() const;
    // Makes picture the panel's and gives the panel's own canvas the kind
    // the picture needs (exact pixels at ratio 1, a painter canvas above).
    void AdoptPicture(QImage picture);
    // Paint through a painter canvas on painter's device (SVG, PDF).
    void PaintOn(QPainter& painter);

    // Set only while a sized SavePicture draws; empty: the widget's size.
    QSize FRenderSize;
    QImage FPicture;
    std::unique_ptr<qv::Canvas> FCanvas;
    qv::Canvas* FPictureCanvas = nullptr; // the panel's own canvas on FPicture
    bool FPictureCanvasFine = false;      // ... and whether it is the painter canvas
};

namespace Graphpanel {
// Registers GraphPanel for the form designer on the palette page "Custom".
void Register();
} // namespace Graphpanel
