// The single lossy line over ground: one conductor, which is its own mode.
#include "engine/devices/basic/lines/lines.h"
#include "engine/devices/basic/lines/modal_line.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct TxlModel : ModelHead {
    Real r, l, g, c, length;
};

// The length given on the instance takes precedence over the model's.
struct Txl : InstanceOf<TxlModel> {
    Given<Real> length;
    ModalLine modal;
};

constexpr Param<TxlModel> kModelParams[] = {
    {"r", &TxlModel::r},
    {"l", &TxlModel::l},
    {"g", &TxlModel::g},
    {"c", &TxlModel::c},
    {"len length", &TxlModel::length},
    {"txl", Ignored::Flag},
};

constexpr Param<Txl> kInstanceParams[] = {{"length", &Txl::length}};

/// Both ends return their current through ground.
constexpr Probe kProbes[] = {{"Ia", 0}, {"Ib", 1}};

// Gathers the line's constants and refuses unusable ones. The floor on the inductance keeps r / l
// finite in ModeOf, and also replaces a negative inductance, so L has no check of its own.
LineConstants ConstantsOf(const Txl& line) {
    constexpr Real kLeastInductance = 1e-12;
    const TxlModel& model = *line.model;
    LineConstants constants{model.r, std::max(model.l, kLeastInductance), model.g, model.c,
                            line.length.Or(model.length)};
    if (constants.length == 0) FatalError("TXL: transmission line of zero length");
    if (constants.length < 0 || constants.c <= 0 || constants.r < 0 || constants.g < 0) {
        FatalError("%s: The length and C must be positive, and R and G not negative.",
                   DisplayInstanceName(line.name));
    }
    return constants;
}

// Fits the line, dropping small losses first. With l = 2.5e-7, r = 0.1 gives a ratio of 4e5 and is
// dropped if g is below 0.01, while r = 0.2 gives 8e5 and stays. The constants come by value, so
// the caller still has the true r and g for the DC model; the offset in ModalLine makes up the
// difference.
LineMode ModeOf(LineConstants constants, RunLog& log) {
    const bool countsAsLossless = constants.r / constants.l < 5e5 && constants.g < 0.01;
    if (countsAsLossless) constants.r = constants.g = 0;
    const LineFit fit = FitLine(constants);
    if (fit.propagation.HasComplexPoles()) log.LogErrorPrintf("***** Two Imaginary Roots.\n");
    // With a single conductor the mode's voltage and current are the conductor's own.
    return {.fit = fit, .shares = {{.ofVoltage{1, 0}, .ofCurrent{0, 1}}}};
}

class SingleLossyLineDevice final : public ModalLineDevice<Txl> {
public:
    SingleLossyLineDevice() : ModalLineDevice(kInstanceParams, kModelParams) {}

    void Setup(Circuit& circuit) override {
        for (Txl& line : Instances()) {
            const LineConstants constants = ConstantsOf(line);
            // The branch equations must exist before the ModalLine is built, since its constructor
            // fetches matrix entries in their rows.
            const Conductor conductor{
                .ends = {line.node[0], line.node[1]},
                .branches = {circuit.MakeCurrentEquation(line.name, "branch1"),
                             circuit.MakeCurrentEquation(line.name, "branch2")},
                .resistance = constants.r * constants.length,
                .leakage = constants.g * constants.length};
            line.modal = {circuit, line, {conductor}, {ModeOf(constants, circuit.log)}};
        }
    }

    // Ten steps or more then span the delay, so the delayed time falls within the recorded waves.
    void PrepareTransient(Circuit& circuit) override { LimitStep(circuit, 0.1); }

    std::span<const Probe> Probes() const override { return kProbes; }

private:
    // The probe's number is also the port's: 0 reads the first branch current and 1 the second.
    Real Current(const Circuit& circuit, const Txl& line, int probe) const override {
        return circuit.rhsOld[line.modal.Branches(0)[probe]];
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeSingleLossyLineDevice() {
    return std::make_unique<SingleLossyLineDevice>();
}

}  // namespace vorna::VORNA_SOLVER
