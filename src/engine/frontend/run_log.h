/// The simulation log of one run.
#pragma once

#include <fmt/printf.h>

#include <iosfwd>
#include <string_view>

namespace vorna {

class RunLog {
public:
    /// Writes to `stream`, which must outlive the log; a null stream discards everything.
    explicit RunLog(std::ostream* stream = nullptr) : stream_(stream) {}

    /// Writes unless the log is muted. No line end is added.
    template <class... Args>
    void LogPrintf(const char* format, const Args&... args) {
        if (!muted_) Write(fmt::sprintf(format, args...));
    }

    /// As LogPrintf, and marks the log as one that the user should be offered.
    template <class... Args>
    void LogErrorPrintf(const char* format, const Args&... args) {
        if (muted_) return;
        MarkErrors();
        Write(fmt::sprintf(format, args...));
    }

    /// Writes even when muted: step lines, measurements and the fatal error. A finished line is
    /// flushed at once, so a run that is killed keeps what it logged.
    void Write(std::string_view text);
    void Flush();

    /// A stepped run mutes the log after its first step.
    void SetMuted(bool muted) { muted_ = muted; }

    void MarkErrors() { hasErrors_ = true; }
    bool HasErrors() const { return hasErrors_; }

private:
    std::ostream* stream_;
    bool muted_ = false;
    bool hasErrors_ = false;
};

}  // namespace vorna
