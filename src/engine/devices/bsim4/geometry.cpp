/*
 * Turns a finger layout into the perimeter and area of the diffusions on each side, and into the
 * series resistance of one side. Both public functions start from the same counts of end and
 * interior diffusions and let geomod choose the shape of the ends. The first adds up shapes
 * weighted by those counts; the second puts the interior in parallel with the ends, for which
 * rgeomod may also choose the kind of contact. Nothing is kept between calls, so the two agree
 * only while they read geomod alike.
 */
#include "engine/devices/bsim4/geometry.h"

#include <cmath>

namespace vorna::VORNA_SOLVER::bsim {
namespace {

// Counted by finger edge, so a diffusion between two fingers counts twice. From one finger up, the
// ends and interior of a side add up to nf. The drain's members come first, and the braces below
// fill them by position.
struct DiffusionCounts {
    Real interiorDrain = 0, endDrain = 0, interiorSource = 0, endSource = 0;

    Real Interior(Side side) const {
        return side == Side::kSource ? interiorSource : interiorDrain;
    }
    Real Ends(Side side) const { return side == Side::kSource ? endSource : endDrain; }
};

Real Positive(Real x) {
    return x > 0 ? x : 0;
}

DiffusionCounts FingerDiffusionCounts(Real nf, int min) {
    // Odd when the whole number of fingers is; any finite count, without converting it.
    if (std::fmod(std::trunc(nf), 2) != 0) {
        // Five fingers give each side one end and four interior edges; a single finger gives one
        // end and no interior.
        const Real interior = 2 * Positive((nf - 1) / 2);
        return {interior, 1, interior, 1};
    }
    // Four fingers make this 2. With a min of 1 the drain then has 2 interior edges and 2 ends and
    // the source 4 interior edges; otherwise the sides swap. Positive keeps a count below 2 from
    // going negative.
    const Real paired = 2 * Positive(nf / 2 - 1);
    if (min == 1) return {paired, 2, nf, 0};
    return {nf, 0, paired, 2};
}

/// Of one diffusion: with a contact at an isolated end, between two fingers, or merged without one.
struct Diffusion {
    Real perimeter = 0;
    Real area = 0;
};

/// The resistance of the ends of one side, each contacted across its width or at a point.
Real EndResistance(const FingerLayout& layout, Real rsh, Real ends, int rgeomod, Side side,
                   bool isolated, RunLog& log) {
    const bool source = side == Side::kSource;
    // One code can mean different contacts on the two sides: 2 is wide at the source and a point
    // at the drain. Codes 5 and 6 match only the source, 7 and 8 only the drain.
    const bool wide = source ? rgeomod == 1 || rgeomod == 2 || rgeomod == 5
                             : rgeomod == 1 || rgeomod == 3 || rgeomod == 7;
    const bool point = source ? rgeomod == 3 || rgeomod == 4 || rgeomod == 6
                              : rgeomod == 2 || rgeomod == 4 || rgeomod == 8;
    if (!wide && !point) {
        log.LogPrintf("Warning: Specified RGEO = %d not matched\n", rgeomod);
        return 0;
    }
    // No ends gives 0, which avoids a division by zero and which the caller reads as an absent
    // path.
    if (wide) return ends == 0 ? 0 : rsh * layout.dmcg / (layout.width * ends);
    // A point contact on a diffusion of no length: said, though there may be no such end.
    if (isolated && layout.dmcg + layout.dmci == 0) {
        log.LogPrintf("(DMCG + DMCI) can not be equal to zero\n");
    }
    if (!isolated && layout.dmcg == 0) log.LogPrintf("DMCG can not be equal to zero\n");
    if (ends == 0) return 0;
    // The width is in the numerator here, unlike for a wide contact. With rsh 10, width 6, both
    // lengths 1 and one end this gives 60 / 6 = 10, where a wide contact gives 10 / 6.
    if (isolated) return rsh * layout.width / (3 * ends * (layout.dmcg + layout.dmci));
    return rsh * layout.width / (6 * ends * layout.dmcg);
}

}  // namespace

void DiffusionPerimeterArea(const FingerLayout& layout, Diffusions& diffusions, RunLog& log) {
    const auto [nf, geomod, min, width, dmcg, dmci, dmdg] = layout;
    const Real contacted = dmcg + dmci;
    // The edge along the gate is left out of all three perimeters, since MakeJunctions counts it
    // separately as the gate-edge width. Only an isolated end has a far edge, hence its single
    // width.
    const Diffusion isolated{2 * contacted + width, contacted * width};
    const Diffusion shared{2 * dmcg, dmcg * width};
    const Diffusion merged{2 * dmdg, dmdg * width};
    const DiffusionCounts counts = geomod < 9 ? FingerDiffusionCounts(nf, min) : DiffusionCounts{};

    const auto sum = [](Real ends, const Diffusion& end, Real interior, const Diffusion& inner) {
        return Diffusion{ends * end.perimeter + interior * inner.perimeter,
                         ends * end.area + interior * inner.area};
    };
    // For four fingers, min 0 and geomod 0, with width 10, dmcg 1 and dmci 2, the source's
    // perimeter is 2 * 16 + 2 * 2 = 36 and the drain's is 4 * 2 = 8.
    const auto side = [&](Side of, char kind) {
        const Real ends = counts.Ends(of);
        const Real interior = counts.Interior(of);
        switch (kind) {
            case 'i': return sum(ends, isolated, interior, shared);
            case 'm': return sum(ends, merged, interior, shared);
            default: return sum(ends + interior, shared, 0, shared);
        }
    };
    // The kinds of the source's ends and of the drain's, by geomod.
    static constexpr const char* kEnds[] = {"ii", "is", "si", "ss", "im", "sm", "mi", "ms", "mm"};
    Diffusion source, drain;
    if (geomod >= 0 && geomod < 9) {
        source = side(Side::kSource, kEnds[geomod][0]);
        drain = side(Side::kDrain, kEnds[geomod][1]);
    } else if (geomod == 9 || geomod == 10) {
        const Diffusion oneEnd = sum(1, isolated, nf - 1, shared);
        const Diffusion allShared = sum(nf, shared, 0, shared);
        source = geomod == 9 ? oneEnd : allShared;
        drain = geomod == 9 ? allShared : oneEnd;
    } else {
        log.LogPrintf("Warning: Specified GEO = %d not matched\n", geomod);
        return;
    }
    diffusions = {source.perimeter, drain.perimeter, source.area, drain.area};
}

Real DiffusionResistance(const FingerLayout& layout, int rgeomod, Real rsh, Side side,
                         RunLog& log) {
    const auto [nf, geomod, min, width, dmcg, dmci, dmdg] = layout;
    const bool source = side == Side::kSource;
    Real interior = 0;
    Real ends = 0;
    DiffusionCounts counts;
    if (geomod < 9) {
        counts = FingerDiffusionCounts(nf, min);
        const Real count = counts.Interior(side);
        interior = count != 0 ? rsh * dmcg / (width * count) : 0;
    }
    const auto end = [&](bool isolated) {
        return EndResistance(layout, rsh, counts.Ends(side), rgeomod, side, isolated, log);
    };
    // A merged diffusion of an end count of zero has no resistance, as any other end would.
    const auto merged = [&](Real count) { return count != 0 ? rsh * dmdg / (width * count) : 0; };
    // With r = rsh * dmcg / width, four fingers give 0.5 r for both parts, so 0.25 r in parallel.
    // Two fingers have no interior, and the 0 also avoids dividing by nf - 2.
    const auto splitFinger = [&] {
        ends = 0.5 * rsh * dmcg / width;
        interior = nf == 2 ? 0 : rsh * dmcg / (width * (nf - 2));
    };
    switch (geomod) {
        case 0: ends = end(true); break;
        // The argument is true for the source only, so its end is isolated and the drain's shared,
        // as "is" says in kEnds; geomod 2 is the mirror image.
        case 1: ends = end(source); break;
        case 2: ends = end(!source); break;
        case 3: ends = end(false); break;
        case 4: ends = source ? end(true) : rsh * dmdg / width; break;
        case 5: ends = source ? end(false) : merged(counts.endDrain); break;
        case 6: ends = source ? rsh * dmdg / width : end(true); break;
        case 7: ends = source ? merged(counts.endSource) : end(false); break;
        case 8: ends = rsh * dmdg / width; break;
        case 9:
        case 10:
            // True for the source under geomod 9 and for the drain under 10. Neither side reads
            // rgeomod here.
            if (source == (geomod == 9)) {
                splitFinger();
            } else {
                interior = rsh * dmcg / (width * nf);
            }
            break;
        default: log.LogPrintf("Warning: Specified GEO = %d not matched\n", geomod);
    }
    // Parts of 6 and 3 give 2. Two zeros give a NaN, which the tests below replace.
    Real resistance = interior * ends / (interior + ends);
    // A part that is zero is absent, not a short circuit, so the other part stands alone. The
    // negated comparison also catches a NaN.
    if (!(interior > 0))
        resistance = ends;
    else if (!(ends > 0))
        resistance = interior;
    if (resistance == 0) log.LogPrintf("Warning: Zero resistance returned from RdseffGeo\n");
    return resistance;
}

}  // namespace vorna::VORNA_SOLVER::bsim
