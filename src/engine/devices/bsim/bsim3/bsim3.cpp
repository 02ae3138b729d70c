/*
 * Runs BSIM3 transistors through the phases of a simulation. Setup builds each instance's network,
 * Temperature derives the constants for its size, and Load then evaluates body, channel and
 * charges in that order and stamps them. Load reads the pointer that Temperature stores, so it
 * must come after it. The instance carries the results between calls: the cached body, the last
 * channel and its charges.
 */
#include "engine/devices/bsim/bsim3/bsim3.h"

#include <memory>
#include <unordered_map>

#include "engine/core/device/device.h"
#include "engine/devices/bsim/bsim3/instance.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace bsim;
using Fet = Bsim3Instance;

// The size defaults to 5 by 5 micrometres and m to 1, which passes the check in SetupInstance. An
// omitted nqsmod gets no default here, because the model's value then stands in for it.
constexpr Param<Fet> kInstanceParams[] = {
    {"l", &Fet::l, 5e-6},
    {"w", &Fet::w, 5e-6},
    {"ad", &Fet::ad},
    {"as", &Fet::as},
    {"pd", &Fet::pd},
    {"ps", &Fet::ps},
    {"nrd", &Fet::nrd},
    {"nrs", &Fet::nrs},
    {"m", &Fet::m, 1},
    {"nqsmod", &Fet::nqsmod},
    {"off", &Fet::off},
    {"ic", +[](Fet& fet, ParamValue& value) { fet.ReadInitialConditions(value, 3); }},
};

// Current and AcCurrent index this array by probe number, so its order is the numbering. Only the
// drain has a small-signal current, as only its resistance gets a token value.
constexpr Probe kProbes[] = {{.label = "Id", .into = mos::kDrain},
                             {.label = "Ig", .into = mos::kGate, .hasAc = false},
                             {.label = "Ib", .into = mos::kBulk, .hasAc = false},
                             {.label = "Is", .into = mos::kSource, .hasAc = false}};

MosResistances SeriesResistances(const Circuit& circuit, const Fet& fet) {
    // A small-signal run reads the drain current from the drain's resistance, so it needs one.
    constexpr Real kTokenResistance = 1e-3;
    // Sheet resistance wins over the card's fixed resistance: rsh = 50 with 2 squares gives 100
    // ohms, whatever rd says. With zero squares or zero rsh the fixed value applies, and failing
    // that the fallback.
    const auto resistance = [&](Real squares, Real ohmic, Real otherwise) {
        const Real sheet = fet.model->rsh * squares;
        if (sheet > 0) return sheet;
        return ohmic > 0 ? ohmic : otherwise;
    };
    MosResistances resistances{};
    resistances[mos::kDrain] =
        resistance(fet.nrd, fet.model->rd, circuit.IsSmallSignalAnalysis() ? kTokenResistance : 0);
    resistances[mos::kSource] = resistance(fet.nrs, fet.model->rs, 0);
    return resistances;
}

void SetupInstance(Circuit& circuit, Fet& fet) {
    if (fet.m <= 0) {
        FatalError("%s: m=%g mfactor must be positive definite.", DisplayInstanceName(fet.name),
                   fet.m);
    }
    fet.transistor.Setup(circuit, fet, SeriesResistances(circuit, fet), fet.model->polarity, fet.m);
    // The instance's own nqsmod goes before the model's. The relaxation takes the transistor's
    // stamp, so it is made after the transistor's Setup.
    if (fet.nqsmod.Or(fet.model->nqsmod) != 0) {
        fet.relaxation = std::make_unique<ChargeRelaxation>(circuit, fet, fet.transistor.Stamp());
    }
}

void Prepare(Fet& fet, Bsim3Process& process) {
    const Bsim3SizeParams& p = process.SizeOf(fet, fet);
    const JunctionProcess& junctions = process.Junctions();
    fet.params = &p;
    // LoadBsim3 renews the body only when vbs changes. Without this reset, an unchanged bias would
    // go on using a body made from the previous temperature's parameters.
    fet.body = {p, 0};
    fet.transistor.SetParasitics({.sourceJunction = junctions.JunctionOf({fet.as, fet.ps}, p.weff),
                                  .drainJunction = junctions.JunctionOf({fet.ad, fet.pd}, p.weff),
                                  .sourceOverlap = p.sourceOverlap,
                                  .drainOverlap = p.drainOverlap,
                                  .bulkOverlap = p.bulkOverlap});
}

