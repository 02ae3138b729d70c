/*
 * Searches the entries in order; only `name` is lower-cased, so entries must already be stored in
 * lower case.
 */
#include "engine/api/power_table.h"

#include <algorithm>

#include "base/text.h"

namespace vorna {

const PowerTableEntry* PowerTable::FindPowerEntry(std::string_view name) const {
    const auto found = std::ranges::find(entries, ToLower(name), &PowerTableEntry::name);
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace vorna
