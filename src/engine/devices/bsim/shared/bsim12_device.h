/// What BSIM1 and BSIM2 share: their element card, their junctions, overlaps and series
/// resistances, and the steps of a load on a `ChargeTransistor`. A model supplies a `Channel` type
/// that names its `Model` record, and which offers
///
///     static void CompleteModel(const Circuit&, Model&);  // the card's limits and switches
///     static Real SeriesSquares(const Circuit&, Real squares);
///     static constexpr Probe kProbes[4];
///     Channel(const Circuit&, const Model&, const InstanceHead&, const Bsim12Layout&);
///     Bsim12Point operator()(const MosBias& forward, bool needsCharges) const;
///     Real vt0;  // the threshold at zero bias, where an operating point starts
///     Bsim12Overlaps loadOverlaps, acOverlaps;
#pragma once

#include <optional>

#include "engine/core/device/device.h"
#include "engine/devices/bsim/shared/charge_transistor.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Both models use one thermal voltage whatever the temperature.
inline constexpr Real kBsim12Vt = 0.025864952917090102;

/// The element card of both models.
struct Bsim12Layout : MosStart {
    Real l, w;
    Real ad, as, pd, ps;
    Real nrd, nrs;
};

template <class Instance>
inline constexpr Param<Instance> kBsim12InstanceParams[] = {
    {"l", &Instance::l, 5e-6},
    {"w", &Instance::w, 5e-6},
    {"ad", &Instance::ad},
    {"as", &Instance::as},
    {"pd", &Instance::pd},
    {"ps", &Instance::ps},
    {"nrd", &Instance::nrd, 1},
    {"nrs", &Instance::nrs, 1},
    {"off", &Instance::off},
    {"vds", &Instance::icVds},
    {"vgs", &Instance::icVgs},
    {"vbs", &Instance::icVbs},
    {"ic", +[](Instance& fet, ParamValue& value) { fet.ReadInitialConditions(value, 3); }},
};

/// The channel of one device at one bias: its current and, when they are needed, its charges in
/// coulombs, with their slopes by the forward bias.
struct Bsim12Point {
    BiasDual current;
    IntrinsicCharges<BiasDual> charges;
    Real von = 0;  ///< the threshold at this bias
};

/// The gate overlaps of both models differ between the small-signal analysis and the others.
struct Bsim12Overlaps {
    Real gateSource = 0, gateDrain = 0, gateBulk = 0;
};

/// The junction current grows as exp(690) at most, and linearly beyond.
inline Real JunctionGmax(Real saturation) {
    return saturation * std::exp(Real{690}) / kBsim12Vt;
}

/// The junctions and overlaps that the cards of both models describe alike: each model's record
/// has members of these names.
template <class Model>
Parasitics Bsim12Parasitics(const Model& model, const Bsim12Layout& layout,
                            const Bsim12Overlaps& overlaps) {
    const auto junction = [&](Real area, Real perimeter) {
        const Real saturation = std::max<Real>(area * model.js, 1e-15);
        BulkJunction junction{.diode = {saturation, kBsim12Vt, JunctionGmax(saturation)},
                              .nvt = kBsim12Vt,
                              .criticalVoltage = CriticalVoltage(saturation, kBsim12Vt),
                              .linearInReverse = true};
        // Under forward bias each capacitance goes on as the tangent at zero.
        junction.bottom = {area * model.cj, model.pb, model.mj, 0};
        junction.sidewall = {perimeter * model.cjsw, model.pbsw, model.mjsw, 0};
        return junction;
    };
    return {.sourceJunction = junction(layout.as, layout.ps),
            .drainJunction = junction(layout.ad, layout.pd),
            .sourceOverlap = {.fixed = overlaps.gateSource},
            .drainOverlap = {.fixed = overlaps.gateDrain},
            .bulkOverlap = overlaps.gateBulk};
}

/// Ends the run unless the effective size of the channel is positive.
inline void RequireEffectiveSize(const InstanceHead& instance, const ModelHead& model, Real leff,
                                 Real weff) {
    const auto require = [&](Real extent, const char* error) {
        if (!(extent > 0)) FatalError(error, DisplayInstanceName(instance.name), model.name);
    };
    require(leff, "Mosfet %s, model %s: Effective channel length <= 0");
    require(weff, "Mosfet %s, model %s: Effective channel width <= 0");
}

