/*
 * Turns the limits and tick of an axis into tick positions and labels. MeasureAxisLabels comes
 * first: it stores the decimals with which later labels are formatted and the label sizes that
 * decide how much room each needs. Once the pane is laid out, HorizontalTicks and VerticalTicks
 * choose a step, let a Ruler list the readings, map them to pixels and clear labels that stand too
 * close.
 */
#include "waveform/viewer/drawing/axis_ticks.h"

#include <fmt/printf.h>

#include "base/number_parse.h"
#include "waveform/viewer/drawing/plot_canvas.h"

namespace vorna {
namespace {

// Ends the loop in Readings when the step is tiny against the span.
constexpr int kMostTicks = 10000;
constexpr int kMostTicksPerLabel = 15;
constexpr int kMostDecimals = 12;

bool WithinTolerance(double low, double value, double high) {
    // The slack grows with the span, so a last tick that rounding puts just past the limit is
    // still kept.
    const double slack = 1e-10 * (high - low);
    return value >= low - slack && value <= high + slack;
}

/// An axis in the terms in which it is ticked: a decibel axis in decibels.
class Ruler {
public:
    Ruler(const PlotAxis& axis, Qt::Orientation orientation, Notation notation)
        : axis_(axis),
          orientation_(orientation),
          notation_(notation),
          low_(ToReading(std::min(axis.low, axis.high))),
          high_(ToReading(std::max(axis.low, axis.high))) {}

    bool HasDecadeTicks() const {
        // A logarithmic axis with logLinearTicks set takes the same even steps as a linear or
        // decibel one.
        return axis_.mode == AxisMode::Logarithmic && !axis_.logLinearTicks;
    }
    double Span() const { return high_ - low_; }
    // A tick of zero means that none is set, and the span is divided into ten. The sign is dropped
    // because readings run upwards from the lower limit.
    double Tick() const { return axis_.tick != 0 ? std::abs(axis_.tick) : Span() / 10; }
    double ToValue(double reading) const { return IsDecibel() ? FromDecibels(reading) : reading; }

    std::vector<double> Readings(double step) const {
        std::vector<double> readings;
        const double first = FirstReading(step);
        for (int index = 0; index < kMostTicks && !axis_.IsDegenerate(); ++index) {
            // Multiplying by the index keeps rounding errors from adding up from tick to tick.
            const double reading = first + index * step;
            if (!WithinTolerance(low_, reading, high_)) break;
            // A sum such as -0.3 + 3 * 0.1 leaves about 5.6e-17, which would be labelled as that
            // number instead of 0.
            readings.push_back(std::abs(reading) < 0.001 * step ? 0 : reading);
        }
        return readings;
    }

    /// Calls `visit(value, isDecade)` for 1 to 9 times each power of ten within the limits.
    void ForEachDecadeTick(const std::function<void(double, bool)>& visit) const {
        if (axis_.IsDegenerate() || low_ <= 0) return;
        // For limits 20 and 3000 the exponents run from 1 to 3, and the visits are 20 to 90, 100
        // to 900, then 1000, 2000 and 3000, with 100 and 1000 as decades. The 0.01 keeps the top
        // decade if its logarithm comes out slightly low; the test on the value rejects whatever
        // lies beyond.
        for (int exponent = std::floor(std::log10(low_)); exponent <= std::log10(high_) + 0.01;
             ++exponent) {
            for (int multiple = 1; multiple <= 9; ++multiple) {
                const double value = multiple * std::pow(10.0, exponent);
                if (value > low_ * (1 - 1e-9) && value < high_ * (1 + 1e-9)) {
                    visit(value, multiple == 1);
                }
            }
        }
    }

    std::string Label(double reading) const {
        if (!HasDecadeTicks()) return Format(reading, axis_.unitText, axis_.decimals);
        if (orientation_ == Qt::Vertical) return fmt::sprintf("%g", reading);
        return FormatValueWithSuffix(reading, axis_.unitText, notation_);
    }

    bool IsLabelExact(double reading) const {
        // The label is read back as a number, so one that had to be rounded, such as 0.33 for a
        // third, is found inexact.
        const double shown = ParseValueCaseSensitive(Format(reading, "", axis_.decimals));
        return std::abs(shown - reading) <= 1e-10 * std::max(1.0, std::abs(reading));
    }

    /// As many as the ticks need, and enough to tell neighbours apart.
    int NeededDecimals() const {
        int decimals = DecimalsOf(Tick());
        for (const double reading : Readings(Tick())) {
            // Readings closer to zero than a tenth of a tick are passed over, so that a small
            // remainder cannot force its many digits on the whole axis.
            if (std::abs(reading) >= 0.1 * Tick())
                decimals = std::max(decimals, DecimalsOf(reading));
        }
        return decimals;
    }

