/// The dialog that edits the values of one stock part. Values are in the record's units; some are
/// shown in handier ones, as µF or %.
#pragma once

#include "text_and_parts/library/parts/part_record.h"

class QWidget;

namespace vorna {

struct ProfileSettings;

/// Shows the record and, after OK, returns true with the values entered. A number field takes a
/// plain decimal number only: "10u" is refused.
bool EditPartRecord(PartKind kind, PartRecord& record, const ProfileSettings& settings,
                    QWidget* parent = nullptr);

}  // namespace vorna
