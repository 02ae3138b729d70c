/*
 * Decides which rows of a trace are drawn, and how many points go between them, before a tracer
 * turns them into lines. `DrawTrace` picks the vertical axes, `DrawOnAxis` splits the trace into
 * steps with a pen for each, and a `CurvePainter` draws one step. The painter chooses a path by
 * the kind of pane. A plain sweep is the most selective: it skips rows out of view, reduces
 * crowded ones to their extremes, and adds points where the curve bends on the screen.
 */
#include "waveform/viewer/drawing/trace_painter.h"

#include "settings/color_tables.h"
#include "waveform/data/interpolation.h"
#include "waveform/viewer/drawing/curve_tracer.h"
#include "waveform/viewer/drawing/plot_canvas.h"
#include "waveform/viewer/model/scales/extents.h"

namespace vorna {
namespace {

constexpr std::size_t kStepColorCount = 11;

/// How finely the line between two rows is followed where it is not straight on the screen.
struct Subdivision {
    double piecesPerPixel;
    int mostPieces;

    int Pieces(double pixels) const {
        // With 0.2 pieces per pixel, 30 pixels give 6 pieces, and from 50 pixels on the limit of
        // 10 holds. One piece means that no point is added between the rows.
        return std::clamp(RoundToInt(pixels * piecesPerPixel), 1, mostPieces);
    }
};

constexpr Subdivision kStraight{0, 1};
constexpr Subdivision kParabola{1, 10};
constexpr Subdivision kExpression{0.2, 10};
constexpr Subdivision kMagnitude{0.5, 50};

/// Where this many rows lie within this part of a pixel, only their extremes are drawn.
constexpr std::size_t kDenseRows = 16;
constexpr double kDensePixels = 0.25;

/// More lines than this are drawn as plain hairlines, which is many times faster.
constexpr std::size_t kMostSmoothLines = 50000;

/// Draws the part of a trace that belongs to one vertical axis.
class CurvePainter {
public:
    CurvePainter(const PlotCanvas& canvas, const PlotPane& pane, const TraceCurve& curve,
                 std::size_t axis, const QPen& pen)
        : pane_(pane),
          data_(*pane.Data().Dataset()),
          curve_(curve),
          axis_(axis),
          part_(pane.PartOnAxis(axis)),
          values_(curve.Values(part_)),
          xMap_(pane.XMap()),
          tracer_(canvas, pane, axis, pen) {}

    /// The rows lie in one step.
    void Draw(RowRange rows) {
        if (pane_.IsNyquist()) return DrawNyquist(rows);
        if (const TraceCurve* horizontal = pane_.ParametricCurve()) {
            return DrawParametric(*horizontal, rows);
        }
        // An eye diagram folds the abscissa, so rows beyond the axis limits still land in the plot
        // and must be kept.
        if (!pane_.ShowsEye()) rows = RowsInView(rows);
        if (part_ == CurvePart::GroupDelay) return DrawGroupDelay(rows);
        DrawSweep(rows);
    }

private:
    /// With the rows from which lines lead into the plot.
    RowRange RowsInView(RowRange rows) const {
        constexpr std::size_t kBeyond = 2;
        const RowRange inside = RowsBetween(data_, rows, pane_.xAxis.low, pane_.xAxis.high);
        // Adding before subtracting keeps the unsigned index from wrapping: if row 1 of a step
        // starting at 0 is the first inside, max(1, 2) - 2 gives 0.
        return {std::max(inside.first, rows.first + kBeyond) - kBeyond,
                std::min(inside.end + kBeyond, rows.end)};
    }

    double PixelOf(std::size_t row) const { return xMap_.ToPosition(data_.AbscissaAt(row)); }

