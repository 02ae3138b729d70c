/*
 * Numbers the unknowns in the order they are added and finds them again by name; nothing here
 * removes or reorders an entry, so numbers stay valid.
 */
#include "engine/core/circuit/nodes.h"

namespace vorna::VORNA_SOLVER {

NodeTable::NodeTable() {
    // Ground must come first to get the number `kGround`.
    Add("0", CircuitNode::Kind::Voltage);
}

Node NodeTable::FindOrAdd(std::string_view name, CircuitNode::Kind kind) {
    const std::optional<Node> known = Find(name);
    return known ? *known : Add(std::string(name), kind);
}

Node NodeTable::Add(std::string name, CircuitNode::Kind kind) {
    const Node node = Count();
    nodes_.push_back({std::move(name), kind});
    // `NameOf` reads the name from `nodes_`, so the entry has to be stored first.
    numbers_.Add(node, NameOf());
    return node;
}

std::optional<Node> NodeTable::Find(std::string_view name) const {
    return numbers_.Find(name, NameOf());
}

void NodeTable::ShrinkToFit() {
    nodes_.shrink_to_fit();
    numbers_.ShrinkToFit();
}

}  // namespace vorna::VORNA_SOLVER
