/*
 * Reads the inductor's card, chooses how each instance enters the matrix and serves the AC, noise
 * and probe calculations from that choice. A winding either has a current equation of its own,
 * kept in branchStamp, or is folded into the admittance across its terminals, kept in
 * terminalStamp. Setup reserves the states, builds the flux expression or the core and then calls
 * Connect, which settles the choice, so requests for a current equation have to come earlier.
 * Temperature sets presentInductance, which loading, AC, noise and energy read. Time-domain
 * loading and step control are passed on to LoadInductor and TruncateInductor.
 */
#include "engine/devices/basic/magnetics/inductor.h"

#include "base/numeric.h"
#include "engine/devices/basic/magnetics/inductor_load.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// Of a branchless inductor whose card gives none. It makes no noise.
constexpr Real kDefaultSeriesResistance = 1e-3;
/// L over the parallel resistance that the option dampinductors supplies, in seconds.
constexpr Real kDampingTime = 1e-12;

// Names within one string are aliases of the same field. The 1 after m is its default, so a card
// without it describes a single winding.
constexpr Param<Inductor> kInstanceParams[] = {
    {"inductance", &Inductor::inductance},
    {"flux", &Inductor::fluxExpression},
    {"ic", &Inductor::ic},
    {"m mfact mfactor", &Inductor::m, 1},
    {"rser", &Inductor::rser},
    {"rpar", &Inductor::rpar},
    {"cpar", &Inductor::cpar},
    {"temp t_abs", &Inductor::absoluteTemperature},
    {"tnom t_measured", &Inductor::tnom},
    {"t_rel_local", &Inductor::localOffset},
    {"t_rel_gobal t_rel_global", &Inductor::globalOffset},
    {"tc1", &Inductor::tc1},
    {"tc2", &Inductor::tc2},
    {"ipk", Ignored::Number},
    {"mfg pn", Ignored::Text},
};

// Works from the card's inductance, or the core's nominal one, because Connect runs before
// SetTemperature. With 1 uH and m = 1 the result is 1e-12 / 1e-6 = 1e-6 S, or one megohm across
// the winding. A flux expression offers no fixed inductance to scale from and so gets none.
Real DampingConductance(Circuit& circuit, const Inductor& inductor) {
    if (!circuit.options.dampInductors || circuit.IsSmallSignalAnalysis() || inductor.flux)
        return 0;
    const Real inductance = inductor.core ? inductor.core->Inductance() : *inductor.inductance;
    if (inductance == 0) {
        circuit.log.LogPrintf("%s: Inductance is zero, no damping added\n",
                              DisplayInstanceName(inductor.name));
        return 0;
    }
    // A negative inductance would give a negative conductance, which feeds energy in instead of
    // damping. The maximum turns it into no damping.
    return std::max<Real>(kDampingTime * inductor.m / inductance, 0);
}

// An rser written as 0 leaves nothing to limit the admittance of the winding at DC, so the current
// must be an unknown. An rser left out does not count, since Connect then fills in the default
// resistance.
bool NeedsBranch(const Circuit& circuit, const Inductor& inductor) {
    return inductor.IsNonlinear() || circuit.options.thevInduc ||
           (inductor.rser.given && inductor.rser == 0);
}

void Connect(Circuit& circuit, Inductor& inductor) {
    const auto [positive, negative] = inductor.Terminals();
    // FindBranch may have made the equation already, for a coupling or for a reader of the
    // current. It is then kept, even if the inductor by itself could do without.
    if (!inductor.branch && NeedsBranch(circuit, inductor)) {
        inductor.branch = circuit.MakeCurrentEquation(inductor.name);
    }
    inductor.isBranchless = !inductor.branch;
    // The m windings are in parallel, so 1 ohm with m = 4 becomes 0.25 ohm. The division is one
    // reason why Setup passes over instances with m = 0.
    inductor.seriesResistance =
        inductor.rser.Or(inductor.isBranchless ? kDefaultSeriesResistance : 0) / inductor.m;
    // An rpar of 0 means that there is no parallel resistor, not a short. A resistor from the card
    // takes the place of the damping; the two are not added.
    inductor.parallelConductance =
        inductor.rpar != 0 ? inductor.m / inductor.rpar : DampingConductance(circuit, inductor);

    if (inductor.branch) inductor.branchStamp = {circuit, positive, negative, inductor.branch};
    if (inductor.isBranchless || inductor.parallelConductance != 0 || inductor.cpar != 0) {
        inductor.terminalStamp.emplace(circuit, positive, negative);
    }
    circuit.topology.RecordConnection(positive, negative);
    // Without resistance the winding holds its terminals at equal voltage at DC, as a source of 0
    // V would, so the topology has to know it as a voltage branch too.
    if (inductor.seriesResistance == 0) {
        circuit.topology.RecordVoltageBranch(inductor.name, positive, negative);
    }
}

