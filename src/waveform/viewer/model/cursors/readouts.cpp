/*
 * Turns the two cursors of a window into texts. FindReading pairs a shown cursor with its pane,
 * and the row functions format the values already stored in its record, so the cursors must be up
 * to date before a readout is made. Differences and ratios are computed from those numbers, not
 * from the texts. The printed lines reuse the same readouts and take an empty trace name as the
 * sign of a missing cursor.
 */
#include "waveform/viewer/model/cursors/readouts.h"

#include <fmt/printf.h>

#include "base/encoding.h"
#include "waveform/viewer/model/cursors/cursor_motion.h"

namespace vorna {
namespace {

using Choice = ComplexReadout::Choice;

// A view of one character without a terminating zero, so its data must not be used as a C string.
constexpr std::string_view kDegrees{&kDegreeSign, 1};

/// A shown cursor with its pane.
struct Reading {
    // Both refer into the plot, so a reading is valid only while the panes and their records stay
    // in place.
    const PlotPane& pane;
    const PlotCursor& cursor;

    // Needs a valid trace index. CursorTrack::Of upholds this by detaching a cursor whose trace is
    // gone.
    const std::string& TraceName() const { return pane.traces[cursor.traceIndex].text; }
    const std::string& XUnit() const { return pane.xAxis.unitText; }
    const std::string& YUnit() const { return pane.yAxes[CursorAxis(pane, cursor)].unitText; }
    // In an eye diagram time counts from the delay: with a delay of 2, a cursor at 7 reads 5. It
    // is not folded, so it may exceed one window.
    double X() const { return cursor.plottedX - (pane.ShowsEye() ? pane.eye.delay : 0); }

