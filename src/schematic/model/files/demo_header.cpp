/*
 * Finds the name=value pairs in a header text and marks its description as modified. Parsing fills
 * the fields of a DemoHeader through a table of member pointers, and the test for a described
 * header is built on that parse, while the marking edits the text directly.
 */
#include "schematic/model/files/demo_header.h"

#include <algorithm>

#include "base/text.h"

namespace vorna {
namespace {

constexpr std::string_view kModifiedMark = "(mod.)";

struct HeaderField {
    std::string_view name;
    std::optional<std::string> DemoHeader::*value;
};

constexpr HeaderField kFields[] = {
    {"input", &DemoHeader::input},      {"output", &DemoHeader::output},
    {"device", &DemoHeader::device},    {"description", &DemoHeader::description},
    {"desc", &DemoHeader::description},
};

}  // namespace

// For "device=X1 desc=A b" the last "=" yields the value "A b" and the name "desc"; what remains,
// "device=X1 ", then yields "X1". An unknown name is dropped but still ends the value before it.
// When a name is repeated, the leftmost one stays, and fields that are not mentioned keep their
// contents.
void ParseHeaderDirective(std::string_view text, DemoHeader& header) {
    std::string flat(text);
    std::ranges::replace_if(flat, IsBlank, ' ');

    // From the right, since only the next name shows where a value ends.
    std::string_view rest = flat;
    for (std::size_t equals = rest.rfind('='); equals != kNotFound; equals = rest.rfind('=')) {
        const std::string_view value = TrimBlanks(rest.substr(equals + 1));
        rest = rest.substr(0, rest.find_last_not_of(" =", equals) + 1);
        const std::string_view name = rest.substr(rest.rfind(' ') + 1);
        rest.remove_suffix(name.size());
        for (const HeaderField& field : kFields) {
            if (EqualsNoCase(name, field.name)) header.*field.value = value;
        }
    }
}

bool IsDescribedHeaderText(std::string_view text) {
    text = TrimLeadingBlanks(text);
    // The "#" may be the first character or have one other before it.
    const std::size_t mark = text.substr(0, 2).find('#');
    if (mark == kNotFound) return false;
    DemoHeader header;
    ParseHeaderDirective(text.substr(mark + 1), header);
    return header.description.has_value();
}

std::string MarkDescriptionModified(std::string_view text) {
    const std::size_t start = FindNoCase(text, "desc");
    if (start == kNotFound) return std::string(text);
    std::string_view rest = text.substr(start);
    // The longer name is tried first, since "desc" also begins "description" and would leave
    // "ription" in the text.
    const std::string_view name = HasPrefixNoCase("description", rest) ? "description" : "desc";
    // The minimum covers a name with nothing after it, where the search finds no position.
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t=", name.size()), rest.size()));
    if (rest.starts_with(kModifiedMark)) return std::string(text);
    return std::string(text.substr(0, start)).append("desc=").append(kModifiedMark).append(rest);
}

}  // namespace vorna