    std::vector<std::string> AllLabels() const {
        std::vector<std::string> labels;
        if (HasDecadeTicks()) {
            ForEachDecadeTick([&](double value, bool isDecade) {
                if (isDecade) labels.push_back(Label(value));
            });
        } else {
            for (const double reading : Readings(Tick())) labels.push_back(Label(reading));
        }
        return labels;
    }

private:
    /// Horizontal limits are clamped to the data, which may begin anywhere, such as at the first
    /// frequency of a sweep; its ticks still fall on whole multiples of the step.
    double FirstReading(double step) const {
        if (orientation_ != Qt::Horizontal || !axis_.IsLinear() || step <= 0) return low_;
        // A lower limit of 130 with a step of 50 gives ceil(2.6) = 3, so the first tick is at 150.
        // The 1e-9 keeps a limit that is a hair above a multiple from skipping to the next one.
        const double multiple = std::ceil(low_ / step - 1e-9);
        return std::abs(multiple * step - low_) <= 1e-10 * Span() ? low_ : multiple * step;
    }

    bool IsDecibel() const { return axis_.mode == AxisMode::Decibel; }
    double ToReading(double value) const { return IsDecibel() ? DecibelsOf(value) : value; }

    std::string Format(double reading, std::string_view unit, int digits) const {
        return FormatValueWithSuffix(reading, unit, notation_, axis_.prefix, digits);
    }

    int DecimalsOf(double reading) const {
        const std::string text = Format(reading, "", kShortestDigits);
        int decimals = 0;
        if (const std::size_t point = text.find('.'); point != kNotFound) {
            while (IsDigit(text[point + 1 + decimals])) ++decimals;
        }
        // The exponent shifts the point: 1.25e-3 has two digits after it and needs 2 + 3 = 5
        // decimals, while 2.5e3 gives 1 - 3 and is clamped to 0.
        if (const std::size_t exponent = text.find('e'); exponent != kNotFound) {
            decimals -= LeadingInteger(std::string_view(text).substr(exponent + 1));
        }
        return std::clamp(decimals, 0, kMostDecimals);
    }

