/// Automatic placement of attribute windows, so that the texts of a turned part stay beside it.
#pragma once

#include "schematic/model/records/sheet.h"

namespace vorna {

struct ProfileSettings;

/// For an upright two-pin symbol: when it lies on its side the name goes above it and the other
/// texts below; when it stands on its head, name and value change places.
void AutoPlaceAttributeWindows(SymbolInstance& instance);

/// `ResetInstanceWindows`, then `AutoPlaceAttributeWindows`.
void ResetAttributeWindows(SymbolInstance& instance);
void AutoPlaceSheetAttributeWindows(Sheet& sheet);

/// Stacks the texts that an edit has made visible below those that `before` showed. True when
/// there were any.
bool PlaceNewlyShownWindows(const SymbolInstance& before, SymbolInstance& instance,
                            const ProfileSettings& settings);

/// Windows without a place take the symbol's, or are hidden when it has none.
void ResolveInstanceWindows(Sheet& sheet);

}  // namespace vorna
