/*
 * Reads a value from the card if there is a cursor, and otherwise from the plain number.
 */
#include "engine/core/device/param_value.h"

#include "engine/core/constants.h"
#include "engine/frontend/fatal_error.h"

namespace vorna::VORNA_SOLVER {

Real ParamValue::Number() {
    return cursor_ ? cursor_->Number() : number_;
}

std::vector<Real> ParamValue::Vector() {
    if (!cursor_) return {number_};
    const std::vector<double> numbers = cursor_->Vector();
    return {numbers.begin(), numbers.end()};
}

ParameterCursor& ParamValue::Cursor() {
    if (!cursor_) FatalError("A number can't stand for this parameter.");
    return *cursor_;
}

// A plain number is rounded to the nearest integer, halves away from zero.
void ParamValue::ReadInto(int& integer) {
    integer = cursor_ ? cursor_->Integer() : static_cast<int>(std::lround(number_));
}

void ParamValue::ReadInto(bool& flag) {
    // With no number next on the card, the name alone sets the flag and nothing is consumed.
    flag = (cursor_ && !cursor_->AtNumber()) || Number() != 0;
}

void ParamValue::ReadInto(std::optional<BehavioralExpression>& expression) {
    expression = Cursor().Expression();
}

void ParamValue::ReadInto(Kelvin& temperature) {
    temperature.Give(Number() + kZeroCelsius);
}

}  // namespace vorna::VORNA_SOLVER