    void DrawSweep(RowRange rows) {
        const bool skipsDenseRows = !pane_.ShowsEye();
        // The range must not be empty, since its first row is drawn before the end is tested.
        for (std::size_t row = rows.first;;) {
            tracer_.AddRow(data_.AbscissaAt(row), values_[row]);
            if (row + 1 >= rows.end) return;
            if (skipsDenseRows && row + kDenseRows < rows.end &&
                std::abs(PixelOf(row + kDenseRows) - PixelOf(row)) < kDensePixels) {
                // The returned row is drawn at the top of the loop, which joins the extremes to
                // what follows.
                row = AddExtremes({row, rows.end});
            } else {
                AddBetweenRows(row++);
            }
        }
    }

    /// Of the rows that crowd at the start of the range. Returns the last of them.
    std::size_t AddExtremes(RowRange rows) {
        // The abscissa may run towards the left on the screen, and the search has to look that
        // way.
        const double direction = PixelOf(rows.end - 1) < PixelOf(rows.first) ? -1 : 1;
        const double reach = xMap_.ToValue(PixelOf(rows.first) + direction * kDensePixels);
        // Going at least `kDenseRows` ahead guarantees progress even if the search stops early.
        // The caller has checked that this row exists.
        const std::size_t last = std::max(data_.FindRow(rows, reach), rows.first + kDenseRows);
        const ValueExtent extent = values_.Extent({rows.first, last});
        if (!extent.IsEmpty()) {
            // Both extremes share one abscissa and so form a vertical line, which keeps narrow
            // peaks visible.
            tracer_.AddRow(data_.AbscissaAt(rows.first), extent.low);
            tracer_.AddRow(data_.AbscissaAt(rows.first), extent.high);
        }
        return last;
    }

    Subdivision SubdivisionAfter(std::size_t row) const {
        if (data_.IsComplex()) {
            // A magnitude follows a bent line as soon as either axis isn't linear; other parts of
            // complex data are joined straight.
            const bool bent = !pane_.xAxis.IsLinear() || !pane_.yAxes[axis_].IsLinear();
            return part_ == CurvePart::Magnitude && bent ? kMagnitude : kStraight;
        }
        if (curve_.VariableIndex() == 0) return kExpression;
        const bool compressed =
            data_.HasAbsoluteAbscissa() && ParabolaMiddle(data_.Abscissae(), row);
        return compressed ? kParabola : kStraight;
    }

    void AddBetweenRows(std::size_t row) {
        const double from = data_.AbscissaAt(row);
        const double to = data_.AbscissaAt(row + 1);
        // A logarithmic axis has no place for zero or less, so there is no distance to divide.
        if (from <= 0 && !pane_.xAxis.IsLinear()) return;
        const int pieces = SubdivisionAfter(row).Pieces(std::abs(PixelOf(row + 1) - PixelOf(row)));
        // Both ends are left out because the caller adds the rows themselves: 6 pieces give 5
        // points.
        for (int piece = 1; piece < pieces; ++piece) {
            const double x = from + (to - from) * piece / pieces;
            tracer_.AddBetween(x, data_.IsComplex() ? InterpolateLinear(from, values_[row], to,
                                                                        values_[row + 1], x)
                                                    : curve_.At(row, x));
        }
    }

    /// A delay belongs to the middle between two frequencies.
    void DrawGroupDelay(RowRange rows) {
        // Starts at the second row, as each delay needs the row before it. The value stored at row
        // 1 is drawn between rows 0 and 1, so at 15 for abscissae 10 and 20.
        for (std::size_t row = rows.first + 1; row < rows.end; ++row) {
            tracer_.AddRow((data_.AbscissaAt(row - 1) + data_.AbscissaAt(row)) / 2, values_[row]);
        }
    }

    void DrawNyquist(RowRange rows) {
        const Series& realParts = curve_.Values(CurvePart::Real);
        for (std::size_t row = rows.first; row < rows.end; ++row) {
            tracer_.AddRow(realParts[row], values_[row]);
        }
    }

