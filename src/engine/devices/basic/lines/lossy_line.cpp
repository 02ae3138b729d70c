// The convolution line. With Y its characteristic admittance and P its propagation function, each
// port obeys  Y v - i = P (Y v' + i'),  where v' and i' are the other port's. In a transient the
// products are convolutions with all the past, which departs from a steady initial state.
#include <algorithm>

#include "engine/devices/basic/lines/interpolation.h"
#include "engine/devices/basic/lines/lines.h"
#include "engine/devices/basic/lines/lossy_line_model.h"
#include "engine/devices/basic/lines/two_port_line.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Kind = LossyLineModel::Kind;
using Interpolation = LossyLineModel::Interpolation;

/// The values of one quantity at the circuit's `timePoints`.
using Past = std::vector<Real>;

struct LossyLine : TwoPortLine<LossyLineModel> {
    ConductorStamp conductor;
    // Entry i of each vector belongs to circuit.timePoints[i]: Accept appends to them and
    // ForgetBetween erases the same indexes everywhere. Entry 0 is the initial state, from which
    // the convolutions count their rises.
    PerPort<Past> voltages, currents;
};

/// The sum of the weighted rises of a waveform whose last weighted piece ends at the value `end`.
Real Convolve(std::span<const Real> weights, const Past& past, Real end) {
    // No weights means that no part of the past has reached this convolution yet, and it keeps the
    // index below from wrapping around.
    if (weights.empty()) return 0;
    const size_t last = weights.size() - 1;
    // The last piece runs from a stored point to `end`, the earlier ones between stored points.
    // Weights {0.5, 0.2}, a past {0, 2} and end 5 give 0.2 * 3 + 0.5 * 2 = 1.6. With end 0 the sum
    // is 0.6, and the missing 0.2 * 5 is the last weight times the present value, which
    // TransientEquation puts into the matrix.
    Real sum = weights[last] * (end - past[last]);
    for (size_t i = 0; i < last; ++i) sum += weights[i] * (past[i + 1] - past[i]);
    return sum;
}

// Reads a waveform one line delay before the present time. Until a delay has passed, or while
// there is a single point, that is the initial value.
Real Delayed(const Circuit& circuit, const LossyLineModel& model, const Past& past) {
    const std::vector<Real>& times = circuit.timePoints;
    const Real time = circuit.time - model.rlc.delay;
    if (time <= 0 || times.size() == 1) return past.front();
    // The search leaves out the last point, so `next` is a valid index even if the departure lies
    // after every stored point; the line or parabola is then extended beyond the last one. With
    // points at 0, 1, 2 and 3, a time of 1.5 gives next = 2 and the line from 1 to 2.
    const size_t next = std::lower_bound(times.begin(), times.end() - 1, time) - times.begin();
    const auto sample = [&](size_t i) { return TimeSample{times[i], past[i]}; };

    const Real linear = OnLine(time, sample(next - 1), sample(next));
    if (next < 2 || model.interpolation == Interpolation::Linear) return linear;
    const Real quadratic = OnParabola(time, sample(next - 2), sample(next - 1), sample(next));
    const auto [lowest, highest] = std::minmax({past[next - 2], past[next - 1], past[next]});
    // A parabola may swing past the three values it passes through. Values 0, 1, 1 at times 0, 1,
    // 2 give 1.125 at 1.5, outside their range, so Mixed takes the linear 1 instead.
    const bool overshoots = quadratic < lowest || quadratic > highest;
    return overshoots && model.interpolation == Interpolation::Mixed ? linear : quadratic;
}

/// The part of a port's equation that is known before the point is solved. The unknown present
/// values enter the convolutions as 0, since the matrix accounts for them.
Real SourceOf(const Circuit& circuit, const LossyLine& line, int port) {
    const LossyLineModel& model = *line.model;
    const ConvolutionWeights& weights = model.weights;
    const Past& voltage = line.voltages[port];
    const Past& farVoltage = line.voltages[OtherPort(port)];
    const Past& farCurrent = line.currents[OtherPort(port)];
    const Real own = Convolve(weights.self, voltage, 0);
    // Without a delay, the far port's present values act at once. They enter here as 0 too, and
    // the far coefficients of TransientEquation supply them.
    if (model.kind == Kind::Rc) {
        return farCurrent.front() + Convolve(weights.current, farCurrent, 0) +
               Convolve(weights.voltage, farVoltage, 0) - own;
    }

    const Real y0 = model.admittance;
    const Real v = Delayed(circuit, model, farVoltage);
    const Real i = Delayed(circuit, model, farCurrent);
    if (model.kind == Kind::Lc) return y0 * v + i;
    // In the initial state all rises are 0 and only this term is left. The equation then reduces
    // to i = -i', the current passing straight through.
    const Real steady = y0 * voltage.front() + farCurrent.front();
    // The front is the part of the far wave's rise that arrives undistorted, one delay late and
    // attenuated. The tail adds what the line's dispersion smears out behind it.
    const Real front = model.attenuation * (y0 * (v - farVoltage.front()) + i - farCurrent.front());
    const Real tail =
        Convolve(weights.current, farCurrent, i) + y0 * Convolve(weights.voltage, farVoltage, v);
    return steady + front + tail - y0 * own;
}

