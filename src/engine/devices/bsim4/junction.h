/// The junctions of a BSIM4 device's source and drain with the bulk: a diode of one of three
/// kinds, with trap-assisted tunnelling beside it.
#pragma once

#include <array>

#include "engine/devices/bsim/shared/smoothing.h"
#include "engine/devices/bsim4/size_params.h"

namespace vorna::VORNA_SOLVER::bsim {

/// exp(x), continued by its tangent above 34 and constant below -34. Takes plain numbers too.
template <class T>
T LimitedExp(const T& x) {
    using std::exp;
    if (x > kExpThreshold) return kMaxExp * (1 + x - kExpThreshold);
    if (x < -kExpThreshold) return kMinExp;
    return exp(x);
}

/// exp(x) between -34 and 34, and a constant beyond.
template <class T>
T ClampedExp(const T& x) {
    using std::exp;
    if (x > kExpThreshold) return kMaxExp;
    if (x < -kExpThreshold) return kMinExp;
    return exp(x);
}

/// One term of trap-assisted tunnelling.
struct TunnellingTerm {
    Real current = 0;  ///< at saturation
    Real voltage = 0;  ///< the model's vts
    Real nvt = 0;      ///< the emission coefficient times the thermal voltage at tnom

    /// Into the junction's n side at `v`: it flows against the diode's current.
    template <class T>
    T operator()(const T& v) const {
        if (current == 0) return T(0);
        const T x = voltage - v < 0.001 ? -1000 * v / nvt : -(v / nvt) * voltage / (voltage - v);
        return -current * (LimitedExp(x) - 1);
    }
};

/// One term of a junction's depletion charge.
struct DepletionTerm {
    Real capacitance = 0;  ///< at zero bias
    Real potential = 0;
    Real grading = 0;
};

/// The charge of a junction's depletion layer, forward bias included: the sum of its bottom,
/// sidewall and gate-edge terms, of which those alike in potential and grading count as one.
class JunctionDepletion {
public:
    JunctionDepletion() = default;
    explicit JunctionDepletion(const std::array<DepletionTerm, 3>& terms);

    /// Whether any term has capacitance: without, the charge is zero at every bias.
    bool HoldsCharge() const { return capacitance_ != 0 || slope_ != 0 || count_ > 0; }

    /// Inline up to reverse bias, which most loads of a junction at zero bias never reach.
    template <class T>
    [[gnu::always_inline]] T Charge(const T& v) const {
        if (v == 0) return capacitance_ * v;
        if (v > 0) return v * (capacitance_ + 0.5 * slope_ * v);
        return ReverseCharge(v);
    }

private:
    /// A term under reverse bias, with the reciprocals that its charge takes at set-up:
    ///     potential c (1 - arg^(1 - grading)) / (1 - grading),  where arg = 1 - v / potential.
    struct ReverseTerm {
        Real inversePotential = 0;
        Real grading = 0;
        Real scale = 0;              ///< potential c, or -potential c for a grading of 1
        Real inverseComplement = 0;  ///< 1 / (1 - grading)
        /// Whether a term before it of the same potential has taken ln(arg), which this one shares.
        bool sharesLog = false;
    };

    template <class T>
    T ReverseCharge(const T& v) const {
        using std::exp;
        using std::log;
        using std::sqrt;
        T charge = 0;
        T logArg = 0;
        for (size_t i = 0; i < count_; ++i) {
            const ReverseTerm& term = reverse_[i];
            const T arg = 1 - v * term.inversePotential;
            // A grading of 1 gives the limit of the general form.
            if (term.grading == 1) {
                charge += term.scale * log(arg);
                continue;
            }
            T s;
            if (term.grading == 0.5) {
                s = 1 / sqrt(arg);
            } else {
                if (!term.sharesLog) logArg = log(arg);
                s = exp(-term.grading * logArg);
            }
            charge += term.scale * (1 - arg * s) * term.inverseComplement;
        }
        return charge;
    }

    Real capacitance_ = 0;                  ///< of all three at zero bias
    Real slope_ = 0;                        ///< of the capacitance above zero bias
    std::array<ReverseTerm, 3> reverse_{};  ///< those of some capacitance, by potential
    size_t count_ = 0;
};

/// The diode of one side at one temperature, for one instance.
struct Bsim4Junction {
    int diomod = 1;
    Real isat = 0;  ///< not positive: only gmin conducts
    Real nvt = 0;
    Real xjbv = 0, bv = 0;
    Real breakdown = 0;  ///< xjbv exp(-bv / nvt)
    Real forwardLimit = 0, forwardCurrent = 0, forwardSlope = 0;
    Real reverseLimit = 0, reverseCurrent = 0, reverseSlope = 0;
    TunnellingTerm area, sidewall, gateEdge;
    JunctionDepletion depletion;
    /// Whether anything flows but gmin: without saturation current or tunnelling, most devices'
    /// junctions only hold charge.
    bool conducts = false;

    /// From bulk to diffusion, without gmin or tunnelling.
    template <class T>
    T Diode(const T& v) const {
        using std::exp;
        if (!(isat > 0)) return T(0);
        const T x = v / nvt;
        switch (diomod) {
            case 0: {
                // Linear beyond these exponents, which would otherwise overflow.
                constexpr Real kLargest = 100;
                const auto exponential = [](const T& y) {
                    return y > kLargest ? std::exp(kLargest) * (1 + y - kLargest) : exp(y);
                };
                return isat *
                       (exponential(x) + breakdown - xjbv * exponential(-(bv + v) / nvt) - 1);
            }
            case 1:
                if (x < -kExpThreshold) return T(isat * (kMinExp - 1));
                if (v <= forwardLimit) return isat * (exp(x) - 1);
                return forwardCurrent - isat + forwardCurrent / nvt * (v - forwardLimit);
            default: {
                if (v > forwardLimit) return forwardCurrent + forwardSlope * (v - forwardLimit);
                const T e = x < -kExpThreshold ? T(kMinExp) : exp(x);
                if (v < reverseLimit) {
                    return (e - 1) * (reverseCurrent + reverseSlope * (v - reverseLimit));
                }
                const T u = (bv + v) / nvt;
                const T t = u > kExpThreshold ? T(kMinExp) : exp(-u);
                return isat * (e + breakdown - 1 - xjbv * t);
            }
        }
    }

    /// Of the three terms, at the voltage of the intrinsic junction.
    template <class T>
    T Tunnelling(const T& v) const {
        return area(v) + sidewall(v) + gateEdge(v);
    }
};

/// The junctions of one instance.
struct Bsim4Junctions {
    Bsim4Junction source, drain;
};

Bsim4Junctions MakeJunctions(const Bsim4Process& process, const Bsim4SizeParams& p,
                             const Diffusions& diffusions, Real nf, RunLog& log);

}  // namespace vorna::VORNA_SOLVER::bsim
