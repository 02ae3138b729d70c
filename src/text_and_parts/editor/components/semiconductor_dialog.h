/// The dialog of a placed bipolar transistor, diode, JFET or discrete MOSFET.
#pragma once

#include <optional>
#include <string>

#include "text_and_parts/library/models/stock_model.h"
#include "text_and_parts/library/parts/part_fields.h"

namespace vorna {

class AppContext;

struct SemiconductorComponent {
    std::string name;
    std::string model;
    char polarityLetter = '\0';  ///< The second character of its prefix.
    std::optional<PartRunResults> results = {};
};

/// The model that was picked, or else the present one; nothing after Cancel. A model that the
/// library does not hold has only its name and polarity.
std::optional<StockModel> RunSemiconductorDialog(StockModelKind kind,
                                                 const SemiconductorComponent& component,
                                                 AppContext& context);

}  // namespace vorna
