// The mixed-signal kinds: the 5-bit programmable resistor, the sample-and-hold, the phase
// detector and the two serially programmed current DACs.
#include <cmath>

#include "engine/devices/basic/special/load_pass.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

/// Ohms by 5-bit code. Entry 17 repeats entry 15.
constexpr Real kDac5Resistances[32] = {
    6666.67,  6956.52,  7272.73,  7619.05,  8000,     8421.05,  8888.89,  9411.76,
    10000,    10666.67, 11428.57, 12307.69, 13333.33, 14545.45, 16000,    17777.78,
    16842.11, 17777.78, 18823.53, 20000,    21333.33, 22857.14, 24615.38, 26666.67,
    29090.91, 32000,    35555.56, 40000,    45714.29, 53333.33, 64000,    80000};

/// The serial DACs listen only after their start-up time.
constexpr Real kSerialStartTime = 5e-6;
constexpr Real kSpiAmperesPerCode = 1.96078431372549e-07;    ///< 50 uA at 255
constexpr Real kSmbusAmperesPerCode = 3.96825396825397e-07;  ///< 100 uA at 252

// A relative plus an absolute tolerance; the absolute part keeps values near zero from counting as
// changed through rounding alone.
bool SampleChanged(const Circuit& circuit, Real a, Real b) {
    const TaskOptions& options = circuit.options;
    return std::abs(a - b) > options.reltol * std::max(std::abs(a), std::abs(b)) + options.vntol;
}

// An unconnected pin 4 leaves the part enabled.
bool Disabled(const LoadPass& pass) {
    return pass.a.Connected(4) && !pass.High(4);
}

// Takes `count` bits upward from bit `lowest`: for 0b101100, lowest 2 and count 3 give 0b011. The
// count must stay below 32 for the shift.
int BitsOf(std::uint32_t frame, int lowest, int count) {
    return static_cast<int>((frame >> lowest) & ((1u << count) - 1));
}

}  // namespace

void LoadDac5(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    int code = 0;
    // Pin 1 is the least significant bit: pins 1 and 3 high give code 5, which is 8421.05 ohms in
    // the built-in list.
    for (int pin = 1; pin <= 5; ++pin) code |= (pass.V(pin) >= pass.thr) << (pin - 1);
    Real r = kDac5Resistances[code];
    if (a.table.given) {
        const std::vector<Real>& table = a.table;
        // Codes past the end of a short table use its last entry: with 16 entries, code 20 reads
        // entry 15. CheckTable has refused empty tables and zero resistances, so neither the
        // subtraction nor the division below can go wrong.
        r = table[std::min<std::size_t>(code, table.size() - 1)];
    }
    // The result is a plain resistor: the drive fractions stay 0, so the low state alone carries
    // it, with no current of its own and no slope between the states.
    a.glow = 1 / r;
    a.ilow = 0;
    a.gdiff = 0;
    pass.x7 = pass.x6 = 0;
}

void LoadSampleHold(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const Circuit& circuit = pass.circuit;
    OutputEventRecord& w = a.working;
    const Real vin = pass.V(1) - pass.V(2);
    bool takes = false;  // tracking or sampling
    if (pass.OpPass()) {
        const int clock = pass.High(3);
        // All records start from the same value, so the history holds no step when the transient
        // begins.
        for (OutputEventRecord* record : {&a.working, &a.accepted, &a.history1, &a.history2}) {
            record->sampleValue = a.ic;
            record->inputA = clock;
        }
    } else {
        // Without a clock pin the level of pin 4 decides, and the output tracks the input as long
        // as it lasts. With a clock, a sample is taken only in a point that contains the edge;
        // invgo reverses the sense of either input.
        if (!a.Connected(3)) {
            takes = pass.High(4) != a.invgo;
        } else {
            const bool clock = pass.High(3) != a.invgo;
            takes = a.accepted.inputA == 0 && clock;
            w.inputA = clock;
        }
        if (takes) {
            // Must come before the new value overwrites the old one. The flag stays set only while
            // the sample still moves by more than the tolerance from one iteration to the next.
            a.decisionPending = SampleChanged(circuit, w.sampleValue, vin);
            w.sampleValue = vin;
            w.sampleTime = circuit.time;
        } else {
            // A sample taken earlier in this point, whose condition has gone, is withdrawn.
            if (a.decisionPending) pass.Fail();
            // Going back to the accepted value leaves no trace of a withdrawn sample.
            w.sampleValue = a.accepted.sampleValue;
        }
    }
    Real v = w.sampleValue;
    // A held value decays from the time of the accepted sample: after one tau, 37 % of it is left.
    // While tracking or sampling, and at the operating point, the value is used as it is.
    if (!takes && a.tau > 0 && !pass.OpPass())
        v *= std::exp((a.accepted.sampleTime - circuit.time) / a.tau);
    // The drive fraction at which the open-circuit output equals v.
    pass.x7 = (a.ilow - a.glow * v) / (a.gdiff * v - a.idiff);
    pass.x6 = 0;
}

