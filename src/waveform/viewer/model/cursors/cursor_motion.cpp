/*
 * Turns a request to move a cursor into a row, an abscissa and the values read there. The movers
 * get a CursorTrack from Of, which detaches the cursor if nothing can be read, and the track works
 * on the rows of one step. Its moves end in MoveTo, which writes position and values together so
 * that they cannot disagree. X-Y and Nyquist curves may pass one horizontal value several times,
 * so there a move walks along the rows from where the cursor was.
 */
#include "waveform/viewer/model/cursors/cursor_motion.h"

#include <numeric>

#include "waveform/data/interpolation.h"
#include "waveform/viewer/model/scales/extents.h"

namespace vorna {
namespace {

// The limit also ends a walk that meets a turning point short of its target, where it would go
// back and forth between two segments. A walk cut short can go on with the next move, from the row
// it reached.
constexpr int kLongestWalk = 200;

/// The step of a trace that a cursor is on.
class CursorTrack {
public:
    /// Nothing, and the cursor is detached, if there is no data under it.
    static std::optional<CursorTrack> Of(const PlotPane& pane, PlotCursor& cursor) {
        const RawDataset* dataset = pane.Data().Dataset();
        if (cursor.shown && cursor.traceIndex < pane.traces.size() && dataset &&
            dataset->RowCount() >= 2) {
            const TraceCurve* curve = pane.CurveOf(pane.traces[cursor.traceIndex]);
            if (curve) return CursorTrack(pane, cursor, *curve);
        }
        cursor.Detach();
        return std::nullopt;
    }

    std::size_t Step() const { return dataset_.CountStepsBefore(cursor_.sampleIndex); }
    bool IsWalked() const { return pane_.IsNyquist() || pane_.IsParametric(); }

    void MoveToAbscissa(double x) {
        x = XRange{X(rows_.first), X(rows_.end - 1)}.Clamp(x);
        // Several rows may share an abscissa. A cursor exactly on one of them stays there, where a
        // search might pick another.
        const bool onItsRow = x == X(cursor_.sampleIndex);
        MoveTo(onItsRow ? cursor_.sampleIndex : dataset_.FindRow(rows_, x), x);
    }

    void MoveToPlottedX(double x) {
        if (IsWalked()) return WalkTo(x);
        if (!pane_.ShowsEye()) return MoveToAbscissa(x);
        const double before = cursor_.abscissa - pane_.eye.delay;
        // The remainder lies within half a window of zero, so this is x in the period nearest to
        // the cursor. With a window of 10, a cursor 23 after the delay and x = 4, remainder(-19,
        // 10) is 1 and the cursor goes to 24.
        const double nearest = before + std::remainder(x - before, pane_.eye.Window());
        MoveToAbscissa(pane_.eye.delay + std::max(nearest, 0.0));
    }

    void MoveByRows(int count) {
        const bool axisRises = pane_.xAxis.low <= pane_.xAxis.high;
        // Counts follow the screen, but rows may run the other way: on a falling axis with
        // ascending data, +1 becomes one row back.
        if (!IsWalked() && dataset_.IsAxisAscending() != axisRises) count = -count;
        // From between two rows, one step back ends on the first of them.
        if (count == -1 && cursor_.abscissa != X(cursor_.sampleIndex)) count = 0;
        // At row 0 a count of -1 wraps to the largest size_t, which is -1 again as ptrdiff_t and
        // is clamped to the first row.
        const auto row =
            std::clamp<std::ptrdiff_t>(cursor_.sampleIndex + count, rows_.first, rows_.end - 1);
        MoveTo(row, X(row));
    }

    /// To the same column of the nearest visible step in a direction, if there is one.
    bool JumpToVisibleStep(int direction) {
        // Below step 0 the unsigned number wraps round, and so ends the search too.
        for (std::size_t step = Step() + direction; step < pane_.Data().StepCount();
             step += direction) {
            if (!pane_.IsStepVisible(step)) continue;
            const double plottedX = cursor_.plottedX;
            // The cursor is put on a row of the new step first, because MoveToAbscissa clamps and
            // searches in rows_ and compares with the cursor's row.
            rows_ = dataset_.StepRows(step);
            cursor_.sampleIndex = rows_.first;
            MoveToAbscissa(cursor_.abscissa);
            if (IsWalked()) WalkTo(plottedX);
            return true;
        }
        return false;
    }

private:
    CursorTrack(const PlotPane& pane, PlotCursor& cursor, const TraceCurve& curve)
        : pane_(pane), cursor_(cursor), curve_(curve), dataset_(*pane.Data().Dataset()) {
        // The index may stem from longer data. It must be valid before Step uses it to find the
        // rows.
        cursor.sampleIndex = std::min(cursor.sampleIndex, dataset_.RowCount() - 1);
        rows_ = dataset_.StepRows(Step());
    }

