// The AC and noise analyses: the circuit linearised at its operating point, over frequency.

#include <utility>

#include "base/number_format.h"
#include "engine/core/analysis/analyses.h"
#include "engine/core/analysis/network.h"
#include "engine/core/analysis/plots.h"
#include "engine/core/device/noise.h"
#include "engine/core/output/signals.h"
#include "engine/core/solver/operating_point.h"

namespace vorna::VORNA_SOLVER {
namespace {

const RawVariable kFrequency{"frequency", "frequency"};

/// A linear circuit is the same at every operating point, and need not even have one.
void Linearise(AnalysisJob& job) {
    // Only a nonlinear circuit needs a solved point, as its small-signal values depend on where it
    // is linearised. Both branches end with the small-signal load that the frequency sweep builds
    // on.
    if (job.solver.IsLinear()) {
        job.circuit.mode = Mode::DcOp;
        job.solver.LoadOnly(Init::Junction);
    } else {
        SolveOperatingPoint(job.circuit, job.solver, job.progress, Mode::DcOp);
    }
    job.solver.LoadOnly(Init::SmallSignal);
}

/// Calls `solve(frequency)` with the equations factored. Loads find the operating point in
/// `rhsOld`.
template <class Solve>
void SweepFrequency(AnalysisJob& job, const char* name, const Sweep& sweep, const Solve& solve) {
    // A copy, because the AC analysis swaps its solution into `rhsOld`. Without the restoring
    // below, the second frequency would be loaded around the AC response of the first instead of
    // the operating point.
    const std::vector<Real> operatingPoint = job.circuit.rhsOld;
    for (const double frequency : sweep.values) {
        job.progress.Report([&] {
            return fmt::sprintf(
                "%s: %s", name,
                FormatValueWithSuffix(frequency, "Hz", job.settings.frontEnd.notation));
        });
        job.circuit.rhsOld = operatingPoint;
        job.solver.FactorAc(frequency);
        solve(frequency);
    }
    job.output.EndCurve();
}

/// Returns the numbers of the offers that the rows hold.
std::vector<size_t> BeginNoiseOutput(AnalysisJob& job, const NoiseCard& card,
                                     const NoiseData& noise) {
    // The generators come first and the three totals last. The row function of the noise analysis
    // relies on this order to tell them apart by number.
    std::vector<OfferedVariable> offers;
    for (const NoiseData::Generator& generator : noise.Generators()) {
        const std::string name = fmt::format("V({}{})", generator.instance->name, generator.suffix);
        offers.push_back({{name, "voltage"}});
    }
    offers.push_back({{"V(onoise)", "voltage"}, Saved::Always});
    offers.push_back({{"V(inoise)", "voltage"}, Saved::Always});
    offers.push_back({{"gain", "gain"}, Saved::Always});

    Plot plot = MakeSweepPlot(job, kNoisePlot, kFrequency, card.frequencies);
    // A current output has no pair of nodes to name in the header.
    if (!card.output.isCurrent) plot.header.outputNodes = {card.output.name, card.output.reference};
    return job.output.BeginStep(job.circuit.deck, std::move(plot), OffersOf(offers));
}

}  // namespace

void RunAnalysis(AnalysisJob& job, const AcCard& card) {
    Circuit& circuit = job.circuit;
    job.step.Announce();
    SignalList list = ListSignals(circuit, job.settings.save);
    std::optional<NetworkAnalyzer> network;
    if (circuit.deck.network) {
        network.emplace(circuit, *circuit.deck.network);
        // The network's offers go behind those of the signals, so `list.offers` becomes longer
        // than `list.signals`. An offer number past the signals therefore means a network
        // parameter.
        std::ranges::move(network->Offers(), std::back_inserter(list.offers));
    } else if (std::ranges::none_of(circuit.devices.All(), &DeviceDescriptor::HasAcStimulus)) {
        // With `.net` this check is not needed, since the network analyzer applies its own unit
        // stimulus.
        FatalError("No AC stimulus found: give a source an AC amplitude, such as \"AC 1\".");
    }
    Linearise(job);

    Plot plot = MakeSweepPlot(job, kAcPlot, kFrequency, card.frequencies);
    plot.header.flags.complex = true;
    const std::vector<size_t> saved =
        job.output.BeginStep(circuit.deck, std::move(plot), OffersOf(list.offers));
    SweepFrequency(job, "AC analysis", card.frequencies, [&](double frequency) {
        circuit.matrix.SolveComplex(circuit.rhs, circuit.irhs);
        // Puts the solution where the old values are kept. `Measure` solves with vectors of its
        // own and so leaves it intact for the row.
        std::swap(circuit.rhs, circuit.rhsOld);
        std::swap(circuit.irhs, circuit.irhsOld);
        const std::vector<Complex> parameters =
            network ? network->Measure() : std::vector<Complex>();
        job.output.AddRow(frequency, [&](size_t k) {
            // With 10 signals, offer 4 is a signal and offer 11 is network parameter 1.
            const size_t i = saved[k];
            const size_t count = list.signals.size();
            return i < count ? list.signals[i].AcValue(circuit) : parameters[i - count];
        });
    });
}

/// One solve of the adjoint circuit gives the gain from every generator, and from the source.
void RunAnalysis(AnalysisJob& job, const NoiseCard& card) {
    Circuit& circuit = job.circuit;
    job.step.Announce();
    // The input and output are resolved before the operating point is solved, so a wrong name on
    // the card is found early.
    const PortVector input = UnitStimulus(FindSource(circuit, card.source));
    const PortVector output = FindOutput(circuit, card.output).reading;
    Linearise(job);

    NoiseData noise;
    noise.firstFrequency = true;
    std::vector<size_t> saved;
    SweepFrequency(job, "Noise analysis", card.frequencies, [&](double frequency) {
        // The transposed equations are driven with the vector that reads the output. Reading the
        // result with the vector of some stimulus then gives the gain from that stimulus to the
        // output, which is why one solve serves all generators.
        output.Drive(circuit.rhs);
        std::ranges::fill(circuit.irhs, 0);
        circuit.matrix.SolveComplexTransposed(circuit.rhs, circuit.irhs);
        noise.Clear();
        noise.frequency = frequency;
        for (const auto& device : circuit.devices.All()) device->Noise(circuit, noise);
        // The devices have to report once before the generators are known, so the output begins
        // inside the sweep, at the first frequency. The saved numbers hold for the later ones too,
        // which requires the generators to keep their order.
        if (std::exchange(noise.firstFrequency, false)) saved = BeginNoiseOutput(job, card, noise);

        constexpr Real kSmallestGain = 1e-20;
        const Real gain = std::abs(input.Read(circuit.rhs, circuit.irhs));
        const Real total = std::sqrt(noise.Total());
        // In the order of the last three offers: output noise, noise referred to the input, gain.
        // The floor keeps the division finite: with no gain, a total of 1e-9 gives 1e11.
        const std::array totals{total, total / std::max(gain, kSmallestGain), gain};
        const auto& generators = noise.Generators();
        job.output.AddRow(frequency, [&](size_t k) {
            const size_t i = saved[k];
            const size_t count = generators.size();
            // Densities are powers, so the root turns them into voltages. With 5 generators, offer
            // 6 is `totals[1]`, the input noise.
            return i < count ? std::sqrt(generators[i].density) : totals.at(i - count);
        });
    });
}

}  // namespace vorna::VORNA_SOLVER
