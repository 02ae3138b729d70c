/*
 * Orders part records by their kind's sort keys, and builds the removal of duplicates and the
 * merging of lists on that order. Two records are duplicates when no key tells them apart, whereas
 * a merge replaces parts by name before it sorts.
 */
#include "text_and_parts/library/parts/part_order.h"

#include <algorithm>

#include "base/numeric.h"
#include "base/sort.h"
#include "base/text.h"
#include "text_and_parts/library/parts/part_description.h"

namespace vorna {
namespace {

bool SameNonEmptyText(std::string_view a, std::string_view b) {
    // Empty texts never match, so two parts without a part number are not taken for the same one.
    return !a.empty() && EqualsNoCase(a, b);
}

bool HaveSameName(const PartRecord& a, const PartRecord& b) {
    return SameNonEmptyText(a.manufacturer, b.manufacturer) &&
           SameNonEmptyText(a.partNumber, b.partNumber);
}

PartRecord WithoutName(PartRecord record) {
    record.manufacturer.clear();
    record.partNumber.clear();
    return record;
}

}  // namespace

PartOrder::PartOrder(PartKind kind, const PartField& firstKey)
    : keys_(DescribeParts(kind).sortKeys), ignoreCase_(DescribeParts(kind).textsIgnoreCase) {
    // Drops the keys before firstKey. An inductor list sorted by series resistance goes on to
    // parallel resistance and never compares the value. A key outside the kind's list would leave
    // none, and all records would compare equal.
    keys_ = {std::ranges::find(keys_, firstKey), keys_.end()};
}

int PartOrder::operator()(const PartRecord& a, const PartRecord& b) const {
    const auto compare = [&](const PartField& key) {
        const auto* text = std::get_if<PartText>(&key);
        if (!text) return CompareDoubles(NumberOf(a, key), NumberOf(b, key));
        return ignoreCase_ ? CompareNoCase(a.**text, b.**text) : (a.**text).compare(b.**text);
    };
    for (const PartField& key : keys_) {
        if (const int order = compare(key)) return order;
    }
    return 0;
}

std::size_t SortUniqueParts(PartKind kind, std::vector<PartRecord>& records) {
    const PartOrder order(kind);
    SortArray(records, order);
    // Only neighbours are compared, so the list must first be sorted by this same order.
    const auto surplus = std::ranges::unique(
        records, [&](const PartRecord& a, const PartRecord& b) { return order(a, b) == 0; });
    const std::size_t removed = surplus.size();
    records.erase(surplus.begin(), surplus.end());
    return removed;
}

void MergeRecords(PartKind kind, std::vector<PartRecord>& records,
                  std::span<const PartRecord> incoming) {
    const bool replacesUnnamed = DescribeParts(kind).mergeReplacesUnnamed;
    for (const PartRecord& part : incoming) {
        const PartRecord unnamed = WithoutName(part);
        std::erase_if(records, [&](const PartRecord& held) {
            return HaveSameName(held, part) || (replacesUnnamed && held == unnamed);
        });
        // Added inside the loop, so a later incoming part replaces an earlier one of the same
        // name.
        records.push_back(part);
    }
    SortUniqueParts(kind, records);
}

}  // namespace vorna
