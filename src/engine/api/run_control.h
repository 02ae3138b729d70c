/// What the user can ask of a run while it is under way. Any thread may set the requests; the
/// engine polls them between solves.
#pragma once

#include <atomic>

namespace vorna {

/// Unwinds a run that the user has halted. What was computed until then is kept.
struct RunHalted {};

enum class WaveformRequest {
    None,
    ClearPast,        ///< drop the rows so far and let the stored time start again at 0
    StartAccounting,  ///< the first efficiency mark; the engine answers with `Accounting`
    Accounting,
    EndAccounting,  ///< the second mark
};

class RunControl {
public:
    std::atomic<bool> haltRequest = false;
    std::atomic<bool> pauseRequest = false;
    /// Esc: give up this way to the operating point for the next. Heeded while it is offered.
    std::atomic<bool> escapeSkipRequest = false;
    std::atomic<bool> throwStepRequest = false;
    std::atomic<WaveformRequest> waveformRequest = WaveformRequest::None;

    // Set by the engine.
    std::atomic<bool> escapeSkipOffered = false;
    std::atomic<bool> efficiencyMarksEnabled = false;

    /// Waits while the run is paused, and throws `RunHalted` when it is halted.
    void ThrowIfHalted() const;
};

}  // namespace vorna
