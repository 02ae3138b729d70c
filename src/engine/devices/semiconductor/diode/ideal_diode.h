/// The characteristic of an ideal diode: straight lines for off, forward and breakdown, the last
/// two with an optional current limit and an optional rounded corner.
#pragma once

#include "engine/core/device/given.h"
#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {

struct IdealDiodeParameters {
    Given<Real> ron, roff, rrev;
    Given<Real> vfwd, vrev;
    Real ilimit, revilimit;    ///< 0 for none
    Real epsilon, revepsilon;  ///< the widths of the rounded corners

    bool AskForIdealDiode() const {
        return ron.given || roff.given || rrev.given || vfwd.given || vrev.given;
    }
};

class IdealDiode {
public:
    IdealDiode(const IdealDiodeParameters& parameters, Real gmin);

    Sloped Current(Real voltage) const;
    /// Of the straight line that applies at `voltage`, whatever the corners and limits make of it.
    Real NominalConductance(Real voltage) const;

private:
    /// What the current gains beyond a threshold: a parabola that leaves with the off conductance,
    /// then a line or a tanh that meets it with equal value and slope.
    class Conduction {
    public:
        Conduction(Real conductance, Real offConductance, Real limit, Real cornerWidth);

        Sloped Current(const Sloped& excess) const;
        Real Conductance() const { return conductance_; }

    private:
        Sloped BeyondCorner(const Sloped& excess) const;
        Real OffsetUnderLimit() const;

        Real conductance_;
        Real offConductance_;
        Real limit_;
        Real cornerWidth_;
        Real offset_ = 0;
        Real curvature_ = 0;
    };

    Real forwardVoltage_;
    Real reverseVoltage_;
    Real offConductance_;
    Conduction forward_;
    Conduction reverse_;
};

}  // namespace vorna::VORNA_SOLVER
