// Set-up of the special-function device: from the given values to the two states of the output
// stage, the defaults of each kind, and the refusals of combinations that make no sense.
#include <algorithm>
#include <cmath>

#include "engine/devices/basic/special/instance.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

using enum Kind;

/// The conductance and the short-circuit current of one output state.
struct OutputState {
    // The open-circuit voltage of the state is its current divided by its conductance; with a
    // conductance of zero it is a pure current source.
    Real conductance;
    Real current;
};

Real Reciprocal(Real r) {
    // A zero or otherwise unusable resistance gives a conductance of 0, which the rest of the
    // set-up reads as a state that only drives a current.
    const Real g = 1 / r;
    return r == 0 || !std::isfinite(g) ? 0 : g;
}

/// From whichever of the voltage, short-circuit current and resistance of a state are given;
/// `level` is the voltage of the state when none is.
OutputState SolveOhmsLaw(Real level, const Given<Real>& v, const Given<Real>& i,
                         const Given<Real>& r) {
    // The order matters, since each later line relies on the earlier pairs being absent. 5 V and
    // 10 mA give 500 ohms, that is 0.002 S; a given voltage of 0 gives conductance 0 and leaves a
    // pure current source.
    if (v.given && i.given) return {Reciprocal(v / i), i};
    if (v.given && r.given) return {Reciprocal(r), Reciprocal(r) * v};
    // A voltage alone gets a resistance of 1 ohm, so current and voltage have the same number.
    if (v.given) return {1, v};
    if (i.given && r.given) return {Reciprocal(r), i};
    // The resistance is chosen so that the open-circuit voltage is the level: 10 mA at level 1
    // gives 100 ohms. At level 0 the quotient is 0, and the state becomes a pure current source.
    if (i.given) return {Reciprocal(level / i), i};
    if (r.given) return {Reciprocal(r), Reciprocal(r) * level};
    return {1, level};
}

// The format must hold exactly one %s, for the instance name.
void Refuse(const SpecialInstance& a, const char* format) {
    FatalError(format, DisplayInstanceName(a.name));
}

bool GivenNonzero(const Given<Real>& value) {
    return value.given && value != 0;
}

void SetDefault(Given<Real>& value, Real fallback) {
    value.SetDefault(fallback);
}

/// Unless given and nonzero.
void SetNonzeroDefault(Given<Real>& value, Real fallback) {
    // Writes the value and not the given flag, so a value that was absent still reads as not given
    // in later tests.
    if (!GivenNonzero(value)) value.value = fallback;
}

/// A zero that counts as not given.
void ForgetZero(Given<Real>& value) {
    if (value.given && value == 0) value.given = false;
}

/// Open-circuit voltage of a state; the level itself where the state only drives a current.
Real OpenCircuitLevel(Real current, Real conductance, Real level) {
    return conductance != 0 ? current / conductance : level;
}

/// One state of the plain stage; `level` is its voltage when nothing is given. With its voltage,
/// current and resistance all given, the voltage is where the clamp takes over.
OutputState SetUpState(SpecialInstance& a, Real level, Given<Real>& v, const Given<Real>& i,
                       const Given<Real>& r) {
    // Resistance and current alone fix the state here; the voltage stays as given and serves the
    // clamp, whose resistance defaults to 1 ohm.
    if (v.given && i.given && r.given) {
        SetNonzeroDefault(a.rclamp, 1);
        a.gclamp = 1 / a.rclamp;
        return {Reciprocal(r), i};
    }
    const OutputState state = SolveOhmsLaw(level, v, i, r);
    // Fills in the level that follows from the other values, so that later steps can use it, such
    // as the default threshold midway between the levels. 10 mA into 300 ohms gives 3 V.
    if (!v.given) v.value = OpenCircuitLevel(state.current, state.conductance, level);
    return state;
}

// With nothing given, the states are 0 V and 1 V, each behind 1 ohm.
void SetUpPlainStage(SpecialInstance& a) {
    const OutputState low = SetUpState(a, 0, a.vlow, a.isink, a.rlow);
    const OutputState high = SetUpState(a, 1, a.vhigh, a.isource, a.rhigh);
    a.glow = low.conductance;
    a.ilow = low.current;
    a.ghigh = high.conductance;
    a.ihigh = high.current;
}

