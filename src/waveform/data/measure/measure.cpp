/*
 * Carries out .meas cards and writes a line for each step. One `StepMeasurer` per step lives
 * through the whole pass and keeps results by name, and cards run in their order, so a later card
 * can use what an earlier one found in the same step. A statement is reduced to a value by way of
 * points on the abscissa, which are given outright or found as crossings. Whatever can't be
 * measured is thrown as `WaveformError`, and `RunCard` turns it into a failure in the report.
 */
#include "waveform/data/measure/measure.h"

#include <fmt/printf.h>

#include <algorithm>
#include <numbers>

#include "base/encoding.h"
#include "base/expression/parser.h"
#include "waveform/data/measure/curve_analysis.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

// Searched as pairs, because a name may stand for more than one plot: "ac" cards also apply to
// `kFftPlot`, "tran" cards to `kImpulsePlot`.
constexpr std::pair<std::string_view, std::string_view> kPlotOfAnalysis[] = {
    {"tran", kTransientPlot}, {"ac", kAcPlot},  {"dc", kDcSweepPlot},   {"op", kOperatingPointPlot},
    {"noise", kNoisePlot},    {"ac", kFftPlot}, {"tran", kImpulsePlot},
};

// A statement without an analysis applies to any data. A plot absent from the table accepts only
// such statements.
bool AppliesTo(const MeasureStatement& statement, const RawHeader& header) {
    const std::pair<std::string_view, std::string_view> pair(statement.analysis, header.plotName);
    return statement.analysis.empty() || std::ranges::count(kPlotOfAnalysis, pair) != 0;
}

// `place` follows the value directly in the log, so it brings its own leading space or is empty.
struct Measurement {
    std::string subject;  ///< What was measured,
    ComplexValue value;
    std::string place;  ///< and where.
};

/// Makes the measurements of one step, and remembers their results for those that follow.
class StepMeasurer {
public:
    // Keeps a reference to the context, which must outlive the measurer.
    StepMeasurer(const MeasureContext& context, std::size_t step, RowRange rows)
        : context_(context), step_(step), rows_(rows) {}

    /// The line for the log, without its end. Throws `WaveformError`.
    std::string Run(const MeasureStatement& statement) {
        const Measurement result = Measure(statement);
        if (std::isnan(std::abs(result.value))) throw WaveformError("The result is not a number");
        // Stored only after the NaN check, so later cards never read a NaN as a result. A repeated
        // name replaces the earlier result.
        results_[statement.name] = result.value;
        // Readers of the log take the result from after the first "=".
        const std::string subject =
            result.subject.find('=') == kNotFound ? result.subject : "value";
        // An interval named "delay" from 1e-06 to 3e-06 reads "delay: TARG-TRIG=2e-06 FROM 1e-06
        // TO 3e-06".
        return fmt::format("{}: {}={}{}", statement.name, subject, Format(result.value),
                           result.place);
    }

    // An empty entry is not the same as none: it makes a later card that uses the name fail with a
    // reason, where a missing entry would send the search on to the parameters.
    void NoteFailure(const MeasureStatement& statement) { results_[statement.name] = std::nullopt; }

private:
    // A derivative is a find on the expression wrapped in "d()", and a parameter is a find without
    // a point. An interval keeps its sign, so it is negative when the target comes before the
    // trigger.
    Measurement Measure(const MeasureStatement& statement) const {
        switch (statement.kind) {
            case MeasureKind::Find: return Find(statement.expression, statement.start);
            case MeasureKind::Derivative:
                return Find("d(" + statement.expression + ")", statement.start);
            case MeasureKind::Parameter: return Find(statement.expression, {});
            case MeasureKind::When:
                return {context_.dataset.Variables().front().name, Locate(statement.start)};
            case MeasureKind::Interval: {
                const double trigger = Locate(statement.start);
                const double target = Locate(statement.end);
                return {"TARG-TRIG", target - trigger, FormatRange(trigger, target)};
            }
            default: return MeasureOverRange(statement);
        }
    }

    // A point is ignored for an operating point, whose steps hold a single row. Without a point,
    // only a constant or a single row has one definite value; anything else is refused.
    Measurement Find(const std::string& expression, const MeasurePoint& point) const {
        const StepCurve curve = Curve(expression);
        const bool isOperatingPoint = context_.dataset.Header().plotName == kOperatingPointPlot;
        if (point.IsGiven() && !isOperatingPoint) {
            const double x = curve.RequireInside(Locate(point));
            return {expression, curve.At(x), " at " + Format(x)};
        }
        if (!curve.IsConstant() && rows_.size() > 1) {
            throw WaveformError("A waveform has no single value: use FIND with AT or WHEN");
        }
        return {expression, curve.At(curve.FirstX())};
    }

    // A bound that is not given falls back to that end of the curve. Either bound may be a
    // crossing as well as a fixed abscissa, and they may come in falling order.
    Measurement MeasureOverRange(const MeasureStatement& statement) const {
        const StepCurve curve = Curve(statement.expression);
        const double from = statement.start.IsGiven() ? curve.RequireInside(Locate(statement.start))
                                                      : curve.FirstX();
        const double to =
            statement.end.IsGiven() ? curve.RequireInside(Locate(statement.end)) : curve.LastX();
        return {fmt::format("{}({})", MeasureKeyword(statement.kind), statement.expression),
                Reduce(statement.kind, curve, from, to), FormatRange(from, to)};
    }