    void DrawParametric(const TraceCurve& horizontal, RowRange rows) {
        const Series& positions = horizontal.Values();
        for (std::size_t row = rows.first;; ++row) {
            tracer_.AddRow(positions[row], values_[row]);
            if (row + 1 >= rows.end) return;
            // Takes the distance in both directions, because a parametric curve can run
            // vertically.
            const int pieces = kExpression.Pieces(tracer_.PixelsBetween(
                {positions[row], values_[row]}, {positions[row + 1], values_[row + 1]}));
            for (int piece = 1; piece < pieces; ++piece) {
                const double x = std::lerp(data_.AbscissaAt(row), data_.AbscissaAt(row + 1),
                                           static_cast<double>(piece) / pieces);
                // Both curves are evaluated at the same abscissa, so the point lies on the curve
                // and not on the chord between the rows.
                tracer_.AddBetween(horizontal.At(row, x), curve_.At(row, x));
            }
        }
    }

    const PlotPane& pane_;
    const RawDataset& data_;
    const TraceCurve& curve_;
    std::size_t axis_;
    // Must stay declared before `values_`, which is initialized from it.
    CurvePart part_;
    const Series& values_;
    AxisMap xMap_;
    CurveTracer tracer_;
};

std::size_t MostLines(const PlotPane& pane) {
    const std::size_t rows = pane.Data().Dataset()->RowCount();
    if (pane.IsNyquist() || pane.IsParametric() || pane.ShowsEye()) return rows;
    const std::size_t width = std::abs(pane.layout.plotRect.x2 - pane.layout.plotRect.x1);
    // An upper estimate of two lines per pixel column and step. A plot 1000 wide with 30 steps
    // gives 60000, which calls for hairlines if there are that many rows.
    return std::min(rows, 2 * width * pane.Data().StepCount());
}

void DrawOnAxis(const PlotCanvas& canvas, const PlotPane& pane, const PlotTrace& trace,
                std::size_t axis, std::size_t firstRow) {
    const TraceCurve* curve = pane.CurveOf(trace);
    if (!curve || !pane.IsAxisShown(axis) || pane.yAxes[axis].IsDegenerate()) return;
    const RawDataset& data = *pane.Data().Dataset();
    const Qt::PenStyle style = data.IsComplex() && axis == 1 ? Qt::DotLine : Qt::SolidLine;
    const bool hairline = MostLines(pane) > kMostSmoothLines;

    for (RowRange rows : pane.VisibleSteps()) {
        // Counted before the range is trimmed, so rows added later keep the colour of their step.
        // With several traces each keeps its own colour in all steps.
        const std::size_t step = pane.traces.size() == 1 ? data.CountStepsBefore(rows.first) : 0;
        rows.first = std::max(rows.first, firstRow);
        if (rows.first >= rows.end) continue;
        const QColor color = canvas.PaletteColor(StepColor(trace.color.index, step));
        const QPen pen = hairline ? canvas.FinePen(color, style) : canvas.CurvePen(color, style);
        // A new painter for each step keeps the steps unconnected, and its end draws the lines
        // still pending.
        CurvePainter(canvas, pane, *curve, axis, pen).Draw(rows);
    }
}

}  // namespace

std::size_t StepColor(std::size_t first, std::size_t step) {
    constexpr std::size_t kFirst = WaveformColorTable::kFirstTrace;
    // Step 0 keeps the trace's own colour. Later steps go round the 11 trace colours: from offset
    // 9, step 3 gives (9 + 3) % 11 = 1.
    return step == 0 ? first : kFirst + (first - kFirst + step) % kStepColorCount;
}

void DrawTrace(const PlotCanvas& canvas, const PlotPane& pane, const PlotTrace& trace,
               std::size_t firstRow) {
    if (pane.xAxis.IsDegenerate()) return;
    if (pane.Data().IsComplex()) {
        // Complex data uses both vertical axes, whatever axis the trace is assigned to.
        for (const std::size_t axis : {0, 1}) DrawOnAxis(canvas, pane, trace, axis, firstRow);
    } else {
        DrawOnAxis(canvas, pane, trace, trace.axisIndex, firstRow);
    }
}

}  // namespace vorna