    double X(std::size_t row) const { return dataset_.AbscissaAt(row); }

    void MoveTo(std::size_t row, double x) {
        cursor_.sampleIndex = row;
        cursor_.abscissa = cursor_.plottedX = x;
        if (dataset_.IsComplex()) return ReadComplexValues();
        cursor_.value = curve_.At(row, x);
        if (const TraceCurve* horizontal = pane_.ParametricCurve()) {
            cursor_.plottedX = horizontal->At(row, x);
        }
    }

    void ReadComplexValues() {
        cursor_.realPart = Read(CurvePart::Real);
        cursor_.imaginaryPart = Read(CurvePart::Imaginary);
        cursor_.magnitude = Read(CurvePart::Magnitude);
        cursor_.phase = Read(CurvePart::Phase);
        cursor_.groupDelay = Read(CurvePart::GroupDelay);
        cursor_.value = Read(pane_.PartOnAxis(CursorAxis(pane_, cursor_)));
        if (!pane_.IsNyquist()) return;
        cursor_.plottedX = cursor_.realPart;
        cursor_.phase = std::remainder(cursor_.phase, 360);
    }

    double Read(CurvePart part) const {
        if (part == CurvePart::GroupDelay) return ReadGroupDelay();
        const Series& values = curve_.Values(part);
        const std::size_t row = cursor_.sampleIndex;
        // On the last row of a step both points are that row, so no value is taken from the next
        // step.
        const std::size_t next = std::min(row + 1, rows_.end - 1);
        return InterpolateLinear(X(row), values[row], X(next), values[next], cursor_.abscissa);
    }

    /// A delay belongs to the middle between two rows; this follows the line through the two
    /// middles nearest to the cursor.
    double ReadGroupDelay() const {
        if (rows_.size() < 2) return 0;
        const Series& delays = curve_.Values(CurvePart::GroupDelay);
        const auto middle = [this](std::size_t row) { return std::midpoint(X(row - 1), X(row)); };
        // delays[row] belongs between row - 1 and row, so the delay around the cursor is stored at
        // the row after sampleIndex.
        const std::size_t own = std::min(cursor_.sampleIndex + 1, rows_.end - 1);
        if (rows_.size() == 2) return delays[own];

        const double x = cursor_.abscissa;
        const bool nearerNext = std::abs(x - X(own)) <= std::abs(x - X(own - 1));
        // With rows at 0, 1, 2 and 3, a cursor at 1.2 uses the middles 0.5 and 1.5, and one at 1.8
        // uses 1.5 and 2.5. The clamp keeps both middles within the step.
        const std::size_t row =
            std::clamp(nearerNext ? own + 1 : own, rows_.first + 2, rows_.end - 1);
        return InterpolateLinear(middle(row - 1), delays[row - 1], middle(row), delays[row], x);
    }

    /// Walks downhill to where the curve has a horizontal value; else to the nearest row it meets.
    void WalkTo(double target) {
        if (rows_.size() < 2) return MoveTo(rows_.first, X(rows_.first));
        const Series& plotted = (pane_.IsNyquist() ? curve_ : *pane_.ParametricCurve()).Values();
        std::size_t row = std::min(cursor_.sampleIndex, rows_.end - 2);
        // A flat stretch gives the walk no direction, so it starts from the middle of the step
        // instead.
        if (!pane_.IsNyquist() && plotted[row] == plotted[row + 1] && plotted[row] != target) {
            row = std::midpoint(rows_.first, rows_.end - 2);
        }
        for (int walked = 0; walked < kLongestWalk; ++walked) {
            const double from = plotted[row];
            const double to = plotted[row + 1];
            if (XRange{from, to}.Clamp(target) == target) {
                const double x = InterpolateLinear(from, X(row), to, X(row + 1), target);
                // Keeps sampleIndex at or before the cursor. From 2 to 4 at abscissas 10 and 11,
                // target 3 gives 10.5 on the first row, and target 4 gives 11 on the second.
                return MoveTo(x == X(row + 1) ? row + 1 : row, x);
            }
            // From 3 to 5 with target 1 the way is back; from 5 to 3 it is onward. A flat pair is
            // crossed onward.
            const bool backwards = (to > from) == (target < from) && to != from;
            if (backwards ? row == rows_.first : row + 2 == rows_.end) break;
            row += backwards ? -1 : 1;
        }
        if (std::abs(plotted[row + 1] - target) < std::abs(plotted[row] - target)) ++row;
        MoveTo(row, X(row));
    }

