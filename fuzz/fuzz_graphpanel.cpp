// The graph panel driven offscreen by a sequence of host calls decoded from
// the input: series operations with any indices and ranges (valid, empty,
// invalid, or the panel's own arrays passed back), data with gaps, NaN and
// infinities, every published property setter with any value, the host's
// public fields, coverage grids of any shape with any values, mouse gestures
// at any coordinates, the conversions, the clipboard copy and resizes, with
// a Paint after every step, and the picture saved as PNG, SVG or PDF (or
// under a name that is none of them).
//
// Properties (the run aborts when one breaks; ASan and UBSan catch faults
// and libFuzzer's -timeout catches unbounded work):
//  1. No call faults: nothing is read or written outside the panel's own
//     storage or the arrays the host passed.
//  2. The series store matches a small model of it after every step: the
//     number of series, each series' points (bit for bit), names, and the
//     pen style, width and colour of every slot.
//  3. The panel's picture is the panel's size (times its device pixel
//     ratio) after every Paint.
//  4. SavePicture writes a whole file, or throws std::runtime_error and
//     leaves nothing behind: the folder holds the file or nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <stdexcept>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "controls/graphpanel/graphpanel.h"
#include "fuzz/check.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Includes both zeros, the smallest subnormal, the largest finite doubles, infinities and NaN,
// which purely random bits would seldom hit.
const double kValues[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 10.0, 100.0, -100.0, 1e6, -1e6, 1e-300, 5e-324,
    1e300, -1e300, 1.7976931348623157e308, -1.7976931348623157e308, kInf, -kInf, kNaN, 3.0, 7.0, 0.1, 1e-9,
    2147483647.0, -2147483648.0, 4.0 / 3.0, 1e10, -1e10, 360.0, 90.0, -90.0};

const int kInts[] = {0, 1, -1, 2, 5, 9, 10, 11, 100, 199, 200, 201, 400, INT_MAX, INT_MIN, INT_MAX - 1,
    INT_MIN + 1, -1396356137, 1 << 22, -(1 << 22), 65535, 65536, 300, 236, 237, 249, 250};

