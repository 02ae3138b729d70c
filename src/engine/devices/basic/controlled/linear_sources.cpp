// The four controlled sources. A controlling current is the "voltage" of its branch equation, and
// an output voltage the "current" into one, so a single device serves them all.
#include <algorithm>

#include "engine/core/device/device.h"
#include "engine/devices/basic/controlled/controlled_sources.h"
#include "engine/devices/basic/controlled/source_output.h"
#include "engine/devices/basic/transfer/transfer.h"

namespace vorna::VORNA_SOLVER {
namespace {

// The parsed parameters come first, then what ClaimBranches and Setup derive from them, then what
// a Load leaves behind. The last group outlives the Load: ReadTable measures the next Newton move
// from `tableInput`, and AcGain and Current reuse `response`.
struct ControlledSource : InstanceOf<>, TransferParams {
    Given<Real> gain;
    Given<std::vector<Real>> tableNumbers;
    std::string controlName;
    std::string controlText;  ///< as written, for messages

    Table table;
    std::optional<Transfer> transfer;
    SourceOutput output;
    // Either two sensed nodes or a branch equation paired with ground, so circuit.Voltage reads a
    // controlling voltage or current alike. ClaimBranches must fill it before Setup binds the
    // stamp to it.
    NodePair control;
    TransconductanceStamp stamp;
    Real tableInput;          ///< where the table was last read
    LinearResponse response;  ///< of the last load
};

constexpr Param<ControlledSource> kVoltageControlParams[] = {
    {"gain", &ControlledSource::gain},
    {"table", &ControlledSource::tableNumbers},
    {"ic", [](ControlledSource&, ParamValue& value) { value.Refuse(); }},
};

constexpr Param<ControlledSource> kCurrentControlParams[] = {
    {"gain", &ControlledSource::gain},
    {"control",
     [](ControlledSource& source, ParamValue& value) {
         ParameterCursor& cursor = value.Cursor();
         // Reads from a copy of the cursor, so the real one still stands at the same word when
         // InstanceName parses it on the next line.
         source.controlText = ParameterCursor(cursor).RawWord();
         source.controlName = cursor.InstanceName();
     }},
};

Table TableOf(const ControlledSource& source) {
    const std::string name = DisplayInstanceName(source.name);
    const std::vector<Real>& numbers = source.tableNumbers;
    if (numbers.empty() || numbers.size() % 2 != 0)
        FatalError("%s: a table needs to be followed by pairs of numbers", name);
    // Two numbers pass the check above but give a single point, which has no slope. The smallest
    // table accepted has four, such as 0 0 1 5 for the points (0, 0) and (1, 5).
    if (numbers.size() < 4)
        FatalError("%s: a table needs to be followed by at least two pairs of numbers", name);
    Table table = Table::FromPairs(numbers);
    if (const auto disorder = table.FindDisorder()) {
        FatalError("%s: the inputs of a table must increase, but %g is followed by %g", name,
                   disorder->first, disorder->second);
    }
    return table;
}

/// Both ends of a table are level, so under feedback Newton's method could leap between them for
/// ever. A leap over the whole table is stopped half-way.
LinearResponse ReadTable(Circuit& circuit, ControlledSource& source) {
    const Real first = source.table.Points().front().x;
    const Real last = source.table.Points().back().x;
    Real input = circuit.Voltage(source.control);
    // Compares the new input with the one last read, not with the last solution. For a table from
    // 0 to 1, a move from -2 to 3 is cut to 0.5 and forces another iteration; from 0.5 a second
    // request for 3 no longer spans the table and is granted.
    if (std::min(input, source.tableInput) <= first && std::max(input, source.tableInput) >= last) {
        input = (first + last) / 2;
        circuit.NotConverged(source);
    }
    source.tableInput = input;
    const auto [value, slope] = source.table.At(input);
    // The tangent at `input`, written as gain and offset: a value of 3 with slope 2 at input 1
    // gives gain 2 and offset 1, so that the response at 1 is 3 again.
    return {slope, value - slope * input};
}

// A transfer takes precedence over a table, and a table over the plain gain, so a gain given
// beside either of them has no effect here.
LinearResponse ResponseOf(Circuit& circuit, ControlledSource& source) {
    if (source.transfer) return source.transfer->Load(circuit);
    if (!source.table.IsEmpty()) return ReadTable(circuit, source);
    return {source.gain * circuit.srcFact};
}

// Without a transfer this is the gain that the last Load left, which for a table is its slope at
// the operating point. A Load must therefore have come before any AC analysis.
Complex AcGain(const Circuit& circuit, const ControlledSource& source) {
    return source.transfer ? source.transfer->AcGain(circuit) : source.response.gain;
}

class ControlledSourceDevice final : public Device<ControlledSource> {
public:
    // The four kinds of source differ only in these two flags and in the parameters they accept: a
    // table or a transfer can be given under voltage control alone.
    ControlledSourceDevice(SourceQuantity control, SourceQuantity output)
        : Device(control == SourceQuantity::Voltage
                     ? ParamTable<ControlledSource>{kVoltageControlParams,
                                                    kTransferParams<ControlledSource>}
                     : ParamTable<ControlledSource>(kCurrentControlParams)),
          readsVoltage_(control == SourceQuantity::Voltage),
          drivesVoltage_(output == SourceQuantity::Voltage) {}

