/*
 * Simulates a tunnelling current in parallel with a linear oxide capacitor. Setup fills in the
 * reverse parameters and folds the multiplier into the area, from which both current and
 * capacitance follow. Load then evaluates the tunnelling law, linearises it, adds the capacitor's
 * companion and stamps the sum. It keeps the tunnelling part and the sum apart: the small-signal
 * and noise analyses read the first, the terminal current the second, so a load has to come before
 * them.
 */
#include "engine/devices/semiconductor/diode/fowler_nordheim_diode.h"

#include "engine/core/device/device.h"
#include "engine/core/device/model_temperature.h"
#include "engine/devices/semiconductor/shared/junction.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Real kOxidePermittivity = 3.453133e-11;  // F/m
constexpr Real kAngstrom = 1e-10;
// Turns critical fields from V/cm into V/m by division: the default 1e8 V/cm becomes 1e10 V/m.
constexpr Real kCentimetre = 0.01;

// Offsets from an instance's state base. LoadCapacitance and TruncationError are handed the charge
// slot.
enum State { kCharge, kChargeCurrent, kStateCount };

struct TunnelModel : ThermalModel {
    Real forwardField;  ///< critical, V/cm
    Given<Real> reverseField;
    Real forwardCoefficient;  ///< A/V²
    Given<Real> reverseCoefficient;
    Real thickness;  ///< ångström
    Real width, length;
    Real widening;  ///< of both width and length
};

struct TunnelDiode : InstanceOf<TunnelModel> {
    Given<Real> width, length;
    Real m;
    Given<Real> ic;

    // In m², since the coefficient in A/V² times the square of a field in V/m gives A/m².
    Real area;  ///< of all m in parallel
    Real capacitance;
    ConductanceStamp stamp;

    // Without the capacitor's share, which the AC analysis adds for itself from omega.
    Sloped tunnelling;  ///< at the last load
    Companion total;    ///< with the current of the capacitance
};

constexpr Param<TunnelModel> kModelParams[] = {
    {"d", Ignored::Flag},
    {"ef", &TunnelModel::forwardField, 1e8},
    {"er", &TunnelModel::reverseField},
    {"jf", &TunnelModel::forwardCoefficient, 1e-10},
    {"jr", &TunnelModel::reverseCoefficient},
    {"tox", &TunnelModel::thickness, 100},
    {"w", &TunnelModel::width},
    {"l", &TunnelModel::length},
    {"xw", &TunnelModel::widening},
    {"kf af", Ignored::Number},
};

constexpr Param<TunnelDiode> kInstanceParams[] = {
    {"w", &TunnelDiode::width},
    {"l", &TunnelDiode::length},
    {"m mfact mfactor", &TunnelDiode::m, 1},
    {"ic", &TunnelDiode::ic},
    {"temp", Ignored::Number},
    {"off", Ignored::Flag},
};

// Dimensions on the instance win over those of the model. The multiplier is not in here; Setup
// applies it.
Real OxideArea(const TunnelDiode& diode) {
    const TunnelModel& model = *diode.model;
    Real width = diode.width.Or(model.width);
    Real length = diode.length.Or(model.length);
    // One missing dimension discards the other too: a width of 2e-6 with no length gives 1 by 1,
    // not 2e-6 by 1. The widening is still added afterwards.
    if (width == 0 || length == 0) width = length = 1;
    return (width + model.widening) * (length + model.widening);
}

/// The density is j E² exp(-Ec / |E|), in the direction of the field E.
Sloped TunnellingCurrent(const TunnelDiode& diode, Real voltage) {
    const TunnelModel& model = *diode.model;
    // The magnitude carries a slope of -1/thickness for negative voltages. With the negative
    // coefficient chosen below for that side, the current turns negative while its conductance
    // stays positive.
    const Sloped field = abs(Varying(voltage)) / (model.thickness * kAngstrom);
    const Real critical = (voltage > 0 ? model.forwardField : *model.reverseField) / kCentimetre;
    const Real coefficient = voltage > 0 ? model.forwardCoefficient : -model.reverseCoefficient;
    constexpr Real kUnderflow = 700;
    // Cuts the current to zero where the exponential would be at most exp(-700), and so also keeps
    // the zero field at 0 V out of the division. For the default 1e10 V/m and 100 Å this happens
    // below about 0.14 V. At 10 V the field is 1e9 V/m, the exponential exp(-10), and the density
    // about 4.5e3 A/m².
    if (kUnderflow * field <= critical) return {};
    return diode.area * coefficient * field * field * exp(-critical / field);
}