void LoadPhaseDetector(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    if (a.Connected(3) && !pass.High(3)) {
        pass.x7 = pass.x6 = 0;
        return;
    }
    // On the first load of a time point the previous decision belongs to the accepted point, which
    // is in state1; later iterations find their own last decision in state0.
    const bool fromAccepted =
        pass.circuit.init == Init::Transient || pass.circuit.init == Init::Predict;
    const int prev =
        static_cast<int>(fromAccepted ? pass.State1(kDecision) : pass.State0(kDecision));
    const bool reference = pass.High(1);
    const bool feedback = pass.High(2);
    const bool eRef = a.accepted.inputA == 0 && reference;
    const bool eFb = a.accepted.inputB == 0 && feedback;
    a.working.inputA = reference;
    a.working.inputB = feedback;
    a.edgeRef = eRef;
    a.edgeFb = eFb;

    int d = prev;
    Reason reason = Reason::kHold;
    // A reference edge moves the output one step up and a feedback edge one step down, within -1
    // to 1. From a latched -1 a reference edge gives 0, otherwise 1; two edges in the same point
    // cancel to 0.
    if (eRef && !eFb) {
        d = a.latchedState == -1 ? 0 : 1;
        reason = Reason::kReferenceEdge;
    } else if (eFb && !eRef) {
        d = a.latchedState == 1 ? 0 : -1;
        reason = Reason::kFeedbackEdge;
    } else if (eRef && eFb) {
        d = 0;
        reason = Reason::kBothEdges;
    }
    // Differs from Bookkeep in that a withdrawal also clears the pending flag, so the present
    // reason can be recorded in the same load. While a decision stays pending, its first reason is
    // kept.
    if (pass.circuit.IsTransient()) {
        if (a.decisionPending) {
            const bool holds = a.pendingReason == Reason::kReferenceEdge  ? eRef && !eFb
                               : a.pendingReason == Reason::kFeedbackEdge ? eFb && !eRef
                               : a.pendingReason == Reason::kBothEdges    ? eRef && eFb
                                                                          : true;
            if (!holds) {
                pass.Fail();
                d = d == 0 ? 1 : 0;
                a.decisionPending = false;
            }
        }
        if (d != prev && !a.decisionPending) {
            a.decisionPending = true;
            a.pendingReason = reason;
        }
    }
    pass.State0(kDecision) = d;
    // The fraction may be -1. SetUpPhaseDetector makes the low state zero current and the
    // difference iout, so -1 reverses the output current.
    pass.x7 = d;
    pass.x6 = 0;
}

/// The registers change only as accept commits a point; the load drives the committed code.
void LoadSpiDac(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    // Recorded even while disabled, so that a clock level that persists is not taken for an edge
    // on enabling.
    a.working.inputA = pass.High(2);
    if (Disabled(pass)) {
        a.serialBit = 0;
    } else {
        pass.Inject(5, a.dataRegister * kSpiAmperesPerCode);
    }
    pass.State0(kDecision) = a.serialBit;
    pass.x7 = a.serialBit;
    pass.x6 = 0;
}

