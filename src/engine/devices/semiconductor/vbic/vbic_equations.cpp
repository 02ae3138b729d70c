#include "engine/devices/semiconductor/vbic/vbic_equations.h"

#include <cmath>

namespace vorna::VORNA_SOLVER {
namespace {

using Value = VbicEquations::Value;

Real InverseIfPositive(Real x) {
    return x > 0 ? 1 / x : 0;
}

/// (1 - x^(1-m)) / (1-m), and its limit -ln x at m = 1: the charge of a junction graded by m,
/// per unit of its potential, where x is the share of the potential that is left.
template <class T>
T GradedCharge(const T& x, Real m) {
    using std::log, std::pow;
    if (m == 1) return -log(x);
    return (1 - pow(x, 1 - m)) / (1 - m);
}

struct Junction {
    Real potential;
    Real grading;
    Real smoothing;  ///< of the bend towards a constant capacitance; 0 for a sharp knee
    Real fc;         ///< the share of the potential where the capacitance stops growing
};

/// The depletion charge per zero-bias capacitance. Beyond fc times the potential, the capacitance
/// grows linearly or, with smoothing, approaches its value there.
Value Depletion(const Value& v, const Junction& j) {
    const Real p = j.potential, m = j.grading, a = j.smoothing, fc = j.fc;
    const Real knee = -fc * p;
    if (a > 0) {
        // The voltage carried smoothly below the knee, here and at zero bias.
        const auto belowKnee = [&](const auto& x) {
            using std::sqrt;
            const auto dv = x + knee;
            return 0.5 * (dv - sqrt(dv * dv + 4 * a * a)) - knee;
        };
        const Value vl = belowKnee(v);
        const Real vl0 = belowKnee(Real{0});
        return p * (GradedCharge(1 - vl / p, m) - GradedCharge<Real>(1 - vl0 / p, m)) +
               std::pow(1 - fc, -m) * (v - vl + vl0);
    }
    const Value over = v + knee;
    if (over > 0) {
        return p * GradedCharge<Real>(1 - fc, m) +
               std::pow(1 - fc, -1 - m) * over * (1 - fc + 0.5 * m * over / p);
    }
    return p * GradedCharge(1 - v / p, m);
}

/// A voltage, normalised to the span of reach-through, carried smoothly into [-1, 1].
template <class T>
T ReachThroughLimited(const T& vn, Real ajc, Real art) {
    using std::sqrt;
    return 2 * vn /
           (sqrt((vn - 1) * (vn - 1) + 4 * ajc * ajc) + sqrt((vn + 1) * (vn + 1) + 4 * art * art));
}

}  // namespace

VbicEquations::VbicEquations(const VbicTemperature& temperature)
    : p_(temperature.parameters),
      vt_(temperature.vt),
      inverseVef_(InverseIfPositive(p_.vef)),
      inverseVer_(InverseIfPositive(p_.ver)),
      inverseIkf_(InverseIfPositive(p_.ikf)),
      inverseIkr_(InverseIfPositive(p_.ikr)),
      inverseIkp_(InverseIfPositive(p_.ikp)),
      inverseVo_(InverseIfPositive(p_.vo)),
      inverseHrcf_(InverseIfPositive(p_.hrcf)),
      inverseVtf_(InverseIfPositive(p_.vtf)),
      inverseItf_(InverseIfPositive(p_.itf)),
      // So that the breakdown current vanishes at zero bias, unless the card says otherwise.
      breakdownAtZero_(p_.ebbe.given ? *p_.ebbe : std::exp(-p_.vbbe / (p_.nbbe * vt_))) {}

/// Ideal and non-ideal injection into the emitter, less the breakdown current.
Value VbicEquations::EmitterCurrent(const Value& v) const {
    Value current = p_.ibei * expm1(v / (p_.nei * vt_));
    if (p_.iben != 0) current += p_.iben * expm1(v / (p_.nen * vt_));
    if (p_.vbbe > 0) {
        current -= p_.ibbe * (exp((-p_.vbbe - v) / (p_.nbbe * vt_)) - breakdownAtZero_);
    }
    return current;
}

/// The collector junction's charge, which stops growing in reverse once the depletion layer
/// reaches through the collector.
Value VbicEquations::CollectorDepletion(const Value& v) const {
    const Real pc = p_.pc, mc = p_.mc, ajc = p_.ajc, vrt = p_.vrt, fc = p_.fc;
    const Real knee = -fc * pc;
    if (ajc > 0 && vrt > 0 && p_.art > 0) {
        // The voltage from -vrt to the knee is the span from -1 to 1; the limited voltage stays
        // within it.
        const Real span = vrt - knee;
        const auto normalisedLimit = [&](const auto& x) {
            return ReachThroughLimited((2 * x + vrt + knee) / span, ajc, p_.art);
        };
        const auto limited = [&](const auto& vnl) { return 0.5 * (vnl * span - vrt - knee); };
        const Value vnl = normalisedLimit(v);
        const Value vl = limited(vnl);
        const Real vl0 = limited(normalisedLimit(Real{0}));
        const Value share = 0.5 * (vnl + 1);
        const Real atReachThrough = std::pow(1 + vrt / pc, -mc);
        const Real atKnee = std::pow(1 + knee / pc, -mc);
        const Value capacitance = (1 - share) * atReachThrough + share * atKnee;
        return (v - vl + vl0) * capacitance + pc * GradedCharge(1 - vl / pc, mc) -
               pc * GradedCharge<Real>(1 - vl0 / pc, mc);
    }
    if (ajc <= 0 && vrt > 0 && v + knee <= 0 && v < -vrt) {
        return pc * GradedCharge<Real>(1 + vrt / pc, mc) + std::pow(1 + vrt / pc, -mc) * (v + vrt);
    }
    return Depletion(v, {pc, mc, ajc, fc});
}

/// The Early effects of both depletion layers, and high injection.
VbicEquations::BaseCharge VbicEquations::NormalisedBaseCharge(const Value& qdbe, const Value& qdbc,
                                                              const Value& ifi,
                                                              const Value& iri) const {
    constexpr Real kLeast = 1e-4;
    const Value q1z = 1 + qdbe * inverseVer_ + qdbc * inverseVef_ - kLeast;
    const Value q1 = 0.5 * (sqrt(q1z * q1z + 1e-8) + q1z) + kLeast;
    const Value q2 = ifi * inverseIkf_ + iri * inverseIkr_;
    if (p_.qbm < 0.5) return {q1, 0.5 * (q1 + pow(pow(q1, 1 / p_.nkf) + 4 * q2, p_.nkf))};
    return {q1, 0.5 * q1 * (1 + pow(1 + 4 * q2, p_.nkf))};
}

/// The current through the epitaxial collector: its conductivity grows with the injected charge,
/// and its carriers' velocity saturates.
Value VbicEquations::QuasiSaturation(const Value& vrci, const Value& kbci,
                                     const Value& kbcx) const {
    const Value ohmic = (vrci + vt_ * (kbci - kbcx - log((kbci + 1) / (kbcx + 1)))) / p_.rci;
    const Value saturation = inverseVo_ * p_.rci * ohmic /
                             (1 + 0.5 * inverseVo_ * inverseHrcf_ * sqrt(vrci * vrci + 0.01));
    return ohmic / sqrt(1 + saturation * saturation);
}

/// The forward transit time, which grows with the base charge and at high current.
Value VbicEquations::TransitTime(const Value& vbci, const Value& q1, const Value& ifi) const {
    if (p_.tf == 0) return 0;
    const Value base = p_.tf * (1 + p_.qtf * q1);
    if (ifi <= 0 || p_.xtf == 0) return base;
    const Value rising = ifi * inverseItf_;
    const Value share = rising / (rising + 1);
    const Real withoutItf = p_.itf > 0 ? 0 : 1;
    return base * (1 + p_.xtf * exp(vbci * inverseVtf_ / 1.44) * (withoutItf + share * share));
}

VbicEquations::Evaluation VbicEquations::Evaluate(const Bias& bias, Real scale,
                                                  bool withCharges) const {
    const auto v = Value::Variables(bias);
    const Value &vbei = v[kVbei], &vbex = v[kVbex], &vbci = v[kVbci], &vbcx = v[kVbcx];
    const Value &vbep = v[kVbep], &vbcp = v[kVbcp];
    const Junction emitter{p_.pe, p_.me, p_.aje, p_.fc};
    Evaluation result;
    auto& i = result.currents;

    const Value qdbe = withCharges || inverseVer_ != 0 ? Depletion(vbei, emitter) : Value{};
    const Value qdbc = withCharges || inverseVef_ != 0 ? CollectorDepletion(vbci) : Value{};
    const Value ifi = p_.is * expm1(vbei / (p_.nf * vt_));
    const Value iri = p_.is * p_.isrr * expm1(vbci / (p_.nr * vt_));
    const BaseCharge base = NormalisedBaseCharge(qdbe, qdbc, ifi, iri);
    i[kItzf] = ifi / base.qb;
    i[kItzr] = iri / base.qb;

    Value ifp, qbp = 1;
    if (p_.isp > 0) {
        const Real nvt = p_.nfp * vt_;
        ifp = p_.isp * (p_.wsp * exp(vbep / nvt) + (1 - p_.wsp) * exp(vbci / nvt) - 1);
        qbp = 0.5 * (1 + sqrt(1 + 4 * ifp * inverseIkp_));
        i[kIccp] = (ifp - p_.isp * expm1(vbcp / nvt)) / qbp;
    }

    if (p_.wbe == 1) {
        i[kIbe] = EmitterCurrent(vbei);
    } else if (p_.wbe == 0) {
        i[kIbex] = EmitterCurrent(vbex);
    } else {
        i[kIbe] = p_.wbe * EmitterCurrent(vbei);
        i[kIbex] = (1 - p_.wbe) * EmitterCurrent(vbex);
    }

    Value collector = p_.ibci * expm1(vbci / (p_.nci * vt_));
    if (p_.ibcn != 0) collector += p_.ibcn * expm1(vbci / (p_.ncn * vt_));
    i[kIbc] = collector;
    if (p_.avc1 > 0) {
        const Value left = p_.pc - vbci;
        const Value depth = 0.5 * (sqrt(left * left + 0.01) + left);
        const Value multiplication = p_.avc1 * depth * exp(-p_.avc2 * pow(depth, p_.mc - 1));
        i[kIbc] -= (i[kItzf] - i[kItzr] - collector) * multiplication;
    }
    if (p_.ibeip > 0 || p_.ibenp > 0) {
        i[kIbep] =
            p_.ibeip * expm1(vbep / (p_.nci * vt_)) + p_.ibenp * expm1(vbep / (p_.ncn * vt_));
    }
    if (p_.ibcip > 0 || p_.ibcnp > 0) {
        i[kIbcp] =
            p_.ibcip * expm1(vbcp / (p_.ncip * vt_)) + p_.ibcnp * expm1(vbcp / (p_.ncnp * vt_));
    }

    const auto injection = [&](const Value& vbc) {
        return p_.gamm != 0 ? sqrt(1 + p_.gamm * exp(vbc / vt_)) : Value{1};
    };
    const Value kbci = injection(vbci);
    const Value kbcx = injection(vbcx);
    if (p_.rci > 0) i[kIrci] = QuasiSaturation(v[kVrci], kbci, kbcx);
    if (p_.rbi > 0) i[kIrbi] = v[kVrbi] * base.qb / p_.rbi;
    if (p_.rbp > 0) i[kIrbp] = v[kVrbp] * qbp / p_.rbp;

    if (withCharges) {
        auto& q = result.charges;
        q[kQbe] = p_.cje * p_.wbe * qdbe + TransitTime(vbci, base.q1, ifi) * ifi / base.qb;
        if (p_.cje != 0 && p_.wbe != 1) q[kQbex] = p_.cje * (1 - p_.wbe) * Depletion(vbex, emitter);
        q[kQbc] = p_.cjc * qdbc + p_.tr * iri + p_.qco * kbci;
        q[kQbcx] = p_.qco * kbcx;
        q[kQbep] = p_.tr * ifp;
        if (p_.cjep != 0) q[kQbep] += p_.cjep * CollectorDepletion(vbep);
        q[kQbcp] = p_.ccso * vbcp;
        if (p_.cjcp > 0) q[kQbcp] += p_.cjcp * Depletion(vbcp, {p_.ps, p_.ms, p_.ajs, p_.fc});
    }

    if (scale != 1) {
        for (Value& current : result.currents) current *= scale;
        for (Value& charge : result.charges) charge *= scale;
    }
    return result;
}

}  // namespace vorna::VORNA_SOLVER