double Value(FuzzedDataProvider& in)
{
    const std::uint8_t how = in.ConsumeIntegral<std::uint8_t>();
    if (how < 150)
        return kValues[how % std::size(kValues)];
    if (how < 230)
        return in.ConsumeFloatingPointInRange(-1000.0, 1000.0);
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Same scheme as Value: bytes 0..119 take a table entry (28 % 27 entries gives index 1, the value
// 1), 120..219 a number from -50 to 700, around the panel sizes used here, and the rest any int.
int AnyInt(FuzzedDataProvider& in)
{
    const std::uint8_t how = in.ConsumeIntegral<std::uint8_t>();
    if (how < 120)
        return kInts[how % std::size(kInts)];
    if (how < 220)
        return in.ConsumeIntegralInRange(-50, 700);
    return in.ConsumeIntegral<int>();
}

// clBtnFace is among the choices because the series calls read it as "keep the slot's colour", see
// SetPens.
TColor AnyColor(FuzzedDataProvider& in)
{
    static const TColor kColors[] = {qv::clBtnFace, 0, 0xFFFFFF, 0xFF, 0xFF0000, 0x80000005, 0xFFFFFFFF};
    const std::uint8_t how = in.ConsumeIntegral<std::uint8_t>();
    return how < 128 ? kColors[how % std::size(kColors)] : in.ConsumeIntegral<TColor>();
}

// A double as the float a host stores in a grid: beyond the float range it
// becomes an infinity, as the hardware conversion gives.
float ToFloat(double v)
{
    // Converting a double outside the float range is undefined in C++, so both ends are caught
    // before the cast: 1e300 becomes +infinity. NaN fails both comparisons and passes through the
    // cast as NaN.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax)
        return std::numeric_limits<float>::infinity();
    if (v < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// At most 40 bytes. The explicit length keeps embedded zero bytes, and malformed UTF-8 turns into
// replacement characters instead of failing.
QString AnyText(FuzzedDataProvider& in)
{
    const std::string bytes = in.ConsumeRandomLengthString(40);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What the host believes the store holds.
struct Slot {
    std::vector<double> X, Y;
    int Style = 0, Width = 0;
    TColor Color = 0;
    QString Name;
};

// Slots at or above Count keep their pens and names, as the panel's do, because a later AddGraph
// brings such a slot back into use with whatever it still holds.
struct StoreModel {
    int Count = 0;
    std::array<Slot, GraphPanel::kMaxGraphs> Slots;

    // Takes over the panel's starting pens and names, so the model needs no knowledge of their
    // defaults. Points are not read, so this fits only a panel that has no series yet.
    void Read(const GraphPanel& p)
    {
        Count = p.FGraphCount;
        for (int i = 0; i < GraphPanel::kMaxGraphs; ++i) {
            Slots[i].Style = p.FPenStyle[i];
            Slots[i].Width = p.FPenWidth[i];
            Slots[i].Color = p.FGraphColor[i];
            Slots[i].Name = p.FGraphName[i];
        }
    }
};

// A source range as a host passes it: pointers and first/last.
struct Source {
    double* X = nullptr;
    double* Y = nullptr;
    // Both ends are inclusive, so an empty range has Last == First - 1; the initial 0 and -1 are
    // one.
    int First = 0, Last = -1;
    std::vector<double> Xs, Ys; // copies of what the range holds
};

// The rule by which the model expects the panel to accept a source. First is tested before First -
// 1 is formed, which would overflow for INT_MIN, and INT_MAX is refused as an end because its
// point count or Last + 1 could not be held in an int. An empty range passes even with null
// arrays; a range with points needs both.
bool Valid(const Source& s)
{
    if (s.First < 0 || s.Last < s.First - 1 || s.Last == INT_MAX)
        return false;
    return s.Last < s.First || (s.X != nullptr && s.Y != nullptr);
}

struct Harness {
    std::unique_ptr<GraphPanel> Panel;
    StoreModel Model;
    // The host's own arrays; the panel copies from them.
    std::vector<double> HostX, HostY;
    // Points at the table AllocateCoverGraph returned last. The panel holds that storage, so it is
    // not freed here.
    float** Grid = nullptr;
    int GridColumns = 0, GridRows = 0;
};

// CoverZoomHook takes no arguments, so the running harness is reached through this pointer. It is
// set only while an input is being run.
Harness* g_current = nullptr;

// Redraws the coverage from within the panel's own zoom handling, so CoverGraph gets called while
// a mouse call is still on the stack.
void ZoomHook()
{
    if (g_current)
        g_current->Panel->CoverGraph();
}

// Kinds 0 to 2 give sources that Valid accepts, kinds 3 and 4 give ones it refuses, and kind 5
// passes a live series back. With no series to pass back, kind 5 builds host arrays and ends in
// the default case.
Source MakeSource(FuzzedDataProvider& in, Harness& h)
{
    Source s;
    const int kind = in.ConsumeIntegralInRange(0, 5);
    if (kind == 5 && h.Model.Count > 0) {
        // The panel's own arrays passed back, as a host shortening a series does.
        const int slot = in.ConsumeIntegralInRange(0, h.Model.Count - 1);
        const int n = static_cast<int>(h.Model.Slots[slot].X.size());
        s.X = h.Panel->FXData[slot];
        s.Y = h.Panel->FYData[slot];
        if (n == 0) {
            s.First = 0;
            s.Last = -1;
        } else {
            s.First = in.ConsumeIntegralInRange(0, n - 1);
            // The lower bound First - 1 admits the empty range. With n = 5 and First = 2, Last
            // lies in 1..4, and 1 means no points.
            s.Last = in.ConsumeIntegralInRange(s.First - 1, n - 1);
        }
    } else {
        const int n = in.ConsumeIntegralInRange(0, 48);
        // Refilling can move or overwrite arrays that earlier series were made from. CheckStore
        // would then find wrong points in a panel that had kept pointers to them.
        h.HostX.assign(static_cast<std::size_t>(n), 0.0);
        h.HostY.assign(static_cast<std::size_t>(n), 0.0);
        const bool ramp = in.ConsumeBool();
        for (int i = 0; i < n; ++i) {
            h.HostX[i] = ramp ? i * 0.25 : Value(in);
            h.HostY[i] = Value(in);
        }
        // With n = 0 the pointer may be null or whatever data() gives for an empty vector; with
        // points it always refers to real elements.
        s.X = n ? h.HostX.data() : (in.ConsumeBool() ? nullptr : h.HostX.data());
        s.Y = n ? h.HostY.data() : (in.ConsumeBool() ? nullptr : h.HostY.data());
        switch (kind) {
        case 0:
        case 1: // a range inside the arrays
            if (n == 0) {
                s.First = in.ConsumeIntegralInRange(0, 3);
                s.Last = s.First - 1;
            } else {
                s.First = in.ConsumeIntegralInRange(0, n - 1);
                s.Last = in.ConsumeIntegralInRange(s.First - 1, n - 1);
            }
            break;
        case 2: // empty, anywhere, perhaps without arrays
            // First can be as large as INT_MAX here, so a panel that formed an address from it
            // before noticing the range is empty would go astray.
            s.First = std::max(AnyInt(in), 0);
            s.Last = s.First - 1;
            if (in.ConsumeBool())
                s.X = nullptr;
            break;
        case 3: // a start before the arrays
            s.First = std::min(AnyInt(in), -1);
            s.Last = AnyInt(in);
            break;
        default: // an end before the start, or at the end of the int range
            s.First = in.ConsumeIntegralInRange(0, std::max(n, 1) + 2);
            s.Last = in.ConsumeBool() ? INT_MAX : s.First - 2 - in.ConsumeIntegralInRange(0, 5);
            // First may lie past the arrays: with n = 5 and First = 7, Last can come out as 5,
            // beyond the last element 4. It is then set to -2, which is still below First - 1 and
            // so still refused.
            if (s.Last > n - 1 && s.Last != INT_MAX)
                s.Last = -2;
            break;
        }
        if (s.Last >= s.First && (s.X == nullptr || s.Y == nullptr) && in.ConsumeBool())
            s.X = s.Y = nullptr; // points promised, no arrays given
    }
    // The copies are taken before the call under test, because a source of kind 5 points into
    // storage that the call may rewrite or release. Valid comes first, so no address is formed
    // from a refused range.
    if (Valid(s) && s.Last >= s.First) {
        s.Xs.assign(s.X + s.First, s.X + s.Last + 1);
        s.Ys.assign(s.Y + s.First, s.Y + s.Last + 1);
    }
    return s;
}

// Mirrors the "leave as it is" arguments: -1 for style and width, clBtnFace for the colour. Other
// values are stored unchanged, even ones that name no real pen style, and CheckStore expects the
// panel to store them so too.
void SetPens(Slot& slot, int style, int width, TColor color)
{
    if (style != -1)
        slot.Style = style;
    if (width != -1)
        slot.Width = width;
    if (color != qv::clBtnFace)
        slot.Color = color;
}

// Half the draws stay in -1..6, so that the "keep" value and small style numbers come up often;
// the others are any integer.
int PenStyle(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 6) : AnyInt(in);
}

int PenWidth(FuzzedDataProvider& in)
{
    return in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 8) : AnyInt(in);
}

// Each case decodes its arguments, calls the panel, and then applies the expected effect to the
// model by the model's own rules, never by looking at what the panel did. Refused calls must leave
// the model untouched, pens included.
void SeriesOp(FuzzedDataProvider& in, Harness& h, int op)
{
    GraphPanel& p = *h.Panel;
    StoreModel& m = h.Model;
    switch (op) {
    case 0: { // AddGraph
        Source s = MakeSource(in, h);
        const int style = PenStyle(in), width = PenWidth(in);
        const TColor color = AnyColor(in);
        p.AddGraph(s.X, s.Y, s.First, s.Last, style, width, color);
        // A full store or a refused source changes nothing. The new series takes the slot at Count
        // and inherits the pens and name left there, except for the pens given.
        if (m.Count < GraphPanel::kMaxGraphs && Valid(s)) {
            Slot& slot = m.Slots[m.Count++];
            slot.X = s.Xs, slot.Y = s.Ys;
            SetPens(slot, style, width, color);
        }
        break;
    }
    case 1: { // UpdateGraph
        const int index = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 11) : AnyInt(in);
        Source s = MakeSource(in, h);
        const int style = PenStyle(in), width = PenWidth(in);
        const TColor color = AnyColor(in);
        p.UpdateGraph(index, s.X, s.Y, s.First, s.Last, style, width, color);
        if (index >= 0 && Valid(s)) {
            // An index past the end appends instead of leaving a gap: with 3 series, index 7 fills
            // slot 3 and Count becomes 4. In a full store it becomes -1 and the call has no
            // effect.
            int i = index;
            if (i > m.Count - 1)
                i = m.Count < GraphPanel::kMaxGraphs ? m.Count++ : -1;
            if (i >= 0) {
                m.Slots[i].X = s.Xs, m.Slots[i].Y = s.Ys;
                SetPens(m.Slots[i], style, width, color);
            }
        }
        break;
    }
    case 2: { // UpdateGraphOnly
        const int index = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 11) : AnyInt(in);
        Source s = MakeSource(in, h);
        p.UpdateGraphOnly(index, s.X, s.Y, s.First, s.Last);
        // Unlike UpdateGraph this neither appends nor touches the pens.
        if (index >= 0 && index < m.Count && Valid(s))
            m.Slots[index].X = s.Xs, m.Slots[index].Y = s.Ys;
        break;
    }
    case 3: { // DelGraph: later series move down with their data and name
        const int index = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 11) : AnyInt(in);
        p.DelGraph(index);
        if (index >= 0 && index < m.Count) {
            // Pens belong to the slot and do not move. Names A, B, C with index 0 deleted become
            // B, C, C with Count 2; the last C is unseen until a new series takes slot 2, and must
            // then still be there.
            for (int j = index; j < m.Count - 1; ++j) {
                m.Slots[j].X = m.Slots[j + 1].X;
                m.Slots[j].Y = m.Slots[j + 1].Y;
                m.Slots[j].Name = m.Slots[j + 1].Name;
            }
            m.Count -= 1;
        }
        break;
    }
    case 4: { // ResetGraph: the dependent coordinate becomes 0
        const int index = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 11) : AnyInt(in);
        p.ResetGraph(index);
        if (index >= 0 && index < m.Count) {
            // With FYIndependent set, Y is the independent coordinate and X is cleared. The flag
            // is read from the panel because FieldOp may have changed it in an earlier step.
            auto& dependent = p.FYIndependent ? m.Slots[index].X : m.Slots[index].Y;
            std::fill(dependent.begin(), dependent.end(), 0.0);
        }
        break;
    }
    default:
        p.DelAllGraphs();
        // Only the count drops; pens and names stay in the slots for the series added next.
        m.Count = 0;
        break;
    }
}

