/*
 * Hands out unknowns, matrix elements and state entries during set-up, then sizes the vectors to
 * match and rotates the state history between time points. `Allocate` must follow the
 * reservations, since it takes all lengths from the counts reached by then.
 */
#include "engine/core/circuit/circuit.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/api/run_control.h"

namespace vorna::VORNA_SOLVER {

MatrixEntry* Circuit::GetMatrixElement(Node row, Node column) {
    if (row != kGround && column != kGround) nodes[row].inMatrix = nodes[column].inMatrix = true;
    return matrix.GetMatrixElement(row, column);
}

Node Circuit::MakeVoltageNode(std::string_view instance, std::string_view suffix) {
    return nodes.Add(fmt::format("{}#{}", instance, suffix), CircuitNode::Kind::Internal);
}

Node Circuit::MakeCurrentEquation(std::string_view instance, std::string_view suffix) {
    return nodes.Add(fmt::format("{}#{}", instance, suffix), CircuitNode::Kind::Current);
}

Node Circuit::FindBranchEquation(std::string_view instance) {
    const std::optional<InstanceRef> found = devices.FindDevice(instance);
    return found ? found->device->FindBranchAt(*this, found->index) : 0;
}

int Circuit::ReserveStates(int count, const InstanceHead& owner) {
    return AddStates(count, {.instance = &owner});
}

int Circuit::ReserveStates(int count, Node node) {
    return AddStates(count, {.node = node});
}

int Circuit::AddStates(int count, StateOwner owner) {
    owner.first = stateCount_;
    // Empty runs are not recorded, so no two owners share a first entry.
    if (count > 0) stateOwners_.push_back(owner);
    return std::exchange(stateCount_, stateCount_ + count);
}

const StateOwner& Circuit::OwnerOfState(int slot) const {
    // With runs of 3 and 2 entries the firsts are 0 and 3; for slot 4 the search ends past both,
    // and the one before is the second owner.
    const auto after = std::ranges::upper_bound(stateOwners_, slot, {}, &StateOwner::first);
    return *std::prev(after);
}

void Circuit::PollHalt() const {
    control.ThrowIfHalted();
}

void Circuit::InsertBreakpoint(Real at) {
    // A time within `minBreak` of the present, on either side, is dropped without a message.
    if (at < time - minBreak) {
        log.LogPrintf("Breakpoint in the past!\n");
    } else if (at > time + minBreak) {
        breakpoints.Insert(at, minBreak);
    }
}

void Circuit::Allocate() {
    matrix.GrowTo(nodes.Count() - 1);
    for (std::vector<Real>* vector : {&rhs, &rhsOld, &irhs, &irhsOld}) {
        vector->assign(nodes.Count(), 0);
    }
    const std::array states{&state0, &state1, &state2, &state3};
    stateStorage_.assign(states.size() * stateCount_, 0);
    // The spans are cut only now because `assign` may have moved the storage.
    for (size_t i = 0; i < states.size(); ++i) {
        *states[i] = std::span(stateStorage_).subspan(i * stateCount_, stateCount_);
    }
}

void Circuit::RotateStates() {
    // Only the spans change places. The oldest buffer becomes `state0` and keeps its old values
    // until something overwrites them.
    state0 = std::exchange(state3, std::exchange(state2, std::exchange(state1, state0)));
}

}  // namespace vorna::VORNA_SOLVER
