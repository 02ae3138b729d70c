/// What is wrong or doubtful in a model card, for one size of device.
#pragma once

#include "engine/devices/b3soi/size_params.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// Logs every finding, and repairs a few values of the set, of the model and of the instance that
/// made the set. Returns false when the model cannot be simulated at this size.
bool CheckB3soiModel(B3soiSizeParams& params, B3soiModel& model, std::string_view instance,
                     B3soiLayout& layout, RunLog& log);

/// The perimeters of drain and source must reach across the channel; shorter ones are lengthened.
void CheckPerimeters(const B3soiSizeParams& params, std::string_view instance, B3soiLayout& layout,
                     RunLog& log);

}  // namespace vorna::VORNA_SOLVER::b3soi