// Setters get values in any order and without regard to each other, so a minimum above its maximum
// or a NaN tick step can stand when the next Paint runs.
void PropertyOp(FuzzedDataProvider& in, GraphPanel& p)
{
    switch (in.ConsumeIntegralInRange(0, 14)) {
    case 0: p.SetColor(AnyColor(in)); break;
    case 1: p.SetCaption(AnyText(in)); break;
    case 2: p.SetGrid(in.ConsumeBool()); break;
    case 3: p.SetXAutoTic(in.ConsumeBool()); break;
    case 4: p.SetXAutoScal(in.ConsumeBool()); break;
    case 5: p.SetXMax(Value(in)); break;
    case 6: p.SetXMin(Value(in)); break;
    case 7: p.SetDX(Value(in)); break;
    case 8: p.SetXLabel(AnyText(in)); break;
    case 9: p.SetYAutoTic(in.ConsumeBool()); break;
    case 10: p.SetYAutoScal(in.ConsumeBool()); break;
    case 11: p.SetYMax(Value(in)); break;
    case 12: p.SetYMin(Value(in)); break;
    case 13: p.SetDY(Value(in)); break;
    default: p.SetYLabel(AnyText(in)); break;
    }
}

// The public fields a host sets directly.
void FieldOp(FuzzedDataProvider& in, Harness& h)
{
    GraphPanel& p = *h.Panel;
    switch (in.ConsumeIntegralInRange(0, 28)) {
    case 0: p.FYIndependent = in.ConsumeBool(); break;
    case 1: p.FXNumbers = in.ConsumeBool(); break;
    case 2: p.FYNumbers = in.ConsumeBool(); break;
    case 3: p.FXSnapToTick = in.ConsumeBool(); break;
    case 4: p.FYSnapToTick = in.ConsumeBool(); break;
    case 5: p.FEqualAspect = in.ConsumeBool(); break;
    // Kept at 1 or more, so a spacing of zero or less is not tried.
    case 6: p.FMinTickSpacing = in.ConsumeIntegralInRange(1, 300); break;
    case 7: p.FAutoMargins = in.ConsumeBool(); break;
    case 8: p.FFixedTopMargin = in.ConsumeIntegralInRange(0, 400); break;
    case 9:
        p.FLockPlotWidth = in.ConsumeBool();
        p.FLockedPlotWidth = in.ConsumeIntegralInRange(0, 1000);
        break;
    case 10:
        p.FLockPlotHeight = in.ConsumeBool();
        p.FLockedPlotHeight = in.ConsumeIntegralInRange(0, 1000);
        break;
    case 11: p.FXReversed = in.ConsumeBool(); break;
    case 12: p.FYReversed = in.ConsumeBool(); break;
    case 13: p.FShowLegend = in.ConsumeBool(); break;
    case 14: {
        const int slot = in.ConsumeIntegralInRange(0, GraphPanel::kMaxGraphs - 1);
        p.FGraphName[slot] = AnyText(in);
        // The name is written past the panel's methods, so the model has to be told. The slot may
        // lie above Count, where the difference would show only once a series takes it.
        h.Model.Slots[slot].Name = p.FGraphName[slot];
        break;
    }
    case 15:
        p.FGraphVisible[in.ConsumeIntegralInRange(0, GraphPanel::kMaxGraphs - 1)] = in.ConsumeBool();
        break;
    case 16: p.FEraseBackground = in.ConsumeBool(); break;
    case 17:
        p.FPolar = in.ConsumeBool();
        p.FPolarFloor = Value(in);
        p.FPolarCenter = Value(in);
        p.FPolarMirror = in.ConsumeBool();
        break;
    case 18: p.FDuctMode = in.ConsumeBool(); break;
    case 19:
        p.FShowMarker = in.ConsumeBool();
        p.FMarkerX = Value(in);
        p.FMarkerY = Value(in);
        break;
    case 20: p.FCoverMode = in.ConsumeBool(); break;
    case 21:
        p.FCoverXMin = Value(in);
        p.FCoverXMax = Value(in);
        p.FCoverYMin = Value(in);
        p.FCoverYMax = Value(in);
        break;
    case 22: {
        // The count may be negative or far above kLevelSlots, while the loop below fills exactly
        // the slots that exist. Levels mix a regular ladder, such as 100, 110, 120 for start 100
        // and step 10, with arbitrary values, so they need not be in order.
        p.FLevelCount = AnyInt(in);
        const double start = Value(in), step = Value(in);
        for (int k = 0; k < GraphPanel::kLevelSlots; ++k)
            p.FLevel[k] = in.ConsumeBool() ? Value(in) : start + k * step;
        p.FLevelsDescending = in.ConsumeBool();
        break;
    }
    case 23:
        p.FLevelColor[in.ConsumeIntegralInRange(0, GraphPanel::kLevelColors - 1)]
            = in.ConsumeIntegral<std::uint8_t>();
        p.FPalette[in.ConsumeIntegral<std::uint8_t>()] = AnyColor(in);
        break;
    case 24: p.FCoverQuantity = AnyInt(in); break;
    case 25:
        p.FCurvature = in.ConsumeBool();
        p.FCurvFactor = Value(in);
        p.FCurvDrop = Value(in);
        break;
    case 26:
        p.FMouseZoom = in.ConsumeBool();
        p.FXZoomLock = in.ConsumeBool();
        p.FYZoomLock = in.ConsumeBool();
        break;
    // The second choice can give zero, negative, infinite or NaN ratios.
    case 27: p.FDeviceRatio = in.ConsumeBool() ? in.ConsumeFloatingPointInRange(0.0, 3.0) : Value(in); break;
    // The hook belongs to the unit and not to the panel, so it outlives this step and is cleared
    // around each run.
    default: CoverZoomHook = in.ConsumeBool() ? ZoomHook : nullptr; break;
    }
}

