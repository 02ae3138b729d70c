/// Accumulates, over part of a transient, the power and the pin statistics of every top-level
/// instance and subcircuit.
#pragma once

#include <string>
#include <vector>

#include "engine/api/power_table.h"
#include "engine/core/output/signals.h"

namespace vorna::VORNA_SOLVER {

class PowerAccounting {
public:
    /// The interval starts at the circuit's present point.
    explicit PowerAccounting(const Circuit& circuit);

    /// Extends the interval to the circuit's present point.
    void Sample();
    PowerTable Report() const;

private:
    /// Integrals and extremes of a signal that runs straight between its samples.
    struct Accumulator {
        Real last = 0;
        Real sum = 0;
        Real sumOfSquares = 0;
        Real sumOfMagnitudes = 0;
        Real lowest = kInfinity;
        Real highest = -kInfinity;

        void Add(Real value, Real step);
        SignalStatistics Over(Real interval) const;
    };
    struct Pin {
        Node node;
        Signal signal;
        Accumulator current, voltage;
    };
    struct Account {
        std::string name;
        bool isSubcircuit = false;
        std::vector<InstanceRef> members;
        std::vector<Pin> pins;
        Accumulator power;
        Accumulator firstVoltage;  ///< across the first two pins
        Real initialEnergy = 0;
        Real energy = 0;
    };

    void OpenAccounts();
    void Sample(Account& account, Real step) const;
    static PowerTableEntry Report(const Account& account, Real interval);

    const Circuit& circuit_;
    std::vector<Account> accounts_;
    Real startTime_;
    Real lastTime_;
};

}  // namespace vorna::VORNA_SOLVER
