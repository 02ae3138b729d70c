/// The source and drain junctions of the BSIM models: their temperature laws, and the
/// `BulkJunction` of a diffusion of a given size.
#pragma once

#include <string_view>

#include "engine/devices/semiconductor/mosfet/parts/bulk_junction.h"

namespace vorna::VORNA_SOLVER::bsim {

/// The depletion layer of one part of a junction, per area or per length.
struct DepletionLayer {
    Real capacitance = 0;
    Real potential = 0;
    Real grading = 0;

    /// Its capacitance continues as a straight line under forward bias.
    DepletionCharge Of(Real size) const { return {capacitance * size, potential, grading, 0}; }
};

/// What multiplies the saturation current densities at `temperature`.
Real JunctionCurrentFactor(Real nominal, Real temperature, Real xti, Real emission);

// These keep a value sound, and say in the log when they have had to, calling it `name`.

Real GivenPotential(RunLog& log, std::string_view name, Real potential);
/// `change` is the temperature coefficient times the rise.
Real CapacitanceAtTemperature(RunLog& log, std::string_view name, Real capacitance, Real change);
/// The lowest potential is allowed, and only `reportLowest` says in the log that it was reached.
Real PotentialAtTemperature(RunLog& log, std::string_view name, Real potential, Real change,
                            bool reportLowest = false);

struct Diffusion {
    Real area = 0;
    Real perimeter = 0;  ///< the edge along the gate included
};

/// The junctions of a model at one temperature.
struct JunctionProcess {
    Real nvt = 0;
    Real currentPerArea = 0;
    Real currentPerLength = 0;
    Real kneeCurrent = 0;  ///< above it the current grows linearly; 0 for no such limit
    Real transitTime = 0;
    DepletionLayer bottom;
    DepletionLayer sidewall;
    DepletionLayer gateEdge;

    BulkJunction JunctionOf(const Diffusion& diffusion, Real channelWidth) const;
};

}  // namespace vorna::VORNA_SOLVER::bsim
