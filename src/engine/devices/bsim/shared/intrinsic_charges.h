/// The building blocks of the BSIM charge models. Each yields the charges of an n-channel device
/// with vds >= 0 in volts, that is per unit of oxide capacitance; `T` is any `RealDual`. Those run
/// in every load are always inlined, so that their dual numbers stay in registers.
#pragma once

#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/bsim/shared/smoothing.h"

namespace vorna::VORNA_SOLVER::bsim {

/// How far the charge models round their corners, in volts.
inline constexpr Real kChargeRounding = 0.02;

/// How the charge of a saturated channel divides between drain and source.
enum class Partition { k40To60, k50To50, k0To100 };

inline Partition PartitionOf(Real xpart) {
    if (xpart == 0.5) return Partition::k50To50;
    return xpart < 0.5 ? Partition::k40To60 : Partition::k0To100;
}

inline Real SaturatedDrainShare(Partition partition) {
    if (partition == Partition::k50To50) return 0.5;
    return partition == Partition::k40To60 ? 0.4 : 0;
}

/// The source has whatever makes the sum zero.
template <class T>
struct IntrinsicCharges {
    T gate;
    T bulk;
    T drain;

    /// The inversion charge: that of drain and source together.
    T Channel() const { return -(gate + bulk); }

    IntrinsicCharges Times(const auto& capacitance) const {
        return {capacitance * gate, capacitance * bulk, capacitance * drain};
    }

    /// With `charge` more on the gate, and its image in the bulk.
    IntrinsicCharges WithGateToBulk(const T& charge) const {
        return {gate + charge, bulk - charge, drain};
    }
};

/// The gate's charge over a surface without a channel, at `voltage` above flat band: accumulated
/// below zero, depleted above.
template <class T>
[[gnu::always_inline]] inline T SurfaceCharge(const T& voltage, Real k1) {
    return voltage <= 0 ? voltage : k1 * (sqrt(k1 * k1 / 4 + voltage) - k1 / 2);
}

/// The same with a smooth passage through flat band. A channel takes over `overdrive` of the
/// voltage. The flat-band voltage `vfb` is a `T` or, where it is fixed, a plain number.
template <class T, class V>
[[gnu::always_inline]] inline T SmoothSurfaceCharge(const T& vgb, const V& vfb, const T& overdrive,
                                                    Real k1, Real rounding = kChargeRounding) {
    using std::abs;
    const T accumulation = -SmoothRamp(vfb - vgb - rounding, 4 * rounding * abs(vfb));
    if (k1 == 0) return accumulation;
    return accumulation + SurfaceCharge(vgb - vfb - accumulation - overdrive, k1);
}

/// The charges that a channel brings, with `vds` along it, which must not exceed saturation.
template <class T>
[[gnu::always_inline]] inline IntrinsicCharges<T> ChannelCharges(const T& overdrive, const T& abulk,
                                                                 const T& vds,
                                                                 Partition partition) {
    const T drop = abulk * vds;  // of the charge density, from the source to the drain
    const T mean = overdrive - drop / 2;
    const T taper = drop / (mean + 1e-20);  // 0 for a uniform channel, 2 for a pinched one
    const T channel = mean + drop * taper / 12;
    const T bulk = (vds - drop) * (0.5 - taper / 12);

    T drain = channel / 2;
    if (partition == Partition::k40To60) {
        drain -= drop * (1 - taper * taper / 20) / 12;
    } else if (partition == Partition::k0To100) {
        drain -= drop * (0.5 - taper / 12);
    }
    return {.gate = channel - bulk, .bulk = bulk, .drain = -drain};
}

/// `ChannelCharges` at any `vds`, with a sharp onset of saturation.
template <class T>
IntrinsicCharges<T> AbruptChannelCharges(const T& overdrive, const T& abulk, const T& vds,
                                         Partition partition) {
    return ChannelCharges(overdrive, abulk, min(vds, overdrive / abulk), partition);
}

/// `ChannelCharges` at any `vds`, with a gradual onset of saturation.
template <class T>
[[gnu::always_inline]] inline IntrinsicCharges<T> SmoothChannelCharges(const T& overdrive,
                                                                       const T& abulk, const T& vds,
                                                                       Partition partition) {
    const T vdseff = SmoothMin(vds, overdrive / abulk, kChargeRounding);
    return ChannelCharges(overdrive, abulk, vdseff, partition);
}

/// The simplest whole model, whose regions meet without smoothing. `vgst` is the overdrive, `vgb`
/// the gate's voltage above flat band, and `depletionRoot` sqrt(phi - vbs).
template <class T>
IntrinsicCharges<T> PiecewiseCharges(const T& vgb, const T& vgst, const T& depletionRoot, Real k1,
                                     const T& abulk, const T& vds, Partition partition) {
    if (vgb <= 0 || vgst <= 0) return IntrinsicCharges<T>{}.WithGateToBulk(SurfaceCharge(vgb, k1));
    return AbruptChannelCharges(vgst, abulk, vds, partition).WithGateToBulk(k1 * depletionRoot);
}

/// The charge-thickness model: charge lies some way below the surface, which puts the capacitance
/// of that much silicon in series with the oxide's.
struct ChargeThickness {
    Real tox = 0;
    Real cox = 0;  ///< per area
    Real debyeLength = 0;
    Real acde = 0;
    Real fieldPerVolt = 1 / (1e8 * tox);  ///< to MV/cm; a model may give it from its set-up

    /// What is left of the oxide capacitance for `SurfaceCharge`, at `voltage` above flat band.
    template <class T>
    [[gnu::always_inline]] T SurfaceFactor(const T& voltage) const {
        return Compose([this](const auto& v) { return this->SurfaceFactorAt(v); }, voltage);
    }

    /// What is left of it for `ChannelCharges`. `voltage` is Vgsteff + 4 (Vth - Vfb - phi).
    template <class T>
    [[gnu::always_inline]] T ChannelFactor(const T& voltage) const {
        return Compose([this](const auto& v) { return this->ChannelFactorAt(v); }, voltage);
    }

private:
    template <class T>
    [[gnu::always_inline]] T SurfaceFactorAt(const T& voltage) const {
        const T depth = debyeLength * BoundedExp(acde * FieldOf(voltage));
        return FactorAt(SmoothMin(depth, T(debyeLength), 1e-3 * tox));
    }

    /// The depth is 1.9 nm / (1 + (field / 2)^0.7), and the factor is taken over one denominator.
    template <class T>
    [[gnu::always_inline]] T ChannelFactorAt(const T& voltage) const {
        constexpr Real kDepth = 1.9e-9;
        const T spread = kSiliconPermittivity * (1 + PowerOfPositive(FieldOf(voltage) / 2, 0.7));
        return spread / (spread + cox * kDepth);
    }

    /// In MV/cm.
    template <class T>
    T FieldOf(const T& voltage) const {
        return voltage * fieldPerVolt;
    }

    template <class T>
    [[gnu::always_inline]] T FactorAt(const T& depth) const {
        return kSiliconPermittivity / (kSiliconPermittivity + cox * depth);
    }
};

/// How far the surface potential goes on rising above phi once there is a channel.
template <class T>
[[gnu::always_inline]] inline T SurfacePotentialRise(const T& overdrive, const auto& vt, Real k1,
                                                     Real sqrtPhi, Real moin) {
    const Real gamma = k1 > 0 ? k1 : 0.5;
    return vt *
           log(1 + overdrive * (overdrive + 2 * gamma * sqrtPhi) / (moin * gamma * gamma * vt));
}

}  // namespace vorna::VORNA_SOLVER::bsim
