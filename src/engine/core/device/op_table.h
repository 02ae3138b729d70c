/// The tables of device operating points that `.op` writes to the log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// The tables in the order of the report. Types that name the same one share it.
enum class OpTableKind { Diode, FnDiode, Bipolar, Jfet, Vdmos, Mosfet, Bsim3, Bsim4, Mesfet };

struct OpTable {
    struct Column {
        std::string instance;
        std::string model;
        std::vector<Real> values;  ///< one for each label
    };

    OpTableKind kind;
    std::string_view title;
    int labelWidth = 0;                    ///< the labels are padded to at least this
    std::vector<std::string_view> labels;  ///< of the rows after "Name:" and "Model:"
    std::vector<Column> columns;
};

/// The title and the columns, five to a block.
std::string FormatOpTable(const OpTable& table);

}  // namespace vorna::VORNA_SOLVER
