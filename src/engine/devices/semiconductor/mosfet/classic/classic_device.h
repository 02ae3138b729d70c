/// The device type of a classic MOSFET level, made from the equations of its channel. A `Channel`
/// names its `Model` record and its `kTraits`, is constructed from a model and `ChannelConditions`,
/// and is called with a forward `MosBias` for its `ChannelPoint`.
#pragma once

#include <optional>

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/mosfet/classic/channel_noise.h"
#include "engine/devices/semiconductor/mosfet/parts/multiplier.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER {

// One transistor of the netlist. The conditions are kept beside the channel built from them
// because the noise equations read them too.
template <class Channel>
struct ClassicMosfet : InstanceOf<typename Channel::Model>, MosInstanceCard {
    std::optional<Channel> channel;  ///< once the temperature is known
    MeyerTransistor transistor;
    ChannelConditions conditions;
};

// Drives all instances through the phases of a simulation. `Setup` completes the cards and
// prepares the transistors, `Temperature` builds the channels, and only then can `Load` evaluate
// them. The equations come from `Channel` alone, so a level with needs of its own can override a
// phase and call this one from it.
template <class Channel>
class ClassicMosfetDevice : public Device<ClassicMosfet<Channel>> {
public:
    using Mosfet = ClassicMosfet<Channel>;
    using Model = typename Channel::Model;

    ClassicMosfetDevice(ParamTable<Mosfet> instanceParams, ParamTable<Model> modelParams)
        : Device<Mosfet>(std::move(instanceParams), std::move(modelParams)) {}

    /// With the instance parameters of levels 1 to 3.
    explicit ClassicMosfetDevice(ParamTable<Model> modelParams)
        : ClassicMosfetDevice(
              {kMosLayoutParams<Mosfet>, kMosInstanceParams<Mosfet>, kMos123InstanceParams<Mosfet>},
              std::move(modelParams)) {}

    void Setup(Circuit& circuit) override {
        // Models come first, since the layout and the series resistances of each instance are
        // worked out from its model.
        for (Model& model : this->Models()) CompleteModel(circuit, Channel::kTraits, model);
        for (Mosfet& mosfet : this->Instances()) {
            if (mosfet.m == 0) {
                circuit.log.LogErrorPrintf(Channel::kTraits.removalNotice,
                                           DisplayInstanceName(mosfet.name));
                // Such an instance gets neither a completed layout nor a prepared transistor, so
                // later phases must not count on either.
                continue;
            }
            const Model& model = *mosfet.model;
            // The layout is completed before the card is handed on to the resistances and the
            // transistor.
            CompleteLayout(circuit, model, mosfet.name, mosfet);
            mosfet.transistor.Setup(circuit, mosfet, SeriesResistances(circuit, model, mosfet),
                                    model.polarity, mosfet.m);
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Mosfet& mosfet : InCircuit(this->Instances())) {
            const auto [conditions, elements] =
                AtTemperature(circuit, Channel::kTraits, *mosfet.model, mosfet);
            mosfet.conditions = conditions;
            // `emplace` replaces an earlier channel, so a new temperature leaves nothing of the
            // old one behind. A channel may keep a pointer to the model, which must therefore
            // outlive it and stay in place.
            mosfet.channel.emplace(*mosfet.model, conditions);
            mosfet.transistor.SetElements(elements);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Mosfet& mosfet : this->Instances()) {
            mosfet.CompleteInitialConditions(circuit, OuterNodes(mosfet));
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Mosfet& mosfet : InCircuit(this->Instances())) {
            // The optional is dereferenced unchecked: `Temperature` must have run before.
            mosfet.transistor.Load(circuit, mosfet, mosfet, *mosfet.channel);
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (const Mosfet& mosfet : InCircuit(this->Instances())) {
            if (IsHeldOff(circuit, mosfet.off) || mosfet.transistor.Converged(circuit)) continue;
            // One failing device settles the matter, so the rest are not tested.
            return circuit.NotConverged(mosfet);
        }
    }

    void ClearOffFlags() override {
        for (Mosfet& mosfet : this->Instances()) mosfet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Mosfet& mosfet : InCircuit(this->Instances())) {
            // The same `step` passes from transistor to transistor, each starting from what the
            // one before left.
            mosfet.transistor.Truncate(circuit, step);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Mosfet& mosfet : InCircuit(this->Instances())) mosfet.transistor.AcLoad(circuit);
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Mosfet& mosfet : this->Instances()) {
            // The steps of a run must list the same generators, even if one has m = 0.
            if (mosfet.m != 0 || circuit.stepped) AddNoise(circuit, mosfet, noise);
        }
    }

    std::span<const Probe> Probes() const override { return kMosfetProbes; }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        OpTable table = EmptyMosfetTable();
        for (const Mosfet& mosfet : InCircuit(this->Instances())) {
            AddColumn(table, mosfet, mosfet.transistor.TableValues(circuit, mosfet));
        }
        return table;
    }

private:
    static void AddNoise(const Circuit& circuit, const Mosfet& mosfet, NoiseData& noise) {
        const MeyerTransistor& transistor = mosfet.transistor;
        const MosNodes& inner = transistor.InnerNodes();
        // Parallel devices are uncorrelated, so their densities add up: m = 4 gives 4 times the
        // noise of one device, not 16 times.
        const Real gain =
            mosfet.m * NoiseGainSquared(circuit, inner[mos::kDrain], inner[mos::kSource]);
        // With m = 0 the entries are still added, as zeros, and the noise equations are not
        // evaluated for a transistor that `Setup` passed over.
        const ChannelNoise channel = mosfet.m == 0
                                         ? ChannelNoise{}
                                         : ChannelNoiseOf(circuit, *mosfet.model, mosfet.conditions,
                                                          transistor, noise.frequency);
        transistor.Network().Noise(circuit, mosfet, noise);
        noise.Add(mosfet, ".sid", gain * channel.thermal);
        noise.Add(mosfet, ".fid", gain * channel.flicker);
        // The total comes last, once the network's noise and both channel parts are in.
        noise.AddTotal(mosfet);
    }

    // `probe` is an index into the table that `Probes` returns.
    Real Current(const Circuit& circuit, const Mosfet& mosfet, int probe) const override {
        return mosfet.transistor.Current(circuit, kMosfetProbes[probe].into);
    }

    Complex AcCurrent(const Circuit& circuit, const Mosfet& mosfet, int probe) const override {
        return mosfet.transistor.Network().AcCurrent(circuit, kMosfetProbes[probe].into);
    }
};

}  // namespace vorna::VORNA_SOLVER
