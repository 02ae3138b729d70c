/*
 * Simulates diodes by replacing each with a straight line, a conductance and a current, that
 * matches its curve at the present voltage. Setup reserves states and nodes, and Temperature
 * builds the junction, so both come before Load. Load takes models with an `ideal` curve through
 * LoadIdeal and the others through LoadJunction, which keeps voltage and charges in the circuit's
 * states. ConvTest, the small-signal and noise methods, and the operating-point table then reuse
 * the line that the last load left.
 */
#include "engine/devices/semiconductor/diode/diode.h"

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/diode/diode_records.h"
#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER {
namespace {

enum Terminal { kAnode, kCathode };
/// `kStoredCharge`, kept only where a depletion charge shares `kCharge`, is the share of it that
/// the transit time stores.
enum State { kVoltage, kCharge, kChargeCurrent, kStoredCharge, kStateCount };

// Only these diodes get a `junction` from ScaleToTemperature, so code that reads it or its charges
// must first rule out the rest.
bool HasJunction(const Diode& diode) {
    return diode.m != 0 && !diode.model->ideal;
}

void LoadIdeal(Circuit& circuit, Diode& diode) {
    const Real voltage = circuit.Voltage(diode.stamp.Nodes());
    const Sloped current = diode.m * diode.model->ideal->Current(voltage);
    // A solution may lie just past a corner. What flows in it is the current that was solved for.
    diode.terminalCurrent =
        circuit.newtonIteration > 0 ? diode.companion.CurrentAt(voltage) : current.value;
    // Replaced only after `terminalCurrent` is taken, because that value needs the previous line,
    // the one the present voltages were solved with. In the first iteration there is no such line,
    // and the curve itself is used.
    diode.companion = Linearise(current, voltage);
    diode.stamp.Load(circuit, diode.companion);
}

/// Whether the last linearisation gives the same current at `voltage` as where it was made.
bool CurrentHolds(const Circuit& circuit, const Diode& diode, Real voltage) {
    // Relies on EvaluateJunction writing this state and `companion` together; changing one alone
    // would make the comparison meaningless.
    const Real evaluatedAt = circuit.state0[diode.stateBase + kVoltage];
    return CurrentsAgree(circuit, diode.companion.CurrentAt(voltage),
                         diode.companion.CurrentAt(evaluatedAt));
}

/// In breakdown the current follows the small excess over the breakdown voltage, not the whole.
bool BreakdownHolds(const Circuit& circuit, const Diode& diode, Real voltage) {
    // With a `bv` of 50, a move from -50.00 to -50.01 V is tiny against the whole voltage, yet the
    // excess goes from 0 to 10 mV and the current may change greatly. Adding `bv` compares the
    // excesses, here between the new solution and the iterate before it.
    const Real bv = diode.junction.BreakdownVoltage();
    return !diode.model->bv.given ||
           Agree(voltage + bv, circuit.Voltage(diode.stamp.Nodes()) + bv,
                 5 * circuit.options.reltol, 1000 * circuit.options.vntol);
}

Real JunctionVoltage(Circuit& circuit, const Diode& diode, Real iterate) {
    const int slot = diode.stateBase + kVoltage;
    // The first four sources return at once, because their voltages are imposed or already
    // accepted. Only a predicted value or a fresh iterate goes on to be limited.
    switch (ChooseBiasSource(circuit, diode.off)) {
        case BiasSource::InitialCondition: return diode.ic;
        case BiasSource::Off: return 0;
        // `srcFact` scales the starting guess, so at a factor of 0 the junction starts at 0 V.
        case BiasSource::Start: return diode.junction.ForwardCriticalVoltage() * circuit.srcFact;
        case BiasSource::Stored: return circuit.state0[slot];
        case BiasSource::Predicted: iterate = PredictState(circuit, slot); break;
        case BiasSource::Iterate: break;
    }
    // The exponential can overflow on a large Newton step, so the step is limited against the
    // voltage last evaluated. A limited voltage is not the one in the solution, and the iteration
    // must therefore not count as converged.
    bool limited = false;
    const Real voltage = diode.junction.Limit(iterate, circuit.state0[slot], limited);
    if (limited) circuit.NotConverged(diode);
    return voltage;
}

void EvaluateJunction(Circuit& circuit, Diode& diode, Real voltage) {
    const Sloped v = Varying(voltage);
    Sloped current = diode.junction.Current(v, circuit.options.gmin);
    if (circuit.NeedsCharges()) {
        const Sloped charge = diode.junction.Charge(v, current);
        // The slope of charge over voltage. Admittance and the operating-point table read it
        // later, and it keeps its old value when no charges are needed.
        diode.capacitance = charge.partials[0];
        // Must come before the charge current is added below: only the conduction current times
        // the transit time is stored charge.
        if (diode.keepsStoredCharge) {
            circuit.state0[diode.stateBase + kStoredCharge] = diode.model->tt * current.value;
        }
        // Only the slot of the charge is passed; the slot after it holds the current, so `kCharge`
        // and `kChargeCurrent` must stay neighbours.
        current += ChargeCurrent(circuit, diode.stateBase + kCharge, charge);
    }
    circuit.state0[diode.stateBase + kVoltage] = voltage;
    diode.companion = Linearise(current, voltage);
}

void LoadJunction(Circuit& circuit, Diode& diode) {
    const Real iterate = circuit.Voltage(diode.stamp.Nodes());
    // A bypass keeps the old line and saves the exponentials. Both the voltage and the current on
    // that line must agree, since in steep conduction a small voltage change can still mean a
    // large current change.
    const bool bypassed =
        MayBypass(circuit) &&
        VoltagesAgree(circuit, iterate, circuit.state0[diode.stateBase + kVoltage]) &&
        CurrentHolds(circuit, diode, iterate);
    if (!bypassed) EvaluateJunction(circuit, diode, JunctionVoltage(circuit, diode, iterate));

    // The linear conductances go into a copy, so `diode.companion` stays the junction alone for
    // CurrentHolds, Admittance and Noise. Their lines pass through the origin, so only the
    // conductance changes.
    Companion total = diode.companion;
    total.conductance += diode.parallelConductance + diode.leakageConductance;
    // Taken at the iterate, not at the limited voltage, so it is the current that this line gives
    // for the node voltages as solved.
    diode.terminalCurrent = total.CurrentAt(iterate);
    diode.stamp.Load(circuit, total);
    diode.series.Load();
}

/// Between the inner anode and the cathode. The linear leak takes no part in it.
Complex Admittance(const Circuit& circuit, const Diode& diode) {
    return {diode.companion.conductance + diode.parallelConductance,
            circuit.omega * diode.capacitance};
}

void ScaleToTemperature(const Circuit& circuit, Diode& diode) {
    const DiodeModel& model = *diode.model;
    const TemperatureScaling temperature(model.NominalTemperature(circuit),
                                         model.InstanceTemperature(circuit, diode.temp));
    // Parallel devices act as one larger device. An `area` of 2 and an `m` of 3 give a size of 6,
    // so an `rs` of 0.6 ohms becomes 10 S at a temperature factor of 1.
    const Real size = diode.area * diode.m;
    diode.junction = {model, size, temperature, circuit.options.gmax};
    diode.series.SetConductance(size / (model.rs * temperature.Quadratic(model.trs1, model.trs2)));
    diode.parallelConductance = diode.rpar != 0 ? size / diode.rpar : 0;
    // The slope is chosen so that the leak reaches `leakage` times the size at a reverse voltage
    // of `bv`.
    diode.leakageConductance = model.bv != 0 ? size * model.leakage / model.bv : 0;
}

class DiodeDevice final : public Device<Diode> {
public:
    DiodeDevice() : Device(DiodeInstanceParams(), DiodeModelParams()) {}

