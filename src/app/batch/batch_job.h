/// What a job of the command line works with. A job needs no display and no QApplication, never
/// waits for an answer, and reports failure by throwing.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <stdexcept>

#include "app/command_line.h"
#include "settings/installation_paths.h"
#include "settings/profile_settings.h"

namespace vorna {

struct BatchContext {
    const CommandLineSwitches& commandLine;
    ProfileSettings& settings;
    const InstallationPaths& paths;
    std::ostream& output;
    std::ostream& errors;

    /// The full path of the file named on the command line. Throws when it cannot be read.
    std::filesystem::path InputFile() const;
};

/// Its text goes to stderr, and the program exits with 1.
class BatchFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A failure that the job has already reported.
inline BatchFailure ReportedFailure() {
    return BatchFailure("");
}

/// The failure of a job that rewrites its input in another form.
BatchFailure ConversionFailure(const std::filesystem::path& file, const std::string& reason);

}  // namespace vorna