QTemporaryDir* g_pictures = nullptr;

// The folder is empty before and after each call: a saved picture is checked and removed, and a
// failed save must leave no file. That is why a plain count of one is enough. Only
// std::runtime_error counts as a failed save; another exception leaves this function and ends the
// run.
void SaveOp(FuzzedDataProvider& in, GraphPanel& p)
{
    static const char* const kNames[] = {
        "picture.png", "picture.svg", "picture.pdf", "picture.txt", "picture", "no/such/folder/picture.png"};
    const QString name = kNames[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)];
    const QString path = g_pictures->filePath(name);
    bool saved = false;
    try {
        p.SavePicture(path);
        saved = true;
    } catch (const std::runtime_error&) {}
    const QStringList left = QDir(g_pictures->path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    if (saved) {
        FUZZ_REQUIRE(left.size() == 1 && QFileInfo(path).size() > 0, "SavePicture(%s) left %lld files",
            qPrintable(name), static_cast<long long>(left.size()));
        QFile::remove(path);
    } else {
        FUZZ_REQUIRE(left.isEmpty(), "a failed SavePicture(%s) left %s behind", qPrintable(name),
            qPrintable(left.join(' ')));
    }
}

// Half the steps install a new grid, the others redraw the one already held, or none, under
// settings changed since.
void CoverageOp(FuzzedDataProvider& in, Harness& h)
{
    GraphPanel& p = *h.Panel;
    if (in.ConsumeBool()) {
        int columns = in.ConsumeIntegralInRange(-3, 160);
        int rows = in.ConsumeIntegralInRange(-3, 160);
        // One grid in eight or so has up to 3 x 20000 cells, more than the 160 x 160 of the usual
        // shapes, with far more rows than any panel here has pixels.
        if (in.ConsumeIntegralInRange(0, 7) == 0) { // long and thin
            columns = in.ConsumeIntegralInRange(0, 3);
            rows = in.ConsumeIntegralInRange(0, 20000);
        }
        h.Grid = p.AllocateCoverGraph(columns, rows);
        h.GridColumns = columns, h.GridRows = rows;
        // The cells form a sloping plane, column first in the index, and up to six of them are
        // then overwritten with odd values. Zero or negative sizes make the loops run no times.
        const double base = Value(in), dx = Value(in), dy = Value(in);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                h.Grid[c][r] = ToFloat(base + c * dx + r * dy);
        // The size tests also protect the draws inside, since ConsumeIntegralInRange aborts when
        // its upper bound is below its lower one.
        for (int k = in.ConsumeIntegralInRange(0, 6); k > 0 && columns > 0 && rows > 0; --k) {
            const int c = in.ConsumeIntegralInRange(0, columns - 1),
                      r = in.ConsumeIntegralInRange(0, rows - 1);
            h.Grid[c][r] = ToFloat(Value(in));
        }
        FUZZ_REQUIRE(p.FCoverData == h.Grid, "AllocateCoverGraph returned a table the panel does not hold");
    }
    p.CoverGraph();
}

