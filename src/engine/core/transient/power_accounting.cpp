/*
 * Integrates power, pin currents and pin voltages between samples as straight lines, one account
 * per top-level subcircuit call or device instance. The constructor opens the accounts and takes a
 * first sample of zero length, which sets starting values and energies. Each later sample extends
 * the integrals from the last one, so samples must follow the circuit's time forward. The report
 * divides the integrals by the time covered and leaves the accumulators as they are.
 */
#include "engine/core/transient/power_accounting.h"

#include <utility>

#include "engine/core/device/accounting.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {

void PowerAccounting::Accumulator::Add(Real value, Real step) {
    // Trapezoid area: from 0 to 3 over a step of 2 this adds 3.
    sum += step * (last + value) / 2;
    // The exact integral of the square of a straight line, not the mean of the end squares: from 0
    // to 3 over a step of 2 it adds 6.
    sumOfSquares += step * (last * last + last * value + value * value) / 3;
    sumOfMagnitudes += step * (std::abs(last) + std::abs(value)) / 2;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    last = value;
}

// Needs a positive interval; the public report returns an empty table before it could divide by
// zero.
SignalStatistics PowerAccounting::Accumulator::Over(Real interval) const {
    return {static_cast<double>(sum / interval),
            static_cast<double>(std::sqrt(sumOfSquares / interval)), static_cast<double>(lowest),
            static_cast<double>(highest)};
}

PowerAccounting::PowerAccounting(const Circuit& circuit)
    : circuit_(circuit), startTime_(circuit.time), lastTime_(circuit.time) {
    OpenAccounts();
    Sample();
    for (Account& account : accounts_) account.initialEnergy = account.energy;
}

// Calls come first, so that the instances inside them find an account to join.
void PowerAccounting::OpenAccounts() {
    std::unordered_map<std::string_view, size_t> accountOfCall;
    for (const SubcircuitCall& call : circuit_.deck.calls) {
        // Nested calls get no account; their devices count towards the outermost call.
        if (call.parent >= 0) continue;
        // Kept as an index, since a pointer would dangle once the vector grows.
        accountOfCall.emplace(call.name, accounts_.size());
        Account& account = accounts_.emplace_back(Account{.name = call.name, .isSubcircuit = true});
        for (size_t port = 0; port < call.ports.size(); ++port) {
            account.pins.push_back({circuit_.nodes.Find(call.nodes[port]).value_or(kGround),
                                    Signal::PinCurrent(circuit_, call, port)});
        }
    }
    for (const auto& device : circuit_.devices.All()) {
        for (InstanceRef instance{device.get()}; instance.index < device->InstanceCount();
             ++instance.index) {
            const std::string_view name = instance->name;
            const size_t colon = name.find(':');
            // The part before the first colon names the outermost call, so "x1:x2:r3" joins "x1".
            const auto call = accountOfCall.find(name.substr(0, colon));
            if (colon != name.npos && call != accountOfCall.end()) {
                accounts_[call->second].members.push_back(instance);
                continue;
            }
            Account& account =
                accounts_.emplace_back(Account{.name = instance->name, .members = {instance}});
            for (int terminal = 0; terminal < instance->terminalCount; ++terminal) {
                account.pins.push_back(
                    {instance->node[terminal], Signal::TerminalCurrent(instance, terminal)});
            }
        }
    }
}

void PowerAccounting::Sample() {
    // The exchange yields the previous sample's time while storing the present one.
    const Real step = circuit_.time - std::exchange(lastTime_, circuit_.time);
    for (Account& account : accounts_) Sample(account, step);
}

void PowerAccounting::Sample(Account& account, Real step) const {
    Real power = 0;
    // Energy is a momentary value, summed afresh over the members at each sample, while power is
    // integrated.
    account.energy = 0;
    for (const auto& [device, index] : account.members) {
        power += device->PowerAt(circuit_, index);
        account.energy += device->EnergyAt(circuit_, index);
    }
    account.power.Add(power, step);
    for (Pin& pin : account.pins) {
        pin.current.Add(pin.signal.Value(circuit_), step);
        pin.voltage.Add(circuit_.Voltage(pin.node), step);
    }
    // The extremes of a difference cannot be derived from those of the two pin voltages, so it has
    // its own accumulator.
    if (account.pins.size() >= 2) {
        account.firstVoltage.Add(circuit_.Voltage(account.pins[0].node, account.pins[1].node),
                                 step);
    }
}

PowerTable PowerAccounting::Report() const {
    PowerTable table{.interval = static_cast<double>(lastTime_ - startTime_)};
    if (table.interval <= 0) return table;
    for (const Account& account : accounts_)
        table.entries.push_back(Report(account, table.interval));
    return table;
}

PowerTableEntry PowerAccounting::Report(const Account& account, Real interval) {
    PowerTableEntry entry{
        .name = account.name,
        .storedEnergy = static_cast<double>(account.energy - account.initialEnergy),
        .averagePower = account.power.Over(interval).mean};
    for (const Pin& pin : account.pins) {
        entry.pins.push_back({pin.current.Over(interval), pin.voltage.Over(interval)});
    }
    // Such an account holds exactly one member, whose device adds its notes to the statistics
    // passed in.
    if (!account.isSubcircuit && account.pins.size() >= 2) {
        InstanceAccounting seen{
            .lowestVoltage = account.firstVoltage.lowest,
            .meanAbsoluteCurrent = account.pins[0].current.sumOfMagnitudes / interval};
        const auto& [device, index] = account.members.front();
        device->ReportStressAt(index, seen);
        entry.notes = std::move(seen.notes);
    }
    return entry;
}

}  // namespace vorna::VORNA_SOLVER
