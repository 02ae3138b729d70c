/*
 * Simulates a power MOSFET as two separately loaded branches: a channel with its gate charges, and
 * a body diode. Setup completes the models, then builds nodes, states and stamps; Temperature
 * derives the per-device constants; Load picks and limits the voltages, stores them, and stamps
 * channel, diode and resistances. What a load leaves in the instance feeds the convergence test,
 * the small-signal load, the current probes and the operating-point table, so these describe the
 * last load. Bias and diode voltage are kept in n-channel form, with the polarity applied on the
 * way in and out.
 */
#include "engine/devices/semiconductor/mosfet/power/vdmos.h"

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/mosfet/parts/multiplier.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_flows.h"
#include "engine/devices/semiconductor/mosfet/parts/threshold.h"
#include "engine/devices/semiconductor/mosfet/power/vdmos_model.h"
#include "engine/devices/semiconductor/shared/reporting.h"
#include "engine/devices/semiconductor/shared/series_resistance.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace mos;

/// Each charge is followed by its current.
enum State {
    kBias = 0,
    // The diode voltage has a slot of its own because rb and the outer connection let it differ
    // from -vds.
    kDiodeVoltage = kBias + MosBias::kStateCount,
    kGateSourceCharge,
    kGateDrainCharge = kGateSourceCharge + 2,
    kDiodeCharge = kGateDrainCharge + 2,
    kStateCount = kDiodeCharge + 2,
};

/// The channel and the gate lie within rd, rg and rs. The body diode, in series with rb, lies
/// across the outer drain and source.
struct Vdmos : InstanceOf<VdmosModel>, MosStart {
    Real m;
    Given<Real> length, width;
    Kelvin temp;

    // Holds three entries because the bulk has no resistance of its own; rb is kept apart, as it
    // leads to the diode and not to the channel.
    std::array<SeriesResistance, 3> series;  ///< by terminal
    SeriesResistance bodyResistance;
    TerminalStamp intrinsic;
    ConductanceStamp diodeStamp;

    // Of one device at its temperature, in n-channel form.
    Real threshold, beta, cgs, leakage;
    BodyDiode diode;

    // As of the last load.
    MosBias bias;
    ChannelPoint channel;
    TerminalFlow channelCurrent;
    TerminalFlows currents;
    Real diodeVoltage;
    // DiodeCharge reads it for the transit-time part, and Converged tests it without the charging
    // current.
    Sloped diodeCurrent;       ///< without that of its charge
    Companion diodeCompanion;  ///< as stamped
};

constexpr Param<Vdmos> kInstanceParams[] = {
    {"l", &Vdmos::length},
    {"w", &Vdmos::width},
    {"m mfact mfactor", &Vdmos::m, 1},
    {"off", &Vdmos::off},
    {"icvds", &Vdmos::icVds},
    {"icvgs", &Vdmos::icVgs},
    {"ic", [](Vdmos& fet, ParamValue& value) { fet.ReadInitialConditions(value, 2); }},
    {"temp", &Vdmos::temp},
};

/// The bulk is one with the source.
MosNodes WithBulk(Node drain, Node gate, Node source) {
    // The source node fills both places, so one four-terminal stamp serves this three-terminal
    // device.
    return {drain, gate, source, source};
}

MosNodes Terminals(const Vdmos& fet) {
    return WithBulk(fet.node[kDrain], fet.node[kGate], fet.node[kSource]);
}

// Needs a completed model, since a resistance that is zero here gets no conductance. The channel
// is stamped between the inner nodes, the diode between the outer source and the node behind rb.
void Connect(Circuit& circuit, Vdmos& fet) {
    const VdmosModel& model = *fet.model;
    const auto behind = [&](SeriesResistance& series, Terminal terminal, std::string_view suffix,
                            Real resistance) {
        const Node inner = series.Setup(circuit, fet, fet.node[terminal], suffix, resistance != 0);
        // Scales for parallel devices: rd = 0.02 at m = 2 makes 100 S.
        if (resistance != 0) series.SetConductance(fet.m / resistance);
        return inner;
    };
    const Node gate = behind(fet.series[kGate], kGate, "gate", model.rg);
    const Node drain = behind(fet.series[kDrain], kDrain, "drain", model.rd);
    const Node source = behind(fet.series[kSource], kSource, "source", model.rs);
    // rb starts at the outer drain, so the diode's current bypasses rd and rs. BodyShare adds it
    // back to the terminal currents.
    const Node body = behind(fet.bodyResistance, kDrain, "body", model.rb);

    fet.stateBase = circuit.ReserveStates(kStateCount, fet);
    fet.intrinsic = {circuit, WithBulk(drain, gate, source), model.polarity, fet.m};
    fet.diodeStamp = {circuit, fet.node[kSource], body};
    circuit.topology.RecordConnection(fet.node[kSource], fet.node[kDrain]);
    circuit.topology.RecordSingleConnection(fet.node[kGate]);
}

