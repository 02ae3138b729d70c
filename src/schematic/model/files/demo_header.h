/// The header of a demo circuit: a text on its sheet such as "#device=X1 desc=A step-up converter".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorna {

struct DemoHeader {
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<std::string> device;
    std::optional<std::string> description;
};

/// Stores the name=value pairs that follow the "#". A value runs up to the next name.
void ParseHeaderDirective(std::string_view text, DemoHeader& header);

/// True for a sheet text that is a header with a description.
bool IsDescribedHeaderText(std::string_view text);

/// The header text with "(mod.)" before its description, once.
std::string MarkDescriptionModified(std::string_view text);

}  // namespace vorna