    void ClaimBranches(Circuit& circuit) override {
        for (ControlledSource& source : Instances()) source.control = ControlOf(circuit, source);
    }

    void Setup(Circuit& circuit) override {
        for (ControlledSource& source : Instances()) {
            drivesVoltage_ ? source.output.SetUpVoltage(circuit, source)
                           : source.output.SetUpCurrent(circuit, source);
            // The output must be set up first, because Rows() names the branch equation of a
            // voltage output only once that equation exists.
            source.stamp = {circuit, source.output.Rows(), source.control};
            if (source.tableNumbers.given) source.table = TableOf(source);
            if (source.HasTransfer()) source.transfer.emplace(circuit, source.name, source);
            // Checked last, when the table and transfer are in place, since either of them makes a
            // gain unnecessary.
            if (!source.gain.given && !source.transfer && source.table.IsEmpty()) {
                FatalError(MissingGainMessage(), DisplayInstanceName(source.name));
            }
        }
    }

    // Asks whether table numbers were given, not whether `table` is filled, so the answer is the
    // same before and after Setup.
    bool IsNonlinear() const override {
        return std::ranges::any_of(Instances(),
                                   [](const auto& source) { return source.tableNumbers.given; });
    }

    bool IsMemoryless() const override { return true; }

    void Load(Circuit& circuit) override {
        for (ControlledSource& source : Instances()) {
            source.response = ResponseOf(circuit, source);
            source.output.Load();
            // The part proportional to the control goes into the matrix, where the solver
            // multiplies it by the unknown itself; only the constant remainder goes to the
            // right-hand side below.
            source.stamp.Add(source.response.gain);
            StampCurrent(circuit, source.output.Rows(), source.response.offset);
        }
    }

    void Accept(Circuit& circuit) override {
        for (ControlledSource& source : Instances()) {
            if (source.transfer) source.transfer->Accept(circuit, circuit.Voltage(source.control));
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const ControlledSource& source : Instances()) {
            source.output.Load();
            // No offset is stamped here, as an AC solution holds only small deviations from the
            // operating point.
            source.stamp.Add(AcGain(circuit, source));
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

    /// Past the output pair, the pins only sense a voltage.
    bool ConductsAt(int, int terminal) const override { return terminal < 2; }

private:
    NodePair ControlOf(Circuit& circuit, const ControlledSource& source) const {
        if (readsVoltage_) {
            // A sensing pin carries no current, so each is recorded as a lone connection and not
            // as a path between the two.
            circuit.topology.RecordSingleConnection(source.node[2]);
            circuit.topology.RecordSingleConnection(source.node[3]);
            return {source.node[2], source.node[3]};
        }
        const Node branch = circuit.FindBranchEquation(source.controlName);
        if (!branch)
            FatalError("%s: Unknown controlling source %s", DisplayInstanceName(source.name),
                       source.controlText);
        // With ground as the second node, the difference between the pair is the branch current
        // itself.
        return {branch, kGround};
    }

    const char* MissingGainMessage() const {
        // Like quantities make a plain ratio; otherwise voltage to current is a transconductance
        // and current to voltage a transresistance.
        if (readsVoltage_ == drivesVoltage_) return "%s: Missing gain value";
        return readsVoltage_ ? "Missing value of transconductance for \"%s\""
                             : "%s: Missing transresistance value";
    }

    // Whichever of this and Setup asks first creates the equation, and the other gets the same
    // one. A current output has none and answers ground.
    Node FindBranch(Circuit& circuit, ControlledSource& source) override {
        return drivesVoltage_ ? source.output.Branch(circuit, source) : kGround;
    }

    Real Current(const Circuit& circuit, const ControlledSource& source, int) const override {
        return source.output.Current(circuit, source.response.At(circuit.Voltage(source.control)));
    }

    Complex AcCurrent(const Circuit& circuit, const ControlledSource& source, int) const override {
        return source.output.AcCurrent(circuit,
                                       AcGain(circuit, source) * circuit.AcVoltage(source.control));
    }

    bool readsVoltage_;
    bool drivesVoltage_;
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeControlledSourceDevice(SourceQuantity control,
                                                             SourceQuantity output) {
    return std::make_unique<ControlledSourceDevice>(control, output);
}

}  // namespace vorna::VORNA_SOLVER
