/// The dialog of a four-pin MOSFET: its model and sizes, both as fields and as one line of text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorna {

/// `line` is the model's name followed by the parameters. Nothing after Cancel.
std::optional<std::string> RunMonolithicMosfetDialog(std::string_view instanceName,
                                                     std::string line);

}  // namespace vorna
