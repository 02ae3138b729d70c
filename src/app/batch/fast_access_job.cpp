#include "app/batch/fast_access_job.h"

#include "waveform/data/file/fast_access.h"

namespace vorna {

void RunFastAccessJob(const BatchContext& context) {
    const std::filesystem::path file = context.InputFile();
    const std::size_t memory = ShareOfPhysicalMemory(context.settings.operation.fastAccessRam);
    if (const auto error = ConvertToFastAccess(file, {.memoryBytes = memory})) {
        throw ConversionFailure(file, *error);
    }
}

}  // namespace vorna