/// The output slews at the given rise and fall times into its capacitance, and clamps at its
/// levels.
void SetUpSlewLimitedStage(SpecialInstance& a) {
    // The sink current below divides by the fall time, so a zero is replaced by a millionth of the
    // rise time.
    if (a.tfall.given && a.tfall == 0) a.tfall.value = a.trise * 1e-6;
    a.vlow.SetDefault(0);
    a.vhigh.SetDefault(1);
    if (!GivenNonzero(a.cout)) a.cout.value = 1e-7;
    // The charge that moves the output from one level to the other; divided by the rise or fall
    // time it gives the drive current. 5 V on 1e-7 F in 1 us takes 0.5 A.
    const Real swingCharge = (a.vhigh - a.vlow) * a.cout;
    // The drive currents do the slewing, so the resistances default to values high enough to take
    // almost nothing from them.
    if (!GivenNonzero(a.rlow)) a.rlow.value = 1e12;
    if (!GivenNonzero(a.rhigh)) a.rhigh.value = 1e12;
    a.glow = 1 / a.rlow;
    a.ghigh = 1 / a.rhigh;
    a.ilow = a.isink.value = -swingCharge / a.tfall;
    a.ihigh = a.isource.value = swingCharge / a.trise;
    // The default clamp spreads the full current range over a tenth of the swing: with 5 V and 0.5
    // A each way it is 0.5 ohm.
    if (!GivenNonzero(a.rclamp)) a.rclamp.value = 0.1 * (a.vhigh - a.vlow) / (a.ihigh - a.ilow);
    a.gclamp = 1 / a.rclamp;
    // The requested levels must be saved before the lines below move the clamp voltages.
    a.lowLevel = a.vlow;
    a.highLevel = a.vhigh;
    // So that the clamp takes exactly the drive current at the level that was asked for.
    a.vhigh.value -= a.rclamp * a.ihigh;
    // In the same example the clamps start at 4.75 V and 0.25 V, and carry 0.5 A at 5 V and at 0
    // V.
    a.vlow.value -= a.rclamp * a.ilow;
}

void SetUpLogic(SpecialInstance& a) {
    // A negative delay would ask for decisions before their causes.
    if (HasDelay(a.kind) && a.td < 0) {
        FatalError("%s: The delay td=%g must not be negative", DisplayInstanceName(a.name),
                   static_cast<double>(a.td));
    }
    SetDefault(a.ref, a.kind == kOnOffController ? 0 : (a.vhigh + a.vlow) / 2);
    // Needs the threshold to be settled first. From here on the initial condition is a logic
    // state: with a threshold of 2.5 V, a given 5 V becomes 1. The given flag is kept, since
    // HeldAtIc tests it.
    a.ic.value = a.ic.given && a.ic > a.ref ? 1 : 0;
    // A time constant is another way of giving the output capacitance, so it excludes cout. Rise
    // and fall times are excluded because the slew-limited stage has already chosen its own
    // capacitance.
    if (a.tau.given) {
        if (a.cout.given) Refuse(a, "Please specify only one of Cout and Tau: %s");
        if (a.trise != 0) {
            Refuse(a,
                   "Time constants and rise/fall times cannot be specified for the same part: %s");
        }
        // Uses the mean conductance of the two states: 0.01 S in both and a tau of 1 us give 1e-8
        // F.
        a.cout.value = (a.ghigh + a.glow) * a.tau / 2;
    }
    switch (a.kind) {
        case kOnOffController: SetDefault(a.maxon, kInfinity); break;
        case kSwitchYard:
            if (a.td.given) Refuse(a, "%s: The switch yard supplies no delay");
            a.ic.value = 0;
            break;
        case kPwmController:
            if (a.td.given) Refuse(a, "%s: No delay availible");
            a.ic.value = 0;
            break;
        case kSchmitt:
            SetDefault(a.vt, a.ref);
            // Must follow the default of vt, from which it is taken: vt = 2 gives 0.1.
            SetDefault(a.vh, 0.05 * a.vt);
            break;
        case kCounter:
            // LoadCounter evaluates this expression without testing that it exists.
            if (!a.cycles) Refuse(a, "%s: Missing value of cycles");
            break;
        default: break;
    }
}

