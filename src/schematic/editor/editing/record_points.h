/// Lets one piece of code mark or move records of any kind.
#pragma once

#include "schematic/model/records/sheet.h"

namespace vorna {

inline constexpr auto IsMarked = [](const auto& record) { return record.marks.marked; };

/// Calls `visit(index, point)` for the points that place a record, in the order of `pointFollows`.
template <class Record, class Visitor>
void ForEachPoint(Record& record, Visitor visit) {
    if constexpr (requires { record.transform; }) {
        visit(0, record.transform.origin);
    } else if constexpr (requires { record.position; }) {
        visit(0, record.position);
    } else {
        visit(0, record.p1);
        visit(1, record.p2);
    }
    if constexpr (requires { record.p4; }) {
        visit(2, record.p3);
        visit(3, record.p4);
    }
}

}  // namespace vorna