// The slope of the tunnelling current at the last load, beside omega C. Both include the
// multiplier through the area.
Complex Admittance(const Circuit& circuit, const TunnelDiode& diode) {
    return {diode.tunnelling.partials[0], circuit.omega * diode.capacitance};
}

class FowlerNordheimDiodeDevice final : public Device<TunnelDiode> {
public:
    FowlerNordheimDiodeDevice()
        : Device(kInstanceParams, {kModelParams, kModelTemperatureParams<TunnelModel>}) {}

    void Setup(Circuit& circuit) override {
        for (TunnelModel& model : Models()) {
            RequireParameter(model.thickness > 0, model, "tox", "positive");
            // TunnellingCurrent reads the reverse values without asking whether they were given,
            // so they need their forward counterparts before the first load.
            model.reverseField.SetDefault(model.forwardField);
            model.reverseCoefficient.SetDefault(model.forwardCoefficient);
        }
        for (TunnelDiode& diode : Instances()) {
            // Comes before the test for a zero multiplier because Truncate walks all instances,
            // those too, and uses their state base.
            diode.stateBase = circuit.ReserveStates(kStateCount, diode);
            if (diode.m == 0) continue;
            circuit.topology.RecordConnection(diode.node[0], diode.node[1]);
            diode.stamp = {circuit, diode.node[0], diode.node[1]};
            // The multiplier enters only here. Current, capacitance and noise derive from this
            // area and must not be scaled again.
            diode.area = diode.m * OxideArea(diode);
            diode.capacitance =
                kOxidePermittivity * diode.area / (diode.model->thickness * kAngstrom);
        }
    }

    // Supplies the starting voltage that Load takes for instances whose netlist line has no ic.
    void GetIc(Circuit& circuit) override {
        for (TunnelDiode& diode : Instances()) {
            diode.ic.SetDefault(circuit.Voltage(diode.stamp.Nodes()));
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (TunnelDiode& diode : Instances()) {
            if (diode.m == 0) continue;
            // At the initial condition point the voltage is imposed by ic; at other times it is
            // that of the present solution, used without any limiting of the step.
            const Real voltage = circuit.AtInitialConditionPoint()
                                     ? *diode.ic
                                     : circuit.Voltage(diode.stamp.Nodes());
            diode.tunnelling = TunnellingCurrent(diode, voltage);
            diode.total = Linearise(diode.tunnelling, voltage);
            // Added only after the tunnelling current has been linearised, at the same voltage, so
            // that one stamp serves both parallel branches.
            diode.total +=
                LoadCapacitance(circuit, diode.stateBase + kCharge, diode.capacitance, voltage);
            diode.stamp.Load(circuit, diode.total);
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const TunnelDiode& diode : Instances()) {
            TruncationError(circuit, diode.stateBase + kCharge, step);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const TunnelDiode& diode : Instances()) {
            if (diode.m != 0) diode.stamp.Add(Admittance(circuit, diode));
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const TunnelDiode& diode : Instances()) {
            // Only the tunnelling current makes shot noise; the current of the capacitor is left
            // out.
            noise.Add(diode, ".sid",
                      ShotNoise(circuit, diode.node[0], diode.node[1], diode.tunnelling.value));
            noise.AddTotal(diode);
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        OpTable table{OpTableKind::FnDiode, "F-N Diodes", 6, {"Id:", "Vd:", "CAP:"}, {}};
        for (const TunnelDiode& diode : Instances()) {
            if (diode.m == 0) continue;
            // The values follow the order of the labels in the table: current, voltage,
            // capacitance.
            AddColumn(table, diode,
                      {Current(circuit, diode, 0), circuit.Voltage(diode.stamp.Nodes()),
                       diode.capacitance});
        }
        return table;
    }

private:
    // Follows the tangent of the last load to the present voltage instead of evaluating the
    // exponential again, and includes the capacitor's current.
    Real Current(const Circuit& circuit, const TunnelDiode& diode, int) const override {
        return diode.total.CurrentAt(circuit.Voltage(diode.stamp.Nodes()));
    }

    Complex AcCurrent(const Circuit& circuit, const TunnelDiode& diode, int) const override {
        return Admittance(circuit, diode) * circuit.AcVoltage(diode.stamp.Nodes());
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeFowlerNordheimDiodeDevice() {
    return std::make_unique<FowlerNordheimDiodeDevice>();
}

}  // namespace vorna::VORNA_SOLVER