/// The source and sink currents: iout and its opposite, or the fallback and its opposite, unless
/// the sink current is given alone.
void DefaultDriveCurrents(SpecialInstance& a, Real fallbackSource) {
    // A given iout sets both directions but yields to a source or sink current given on its own,
    // as SetDefault fills only what is absent.
    if (a.iout.given) {
        SetDefault(a.isource, a.iout);
        SetDefault(a.isink, -a.iout);
    } else if (!a.isink.given) {
        SetDefault(a.isource, fallbackSource);
        a.isink.value = -a.isource;
    }
}

/// The two states drive the source and sink currents; g is the slope at the centre.
void TakeDriveCurrents(SpecialInstance& a) {
    // Equal currents would make the divisor of the slope factor zero.
    if (a.isource == a.isink) Refuse(a, "%s: The source and sink currents must differ");
    a.ihigh = a.isource;
    a.ilow = a.isink;
    // Dividing by half the current range turns a slope in amperes per volt into one relative to
    // that range: g = 1 with 10 uA each way gives 1e5.
    a.slopeFactor = a.g / ((a.isource - a.isink) / 2);
}

void SetUpAmp(SpecialInstance& a) {
    SetDefault(a.ref, 0);
    SetDefault(a.vtgo, a.ref);
    SetDefault(a.gbw, 1e6);
    SetDefault(a.avol, 3e5);
    SetDefault(a.vhigh, 10);
    // Symmetrical about zero unless given, so vhigh has to be settled first.
    SetDefault(a.vlow, -a.vhigh);
    SetDefault(a.rout, 1);
    // The output capacitance that sets the bandwidth would be infinite or negative.
    if (a.gbw <= 0) {
        FatalError("%s: The gain-bandwidth product gbw=%g must be positive",
                   DisplayInstanceName(a.name), static_cast<double>(a.gbw));
    }
    // The levels become currents into the output resistance, which replaces what the plain or
    // slew-limited stage worked out before.
    a.ihigh = a.vhigh / a.rout;
    a.ilow = a.vlow / a.rout;
    // Gives the gain avol at the centre of the output range. With the defaults the half range is
    // 10 A into 1 ohm, so the factor is 3e5 / 10 = 3e4.
    a.slopeFactor = a.avol / ((a.ihigh - a.ilow) / 2) / a.rout;
    // Places the pole of rout and cout at gbw / avol, so that the gain falls to 1 at gbw. The
    // defaults give about 0.048 F and a pole near 3.3 Hz. A given output capacitance is
    // overwritten.
    a.cout.value = a.avol / (a.gbw * a.rout * kTwoPi);
    a.glow = a.ghigh = 1 / a.rout;
    // From an output voltage to a drive fraction: 0 V between -10 V and 10 V becomes 0.5.
    a.ic.value = (a.ic - a.vlow) / (a.vhigh - a.vlow);
}

void SetUpOta(Circuit& circuit, SpecialInstance& a) {
    SetDefault(a.g, 1);
    SetDefault(a.ref, 0);
    SetDefault(a.vhigh, 2);
    SetDefault(a.vlow, 0);
    SetDefault(a.rout, 1 / circuit.options.gmin);
    if (a.linear) {
        if (a.table.given) {
            FatalError("Both Linear and TBL given for OTA \"%s\"", DisplayInstanceName(a.name));
        }
        // Currents of plus and minus g make half the range equal to g, so the slope factor becomes
        // exactly 1.
        a.isource.value = a.g;
        a.isink.value = -a.g;
    } else {
        DefaultDriveCurrents(a, 1e-5);
    }
    TakeDriveCurrents(a);
    a.glow = a.ghigh = Reciprocal(a.rout);
    if (!a.table.given) a.ic.value = a.ic / a.g + 0.5;
    SetNonzeroDefault(a.rclamp, 1);
    a.gclamp = 1 / a.rclamp;
    // Must be taken before the table case replaces the two currents, or the real range would be
    // lost.
    a.halfRange = (a.ihigh - a.ilow) / 2;
    if (a.table.given) {
        // With a table the drive fraction itself passes through as the current, from 0 to 1.
        a.ihigh = 1;
        a.ilow = 0;
    }
}

