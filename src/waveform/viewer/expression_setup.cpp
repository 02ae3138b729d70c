/*
 * Rereads the user's functions when their file's time stamp changes, and reports whether compiled
 * expressions are out of date.
 */
#include "waveform/viewer/expression_setup.h"

#include "shell/app_context.h"

namespace vorna {

bool ExpressionSetup::Refresh(ExpressionOptions& options) {
    const std::filesystem::path path = context_.Paths().PlotDefinitions();
    std::error_code missing;
    const auto time = std::filesystem::last_write_time(path, missing);
    // A missing file gives the same error time on each call, so only the first call reads it.
    const bool edited = std::exchange(definitionsTime_, time) != time;
    if (edited) definitions_.Read(path);

    const ProfileSettings& settings = context_.Settings();
    const bool radians = settings.waveforms.radianMeasure;
    options.definitions = &definitions_;
    options.notation = settings.NumberNotation();
    return std::exchange(options.radians, radians) != radians || edited;
}

}  // namespace vorna
