/// Decides which of the variables that an analysis offers go into the waveform file.
#pragma once

#include <span>
#include <vector>

#include "waveform/data/raw_header.h"

namespace vorna {

struct Deck;
class EngineHost;
class RunLog;

enum class Saved {
    OnRequest,  ///< only when `.save` or the user names it
    ByDefault,  ///< also when there is no `.save`
    Always,     ///< what the analysis is for
};

/// A large circuit offers millions of variables, so an offer names its quantity by a text that
/// lasts as long as the program instead of a copy.
struct OfferedVariable {
    struct Variable {
        std::string name;
        const char* quantity = "";
    } variable;
    Saved saved = Saved::ByDefault;
};

/// The chosen variables in the order of the offers. The host is asked when the deck says so, or
/// when its `.save` cards match nothing.
std::vector<RawVariable> SelectVariables(std::span<const OfferedVariable> offers, const Deck& deck,
                                         EngineHost& host, RunLog& log);

}  // namespace vorna
