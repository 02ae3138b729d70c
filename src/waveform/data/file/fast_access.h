/// Rewrites a waveform file variable by variable, so that one trace loads in a single read.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "waveform/data/raw_dataset.h"

namespace vorna {

/// In bytes.
std::size_t ShareOfPhysicalMemory(double share);

struct FastAccessOptions {
    std::filesystem::path output;  ///< Empty: the converted file takes the original's place.
    std::size_t memoryBytes = ShareOfPhysicalMemory(0.25);
    StatusSink showProgress;
    std::stop_token cancel;
};

/// Returns the message unless it succeeds; the original is then as it was. A data set that has the
/// file open stays valid, but gains nothing until it is opened again.
std::optional<std::string> ConvertToFastAccess(const std::filesystem::path& path,
                                               const FastAccessOptions& options = {});

/// Whether the message only says that the file needed no conversion.
bool IsAlreadyFastAccessMessage(std::string_view message);

/// A conversion on a thread of its own, for a dialog to poll. Destruction cancels it and waits.
class FastAccessThread {
public:
    FastAccessThread(const std::filesystem::path& path, double memoryShare);

    void Cancel() { worker_.request_stop(); }
    /// Empty before the work starts, "done" at its end.
    std::string ProgressText() const;
    /// Once done: the message, or nothing after a success.
    std::optional<std::string> ResultText() const { return done_ ? result_ : std::nullopt; }

private:
    mutable std::mutex mutex_;
    std::string progress_;
    std::optional<std::string> result_;
    std::atomic<bool> done_ = false;
    std::jthread worker_;  ///< Last, so that it is joined before the others go.
};

}  // namespace vorna