    std::string Format(double value, std::string_view unit) const {
        return FormatValueWithSuffix(value, unit, pane.Data().options.notation);
    }
};

std::optional<Reading> FindReading(const PlotModel& plot, std::size_t cursor) {
    const PlotPane* pane = plot.FindEnabledCursor(cursor);
    if (!pane || !plot.Data().Dataset()) return std::nullopt;
    return Reading{*pane, pane->cursors[cursor]};
}

RealReadout::Row RealRow(const Reading& reading) {
    return {reading.TraceName(), reading.Format(reading.X(), reading.XUnit()),
            reading.Format(reading.cursor.value, reading.YUnit())};
}

void AddDifference(RealReadout& readout, const Reading& first, const Reading& second) {
    const double dx = second.X() - first.X();
    const double dy = second.cursor.value - first.cursor.value;
    // A difference has a unit only if both cursors share it; otherwise the bare number is shown.
    readout.difference.horizontal =
        first.Format(dx, EqualsNoCase(first.XUnit(), second.XUnit()) ? first.XUnit() : "");
    readout.difference.vertical =
        first.Format(dy, first.YUnit() == second.YUnit() ? first.YUnit() : "");
    // At equal positions slope and frequency keep their kNotApplicable texts, which avoids a
    // division by zero. For dx = 0.002 and dy = 4 the slope is 2000 and the frequency 500 Hz,
    // whichever cursor is on the left.
    if (dx == 0) return;
    readout.slope = fmt::sprintf("%g", dy / dx);
    readout.frequency = first.Format(std::abs(1 / dx), "Hz");
}

Choice ChoiceOf(const Reading& reading) {
    // CursorAxis gives 0 for Nyquist too, and for the real part in a Cartesian pane, so both count
    // as Magnitude here.
    if (CursorAxis(reading.pane, reading.cursor) == 0) return Choice::Magnitude;
    return reading.pane.PartOnAxis(1) == CurvePart::GroupDelay ? Choice::GroupDelay : Choice::Phase;
}

ComplexReadout::Row ComplexRow(const Reading& reading) {
    const auto& [pane, cursor] = reading;
    // The frequency comes from the abscissa, because plottedX holds the real part in a Nyquist
    // pane.
    ComplexReadout::Row row{.traceName = reading.TraceName(),
                            .frequency = reading.Format(cursor.abscissa, "Hz"),
                            .representation = pane.representation,
                            .choice = ChoiceOf(reading)};
    const PlotAxis& left = pane.yAxes[0];
    // The magnitude and phase fields carry the real and imaginary parts here, and the group delay
    // stays not applicable.
    if (pane.IsCartesian()) {
        row.magnitude = reading.Format(cursor.realPart, left.unitText);
        row.phase = reading.Format(cursor.imaginaryPart, pane.yAxes[1].unitText);
        row.available = {pane.showReal, pane.showImaginary, false};
        return row;
    }
    // The record holds the plain magnitude, so it is converted here when the axis shows decibels.
    row.magnitude = reading.Format(
        left.mode == AxisMode::Decibel ? DecibelsOf(cursor.magnitude) : cursor.magnitude,
        pane.IsNyquist() ? reading.XUnit() : left.unitText);
    row.phase = reading.Format(cursor.phase, kDegrees);
    row.groupDelay = reading.Format(cursor.groupDelay, "s");
    row.available = {pane.showMagnitude, pane.showPhase, pane.showGroupDelay};
    return row;
}

ComplexReadout::Row RatioRow(const Reading& first, const Reading& second) {
    const PlotCursor& from = first.cursor;
    const PlotCursor& to = second.cursor;
    const double gain = to.magnitude / from.magnitude;
    // Takes the shorter way round: from 170 to -170 degrees is a turn of 20, not -340.
    const double turn = std::remainder(to.phase - from.phase, 360);

    ComplexReadout::Row row;
    row.representation = first.pane.representation;
    row.frequency = first.Format(to.abscissa - from.abscissa, "Hz");
    // The ratio is itself a complex number, given here by its real and imaginary parts: a gain of
    // 2 with a turn of 90 degrees gives about 0 and 2.
    if (first.pane.IsCartesian()) {
        row.magnitude = first.Format(gain * std::cos(turn / kDegreesPerRadian), "");
        row.phase = first.Format(gain * std::sin(turn / kDegreesPerRadian), "");
        return row;
    }
    row.magnitude = first.pane.yAxes[0].IsLinear() ? first.Format(gain, "")
                                                   : first.Format(DecibelsOf(gain), "dB");
    row.phase = first.Format(turn, kDegrees);
    row.groupDelay = first.Format(to.groupDelay - from.groupDelay, "s");
    return row;
}

std::vector<std::string> PrintedLines(const RealReadout& readout) {
    std::vector<std::string> lines;
    for (const RealReadout::Row& row : readout.cursors) {
        if (row.traceName.empty()) continue;
        lines.push_back(fmt::sprintf("%s: (%s,%s)", row.traceName, row.horizontal, row.vertical));
    }
    if (lines.size() == kCursorCount) {
        const RealReadout::Row& delta = readout.difference;
        lines.push_back(fmt::sprintf("delta: (%s,%s)", delta.horizontal, delta.vertical));
    }
    return lines;
}

std::string PrintedLine(const ComplexReadout::Row& row) {
    if (row.representation == Representation::Nyquist) {
        return fmt::sprintf("%s: (%s;%s,%s)", row.traceName, row.frequency, row.magnitude,
                            row.phase);
    }
    // Matters only for a cursor on the right axis; a Magnitude row prints its magnitude instead.
    const std::string& rightValue = row.choice == Choice::GroupDelay ? row.groupDelay : row.phase;
    return fmt::sprintf("%s: (%s,%s)", row.traceName, row.frequency,
                        row.choice == Choice::Magnitude ? row.magnitude : rightValue);
}

std::vector<std::string> PrintedLines(const ComplexReadout& readout) {
    std::vector<std::string> lines;
    for (const ComplexReadout::Row& row : readout.cursors) {
        if (!row.traceName.empty()) lines.push_back(PrintedLine(row));
    }
    if (lines.size() < kCursorCount) return lines;

    const ComplexReadout::Row& ratio = readout.ratio;
    // One cursor on a group delay is not enough: unless both follow one, the ratio is printed. If
    // the panes differ in representation, the ratio row is still at its defaults and prints as not
    // applicable.
    const bool delays = readout.cursors[0].choice == Choice::GroupDelay &&
                        readout.cursors[1].choice == Choice::GroupDelay;
    lines.push_back(
        delays ? fmt::sprintf("Delta Freq: %s Delta Delay: %s", ratio.frequency, ratio.groupDelay)
               : fmt::sprintf("Delta Freq: %s Ratio: (%s,%s)", ratio.frequency, ratio.magnitude,
                              ratio.phase));
    return lines;
}

}  // namespace

RealReadout ReadRealCursors(const PlotModel& plot) {
    const std::optional<Reading> first = FindReading(plot, 0);
    const std::optional<Reading> second = FindReading(plot, 1);
    RealReadout readout;
    if (first) readout.cursors[0] = RealRow(*first);
    if (second) readout.cursors[1] = RealRow(*second);
    if (first && second) AddDifference(readout, *first, *second);
    // With both cursors shown, the first one's unit decides.
    if (first || second) readout.xIsTime = (first ? first : second)->XUnit() == "s";
    return readout;
}

ComplexReadout ReadComplexCursors(const PlotModel& plot) {
    const std::optional<Reading> first = FindReading(plot, 0);
    const std::optional<Reading> second = FindReading(plot, 1);
    ComplexReadout readout;
    if (first) readout.cursors[0] = ComplexRow(*first);
    if (second) readout.cursors[1] = ComplexRow(*second);
    // The two cursors may be in different panes, and the fields of a row mean different things in
    // a Cartesian pane than in the others.
    readout.hasRatio = first && second && first->pane.representation == second->pane.representation;
    if (readout.hasRatio) readout.ratio = RatioRow(*first, *second);
    return readout;
}

std::vector<std::string> FormatPrintedCursorLines(const PlotModel& plot) {
    return plot.Data().IsComplex() ? PrintedLines(ReadComplexCursors(plot))
                                   : PrintedLines(ReadRealCursors(plot));
}

}  // namespace vorna