    void Setup(Circuit& circuit) override {
        // Models are completed first, because the loop below decides on states and nodes from
        // their `tt`, `cjo` and `rs`.
        for (DiodeModel& model : Models()) model.Complete(circuit);
        for (Diode& diode : Instances()) {
            diode.keepsStoredCharge = diode.model->tt != 0 && diode.model->cjo != 0;
            // `kStoredCharge` is the last state, so using its value as the count reserves the
            // three before it and leaves it out. A new state must be placed ahead of it.
            diode.stateBase =
                circuit.ReserveStates(diode.keepsStoredCharge ? kStateCount : kStoredCharge, diode);
            // Such a diode has its states but never gets a stamp, so Load and AcLoad have to skip
            // it too.
            if (diode.m == 0) continue;
            circuit.topology.RecordConnection(diode.node[kAnode], diode.node[kCathode]);
            const Node innerAnode = diode.series.Setup(circuit, diode, diode.node[kAnode],
                                                       "internal", diode.model->rs != 0);
            diode.stamp = {circuit, innerAnode, diode.node[kCathode]};
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Diode& diode : Instances()) {
            if (HasJunction(diode)) ScaleToTemperature(circuit, diode);
        }
    }

    /// The end of reverse recovery is far quicker than the transit time.
    void PrepareTransient(Circuit& circuit) override {
        for (const DiodeModel& model : Models()) {
            // This can only lower the smallest step: a `tt` of 1 us brings it to 2.5 ps unless it
            // is smaller already.
            if (model.tt > 0) circuit.deltaMin = std::min(circuit.deltaMin, 2.5e-6 * model.tt);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Diode& diode : Instances()) {
            // An initial voltage given on the instance stays; otherwise the one across the outer
            // terminals is taken.
            diode.ic.SetDefault(circuit.Voltage(diode.node[kAnode], diode.node[kCathode]));
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Diode& diode : Instances()) {
            if (diode.m == 0) continue;
            diode.model->ideal ? LoadIdeal(circuit, diode) : LoadJunction(circuit, diode);
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (const Diode& diode : Instances()) {
            // A diode held off was evaluated at an imposed voltage, so comparing it with the
            // solution would reject every iteration.
            if (!HasJunction(diode) || IsHeldOff(circuit, diode.off)) continue;
            const Real voltage = circuit.NewVoltage(diode.series.Inner(), diode.node[kCathode]);
            if (!CurrentHolds(circuit, diode, voltage) ||
                !BreakdownHolds(circuit, diode, voltage)) {
                // One failing diode settles the matter for the whole circuit, so the rest are not
                // tested.
                return circuit.NotConverged(diode);
            }
        }
    }

    void ClearOffFlags() override {
        for (Diode& diode : Instances()) diode.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Diode& diode : Instances()) {
            if (HasJunction(diode)) TruncationError(circuit, diode.stateBase + kCharge, step);
        }
    }

