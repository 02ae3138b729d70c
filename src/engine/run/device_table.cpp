/*
 * Maps a device kind to a new descriptor of its model by calling that model's factory. Nothing is
 * kept here: the caller owns the descriptor, and a second call for the same kind goes to the
 * factory again. SimulationRun passes the function itself both to the device set that answers the
 * reader's questions about parameter names and to every circuit, so reading and simulating draw on
 * the same list of models.
 */
#include "engine/run/device_table.h"

#include "engine/devices/b3soi/b3soi.h"
#include "engine/devices/basic/capacitor.h"
#include "engine/devices/basic/chip/chip.h"
#include "engine/devices/basic/controlled/controlled_sources.h"
#include "engine/devices/basic/lines/lines.h"
#include "engine/devices/basic/magnetics/inductor.h"
#include "engine/devices/basic/magnetics/mutual_inductance.h"
#include "engine/devices/basic/nonlinear_capacitor.h"
#include "engine/devices/basic/resistor.h"
#include "engine/devices/basic/sources/current_source.h"
#include "engine/devices/basic/sources/voltage_source.h"
#include "engine/devices/basic/special/special_function.h"
#include "engine/devices/bsim/bsim1/bsim1.h"
#include "engine/devices/bsim/bsim2/bsim2.h"
#include "engine/devices/bsim/bsim3/bsim3.h"
#include "engine/devices/bsim/ekv/ekv.h"
#include "engine/devices/bsim4/bsim4.h"
#include "engine/devices/semiconductor/bipolar/bipolar.h"
#include "engine/devices/semiconductor/diode/diode.h"
#include "engine/devices/semiconductor/diode/fowler_nordheim_diode.h"
#include "engine/devices/semiconductor/jfet/jfet.h"
#include "engine/devices/semiconductor/mesfet/mesfet.h"
#include "engine/devices/semiconductor/mosfet/classic/levels.h"
#include "engine/devices/semiconductor/mosfet/power/vdmos.h"
#include "engine/devices/semiconductor/switches/current_limit_switch.h"
#include "engine/devices/semiconductor/switches/current_switch.h"
#include "engine/devices/semiconductor/switches/voltage_switch.h"
#include "engine/devices/semiconductor/vbic/vbic.h"
#include "engine/frontend/fatal_error.h"

namespace vorna::VORNA_SOLVER {

// A new kind needs a case here as well as its enumerator. Nothing is returned after the switch, so
// the function relies on FatalError not coming back, and callers get an exception-like end instead
// of a null pointer for an unknown kind.
std::unique_ptr<DeviceDescriptor> MakeDevice(DeviceKind kind) {
    using enum SourceQuantity;
    switch (kind) {
        case DeviceKind::kResistor: return MakeResistorDevice();
        case DeviceKind::kCapacitor: return MakeCapacitorDevice();
        case DeviceKind::kNonlinearCapacitor: return MakeNonlinearCapacitorDevice();
        // One factory serves all four controlled sources. The first argument is the quantity that
        // controls, the second the one that is put out: a kVccs is (Voltage, Current), a kCcvs is
        // (Current, Voltage). Both arguments have the same type, so swapping them would still
        // compile and give the wrong source.
        case DeviceKind::kVcvs: return MakeControlledSourceDevice(Voltage, Voltage);
        case DeviceKind::kVccs: return MakeControlledSourceDevice(Voltage, Current);
        case DeviceKind::kCccs: return MakeControlledSourceDevice(Current, Current);
        case DeviceKind::kCcvs: return MakeControlledSourceDevice(Current, Voltage);
        case DeviceKind::kBehavioralSource: return MakeBehavioralSourceDevice();
        case DeviceKind::kInductor: return MakeInductorDevice();
        case DeviceKind::kLosslessLine: return MakeLosslessLineDevice();
        case DeviceKind::kUniformRcLine: return MakeUniformRcLineDevice();
        case DeviceKind::kLossyLine: return MakeLossyLineDevice();
        case DeviceKind::kSingleLossyLine: return MakeSingleLossyLineDevice();
        case DeviceKind::kCoupledLines: return MakeCoupledLinesDevice();
        case DeviceKind::kMutualInductor: return MakeMutualInductanceDevice();
        case DeviceKind::kVoltageSource: return MakeVoltageSourceDevice();
        case DeviceKind::kCurrentSource: return MakeCurrentSourceDevice();
        case DeviceKind::kSpecialFunction: return MakeSpecialFunctionDevice();
        case DeviceKind::kChip: return MakeChipDevice();
        // The transistor models are kinds of their own, so the choice among them has been made
        // before this call; no level number reaches this function.
        case DeviceKind::kMos1: return MakeMos1Device();
        case DeviceKind::kMos2: return MakeMos2Device();
        case DeviceKind::kMos3: return MakeMos3Device();
        case DeviceKind::kMos6: return MakeMos6Device();
        case DeviceKind::kVdmos: return MakeVdmosDevice();
        case DeviceKind::kBsim1: return MakeBsim1Device();
        case DeviceKind::kBsim2: return MakeBsim2Device();
        case DeviceKind::kBsim3: return MakeBsim3Device();
        case DeviceKind::kEkv: return MakeEkvDevice();
        case DeviceKind::kBsim4: return MakeBsim4Device();
        case DeviceKind::kB3soi: return MakeB3soiDevice();
        case DeviceKind::kDiode: return MakeDiodeDevice();
        case DeviceKind::kFowlerNordheimDiode: return MakeFowlerNordheimDiodeDevice();
        case DeviceKind::kBipolar: return MakeBipolarDevice();
        case DeviceKind::kJfet: return MakeJfetDevice();
        case DeviceKind::kMesfet: return MakeMesfetDevice();
        case DeviceKind::kVoltageSwitch: return MakeVoltageSwitchDevice();
        case DeviceKind::kCurrentSwitch: return MakeCurrentSwitchDevice();
        case DeviceKind::kVbic: return MakeVbicDevice();
        case DeviceKind::kCurrentLimitSwitch: return MakeCurrentLimitSwitchDevice();
        // Because of this default, a compiler's usual warning about an enumerator without a case
        // stays silent. A kind that is missing above shows up only when a netlist uses it, as this
        // error.
        default: FatalError("This kind of device can't be simulated.");
    }
}

}  // namespace vorna::VORNA_SOLVER
