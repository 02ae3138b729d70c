/// "Add Traces to plot": the variables of the data, narrowed by a filter, from which the user
/// gathers expressions. Only expressions that compile leave it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "waveform/viewer/dialogs/expression_check.h"

class QListWidget;

namespace vorna {

struct AddTracesRequest {
    std::vector<std::string> names;  ///< The variables, in the order of the list.
    ExpressionChecker checker;
    bool autorange = true;
    bool sizeGrip = true;
};

struct AddTracesAnswer {
    std::vector<std::string> expressions;  ///< Without blanks; none after a fault in plot.defs.
    bool autorange = true;
};

std::optional<AddTracesAnswer> RunAddTracesDialog(const AddTracesRequest& request);

/// Sets the width of the columns of a list that wraps its items into columns: room for the widest
/// item, but no more than nine tenths of the list.
void FitTraceListColumns(QListWidget& list);

}  // namespace vorna
