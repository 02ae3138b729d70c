/// What the model and instance records of every device type begin with.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/circuit/nodes.h"

namespace vorna::VORNA_SOLVER {

inline constexpr int kMaxTerminals = 16;

struct ModelHead {
    std::string name;  ///< empty for the default model of elements that name none
};

/// The nodes of an instance's terminals, in netlist order from 0, where any of the `kMaxTerminals`
/// that the element did not give reads as ground. The record holds the first four, which are all
/// that most elements have: a large circuit has millions of instances.
class TerminalNodes {
public:
    Node operator[](int terminal) const {
        if (terminal < kHeld) return held_[terminal];
        return rest_ ? rest_[terminal - kHeld] : kGround;
    }
    void Set(int terminal, Node node) {
        if (terminal < kHeld) {
            held_[terminal] = node;
            return;
        }
        if (!rest_) rest_ = std::make_unique<Node[]>(kMaxTerminals - kHeld);
        rest_[terminal - kHeld] = node;
    }

private:
    static constexpr int kHeld = 4;

    std::array<Node, kHeld> held_{};
    std::unique_ptr<Node[]> rest_;  ///< null until a terminal beyond those held is given
};

struct InstanceHead {
    std::string name;       ///< lower case, with its place in the hierarchy
    TerminalNodes node;     ///< of the terminals
    int terminalCount = 0;  ///< as many as the element gave
    int stateBase = 0;      ///< the first of its entries in the state vectors
};

/// The base of a type's instance record.
template <class ModelRecord = ModelHead>
struct InstanceOf : InstanceHead {
    using Model = ModelRecord;
    const Model* model = nullptr;
};

}  // namespace vorna::VORNA_SOLVER
