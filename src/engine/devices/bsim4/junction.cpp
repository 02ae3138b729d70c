/*
 * Sets up the source and drain junctions of one instance, so that evaluating them later needs few
 * divisions and no search for limits. MakeJunctions builds each side's diode and depletion charge
 * through MakeJunction, then adds the tunnelling terms and decides whether the junction conducts.
 * The diode's limits are the voltages where its exponential gives way to a straight line, kept
 * with the current and slope there so that the two meet. JunctionDepletion merges and sorts its
 * terms so that its reverse charge takes as few logarithms as it can.
 */
#include "engine/devices/bsim4/junction.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER::bsim {
namespace {

/// Where the diode's current, with breakdown term `x`, reaches `current`.
Real JunctionThresholdVoltage(Real nvt, Real current, Real isat, Real x) {
    // With e = exp(v / nvt), the current isat (e - x / e + x - 1) reaches its target where e² - t
    // e - x = 0, and this is the positive root. For x = 0 it reduces to nvt ln(current / isat +
    // 1): 0.1 over 1e-14 at nvt 0.02585 gives about 0.774.
    const Real t = current / isat + 1 - x;
    return nvt * std::log((t + std::sqrt(t * t + 4 * x)) / 2);
}

// Filled by position in MakeJunctions, where two swapped numbers would still compile, so keep both
// orders alike. The densities are only referred to and must outlive the call.
struct SideParams {
    Real emission, xjbv, bv, forwardLimitCurrent, reverseLimitCurrent;
    Real area, perimeter;
    const JunctionDensities& densities;
    Real mj, mjsw, mjswg;  ///< the gradings of the depletion charge
    const char* reverseWarning;
};

Bsim4Junction MakeJunction(const Bsim4Model& m, const Bsim4Thermal& thermal, Real gateEdgeWidth,
                           const SideParams& side, RunLog& log) {
    Bsim4Junction j;
    j.diomod = m.diomod;
    j.nvt = thermal.vtm * side.emission;
    j.xjbv = side.xjbv;
    j.bv = side.bv;
    const JunctionDensities& d = side.densities;
    // Set before the early return below, so that a junction without saturation current still holds
    // its charge.
    j.depletion = JunctionDepletion({DepletionTerm{d.cj * side.area, d.pb, side.mj},
                                     DepletionTerm{d.cjsw * side.perimeter, d.pbsw, side.mjsw},
                                     DepletionTerm{d.cjswg * gateEdgeWidth, d.pbswg, side.mjswg}});
    // A side with neither area nor perimeter still gets a small current, whatever its gate edge
    // would add, and so counts as conducting.
    j.isat = side.area <= 0 && side.perimeter <= 0
                 ? 1e-14
                 : side.area * d.bottom + side.perimeter * d.sidewall + gateEdgeWidth * d.gateEdge;
    // The limits below divide by isat. Diode returns zero for such a junction before it looks at
    // them.
    if (!(j.isat > 0)) return j;
    const Real bvInVt = j.bv / j.nvt;
    j.breakdown = j.xjbv * (bvInVt > kExpThreshold ? kMinExp : std::exp(-bvInVt));
    switch (m.diomod) {
        case 0: break;
        case 1:
            j.forwardLimit = JunctionThresholdVoltage(j.nvt, side.forwardLimitCurrent, j.isat, 0);
            // This is the limit current plus isat; Diode takes isat off again when it continues
            // from here.
            j.forwardCurrent = j.isat * std::exp(j.forwardLimit / j.nvt);
            j.forwardSlope = j.forwardCurrent / j.nvt;
            break;
        case 2: {
            const Real x = j.breakdown;
            j.forwardLimit = JunctionThresholdVoltage(j.nvt, side.forwardLimitCurrent, j.isat, x);
            const Real e = std::exp(j.forwardLimit / j.nvt);
            // By the choice of the limit this equals the limit current, and the slope below is its
            // derivative by v, so value and slope are continuous there.
            j.forwardCurrent = j.isat * (e - x / e + x - 1);
            j.forwardSlope = j.isat * (e + x / e) / j.nvt;
            Real ratio = side.reverseLimitCurrent / j.isat;
            if (ratio < 1) {
                ratio = 10;
                log.LogPrintf(side.reverseWarning);
            }
            // Here the breakdown term equals ratio - 1. With a ratio of 10, bv 10, nvt 0.025 and
            // xjbv 1, the limit is -10 - 0.025 ln 9, about -10.055, and reverseCurrent is 10 isat.
            j.reverseLimit = -j.bv - j.nvt * std::log((ratio - 1) / j.xjbv);
            const Real f = j.xjbv * std::exp(-(j.bv + j.reverseLimit) / j.nvt);
            // Kept positive, because Diode multiplies it by e - 1, which is close to -1 this far
            // into reverse.
            j.reverseCurrent = j.isat * (1 + f);
            j.reverseSlope = -j.isat * f / j.nvt;
            break;
        }
        default: log.LogPrintf("Specified dioMod = %d not matched\n", *m.diomod);
    }
    return j;
}

}  // namespace

