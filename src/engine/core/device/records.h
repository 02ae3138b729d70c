/// What the model and instance records of every device type begin with.
#pragma once

#include <array>
#include <string>

#include "engine/core/circuit/nodes.h"

namespace vorna::VORNA_SOLVER {

inline constexpr int kMaxTerminals = 16;

struct ModelHead {
    std::string name;  ///< empty for the default model of elements that name none
};

struct InstanceHead {
    std::string name;                        ///< lower case, with its place in the hierarchy
    int terminalCount = 0;                   ///< as many as the element gave
    std::array<Node, kMaxTerminals> node{};  ///< of the terminals, in netlist order from 0
    int stateBase = 0;                       ///< the first of its entries in the state vectors
};

/// The base of a type's instance record.
template <class ModelRecord = ModelHead>
struct InstanceOf : InstanceHead {
    using Model = ModelRecord;
    const Model* model = nullptr;
};

}  // namespace vorna::VORNA_SOLVER
