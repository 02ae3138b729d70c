/// What the core itself connects from nodes to ground: the options gshunt and cshunt, the ties that
/// give floating nodes a voltage, the conductances of Gmin stepping, and the sources that hold the
/// nodes of `.nodeset` and `.ic`; and the ties beside resistors that alone hold a group.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/stamps.h"

namespace vorna {
struct InitialValue;
}

namespace vorna::VORNA_SOLVER {

class NodeShunts {
public:
    /// After the devices' set-up, and before the circuit's vectors are allocated.
    explicit NodeShunts(Circuit& circuit);

    /// After the devices' loads. A linear circuit has one solution, so it needs no `.nodeset`.
    void Load(bool withNodesets) const;
    void AcLoad() const;
    void Truncate(Real& step) const;

    /// Whether an operating point for a transient holds nodes at their `.ic` values.
    bool HoldsInitialConditions() const { return !initialConditions_.empty(); }

    /// Makes the values of `.nodeset` and `.ic` the iterate, with all other unknowns 0.
    void SetupInitialConditions() const;

private:
    struct Shunt {
        Node node;
        Real conductance = 0;
        Real capacitance = 0;
        int stateSlot = 0;
    };
    struct Hold {
        Node node;
        Real voltage;
        Real conductance;
    };

    void AddOptionShunts();
    void TieFloatingIslands();
    std::vector<std::optional<Node>> IsolatedTies(std::span<const std::vector<Node>> islands) const;
    void TieLoneResistors();
    bool ShuntsEveryNode() const;
    std::vector<Hold> BindHolds(std::span<const InitialValue> values, std::string_view card) const;
    void LoadHolds(std::span<const Hold> holds) const;
    void TieOpenNodes() const;

    Circuit& circuit_;
    std::vector<MatrixEntry*> diagonals_;  ///< by node; null for ground and branch currents
    std::vector<Shunt> shunts_;
    std::vector<Node> loneNodes_;         ///< floating on their own
    std::vector<ConductanceStamp> ties_;  ///< beside the resistors that alone join a group
    std::vector<Hold> nodesets_;
    std::vector<Hold> initialConditions_;
};

}  // namespace vorna::VORNA_SOLVER