void SetUpVaristor(SpecialInstance& a) {
    SetDefault(a.g, 1);
    a.ic.value = 0.5;
    SetNonzeroDefault(a.rclamp, 1);
    a.gclamp = 1 / a.rclamp;
    // Both states drive no current, so the output stage contributes at most the conductance of
    // rout; the values set by the plain stage are discarded.
    a.ihigh = a.ilow = 0;
    a.glow = a.ghigh = GivenNonzero(a.rout) ? 1 / a.rout : 0;
}

void SetUpOscillator(SpecialInstance& a) {
    SetDefault(a.ref, (a.vhigh + a.vlow) / 2);
    // Reduced to a logic state, as in SetUpLogic.
    a.ic.value = a.ic.given && a.ic > a.ref ? 1 : 0;
    SetDefault(a.vtcap, 1.35);
    SetDefault(a.vhcap, 0.35);
    // The defaults put the trip levels at 1.0 V and 1.7 V.
    a.lowerTrip = a.vtcap - a.vhcap;
    a.upperTrip = a.vtcap + a.vhcap;
    SetDefault(a.duty, 0.9);
    // Keeps the duty away from 0 and 1, where the ratio 1 - 1 / duty below would be infinite or
    // zero.
    a.duty.value = std::clamp<Real>(std::abs(a.duty), 0.0001, 0.9999);
    if (!GivenNonzero(a.idischarge)) {
        SetNonzeroDefault(a.icharge, 1);
        // Charge and discharge times are inversely proportional to their currents. A duty of 0.9
        // and a charge current of 1 give -9 here, so discharging takes a ninth of the charging
        // time. When both currents are given, the duty changes neither.
        a.idischarge.value = a.icharge / (1 - 1 / a.duty);
    } else if (!GivenNonzero(a.icharge)) {
        a.icharge.value = (1 - 1 / a.duty) * a.idischarge;
    }
    SetNonzeroDefault(a.vextres, 1.69);
    // The load gives the currents their directions.
    a.idischarge.value = std::abs(a.idischarge);
    // Whatever signs were given, the discharge current ends up positive and the charge current
    // negative.
    a.icharge.value = -std::abs(a.icharge);
}

void SetUpModulator(SpecialInstance& a) {
    SetDefault(a.ref, 0.5);
    SetDefault(a.vhigh, 1);
    SetDefault(a.vlow, -1);
    SetDefault(a.rout, 1);
    // The frequency comes either from the two end values or from the table, so giving both would
    // leave it ambiguous.
    if (a.table.given && (a.mark.given || a.space.given)) {
        Refuse(a, "%s: Either specify mark and space frequencies or use a look-up table, not both");
    }
    if (!a.table.given) {
        if (!a.mark.given) Refuse(a, "%s: Missing mark frequency");
        if (!a.space.given) Refuse(a, "%s: Missing space frequency");
    }
    // Reached without a given mark only when there is a table, because the case without one has
    // been refused above.
    SetDefault(a.mark, 1);
    a.ihigh = a.vhigh / a.rout;
    a.ilow = a.vlow / a.rout;
    a.glow = a.ghigh = 1 / a.rout;
}

void SetUpSampleHold(SpecialInstance& a) {
    // Exactly one of the two inputs must be connected: LoadSampleHold picks tracking or clocked
    // sampling by whether pin 3 is connected.
    if (!a.Connected(3) && !a.Connected(4)) {
        Refuse(a, "%s: either the S/H or CLK input must be connected");
    }
    if (a.Connected(3) && a.Connected(4)) {
        Refuse(a, "%s: only one of S/H and CLK inputs must be connected, not both");
    }
    SetDefault(a.ref, 0.5);
    SetDefault(a.vhigh, 10);
    SetDefault(a.vlow, -10);
    SetDefault(a.rout, 1000);
    // By default the source current is just enough to hold vhigh across rout: 10 V over 1000 ohms
    // is 10 mA, with the opposite for the sink.
    DefaultDriveCurrents(a, a.vhigh / a.rout);
    TakeDriveCurrents(a);
    a.glow = a.ghigh = 1 / a.rout;
    // A thousandth of the output resistance, 1 ohm by default, so the clamp easily overrides the
    // stage.
    SetNonzeroDefault(a.rclamp, 0.001 * a.rout);
    a.gclamp = 1 / a.rclamp;
}

