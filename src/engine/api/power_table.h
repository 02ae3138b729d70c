/// What a transient run's power accounting found, for efficiency reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorna {

struct SignalStatistics {
    double mean = 0;
    double rms = 0;
    double lowest = 0;
    double highest = 0;
};

struct PinStatistics {
    SignalStatistics current;  ///< into the pin
    SignalStatistics voltage;  ///< against ground
};

/// A top-level instance or subcircuit call.
struct PowerTableEntry {
    std::string name;         ///< as the simulator has it: "r1", "u1"
    double storedEnergy = 0;  ///< gained over the interval
    double averagePower = 0;  ///< dissipated; negative when delivered
    std::vector<PinStatistics> pins;
    std::vector<std::string> notes;
};

struct PowerTable {
    double interval = 0;  ///< over which the averages were taken
    std::vector<PowerTableEntry> entries;

    /// Ignores case; null when there is no such entry.
    const PowerTableEntry* FindPowerEntry(std::string_view name) const;
};

}  // namespace vorna
