#include "engine/frontend/netlist_card.h"

#include <algorithm>

#include "engine/frontend/fatal_error.h"

namespace vorna {
namespace {

/// Short enough for the message and the card to fit into the text of a fatal error together.
constexpr std::size_t kLongestQuotation = 350;

std::string Printable(std::string_view text) {
    std::string shown(text.substr(0, kLongestQuotation));
    std::ranges::replace_if(
        shown, [](unsigned char byte) { return byte < ' ' && byte != '\t'; }, '?');
    return text.size() > kLongestQuotation ? shown + "..." : shown;
}

}  // namespace

std::string NetlistCard::Describe(std::string_view message) const {
    const std::string place =
        fmt::format("{}\n    in \"{}\", line {}", Printable(message), source->name, line);
    return source->enciphered ? place : place + ":\n    " + Printable(text);
}

void NetlistCard::Fail(std::string_view message) const {
    throw EngineError(Describe(message));
}

}  // namespace vorna
