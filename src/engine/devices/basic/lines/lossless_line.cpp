// The lossless line. At each port, v - z0 i is the wave v + z0 i that left the other port one delay
// earlier.
#include <algorithm>

#include "engine/devices/basic/lines/interpolation.h"
#include "engine/devices/basic/lines/lines.h"
#include "engine/devices/basic/lines/two_port_line.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct Departure {
    Real time;
    PerPort<Real> wave;

    TimeSample At(int port) const { return {time, wave[port]}; }
};

struct LosslessLine : TwoPortLine<ModelHead> {
    Given<Real> z0;
    Given<Real> delay;
    Real wavelengths;
    Real frequency;
    std::deque<Departure> departures;  ///< those still under way, and two before them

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

PerPort<Real> ArrivingWaves(const LosslessLine& line, Real time) {
    const Real departed = time - line.delay;
    const auto& past = line.departures;
    const auto after =
        std::ranges::upper_bound(past.begin() + 2, past.end() - 1, departed, {}, &Departure::time);
    const auto from = [&](int port) {
        return OnParabola(departed, after[-2].At(port), after[-1].At(port), after->At(port));
    };
    return {from(1), from(0)};
}

bool HasCorner(const Circuit& circuit, const LosslessLine& line) {
    const PerPort<Real> now = line.Waves(line.stamp.States(circuit));
    const Departure& last = line.departures.back();
    const Departure& before = line.departures.end()[-2];
    return std::ranges::any_of(std::array{0, 1}, [&](int port) {
        return SlopeChanged((now[port] - last.wave[port]) / circuit.deltaOld[0],
                            (last.wave[port] - before.wave[port]) / circuit.deltaOld[1], 1, 1);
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
            if (IsFirstLoadOfPoint(circuit)) line.sources = ArrivingWaves(line, circuit.time);
            line.stamp.AddToBoth<Real>({1, -line.z0});
            line.stamp.AddSources(circuit, line.sources);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const LosslessLine& line : Instances()) {
            const Complex travel = std::polar<Real>(1, -circuit.omega * line.delay);
            line.stamp.AddToBoth<Complex>({1, -line.z0, -travel, -travel * *line.z0});
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        constexpr Real kShortestStep = 5e-16;
        for (const LosslessLine& line : Instances()) {
            const Real untilArrival = line.departures.back().time + line.delay - circuit.time;
            if (untilArrival > kShortestStep && HasCorner(circuit, line))
                circuit.LimitStep(step, untilArrival, line);
        }
    }

    void Accept(Circuit& circuit) override {
        for (LosslessLine& line : Instances()) {
            const PerPort<Real> wave = line.Waves(line.AcceptedStates(circuit));
            auto& past = line.departures;
            if (past.empty()) past = {{-2 * line.delay, wave}, {-line.delay, wave}, {0, wave}};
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
