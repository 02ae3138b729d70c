/// The terms of the drain current that the models from BSIM3 on have in common. Voltages are those
/// of an n-channel device with vds >= 0, and `T` is any `RealDual`. Those run in every load are
/// always inlined, so that their dual numbers stay in registers.
#pragma once

#include <optional>

#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/bsim/shared/smoothing.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Vbseff: follows vbs, but levels off at the (negative) `lowest`.
template <class T>
T EffectiveBodyBias(const T& vbs, Real lowest) {
    return vbs > 0 ? vbs : -SmoothMin(-vbs, T(-lowest), 0.001);
}

/// phi - vbs, continued under forward bias by a hyperbola, which stays positive.
template <class T>
T SurfacePotential(const T& vbs, Real phi) {
    return vbs > 0 ? phi * phi / (phi + vbs) : phi - vbs;
}

/// Theta: how much of the junctions' field reaches the middle of a channel that is `lengths`
/// characteristic lengths long. Takes plain numbers too.
template <class T>
T ShortChannelCoupling(const T& lengths) {
    const T decay = BoundedExp(-lengths / 2);
    return decay * (1 + 2 * decay);
}

/// 1 + x, for the swing factor and the characteristic lengths, which must stay well above zero.
template <class T>
T OnePlusAboveHalf(const T& x) {
    return SoftFloor(1 + x, 0.5, 0.375);
}

/// 1 + x, for the other bias-dependent factors that must stay positive.
template <class T>
T OnePlusAboveTenth(const T& x) {
    return SoftFloor(1 + x, 0.1);
}

/// The depletion of a polysilicon gate, which takes up part of the gate voltage.
class PolyDepletion {
public:
    PolyDepletion() = default;
    /// It sets in at the gate voltage `onset`, and only for a plausible doping (per cm³).
    PolyDepletion(Real ngate, Real cox, Real onset)
        : onset_(ngate > 1e18 && ngate < 1e25 ? onset : kInfinity),
          scale_(kCharge * kSiliconPermittivity * kPerCubicCentimetre * ngate / (cox * cox)) {}

    /// Vgs_eff
    template <class T>
    [[gnu::always_inline]] T GateVoltage(const T& vgs) const {
        constexpr Real kBandGap = 1.12;
        if (vgs <= onset_) return vgs;
        const T field = sqrt(1 + 2 * (vgs - onset_) / scale_) - 1;
        return vgs - SmoothMin(scale_ / 2 * field * field, T(kBandGap), 0.05);
    }

private:
    Real onset_ = kInfinity;
    Real scale_ = 0;
};

/// exp(2 voff / (2 vt n)), which `EffectiveOverdrive` needs in weak and moderate inversion. Where
/// the swing factor n does not follow vds, it depends on the body bias alone and can be kept.
inline Real OffsetGrowth(Real voff, Real vt, Real n) {
    return Exp(2 * voff / (2 * vt * n));
}

/// Vgsteff: the overdrive `vgst` in strong inversion, and an exponential of it in weak inversion.
/// `n` is the swing factor; `depletionRatio` is the depletion capacitance over that of the oxide.
/// `offsetGrowth` is `OffsetGrowth` at this n, if it is known.
template <class T>
[[gnu::always_inline]] inline T EffectiveOverdrive(const T& vgst, const T& n, const auto& vt,
                                                   Real voff, Real depletionRatio,
                                                   std::optional<Real> offsetGrowth = {}) {
    const T width = 2 * vt * n;
    if (vgst.value > kExpThreshold * width.value) return vgst;
    const T weakness = (2 * voff - vgst) / width;
    if (weakness > kExpThreshold) return depletionRatio * vt * exp(2 * (vgst - voff) / width);
    const T scaled = vgst / width;
    if (scaled <= -kExpThreshold) {
        return Softplus(vgst, width) / (1 + 2 / depletionRatio * n * exp(weakness));
    }
    // One exponential serves both terms: that of the weakness is the offset's over that of the
    // tail's exponent.
    const Real growth = Exp(scaled.value);
    const Real weakGrowth =
        offsetGrowth.value_or(OffsetGrowth(voff, ValueOf(vt), n.value)) / growth;
    const T tail = width * scaled.Chain(Log1p(growth), growth / (1 + growth));
    return tail / (1 + 2 / depletionRatio * n * weakness.Chain(weakGrowth, weakGrowth));
}

/// Lambda, which accounts for a current that does not fully saturate: a2 + a1 Vgsteff, within 0..1.
template <class T>
[[gnu::always_inline]] inline T NonSaturationFactor(const T& vgsteff, Real a1, Real a2) {
    constexpr Real kRounding = 1e-4;
    if (a1 == 0) return a2;
    return a1 > 0 ? a2 + SmoothMin(a1 * vgsteff, T(1 - a2), kRounding)
                  : a2 - SmoothMin(-a1 * vgsteff, T(a2), kRounding);
}

/// What decides where the carriers reach their saturation velocity.
template <class T>
struct VelocitySaturation {
    T vgsteff;
    T drive;         ///< Vgsteff + 2 vt
    T abulk;         ///< the bulk-charge factor
    T esatL;         ///< the saturation field times the channel length
    T degeneration;  ///< Weff vsat Cox Rds
    T lambda;        ///< `NonSaturationFactor`

    [[gnu::always_inline]] T Vdsat() const {
        if (degeneration == 0 && lambda == 1) return esatL * drive / (abulk * esatL + drive);
        // The smaller root of a v² - b v + c.
        const T inverseLambda = 1 / lambda;
        const T a = abulk * (abulk * degeneration + inverseLambda - 1);
        const T b = drive * (2 * inverseLambda - 1 + 3 * abulk * degeneration) + abulk * esatL;
        const T c = drive * (esatL + 2 * drive * degeneration);
        return 2 * c / (b + sqrt(b * b - 4 * a * c));
    }

    /// VAsat: the Early voltage at the onset of saturation.
    [[gnu::always_inline]] T EarlyVoltageAt(const T& vdsat) const {
        if (degeneration == 0 && lambda == 1) return esatL + vdsat;
        return (esatL + vdsat + degeneration * vgsteff * (2 - abulk * vdsat / drive)) /
               (2 / lambda - 1 + degeneration * abulk);
    }

    /// VADIBL: the Early voltage of drain-induced barrier lowering.
    [[gnu::always_inline]] T BarrierEarlyVoltage(const T& vdsat, const T& thetaRout) const {
        return drive * drive / ((drive + abulk * vdsat) * thetaRout);
    }

    /// Idl / Vdseff of a channel with gain factor `beta`, in series with `rds`:
    ///     beta Vgsteff (1 - Abulk Vdseff / (2 drive)) / (1 + Vdseff / EsatL),
    /// taken over one denominator.
    [[gnu::always_inline]] T Conductance(const T& beta, const T& vdseff, const T& rds) const {
        const T channel =
            beta * vgsteff * esatL * (2 * drive - abulk * vdseff) / (2 * drive * (esatL + vdseff));
        return rds == 0 ? channel : channel / (1 + channel * rds);
    }
};

/// exp(-critical / excess), which says how likely a carrier is to ionise in the `excess` of the
/// drain voltage over saturation; never less than `kMinExp`.
template <class T>
[[gnu::always_inline]] inline T IonisationProbability(const T& excess, Real critical) {
    return excess > critical / kExpThreshold ? exp(-critical / excess) : T(kMinExp);
}

}  // namespace vorna::VORNA_SOLVER::bsim