TMouseButton Button(FuzzedDataProvider& in)
{
    static const TMouseButton kButtons[] = {mbLeft, mbRight, mbMiddle};
    return kButtons[in.ConsumeIntegralInRange(0, 2)];
}

// Each step is one event with no regard to the last, so a release may come without a press, and a
// drag may be interrupted by a resize, a new grid or a deleted series.
void MouseOp(FuzzedDataProvider& in, GraphPanel& p)
{
    const TShiftState shift = in.ConsumeIntegral<std::uint8_t>() & 0x7F;
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        // The coordinates are drawn in separate declarators, which run left to right. As two
        // arguments of one call their order would be unspecified, and a saved input might replay
        // differently under another compiler.
        const int x = AnyInt(in), y = AnyInt(in);
        p.MouseDown(Button(in), shift, x, y);
        break;
    }
    case 1: {
        const int x = AnyInt(in), y = AnyInt(in);
        p.MouseMove(shift, x, y);
        break;
    }
    case 2: {
        const int x = AnyInt(in), y = AnyInt(in);
        p.MouseUp(Button(in), shift, x, y);
        break;
    }
    default: p.DblClick(); break;
    }
}

// Results are not compared with anything; the calls only have to return without a fault, whatever
// the axis ranges are at the time.
void ConversionOp(FuzzedDataProvider& in, GraphPanel& p)
{
    // Being volatile, it keeps the compiler from dropping a conversion whose result is unused.
    volatile double sink = 0;
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: sink = p.ToGraphX(Value(in)) + p.ToGraphY(Value(in)); break;
    case 1: sink = p.ToDataX(AnyInt(in)); break;
    case 2: sink = p.ToDataY(AnyInt(in)); break;
    case 3: {
        const int x = AnyInt(in), y = AnyInt(in);
        sink = p.ToDataYCurv(x, y);
        break;
    }
    case 4: {
        const double range = Value(in);
        sink = p.TickMark(range, AnyInt(in));
        break;
    }
    default: {
        // PlotArray straight from the host, over its own arrays.
        const int n = in.ConsumeIntegralInRange(1, 32);
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i)
            x[i] = Value(in), y[i] = Value(in);
        const int first = in.ConsumeIntegralInRange(0, n - 1);
        // May be first - 1, an empty range. PlotArray draws without storing a series, so the model
        // does not change.
        const int last = in.ConsumeIntegralInRange(first - 1, n - 1);
        const int style = PenStyle(in), width = PenWidth(in);
        p.PlotArray(x.data(), y.data(), first, last, style, width, AnyColor(in));
        break;
    }
    }
    (void)sink;
}

