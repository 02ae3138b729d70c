/*
 * Writes one log line per element and per model of the deck, each put together as a list of words,
 * with parameter expressions evaluated in the scope that their list carries.
 */
#include "engine/frontend/expansion/listing.h"

#include <algorithm>

#include "base/text.h"
#include "engine/frontend/cards/directive_reader.h"
#include "engine/frontend/run_log.h"

namespace vorna {
namespace {

bool IsSecret(const ParameterList& list) {
    return list.card->source->enciphered;
}

/// The list's text, without the parenthesis that closed a model's parameters.
std::string Evaluated(const ParameterList& list) {
    std::string text = SubstituteParameters(TrimBlanks(list.text), *list.scope);
    // Only a surplus parenthesis goes: "is=1e-14 n=1)" loses its last character, while "pulse(0
    // 1)" is balanced and stays whole.
    if (text.ends_with(')') && std::ranges::count(text, ')') > std::ranges::count(text, '(')) {
        text.pop_back();
    }
    return text;
}

void LogWords(std::vector<std::string> words, RunLog& log) {
    // Without this, an element that has no model would be logged with two blanks in a row.
    std::erase(words, "");
    log.LogPrintf("%s\n", Join(words, " "));
}

}  // namespace

void LogExpandedListing(const Deck& deck, RunLog& log) {
    log.LogPrintf("\n--- Expanded Netlist ---\n");
    for (const DeckElement& element : deck.elements) {
        if (IsSecret(element.parameters)) continue;
        LogWords({element.name, Join(element.nodes, " "), element.model ? element.model->name : "",
                  Evaluated(element.parameters)},
                 log);
    }
    for (const DeckModel& model : deck.models) {
        // One enciphered list hides the whole model, because an "ako:" model also carries the
        // lists of its base.
        if (model.parameters.empty() || std::ranges::any_of(model.parameters, IsSecret)) continue;
        std::vector<std::string> words = {".model", model.name, model.type};
        for (const ParameterList& list : model.parameters) words.push_back(Evaluated(list));
        LogWords(std::move(words), log);
    }
    log.LogPrintf("\n");
}

}  // namespace vorna
