/// The kinds of device that elements and model cards can name.
#pragma once

namespace vorna {

// Tags the device behind an element or a model. The expander compares the tag with its list of
// kinds that do nothing when shorted, so a new two-terminal kind has to be considered there as
// well.
enum class DeviceKind {
    kResistor,
    kCapacitor,
    kNonlinearCapacitor,
    kInductor,
    kMutualInductor,
    kVoltageSource,
    kCurrentSource,
    kVcvs,
    kVccs,
    kCccs,
    kCcvs,
    kBehavioralSource,
    kLosslessLine,
    kLossyLine,
    kSingleLossyLine,
    kCoupledLines,
    kUniformRcLine,
    kSpecialFunction,
    kChip,
    kDiode,
    kFowlerNordheimDiode,
    kBipolar,
    kVbic,
    kJfet,
    kMesfet,
    kMos1,
    kMos2,
    kMos3,
    kMos6,
    kVdmos,
    kBsim1,
    kBsim2,
    kBsim3,
    kBsim4,
    kB3soi,
    kEkv,
    kVoltageSwitch,
    kCurrentSwitch,
    kCurrentLimitSwitch,
};

}  // namespace vorna
