#include "engine/devices/bsim/bsim3/channel.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using Params = Bsim3SizeParams;
using Charges = IntrinsicCharges<BiasDual>;

/// `max(x, floor)`, chosen a member at a time: picking a whole dual goes through memory, and the
/// read of its slopes that follows soon after waits for the copy.
[[gnu::always_inline]] inline BiasDual AtLeast(const BiasDual& x, Real floor) {
    const bool below = x.value < floor;
    return {below ? floor : x.value, below ? Partials<kBiasVariableCount, Real>{} : x.partials};
}

/// The four charge models, in volts: per unit of oxide capacitance.
class ChargeModels {
public:
    ChargeModels(const Params& params, const Bsim3Body& body, const Bsim3Channel& channel)
        : p_(params),
          body_(body),
          channel_(channel),
          partition_(PartitionOf(params.xpart)),
          vgb_(channel.vgs - OfBias(body.vbsCV)),
          abulk_(OfBias(body.abulkCV)) {}

    /// capmod 0: a long channel, with a threshold of its own that follows from vfbcv.
    Charges Piecewise() const {
        const BiasDual depletionRoot = OfBias(body_.sqrtPhis);
        const BiasDual vth = p_.vfbcv + p_.doping.phi + p_.k1ox * depletionRoot;
        return PiecewiseCharges(vgb_ - p_.vfbcv, channel_.vgs - vth, depletionRoot, p_.k1ox, abulk_,
                                channel_.vds, partition_);
    }

    /// capmod 1: smooth through the threshold.
    Charges SmoothThreshold() const {
        const BiasDual overdrive = Overdrive();
        return AbruptChannelCharges(overdrive, abulk_, channel_.vds, partition_)
            .WithGateToBulk(SurfaceCharge(vgb_ - p_.vfbzb - overdrive, p_.k1ox));
    }

    /// capmod 2: smooth through flat band and into saturation as well.
    Charges Smooth() const {
        const BiasDual overdrive = Overdrive();
        return SmoothChannelCharges(overdrive, abulk_, channel_.vds, partition_)
            .WithGateToBulk(SurfaceChargeUnder(overdrive));
    }

    /// capmod 3: as capmod 2, for charge layers of finite thickness.
    Charges WithThickness() const {
        // What calls into the maths library comes first, while little else is live, and the
        // charges that take it are then left to run side by side.
        const ChargeThickness& thickness = p_.thickness;
        const BiasDual surfaceFactor = thickness.SurfaceFactor(vgb_ - p_.vfbzb);
        const BiasDual overdrive = Overdrive();
        const BiasDual depletionField =
            AtLeast(4 * (channel_.vth - p_.vfbzb - p_.doping.phi), 1e-20);
        const BiasDual channelFactor = thickness.ChannelFactor(overdrive + depletionField);
        const BiasDual rise = Compose(
            [&](const auto& q) {
                return SurfacePotentialRise(q, p_.vt, p_.k1ox, p_.doping.sqrtPhi, p_.moin);
            },
            overdrive);
        return SmoothChannelCharges(overdrive - rise, abulk_, channel_.vds, partition_)
            .Times(channelFactor)
            .WithGateToBulk(surfaceFactor * SurfaceChargeUnder(overdrive));
    }

private:
    [[gnu::always_inline]] BiasDual Overdrive() const {
        return Softplus(channel_.vgs - channel_.vth - p_.voffcv, p_.noff * p_.vt * channel_.n);
    }

    [[gnu::always_inline]] BiasDual SurfaceChargeUnder(const BiasDual& overdrive) const {
        return Compose(
            [&](const auto& vgb, const auto& q) __attribute__((always_inline)) {
                return SmoothSurfaceCharge(vgb, p_.vfbzb, q, p_.k1ox);
            },
            vgb_, overdrive);
    }

    const Params& p_;
    const Bsim3Body& body_;
    const Bsim3Channel& channel_;
    Partition partition_;
    BiasDual vgb_;
    BiasDual abulk_;
};

}  // namespace

Charges Bsim3Charges(const Params& params, const Bsim3Body& body, const Bsim3Channel& channel) {
    if (params.xpart < 0) return {};
    const ChargeModels models(params, body, channel);
    switch (params.capmod) {
        case 0: return models.Piecewise().Times(params.oxideCapacitance);
        case 1: return models.SmoothThreshold().Times(params.oxideCapacitance);
        case 2: return models.Smooth().Times(params.oxideCapacitance);
        default: return models.WithThickness().Times(params.oxideCapacitance);
    }
}

}  // namespace vorna::VORNA_SOLVER::bsim
