/// Sorting lists of parts, dropping their duplicates and merging one list into another.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

/// A comparator for SortArray, ascending. It compares `firstKey` and then, while the records are
/// equal, the keys that follow it in the kind's sort keys. Starting from the value, it finds only
/// duplicates equal.
class PartOrder {
public:
    explicit PartOrder(PartKind kind, const PartField& firstKey = &PartRecord::value);

    int operator()(const PartRecord& a, const PartRecord& b) const;

private:
    std::span<const PartField> keys_;
    bool ignoreCase_;
};

/// Sorts by value and keeps one of each group of duplicates. Returns the number removed.
std::size_t SortUniqueParts(PartKind kind, std::vector<PartRecord>& records);

/// Adds the incoming parts, each in place of those with its manufacturer and part number, and then
/// sorts and drops duplicates.
void MergeRecords(PartKind kind, std::vector<PartRecord>& records,
                  std::span<const PartRecord> incoming);

}  // namespace vorna