/// The channel follows its equilibrium by drift, and by diffusion where it holds little charge.
RelaxingChannel Relaxing(const Bsim3SizeParams& p, const IntrinsicCharges<BiasDual>& charges) {
    // This term keeps the rate above zero when the channel charge vanishes. It grows as 1/L^2: in
    // SI units, a mobility of 0.04, vt of 0.026 and a length of 1e-6 give about 1.7e10 per second.
    const Real diffusionRate = 16 * p.u0temp * p.vt / (p.sizeCV.length * p.sizeCV.length);
    return {.equilibrium = charges.Channel(),
            .rate = abs(p.tconst * charges.Channel()) + diffusionRate,
            .drainShare = DrainShare(charges, p.oxideCapacitance, PartitionOf(p.xpart))};
}

void LoadBsim3(Circuit& circuit, Fet& fet) {
    const Bsim3SizeParams& p = *fet.params;
    ChargeTransistor& transistor = fet.transistor;
    // The polarity turns the threshold into its n-channel sense: a p-channel vth0 of -0.7 gives
    // 0.7 + 0.1 = 0.8 V.
    const MosBias justOn{.vgs = p.polarity * p.vth0 + 0.1, .vds = 0.1};
    // The threshold passed here is that of the previous load, since the channel is rebuilt only
    // further down.
    const MosBias& bias = transistor.MoveBias(circuit, fet, fet, justOn, fet.channel.vth.value);

    const MosBias forward = bias.Forward();
    if (forward.vbs != fet.body.vbs) fet.body = {p, forward.vbs};
    // Built where it is kept: a copy would read back what was just written, which stalls.
    std::construct_at(&fet.channel, p, fet.body, forward);
    transistor.SetCurrents(circuit, fet.channel.current, fet.channel.substrateCurrent);

    if (circuit.NeedsCharges()) {
        // Made in place, as the channel is.
        std::destroy_at(&fet.charges);
        ::new (&fet.charges) IntrinsicCharges<BiasDual>(Bsim3Charges(p, fet.body, fet.channel));
        // With relaxation the transistor gets empty charges, because the channel charge is loaded
        // by the relaxation below and would otherwise count twice.
        if (fet.relaxation) {
            transistor.SetCharges(circuit, IntrinsicCharges<BiasDual>{});
        } else {
            transistor.SetCharges(circuit, fet.charges);
        }
    } else {
        // Clears what an earlier load left, since Relaxing reads these charges even when none are
        // needed.
        fet.charges = {};
    }
    transistor.Load(circuit);
    if (fet.relaxation) fet.relaxation->Load(circuit, bias, fet.off, Relaxing(p, fet.charges));
}

class Bsim3Device : public Device<Fet> {
public:
    Bsim3Device() : Device(kInstanceParams, Bsim3ModelParams()) {}

    void Setup(Circuit& circuit) override {
        // Models come first, as SetupInstance reads their resistances and nqsmod.
        for (Model& model : Models()) CompleteModel(model, circuit.nomTemp);
        for (Fet& fet : Instances()) SetupInstance(circuit, fet);
    }

    void Temperature(Circuit& circuit) override {
        // Clearing ends the life of the old processes, so each instance must pass through Prepare
        // again before its params are used.
        processes_.clear();
        for (Fet& fet : Instances()) {
            // Instances of one model share one process, built when the first of them is met. An
            // unordered_map keeps its elements in place when it grows, so later insertions do not
            // disturb references to earlier ones.
            const auto entry =
                processes_.try_emplace(fet.model, circuit, *fet.model, ModelParams());
            Prepare(fet, entry.first->second);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Fet& fet : Instances()) fet.CompleteInitialConditions(circuit, OuterNodes(fet));
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Fet& fet : Instances()) LoadBsim3(circuit, fet);
    }

    void ConvTest(Circuit& circuit) override {
        for (const Fet& fet : Instances()) {
            // Instances held off are passed over, and the first other one that has not converged
            // ends the test.
            if (IsHeldOff(circuit, fet.off) || fet.transistor.Converged(circuit)) continue;
            return circuit.NotConverged(fet);
        }
    }

    void ClearOffFlags() override {
        for (Fet& fet : Instances()) fet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Fet& fet : Instances()) fet.transistor.Truncate(circuit, step);
    }

    void AcLoad(Circuit& circuit) override {
        for (const Fet& fet : Instances()) {
            fet.transistor.AcLoad(circuit);
            if (fet.relaxation) fet.relaxation->AcLoad(circuit);
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Fet& fet : Instances()) Bsim3Noise(circuit, fet, noise);
    }

    std::span<const Probe> Probes() const override { return kProbes; }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        return Bsim3OpTable(circuit, Instances());
    }

private:
    Real Current(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.Current(circuit, kProbes[probe].into);
    }

    Complex AcCurrent(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.transistor.Network().AcCurrent(circuit, kProbes[probe].into);
    }

    std::unordered_map<const Model*, Bsim3Process> processes_;
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeBsim3Device() {
    return std::make_unique<Bsim3Device>();
}

}  // namespace vorna::VORNA_SOLVER
