/// One logical line of a netlist, and the messages that quote it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vorna {

/// A file that cards were read from.
struct NetlistSource {
    std::string name;
    bool enciphered = false;  ///< Its cards must appear in no log or listing.
};

struct NetlistCard {
    /// Outlives the card: the definition of a netlist owns the sources of its cards. A large
    /// netlist has millions of cards.
    const NetlistSource* source = nullptr;
    int line = 0;
    bool fromLibrary = false;
    std::string text;  ///< Continuations joined, comments removed, case kept.

    /// The message followed by the file, the line number and the card; no final line end.
    std::string Describe(std::string_view message) const;

    /// Ends the run with Describe(message).
    [[noreturn]] void Fail(std::string_view message) const;
};

}  // namespace vorna
