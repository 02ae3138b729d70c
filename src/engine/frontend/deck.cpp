/*
 * Answers questions about top-level parameters and functions from the deck's storage, which must
 * be set before they are asked. The first scope in it is the top level.
 */
#include "engine/frontend/deck.h"

#include "engine/frontend/expansion/scope.h"

namespace vorna {

std::optional<double> Deck::ParameterValue(const std::string& name) const {
    return storage->scopes.front().Parameter(name);
}

std::vector<DeckFunction> Deck::Functions() const {
    std::vector<DeckFunction> functions;
    for (const auto& [name, function] : storage->context.definition->TopLevel().functions)
        functions.push_back({name, function.arguments, function.bodyText});
    return functions;
}

bool Deck::ParametersUseTemperature() const {
    return storage->context.temperatureUsed;
}

}  // namespace vorna
