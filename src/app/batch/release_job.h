/// The switch "genweb update": makes the installation into the content of an update server.
#pragma once

#include "app/batch/batch_job.h"

namespace vorna {

/// Shows its progress in a window when there is a display.
void RunReleaseJob(const BatchContext& context);

}  // namespace vorna
