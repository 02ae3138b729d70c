/// The switch "FastAccess": converts a waveform file in place.
#pragma once

#include "app/batch/batch_job.h"

namespace vorna {

void RunFastAccessJob(const BatchContext& context);

}  // namespace vorna
