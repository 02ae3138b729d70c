/*
 * Reads the system clock, either as formatted local time or as a fractional count of seconds.
 */
#include "base/clock.h"

#include <fmt/chrono.h>

#include <ctime>

namespace vorna {

std::string DateText() {
    return fmt::format("{:%a %b %d %H:%M:%S %Y}", fmt::localtime(std::time(nullptr)));
}

double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace vorna
