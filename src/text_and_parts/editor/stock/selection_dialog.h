/// The stock selection dialogs: a list of stock models or parts, sorted by a click on a column's
/// header, from which the user picks one for the component being edited.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "text_and_parts/library/models/stock_model.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

class AppContext;

/// The row whose name is `initialName`, in any case, starts selected; a sort reorders `models`. The
/// model that OK took, or nothing.
std::optional<StockModel> RunModelSelection(StockModelKind kind, std::vector<StockModel>& models,
                                            std::string_view initialName, AppContext& context);

struct PartSelection {
    std::optional<PartRecord> chosen;
    /// The user went to edit the library: the component's dialog closes too.
    bool quit = false;
};

/// `parts` are those that a search found; the dialog can also list every part of the kind.
PartSelection RunPartSelection(PartKind kind, std::vector<PartRecord> parts, AppContext& context);

}  // namespace vorna
