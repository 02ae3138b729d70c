#include "engine/devices/basic/magnetics/hysteretic_core.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Real kRelativeTolerance = 1e-14;
/// The air-gap iteration halves its steps after kPlainPasses, in case it is circling a corner.
constexpr int kPlainPasses = 21;
constexpr int kMostPasses = 101;

bool AlmostLessOrEqual(Real a, Real b) {
    return a <= b || a * (1 - kRelativeTolerance) <= b * (1 + kRelativeTolerance);
}

FluxDensity Shifted(FluxDensity curve, Real shift) {
    return {curve.value + shift, curve.slope};
}

}  // namespace

Magnetisation::Magnetisation(const CoreMaterial& material)
    : material_(material),
      knee_(material.coerciveForce * (material.saturation / material.remanence - 1)),
      density_(Anhysteretic(0)) {}

/// B = Bs d / (|d| + k) + musat H, where d is the distance from the branch's coercive field.
FluxDensity Magnetisation::Branch(Real distance, Real field) const {
    const Real span = std::abs(distance) + knee_;
    return {material_.saturation * distance / span + material_.saturatedPermeability * field,
            material_.saturation * knee_ / (span * span) + material_.saturatedPermeability};
}

FluxDensity Magnetisation::Upper(Real field) const {
    return Branch(field + material_.coerciveForce, field);
}

FluxDensity Magnetisation::Lower(Real field) const {
    return Branch(field - material_.coerciveForce, field);
}

FluxDensity Magnetisation::Anhysteretic(Real field) const {
    const FluxDensity upper = Upper(field);
    const FluxDensity lower = Lower(field);
    return {(upper.value + lower.value) / 2, (upper.slope + lower.slope) / 2};
}

FluxDensity Magnetisation::MinorLoopShape(Real field) const {
    return field >= 0 ? Anhysteretic(field) : Shifted(Lower(field), material_.remanence);
}

/// The field H >= 0 at which Upper(H) - Lower(H) = height. With a = Hc + k that difference is
///     Bs (2 - 2 k a / (a² - H²))      up to Hc,
///     Bs 2 k Hc / ((H + k)² - Hc²)    beyond.
Real Magnetisation::FieldOfLoopHeight(Real height) const {
    const Real hc = material_.coerciveForce;
    const Real k = knee_;
    // The branches never quite meet, so a height of zero would lie at an infinite field.
    const Real relative = std::max(height / material_.saturation, kRelativeTolerance);
    if (relative < 2 * hc / (2 * hc + k)) return std::sqrt(2 * k * hc / relative + hc * hc) - k;
    const Real a = hc + k;
    return std::sqrt(std::max<Real>(a * a - 2 * k * a / (2 - relative), 0));
}

void Magnetisation::MoveTo(Real field) {
    if (field == field_) return;
    const int direction = field > field_ ? 1 : -1;
    if (direction != direction_) Reverse(direction * field_, direction * density_.value);
    direction_ = direction;

    const FluxDensity mirrored = Rise(direction * field);
    density_ = {direction * mirrored.value, mirrored.slope};
    field_ = field;
}

/// Chooses the path on which the field rises from a turning point.
void Magnetisation::Reverse(Real field, Real density) {
    const Real gap = density - Lower(field).value;
    if (field <= 0 && AlmostLessOrEqual(gap, material_.remanence)) {
        path_ = Path::ShiftedBranch;
        shift_ = std::min(gap, material_.remanence);
    } else {
        OpenMinorLoop(field, density);
        path_ = Path::MinorLoop;
        shift_ = gap;
    }
}

/// Fits the minor loop through the turning point and the point where the branch that led to the
/// turning point had left the anhysteretic curve.
void Magnetisation::OpenMinorLoop(Real field, Real density) {
    const Real end = FieldOfLoopHeight(2 * (Upper(field).value - density));
    const Real endDensity = Anhysteretic(end).value;
    const Real shape = MinorLoopShape(field).value;
    const Real scale = endDensity == shape ? 1 : (endDensity - density) / (endDensity - shape);
    minorLoop_ = {scale, density - shape * scale, end, shift_};
}

FluxDensity Magnetisation::Rise(Real field) {
    if (path_ == Path::Anhysteretic) return Anhysteretic(field);

    if (path_ == Path::MinorLoop && field < minorLoop_.end) {
        const FluxDensity shape = MinorLoopShape(field);
        const FluxDensity loop{minorLoop_.scale * shape.value + minorLoop_.offset,
                               minorLoop_.scale * shape.slope};
        const FluxDensity limit = Shifted(Upper(field), -minorLoop_.previousShift);
        return loop.value > limit.value ? limit : loop;
    }

    const FluxDensity branch = Shifted(Lower(field), shift_);
    const FluxDensity anhysteretic = Anhysteretic(field);
    const bool met = field >= 0 && anhysteretic.value < branch.value;
    path_ = met ? Path::Anhysteretic : Path::ShiftedBranch;
    return met ? anhysteretic : branch;
}

/// Solves Ampere's law, n i = H lm + B lg / mu0, by Newton's method. Every trial starts from the
/// committed state, so the trials open no minor loops of their own.
Magnetisation HystereticCore::StateAt(Real current) const {
    Magnetisation trial = state_;
    if (geometry_.gapLength == 0) {
        trial.MoveTo(geometry_.turns * current / geometry_.pathLength);
        return trial;
    }

    Real field = FieldOnTangent(state_, current);
    for (int pass = 0; pass < kMostPasses; ++pass) {
        trial = state_;
        trial.MoveTo(field);
        const Real step = FieldOnTangent(trial, current) - field;
        field += pass < kPlainPasses ? step : step / 2;
        const Real scale = std::abs(field) + state_.Material().coerciveForce;
        if (std::abs(step) <= kRelativeTolerance * scale) break;
    }
    return trial;
}

Real HystereticCore::FieldOnTangent(const Magnetisation& state, Real current) const {
    const Real gap = geometry_.gapLength / kVacuumPermeability;
    const auto [density, slope] = state.Density();
    return (geometry_.turns * current - gap * (density - state.Field() * slope)) /
           (gap * slope + geometry_.pathLength);
}

FluxLinkage HystereticCore::LinkageOf(const Magnetisation& state) const {
    const auto [area, pathLength, gapLength, turns] = geometry_;
    const auto [density, slope] = state.Density();
    return {turns * area * density,
            turns * turns * area * slope / (slope * gapLength / kVacuumPermeability + pathLength)};
}

}  // namespace vorna::VORNA_SOLVER