    const PlotAxis& axis_;
    Qt::Orientation orientation_;
    Notation notation_;
    double low_;
    double high_;
};

LabelSize LargestLabel(const std::vector<std::string>& labels, const PlotCanvas& canvas) {
    LabelSize size{.height = canvas.TextHeight()};
    for (const std::string& label : labels) {
        size.width = std::max(size.width, canvas.MeasurePlotText(label).width());
    }
    return size;
}

LabelSize MeasureAxis(PlotAxis& axis, Qt::Orientation orientation, const PlotCanvas& canvas) {
    const Ruler ruler(axis, orientation, canvas.NumberNotation());
    // Must precede AllLabels: the ruler refers to this axis, and its labels are formatted with the
    // decimals set here. Decade labels do not use them.
    if (!ruler.HasDecadeTicks()) axis.decimals = ruler.NeededDecimals();
    return LargestLabel(ruler.AllLabels(), canvas);
}

/// The smallest multiple of the step that is at least `room` pixels long.
double ThinnedStep(double step, double span, int pixels, int room) {
    const double stepPixels = step / span * pixels;
    // With a step of 1, a span of 10 and 200 pixels, a step takes 20 pixels; for a room of 50 the
    // multiple becomes 3. The search stops at kMostTicksPerLabel even if that is still too narrow,
    // and DropCrowdedLabels does the rest.
    int multiple = 1;
    while (multiple < kMostTicksPerLabel && std::ceil(multiple * stepPixels) < room) ++multiple;
    return multiple * step;
}

std::vector<AxisTick> TicksOf(const Ruler& ruler, const AxisMap& map, double step) {
    std::vector<AxisTick> ticks;
    if (ruler.HasDecadeTicks()) {
        ruler.ForEachDecadeTick([&](double value, bool isDecade) {
            // Ticks between decades are short and have no label.
            ticks.push_back({map.ToPixel(value), isDecade ? ruler.Label(value) : "", isDecade});
        });
    } else {
        for (const double reading : ruler.Readings(step)) {
            // The map takes values, so a decibel reading is converted back for the position but
            // labelled as it is.
            ticks.push_back({map.ToPixel(ruler.ToValue(reading)), ruler.Label(reading)});
        }
    }
    return ticks;
}

void DropCrowdedLabels(std::vector<AxisTick>& ticks, int room) {
    std::optional<int> lastLabel;
    for (AxisTick& tick : ticks) {
        if (tick.label.empty()) continue;
        // Distance is measured from the last label kept, not from the last tick. With a room of
        // 30, labels at 0, 20 and 40 lose only the one at 20. The absolute value serves vertical
        // axes too, whose pixels decrease as values rise.
        if (lastLabel && std::abs(tick.pixel - *lastLabel) < room - 1) {
            tick.label.clear();
            tick.isLong = false;
        } else {
            lastLabel = tick.pixel;
        }
    }
}

/// Whether no even division of the axis, by each tick or each second or third, leaves room.
bool TickLabelsCrowd(const PlotPane& pane, std::size_t index) {
    const PlotAxis& axis = pane.yAxes[index];
    if (!axis.IsLinear() || axis.tick == 0) return false;
    const PaneLayout& layout = pane.layout;
    const double labelHeight = std::max(layout.yLabels[0].height, layout.yLabels[1].height);
    const int count = RoundToInt(std::abs((axis.high - axis.low) / axis.tick));
    // Ten intervals can be labelled at each tick or each second one, needing ten or five label
    // heights; three does not divide ten, so it is not tried.
    return std::ranges::none_of(std::array{1, 2, 3}, [&](int every) {
        return count % every == 0 &&
               labelHeight * (count / every) < layout.plotRect.y2 - layout.plotRect.y1;
    });
}

/// Two axes that share a grid are labelled alike.
bool IsLabelledByHalves(const PlotPane& pane, std::size_t axis) {
    // Without a grid, with a single axis, or for a third axis and beyond, the axis is judged
    // alone. Otherwise crowding on either of the first two changes both, provided both are linear.
    if (!pane.showGrid || pane.yAxisCount < 2 || axis > 1) return TickLabelsCrowd(pane, axis);
    return pane.yAxes[0].IsLinear() && pane.yAxes[1].IsLinear() &&
           (TickLabelsCrowd(pane, 0) || TickLabelsCrowd(pane, 1));
}

}  // namespace

void MeasureAxisLabels(PlotPane& pane, const PlotCanvas& canvas) {
    std::vector<std::string> names;
    for (const PlotTrace& trace : pane.traces) names.push_back(trace.text);
    pane.layout.legendLabel = LargestLabel(names, canvas);

    pane.layout.xLabel = MeasureAxis(pane.xAxis, Qt::Horizontal, canvas);
    // Clears the sizes of axes that were shown before and are hidden now.
    pane.layout.yLabels = {};
    for (std::size_t axis = 0; axis < pane.yAxisCount; ++axis) {
        if (!pane.IsAxisShown(axis)) continue;
        pane.layout.yLabels[axis] = MeasureAxis(pane.yAxes[axis], Qt::Vertical, canvas);
    }
}

std::vector<AxisTick> HorizontalTicks(const PlotPane& pane, int spacing, Notation notation) {
    const Ruler ruler(pane.xAxis, Qt::Horizontal, notation);
    const Box& plot = pane.layout.plotRect;
    const int room = spacing + pane.layout.xLabel.width;
    const double step = pane.xAxis.IsLinear()
                            ? ThinnedStep(ruler.Tick(), ruler.Span(), plot.x2 - plot.x1, room)
                            : ruler.Tick();
    std::vector<AxisTick> ticks = TicksOf(ruler, pane.XMap(), step);
    // The first reading can be the axis limit itself, with more digits than the decimals allow.
    // Its tick then stays without a label. This comes before DropCrowdedLabels so that the cleared
    // label takes no room from the next.
    if (!ticks.empty() && !ruler.HasDecadeTicks() &&
        !ruler.IsLabelExact(ruler.Readings(step).front())) {
        ticks.front().label.clear();
    }
    DropCrowdedLabels(ticks, room);
    return ticks;
}

std::vector<AxisTick> VerticalTicks(const PlotPane& pane, std::size_t axis, Notation notation) {
    const Ruler ruler(pane.yAxes[axis], Qt::Vertical, notation);
    const Box& plot = pane.layout.plotRect;
    const int room = pane.layout.yLabels[axis].height - 1;
    // Half the span leaves ticks at the lower limit, the middle and the upper limit.
    double step = IsLabelledByHalves(pane, axis) ? ruler.Span() / 2 : ruler.Tick();
    if (pane.yAxes[axis].mode != AxisMode::Logarithmic) {
        step = ThinnedStep(step, ruler.Span(), plot.y2 - plot.y1, room);
    }
    std::vector<AxisTick> ticks = TicksOf(ruler, pane.YMap(axis), step);
    // Set before labels are dropped, because that also shortens ticks: a tick that loses its label
    // this way keeps its grid line, while the short ones between decades get none.
    for (AxisTick& tick : ticks) tick.hasGridLine = tick.isLong;
    DropCrowdedLabels(ticks, room);
    return ticks;
}

}  // namespace vorna