    // `SummarizeCurve` integrates from the lower abscissa to the higher, so only the plain
    // integral takes its sign from the direction. A constant 2 from 3 to 1 has the average 2 and
    // the integral -4. Over a range of no length, average and RMS use the value at that point, as
    // the quotient would be 0/0.
    static ComplexValue Reduce(MeasureKind kind, const StepCurve& curve, double from, double to) {
        const CurveSummary summary = SummarizeCurve(curve, from, to);
        const double length = std::abs(to - from);
        switch (kind) {
            case MeasureKind::Maximum: return summary.highest;
            case MeasureKind::Minimum: return summary.lowest;
            case MeasureKind::PeakToPeak:
                return curve.LevelOf(summary.highest) - curve.LevelOf(summary.lowest);
            case MeasureKind::Average:
                return length > 0 ? summary.integral / length : curve.At(from);
            case MeasureKind::Rms:
                return length > 0 ? std::sqrt(summary.integralOfSquare / length)
                                  : std::abs(curve.At(from));
            default: return to < from ? -summary.integral : summary.integral;
        }
    }

    // A fixed abscissa takes precedence; otherwise the point is where `left` crosses `right`. An
    // empty count asks `FindCrossing` for the last crossing.
    double Locate(const MeasurePoint& point) const {
        if (!point.at.empty()) return Constant(point.at);
        const StepCurve left = Curve(point.left);
        double from = left.FirstX();
        if (!point.delay.empty()) {
            const double delay = Constant(point.delay);
            // The product is positive when the delay lies from the start towards the end, in
            // either sweep direction. In a sweep from 5 to 0, a delay of 3 gives -2 * -5 = 10 and
            // moves the start. In one from 0 to 10, a delay of -1 gives -10 and changes nothing.
            if ((delay - from) * (left.LastX() - from) > 0) from = left.RequireInside(delay);
        }
        std::optional<int> count;
        if (!point.count.empty()) count = RoundToInt(Constant(point.count));
        if (const auto x = FindCrossing(left, Curve(point.right), from, point.edge, count))
            return *x;
        throw WaveformError(
            fmt::format("There is no such crossing of {} through {}", point.left, point.right));
    }

    StepCurve Curve(const std::string& text) const {
        return StepCurve(text, context_.dataset, rows_, Options());
    }

    double Constant(const std::string& text) const {
        return EvaluateConstant(text, context_.dataset, Options());
    }

    // Names are sought among this step's results first, then among its parameters. The returned
    // options point to this measurer and must not outlive it.
    ExpressionOptions Options() const {
        ExpressionOptions options = context_.OptionsOfStep(step_);
        // `others` has to be a copy of the previous function: a reference to the member assigned
        // here would make the function call itself.
        options.findParameter = [this, others = options.findParameter](const std::string& name) {
            const auto result = results_.find(name);
            if (result == results_.end()) return others(name);
            if (!result->second) throw WaveformError(fmt::format("It needs \"{}\"", result->first));
            return result->second;
        };
        return options;
    }

    /// A complex value is given as its magnitude, then in polar form.
    std::string Format(ComplexValue value) const {
        // 17 significant digits are enough to tell any two doubles apart.
        const int digits = std::clamp(context_.digits, 1, 17);
        if (value.imag() == 0) return fmt::format("{:.{}g}", value.real(), digits);
        // The nested calls pass real numbers, so they end at the line above. 3+4i begins with its
        // magnitude 5 and has the phase 53.1301.
        return fmt::format("{} ({}dB,{}{})", Format(std::abs(value)),
                           Format(DecibelsOf(std::abs(value))),
                           Format(std::arg(value) * 180 / std::numbers::pi), kDegreeSign);
    }

    std::string FormatRange(double from, double to) const {
        return " FROM " + Format(from) + " TO " + Format(to);
    }

    const MeasureContext& context_;
    std::size_t step_;
    RowRange rows_;
    NameMap<std::optional<ComplexValue>> results_;  ///< Nothing for one that failed.
};

// The text for the first step decides the name used in failures and whether the card applies at
// all. Each step's text is then parsed again, as its values may differ. A syntax error leaves the
// card, but lines already added for earlier steps stay in the report.
void RunCard(const MeasureCard& card, std::span<StepMeasurer> steps, const MeasureContext& context,
             MeasureReport& report) {
    const MeasureStatement first = ParseMeasureStatement(card.InStep(0));
    if (!AppliesTo(first, context.dataset.Header())) return;
    const std::string failure = fmt::sprintf("Measurement \"%s\" failed", first.name);
    if (steps.empty()) report.AddFailure(failure, "There is no data");
    for (std::size_t step = 0; step < steps.size(); ++step) {
        context.keepInTouch();
        const MeasureStatement statement = ParseMeasureStatement(card.InStep(step));
        try {
            // The whole line is built before it is appended, so a measurement that throws leaves
            // no partial text.
            report.text += steps[step].Run(statement) + context.StepLabel(step) + '\n';
        } catch (const WaveformError& error) {
            steps[step].NoteFailure(statement);
            report.AddFailure(failure + context.StepLabel(step), error.what());
        }
    }
}

}  // namespace

MeasureReport RunMeasurements(std::span<const MeasureCard> cards, const MeasureContext& context) {
    std::vector<StepMeasurer> steps;
    // `steps.size()` is read before the element is added, so each measurer gets its own index, the
    // number that `RunCard` uses for card texts and labels.
    for (const RowRange rows : context.StepRows()) steps.emplace_back(context, steps.size(), rows);

    MeasureReport report;
    for (const MeasureCard& card : cards) {
        try {
            RunCard(card, steps, context, report);
        } catch (const SyntaxError& error) {
            report.AddFaultyCard(card.InStep(0), error.what());
        }
    }
    return report;
}

}  // namespace vorna