// Coefficients of the port's own voltage and current, then of the far port's. The last weights
// multiply the unknown present values, so WeighThePast must have run for this time point. Lines
// with a delay have no far coefficients: their ports meet only through the sources.
PortEquation<Real> TransientEquation(const LossyLineModel& model) {
    const ConvolutionWeights& weights = model.weights;
    if (model.kind == Kind::Lc) return {model.admittance, -1};
    if (model.kind == Kind::Rlc) return {model.admittance * (1 + weights.self.back()), -1};
    return {weights.self.back(), -1, -weights.voltage.back(), -weights.current.back()};
}

/// An RG line is the same chain matrix at every frequency.
void LoadResistiveLine(const Circuit& circuit, const LossyLine& line) {
    // Both rows express port 0 by the values of port 1, with currents flowing into the line: v0 =
    // cosh(x) v1 - sinh(x) Z i1 and i0 = sinh(x) v1 / Z - cosh(x) i1. Both r and g must be
    // nonzero, since Z = sqrt(r / g) is also a divisor.
    const LossyLineModel& model = *line.model;
    const Real x = std::sqrt(model.r * model.g) * model.length;
    const Real sinh = (1 + circuit.options.gmin) * std::sinh(x);
    const Real impedance = std::sqrt(model.r / model.g);
    line.stamp.Add<Real>(0, {1, 0, -std::cosh(x), sinh * impedance});
    line.stamp.Add<Real>(1, {-sinh / impedance, std::cosh(x), 0, 1});
}

// At DC, the kinds other than RG are just their total series resistance: r = 2 per length and
// length 3 make 6.
void LoadDc(const Circuit& circuit, const LossyLine& line) {
    if (line.model->kind == Kind::Rg) return LoadResistiveLine(circuit, line);
    line.stamp.AddToBoth<Real>({});
    line.conductor.Add(line.model->r * line.model->length);
}

// Whether the wave leaving either port bends at the last stored point, judged by its slopes over
// the present step and the one before. The present point must not be stored yet, or the present
// step would have length 0.
bool HasCorner(const Circuit& circuit, const LossyLine& line) {
    const LossyLineModel& model = *line.model;
    const std::vector<Real>& times = circuit.timePoints;
    const size_t last = times.size() - 1;
    // A single stored point has no earlier slope to compare with, so the first step counts as a
    // corner.
    if (last == 0) return true;
    const auto wave = [&](PortState port) {
        return model.attenuation * (model.admittance * port.voltage + port.current);
    };
    return std::ranges::any_of(std::array{0, 1}, [&](int port) {
        const auto stored = [&](size_t i) {
            return wave({line.voltages[port][i], line.currents[port][i]});
        };
        return SlopeChanged(
            (wave(line.stamp.States(circuit)[port]) - stored(last)) / (circuit.time - times[last]),
            (stored(last) - stored(last - 1)) / (times[last] - times[last - 1]),
            model.slopeRelative, model.slopeAbsolute);
    });
}

/// Whether the points between `first` and `last` lie on the line through those two.
bool IsStraight(const Circuit& circuit, const Past& past, size_t first, size_t last,
                Real absolute) {
    const std::vector<Real>& times = circuit.timePoints;
    for (size_t i = first + 1; i < last; ++i) {
        const Real chord = OnLine(times[i], {times[first], past[first]}, {times[last], past[last]});
        const Real size = std::max(std::abs(past[i]), std::abs(chord));
        // The deviation allowed grows with the signal: at a reltol of 0.001, a value of 5 may be
        // about 0.005 off the chord, plus the absolute part that matters near 0.
        if (std::abs(past[i] - chord) > size * circuit.options.reltol + absolute) return false;
    }
    return true;
}

class LossyLineDevice final : public TwoPortLineDevice<LossyLine> {
public:
    LossyLineDevice()
        : TwoPortLineDevice(kInitialConditionParams<LossyLine>, LossyLineModel::Params()) {}

    void Setup(Circuit& circuit) override {
        for (LossyLineModel& model : Models()) model.Prepare(circuit);
        for (LossyLine& line : Instances()) {
            line.stamp = {circuit, line};
            // The conductor shares the stamp's branches, so the stamp has to be built first.
            line.conductor = {circuit, {line.node[0], line.node[2]}, line.stamp.Branches()};
        }
        const auto isLossy = [](const LossyLineModel& model) { return model.r != 0; };
        if (circuit.analysis == AnalysisKind::Noise && std::ranges::any_of(Models(), isLossy)) {
            circuit.log.LogErrorPrintf(
                "Note: thermal noise of lossy transmissions lines is ignored.\n");
        }
    }

    void PrepareTransient(Circuit& circuit) override {
        // The stored waveforms are meaningless without the times they belong to.
        circuit.keepTimePoints = true;
        for (const LossyLineModel& model : Models()) {
            if (model.HasDelay()) LimitStepByDelay(circuit, model.rlc.delay);
            circuit.maxStep = std::min(circuit.maxStep, model.maxSafeStep);
        }
    }