    void AddStoredCharges(std::vector<StoredCharge>& charges) const override {
        for (const Diode& diode : Instances()) {
            if (HasJunction(diode) && diode.model->tt != 0) {
                // Without a depletion charge everything in `kCharge` comes from the transit time,
                // so the same slot serves as both total and stored part.
                const int stored = diode.keepsStoredCharge ? kStoredCharge : kCharge;
                charges.push_back({diode.stateBase + kCharge, diode.stateBase + stored});
            }
        }
    }

    void AddChargesWithoutDepletion(std::vector<int>& slots) const override {
        for (const Diode& diode : Instances()) {
            if (HasJunction(diode) && diode.model->tt != 0 && diode.model->cjo == 0) {
                slots.push_back(diode.stateBase + kCharge);
            }
        }
    }

    // Needs an earlier Load at the operating point, as conductance and capacitance come from
    // there. The series resistance is stamped apart from the admittance, which starts at the inner
    // anode.
    void AcLoad(Circuit& circuit) override {
        for (const Diode& diode : Instances()) {
            if (diode.m == 0) continue;
            diode.series.Load();
            diode.stamp.Add(Admittance(circuit, diode));
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Diode& diode : Instances()) {
            const DiodeModel& model = *diode.model;
            if (model.noiseless || model.ideal) continue;
            const NodePair nodes = diode.stamp.Nodes();
            // Shot and flicker noise follow the current of the junction itself, without the
            // parallel and leakage conductances that LoadJunction adds only to its copy.
            const Real current =
                diode.companion.CurrentAt(circuit.state0[diode.stateBase + kVoltage]);
            noise.Add(diode, ".rs", diode.series.Noise(circuit));
            noise.Add(diode, ".sid", ShotNoise(circuit, nodes.positive, nodes.negative, current));
            noise.Add(diode, ".fid",
                      FlickerNoise(circuit, noise, nodes, current, model.kf, model.af, diode.m));
            noise.AddTotal(diode);
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        OpTable table{OpTableKind::Diode, "Diodes", 6, {"Id:", "Vd:", "Req:", "CAP:"}, {}};
        for (const Diode& diode : Instances()) {
            if (diode.m == 0) continue;
            const Real voltage = circuit.Voltage(diode.node[kAnode], diode.node[kCathode]);
            const std::optional<IdealDiode>& ideal = diode.model->ideal;
            // The ideal curve describes one device and is multiplied by `m` here; the junction's
            // conductance already contains it through the size.
            const Real conductance =
                ideal ? diode.m * ideal->NominalConductance(voltage) : diode.companion.conductance;
            AddColumn(table, diode,
                      {diode.terminalCurrent, voltage, 1 / conductance, diode.capacitance});
        }
        return table;
    }

private:
    Real Current(const Circuit&, const Diode& diode, int) const override {
        return diode.terminalCurrent;
    }

    Complex AcCurrent(const Circuit& circuit, const Diode& diode, int) const override {
        // The series resistance lies in the same path, so the current through the inner part is
        // also that of the terminals.
        return Admittance(circuit, diode) * circuit.AcVoltage(diode.stamp.Nodes());
    }

    void ReportStress(const Diode& diode, InstanceAccounting& seen) const override {
        constexpr Real kNotableShare = 0.8;
        const Real vpk = diode.model->peakVoltageRating;
        const Real iave = diode.model->averageCurrentRating;
        // Reverse voltage is negative, hence the sign: with a rating of 100 V, a lowest voltage of
        // -85 V is reported as 85%. A rating of 0 means none was given, and Zener diodes are left
        // out because they normally work in breakdown.
        if (vpk != 0 && !diode.model->isZener && -seen.lowestVoltage > kNotableShare * vpk) {
            seen.notes.push_back(fmt::sprintf("Reverse Voltage is %.0f%% of %gV",
                                              -100 * seen.lowestVoltage / vpk, vpk));
        }
        if (iave != 0 && seen.meanAbsoluteCurrent >= kNotableShare * iave) {
            seen.notes.push_back(fmt::sprintf("Average Current is %.0f%% of %gA",
                                              100 * seen.meanAbsoluteCurrent / iave, iave));
        }
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeDiodeDevice() {
    return std::make_unique<DiodeDevice>();
}

}  // namespace vorna::VORNA_SOLVER
