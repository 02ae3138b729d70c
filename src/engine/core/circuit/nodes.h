/// The unknowns of the circuit equations: node voltages and branch currents, by name and number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/name_index.h"
#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// The number of an unknown, which is also its row and column in the matrix.
using Node = int;

inline constexpr Node kGround = 0;

/// The two ends of a voltage, or of a current that flows from the first to the second.
struct NodePair {
    Node positive = kGround;
    Node negative = kGround;
};

struct CircuitNode {
    enum class Kind {
        Voltage,   ///< a node of the netlist
        Internal,  ///< a voltage inside a device
        Current,   ///< a branch current
    };

    std::string name;
    Kind kind = Kind::Voltage;
    bool inMatrix = false;  ///< some device stamps its row or column
};

class NodeTable {
public:
    NodeTable();

    /// The node of that name, which is added when it is new.
    Node FindOrAdd(std::string_view name, CircuitNode::Kind kind = CircuitNode::Kind::Voltage);
    /// Adds an unknown of its own even when the name is taken.
    Node Add(std::string name, CircuitNode::Kind kind);
    std::optional<Node> Find(std::string_view name) const;
    /// Gives back the room that growth left over, once set-up has made every unknown.
    void ShrinkToFit();

    CircuitNode& operator[](Node node) { return nodes_[node]; }
    const CircuitNode& operator[](Node node) const { return nodes_[node]; }
    /// The number of unknowns, ground included.
    int Count() const { return static_cast<int>(nodes_.size()); }

private:
    auto NameOf() const {
        return [this](Node node) -> const std::string& { return nodes_[node].name; };
    }

    std::vector<CircuitNode> nodes_;
    NameIndex<Node> numbers_;  ///< the first unknown of each name
};

}  // namespace vorna::VORNA_SOLVER
