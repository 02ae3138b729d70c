// The lossless line. At each port, v - z0 i is the wave v + z0 i that left the other port one delay
// earlier. A wave that left during the present step is read between the last stored point and the
// present one, whose unknown wave enters the port's equation: a line much shorter than the step is
// then the short it is, where reading past the stored points would amplify each echo.
#include <algorithm>

#include "engine/devices/basic/lines/interpolation.h"
#include "engine/devices/basic/lines/lines.h"
#include "engine/devices/basic/lines/two_port_line.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct Departure {
    Real time;
    PerPort<Real> wave;
    bool corner = false;  ///< whether a wave turns here

    TimeSample At(int port) const { return {time, wave[port]}; }
};

struct LosslessLine : TwoPortLine<ModelHead> {
    Given<Real> z0;
    Given<Real> delay;
    Real wavelengths;
    Real frequency;
    std::deque<Departure> departures;  ///< those still under way, and two before them
    std::deque<Real> cornerArrivals;   ///< when the corners under way reach the other port
    Real presentShare = 0;  ///< how much of the arriving wave is the other port's present one

    PerPort<Real> Waves(const PerPort<PortState>& ports) const {
        return {ports[0].voltage + z0 * ports[0].current, ports[1].voltage + z0 * ports[1].current};
    }
};

constexpr Param<LosslessLine> kParams[] = {
    {"z0 zo", &LosslessLine::z0},
    {"td", &LosslessLine::delay},
    {"nl", &LosslessLine::wavelengths, 0.25},
    {"f", &LosslessLine::frequency, 1e9},
};

void Check(const LosslessLine& line) {
    const std::string name = DisplayInstanceName(line.name);
    if (!line.z0.given) FatalError("%s: transmission line Z0 must be given", name);
    if (line.z0 == 0) FatalError("%s: transmission line Z0 must not be zero", name);
    if (!(line.delay > 0 && line.delay < kInfinity))
        FatalError("%s: transmission line delay must be positive", name);
}

/// The waves arriving at the ports: what the stored points give, and how much of the other port's
/// present wave joins it, where the waves left after the last stored point.
struct Arrival {
    PerPort<Real> stored;
    Real presentShare = 0;
};

Arrival ArrivingWaves(const LosslessLine& line, Real time) {
    const Real departed = time - line.delay;
    const auto& past = line.departures;
    const Departure& last = past.back();
    if (departed > last.time) {
        const Real share = (departed - last.time) / (time - last.time);
        return {{(1 - share) * last.wave[1], (1 - share) * last.wave[0]}, share};
    }
    const auto after =
        std::ranges::upper_bound(past.begin() + 2, past.end() - 1, departed, {}, &Departure::time);
    // A parabola through a corner overshoots it: just past one, the wave runs along the chord.
    const auto from = [&](int port) {
        if (after[-1].corner) return OnLine(departed, after[-1].At(port), after->At(port));
        return OnParabola(departed, after[-2].At(port), after[-1].At(port), after->At(port));
    };
    return {{from(1), from(0)}, 0};
}

/// A wave has a corner where its slope changes by more than half, and by more than moves the wave
/// over the step by what a voltage may be off. Were the change to exceed the larger slope, only a
/// wave that turns back would have one, and the start and end of a ramp, which one line passes on
/// to the next, would arrive between stored points. Below the tolerance of a voltage, the kinks of
/// rounding and of long-faded echoes would each bring a point of their own to every line after.
constexpr Real kCornerSlopeChange = 0.5;
/// Steps shorter than this are not cut to reach an arrival.
constexpr Real kShortestStep = 5e-16;

bool HasCorner(const Circuit& circuit, const LosslessLine& line) {
    const PerPort<Real> now = line.Waves(line.stamp.States(circuit));
    const Departure& last = line.departures.back();
    const Departure& before = line.departures.end()[-2];
    return std::ranges::any_of(std::array{0, 1}, [&](int port) {
        const Real size = std::max(std::abs(now[port]), std::abs(last.wave[port]));
        const Real tolerance = circuit.options.reltol * size + circuit.options.vntol;
        return SlopeChanged((now[port] - last.wave[port]) / circuit.deltaOld[0],
                            (last.wave[port] - before.wave[port]) / circuit.deltaOld[1],
                            kCornerSlopeChange, tolerance / circuit.deltaOld[0]);
    });
}

class LosslessLineDevice final : public TwoPortLineDevice<LosslessLine> {
public:
    LosslessLineDevice() : TwoPortLineDevice({kParams, kInitialConditionParams<LosslessLine>}) {}

    void Setup(Circuit& circuit) override {
        for (LosslessLine& line : Instances()) {
            line.delay.SetDefault(line.wavelengths / line.frequency);
            Check(line);
            line.stamp = {circuit, line};
        }
    }

    void PrepareTransient(Circuit& circuit) override {
        for (const LosslessLine& line : Instances()) LimitStepByDelay(circuit, line.delay);
    }

    void Load(Circuit& circuit) override {
        for (LosslessLine& line : Instances()) {
            if (circuit.IsDc()) {
                // The slight loss keeps a line between two voltage sources solvable.
                line.stamp.AddToBoth<Real>(
                    {1, -line.z0, -1, -(1 - circuit.options.gmin) * line.z0});
                continue;
            }
            if (IsFirstLoadOfPoint(circuit)) {
                const Arrival arrival = ArrivingWaves(line, circuit.time);
                line.sources = arrival.stored;
                line.presentShare = arrival.presentShare;
            }
            const Real share = line.presentShare;
            line.stamp.AddToBoth<Real>({1, -line.z0, -share, -share * line.z0});
            line.stamp.AddSources(circuit, line.sources);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const LosslessLine& line : Instances()) {
            const Complex travel = std::polar<Real>(1, -circuit.omega * line.delay);
            line.stamp.AddToBoth<Complex>({1, -line.z0, -travel, -travel * *line.z0});
        }
    }

    // A corner found while the steps are still short arrives long after the next step ends; it
    // is remembered, so that whatever steps follow, one of them ends on its arrival.
    void Truncate(Circuit& circuit, Real& step) override {
        for (LosslessLine& line : Instances()) {
            auto& arrivals = line.cornerArrivals;
            Departure& last = line.departures.back();
            const Real arrival = last.time + line.delay;
            if (arrival - circuit.time > kShortestStep && HasCorner(circuit, line)) {
                last.corner = true;
                if (arrivals.empty() || arrivals.back() < arrival) arrivals.push_back(arrival);
            }
            const auto next = std::ranges::find_if(
                arrivals, [&](Real at) { return at - circuit.time > kShortestStep; });
            if (next != arrivals.end()) circuit.LimitStep(step, *next - circuit.time, line);
        }
    }

    void Accept(Circuit& circuit) override {
        for (LosslessLine& line : Instances()) {
            const PerPort<Real> wave = line.Waves(line.AcceptedStates(circuit));
            auto& past = line.departures;
            if (past.empty()) past = {{-2 * line.delay, wave}, {-line.delay, wave}, {0, wave}};
            auto& arrivals = line.cornerArrivals;
            while (!arrivals.empty() && arrivals.front() - circuit.time <= kShortestStep) {
                arrivals.pop_front();
            }
            while (past.size() > 3 && past[2].time < circuit.time - line.delay) past.pop_front();
            if (circuit.time - past.back().time > circuit.minBreak)
                past.push_back({circuit.time, wave});
        }
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeLosslessLineDevice() {
    return std::make_unique<LosslessLineDevice>();
}

}  // namespace vorna::VORNA_SOLVER