// Recomputes all that depends on temperature. An instance's temp, length and width take precedence
// over the circuit's temperature and the model's dimensions.
void ApplyTemperature(const Circuit& circuit, Vdmos& fet) {
    const VdmosModel& model = *fet.model;
    const TemperatureScaling scaling(model.tnom.Or(circuit.nomTemp), fet.temp.Or(circuit.temp));
    const Real length = fet.length.Or(model.length);
    const Real width = fet.width.Or(model.width);
    if (length == 0) FatalError("%s: Length must not be zero.", DisplayInstanceName(fet.name));
    // The sum has the netlist's sign, and the polarity turns it into n-channel form: a p-channel
    // vto of -3 with no shift gives a threshold of 3.
    fet.threshold =
        model.polarity * (model.vto + ThresholdShift(scaling, model.phi, model.polarity));
    // Mobility falls with the temperature ratio to the power 1.5: at a ratio of 1.21 the factor is
    // 1 / 1.331, so kp = 2 with width equal to length gives a beta of about 1.5.
    fet.beta = model.kp * MobilityFactor(scaling) * width / length;
    // With a width, the model's cgs counts per unit of width; a width of 0 leaves it as the whole
    // capacitance.
    fet.cgs = width != 0 ? model.cgs * width : model.cgs;
    // An rds of 0 stands for no leakage path, not for a short.
    fet.leakage = model.rds != 0 ? 1 / model.rds : 0;
    fet.diode = {model, scaling, circuit.options.gmax};
}

// Anode minus cathode, in n-channel form. For a p-channel device with its source at 10 V and the
// body node at 0 V this gives -10: the diode blocks.
Real DiodeVoltageIn(const std::vector<Real>& solution, const Vdmos& fet) {
    const auto [anode, cathode] = fet.diodeStamp.Nodes();
    return fet.model->polarity * (solution[anode] - solution[cathode]);
}

/// Steps from the stored voltages towards the proposed ones.
void Approach(Circuit& circuit, Vdmos& fet, const MosBias& bias, Real diodeVoltage) {
    // Both old voltages are those the previous load stored, after its own limiting, so each step
    // is measured from where the device was really evaluated.
    const MosBias oldBias = MosBias::InState(circuit.state0, fet.stateBase + kBias);
    const Real oldDiodeVoltage = circuit.state0[fet.stateBase + kDiodeVoltage];
    bool limited = false;
    fet.bias = LimitChannelBias(bias, oldBias, fet.threshold, limited);
    fet.diodeVoltage = fet.diode.Limit(diodeVoltage, oldDiodeVoltage, limited);
    // A limited voltage is not the one the solver proposed, so the currents belong to another
    // point and the iteration must go on.
    if (limited) circuit.NotConverged(fet);
}

// Sets the voltages at which the rest of this load evaluates the device. Only the iterate and the
// prediction are limited; the other sources are taken as they are.
void MoveBias(Circuit& circuit, Vdmos& fet) {
    const int biasSlot = fet.stateBase + kBias;
    const int diodeSlot = fet.stateBase + kDiodeVoltage;
    switch (ChooseBiasSource(circuit, fet.off)) {
        case BiasSource::Iterate:
            Approach(circuit, fet, fet.intrinsic.BiasIn(circuit.rhsOld),
                     DiodeVoltageIn(circuit.rhsOld, fet));
            break;
        case BiasSource::Predicted:
            Approach(circuit, fet, MosBias::Predicted(circuit, biasSlot),
                     PredictState(circuit, diodeSlot));
            break;
        case BiasSource::Stored:
            fet.bias = MosBias::InState(circuit.state0, biasSlot);
            fet.diodeVoltage = circuit.state0[diodeSlot];
            break;
        case BiasSource::InitialCondition:
            fet.bias = fet.InitialBias(fet.model->polarity);
            // The diode points from source to drain, so vds = 5 starts it at -5. The drop across
            // rb is left out.
            fet.diodeVoltage = -fet.bias.vds;
            break;
        case BiasSource::Start:
            // The channel starts at the edge of conduction and the diode at its critical voltage,
            // the latter scaled down with the sources by `srcFact`.
            fet.bias = fet.FirstGuess(fet.model->polarity, {.vgs = fet.threshold});
            fet.diodeVoltage = fet.diode.StartingVoltage() * circuit.srcFact;
            break;
        case BiasSource::Off:
            fet.bias = {};
            fet.diodeVoltage = 0;
            break;
    }
    // Stored on every path, because the next load limits its step against these slots.
    fet.bias.Store(circuit, biasSlot);
    circuit.state0[diodeSlot] = fet.diodeVoltage;
}

