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

/// Marks the offers that the patterns match; false when nothing matches.
bool SelectMatches(std::span<const OfferedVariable> offers, std::vector<char>& selected,
                   std::span<const std::string> patterns, RunLog& log) {
    bool any = false;
    for (const std::string& written : patterns) {
        const std::string pattern = ToLower(ResultFormOfName(written));
        bool matched = false;
        for (size_t i = 0; i < offers.size(); ++i) {
            if (MatchesPattern(offers[i].variable.name, pattern)) {
                selected[i] = true;
                any = matched = true;
            }
        }
        if (!matched) log.LogErrorPrintf(".save: Nothing matches \"%s\"\n", written);
    }
    return any;
}

/// Lets the host change the selection; false when it cancels. Only then are the names copied,
/// which in a large circuit take more memory than its elements.
bool AskHost(std::span<const OfferedVariable> offers, std::vector<char>& selected,
             const std::string& note, EngineHost& host) {
    std::vector<SaveNodeEntry> entries;
    entries.reserve(offers.size());
    for (size_t i = 0; i < offers.size(); ++i) {
        entries.push_back({offers[i].variable.name, selected[i] != 0});
    }
    if (!host.SelectSavedWaveforms(entries, note)) return false;
    for (size_t i = 0; i < offers.size(); ++i) selected[i] = entries.at(i).selected;
    return true;
}

}  // namespace

std::vector<RawVariable> SelectVariables(std::span<const OfferedVariable> offers, const Deck& deck,
                                         EngineHost& host, RunLog& log) {
    std::vector<char> selected(offers.size(), false);
    const bool hasChoice = std::ranges::any_of(
        offers, [](const OfferedVariable& offer) { return offer.saved != Saved::Always; });

    const bool matched = hasChoice && SelectMatches(offers, selected, deck.saves, log);
    if (!matched) {
        for (size_t i = 0; i < offers.size(); ++i) {
            selected[i] = offers[i].saved != Saved::OnRequest;
        }
    }
    const bool savesMissed = !matched && !deck.saves.empty();
    if (hasChoice && (deck.askWhatToSave || savesMissed)) {
        const std::string note =
            savesMissed ? "The .save command names nothing in this circuit." : "";
        if (!AskHost(offers, selected, note, host)) FatalError("Simulation cancelled");
    }

    std::vector<RawVariable> chosen;
    for (size_t i = 0; i < offers.size(); ++i) {
        if (selected[i] || offers[i].saved == Saved::Always) {
            chosen.push_back({offers[i].variable.name, offers[i].variable.quantity});
        }
    }
    if (chosen.empty()) FatalError("There is nothing to save.");
    return chosen;
}

}  // namespace vorna
