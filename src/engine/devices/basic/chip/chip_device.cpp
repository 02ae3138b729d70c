// The chip macromodel device. The chip's logic decides at each accepted point; between decisions
// the drive terminals source or sink a fixed current, and a step on which the logic would change
// its mind is kept short.
#include "base/text.h"
#include "engine/core/device/device.h"
#include "engine/devices/basic/chip/chip.h"
#include "engine/devices/basic/chip/chip_logic.h"

namespace vorna::VORNA_SOLVER {
namespace {

using chip::ChipInputs;
using chip::ChipState;
using chip::ChipTime;

using ControlLogic = ChipState (*)(const ChipState&, const ChipInputs&, const ChipTime&);

struct ChipType {
    std::string_view name;
    ControlLogic logic;
};

constexpr ChipType kChips[] = {
    {"QJX5521", chip::ChipControlLogic},
};

struct ChipModel : ModelHead {
    ControlLogic logic = nullptr;
};

/// Terminals from 0: run, clock, slope, limit, feedback, region sense, current sense - and +,
/// bias sense, supply sense, one unused, drives 1 to 4, reference.
enum Terminal {
    kRun,
    kClock,
    kSlope,
    kLimit,
    kFeedback,
    kRegionSense,
    kSenseMinus,
    kSensePlus,
    kBias,
    kSupply,
    kFirstDrive = 11,
    kReference = 15,
};

struct Chip : InstanceOf<ChipModel> {
    ChipState state;
};

/// A step longer than this may not see the logic change.
constexpr Real kDecisionStep = 2e-9;
constexpr Real kDriveCurrent = 0.001;

ChipInputs SensedInputs(const Circuit& circuit, const Chip& chip) {
    const auto v = [&](int terminal) {
        return circuit.Voltage(chip.node[terminal], chip.node[kReference]);
    };
    return {.run = v(kRun),
            .clock = v(kClock),
            .slope = v(kSlope),
            .limit = v(kLimit),
            .feedback = v(kFeedback),
            .regionSense = v(kRegionSense),
            .currentSense = v(kSensePlus) - v(kSenseMinus),
            .bias = v(kBias),
            .supply = v(kSupply)};
}

ChipState NextState(const Circuit& circuit, const Chip& chip) {
    const ChipTime time{
        .time = circuit.time, .step = circuit.delta, .lastStep = circuit.deltaOld[0]};
    return chip.model->logic(chip.state, SensedInputs(circuit, chip), time);
}

class ChipDevice final : public Device<Chip> {
public:
    ChipDevice() : Device(ParamTable<Chip>()) {}

    void Setup(Circuit&) override {
        for (ChipModel& model : Models()) {
            const auto found = std::ranges::find_if(
                kChips, [&](const ChipType& type) { return EqualsNoCase(type.name, model.name); });
            if (found != std::end(kChips)) model.logic = found->logic;
        }
        for (Chip& chip : Instances()) {
            if (!chip.model->logic) {
                FatalError("%s: Unknown chip \"%s\"", DisplayInstanceName(chip.name),
                           chip.model->name);
            }
            chip.state = {};
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (const Chip& chip : Instances()) {
            for (int k = 0; k < 4; ++k) {
                const Real current = chip.state.gate[k] ? kDriveCurrent : -kDriveCurrent;
                StampCurrent(circuit, {chip.node[kReference], chip.node[kFirstDrive + k]}, current);
            }
        }
    }

    void ConvTest(Circuit& circuit) override {
        if (circuit.IsDc() || circuit.init == Init::Junction) return;
        if (circuit.deltaOld[0] <= kDecisionStep) return;
        for (const Chip& chip : Instances()) {
            if (NextState(circuit, chip).Differs(chip.state)) {
                // Iterating cannot help: only a shorter step can.
                circuit.RejectStep(chip);
                return;
            }
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        if (step <= kDecisionStep) return;
        for (const Chip& chip : Instances()) {
            if (NextState(circuit, chip).Differs(chip.state)) {
                step = kDecisionStep;
                return;
            }
        }
    }

    void Accept(Circuit& circuit) override {
        for (Chip& chip : Instances()) chip.state = NextState(circuit, chip);
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeChipDevice() {
    return std::make_unique<ChipDevice>();
}

}  // namespace vorna::VORNA_SOLVER