ChannelPoint ChannelOf(const Vdmos& fet) {
    // An empty point has neither current nor slope, so a one-way channel is an open circuit in
    // reverse; leakage and gmin are added elsewhere and remain.
    if (fet.model->oneWay && fet.bias.IsReversed()) return {};
    // The square law is asked for forward bias only. Callers pass IsReversed to AddChannel to put
    // the current back the right way round.
    const MosBias bias = fet.bias.Forward();
    return SquareLaw(bias.vgs, bias.vds, fet.threshold, fet.beta, fet.model->lambda);
}

Sloped GateSourceCharge(const Vdmos& fet) {
    return fet.cgs * Varying(fet.bias.vgs);
}

Sloped GateDrainCharge(const Vdmos& fet) {
    // Vgd is negated because the charge is counted on the drain's side. Its slope is thus taken by
    // vdg, which matches the drain-to-gate branch it is loaded into.
    return GateDrainCharge(*fet.model, -fet.bias.Vgd());
}

Sloped DiodeCharge(const Vdmos& fet) {
    return fet.diode.Charge(fet.diodeVoltage, fet.diodeCurrent);
}

void LoadIntrinsic(Circuit& circuit, Vdmos& fet) {
    fet.channel = ChannelOf(fet);
    TerminalFlows currents;
    currents.AddChannel(fet.channel, fet.bias.IsReversed());
    // Taken before shunt and charges are added, since the convergence test looks at the channel
    // alone.
    fet.channelCurrent = currents[kDrain];
    // The stamp is built with `m`, so gmin is divided by it first: the whole instance gets one
    // gmin, however many devices it stands for. The leakage belongs to each device and is not
    // divided.
    const Real shunt = fet.leakage + ChannelGmin(circuit) / fet.m;
    currents.AddBranch(kDrain, kSource, shunt * Varying(fet.bias.vds));
    if (circuit.IsTransient()) {
        const int base = fet.stateBase;
        currents.AddBranch(kGate, kSource,
                           ChargeCurrent(circuit, base + kGateSourceCharge, GateSourceCharge(fet)));
        currents.AddBranch(kDrain, kGate,
                           ChargeCurrent(circuit, base + kGateDrainCharge, GateDrainCharge(fet)));
    }
    // Kept for Current, which reports the terminals from this linearisation.
    fet.currents = currents;
    fet.intrinsic.Load(circuit, currents, fet.bias);
}

void LoadBodyDiode(Circuit& circuit, Vdmos& fet) {
    // Must be set before DiodeCharge is called below, which takes the transit-time charge from
    // this current.
    fet.diodeCurrent = fet.diode.Current(fet.diodeVoltage, circuit.options.gmin);
    Sloped current = fet.diodeCurrent;
    if (circuit.IsTransient()) {
        current += ChargeCurrent(circuit, fet.stateBase + kDiodeCharge, DiodeCharge(fet));
    }
    fet.diodeCompanion = Linearise(fet.m * current, fet.diodeVoltage);
    // Only the constant part changes sign. With polarity p the node current is p (g p v + i) = g v
    // + p i, so the conductance is the same for both channel types.
    fet.diodeCompanion.current *= fet.model->polarity;
    fet.diodeStamp.Load(circuit, fet.diodeCompanion);
}

void LoadResistances(const Vdmos& fet) {
    for (const SeriesResistance& series : fet.series) series.Load();
    fet.bodyResistance.Load();
}

// Asks whether the last load's tangents still hold at the new solution in `rhs`. Charging currents
// are left out of both tests.
bool Converged(const Circuit& circuit, const Vdmos& fet) {
    const Real newDiodeCurrent =
        Linearise(fet.diodeCurrent, fet.diodeVoltage).CurrentAt(DiodeVoltageIn(circuit.rhs, fet));
    return CurrentsAgree(circuit, fet.diodeCurrent.value, newDiodeCurrent) &&
           CurrentHolds(circuit, fet.channelCurrent, fet.intrinsic.BiasIn(circuit.rhs) - fet.bias);
}

// Reuses the channel point, bias and diode current of the last load, so an operating point must
// have been loaded first. Currents supply the conductances, and the slopes of the charges the
// capacitances.
void LoadSmallSignal(const Circuit& circuit, const Vdmos& fet) {
    TerminalFlows currents;
    currents.AddChannel(fet.channel, fet.bias.IsReversed());
    currents.AddBranch(kDrain, kSource, fet.leakage * Varying(fet.bias.vds));
    TerminalFlows charges;
    charges.AddBranch(kGate, kSource, GateSourceCharge(fet));
    charges.AddBranch(kDrain, kGate, GateDrainCharge(fet));
    fet.intrinsic.AcLoad(circuit, currents, charges);

    // An admittance g + j omega C needs no polarity, as a sign change of both voltage and current
    // cancels. Unlike the intrinsic stamp, this one is not built with `m`, which is therefore
    // applied here.
    fet.diodeStamp.Add(fet.m * Complex{fet.diodeCurrent.partials[0],
                                       circuit.omega * DiodeCharge(fet).partials[0]});
    LoadResistances(fet);
}

