/*
 * Decides which of the offered variables a run saves. The .save patterns are matched against the
 * offers first; if none applies, the defaults do, and the host may then be asked to change the
 * selection. The offers are walked anew for matching, for asking and for collecting, and the
 * choices are tied to them by position alone. An OfferList must therefore give the same variables
 * in the same order each time.
 */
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
    // `afterStar` is the pattern position after the latest star, and `starEnd` is where the text
    // taken by that star ends. `pattern` must be in lower case, as only the name is folded.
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
            // On a mismatch the latest star takes one more character and matching resumes behind
            // it. With "a*c" and "abcbc", the "c" first matches at 2, but text is left over, so
            // the star grows until "c" matches at 4.
            at = afterStar;
            i = ++starEnd;
        } else {
            return false;
        }
    }
    // The name is used up; what remains of the pattern may only be stars, which match nothing.
    return pattern.find_first_not_of('*', at) == kNotFound;
}

/// What the choice needs to know of an offer besides its name.
struct Choice {
    Saved saved = Saved::ByDefault;
    bool selected = false;
};

/// Lets the host change the selection; false when it cancels. Only then are the names copied,
/// which in a large circuit take more memory than its elements.
bool AskHost(const OfferList& offers, std::vector<Choice>& choices, const std::string& note,
             EngineHost& host) {
    std::vector<SaveNodeEntry> entries;
    entries.reserve(choices.size());
    offers([&](const OfferedVariable& offer) {
        // The number of entries so far is the index of the current offer.
        entries.push_back({offer.variable.name, choices.at(entries.size()).selected});
    });
    if (!host.SelectSavedWaveforms(entries, note)) return false;
    for (size_t i = 0; i < choices.size(); ++i) choices[i].selected = entries.at(i).selected;
    return true;
}

}  // namespace

OfferList OffersOf(std::span<const OfferedVariable> offers) {
    // The span is copied but not its elements, so the array behind it must outlive the list.
    return [offers](const std::function<void(const OfferedVariable&)>& take) {
        std::ranges::for_each(offers, take);
    };
}

std::vector<RawVariable> SelectVariables(const OfferList& offers, const Deck& deck,
                                         EngineHost& host, RunLog& log) {
    std::vector<std::string> patterns;
    for (const std::string& written : deck.saves) {
        patterns.push_back(ToLower(ResultFormOfName(written)));
    }
    std::vector<char> patternMatched(patterns.size(), false);
    std::vector<Choice> choices;
    offers([&](const OfferedVariable& offer) {
        bool selected = false;
        // Goes on after a match, so that each pattern that fits is marked and not reported as
        // missed.
        for (size_t i = 0; i < patterns.size(); ++i) {
            if (!MatchesPattern(offer.variable.name, patterns[i])) continue;
            patternMatched[i] = true;
            selected = true;
        }
        choices.push_back({offer.saved, selected});
    });
    // When each offer is saved regardless, there is nothing to choose: unmatched patterns go
    // unreported and the host isn't asked.
    const bool hasChoice = std::ranges::any_of(
        choices, [](const Choice& choice) { return choice.saved != Saved::Always; });

    bool matched = false;
    for (size_t i = 0; hasChoice && i < patterns.size(); ++i) {
        matched = matched || patternMatched[i];
        if (!patternMatched[i]) {
            log.LogErrorPrintf(".save: Nothing matches \"%s\"\n", deck.saves[i]);
        }
    }
    if (!matched) {
        // One matching pattern is enough to replace the defaults; without any, everything but the
        // offers on request is selected.
        for (Choice& choice : choices) choice.selected = choice.saved != Saved::OnRequest;
    }
    const bool savesMissed = !matched && !deck.saves.empty();
    if (hasChoice && (deck.askWhatToSave || savesMissed)) {
        const std::string note =
            savesMissed ? "The .save command names nothing in this circuit." : "";
        if (!AskHost(offers, choices, note, host)) FatalError("Simulation cancelled");
    }

    std::vector<RawVariable> chosen;
    size_t i = 0;
    offers([&](const OfferedVariable& offer) {
        const Choice& choice = choices.at(i++);
        // Offers marked `Always` are kept even if no pattern matched them or the host deselected
        // them.
        if (choice.selected || choice.saved == Saved::Always) {
            chosen.push_back({offer.variable.name, offer.variable.quantity});
        }
    });
    // Reached with an empty list when there were no offers, or when the host deselected all that
    // could be.
    if (chosen.empty()) FatalError("There is nothing to save.");
    return chosen;
}

}  // namespace vorna