    const PlotPane& pane_;
    PlotCursor& cursor_;
    const TraceCurve& curve_;
    const RawDataset& dataset_;
    RowRange rows_;
};

/// Takes a cursor off a hidden curve of a complex trace.
void SwitchCursorSide(const PlotPane& pane, PlotCursor& cursor) {
    if (pane.Data().IsComplex() && pane.IsAxisShown(0) != pane.IsAxisShown(1)) {
        cursor.onLeftAxis = pane.IsAxisShown(0);
    }
}

}  // namespace

std::size_t CursorAxis(const PlotPane& pane, const PlotCursor& cursor) {
    if (pane.Data().IsComplex()) return cursor.onLeftAxis || pane.IsNyquist() ? 0 : 1;
    return cursor.traceIndex < pane.traces.size() ? pane.traces[cursor.traceIndex].axisIndex : 0;
}

Point CursorPixel(const PlotPane& pane, const PlotCursor& cursor) {
    return {pane.FoldedXToPixel(cursor.plottedX),
            pane.YMap(CursorAxis(pane, cursor)).ToPixel(cursor.value)};
}

void MoveCursorToAbscissa(const PlotPane& pane, PlotCursor& cursor, double abscissa) {
    if (auto track = CursorTrack::Of(pane, cursor)) track->MoveToAbscissa(abscissa);
}

void MoveCursorToPlottedX(const PlotPane& pane, PlotCursor& cursor, double x) {
    if (auto track = CursorTrack::Of(pane, cursor)) track->MoveToPlottedX(x);
}

void PlaceCursorAtColumn(const PlotPane& pane, PlotCursor& cursor, int column) {
    const XRange limits{pane.xAxis.low, pane.xAxis.high};
    MoveCursorToPlottedX(pane, cursor, limits.Clamp(pane.XMap().ToValue(column)));
}

void StepCursor(const PlotPane& pane, PlotCursor& cursor, int count) {
    if (auto track = CursorTrack::Of(pane, cursor)) track->MoveByRows(count);
}

void JumpCursorVisibleStep(const PlotPane& pane, PlotCursor& cursor, int direction) {
    auto track = CursorTrack::Of(pane, cursor);
    if (!track) return;
    if (pane.ShowsEye()) {
        track->MoveToAbscissa(cursor.abscissa + direction * pane.eye.Window());
    } else {
        track->JumpToVisibleStep(direction);
    }
}

void MoveCursorToVisibleStep(const PlotPane& pane, PlotCursor& cursor) {
    auto track = CursorTrack::Of(pane, cursor);
    if (!track || pane.IsStepVisible(track->Step())) return;
    // A failed jump changes nothing, so the second one starts from the same step.
    if (!track->JumpToVisibleStep(-1) && !track->JumpToVisibleStep(1)) cursor.Detach();
}

void RefreshCursor(const PlotPane& pane, PlotCursor& cursor) {
    if (!cursor.shown) return;
    // Side and step are settled first, since the values depend on both. The move to the cursor's
    // own abscissa then reads the values again, even if the cursor stays where it is.
    SwitchCursorSide(pane, cursor);
    MoveCursorToVisibleStep(pane, cursor);
    MoveCursorToAbscissa(pane, cursor, cursor.abscissa);
    if (pane.IsNyquist()) return;

    const double x = pane.EyeFoldX(cursor.plottedX);
    const double inside = XRange{pane.xAxis.low, pane.xAxis.high}.Clamp(x);
    if (std::isfinite(x) && inside != x) MoveCursorToPlottedX(pane, cursor, inside);
}

}  // namespace vorna