JunctionDepletion::JunctionDepletion(const std::array<DepletionTerm, 3>& terms) {
    std::array<DepletionTerm, 3> charged{};
    for (const DepletionTerm& term : terms) {
        // The two sums take in every term, as forward bias uses the charge v (C + slope v / 2),
        // whose capacitance joins the reverse one at zero bias with the same value and slope.
        capacitance_ += term.capacitance;
        slope_ += term.capacitance * term.grading / term.potential;
        if (!(term.capacitance > 0)) continue;
        DepletionTerm* alike = std::find_if(
            charged.begin(), charged.begin() + count_, [&](const DepletionTerm& other) {
                return other.potential == term.potential && other.grading == term.grading;
            });
        if (alike == charged.begin() + count_) {
            charged[count_++] = term;
        } else {
            // Capacitances of 2 and 3 with equal potential and grading become one term of 5, which
            // saves an evaluation under reverse bias.
            alike->capacitance += term.capacitance;
        }
    }
    // Terms of equal potential must be neighbours, because ReverseCharge remembers only the last
    // logarithm it took.
    std::stable_sort(
        charged.begin(), charged.begin() + count_,
        [](const DepletionTerm& a, const DepletionTerm& b) { return a.potential < b.potential; });
    // The potential of the last term of general grading, whose logarithm the next one may share.
    Real logPotential = 0;
    for (size_t i = 0; i < count_; ++i) {
        const auto& [c, potential, grading] = charged[i];
        ReverseTerm& term = reverse_[i];
        term.inversePotential = 1 / potential;
        term.grading = grading;
        if (grading == 1) {
            // The general form would divide by zero at this grading; its limit is -potential c
            // ln(arg).
            term.scale = -potential * c;
            continue;
        }
        term.scale = potential * c;
        term.inverseComplement = 1 / (1 - grading);
        // This grading goes by a square root and leaves no logarithm behind, so it must not set
        // logPotential. For gradings 0.5, 0.33 and 0.4 at one potential, the second takes the
        // logarithm and the third shares it.
        if (grading == 0.5) continue;
        term.sharesLog = logPotential == potential;
        logPotential = potential;
    }
}

Bsim4Junctions MakeJunctions(const Bsim4Process& process, const Bsim4SizeParams& p,
                             const Diffusions& diffusions, Real nf, RunLog& log) {
    const Bsim4Model& m = process.Model();
    const Bsim4Thermal& thermal = process.Thermal();
    const Real gateEdgeWidth = p.weffCJ * nf;
    Bsim4Junctions junctions{
        .source =
            MakeJunction(m, thermal, gateEdgeWidth,
                         {m.njs, m.xjbvs, m.bvs, m.ijthsfwd, m.ijthsrev, diffusions.sourceArea,
                          diffusions.sourcePerimeter, thermal.source, m.mjs, m.mjsws, m.mjswgs,
                          "Warning: ijthsrev too small and set to 10 times IsbSat.\n"},
                         log),
        .drain = MakeJunction(m, thermal, gateEdgeWidth,
                              {m.njd, m.xjbvd, m.bvd, m.ijthdfwd, m.ijthdrev, diffusions.drainArea,
                               diffusions.drainPerimeter, thermal.drain, m.mjd, m.mjswd, m.mjswgd,
                               "Warning: ijthdrev too small and set to 10 times IdbSat.\n"},
                              log)};

    const Real t = thermal.temperature;
    // Zero at tnom, where each tunnelling current is just size times density. At 330 with tnom
    // 300, eg0 1.12 and vtm 0.0284 it is about 3.9, so an xt of 0.02 raises the current by some 8
    // percent.
    const Real activation = thermal.eg0 / thermal.vtm * (t / m.tnom - 1);
    const auto term = [&](Real xt, Real size, Real density, Real voltage, Real emission) {
        return TunnellingTerm{LimitedExp(xt * activation) * size * density, voltage,
                              thermal.vtm0 * emission};
    };
    Bsim4Junction& s = junctions.source;
    Bsim4Junction& d = junctions.drain;
    s.area = term(m.xtss, diffusions.sourceArea, m.jtss, m.vtss, thermal.njts);
    d.area = term(m.xtsd, diffusions.drainArea, m.jtsd, m.vtsd, thermal.njts);
    s.sidewall = term(m.xtssws, diffusions.sourcePerimeter, m.jtssws, m.vtssws, thermal.njtssw);
    d.sidewall = term(m.xtsswd, diffusions.drainPerimeter, m.jtsswd, m.vtsswd, thermal.njtssw);
    s.gateEdge = term(m.xtsswgs, gateEdgeWidth, m.jtsswgs, m.vtsswgs, thermal.njtsswg);
    d.gateEdge = term(m.xtsswgd, gateEdgeWidth, m.jtsswgd, m.vtsswgd, thermal.njtsswg);
    // Must follow the tunnelling terms, since any one of them with a current makes the junction
    // conduct even without isat.
    for (Bsim4Junction* j : {&s, &d}) {
        j->conducts = j->isat > 0 || j->area.current != 0 || j->sidewall.current != 0 ||
                      j->gateEdge.current != 0;
    }
    return junctions;
}

}  // namespace vorna::VORNA_SOLVER::bsim