// Pens are compared for every slot, but names and points only below Count, where they belong to a
// series.
void CheckStore(const Harness& h, int step)
{
    const GraphPanel& p = *h.Panel;
    const StoreModel& m = h.Model;
    FUZZ_REQUIRE(
        p.FGraphCount == m.Count, "step %d: %d series, the model has %d", step, p.FGraphCount, m.Count);
    for (int i = 0; i < GraphPanel::kMaxGraphs; ++i) {
        const Slot& s = m.Slots[i];
        FUZZ_REQUIRE(p.FPenStyle[i] == s.Style && p.FPenWidth[i] == s.Width && p.FGraphColor[i] == s.Color,
            "step %d: slot %d pen %d/%d/%#x, the model has %d/%d/%#x", step, i, p.FPenStyle[i],
            p.FPenWidth[i], p.FGraphColor[i], s.Style, s.Width, s.Color);
        if (i >= m.Count)
            continue;
        // The panel stores the index of the last point, so an empty series must show -1. Its
        // arrays are not looked at, since they may be null.
        const int n = static_cast<int>(s.X.size());
        FUZZ_REQUIRE(p.FLastIndex[i] == n - 1, "step %d: series %d ends at %d, the model at %d", step, i,
            p.FLastIndex[i], n - 1);
        FUZZ_REQUIRE(p.FGraphName[i] == s.Name, "step %d: series %d has another name", step, i);
        if (n == 0)
            continue;
        FUZZ_REQUIRE(
            p.FXData[i] != nullptr && p.FYData[i] != nullptr, "step %d: series %d lost its arrays", step, i);
        // Bytes are compared rather than values, because NaN is unequal to itself and 0.0 equals
        // -0.0; this way a NaN must arrive unchanged and a lost sign is noticed.
        FUZZ_REQUIRE(std::memcmp(p.FXData[i], s.X.data(), n * sizeof(double)) == 0
                && std::memcmp(p.FYData[i], s.Y.data(), n * sizeof(double)) == 0,
            "step %d: series %d holds other points", step, i);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must be set before the QApplication is made, which chooses its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because one application and one picture folder serve all inputs of the process.
    static QApplication app(*argc, *argv);
    static QTemporaryDir pictures;
    g_pictures = &pictures;
    return 0;
}

// Runs one input as up to 32 steps on a fresh panel, so that a failure depends on this input
// alone. The step limit bounds the time of a long input. Of the 16 operation numbers six go to the
// series store, whose model is the strictest check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    Harness h;
    h.Panel = std::make_unique<GraphPanel>();
    h.Panel->resize(in.ConsumeIntegralInRange(0, 280), in.ConsumeIntegralInRange(0, 210));
    // Has to happen before the first step, while the store is still as the constructor left it.
    h.Model.Read(*h.Panel);
    g_current = &h;
    CoverZoomHook = nullptr;
    for (int step = 0; in.remaining_bytes() > 0 && step < 32; ++step) {
        GraphPanel& p = *h.Panel;
        const int op = in.ConsumeIntegralInRange(0, 15);
        if (op <= 5)
            SeriesOp(in, h, op);
        else if (op <= 7)
            PropertyOp(in, p);
        else if (op <= 9)
            FieldOp(in, h);
        else if (op == 10)
            CoverageOp(in, h);
        else if (op <= 12)
            MouseOp(in, p);
        else if (op == 13)
            ConversionOp(in, p);
        else if (op == 14)
            in.ConsumeBool() ? p.CopyToClip() : SaveOp(in, p);
        else
            p.resize(in.ConsumeIntegralInRange(0, 280), in.ConsumeIntegralInRange(0, 210));
        // Painting after every step makes a bad state show at the step that caused it, before a
        // later call can hide it.
        p.Paint();
        CheckStore(h, step);
        // (A picture cannot be 0 pixels wide or high: then it is empty.)
        const bool emptyPanel = p.width() <= 0 || p.height() <= 0;
        const double ratio = p.PictureRatio();
        // At ratio 1 the sizes must agree exactly. Otherwise one pixel of rounding is allowed: 101
        // wide at ratio 1.25 is 126.25, so 126 and 127 both pass.
        const bool sized = ratio == 1.0 ? p.Picture().size() == p.size()
                                        : std::abs(p.Picture().width() - p.width() * ratio) <= 1.0
                && std::abs(p.Picture().height() - p.height() * ratio) <= 1.0;
        // While FNoPaint is set the picture is not held to the current size. A panel with no width
        // or height must have a null picture.
        if (!p.FNoPaint)
            FUZZ_REQUIRE(emptyPanel ? p.Picture().isNull() : sized,
                "step %d: a %dx%d picture on a %dx%d panel", step, p.Picture().width(), p.Picture().height(),
                p.width(), p.height());
    }
    // The harness is destroyed on return, so neither the pointer nor the hook may still lead to
    // it.
    g_current = nullptr;
    CoverZoomHook = nullptr;
    return 0;
}
