/// A magnetic core with saturation, hysteresis, minor loops and an air gap: from the current of its
/// winding to the flux linkage and the differential inductance.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

inline constexpr Real kVacuumPermeability = 1.2566370614359173e-06;  ///< H/m

struct CoreMaterial {
    Real coerciveForce = 0;          ///< Hc, A/m
    Real saturation = 0;             ///< Bs, T
    Real remanence = 0;              ///< Br, T; between 0 and Bs
    Real saturatedPermeability = 0;  ///< H/m
};

struct CoreGeometry {
    Real area = 0;        ///< m²
    Real pathLength = 0;  ///< m
    Real gapLength = 0;   ///< m
    Real turns = 0;
};

struct FluxLinkage {
    Real value = 0;       ///< V s
    Real inductance = 0;  ///< Its slope over the current.
};

/// The flux density B, or one of its branches, and its slope dB/dH at some field H.
struct FluxDensity {
    Real value = 0;
    Real slope = 0;
};

/// The history of a material: where it stands in the B-H plane and which curve it is following.
///
/// The loop is symmetric about the origin, so the rules are written for a rising field only; a
/// falling one follows them in the mirrored plane (-H, -B).
class Magnetisation {
public:
    /// Demagnetised: B = H = 0.
    explicit Magnetisation(const CoreMaterial& material);

    void MoveTo(Real field);

    const CoreMaterial& Material() const { return material_; }
    Real Field() const { return field_; }
    FluxDensity Density() const { return density_; }

private:
    enum class Path { ShiftedBranch, MinorLoop, Anhysteretic };

    /// B = scale * MinorLoopShape(H) + offset, up to the field `end`.
    struct MinorLoop {
        Real scale = 0;
        Real offset = 0;
        Real end = 0;
        Real previousShift = 0;  ///< Of the branch that it left, and may not cross.
    };

    FluxDensity Branch(Real distance, Real field) const;
    FluxDensity Upper(Real field) const;
    FluxDensity Lower(Real field) const;
    FluxDensity Anhysteretic(Real field) const;
    FluxDensity MinorLoopShape(Real field) const;
    Real FieldOfLoopHeight(Real height) const;

    void Reverse(Real field, Real density);
    void OpenMinorLoop(Real field, Real density);
    FluxDensity Rise(Real field);

    CoreMaterial material_;
    Real knee_;  ///< The field, from a branch's zero, at which it reaches half of Bs.

    Real field_ = 0;
    FluxDensity density_;
    int direction_ = 0;  ///< 1 rising, -1 falling, 0 not moved yet.
    Path path_ = Path::ShiftedBranch;
    Real shift_ = 0;  ///< How far above the lower branch the path runs.
    MinorLoop minorLoop_;
};

class HystereticCore {
public:
    HystereticCore(const CoreMaterial& material, const CoreGeometry& geometry)
        : geometry_(geometry), state_(material) {}

    /// The result of moving to `current`, without making it part of the history.
    FluxLinkage Evaluate(Real current) const { return LinkageOf(StateAt(current)); }

    /// Commits the move to `current`.
    void Advance(Real current) { state_ = StateAt(current); }

    Real Inductance() const { return LinkageOf(state_).inductance; }

private:
    Magnetisation StateAt(Real current) const;
    Real FieldOnTangent(const Magnetisation& state, Real current) const;
    FluxLinkage LinkageOf(const Magnetisation& state) const;

    CoreGeometry geometry_;
    Magnetisation state_;
};

}  // namespace vorna::VORNA_SOLVER
