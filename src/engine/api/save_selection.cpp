#include "engine/api/save_selection.h"

#include <algorithm>

#include "base/text.h"
#include "engine/api/engine_host.h"
#include "engine/frontend/deck.h"
#include "engine/frontend/fatal_error.h"
#include "engine/frontend/run_log.h"
#include "waveform/data/trace_names.h"

namespace vorna {
namespace {

/// '*' stands for any text and '?' for one character; case is ignored.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    size_t at = 0;
    size_t afterStar = kNotFound;
    size_t starEnd = 0;
    for (size_t i = 0; i < name.size();) {
        if (at < pattern.size() && pattern[at] == '*') {
            afterStar = ++at;
            starEnd = i;
        } else if (at < pattern.size() && (pattern[at] == '?' || pattern[at] == ToLower(name[i]))) {
            ++at;
            ++i;
        } else if (afterStar != kNotFound) {
            at = afterStar;
            i = ++starEnd;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', at) == kNotFound;
}

/// False when nothing matches.
bool SelectMatches(std::vector<SaveNodeEntry>& entries, std::span<const std::string> patterns,
                   RunLog& log) {
    bool any = false;
    for (const std::string& written : patterns) {
        const std::string pattern = ToLower(ResultFormOfName(written));
        bool matched = false;
        for (SaveNodeEntry& entry : entries) {
            if (MatchesPattern(entry.name, pattern)) any = matched = entry.selected = true;
        }
        if (!matched) log.LogErrorPrintf(".save: Nothing matches \"%s\"\n", written);
    }
    return any;
}

}  // namespace

std::vector<RawVariable> SelectVariables(std::span<const OfferedVariable> offers, const Deck& deck,
                                         EngineHost& host, RunLog& log) {
    std::vector<SaveNodeEntry> entries;
    for (const OfferedVariable& offer : offers) entries.push_back({offer.variable.name});
    const bool hasChoice = std::ranges::any_of(
        offers, [](const OfferedVariable& offer) { return offer.saved != Saved::Always; });

    const bool matched = hasChoice && SelectMatches(entries, deck.saves, log);
    if (!matched) {
        for (size_t i = 0; i < offers.size(); ++i) {
            entries[i].selected = offers[i].saved != Saved::OnRequest;
        }
    }
    const bool savesMissed = !matched && !deck.saves.empty();
    if (hasChoice && (deck.askWhatToSave || savesMissed)) {
        const std::string note =
            savesMissed ? "The .save command names nothing in this circuit." : "";
        if (!host.SelectSavedWaveforms(entries, note)) FatalError("Simulation cancelled");
    }

    std::vector<RawVariable> chosen;
    for (size_t i = 0; i < offers.size(); ++i) {
        if (entries.at(i).selected || offers[i].saved == Saved::Always) {
            chosen.push_back(offers[i].variable);
        }
    }
    if (chosen.empty()) FatalError("There is nothing to save.");
    return chosen;
}

}  // namespace vorna