    void Load(Circuit& circuit) override {
        const bool isNewPoint = circuit.IsTransient() && IsFirstLoadOfPoint(circuit);
        // Weights and sources depend only on the accepted past and the present time, so they are
        // computed at the first load of a point and reused by its later iterations. The weights
        // come first, because both the sources and the matrix read them.
        if (isNewPoint) WeighThePast(circuit);
        for (LossyLine& line : Instances()) {
            if (circuit.IsDc() || line.model->kind == Kind::Rg) {
                LoadDc(circuit, line);
                continue;
            }
            if (isNewPoint) line.sources = {SourceOf(circuit, line, 0), SourceOf(circuit, line, 1)};
            line.stamp.AddToBoth(TransientEquation(*line.model));
            line.stamp.AddSources(circuit, line.sources);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const LossyLine& line : Instances()) {
            const LossyLineModel& model = *line.model;
            // At omega 0 the general form fails: y would be 0 and travel 1, giving both ports the
            // same equation -i - i' = 0, and with r = 0 it would divide 0 by 0.
            if (model.kind == Kind::Rg || circuit.omega == 0) {
                LoadDc(circuit, line);
                continue;
            }
            const Complex impedance(model.r, circuit.omega * model.l);
            const Complex y = std::sqrt(Complex(0, circuit.omega * model.c) / impedance);
            const Complex travel = std::exp(-y * impedance * *model.length);
            line.stamp.AddToBoth<Complex>({y, -1, -travel * y, -travel});
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const LossyLine& line : Instances()) {
            const LossyLineModel& model = *line.model;
            if (model.HasDelay() && (!model.limitStepAtCornersOnly || HasCorner(circuit, line))) {
                circuit.LimitStep(step, model.rlc.delay, line);
            }
        }
    }

    void Accept(Circuit& circuit) override {
        for (LossyLine& line : Instances()) {
            const PerPort<PortState> ports = line.AcceptedStates(circuit);
            for (int port : {0, 1}) {
                line.voltages[port].push_back(ports[port].voltage);
                line.currents[port].push_back(ports[port].current);
            }
        }
        // Compacting waits until each line has stored its values, as it erases the same indexes
        // from all of them.
        if (circuit.options.tryToCompact) Compact(circuit);
    }

private:
    // Weights belong to the model, so lines that share a model share them. LC and RG lines need
    // none.
    void WeighThePast(const Circuit& circuit) {
        for (LossyLineModel& model : Models()) {
            if (model.kind == Kind::Rlc)
                model.rlc.Weigh(circuit.timePoints, circuit.time, model.weights);
            if (model.kind == Kind::Rc)
                model.rc.Weigh(circuit.timePoints, circuit.time, model.weights);
        }
    }

    /// Now and then, forgets the points that lie on a straight line in every port of every line.
    void Compact(Circuit& circuit) {
        constexpr size_t kBurst = 100;
        const std::vector<Real>& times = circuit.timePoints;
        // Waits until more than 100 intervals have gathered since the last thinning, so that the
        // scan does not run at every accepted point.
        if (times.size() - 1 <= compacted_ + kBurst) return;
        for (; compacted_ + 3 < times.size(); ++compacted_) {
            // Stretches a chord from the point at `compacted_` as far as all waveforms stay
            // straight, then drops what lies between. If it reaches from 0 to 5, points 1 to 4 go
            // and the old point 5 becomes point 1, which is where the increment starts the next
            // chord.
            size_t end = compacted_ + 1;
            while (end + 1 < times.size() && AllAreStraight(circuit, compacted_, end + 1)) ++end;
            ForgetBetween(circuit, compacted_, end);
        }
    }

    bool AllAreStraight(const Circuit& circuit, size_t first, size_t last) const {
        // All lines share one list of times, so a bend in a single waveform keeps the point for
        // every line.
        for (const LossyLine& line : Instances()) {
            for (int port : {0, 1}) {
                if (!IsStraight(circuit, line.voltages[port], first, last, circuit.options.vntol) ||
                    !IsStraight(circuit, line.currents[port], first, last,
                                circuit.options.abstol)) {
                    return false;
                }
            }
        }
        return true;
    }

    void ForgetBetween(Circuit& circuit, size_t first, size_t last) {
        const auto forget = [=](Past& past) {
            // Both end points stay. With last = first + 1 the range is empty and nothing is
            // erased.
            past.erase(past.begin() + first + 1, past.begin() + last);
        };
        forget(circuit.timePoints);
        for (LossyLine& line : Instances()) {
            std::ranges::for_each(line.voltages, forget);
            std::ranges::for_each(line.currents, forget);
        }
    }

    size_t compacted_ = 0;  ///< the points up to this one have been thinned out
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeLossyLineDevice() {
    return std::make_unique<LossyLineDevice>();
}

}  // namespace vorna::VORNA_SOLVER