/// What enters by a terminal of the current that flows from drain to source past the channel.
template <class Current>
Current BodyShare(int terminal, Current drainToSource) {
    // Current that enters at the drain leaves at the source, hence the opposite signs; the gate
    // has no part in it.
    if (terminal == kGate) return 0;
    return terminal == kDrain ? drainToSource : -drainToSource;
}

class VdmosDevice final : public Device<Vdmos> {
public:
    VdmosDevice() : Device(kInstanceParams, VdmosModelParams()) {}

    void Setup(Circuit& circuit) override {
        // Models come first: for a small-signal run CompleteModel replaces zero resistances, and
        // Connect must see the new values.
        for (VdmosModel& model : Models()) CompleteModel(circuit, model);
        for (Vdmos& fet : Instances()) {
            // An instance with m = 0 is never connected, which also keeps m = 0 out of the
            // division of gmin in LoadIntrinsic.
            if (fet.m != 0) {
                Connect(circuit, fet);
            } else {
                circuit.log.LogErrorPrintf(kMosfetRemovedNotice, DisplayInstanceName(fet.name));
            }
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Vdmos& fet : InCircuit(Instances())) ApplyTemperature(circuit, fet);
    }

    void GetIc(Circuit& circuit) override {
        for (Vdmos& fet : Instances()) fet.CompleteInitialConditions(circuit, Terminals(fet));
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Vdmos& fet : InCircuit(Instances())) {
            // Must run first, as the loads below evaluate at the bias and the diode voltage it
            // sets.
            MoveBias(circuit, fet);
            LoadIntrinsic(circuit, fet);
            LoadBodyDiode(circuit, fet);
            LoadResistances(fet);
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (const Vdmos& fet : InCircuit(Instances())) {
            // One failing instance settles the matter, so the rest are not tested.
            if (IsHeldOff(circuit, fet.off) || Converged(circuit, fet)) continue;
            return circuit.NotConverged(fet);
        }
    }

    void ClearOffFlags() override {
        for (Vdmos& fet : Instances()) fet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Vdmos& fet : InCircuit(Instances())) {
            for (const State charge : {kGateSourceCharge, kGateDrainCharge, kDiodeCharge}) {
                TruncationError(circuit, fet.stateBase + charge, step);
            }
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Vdmos& fet : InCircuit(Instances())) LoadSmallSignal(circuit, fet);
    }

    std::span<const Probe> Probes() const override { return kFetProbes; }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        OpTable table{
            .kind = OpTableKind::Vdmos,
            .title = "VDMOSFET Transistors",
            .labelWidth = 10,
            .labels = {"Id:", "Vgs:", "Vds:", "Vth:", "Gm:", "Gds:", "Cgs:", "Cgd:", "Cbody:"},
            .columns = {}};
        for (const Vdmos& fet : InCircuit(Instances())) {
            // A polarity of 1 leaves the voltages with the netlist's signs; the threshold below is
            // turned back to match, from 3 to -3 for a p-channel device. The values must follow
            // the order of the labels.
            const MosBias outer = MosBias::InSolution(circuit.rhsOld, Terminals(fet), 1);
            AddColumn(
                table, fet,
                {Current(circuit, fet, kDrain), outer.vgs, outer.vds,
                 fet.model->polarity * fet.threshold, fet.m * fet.channel.gm,
                 fet.m * fet.channel.gds, fet.m * fet.cgs, fet.m * GateDrainCharge(fet).partials[0],
                 fet.m * DiodeCharge(fet).partials[0]});
        }
        return table;
    }

private:
    Real Current(const Circuit& circuit, const Vdmos& fet, int terminal) const override {
        // The companion already contains `m` and the polarity, so it takes the plain node voltage.
        // It gives the current from source to drain, hence the minus sign for BodyShare.
        const Real diode = fet.diodeCompanion.CurrentAt(circuit.Voltage(fet.diodeStamp.Nodes()));
        return fet.intrinsic.Current(circuit, fet.currents[terminal], fet.bias) +
               BodyShare(terminal, -diode);
    }

    Complex AcCurrent(const Circuit& circuit, const Vdmos& fet, int terminal) const override {
        // The terminal current is that of its own resistance plus the share through rb. Both must
        // exist, which CompleteModel sees to in small-signal runs.
        return fet.series[terminal].AcCurrent(circuit) +
               BodyShare(terminal, fet.bodyResistance.AcCurrent(circuit));
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeVdmosDevice() {
    return std::make_unique<VdmosDevice>();
}

}  // namespace vorna::VORNA_SOLVER
