/*
 * Polls every 50 ms while paused; a halt request also ends the wait, then throws.
 */
#include "engine/api/run_control.h"

#include <chrono>
#include <thread>

namespace vorna {

void RunControl::ThrowIfHalted() const {
    constexpr std::chrono::milliseconds kPausePoll(50);
    while (pauseRequest && !haltRequest) std::this_thread::sleep_for(kPausePoll);
    if (haltRequest) throw RunHalted();
}

}  // namespace vorna