void SetUpPhaseDetector(SpecialInstance& a) {
    SetDefault(a.ref, 0.5);
    // The clamp is set up only when a level or a clamp resistance asks for it; otherwise the
    // output is left to swing freely.
    if (a.vlow.given || a.vhigh.given || GivenNonzero(a.rclamp)) {
        SetNonzeroDefault(a.rclamp, 10);
        a.gclamp = 1 / a.rclamp;
        SetDefault(a.vhigh, 2);
        SetDefault(a.vlow, 0);
    }
    SetNonzeroDefault(a.iout, 1e-4);
    a.ihigh = a.iout;
    // Zero for the low state and iout for the difference make the output current the drive
    // fraction times iout, so fractions of -1, 0 and 1 sink, rest and source.
    a.ilow = 0;
    a.gdiff = 0;
    a.idiff = a.iout;
    SetNonzeroDefault(a.rout, 1e10);
    a.glow = a.ghigh = 1 / a.rout;
}

void CheckTable(const SpecialInstance& a) {
    if (!a.table.given) return;
    const std::vector<Real>& numbers = a.table;
    if (numbers.empty()) Refuse(a, "%s: Missing look-up table data.");
    // This kind reads its table as a plain list of resistances, one for each code, and LoadDac5
    // divides by them. The other kinds read pairs of x and y.
    if (a.kind == kDac5) {
        if (std::ranges::find(numbers, 0) != numbers.end()) {
            Refuse(a, "%s: A resistance in the table is zero");
        }
        return;
    }
    if (numbers.size() % 2 != 0) Refuse(a, "%s: a table needs to be followed by pairs of numbers");
    // Two pairs are the least that make one segment with a slope.
    if (numbers.size() < 4) {
        Refuse(a, "%s: a table needs to be followed by at least two pairs of numbers");
    }
}

void TakeStamps(Circuit& circuit, SpecialInstance& a) {
    const Node reference = a.Pin(8);
    if (a.Connected(6)) a.out6 = {circuit, a.Pin(6), reference};
    if (a.Connected(7)) a.out7 = {circuit, a.Pin(7), reference};
    // For these kinds the current at pin 7 depends on the voltage between pins 1 and 2, so the
    // matrix needs entries that couple the two pairs of nodes.
    if (IsAnyOf(a.kind, {kOta, kVaristor})) {
        a.gmInputStamp = {circuit, {a.Pin(7), reference}, {a.Pin(1), a.Pin(2)}};
        // With pins 3 and 4 on the same node their difference is always zero, so there is nothing
        // to stamp.
        if (a.kind == kOta && a.Pin(3) != a.Pin(4)) {
            a.gmMultiplierStamp = {circuit, {a.Pin(7), reference}, {a.Pin(4), a.Pin(3)}};
        }
    } else if (a.kind == kOscillator) {
        if (a.Connected(1)) a.timingCapacitor = {circuit, a.Pin(1), reference};
        if (a.Connected(2)) a.timingResistor = {circuit, a.Pin(2), reference};
    }
}

void BindExpressions(Circuit& circuit, SpecialInstance& a) {
    // Pairs each given expression with the member that holds its bound form. One that was not
    // given stays empty, which the loads test before evaluating optional ones such as the
    // counter's offset.
    for (const auto [given, bound] : kExpressionMembers) {
        if (a.*given) (a.bound.*bound).emplace(circuit, a.name, *(a.*given));
    }
}

void RecordTopology(Circuit& circuit, const SpecialInstance& a) {
    Topology& topology = circuit.topology;
    // The outputs of these two kinds are recorded as single pins and not as a connection between
    // pins 7 and 8.
    if (IsAnyOf(a.kind, {kVaristor, kPhaseDetector})) {
        if (a.Connected(7)) {
            topology.RecordSingleConnection(a.Pin(7));
            topology.RecordSingleConnection(a.Pin(8));
        }
    } else {
        if (a.Connected(6)) topology.RecordConnection(a.Pin(6), a.Pin(8));
        if (a.Connected(7)) topology.RecordConnection(a.Pin(7), a.Pin(8));
        if (a.kind == kOscillator) topology.RecordConnection(a.Pin(1), a.Pin(8));
    }
    for (int pin = 1; pin <= 6; ++pin) {
        if (a.Connected(pin)) topology.RecordSingleConnection(a.Pin(pin));
    }
}

}  // namespace

