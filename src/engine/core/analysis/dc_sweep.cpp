// The DC sweep of up to three sources or the temperature.

#include "base/text.h"
#include "engine/core/analysis/analyses.h"
#include "engine/core/analysis/plots.h"
#include "engine/core/analysis/ports.h"
#include "engine/core/device/param_value.h"
#include "engine/core/output/signals.h"
#include "engine/core/setup/set_up_circuit.h"
#include "engine/core/solver/operating_point.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// An independent source, or the temperature.
class SweptQuantity {
public:
    SweptQuantity(Circuit& circuit, const DcCard::Source& card) : circuit_(circuit), card_(card) {
        // Leaving `source_` empty is what marks the temperature; `IsTemperature` and `Set` both go
        // by it. The card is held by reference and must outlive this object.
        if (card.name == "temp") return;
        const bool isVoltage = FindSource(circuit, card.name).kind == Port::Kind::VoltageSource;
        variable_ = {ResultInstanceName(card.name), isVoltage ? "voltage" : "device_current"};
        source_ = circuit.devices.FindDevice(card.name);
    }

    bool IsTemperature() const { return !source_; }
    const RawVariable& Variable() const { return variable_; }
    const DcCard::Source& Card() const { return card_; }
    const std::vector<double>& Values() const { return card_.sweep.values; }

    void Set(Real value) const {
        if (source_) {
            ParamValue dc(value, circuit_.log);
            source_->device->SetInstanceParam(source_->index, "dc", dc);
        } else {
            // The card gives degrees Celsius and the circuit holds an absolute temperature. The
            // devices follow only through the update after it.
            circuit_.temp = value + kZeroCelsius;
            UpdateTemperatures(circuit_);
        }
    }

private:
    Circuit& circuit_;
    const DcCard::Source& card_;
    RawVariable variable_{"temp", "param"};
    std::optional<InstanceRef> source_;
};

/// Sets the outer quantities for one curve, and returns their values as a step line has them.
std::string SelectCurve(std::span<const SweptQuantity> outer, size_t curve) {
    std::vector<std::string> values;
    for (const SweptQuantity& quantity : outer) {
        // The curve number is read as digits, the first outer quantity changing fastest. With 2
        // and 3 values, curve 3 gives index 3 % 2 = 1 for the first, then 3 / 2 = 1 and index 1
        // for the second.
        const double value = quantity.Values()[curve % quantity.Values().size()];
        curve /= quantity.Values().size();
        quantity.Set(value);
        values.push_back(fmt::sprintf("%s=%.15g", quantity.Card().name, value));
    }
    return Join(values, " ");
}

/// Each point starts from the one before, and from scratch only where that fails.
void SweepCurve(AnalysisJob& job, const SweptQuantity& inner, std::span<const Signal> signals) {
    Circuit& circuit = job.circuit;
    bool started = false;
    for (const double value : inner.Values()) {
        job.progress.Report(
            [&] { return fmt::sprintf("DC sweep: %s = %g", inner.Variable().name, value); });
        inner.Set(value);
        // The first point of a curve skips the quick iteration, since the solution at hand belongs
        // to the far end of the curve before or to no sweep at all. Later points fall back to the
        // full search when the iteration does not converge within its limit.
        if (!started || !job.solver.Iterate(Init::Float, circuit.options.sweepIterations)) {
            SolveOperatingPoint(circuit, job.solver, job.progress, Mode::DcSweep, /*quiet=*/true);
        }
        started = true;
        job.output.AddRow(value, [&](size_t k) { return signals[k].Value(circuit); });
    }
    job.output.EndCurve();
}

}  // namespace

void RunAnalysis(AnalysisJob& job, const DcCard& card) {
    Circuit& circuit = job.circuit;
    std::vector<SweptQuantity> swept;
    for (const DcCard::Source& source : card.sources) swept.emplace_back(circuit, source);
    // The first source on the card runs along the abscissa and the others select the curve.
    // `inner` and `outer` point into `swept`, which must not grow from here on.
    const SweptQuantity& inner = swept.front();
    const std::span<const SweptQuantity> outer = std::span(swept).subspan(1);

    // Asked at the first step only, so that a stepped run does not repeat the question. If the
    // host declines, the run ends.
    if (job.step.step == 0 && std::ranges::any_of(swept, &SweptQuantity::IsTemperature) &&
        circuit.deck.ParametersUseTemperature()) {
        circuit.log.LogErrorPrintf(
            "WARNING: Parameters that use \"temp\" do not follow .dc temp; use .step temp.\n");
        if (!job.host.WarnTempDcSweep()) FatalError("Simulation cancelled");
    }

    Plot plot = MakeSweepPlot(job, kDcSweepPlot, inner.Variable(), inner.Card().sweep);
    // Several curves in one file need the stepped flag even when the deck itself has no steps.
    plot.header.flags.stepped |= !outer.empty();
    const std::vector<size_t> saved =
        job.output.BeginStep(circuit.deck, std::move(plot), ListOffers(circuit, job.settings.save));
    // Listed by the numbers that `BeginStep` returned, so that `signals[k]` belongs to the k-th
    // saved offer.
    const std::vector<Signal> signals = ListSignals(circuit, job.settings.save, saved);

    // Without outer sweeps the product stays 1, and one curve is run.
    size_t curveCount = 1;
    for (const SweptQuantity& quantity : outer) curveCount *= quantity.Values().size();
    for (size_t curve = 0; curve < curveCount; ++curve) {
        // `SelectCurve` also sets the outer sources, so this call has to precede the sweep even
        // where nothing is announced.
        job.step.Announce(SelectCurve(outer, curve), curve, curveCount);
        SweepCurve(job, inner, signals);
    }
}

}  // namespace vorna::VORNA_SOLVER