// The two offsets exclude each other: localOffset counts with a temperature on the card,
// globalOffset with the circuit's. Both paths below start from the card's inductance and not from
// the previous result, so a repeated call does not compound the correction.
void SetTemperature(const Circuit& circuit, Inductor& inductor) {
    const Real temperature = inductor.absoluteTemperature.given
                                 ? inductor.absoluteTemperature + inductor.localOffset
                                 : circuit.temp + inductor.globalOffset;
    const Real dT = temperature - inductor.tnom.Or(kReferenceTemperature);
    if (inductor.core) {
        inductor.core = inductor.CoreAt(inductor.name, inductor.inductance, temperature, dT);
        inductor.presentInductance = inductor.core->Inductance() / inductor.m;
    } else {
        // With tc1 = 1e-3, tc2 = 1e-5 and dT = 50 the factor is 1 + 50 * (1e-3 + 5e-4) = 1.075, so
        // 10 uH with m = 2 comes to 5.375 uH.
        const Real factor = 1 + dT * (inductor.tc1 + dT * inductor.tc2);
        inductor.presentInductance = factor * inductor.inductance / inductor.m;
    }
}

Complex SeriesImpedance(const Inductor& inductor, Real omega) {
    return {inductor.seriesResistance, omega * inductor.presentInductance};
}

/// All that is stamped between the terminals: the shunts, and the winding unless it has a branch.
Complex TerminalAdmittance(const Inductor& inductor, Real omega) {
    // The field cpar is that of one inductor and needs the factor m here, whereas
    // parallelConductance has been scaled in Connect.
    const Complex shunt(inductor.parallelConductance, omega * inductor.cpar * inductor.m);
    return inductor.isBranchless ? shunt + Real{1} / SeriesImpedance(inductor, omega) : shunt;
}

Real NoiseDensity(const Circuit& circuit, const Inductor& inductor, Real omega) {
    const auto [positive, negative] = inductor.Terminals();
    const Real ofShunt = ThermalNoise(circuit, positive, negative, inductor.parallelConductance);
    // This tests the card's rser and not seriesResistance, which is how the default resistance
    // stays silent.
    if (inductor.rser == 0 || inductor.m == 0) return ofShunt;
    if (inductor.isBranchless) {
        // The noise current of a series R and L follows the real part of the admittance, R / (R^2
        // + (wL)^2). With R = 1 ohm and wL = 3 ohm that is 0.1 S, against 1 S at low frequency.
        const Real conductance = (Real{1} / SeriesImpedance(inductor, omega)).real();
        return ofShunt + ThermalNoise(circuit, positive, negative, conductance);
    }
    // 4kTR in the branch's own equation, which also reaches the output through any coupling.
    return ofShunt + ThermalNoise(circuit, inductor.branch, kGround, inductor.seriesResistance);
}

class InductorDevice final : public Device<Inductor> {
public:
    InductorDevice() : Device({kInstanceParams, kCoreParams<Inductor>}) {}

    // This has to precede Setup: once Connect has marked an inductor as branchless, FindBranch
    // makes no equation for it any more.
    void ClaimBranches(Circuit& circuit) override {
        for (const Inductor& inductor : Instances()) {
            if (!inductor.fluxExpression) continue;
            BoundExpression::ClaimBranches(circuit, *inductor.fluxExpression);
        }
    }

    void Setup(Circuit& circuit) override {
        for (Inductor& inductor : Instances()) {
            if (!inductor.inductance.given && !inductor.IsNonlinear()) {
                FatalError("Missing inductance value for \"%s\"",
                           DisplayInstanceName(inductor.name));
            }
            inductor.stateBase = circuit.ReserveStates(InductorState::kCount, inductor);
            if (inductor.m == 0) continue;
            // The flux or the core must exist before Connect, since DampingConductance looks at
            // both. An expression takes precedence over core parameters.
            if (inductor.fluxExpression) {
                inductor.flux.emplace(circuit, inductor.name, *inductor.fluxExpression,
                                      ExpressionRole{"behavioral inductor", true});
            } else if (inductor.HasCore()) {
                inductor.core = inductor.NominalCore(inductor.name, inductor.inductance);
            }
            Connect(circuit, inductor);
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Inductor& inductor : Instances()) {
            // A flux expression gets its presentInductance from the slope found in each load, so
            // there is nothing to scale here.
            if (inductor.m != 0 && !inductor.flux) SetTemperature(circuit, inductor);
        }
    }

