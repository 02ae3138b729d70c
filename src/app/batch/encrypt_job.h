/// The switch "encrypt": enciphers a library file in place.
#pragma once

#include "app/batch/batch_job.h"

namespace vorna {

void RunEncryptJob(const BatchContext& context);

}  // namespace vorna