// The order carries the set-up: resistances and times are settled first, then the output stage,
// then the kind, which may override the stage, and last the values derived from both.
void SetUpSpecialInstance(Circuit& circuit, SpecialInstance& a) {
    // Comes first, because CheckTable judges a table by its kind.
    a.kind = a.model->kind;
    CheckTable(a);
    a.powered = !a.powerup;
    a.gmux = GivenNonzero(a.rmux) ? 1 / a.rmux : 0;
    SetNonzeroDefault(a.tripdt, 1e308);

    // Has to come before rout is handed on, so that a zero rlow or rhigh takes the common
    // resistance like an absent one.
    ForgetZero(a.rout);
    ForgetZero(a.rlow);
    ForgetZero(a.rhigh);
    if (a.rout.given) {
        // Give and not a plain default, because SolveOhmsLaw picks its case by the given flag.
        if (!a.rlow.given) a.rlow.Give(a.rout);
        if (!a.rhigh.given) a.rhigh.Give(a.rout);
    }
    // Either time stands in for the other when that is absent, so a fall time alone also selects
    // the slew-limited stage below.
    if (GivenNonzero(a.trise) && !a.tfall.given) a.tfall.Give(a.trise);
    if (GivenNonzero(a.tfall) && !a.trise.given) a.trise.Give(a.tfall);
    if (a.trise == 0) {
        SetUpPlainStage(a);
    } else {
        SetUpSlewLimitedStage(a);
    }

    if (a.kind == kOscillator && !a.Connected(1)) {
        Refuse(a, "%s: Missing connection on the Ct pin on the external oscillator device");
    }
    a.cycleCount = 0;

    switch (a.kind) {
        case kAnd:
        case kOr:
        case kSchmitt:
        case kXor:
        case kSrFlop:
        case kDFlop:
        case kSwitchYard:
        case kCounter:
        case kDac5:
        case kSpiDac:
        case kSmbusDac:
        case kOnOffController:
        case kPwmController: SetUpLogic(a); break;
        case kAmp: SetUpAmp(a); break;
        case kOta: SetUpOta(circuit, a); break;
        case kVaristor: SetUpVaristor(a); break;
        case kOscillator: SetUpOscillator(a); break;
        case kModulator: SetUpModulator(a); break;
        case kSampleHold: SetUpSampleHold(a); break;
        // Set up further down, because it needs its own idiff and gdiff, which the general
        // calculation below would overwrite.
        case kPhaseDetector: break;
        case kNone: InternalError(24);
    }

    // The slew-limited stage has already stored the requested levels and then moved vlow and vhigh
    // to the clamp voltages; copying them here would lose the requested ones.
    if (a.trise == 0) {
        a.lowLevel = a.vlow;
        a.highLevel = a.vhigh;
    }
    // Taken only after the kind has had its chance to replace the currents and conductances.
    a.idiff = a.ihigh - a.ilow;
    a.gdiff = a.ghigh - a.glow;
    // A state that only drives a current has no open-circuit voltage of its own.
    a.vswing = std::abs(OpenCircuitLevel(a.ihigh, a.ghigh, a.vhigh) -
                        OpenCircuitLevel(a.ilow, a.glow, a.vlow));
    if (a.kind == kVaristor) a.vswing = 0;
    // The charge that the output capacitance takes over a full swing.
    a.qswing = a.vswing * a.cout;

    TakeStamps(circuit, a);
    SetNonzeroDefault(a.ttol, kInfinity);
    // The instance owns kSlotCount consecutive slots from this index; State0 and State1 add their
    // slot number to it.
    a.stateBase = circuit.ReserveStates(kSlotCount, a);
    BindExpressions(circuit, a);

    if (a.kind == kPhaseDetector) SetUpPhaseDetector(a);
    if (a.kind == kSpiDac) {
        // The register starts at half scale, so about 25 uA flow before the first write.
        a.dataRegister = 0x80;
        a.serialMode = a.downEnabled = false;
    }
    if (a.kind == kSmbusDac) a.dataRegister = 0x40;
    RecordTopology(circuit, a);
}

}  // namespace vorna::VORNA_SOLVER::special