void AcceptSpiDac(const LoadPass& pass) {
    SpecialInstance& a = pass.a;
    if (pass.circuit.time <= kSerialStartTime || Disabled(pass)) return;
    const bool selected = !pass.High(1);
    const bool data = pass.High(3);
    // Sticky: once pin 1 has been low, the part stays in serial mode. Before that, clock edges
    // step the register directly.
    if (selected) a.serialMode = true;
    // Also sticky: until pin 3 has been seen low, the steps go up only.
    if (!data) a.downEnabled = true;
    const bool clock = pass.High(2);
    // The accepted record must still hold the levels of the previous point here, or no edge would
    // be seen.
    const bool rise = a.accepted.inputA == 0 && clock;
    const bool fall = a.accepted.inputA == 1 && !clock;
    if (a.serialMode) {
        if (selected) {
            if (rise) {
                a.shiftRegister = (a.shiftRegister << 1) | data;
                // Bits arrive most significant first, and the data register changes only when the
                // eighth is in.
                if (++a.bitCount == 8) {
                    a.dataRegister = static_cast<int>(a.shiftRegister & 0xFF);
                    a.shiftRegister = 0;
                    a.bitCount = 0;
                }
            }
            if (fall) ++a.bitIndex;
        } else {
            // Deselecting drops an unfinished byte: after five bits the data register is still the
            // old one.
            a.bitCount = a.bitIndex = 0;
            a.shiftRegister = 0;
        }
        // The register is read back most significant bit first.
        const int bit = 7 - a.bitIndex;
        // After more than seven falling edges no bit is left, and 0 is read back.
        a.serialBit = bit >= 0 ? (a.dataRegister >> bit) & 1 : 0;
    } else {
        if (rise) {
            if (!a.downEnabled) {
                // Up only, the count wraps: 248 goes to 252, and 252 goes to 0.
                a.dataRegister = a.dataRegister + 4 > 252 ? 0 : a.dataRegister + 4;
            } else if (data) {
                // With both directions in use, the count stops at 252 and at 0 instead of
                // wrapping.
                a.dataRegister = std::min(a.dataRegister + 4, 252);
            } else {
                a.dataRegister = std::max(a.dataRegister - 4, 0);
            }
        }
        a.serialBit = 0;
    }
}

void LoadSmbusDac(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    a.working.inputB = pass.High(1);
    a.working.inputA = pass.High(2);
    if (pass.circuit.time <= kSerialStartTime) {
        // Until the start-up time has passed, pin 3 chooses the initial code, half scale or zero,
        // and any frame count is cleared.
        a.dataByte = pass.High(3) ? 0x80 : 0;
        a.bitCount = 0;
        a.commandByte = 0;
    }
    // The top bit of the command byte switches the output current off.
    const bool on = (a.commandByte & 0x80) == 0;
    // The lowest two bits have no effect: 0x83 drives the same as 0x80, 128 steps or about 50.8
    // uA.
    if (!Disabled(pass) && on) pass.Inject(5, (a.dataByte & ~3) * kSmbusAmperesPerCode);
    pass.State0(kDecision) = on;
    pass.x7 = on;
    pass.x6 = 0;
}

/// A frame is a start condition and 27 bits: address, read/write, acknowledge, command byte,
/// acknowledge, data byte, acknowledge.
void AcceptSmbusDac(const LoadPass& pass) {
    SpecialInstance& a = pass.a;
    if (pass.circuit.time <= kSerialStartTime || Disabled(pass)) return;
    const bool data = pass.High(1);
    const bool clock = pass.High(2);
    // The start condition is data falling while the clock is high. It counts as 1, so a running
    // frame is not restarted by a later fall of the data line.
    if (a.accepted.inputB == 1 && !data && clock && a.bitCount == 0) {
        a.bitCount = 1;
    } else if (a.bitCount != 0 && a.accepted.inputA == 0 && clock) {
        a.shiftRegister = (a.shiftRegister << 1) | data;
        // One for the start plus 27 bits. Counted from bit 0, the last acknowledge, the data byte
        // is at bits 1 to 8, the command byte at 10 to 17 and the address at 20 to 26.
        if (++a.bitCount == 28) {
            const int address = BitsOf(a.shiftRegister, 20, 7);
            // Pin 3 selects which of two addresses the part answers to; a frame for another
            // address leaves both bytes unchanged.
            if (address == (pass.High(3) ? 0x5A : 0x58)) {
                a.dataRegister = static_cast<int>(a.shiftRegister & 0x7FFFFFF);
                a.commandByte = BitsOf(a.shiftRegister, 10, 8);
                a.dataByte = BitsOf(a.shiftRegister, 1, 8);
                a.shiftRegister = 0;
            }
        }
    }
    // A full frame ends here whether or not its address matched. Old bits left in the shift
    // register do no harm, as 27 new ones push them above the fields that are read.
    if (a.bitCount > 27) a.bitCount = 0;
}

}  // namespace vorna::VORNA_SOLVER::special
