/// Stamps the slopes of a bound expression: one transconductance for each unknown that it reads.
#pragma once

#include <vector>

#include "engine/core/device/stamps.h"
#include "engine/devices/basic/bound_expression.h"

namespace vorna::VORNA_SOLVER {

class ExpressionStamp {
public:
    ExpressionStamp() = default;
    ExpressionStamp(Circuit& circuit, NodePair output, const BoundExpression& expression) {
        for (const BoundExpression::Unknown& unknown : expression.Unknowns()) {
            columns_.push_back({unknown, {circuit, output, {unknown.node, kGround}}});
        }
    }

    /// Adds `factor` times the slopes of the expression's last linearisation.
    template <class Factor>
    void Add(const BoundExpression& expression, Factor factor) const {
        for (const Column& column : columns_)
            column.stamp.Add(factor * expression.Slope(column.unknown));
    }

    /// What those slopes carry at the iterate, and in an AC solution.
    Real Carried(const Circuit& circuit, const BoundExpression& expression) const {
        Real sum = 0;
        for (const auto& [unknown, stamp] : columns_)
            sum += expression.Slope(unknown) * circuit.Voltage(unknown.node);
        return sum;
    }

    Complex AcCarried(const Circuit& circuit, const BoundExpression& expression) const {
        Complex sum = 0;
        for (const auto& [unknown, stamp] : columns_)
            sum += expression.Slope(unknown) * circuit.AcVoltage(unknown.node);
        return sum;
    }

private:
    struct Column {
        BoundExpression::Unknown unknown;
        TransconductanceStamp stamp;
    };

    std::vector<Column> columns_;
};

}  // namespace vorna::VORNA_SOLVER