template <class Channel>
struct Bsim12Instance : InstanceOf<typename Channel::Model>, Bsim12Layout {
    std::optional<Channel> channel;  ///< once the temperature is known
    Parasitics loadParasitics;       ///< with the overlaps of the operating point and transient
    Parasitics acParasitics;         ///< with those of the small-signal analysis
    Real von = 0;                    ///< of the last evaluation; steers the gate's limiting
    ChargeTransistor transistor;
};

template <class Channel>
class Bsim12Device : public Device<Bsim12Instance<Channel>> {
public:
    using Fet = Bsim12Instance<Channel>;
    using Model = typename Channel::Model;

    explicit Bsim12Device(ParamTable<Model> modelParams)
        : Device<Fet>(kBsim12InstanceParams<Fet>, std::move(modelParams)) {}

    void Setup(Circuit& circuit) override {
        for (Model& model : this->Models()) Channel::CompleteModel(circuit, model);
        for (Fet& fet : this->Instances()) {
            const auto resistance = [&](Real& squares) {
                squares = Channel::SeriesSquares(circuit, squares);
                return squares * fet.model->rsh;
            };
            MosResistances resistances{};
            resistances[mos::kDrain] = resistance(fet.nrd);
            resistances[mos::kSource] = resistance(fet.nrs);
            fet.transistor.Setup(circuit, fet, resistances, fet.model->polarity, 1);
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Fet& fet : this->Instances()) {
            const Channel& channel = fet.channel.emplace(circuit, *fet.model, fet, fet);
            fet.loadParasitics = Bsim12Parasitics(*fet.model, fet, channel.loadOverlaps);
            fet.acParasitics = Bsim12Parasitics(*fet.model, fet, channel.acOverlaps);
            fet.von = channel.vt0;
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Fet& fet : this->Instances()) fet.CompleteInitialConditions(circuit, OuterNodes(fet));
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Fet& fet : this->Instances()) LoadInstance(circuit, fet);
    }

    void ConvTest(Circuit& circuit) override {
        for (const Fet& fet : this->Instances()) {
            if (IsHeldOff(circuit, fet.off) || fet.transistor.Converged(circuit)) continue;
            return circuit.NotConverged(fet);
        }
    }

    void ClearOffFlags() override {
        for (Fet& fet : this->Instances()) fet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Fet& fet : this->Instances()) fet.transistor.Truncate(circuit, step);
    }

    void AcLoad(Circuit& circuit) override {
        for (const Fet& fet : this->Instances()) fet.transistor.AcLoad(circuit);
    }

    std::span<const Probe> Probes() const override { return Channel::kProbes; }

private:
    static void LoadInstance(Circuit& circuit, Fet& fet) {
        const Channel& channel = *fet.channel;
        ChargeTransistor& transistor = fet.transistor;
        transistor.SetParasitics(circuit.init == Init::SmallSignal ? fet.acParasitics
                                                                   : fet.loadParasitics);
        if (transistor.MayKeepLast(circuit, fet.off)) return transistor.Load(circuit);
        const MosBias start{.vgs = channel.vt0, .vds = 0, .vbs = -1};
        const MosBias& bias = transistor.MoveBias(circuit, fet, fet, start, fet.von);

        const bool needsCharges = circuit.NeedsCharges();
        const Bsim12Point point = channel(bias.Forward(), needsCharges);
        fet.von = point.von;
        transistor.SetCurrents(circuit, point.current, BiasDual{});
        if (needsCharges) transistor.SetCharges(circuit, point.charges);
        transistor.Load(circuit);
    }

    Real Current(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.transistor.Current(circuit, Channel::kProbes[probe].into);
    }

    Complex AcCurrent(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.transistor.Network().AcCurrent(circuit, Channel::kProbes[probe].into);
    }
};

/// Raises a current and each of its slopes to `floor` where they fall below it.
inline BiasDual AtLeast(BiasDual current, Real floor, Real slopeFloor) {
    current.value = std::max(current.value, floor);
    for (Real& slope : current.partials) slope = std::max(slope, slopeFloor);
    return current;
}

}  // namespace vorna::VORNA_SOLVER::bsim
