/*
 * Ties pairs of inductors together by a coupling coefficient and stamps nothing itself.
 * ClaimBranches finds both inductors by name, refuses those that cannot be coupled and requests a
 * current equation for each, which must happen before the inductors' own Setup decides whether
 * they go without. Setup then gives each winding a record of the other, with the matrix element
 * that joins them, and the inductors' load, AC and truncation code works from those records. The
 * pointers held on both sides require that the inductor instances stay in place.
 */
#include "engine/devices/basic/magnetics/mutual_inductance.h"

#include "base/text.h"
#include "engine/devices/basic/magnetics/inductor.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// A perfect coupling would make the equations of the two windings dependent.
constexpr Real kTightestCoupling = 0.999999999;

// The names come from the card. The pointers are filled in by Setup, do not own the inductors and
// serve Energy.
struct MutualInductance : InstanceOf<> {
    Given<Real> coefficient;
    std::array<std::string, 2> inductorNames;
    std::array<Inductor*, 2> inductors;
};

void ReadCoefficient(MutualInductance& mutual, ParamValue& value) {
    const Real k = value.Number();
    // An excess within 1e-15 counts as rounding and passes without a message, while 1.2 is
    // reported. Both end at 0.999999999 after the clamp, as does a k of exactly 1.
    if (-1 - k > 1e-15) {
        value.Log().LogErrorPrintf("Changing mutual coupling coefficient from %g to -1.\n", k);
    } else if (k - 1 > 1e-15) {
        value.Log().LogErrorPrintf("Reducing mutual coupling coefficient from %g to 1.\n", k);
    }
    mutual.coefficient.Give(std::clamp(k, -kTightestCoupling, kTightestCoupling));
}

template <int kIndex>
void ReadInductorName(MutualInductance& mutual, ParamValue& value) {
    mutual.inductorNames[kIndex] = value.Cursor().InstanceName();
}

constexpr Param<MutualInductance> kInstanceParams[] = {
    {"k coefficient", ReadCoefficient},
    {"inductor1", ReadInductorName<0>},
    {"inductor2", ReadInductorName<1>},
};

[[noreturn]] void Refuse(const char* format, const MutualInductance& mutual,
                         std::string_view inductor) {
    FatalError(format, DisplayInstanceName(mutual.name), DisplayInstanceName(inductor));
}

// The comparison of devices is what permits the cast: a name that belongs to another kind of
// device is refused like one that does not exist. As Refuse does not return, the caller gets a
// real inductor.
Inductor& FindInductor(Circuit& circuit, const MutualInductance& mutual, const std::string& name) {
    const std::optional<InstanceRef> found = circuit.devices.FindDevice(name);
    if (found && found->device == circuit.devices.Find(DeviceKind::kInductor)) {
        return static_cast<Inductor&>(**found);
    }
    Refuse(circuit.deck.IsShortedDevice(name) ? "%s: coupling to shorted-out(ignored) inductor %s."
                                              : "%s: coupling to non-existent inductor %s.",
           mutual, name);
}

// With m = 0 an inductor gets no current equation to couple to. The mutual inductance is computed
// from one inductance per winding, which neither a flux expression nor a core has.
void CheckCanCouple(const MutualInductance& mutual, const Inductor& inductor) {
    if (inductor.m == 0) {
        Refuse("%s: Coupled to inductor %s with zero mfactor.", mutual, inductor.name);
    }
    if (inductor.fluxExpression) {
        Refuse("%s: Mutual inductance statements aren't supported between arbitrary inductors: %s",
               mutual, inductor.name);
    }
    if (inductor.HasCore()) {
        Refuse("%s: Mutual inductance statements aren't supported between non-linear inductors: %s",
               mutual, inductor.name);
    }
}

// Looking in one direction is enough because Setup records each pair on both sides. A second
// record would add its mutual term to the same matrix element again.
void CheckNotYetCoupled(const Inductor& first, const Inductor& second) {
    if (std::ranges::count(first.couplings, &second, &Inductor::Coupling::other) == 0) return;
    FatalError("Mutual inductance between Inductors \"%c%s\" and \"%c%s\" is multiply defined.",
               ToUpper(first.name[0]), first.name.substr(1), ToUpper(second.name[0]),
               second.name.substr(1));
}

// The record keeps the coefficient and not the mutual inductance, which is worked out at each use
// from the present inductances. With k = 0.5, 4 mH and 1 mH it is 0.5 * sqrt(4 * 1) = 1 mH.
void Couple(Circuit& circuit, Inductor& inductor, const Inductor& other, Real coefficient) {
    inductor.couplings.push_back(
        {&other, coefficient, circuit.GetMatrixElement(inductor.branch, other.branch)});
}

class MutualInductanceDevice final : public Device<MutualInductance> {
public:
    MutualInductanceDevice() : Device(kInstanceParams) {}

    void ClaimBranches(Circuit& circuit) override {
        for (const MutualInductance& mutual : Instances()) {
            for (const std::string& name : mutual.inductorNames) {
                CheckCanCouple(mutual, FindInductor(circuit, mutual, name));
                // Called for its effect, not its result: Couple needs the branch numbers of both
                // windings to locate the matrix elements.
                circuit.FindBranchEquation(name);
            }
            if (!mutual.coefficient.given) {
                FatalError("%s: Missing mutual inductance value", DisplayInstanceName(mutual.name));
            }
        }
    }

    void Setup(Circuit& circuit) override {
        for (MutualInductance& mutual : Instances()) {
            Inductor& first = FindInductor(circuit, mutual, mutual.inductorNames[0]);
            Inductor& second = FindInductor(circuit, mutual, mutual.inductorNames[1]);
            CheckNotYetCoupled(first, second);
            Couple(circuit, first, second, mutual.coefficient);
            Couple(circuit, second, first, mutual.coefficient);
            mutual.inductors = {&first, &second};
        }
    }

private:
    // M i1 i2 carries no factor of a half, since the pair is counted once for both windings. With
    // 1 mH, 2 A and 3 A it is 6 mJ, and it turns negative if one current is reversed.
    Real Energy(const Circuit& circuit, const MutualInductance& mutual) const override {
        const auto [first, second] = mutual.inductors;
        return first->MutualInductance(*second, mutual.coefficient) *
               first->WindingCurrent(circuit) * second->WindingCurrent(circuit);
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeMutualInductanceDevice() {
    return std::make_unique<MutualInductanceDevice>();
}

}  // namespace vorna::VORNA_SOLVER
