/// The one exception of the waveform library.
#pragma once

#include <stdexcept>

namespace vorna {

/// A file that cannot be read or written, an expression that does not compile, a request that the
/// data cannot meet. `what()` is a Latin-1 message for the user.
class WaveformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vorna
