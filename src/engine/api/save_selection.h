/// Decides which of the variables that an analysis offers go into the waveform file.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "waveform/data/raw_header.h"

namespace vorna {

struct Deck;
class EngineHost;
class RunLog;

enum class Saved : unsigned char {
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

/// Hands every offer of a step, in order, to the function that it is given, as often as it is
/// called. A large circuit offers millions of variables, which take less to list again than to
/// keep while the few that are saved are chosen.
using OfferList = std::function<void(const std::function<void(const OfferedVariable&)>&)>;

/// The offers of a list that is kept.
OfferList OffersOf(std::span<const OfferedVariable> offers);

/// The chosen variables in the order of the offers. The host is asked when the deck says so, or
/// when its `.save` cards match nothing.
std::vector<RawVariable> SelectVariables(const OfferList& offers, const Deck& deck,
                                         EngineHost& host, RunLog& log);

}  // namespace vorna
