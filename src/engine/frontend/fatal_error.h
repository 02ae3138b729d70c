/// How any part of the engine ends a run: FatalError throws, and the run entry catches.
#pragma once

#include <fmt/printf.h>

#include <stdexcept>
#include <string>

namespace vorna {

/// Ends the run. The text is empty when the user cancelled it and needs no further message.
class EngineError : public std::runtime_error {
public:
    /// Keeps at most 1000 characters of the text, followed by "..." when it was longer.
    explicit EngineError(const std::string& text);
};

template <class... Args>
[[noreturn]] void FatalError(const char* format, const Args&... args) {
    throw EngineError(fmt::sprintf(format, args...));
}

/// A state that no netlist should be able to bring about.
[[noreturn]] void InternalError(int code);

}  // namespace vorna