    // A current from SetInitialCurrent serves as the default of ic, so a value on the instance
    // itself wins. Where there is a branch, the value is also put into rhsOld, from which the
    // first linearisation reads the current.
    void GetIc(Circuit& circuit) override {
        for (Inductor& inductor : Instances()) {
            inductor.ic.SetDefault(inductor.forcedCurrent);
            if (inductor.branch) circuit.rhsOld[inductor.branch] = inductor.ic;
        }
    }

    bool IsNonlinear() const override {
        return std::ranges::any_of(Instances(), &Inductor::IsNonlinear);
    }

    void Load(Circuit& circuit) override {
        for (Inductor& inductor : Instances()) {
            if (inductor.m != 0) LoadInductor(circuit, inductor);
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Inductor& inductor : Instances()) {
            if (inductor.m != 0) TruncateInductor(circuit, inductor, step);
        }
    }
    bool TruncationWeighsRounding() const override { return !Instances().empty(); }

    void Advance(Circuit& circuit) override {
        for (Inductor& inductor : Instances()) {
            if (inductor.core) inductor.core->Advance(inductor.WindingCurrent(circuit));
            if (inductor.flux) inductor.flux->Advance(circuit);
        }
    }

    void AcLoad(Circuit& circuit) override {
        const Real omega = circuit.omega;
        for (const Inductor& inductor : Instances()) {
            if (inductor.branch) inductor.branchStamp.Add(SeriesImpedance(inductor, omega));
            if (inductor.terminalStamp) {
                inductor.terminalStamp->Add(TerminalAdmittance(inductor, omega));
            }
            for (const auto& [other, coefficient, element] : inductor.couplings) {
                // The same entry and sign as in LoadBranch, with omega in place of ag0. Each
                // winding fills its own row, so a coupled pair is complete after both have been
                // visited.
                element->imag -= omega * inductor.MutualInductance(*other, coefficient);
            }
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Inductor& inductor : Instances()) {
            const bool isLossy = inductor.rser != 0 || inductor.parallelConductance != 0;
            // In a stepped run an inductor without loss is entered too, so the set of entries does
            // not depend on the values of the present step.
            if (circuit.stepped || (isLossy && inductor.m != 0)) {
                noise.Add(inductor, NoiseDensity(circuit, inductor, kTwoPi * noise.frequency));
            }
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    Real Current(const Circuit& circuit, const Inductor& inductor, int) const override {
        return inductor.WindingCurrent(circuit) +
               inductor.shunt.CurrentAt(circuit.Voltage(inductor.Terminals()));
    }

    // Without a branch the first term contributes nothing, and the winding is already part of
    // TerminalAdmittance. With one, the admittance holds the shunts alone, so the winding is
    // counted once either way.
    Complex AcCurrent(const Circuit& circuit, const Inductor& inductor, int) const override {
        return circuit.AcVoltage(inductor.branch) + TerminalAdmittance(inductor, circuit.omega) *
                                                        circuit.AcVoltage(inductor.Terminals());
    }

    Real Power(const Circuit& circuit, const Inductor& inductor) const override {
        return inductor.seriesResistance * Square(inductor.WindingCurrent(circuit)) +
               inductor.parallelConductance * Square(circuit.Voltage(inductor.Terminals()));
    }

    // Half L i^2 plus half C v^2. The energy shared with a coupled winding is reported by the
    // mutual inductance.
    Real Energy(const Circuit& circuit, const Inductor& inductor) const override {
        return (inductor.presentInductance * Square(inductor.WindingCurrent(circuit)) +
                inductor.cpar * inductor.m * Square(circuit.Voltage(inductor.Terminals()))) /
               2;
    }

    Node FindBranch(Circuit& circuit, Inductor& inductor) override {
        if (!inductor.branch && !inductor.isBranchless && inductor.m != 0) {
            inductor.branch = circuit.MakeCurrentEquation(inductor.name);
        }
        return inductor.branch;
    }

    // The current is merely stored here. GetIc uses it as a default, and the load imposes it
    // during DC solutions.
    bool SetInitialCurrent(Inductor& inductor, Real current) override {
        inductor.forcedCurrent.Give(current);
        return true;
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeInductorDevice() {
    return std::make_unique<InductorDevice>();
}

}  // namespace vorna::VORNA_SOLVER
