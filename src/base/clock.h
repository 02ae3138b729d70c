/// The date and elapsed time.
#pragma once

#include <chrono>
#include <string>

namespace vorna {

/// The local date and time, such as "Sat Dec 26 17:39:00 2026".
std::string DateText();

/// Seconds since 1970, with their fraction.
double NowSeconds();

/// Measures elapsed time, unaffected by changes to the system clock.
class Stopwatch {
public:
    void Restart() { start_ = Clock::now(); }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
};

}  // namespace vorna
