/*
 * Reads a count or real field as a double; a text field makes std::get throw.
 */
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

double NumberOf(const PartRecord& record, const PartField& field) {
    if (const auto* count = std::get_if<PartCount>(&field)) return record.**count;
    return record.*std::get<PartReal>(field);
}

}  // namespace vorna
