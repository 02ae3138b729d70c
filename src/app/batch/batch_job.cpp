#include "app/batch/batch_job.h"

#include <fmt/printf.h>

#include <fstream>

#include "base/path.h"

namespace vorna {

fs::path BatchContext::InputFile() const {
    const std::optional<fs::path> file = FindFile(commandLine.File());
    if (!file || !std::ifstream(*file)) {
        throw BatchFailure(
            fmt::sprintf("Trouble reading file \"%s\"", commandLine.File().string()));
    }
    return fs::absolute(*file).lexically_normal();
}

BatchFailure ConversionFailure(const fs::path& file, const std::string& reason) {
    return BatchFailure(
        fmt::sprintf("Trouble converting file \"%s\"\n\n%s", file.string(), reason));
}

}  // namespace vorna
